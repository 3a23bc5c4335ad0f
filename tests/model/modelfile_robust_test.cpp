// Damaged and hostile object sections: every one must end in a read error (or, where the damage
// leaves a well-formed model, in a consistent model), never in a crash, a hang or a huge
// allocation, and a failed load leaves the list as it was.

#include "model/ObjektListe.h"
#include "model/SimuObjekt.h"
#include "platform/NullCanvas.h"
#include "platform/ObjectStream.h"
#include "ModellFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace vorlenz {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes LiesGolden(const std::string& name)
{
    std::ifstream in(std::string(VORLENZ_TESTDATA_DIR) + "/golden/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void SetzeInt32(Bytes& b, std::size_t pos, std::int32_t v)
{
    ASSERT_LE(pos + 4, b.size());
    std::memcpy(b.data() + pos, &v, 4); // little-endian host
}

// Base record offsets.
constexpr std::size_t OffName = 8;
constexpr std::size_t OffRahmen = 297;
constexpr std::size_t OffAnzahlEingaenge = 318;
constexpr std::size_t OffEingaenge = 402;
constexpr std::size_t Basis = 490;

class ModelFileRobust : public testing::ModellFixture {
protected:
    // Model: 0 stock, 1 cloud, 2 flow from the cloud into the stock, 3 value, 4 arrow value -> flow.
    void SetUp() override
    {
        TZustandObjekt* s = Bestand(300, 150, "S");
        TVentilObjekt* v = FlussVonWolke(100, 200, s);
        TWertObjekt* w = Wert(200, 300, "W");
        Pfeil(w, v);
        platform::TWriter wr;
        Liste.Speichere(wr);
        Abschnitt = wr.TakeBytes();
        // Record starts: behind the count (2 bytes) and each class name (2 + length bytes).
        std::size_t pos = 2;
        for (int i = 0; i < Liste.Count(); ++i) {
            const std::size_t laenge = Abschnitt[pos + 1];
            Satz.push_back(pos + 2 + laenge);
            Klasse.push_back(pos + 2);
            pos += 2 + laenge + Satzgroesse(Liste.HoleObjekt(i)->Art);
        }
        ASSERT_EQ(pos, Abschnitt.size());
    }

    static std::size_t Satzgroesse(std::int32_t art)
    {
        switch (art) {
        case ArtZustand: return 578;
        case ArtVentil: return 498;
        case ArtWolke: return 494;
        case ArtWirkpfeil: return 546;
        default: return 523;
        }
    }

    // Loads into a list that already holds one object; true when the load succeeded.
    bool LadeInVolleListe(Bytes b)
    {
        tObjektListe ziel(C, M);
        auto alt = std::make_unique<TWertObjekt>();
        alt->Init(1, 1, "alt");
        TSimuObjekt* altZeiger = ziel.Add(std::move(alt));
        platform::TReader r(std::move(b));
        try {
            ziel.Lade(r);
        } catch (const platform::EReadError&) {
            EXPECT_EQ(ziel.Count(), 1);
            EXPECT_EQ(ziel.HoleObjekt(0), altZeiger);
            return false;
        }
        return true;
    }

    Bytes Abschnitt;
    std::vector<std::size_t> Satz;
    std::vector<std::size_t> Klasse;
};

TEST_F(ModelFileRobust, TheUndamagedSectionLoadsNextToExistingObjects)
{
    EXPECT_TRUE(LadeInVolleListe(Abschnitt));
}

TEST_F(ModelFileRobust, EveryDamageEndsInAReadErrorAndLeavesTheListAsItWas)
{
    struct Fall {
        const char* Was;
        std::function<void(Bytes&)> Beschaedige;
    };
    const std::vector<Fall> faelle = {
        {"input index -1", [&](Bytes& b) { SetzeInt32(b, Satz[2] + OffEingaenge + 4, -1); }},
        {"input index = count", [&](Bytes& b) { SetzeInt32(b, Satz[2] + OffEingaenge + 4, 5); }},
        {"input names no arrow", [&](Bytes& b) { SetzeInt32(b, Satz[2] + OffEingaenge + 4, 3); }},
        {"11 inputs", [&](Bytes& b) { SetzeInt32(b, Satz[0] + OffAnzahlEingaenge, 11); }},
        {"negative input count", [&](Bytes& b) { SetzeInt32(b, Satz[0] + OffAnzahlEingaenge, -1); }},
        {"name length 33", [&](Bytes& b) { b[Satz[0] + OffName] = 33; }},
        {"unknown class", [&](Bytes& b) { b[Klasse[3] + 10] = 'z'; }},
        {"abstract base class", [&](Bytes& b) { std::memcpy(b.data() + Klasse[3], "TSimuObjekt", 11); }},
        {"cloud without flow", [&](Bytes& b) { SetzeInt32(b, Satz[1] + Basis, -1); }},
        {"cloud names a value", [&](Bytes& b) { SetzeInt32(b, Satz[1] + Basis, 3); }},
        {"flow from a value", [&](Bytes& b) { SetzeInt32(b, Satz[2] + Basis, 3); }},
        {"flow into an arrow", [&](Bytes& b) { SetzeInt32(b, Satz[2] + Basis + 4, 4); }},
        {"arrow from a cloud", [&](Bytes& b) { SetzeInt32(b, Satz[4] + Basis, 1); }},
        {"arrow end the target does not list", [&](Bytes& b) { SetzeInt32(b, Satz[4] + Basis + 4, 0); }},
        {"inflow names an arrow", [&](Bytes& b) { SetzeInt32(b, Satz[0] + Basis + 8 + 40 + 4, 4); }},
        {"flow the stock does not list", [&](Bytes& b) { SetzeInt32(b, Satz[0] + Basis, 0); }},
        {"6 inflows", [&](Bytes& b) { SetzeInt32(b, Satz[0] + Basis, 6); }},
        {"huge coordinate", [&](Bytes& b) { SetzeInt32(b, Satz[3] + OffRahmen, INT32_MAX); }},
        {"more objects than the file holds", [&](Bytes& b) { b[1] = 6; }},
        {"object count 2^31-1", [&](Bytes& b) {
             b.erase(b.begin(), b.begin() + 2);
             b.insert(b.begin(), {0x04, 0xFF, 0xFF, 0xFF, 0x7F});
         }},
        {"count is a string", [&](Bytes& b) { b[0] = 0x06; }},
        {"truncated record", [&](Bytes& b) { b.resize(b.size() - 1); }},
    };
    for (const auto& f : faelle) {
        Bytes b = Abschnitt;
        f.Beschaedige(b);
        EXPECT_FALSE(LadeInVolleListe(b)) << f.Was;
    }
}

TEST_F(ModelFileRobust, TableCountBeyondTheFileIsRefusedBeforeAllocating)
{
    Liste.LoescheAlle();
    TWertObjekt* t = Wert(50, 50, "t");
    t->IstTabelle = true;
    platform::TWriter w;
    Liste.Speichere(w);
    Bytes b = w.TakeBytes();
    SetzeInt32(b, b.size() - 4, INT32_MAX);
    EXPECT_FALSE(LadeInVolleListe(b));
    SetzeInt32(b, b.size() - 4, -5); // a negative count reads no points
    EXPECT_TRUE(LadeInVolleListe(b));
}

class GoldenVarianten : public ::testing::TestWithParam<const char*> {
protected:
    // Draws nothing: the sweep below loads thousands of files and only their consistency counts.
    platform::NullCanvas C;
    platform::testing::ScriptedMessages M;
    tObjektListe Liste{C, M};

    // Loads `b` as a whole model file (magic number, object section); on success the model must
    // be consistent: writable, drawable and deletable without an internal error.
    void LadeUndPruefe(const Bytes& b)
    {
        Liste.LoescheAlle();
        platform::TReader r(b);
        try {
            if (r.ReadInteger() != 3035401)
                return;
            Liste.Lade(r);
        } catch (const platform::EReadError&) {
            EXPECT_TRUE(Liste.Leer());
            return;
        }
        platform::TWriter w;
        Liste.Speichere(w);
        Liste.ZeichneAlle();
        Liste.MarkiereAlle();
        Liste.LoescheMarkierte();
        EXPECT_TRUE(Liste.Leer());
        for (const auto& shown : M.Shown)
            EXPECT_FALSE(shown.System) << shown.Text;
        M.Shown.clear();
    }
};

TEST_P(GoldenVarianten, TruncatedAndBitFlippedFilesNeverCrash)
{
    const Bytes golden = LiesGolden(GetParam());
    ASSERT_FALSE(golden.empty());
    for (std::size_t laenge = 0; laenge < golden.size(); ++laenge)
        LadeUndPruefe(Bytes(golden.begin(), golden.begin() + static_cast<std::ptrdiff_t>(laenge)));
    // Every byte damaged once, the kind of damage rotating from byte to byte.
    const std::uint8_t masken[] = {0x01, 0x10, 0x80, 0xFF};
    for (std::size_t i = 0; i < golden.size(); ++i) {
        Bytes b = golden;
        b[i] ^= masken[i % 4];
        LadeUndPruefe(b);
    }
}

INSTANTIATE_TEST_SUITE_P(ModelFile, GoldenVarianten,
                         ::testing::Values("worked_example.vlz", "raeuber_beute.vlz", "bevoelkerung.vlz"));

// Loading onto a canvas that draws nothing leaves out the drawing but not what drawing leaves in
// the objects: every arrow's curve and head, which its hit tests and its erasing follow; a list
// that is only run leaves them out too.
TEST(ModelFileOhneZeichnen, TheArrowsKeepTheirCurves)
{
    for (const char* name : {"raeuber_beute.vlz", "kette.vlz", "lager.vlz"}) {
        SCOPED_TRACE(name);
        const Bytes golden = LiesGolden(name);
        platform::testing::RecordingCanvas Gezeichnet;
        platform::NullCanvas Leer;
        platform::testing::ScriptedMessages M;
        tObjektListe A{Gezeichnet, M}, B{Leer, M}, C{Leer, M};
        C.SetzeGezeichnetes(tObjektListe::TGezeichnetes::Weglassen);
        for (tObjektListe* L : {&A, &B, &C}) {
            platform::TReader r(golden);
            ASSERT_EQ(r.ReadInteger(), 3035401);
            L->Lade(r);
        }
        ASSERT_EQ(A.Count(), B.Count());
        ASSERT_EQ(A.Count(), C.Count());
        int Pfeile = 0;
        for (std::int32_t i = 0; i < A.Count(); ++i) {
            const auto* a = dynamic_cast<const TWirkPfeilObjekt*>(A.HoleObjekt(i));
            const auto* b = dynamic_cast<const TWirkPfeilObjekt*>(B.HoleObjekt(i));
            const auto* c = dynamic_cast<const TWirkPfeilObjekt*>(C.HoleObjekt(i));
            ASSERT_EQ(a == nullptr, b == nullptr);
            if (!a)
                continue;
            ++Pfeile;
            EXPECT_NE(a->Kurve, TWirkPfeilObjekt::TKurve{});
            EXPECT_EQ(a->Kurve, b->Kurve);
            EXPECT_EQ(a->Spitze, b->Spitze);
            EXPECT_EQ(c->Kurve, TWirkPfeilObjekt::TKurve{});
            EXPECT_EQ(c->Punkte, a->Punkte);
        }
        EXPECT_GT(Pfeile, 0);
        EXPECT_FALSE(Gezeichnet.Calls.empty());
    }
}

} // namespace
} // namespace vorlenz
