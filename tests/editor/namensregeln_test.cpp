// Uniqueness of names and the name check the dialogs share; the character rule and the plain
// replacement on texts are tested with the editor's renaming.

#include "editor/Namensregeln.h"
#include "editor/ObjektPruefung.h"
#include "tests/editor/objektdialog_modell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlenz::testing {
namespace {

TEST(Namensregeln, LookupFoldsOnlyAsciiLetters)
{
    ModellBauer m;
    m.Wert("Menge");
    m.Wert("\xC4pfel"); // Äpfel
    const std::pair<std::string, bool> faelle[] = {
        {"Menge", true},        {"MENGE", true},        {"mEnGe", true},  {"Meng", false},
        {"\xC4pfel", true},     {"\xC4PFEL", true},     {"\xE4pfel", false}, // äpfel
        {"Wirkpfeil", false},   {"YYY", false},
    };
    for (const auto& [name, vorhanden] : faelle)
        EXPECT_EQ(m.Objekte.NameVorhanden(name), vorhanden) << name;
    // Clouds and arrows carry names too, and those count.
    m.Pfeil(m.Wert("a"), m.Wert("b"));
    m.Wolke();
    EXPECT_TRUE(m.Objekte.NameVorhanden("WIRKPFEIL"));
    EXPECT_TRUE(m.Objekte.NameVorhanden("yyy"));
}

TEST(Namensregeln, CheckOfARename)
{
    ModellBauer m;
    TWertObjekt* bestand = m.Wert("Bestand");
    m.Wert("Menge");
    struct Fall {
        std::string Name;
        const char* Meldung; // nullptr: accepted
    };
    const Fall faelle[] = {
        {"Bestand", nullptr},           {"Bestand2", nullptr},        {"\xE4pfel", nullptr},
        {"BESTAND", TextNameVergeben},  {"menge", TextNameVergeben},  {"2Bestand", TextFehlerhafterName},
        {"", TextFehlerhafterName},     {"a b", TextFehlerhafterName},
    };
    for (const Fall& f : faelle) {
        m.Messages.Shown.clear();
        EXPECT_EQ(PruefeNamen(*bestand, f.Name, m.Objekte, m.Messages), f.Meldung == nullptr) << f.Name;
        const std::vector<std::string> erwartet = f.Meldung ? std::vector<std::string>{f.Meldung} : std::vector<std::string>{};
        EXPECT_EQ(m.Messages.Texts(), erwartet) << f.Name;
    }
}

TEST(Namensregeln, ReplacementInAnObjectsEquation)
{
    ModellBauer m;
    struct Fall {
        std::string Gleichung, Alt, Neu, Danach;
        bool Ergebnis;
    };
    const Fall faelle[] = {
        {"2*K", "K", "Kap", "2*Kap", true},
        {"K*K", "K", "Kap", "K*K", false},
        {"k*2", "K", "Kap", "k*2", false},
        // A plain substring search: the "a" inside "max" is the one occurrence.
        {"max(b;c)", "a", "Preis", "mPreisx(b;c)", true},
        {"Kosten+1", "Kost", "Preis", "Preisen+1", true},
        {std::string(254, '1') + "K", "K", "Kap", std::string(254, '1') + "K", true},
    };
    for (const Fall& f : faelle) {
        TWertObjekt* o = m.Wert("o", f.Gleichung);
        EXPECT_EQ(ErsetzeNamen(*o, f.Alt, f.Neu), f.Ergebnis) << f.Gleichung;
        EXPECT_EQ(o->Gleichung, f.Danach);
    }
}

} // namespace
} // namespace vorlenz::testing
