// vorlenz-cli dump and render, run as the user runs them.

#include "tests/cli/CliLauf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using vorlenz::testing::CliTest;
using vorlenz::testing::LiesText;
using vorlenz::testing::TCliLauf;

namespace {

namespace fs = std::filesystem;

// Builds the path of a reference model under the test-data folder fixed at build time.
std::string Golden(const std::string& name) { return std::string(VORLENZ_TESTDATA_DIR) + "/golden/" + name; }

class CliDumpRender : public CliTest {
protected:
    // Writes the bytes in binary mode into the fixture's temporary folder and returns the full
    // path. The stream is flushed and closed when this function returns, before the caller passes
    // the path to the tool.
    std::string Datei(const std::string& name, const std::vector<std::uint8_t>& b)
    {
        std::ofstream out(Dir / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
        return (Dir / name).string();
    }
};

TEST_F(CliDumpRender, DumpsTheWorkedExample)
{
    // The expected JSON echoes this path verbatim in its "file" field.
    const std::string datei = Golden("worked_example.vlz");
    const TCliLauf l = Starte({"dump", datei});
    EXPECT_EQ(l.Code, 0) << l.Err;
    EXPECT_EQ(l.Err, "");
    // The whole output is compared, so any change in key order, indentation or number format
    // fails. Rectangle and position agree: a 22-pixel symbol centred at 100 spans 100 − 11 = 89 to
    // 100 + 11 = 111.
    EXPECT_EQ(l.Out, "{\n"
                     "  \"file\": \"" + datei + "\",\n"
                     "  \"objects\": [\n"
                     "    {\n"
                     "      \"index\": 0,\n"
                     "      \"class\": \"TWertObjekt\",\n"
                     "      \"art\": 4,\n"
                     "      \"name\": \"a\",\n"
                     "      \"equation\": \"1\",\n"
                     "      \"definiert\": true,\n"
                     "      \"rectangle\": [89, 89, 111, 111],\n"
                     "      \"position\": [100, 100],\n"
                     "      \"size\": [22, 22],\n"
                     "      \"inputs\": [],\n"
                     "      \"outputs\": [],\n"
                     "      \"isTable\": false,\n"
                     "      \"tableRange\": {\"xMin\": 0, \"xMax\": 10, \"yMin\": 0, \"yMax\": 10},\n"
                     "      \"table\": []\n"
                     "    }\n"
                     "  ],\n"
                     "  \"settings\": {\"startzeit\": 0, \"endzeit\": 100, \"zeitintervall\": 1},\n"
                     "  \"information\": []\n"
                     "}\n");
}

TEST_F(CliDumpRender, DumpsConnectionsTablesAndInformation)
{
    TCliLauf l = Starte({"dump", Golden("raeuber_beute.vlz")});
    ASSERT_EQ(l.Code, 0) << l.Err;
    // Counts occurrences of s in the output. The search resumes one byte after each hit, so
    // overlapping matches would count too.
    auto zaehle = [&](const std::string& s) {
        std::size_t n = 0;
        for (auto p = l.Out.find(s); p != std::string::npos; p = l.Out.find(s, p + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(zaehle("\"class\": \"TWirkPfeilObjekt\""), 8u);
    EXPECT_EQ(zaehle("\"class\": \"TVentilObjekt\""), 4u);
    EXPECT_EQ(zaehle("\"flow\": "), 4u);
    // The eight "points" arrays match the eight arrow objects counted above.
    EXPECT_EQ(zaehle("\"points\": [["), 8u);
    EXPECT_NE(l.Out.find("\"name\": \"Hasen\""), std::string::npos);
    EXPECT_NE(l.Out.find("\"inflows\": [5]"), std::string::npos);
    EXPECT_NE(l.Out.find("\"zeitintervall\": 0.25"), std::string::npos);
    // 0xC3 is the UTF-8 lead byte of the German umlauts. Its presence shows the information text
    // was converted to UTF-8.
    EXPECT_NE(l.Out.find("\xC3"), std::string::npos) << "information with umlauts in UTF-8";

    l = Starte({"dump", Golden("bevoelkerung.vlz")});
    ASSERT_EQ(l.Code, 0) << l.Err;
    EXPECT_NE(l.Out.find("\"isTable\": true"), std::string::npos);
    // Table points are written as [x, y] pairs.
    EXPECT_NE(l.Out.find("\"table\": [[0, 0.05], [200, 0.048]"), std::string::npos);
    EXPECT_NE(l.Out.find("\"startzeit\": 1990"), std::string::npos);
}

TEST_F(CliDumpRender, ErrorsAndUsage)
{
    // These bytes are written so the loader rejects them with the unknown-format message.
    const std::string kaputt = Datei("kaputt.vlz", {0x04, 0x0A, 0x51, 0x2E, 0x00});
    const std::string png = (Dir / "x.png").string();
    struct Fall {
        std::vector<std::string> Args;
        int Code;
        std::string Err;
    };
    // Wrong argument counts exit with 2 and print the usage line. Files that cannot be read exit
    // with 1 and print the path, a colon and the reason.
    const std::vector<Fall> faelle = {
        {{"dump"}, 2, "usage: vorlenz-cli dump MODEL.vlz\n"},
        {{"dump", "a.vlz", "b"}, 2, "usage: vorlenz-cli dump MODEL.vlz\n"},
        {{"dump", (Dir / "fehlt.vlz").string()}, 1, (Dir / "fehlt.vlz").string() + ": Datei kann nicht geöffnet werden! Die Datei oder der Ordner existiert nicht.\n"},
        {{"dump", kaputt}, 1, kaputt + ": Unbekanntes Datenformat!\n"},
        {{"render", kaputt}, 2, "usage: vorlenz-cli render MODEL.vlz OUT.png\n"},
        {{"render", kaputt, png}, 1, kaputt + ": Unbekanntes Datenformat!\n"},
    };
    // Every case must also leave standard output empty.
    for (const auto& f : faelle) {
        const TCliLauf l = Starte(f.Args);
        EXPECT_EQ(l.Code, f.Code) << f.Args[0];
        EXPECT_EQ(l.Err, f.Err);
        EXPECT_EQ(l.Out, "");
    }
    // No failed render may leave a picture behind.
    EXPECT_FALSE(fs::exists(png));
}

// The picture commands load their module from beside the tool or from the installed library
// folder; a tool copied away without it refuses them with the reason, and the other commands work.
TEST_F(CliDumpRender, PictureCommandsWithoutTheirModule)
{
    // The copy sits alone in Dir/bin. The expected message names that folder and its sibling
    // Dir/lib/vorlenz as the two places searched for the module.
    const fs::path allein = Dir / "bin" / "vorlenz-cli";
    fs::create_directories(allein.parent_path());
    fs::copy_file(VORLENZ_CLI_PATH, allein);
    // Reassigning Programm makes Starte run the isolated copy instead of the built tool.
    Programm = allein.string();
    const std::string modell = Golden("raeuber_beute.vlz");
    const std::string png = (Dir / "x.png").string();
    const std::string fehlt = "vorlenz-cli: Das Zeichenmodul kann nicht geladen werden! Es liegt weder in " +
                              allein.parent_path().string() + " noch in " + (Dir / "lib" / "vorlenz").string() + ".\n";
    struct Fall {
        std::vector<std::string> Args;
        int Code;
        std::string Err;
    };
    const std::vector<Fall> faelle = {
        {{"render", modell, png}, 1, fehlt},
        {{"plot", modell, png, "--vars", "Hasen"}, 1, fehlt},
        {{"render", modell}, 2, "usage: vorlenz-cli render MODEL.vlz OUT.png\n"},
        {{"check", modell}, 0, ""},
    };
    for (const auto& f : faelle) {
        const TCliLauf l = Starte(f.Args);
        EXPECT_EQ(l.Code, f.Code) << f.Args[0];
        EXPECT_EQ(l.Err, f.Err);
    }
    EXPECT_FALSE(fs::exists(png));
}

// Reads four bytes at pos as a big-endian unsigned value. Each char goes through uint8_t first so
// that bytes above 0x7F do not sign-extend into the high bits where char is signed. For example,
// the bytes 00 00 03 20 give 800.
std::uint32_t GrossEndian(const std::string& s, std::size_t pos)
{
    return (std::uint32_t(std::uint8_t(s[pos])) << 24) | (std::uint32_t(std::uint8_t(s[pos + 1])) << 16) |
           (std::uint32_t(std::uint8_t(s[pos + 2])) << 8) | std::uint32_t(std::uint8_t(s[pos + 3]));
}

// A failed write is never reported as success, and a picture is replaced whole or not at all.
TEST_F(CliDumpRender, FailedWritesExitWithTheReason)
{
    const std::string modell = Golden("worked_example.vlz");
    const std::string png = (Dir / "alt.png").string();
    {
        // The inner block closes the stream, so the old picture is on disk before any run tries to
        // replace it.
        std::ofstream(png) << "altes Bild";
    }
    struct Fall {
        const char* Was;
        std::vector<std::string> Args;
        TUmgebung Umgebung;
        std::string Grund;
    };
    // The limit makes every write beyond 1000 bytes fail, as a full disk would.
    const std::string vollePlatte = "trap '' XFSZ; prlimit --fsize=1000 ";
    const std::vector<Fall> faelle = {
        {"dump onto a full disk", {"dump", modell}, {"/dev/full", "", ""},
         "vorlenz-cli: Die Ausgabe kann nicht geschrieben werden! Kein Platz mehr auf dem Datenträger.\n"},
        {"run onto a full disk", {"run", modell}, {"/dev/full", "", ""},
         "vorlenz-cli: Die Ausgabe kann nicht geschrieben werden! Kein Platz mehr auf dem Datenträger.\n"},
        {"equations onto a full disk", {"equations", modell}, {"/dev/full", "", ""},
         "vorlenz-cli: Die Ausgabe kann nicht geschrieben werden! Kein Platz mehr auf dem Datenträger.\n"},
        {"render into a full device", {"render", modell, "/dev/full"}, {},
         "/dev/full: Datei kann nicht geschrieben werden! Kein Platz mehr auf dem Datenträger.\n"},
        {"render over a picture, disk full", {"render", modell, png}, {"", "", vollePlatte},
         png + ": Datei kann nicht geschrieben werden! Die Datei ist zu groß.\n"},
    };
    for (const Fall& f : faelle) {
        // SCOPED_TRACE labels any failure inside this loop with the case name.
        SCOPED_TRACE(f.Was);
        const TCliLauf l = Starte(f.Args, f.Umgebung);
        EXPECT_EQ(l.Code, 1);
        EXPECT_EQ(l.Err, f.Grund);
    }
    // The failed render into the same path left the old content untouched.
    EXPECT_EQ(LiesText(png), "altes Bild");
    std::vector<std::string> namen;
    for (const auto& e : fs::directory_iterator(Dir))
        namen.push_back(e.path().filename().string());
    std::sort(namen.begin(), namen.end());
    // "out" exists because the cases without an output override redirect standard output to
    // Dir/out. Any other name would be a temporary file the tool failed to remove.
    EXPECT_EQ(namen, (std::vector<std::string>{"alt.png", "err", "out"})) << "no temporary file left";
}

TEST_F(CliDumpRender, ReadsAModelFromAPipe)
{
    const TCliLauf ausDatei = Starte({"dump", Golden("raeuber_beute.vlz")});
    // The shell prefix pipes the model through cat, so the tool reads a stream it cannot seek
    // instead of a file.
    const TCliLauf ausRohr = Starte({"dump", "/dev/stdin"}, {"", "", "cat '" + Golden("raeuber_beute.vlz") + "' | "});
    ASSERT_EQ(ausRohr.Code, 0) << ausRohr.Err;
    // Everything but the line that names the file.
    auto ohneName = [](const std::string& text) { return text.substr(text.find("\"objects\"")); };
    EXPECT_EQ(ohneName(ausRohr.Out), ohneName(ausDatei.Out));
}

TEST_F(CliDumpRender, RendersTheWholeDrawingAreaAsPngWithoutADisplay)
{
    // A model without objects draws nothing: its picture differs from one with a symbol.
    const std::string leer =
        Datei("leer.vlz", {0x04, 0x09, 0x51, 0x2E, 0x00, 0x02, 0x00, 0x02, 0x00, 0x02, 0x64, 0x02, 0x01, 0x02, 0x00});
    std::string bilder[2];
    int i = 0;
    // i numbers the output file and the slot in bilder for each model.
    for (const std::string& modell : {leer, Golden("worked_example.vlz")}) {
        const std::string png = (Dir / ("bild" + std::to_string(i) + ".png")).string();
        const TCliLauf l = Starte({"render", modell, png});
        ASSERT_EQ(l.Code, 0) << l.Err;
        EXPECT_EQ(l.Err, "");
        bilder[i] = LiesText(png);
        const std::string& b = bilder[i];
        // The header fields read below end at byte 24, so a shorter file would be read out of
        // range.
        ASSERT_GT(b.size(), 24u);
        // The PNG signature is 8 bytes. Bytes 8–11 are the first chunk's length and 12–15 its
        // type, which must be IHDR.
        EXPECT_EQ(b.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        EXPECT_EQ(b.substr(12, 4), "IHDR");
        // IHDR stores the width at offset 16 and the height at offset 20, both big-endian. Both
        // models give 800 × 1200 whatever they contain, which means the whole drawing area is
        // drawn.
        EXPECT_EQ(GrossEndian(b, 16), 800u);
        EXPECT_EQ(GrossEndian(b, 20), 1200u);
        ++i;
    }
    EXPECT_NE(bilder[0], bilder[1]);
}

} // namespace
