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
    m.Wert("\xC4pfel"); // Äpfel
    struct Fall {
        std::string Name;
        std::string Meldung; // empty: accepted
    };
    const Fall faelle[] = {
        {"Bestand", ""},
        {"Bestand2", ""},
        {"Zeitpunkt", ""},
        {"Pi2", ""},
        {"Stra\xDF" "e", ""}, // Straße: ß has no capital in the equations
        {"BESTAND", TextNameVergeben},
        {"menge", TextNameVergeben},
        // The equations fold umlauts too: these are the same identifier as Äpfel.
        {"\xE4pfel", TextNameVergeben},
        {"\xE4PFEL", TextNameVergeben},
        {"2Bestand", TextFehlerhafterName},
        {"", TextFehlerhafterName},
        {"a b", TextFehlerhafterName},
        // Names the equations resolve to their own constants and functions.
        {"Zeit", TextEingebauterName("Zeit")},
        {"dt", TextEingebauterName("dt")},
        {"PI", TextEingebauterName("PI")},
        {"e", TextEingebauterName("e")},
        {"Sin", TextEingebauterName("Sin")},
        {"Tabelle", TextEingebauterName("Tabelle")},
        {"xtbf", TextEingebauterName("xtbf")},
        {"AlterWert", TextEingebauterName("AlterWert")},
        {"mod", TextEingebauterName("mod")},
    };
    for (const Fall& f : faelle) {
        m.Messages.Shown.clear();
        EXPECT_EQ(PruefeNamen(*bestand, f.Name, m.Objekte, m.Messages), f.Meldung.empty()) << f.Name;
        const std::vector<std::string> erwartet =
            f.Meldung.empty() ? std::vector<std::string>{} : std::vector<std::string>{f.Meldung};
        EXPECT_EQ(m.Messages.Texts(), erwartet) << f.Name;
    }
}

TEST(Namensregeln, NamesAFileAlreadyHoldsMayBeKept)
{
    ModellBauer m;
    TWertObjekt* zeit = m.Wert("Zeit");
    TWertObjekt* gross = m.Wert("\xC4pfel");
    TWertObjekt* klein = m.Wert("\xE4pfel");
    EXPECT_EQ(PruefeNeuenNamen(*zeit, "Zeit", m.Objekte), TNamensBefund::Gueltig);
    EXPECT_EQ(PruefeNeuenNamen(*klein, "\xE4pfel", m.Objekte), TNamensBefund::Gueltig);
    EXPECT_EQ(PruefeNeuenNamen(*zeit, "ZEIT", m.Objekte), TNamensBefund::Vergeben);
    EXPECT_EQ(PruefeNeuenNamen(*gross, "\xC4PFEL", m.Objekte), TNamensBefund::Vergeben);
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
        // A result longer than 255 characters is not cut: the equation stays as it was.
        {std::string(252, '1') + "K", "K", "Kap", std::string(252, '1') + "Kap", true},
        {std::string(253, '1') + "K", "K", "Kap", std::string(253, '1') + "K", false},
    };
    for (const Fall& f : faelle) {
        TWertObjekt* o = m.Wert("o", f.Gleichung);
        EXPECT_EQ(ErsetzeNamen(*o, f.Alt, f.Neu), f.Ergebnis) << f.Gleichung;
        EXPECT_EQ(o->Gleichung, f.Danach);
    }
}

} // namespace
} // namespace vorlenz::testing
