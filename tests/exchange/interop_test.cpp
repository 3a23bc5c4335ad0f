// The shared public test models against the canonical runs of the tools that wrote them.

#include "tests/exchange/ImportLauf.h"

#include "exchange/Ausdruck.h"

#include <cmath>
#include <sstream>

namespace vorlenz::testing {
namespace {

// The header and numeric rows of a canonical CSV; column 0 of each row is the time.
struct TKanon {
    std::vector<std::string> Kopf;
    std::vector<std::vector<double>> Zeilen;
};

// The canonical CSV; some files end their lines with a carriage return only.
TKanon LiesKanon(const std::string& Pfad)
{
    std::string text = LiesDatei(Pfad);
    // Turning every carriage return into a newline splits CR-only files into lines; a CRLF pair
    // becomes an empty line, which the loop skips.
    for (char& c : text)
        if (c == '\r')
            c = '\n';
    TKanon k;
    std::istringstream in(text);
    std::string zeile;
    while (std::getline(in, zeile)) {
        if (zeile.empty())
            continue;
        std::vector<std::string> felder;
        std::istringstream z(zeile);
        std::string f;
        while (std::getline(z, f, ','))
            felder.push_back(f);
        // The first non-empty line is the header; each later field goes through stod, which throws
        // on text that is not a number.
        if (k.Kopf.empty()) {
            k.Kopf = felder;
            continue;
        }
        std::vector<double> w;
        for (const auto& s : felder)
            w.push_back(std::stod(s));
        k.Zeilen.push_back(w);
    }
    return k;
}

class InteropTest : public ::testing::TestWithParam<std::string> {};

TEST_P(InteropTest, ReproducesTheCanonicalRunInEveryColumnAndSaveTime)
{
    const std::string basis = std::string(VORLENZ_TESTDATA_DIR) + "/interop/" + GetParam();
    // The canonical run lies beside the model with its extension replaced, e.g. teacup.xmile gives
    // teacup.output.csv.
    const TKanon kanon = LiesKanon(basis.substr(0, basis.find_last_of('.')) + ".output.csv");
    ASSERT_GT(kanon.Zeilen.size(), 10u);
    TImportLauf lauf;
    ASSERT_TRUE(lauf.Importiere(LiesDatei(basis), exchange::FormatVon(basis))) << lauf.Fehler;
    EXPECT_TRUE(lauf.Numerik.Euler);
    ASSERT_TRUE(lauf.Simulator.Simuliere()) << ::testing::PrintToString(lauf.Meldungen.Texts());
    ASSERT_EQ(lauf.Fenster.Zeiten.size(), kanon.Zeilen.size());
    std::size_t verglichen = 0;
    // Starting at 1 skips the time column. Each header is matched to an imported original by equal
    // NamensSchluessel, and the last match in the map wins.
    for (std::size_t s = 1; s < kanon.Kopf.size(); ++s) {
        std::string original;
        for (const auto& [name, spalte] : lauf.Spalte)
            if (exchange::NamensSchluessel(name) == exchange::NamensSchluessel(kanon.Kopf[s]))
                original = name;
        ASSERT_FALSE(original.empty()) << kanon.Kopf[s];
        for (std::size_t z = 0; z < kanon.Zeilen.size(); ++z) {
            const double soll = kanon.Zeilen[z][s];
            const double ist = lauf.Fenster.Zeilen[z][lauf.Spalte.at(original)];
            // The canonical files round the times to six digits.
            ASSERT_NEAR(lauf.Fenster.Zeiten[z], kanon.Zeilen[z][0], 1e-5 * std::max(1.0, kanon.Zeilen[z][0]));
            // The relative tolerance is 1e-3, with a floor of 1e-9 so that a canonical zero must
            // be met almost exactly.
            ASSERT_LE(std::abs(ist - soll), 1e-3 * std::max(std::abs(soll), 1e-9))
                << kanon.Kopf[s] << " at " << kanon.Zeilen[z][0];
            ++verglichen;
        }
    }
    // Comparisons exceed the row count only if at least two value columns were compared.
    EXPECT_GT(verglichen, kanon.Zeilen.size());
}

INSTANTIATE_TEST_SUITE_P(Modelle, InteropTest,
                         ::testing::Values("teacup.xmile", "teacup.mdl", "SIR.xmile", "SIR.mdl"));

} // namespace
} // namespace vorlenz::testing
