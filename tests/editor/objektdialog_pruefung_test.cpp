// The object dialog's decisions without a window: caption, input list, table button and the checks
// of OK with their messages.

#include "editor/Namensregeln.h"
#include "editor/ObjektPruefung.h"
#include "tests/editor/objektdialog_modell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlenz::testing {
namespace {

using platform::TMsgDlgType;

// Names in the vector's order, so input lists can be compared as plain string vectors.
std::vector<std::string> Namen(const std::vector<TSimuObjekt*>& objekte)
{
    std::vector<std::string> namen;
    for (auto* o : objekte)
        namen.push_back(o->Name);
    return namen;
}

// Deriving from ModellBauer lets tests call Wert, Pfeil and the other helpers directly; base
// classes are built before members, so Objekte, Parser and Messages exist when Pruefung is built.
class ObjektPruefungTest : public ::testing::Test, protected ModellBauer {
protected:
    TObjektPruefung Pruefung{Objekte, Parser, Messages};

    // SetzeObjekt and activation as the dialog does before it is shown, then OK.
    TPruefErgebnis Ok(TSimuObjekt* o, const std::string& name, const std::string& gleichung)
    {
        // Every call repeats SetzeObjekt and Aktiviere, so each PruefeOk starts from a fresh
        // activation for that object.
        Pruefung.SetzeObjekt(o);
        Pruefung.Aktiviere();
        return Pruefung.PruefeOk(name, gleichung);
    }
    std::vector<std::string> DeklarierteNamen() const
    {
        std::vector<std::string> namen;
        // The tests below show that activation declares the inputs with a-z raised, so "a" appears
        // as "A".
        for (const auto& b : Parser.Variablen())
            namen.push_back(b->Name);
        return namen;
    }
};

// ---- caption, input list, table button -------------------------------------------------------

TEST_F(ObjektPruefungTest, CaptionFollowsTheKind)
{
    TWertObjekt* parameter = Wert("p");
    TWertObjekt* zwischenwert = Wert("z");
    TZustandObjekt* zustand = Zustand("S");
    TVentilObjekt* ventil = Ventil("F");
    TWirkPfeilObjekt* pfeil = Pfeil(parameter, zwischenwert);
    // A value without inputs is captioned "Parameter", one with an input "Zwischenwert"; a cloud
    // gets an empty caption.
    const std::pair<TSimuObjekt*, std::string> faelle[] = {
        {parameter, "Parameter"},      {zwischenwert, "Zwischenwert"}, {ventil, "Zustandsänderung"},
        {zustand, "Zustand"},          {pfeil, "Wirkung"},             {Wolke(), ""},
    };
    for (const auto& [o, titel] : faelle)
        EXPECT_EQ(ObjektDialogTitel(*o), titel) << o->Name;
}

TEST_F(ObjektPruefungTest, ValueAndFlowOfferTheirSourcesStocksFirst)
{
    TWertObjekt* a = Wert("a");
    TZustandObjekt* s1 = Zustand("S1");
    TWertObjekt* b = Wert("b");
    TZustandObjekt* s2 = Zustand("S2");
    TWertObjekt* ziel = Wert("ziel");
    TVentilObjekt* fluss = Ventil("F");
    // The four sources alternate value and stock, and each gets an arrow to ziel and to fluss.
    for (TSimuObjekt* q : {static_cast<TSimuObjekt*>(a), static_cast<TSimuObjekt*>(s1), static_cast<TSimuObjekt*>(b),
                           static_cast<TSimuObjekt*>(s2)}) {
        Pfeil(q, ziel);
        Pfeil(q, fluss);
    }
    // Stocks first, then values, each group in list order.
    const std::vector<std::string> erwartet{"S1", "S2", "a", "b"};
    EXPECT_EQ(Namen(ObjektEingaenge(*ziel, Objekte)), erwartet);
    EXPECT_EQ(Namen(ObjektEingaenge(*fluss, Objekte)), erwartet);

    Pruefung.SetzeObjekt(ziel);
    // Aktiviere returns the same input list and declares those names in the parser.
    EXPECT_EQ(Namen(Pruefung.Aktiviere()), erwartet);
    EXPECT_EQ(DeklarierteNamen(), (std::vector<std::string>{"S1", "S2", "A", "B"}));
}

TEST_F(ObjektPruefungTest, StockIsOfferedEveryParameter)
{
    TWertObjekt* p1 = Wert("p1");
    TZustandObjekt* s = Zustand("S");
    TWertObjekt* zw = Wert("zw");
    Pfeil(p1, zw);
    Wert("p2");
    Ventil("F", "1", s);
    // p1 and p2 have no inputs, whether connected to the stock or not; zw has one.
    EXPECT_EQ(Namen(ObjektEingaenge(*s, Objekte)), (std::vector<std::string>{"p1", "p2"}));
    EXPECT_TRUE(ObjektEingaenge(*Pfeil(p1, s), Objekte).empty());
}

TEST_F(ObjektPruefungTest, ActivationReplacesEarlierDeclarations)
{
    TWertObjekt* a = Wert("a");
    TWertObjekt* b = Wert("b");
    Pfeil(a, b);
    // A declaration made by hand before activation must not survive it.
    Parser.DeklariereVariable("Alt", &a->Wert, nullptr, nullptr);
    Pruefung.SetzeObjekt(b);
    Pruefung.Aktiviere();
    EXPECT_EQ(DeklarierteNamen(), std::vector<std::string>{"A"});
}

TEST_F(ObjektPruefungTest, TableButtonForValuesWithAtMostOneInput)
{
    TWertObjekt* parameter = Wert("p");
    TWertObjekt* eins = Wert("eins");
    TWertObjekt* zwei = Wert("zwei");
    Pfeil(parameter, eins);
    Pfeil(parameter, zwei);
    Pfeil(eins, zwei);
    TZustandObjekt* zustand = Zustand("S");
    TVentilObjekt* ventil = Ventil("F");
    // eins has one input and keeps the button; zwei has two (parameter and eins) and loses it, as
    // do stocks and valves.
    const std::pair<TSimuObjekt*, bool> faelle[] = {
        {parameter, true}, {eins, true}, {zwei, false}, {zustand, false}, {ventil, false}};
    for (const auto& [o, sichtbar] : faelle)
        EXPECT_EQ(TabellenKnopfSichtbar(*o), sichtbar) << o->Name;
}

// ---- OK: names ------------------------------------------------------------------------------------

TEST_F(ObjektPruefungTest, InvalidNameRefusedAndDefiniertCleared)
{
    TWertObjekt* p = Wert("p", "3");
    // "1x" starts with a digit, so the name is refused before anything else is checked.
    const TPruefErgebnis e = Ok(p, "1x", "4");
    EXPECT_FALSE(e.Schliessen);
    // -1 means no selection in the equation field for a name error.
    EXPECT_EQ(e.Auswahl, -1);
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text, TextFehlerhafterName);
    EXPECT_EQ(Messages.Shown[0].Type, TMsgDlgType::mtError);
    EXPECT_EQ(Messages.Shown[0].Buttons, platform::mbOK);
    // Only Definiert changes; the object's name and equation stay as they were.
    EXPECT_FALSE(p->Definiert);
    EXPECT_EQ(p->Name, "p");
    EXPECT_EQ(p->Gleichung, "3");
}

TEST_F(ObjektPruefungTest, TakenNamesAndCaseOnlyChangesRefused)
{
    TWertObjekt* p = Wert("Bestand", "3");
    Wert("Menge");
    for (const char* name : {"BESTAND", "MENGE", "menge", "YYY"}) {
        Messages.Shown.clear();
        // "YYY" is free until the cloud is added just before its round, and taken from then on.
        if (std::string(name) == "YYY")
            Wolke();
        EXPECT_FALSE(Ok(p, name, "4").Schliessen) << name;
        EXPECT_EQ(Messages.Texts(), std::vector<std::string>{TextNameVergeben}) << name;
        EXPECT_EQ(p->Name, "Bestand");
    }
    // Keeping the name exactly is no rename and needs no lookup.
    Messages.Shown.clear();
    // Ok with the unchanged name passes with no message.
    EXPECT_TRUE(Ok(p, "Bestand", "4").Schliessen);
    EXPECT_TRUE(Messages.Shown.empty());
}

TEST_F(ObjektPruefungTest, LongNameTestedAndStoredAsItsFirst32Characters)
{
    TWertObjekt* p = Wert("p");
    // The first 32 characters are "Abcdefghij" and 22 x's; the invalid "!" lies beyond them, so
    // the name passes.
    const std::string lang = "Abcdefghij" + std::string(22, 'x') + "_ungueltig!";
    ASSERT_EQ(lang.size(), 43u);
    EXPECT_TRUE(Ok(p, lang, "1").Schliessen);
    EXPECT_EQ(p->Name, lang.substr(0, 32));
    EXPECT_EQ(Pruefung.EingabeName, lang.substr(0, 32));
}

TEST_F(ObjektPruefungTest, CharactersOutsideTheModelCharacterSetRefused)
{
    TWertObjekt* p = Wert("p", "3");
    // The message names the first character the model character set lacks.
    EXPECT_FALSE(Ok(p, "Ωmega", "1").Schliessen);
    EXPECT_EQ(Messages.Texts(), std::vector<std::string>{TextZeichenImNamen("Ω")});

    Messages.Shown.clear();
    const TPruefErgebnis e = Ok(p, "Ölpreis", "2*3 → 4");
    EXPECT_FALSE(e.Schliessen);
    EXPECT_EQ(Messages.Texts(), std::vector<std::string>{TextZeichenInGleichung("→")});
    // "2*3 " is 4 UTF-16 units and the arrow is one more, so the selection ends at 5.
    EXPECT_EQ(e.Auswahl, 5); // up to and with the arrow
    EXPECT_FALSE(p->Definiert);
    EXPECT_EQ(p->Name, "p");

    // A character beyond the basic plane counts twice in an edit field.
    EXPECT_EQ(FindeFremdesZeichen("a\xF0\x9F\x98\x80z\xE2\x82\xAC").Utf16Position, 1u);
    EXPECT_EQ(FindeFremdesZeichen("Preis \xE2\x82\xAC \xC3\xA4").Utf16Position, std::string::npos);

    // Umlauts and the euro sign exist in the model character set and arrive as their bytes.
    Messages.Shown.clear();
    // Accepted text is stored as model bytes: Ö and € become one byte each.
    EXPECT_TRUE(Ok(p, "Ölpreis", "2 {€}").Schliessen);
    EXPECT_EQ(p->Name, "\xD6lpreis");
    EXPECT_EQ(p->Gleichung, "2 {\x80}");
}

// ---- OK: inputs -----------------------------------------------------------------------------------

TEST_F(ObjektPruefungTest, EveryInputMustOccurInTheEquation)
{
    TWertObjekt* b = Wert("b");
    TWertObjekt* a = Wert("a", "b");
    Pfeil(b, a);
    // b is an input of a but does not occur in "a*2", so OK is refused and the old equation is
    // kept.
    EXPECT_FALSE(Ok(a, "a", "a*2").Schliessen);
    EXPECT_EQ(Messages.Texts(), std::vector<std::string>{TextEingaengeVerwenden});
    EXPECT_FALSE(a->Definiert);
    EXPECT_EQ(a->Gleichung, "b");

    // A plain substring test: "Xb" contains "B" once raised; it then fails to compile.
    Messages.Shown.clear();
    // "Xb" raised is "XB", which contains "B", so the input check passes and the compile then
    // fails.
    Ok(a, "a", "Xb");
    EXPECT_EQ(Messages.Texts(), std::vector<std::string>{"Undeklarierter Bezeichner!"});

    Messages.Shown.clear();
    EXPECT_TRUE(Ok(a, "a", "abs(b)").Schliessen);
    EXPECT_TRUE(Messages.Shown.empty());
    EXPECT_EQ(a->Gleichung, "abs(b)");
    EXPECT_TRUE(a->Definiert);
}

TEST_F(ObjektPruefungTest, InputCheckComparesInCapitals)
{
    TZustandObjekt* s = Zustand("bestand");
    TVentilObjekt* f = Ventil("F", "1", s);
    Pfeil(s, f);
    // Both sides are raised before comparing, so the input "bestand" is found in "Bestand".
    EXPECT_TRUE(Ok(f, "F", "max(Bestand;1)").Schliessen);
    EXPECT_TRUE(Messages.Shown.empty());

    // Only a-z are raised: "ölpreis" is not found in "ÖLPREIS".
    TWertObjekt* oel = Wert("\xF6lpreis");
    TWertObjekt* z = Wert("z");
    Pfeil(oel, z);
    // AsciiGross leaves the byte 0xF6 as it is, so the raised input name never matches the Ö in
    // the raised equation.
    EXPECT_FALSE(Ok(z, "z", "\xC3\x96LPREIS").Schliessen);
    EXPECT_EQ(Messages.Texts(), std::vector<std::string>{TextEingaengeVerwenden});
    EXPECT_EQ(AsciiGross("\xF6lpreis_1"), "\xF6LPREIS_1");
}

TEST_F(ObjektPruefungTest, StockStartValueNeedsNoInput)
{
    TZustandObjekt* s = Zustand("S", "1");
    Wert("k", "5");
    // k has no arrow to S, yet the start value is accepted; its compiled code is not kept.
    EXPECT_TRUE(Ok(s, "S", "2*k").Schliessen);
    EXPECT_EQ(s->Gleichung, "2*k");
    EXPECT_TRUE(s->Definiert);
    EXPECT_TRUE(s->StartCode.Leer());
}

// ---- OK: the test compile -------------------------------------------------------------------------

TEST_F(ObjektPruefungTest, CompileErrorShowsItsTextAndSelectsUpToTheToken)
{
    TWertObjekt* b = Wert("b");
    TWertObjekt* a = Wert("a", "b");
    Pfeil(b, a);
    struct Fall {
        const char* Gleichung;
        const char* Text;
        int Auswahl;
    };
    // Auswahl is where the field's selection ends for each error, as given in each case.
    const Fall faelle[] = {
        {"b*(2+", "Arithmetischer Ausdruck erwartet!", 5},
        {"b+c", "Undeklarierter Bezeichner!", 3},
        {"b*1E", "Unbekannter Fehler", 3},
        {"b 2", "Operator erwartet", 3},
        {"sin b", "\"(\" erwartet!", 5},
    };
    for (const Fall& f : faelle) {
        Messages.Shown.clear();
        const TPruefErgebnis e = Ok(a, "neu", f.Gleichung);
        EXPECT_FALSE(e.Schliessen) << f.Gleichung;
        EXPECT_EQ(Messages.Texts(), std::vector<std::string>{f.Text}) << f.Gleichung;
        EXPECT_EQ(e.Auswahl, f.Auswahl) << f.Gleichung;
        // After a failed compile, name, equation and code stay as they were, Definiert is false,
        // and the parser holds no declarations.
        EXPECT_EQ(a->Name, "a");
        EXPECT_EQ(a->Gleichung, "b");
        EXPECT_FALSE(a->Definiert);
        EXPECT_TRUE(a->Code.Leer());
        EXPECT_TRUE(Parser.Variablen().empty());
    }
}

TEST_F(ObjektPruefungTest, StockCompileErrorSelectsNothing)
{
    TZustandObjekt* s = Zustand("S", "1");
    // For a stock's start value an error selects nothing (-1).
    const TPruefErgebnis e = Ok(s, "S", "2*");
    EXPECT_FALSE(e.Schliessen);
    EXPECT_EQ(e.Auswahl, -1);
    EXPECT_EQ(Messages.Texts(), std::vector<std::string>{"Arithmetischer Ausdruck erwartet!"});
    EXPECT_TRUE(s->StartCode.Leer());
}

TEST_F(ObjektPruefungTest, SecondOkAfterACompileErrorStillKnowsTheInputs)
{
    TWertObjekt* b = Wert("b");
    TWertObjekt* a = Wert("a", "b");
    Pfeil(b, a);
    Pruefung.SetzeObjekt(a);
    Pruefung.Aktiviere();
    EXPECT_FALSE(Pruefung.PruefeOk("a", "b*").Schliessen);
    // The second OK still finds b as an input after the first failed, and both leave the parser
    // without declarations.
    EXPECT_TRUE(Pruefung.PruefeOk("a", "b*2").Schliessen);
    EXPECT_EQ(Messages.Texts(), std::vector<std::string>{"Arithmetischer Ausdruck erwartet!"});
    EXPECT_EQ(a->Gleichung, "b*2");
    EXPECT_TRUE(Parser.Variablen().empty());
}

TEST_F(ObjektPruefungTest, TableValueKeepsItsTableOrBecomesAFormula)
{
    TWertObjekt* b = Wert("b");
    TWertObjekt* t = Wert("t", "Tabelle(b)");
    Pfeil(b, t);
    t->IstTabelle = true;
    t->Tabelle = {{0, 0}, {10, 5}};
    // Unchanged it compiles with its points (without them "Tabelle(b)" would not compile).
    EXPECT_TRUE(Ok(t, "t2", "Tabelle(b)").Schliessen);
    EXPECT_TRUE(Messages.Shown.empty());
    EXPECT_TRUE(t->IstTabelle);
    EXPECT_EQ(t->Tabelle.size(), 2u);
    EXPECT_TRUE(t->Code.Leer());

    // Another text is a formula: the table goes, and with it the table editor and the "~".
    EXPECT_FALSE(Ok(t, "t2", "Tabelle(b) ").Schliessen);
    EXPECT_TRUE(t->IstTabelle);
    Messages.Shown.clear();
    // A different accepted formula drops the table and its points.
    EXPECT_TRUE(Ok(t, "t2", "2*b").Schliessen);
    EXPECT_EQ(t->Gleichung, "2*b");
    EXPECT_FALSE(t->IstTabelle);
    EXPECT_TRUE(t->Tabelle.empty());
}

TEST_F(ObjektPruefungTest, EquationLongerThanAModelTextHoldsRefusedNotCut)
{
    TWertObjekt* p = Wert("p", "3");
    // 302 characters that compile: cut to 255 they would end in "+" and no longer compile.
    std::string text = "1";
    while (text.size() < 301)
        text += "+1";
    text += "0";
    ASSERT_EQ(text.size(), 302u);
    const TPruefErgebnis e = Ok(p, "p", text);
    EXPECT_FALSE(e.Schliessen);
    EXPECT_EQ(Messages.Texts(), std::vector<std::string>{TextGleichungZuLang(302)});
    // The part that does not fit is selected.
    EXPECT_EQ(e.AuswahlAnfang, 255);
    EXPECT_EQ(e.Auswahl, 302);
    EXPECT_EQ(p->Gleichung, "3");

    // Exactly 255 characters fit; an umlaut counts as one character.
    Messages.Shown.clear();
    // ä takes two bytes here but counts as one character, so 1 + 252 + 2 = 255 characters; it also
    // names p's input ä, so the input check passes.
    const std::string passt = "\xC3\xA4" + std::string(252, ' ') + "+1";
    TWertObjekt* ae = Wert("\xE4");
    Pfeil(ae, p);
    EXPECT_TRUE(Ok(p, "p", passt).Schliessen);
    EXPECT_TRUE(Messages.Shown.empty());
    EXPECT_EQ(p->Gleichung.size(), 255u);
    EXPECT_EQ(FreieZeichen(passt), 0);
    // 255 - 302 = -47 characters.
    EXPECT_EQ(FreieZeichen(text), -47);
    EXPECT_EQ(TextFreieZeichen(3), "Noch 3 Zeichen frei");
    EXPECT_EQ(TextFreieZeichen(-47), "47 Zeichen zu viel");
}

TEST_F(ObjektPruefungTest, ArrowOnlyBecomesDefinedAgain)
{
    TWertObjekt* a = Wert("a");
    TWertObjekt* b = Wert("b");
    TWirkPfeilObjekt* pfeil = Pfeil(a, b);
    // For an arrow the typed name and equation are not stored; even "Unsinn(" is accepted and only
    // Definiert is set.
    EXPECT_TRUE(Ok(pfeil, "Neu", "Unsinn(").Schliessen);
    EXPECT_TRUE(pfeil->Definiert);
    EXPECT_EQ(pfeil->Name, "Wirkpfeil");
    EXPECT_EQ(pfeil->Gleichung, "");
    // The name rules still apply to what the field shows.
    EXPECT_FALSE(Ok(pfeil, "a b", "").Schliessen);
    EXPECT_FALSE(pfeil->Definiert);
}

// ---- OK: renaming ---------------------------------------------------------------------------------

TEST_F(ObjektPruefungTest, RenameCarriedIntoTargetsOrTargetLeftUndefined)
{
    struct Fall {
        const char* Gleichung;
        const char* Danach;
        bool Definiert;
    };
    // 253 spaces plus "+K" is 255 characters, so "Kap" would make 257.
    const std::string voll = std::string(253, ' ') + "+K"; // the longer name would not fit
    const Fall faelle[] = {{"0,1*K", "0,1*Kap", true},
                           {"K*K", "K*K", false},
                           {"0,1*k", "0,1*k", false},
                           {voll.c_str(), voll.c_str(), false}};
    for (const Fall& f : faelle) {
        // Each case builds its own model and check, so every rename starts from the same state.
        ModellBauer m;
        TObjektPruefung pruefung{m.Objekte, m.Parser, m.Messages};
        TZustandObjekt* k = m.Zustand("K", "100");
        TVentilObjekt* v = m.Ventil("V", f.Gleichung, k);
        m.Pfeil(k, v);
        pruefung.SetzeObjekt(k);
        pruefung.Aktiviere();
        // The rename always succeeds; in each case only the target's equation and its Definiert
        // differ.
        EXPECT_TRUE(pruefung.PruefeOk("Kap", "100").Schliessen);
        EXPECT_EQ(k->Name, "Kap");
        EXPECT_EQ(v->Gleichung, f.Danach) << f.Gleichung;
        EXPECT_EQ(v->Definiert, f.Definiert) << f.Gleichung;
    }
}

// With two arrows from a to z, z is rewritten once, to "alpha+1", and stays defined.
TEST_F(ObjektPruefungTest, TwoArrowsToOneTargetReplaceOnce)
{
    TWertObjekt* a = Wert("a");
    TWertObjekt* z = Wert("z", "a+1");
    Pfeil(a, z);
    Pfeil(a, z);
    EXPECT_TRUE(Ok(a, "alpha", "1").Schliessen);
    EXPECT_EQ(z->Gleichung, "alpha+1");
    EXPECT_TRUE(z->Definiert);
}

TEST_F(ObjektPruefungTest, RefusedRenameTouchesNoTarget)
{
    TWertObjekt* a = Wert("a");
    TWertObjekt* z = Wert("z", "a+1");
    Pfeil(a, z);
    // "1+" fails to compile, so neither the name nor the target's equation changes.
    EXPECT_FALSE(Ok(a, "alpha", "1+").Schliessen);
    EXPECT_EQ(z->Gleichung, "a+1");
    EXPECT_TRUE(z->Definiert);
    EXPECT_EQ(a->Name, "a");
}

} // namespace
} // namespace vorlenz::testing
