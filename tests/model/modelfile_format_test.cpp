// The object section of the model file, byte for byte.

#include "model/ObjektListe.h"
#include "model/SimuObjekt.h"
#include "platform/ObjectStream.h"
#include "ModellFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vorlenz {
namespace {

using Bytes = std::vector<std::uint8_t>;
// Integer written ahead of the object section in a whole model file; the worked example writes it
// and the reading tests check it before handing the reader to the list.
constexpr std::int32_t Kennung = 3035401;

Bytes LiesGolden(const std::string& name)
{
    // A file that cannot be opened yields an empty vector, which the size and emptiness asserts of
    // the callers then catch.
    std::ifstream in(std::string(VORLENZ_TESTDATA_DIR) + "/golden/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ModelFile : public testing::ModellFixture {
protected:
    // Serialises the fixture's list alone, with no leading integer and no settings, so offsets in
    // the tests below start at the object count.
    Bytes Objektteil()
    {
        platform::TWriter w;
        Liste.Speichere(w);
        return w.TakeBytes();
    }

    // Size of the record of the only object of the list: the section without count and class name.
    std::size_t Satzgroesse(const TSimuObjekt& o)
    {
        // Precondition: the list holds exactly `o`, so the section is one count, one class name
        // and one record.
        const Bytes b = Objektteil();
        // The first 2 is the count tag 0x02 with its one-byte count; the second 2 is the class
        // name's tag and length byte. Example: a TWertObjekt gives 2 + 2 + 11 + 523 = 538 bytes.
        return b.size() - 2 - 2 - o.KlassenName().size();
    }

    // Reads `bytes` as an object section into a fresh list of this fixture.
    void Lade(Bytes bytes)
    {
        platform::TReader r(std::move(bytes));
        Liste.Lade(r);
        // Checks that the loader consumed every byte, so a record read too short or too long fails
        // here even when the objects look right.
        EXPECT_TRUE(r.EndOfStream());
    }
};

// The record size does not depend on the name "a" or the equation "1": 587 is 5 bytes for the
// tagged integer (tag plus four bytes), 538 for the section and 44 for the four floats.
TEST_F(ModelFile, WorkedExampleByteForByte)
{
    TWertObjekt* a = Wert(100, 100, "a");
    a->Gleichung = "1";
    a->Definiert = true;

    platform::TWriter w;
    w.WriteInteger(Kennung);
    Liste.Speichere(w);
    w.WriteFloat(0);   // start time
    w.WriteFloat(100); // end time
    w.WriteFloat(1);   // dt
    w.WriteFloat(0);   // no information lines
    const Bytes golden = LiesGolden("worked_example.vlz");
    // Asserting the size first keeps a size mismatch from flooding the output with a byte-by-byte
    // vector diff.
    ASSERT_EQ(golden.size(), 587u);
    EXPECT_EQ(w.Bytes(), golden);
}

TEST_F(ModelFile, ReadsTheWorkedExample)
{
    platform::TReader r(LiesGolden("worked_example.vlz"));
    ASSERT_EQ(r.ReadInteger(), Kennung);
    Liste.Lade(r);
    ASSERT_EQ(Liste.Count(), 1);
    auto* a = dynamic_cast<TWertObjekt*>(Liste.HoleObjekt(0));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Art, ArtWert);
    EXPECT_EQ(a->Name, "a");
    EXPECT_EQ(a->Gleichung, "1");
    EXPECT_TRUE(a->Definiert);
    EXPECT_EQ(a->Position, (platform::TPoint{100, 100}));
    // Value boxes are 22 by 22, so the frame is the position plus or minus 11 on each axis.
    EXPECT_EQ(a->Rahmen, (platform::TRect{89, 89, 111, 111}));
    EXPECT_EQ(a->Breite, 22);
    EXPECT_EQ(a->Hoehe, 22);
    EXPECT_FALSE(a->IstTabelle);
    EXPECT_EQ(a->TabXMax, 10.0);
    EXPECT_EQ(a->TabYMax, 10.0);
    // 44 bytes are the four floats written after the section in the worked example, 11 bytes each.
    EXPECT_EQ(r.Remaining(), 44u); // the settings and the information follow
}

TEST_F(ModelFile, RecordSizeOfEveryClass)
{
    struct Fall {
        const char* Klasse;
        std::size_t Groesse;
    };
    // Each record size is fixed per class: empty names and equations take the same room as filled
    // ones.
    for (const Fall& f : {Fall{"TZustandObjekt", 578}, Fall{"TVentilObjekt", 498}, Fall{"TWolkeObjekt", 494},
                          Fall{"TWirkPfeilObjekt", 546}, Fall{"TWertObjekt", 523}}) {
        // Emptying first keeps Satzgroesse's one-object precondition for each case.
        Liste.LoescheAlle();
        Liste.Add(ErzeugeModellObjekt(f.Klasse));
        EXPECT_EQ(Satzgroesse(*Liste.HoleObjekt(0)), f.Groesse) << f.Klasse;
    }

    Liste.LoescheAlle();
    TWertObjekt* tab = Wert(50, 50, "t");
    tab->IstTabelle = true;
    // 527 is the 523 of a value plus a four-byte point count.
    EXPECT_EQ(Satzgroesse(*tab), 527u) << "table without points writes the count 0";
    tab->Tabelle = {{0, 1}, {5, 2.5}, {10, 3}};
    // Each point adds 22 bytes, its X and Y at 11 bytes each.
    EXPECT_EQ(Satzgroesse(*tab), 527u + 3 * 22);
}

TEST_F(ModelFile, ObjectCountTagFollowsItsSize)
{
    struct Fall {
        int Anzahl;
        Bytes Anfang;
    };
    // 0 and 100 fit the one-byte tag 0x02; 200 exceeds the signed byte range, so it takes tag 0x03
    // and two little-endian bytes, C8 00.
    for (const Fall& f : {Fall{0, {0x02, 0x00}}, Fall{100, {0x02, 0x64}}, Fall{200, {0x03, 0xC8, 0x00}}}) {
        Liste.LoescheAlle();
        for (int i = 0; i < f.Anzahl; ++i)
            Wert(i, i);
        const Bytes b = Objektteil();
        ASSERT_GE(b.size(), f.Anfang.size());
        // Only the leading tag and count are compared; the records that follow are covered
        // elsewhere.
        EXPECT_EQ(Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(f.Anfang.size())), f.Anfang) << f.Anzahl;
    }
}

TEST_F(ModelFile, NamesAreRawWindows1252Bytes)
{
    Bestand(100, 100, "B\xE4r"); // "Bär"
    const Bytes b = Objektteil();
    // The class name "TZustandObjekt" takes 2 + 14 bytes; Breite and Hoehe take four bytes each,
    // so the name's length byte is at 26.
    const std::size_t name = 2 + 2 + 14 + 8; // count, class name, Breite and Hoehe
    // The length is 3 because 0xE4 is stored as one byte, not converted to a multibyte encoding.
    EXPECT_EQ(b[name], 3);
    EXPECT_EQ(b[name + 1], 'B');
    EXPECT_EQ(b[name + 2], 0xE4);
    EXPECT_EQ(b[name + 3], 'r');
    Liste.LoescheAlle();
    Lade(b);
    EXPECT_EQ(Liste.HoleObjekt(0)->Name, "B\xE4r");
}

// A model with every class and every kind of connection.
class ModelFileRundweg : public ModelFile {
protected:
    TZustandObjekt* Beute = nullptr;
    TZustandObjekt* Raeuber = nullptr;
    TVentilObjekt* Geburt = nullptr;
    TVentilObjekt* Fressen = nullptr;
    TWertObjekt* Rate = nullptr;
    TWirkPfeilObjekt* Pfeil1 = nullptr;

    void SetUp() override
    {
        Beute = Bestand(200, 100, "Beute");
        Raeuber = Bestand(400, 100, "R\xE4uber");
        Geburt = FlussVonWolke(60, 100, Beute);
        Fressen = Fluss(Beute, Raeuber, "Fressen");
        Rate = Wert(150, 250, "Rate");
        Rate->IstTabelle = true;
        // 1e-300 and the negative values check that table numbers survive the round trip exactly.
        Rate->Tabelle = {{0, 0}, {0.5, 1.25}, {1e-300, -3}};
        Rate->TabXMin = -1.5;
        Pfeil1 = Pfeil(Rate, Geburt);
        Pfeil(Beute, Fressen);
        Beute->Gleichung = "100";
        Beute->Definiert = true;
    }
};

TEST_F(ModelFileRundweg, SaveLoadSaveGivesTheSameBytes)
{
    const Bytes erst = Objektteil();
    Liste.LoescheAlle();
    Lade(erst);
    EXPECT_EQ(Objektteil(), erst);
    // After reloading, every connection must point into the new list, not at objects freed by
    // LoescheAlle.
    EXPECT_TRUE(AlleVerweiseInListe());
}

TEST_F(ModelFileRundweg, ReferencesAreResolvedByPosition)
{
    const Bytes b = Objektteil();
    // A second list keeps the originals alive, so old and new objects can be compared side by
    // side.
    tObjektListe neu(C, M);
    platform::TReader r(b);
    neu.Lade(r);
    ASSERT_EQ(neu.Count(), Liste.Count());
    // Maps an original object to the loaded one at the same index, since the file stores
    // references as list positions.
    auto at = [&](const TSimuObjekt* alt) { return neu.HoleObjekt(Liste.IndexOf(alt)); };

    auto* beute = dynamic_cast<TZustandObjekt*>(at(Beute));
    ASSERT_NE(beute, nullptr);
    EXPECT_EQ(beute->Gleichung, "100");
    EXPECT_TRUE(beute->Definiert);
    ASSERT_EQ(beute->AnzahlZufluesse, 1);
    ASSERT_EQ(beute->AnzahlAbfluesse, 1);
    EXPECT_EQ(beute->Zufluesse[0].Objekt, at(Geburt));
    EXPECT_EQ(beute->Abfluesse[0].Objekt, at(Fressen));
    ASSERT_EQ(beute->AnzahlAusgaenge, 1);

    auto* geburt = dynamic_cast<TVentilObjekt*>(at(Geburt));
    ASSERT_NE(geburt, nullptr);
    EXPECT_EQ(geburt->Ziel, beute);
    // The cloud is reached through the flow because the fixture keeps no pointer to it.
    auto* wolke = dynamic_cast<TWolkeObjekt*>(geburt->Quelle);
    ASSERT_NE(wolke, nullptr);
    EXPECT_EQ(wolke->Ventil, geburt);
    EXPECT_TRUE(wolke->Definiert);
    EXPECT_EQ(wolke->Art, ArtWolke);
    EXPECT_EQ(geburt->VentilPunkt, Geburt->VentilPunkt);
    EXPECT_EQ(geburt->AnzahlEingaenge, 1);

    auto* pfeil = dynamic_cast<TWirkPfeilObjekt*>(at(Pfeil1));
    ASSERT_NE(pfeil, nullptr);
    EXPECT_EQ(pfeil->Quelle, at(Rate));
    EXPECT_EQ(pfeil->Ziel, geburt);
    EXPECT_EQ(pfeil->Punkte, Pfeil1->Punkte);
    EXPECT_EQ(geburt->Eingaenge[0].Objekt, pfeil);

    auto* rate = dynamic_cast<TWertObjekt*>(at(Rate));
    ASSERT_NE(rate, nullptr);
    ASSERT_TRUE(rate->IstTabelle);
    ASSERT_EQ(rate->Tabelle.size(), 3u);
    EXPECT_EQ(rate->Tabelle[1].X, 0.5);
    EXPECT_EQ(rate->Tabelle[1].Y, 1.25);
    EXPECT_EQ(rate->Tabelle[2].X, 1e-300);
    EXPECT_EQ(rate->TabXMin, -1.5);
    EXPECT_EQ(at(Raeuber)->Name, "R\xE4uber");
}

TEST_F(ModelFileRundweg, LoadingDrawsEveryObjectWithoutMarks)
{
    const Bytes b = Objektteil();
    Liste.LoescheAlle();
    // Clearing the canvas log means any call seen afterwards comes from the load itself.
    C.Clear();
    Lade(b);
    EXPECT_FALSE(C.Calls.empty());
    for (int i = 0; i < Liste.Count(); ++i)
        EXPECT_FALSE(Liste.HoleObjekt(i)->Ausgewaehlt);
}

TEST_F(ModelFile, FlowSizeAndValvePointComeFromItsBox)
{
    TZustandObjekt* s = Bestand(300, 150);
    TVentilObjekt* v = FlussVonWolke(100, 200, s);
    // These odd sizes are written to the file but must not survive loading.
    v->Breite = 7;
    v->Hoehe = 9;
    const Bytes b = Objektteil();
    Liste.LoescheAlle();
    Lade(b);
    // Index 2 is the flow: the stock is 0 and its cloud is 1.
    auto* geladen = dynamic_cast<TVentilObjekt*>(Liste.HoleObjekt(2));
    ASSERT_NE(geladen, nullptr);
    EXPECT_EQ(geladen->Breite, 40);
    EXPECT_EQ(geladen->Hoehe, 30);
    // The frame is rebuilt from the valve point: X plus or minus 20, Y + 1 to Y + 31.
    EXPECT_EQ(geladen->Rahmen, (platform::TRect{180, 201, 220, 231}));
    // X is halfway between the cloud at 100 and the stock at 300; Y is the cloud's height of 200.
    EXPECT_EQ(geladen->VentilPunkt, (platform::TPoint{200, 200}));
}

TEST_F(ModelFile, TablePointsMayBeTaggedIntegers)
{
    TWertObjekt* t = Wert(50, 50, "t");
    t->IstTabelle = true;
    Bytes b = Objektteil();
    // Replace the count 0 by 1 and append the point (2, -3) as tagged integers.
    b.resize(b.size() - 4);
    // 01 00 00 00 is the count 1; 02 02 is the byte-tagged 2 and 02 FD the byte-tagged -3.
    for (std::uint8_t x : {0x01, 0x00, 0x00, 0x00, 0x02, 0x02, 0x02, 0xFD})
        b.push_back(x);
    Liste.LoescheAlle();
    Lade(b);
    auto* geladen = dynamic_cast<TWertObjekt*>(Liste.HoleObjekt(0));
    ASSERT_NE(geladen, nullptr);
    ASSERT_EQ(geladen->Tabelle.size(), 1u);
    EXPECT_EQ(geladen->Tabelle[0].X, 2.0);
    EXPECT_EQ(geladen->Tabelle[0].Y, -3.0);
}

TEST_F(ModelFile, ZeroObjectsLoadAnEmptyModel)
{
    // The tagged count 0 alone is a complete section.
    Lade({0x02, 0x00});
    EXPECT_TRUE(Liste.Leer());
}

TEST_F(ModelFile, ReadsTheReferenceFiles)
{
    struct Fall {
        const char* Datei;
        int Zustaende, Ventile, Wolken, Werte, Pfeile;
    };
    // Negative counts mark a file whose load is checked but whose contents are not counted.
    for (const Fall& f : {Fall{"raeuber_beute.vlz", 2, 4, 4, 2, 8}, Fall{"bevoelkerung.vlz", -1, -1, -1, -1, -1}}) {
        tObjektListe liste(C, M);
        platform::TReader r(LiesGolden(f.Datei));
        ASSERT_EQ(r.ReadInteger(), Kennung) << f.Datei;
        ASSERT_NO_THROW(liste.Lade(r)) << f.Datei;
        // Tallies the objects by Art into stocks, flows, clouds, values and arrows, in that order.
        int anzahl[5] = {};
        for (int i = 0; i < liste.Count(); ++i) {
            switch (liste.HoleObjekt(i)->Art) {
            case ArtZustand: ++anzahl[0]; break;
            case ArtVentil: ++anzahl[1]; break;
            case ArtWolke: ++anzahl[2]; break;
            case ArtWert: ++anzahl[3]; break;
            case ArtWirkpfeil: ++anzahl[4]; break;
            }
        }
        if (f.Zustaende >= 0) {
            EXPECT_EQ(anzahl[0], f.Zustaende);
            EXPECT_EQ(anzahl[1], f.Ventile);
            EXPECT_EQ(anzahl[2], f.Wolken);
            EXPECT_EQ(anzahl[3], f.Werte);
            EXPECT_EQ(anzahl[4], f.Pfeile);
        }
        // A float must follow the list; this checks the loader stopped exactly at the end of the
        // object section.
        EXPECT_NO_THROW(r.ReadFloat());
    }
}

} // namespace
} // namespace vorlenz
