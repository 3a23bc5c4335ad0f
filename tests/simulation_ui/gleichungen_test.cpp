// The equations window: the listing's lines, and editing the object of a line by double click or
// Enter, which rebuilds only that line.

#include "simulation/ui/Gleichungen.h"

#include "editor/ObjektEditorHost.h"
#include "tests/simulation/TestModell.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlenz {
namespace {

using testing::TTestModell;

// Records what it was asked to edit; "OK" sets the equation to `NeueGleichung`.
class TBearbeiter : public TGleichungsBearbeiter {
public:
    // False makes BearbeiteObjekt record the name and then report a cancel without changing the
    // object.
    bool Ok = true;
    std::string NeueGleichung;
    std::string NeuerName;
    std::vector<std::string> Objekte;
    std::vector<std::string> Tabellen;

    // The name is recorded before any change; a rename happens only when NeuerName is set.
    bool BearbeiteObjekt(TSimuObjekt& objekt) override
    {
        Objekte.push_back(objekt.Name);
        if (!Ok)
            return false;
        objekt.Gleichung = NeueGleichung;
        if (!NeuerName.empty())
            objekt.Name = NeuerName;
        return true;
    }
    void BearbeiteTabelle(TWertObjekt& objekt) override { Tabellen.push_back(objekt.Name); }
};

// A stock with an inflow and an outflow, two parameters, a table value and an intermediate value.
struct TListenModell : TTestModell {
    // W is marked as a table value in the constructor, so its row opens the table editor rather
    // than the object editor.
    TZustandObjekt* S = Bestand("S", "10");
    TWertObjekt* K = Wert("K", "3");
    TVentilObjekt* Zu = Ventil("Zu", "K*2", nullptr, S);
    TVentilObjekt* Ab = Ventil("Ab", "S*0,1", S, nullptr);
    TWertObjekt* T = Wert("Temperatur", "20");
    TWertObjekt* W = Wert("Wachstum", "Tabelle(Temperatur)");
    TWertObjekt* Z = Wert("Z", "K+1");
    TListenModell()
    {
        W->IstTabelle = true;
        Pfeil(K, Zu);
        Pfeil(S, Ab);
        Pfeil(T, W);
        Pfeil(K, Z);
    }
};

// Row indices used below: 1 is the difference equation, 2 S's start value, 5 Zu, 6 Ab, 9 K, 10
// Temperatur, 13 Wachstum and 14 Z. The headings and blank separators differ in their padding.
const QStringList ModellZeilen = {
    " Zustandsgleichungen ",
    "      S.neu = S.alt + dt*(Zu-Ab)",
    "          Startwert S = 10",
    "  ",
    " Zustandsänderungen ",
    "      Zu = K*2",
    "      Ab = S*0,1",
    " ",
    " Parameter ",
    "      K = 3",
    "      Temperatur = 20",
    "  ",
    " Zwischenwerte ",
    "      Wachstum = Tabelle(Temperatur)",
    "      Z = K+1",
};

TEST(Gleichungen, LeeresModellGibtNurUeberschriftenUndLeerzeilen)
{
    TTestModell m;
    TGleichungen g(m.Liste, nullptr);
    EXPECT_EQ(g.windowTitle(), "Gleichungen");
    EXPECT_EQ(g.Zeilen(), (QStringList{" Zustandsgleichungen ", "  ", " Zustandsänderungen ", " ", " Parameter ",
                                       "  ", " Zwischenwerte "}));
    g.ListBox1->setCurrentRow(0);
    g.ListBox1DblClick(); // no editor: nothing happens
}

TEST(Gleichungen, ModellZeilenInDerReihenfolgeDerListe)
{
    TListenModell m;
    TBearbeiter b;
    TGleichungen g(m.Liste, &b);
    EXPECT_EQ(g.Zeilen(), ModellZeilen);
    // ObjektVon maps a row to its object: the difference equation row has none, while the start
    // value row belongs to S.
    EXPECT_EQ(g.ObjektVon(1), nullptr);
    EXPECT_EQ(g.ObjektVon(2), m.S);
    EXPECT_EQ(g.ObjektVon(5), m.Zu);
    EXPECT_EQ(g.ObjektVon(13), m.W);
}

TEST(Gleichungen, UeberschriftUndDifferenzengleichungOeffnenNichts)
{
    TListenModell m;
    TBearbeiter b;
    TGleichungen g(m.Liste, &b);
    // Headings, separators and the difference equation row open nothing and leave the listing
    // unchanged.
    for (int zeile : {0, 1, 3, 4, 7, 12}) {
        g.ListBox1->setCurrentRow(zeile);
        g.ListBox1DblClick();
    }
    EXPECT_TRUE(b.Objekte.empty());
    EXPECT_TRUE(b.Tabellen.empty());
    EXPECT_EQ(g.Zeilen(), ModellZeilen);
}

TEST(Gleichungen, BearbeitenBautNurDieZeileNeu)
{
    struct Fall {
        int zeile;
        bool ok;
        std::string name;
        QString danach;
    };
    // Columns are row, answer, new name and the expected row afterwards. A cancel still calls the
    // editor once but leaves the line as it was.
    const Fall faelle[] = {
        {2, true, "", "          Startwert S = 20"},
        {2, true, "Lager", "          Startwert Lager = 20"},
        {2, false, "", "          Startwert S = 10"},
        {6, true, "", "      Ab = 20"},
        {9, true, "", "      K = 20"},
        {14, true, "", "      Z = 20"},
    };
    for (const Fall& f : faelle) {
        TListenModell m;
        TBearbeiter b;
        b.Ok = f.ok;
        b.NeueGleichung = "20";
        b.NeuerName = f.name;
        TGleichungen g(m.Liste, &b);
        g.ListBox1->setCurrentRow(f.zeile);
        g.ListBox1DblClick();
        ASSERT_EQ(b.Objekte.size(), 1u);
        QStringList erwartet = ModellZeilen;
        erwartet[f.zeile] = f.danach;
        // Only the edited row differs from the original listing.
        EXPECT_EQ(g.Zeilen(), erwartet) << f.zeile;
        EXPECT_NE(g.ObjektVon(f.zeile), nullptr);
    }
}

TEST(Gleichungen, TabellenwertOeffnetDenTabelleneditor)
{
    TListenModell m;
    TBearbeiter b;
    TGleichungen g(m.Liste, &b);
    g.ListBox1->setCurrentRow(13);
    // The table value calls BearbeiteTabelle only, and its line is not rebuilt.
    g.ListBox1DblClick();
    EXPECT_EQ(b.Tabellen, (std::vector<std::string>{"Wachstum"}));
    EXPECT_TRUE(b.Objekte.empty());
    EXPECT_EQ(g.Zeilen(), ModellZeilen);
}

TEST(Gleichungen, EnterWirktWieDoppelklick)
{
    TListenModell m;
    TBearbeiter b;
    b.NeueGleichung = "7";
    TGleichungen g(m.Liste, &b);
    g.ListBox1->setCurrentRow(10);
    QKeyEvent taste(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    // Return on the list opens row 10, Temperatur, just as a double click would.
    QApplication::sendEvent(g.ListBox1, &taste);
    EXPECT_EQ(b.Objekte, (std::vector<std::string>{"Temperatur"}));
    EXPECT_EQ(g.Zeilen()[10], "      Temperatur = 7");
}

TEST(Gleichungen, GeloeschtesObjektWirdNichtMehrBearbeitet)
{
    TListenModell m;
    TBearbeiter b;
    TGleichungen g(m.Liste, &b);
    // After Z leaves the list, its old row no longer reaches the editor.
    m.Liste.Delete(m.Liste.IndexOf(m.Z));
    g.ListBox1->setCurrentRow(14);
    g.ListBox1DblClick();
    EXPECT_TRUE(b.Objekte.empty());
}

// The adapter for the editor's dialog hosts loads the object before showing the dialog.
class THost : public ObjektEditorHost {
public:
    std::vector<std::string> Log;
    void SetzeObjekt(TSimuObjekt& objekt) override { Log.push_back("Setze " + objekt.Name); }
    void ShowModal() override { Log.push_back("Zeige"); }
};

TEST(Gleichungen, HostBearbeiterSetztDasObjektVorDemZeigen)
{
    TListenModell m;
    THost dialog;
    THost tabelle;
    // Each host first receives the object and then shows its dialog.
    THostBearbeiter b(&dialog, &tabelle);
    EXPECT_TRUE(b.BearbeiteObjekt(*m.S));
    b.BearbeiteTabelle(*m.W);
    EXPECT_EQ(dialog.Log, (std::vector<std::string>{"Setze S", "Zeige"}));
    EXPECT_EQ(tabelle.Log, (std::vector<std::string>{"Setze Wachstum", "Zeige"}));
    THostBearbeiter ohne(nullptr, nullptr);
    // Without hosts, an object edit reports false and a table edit has no visible effect.
    EXPECT_FALSE(ohne.BearbeiteObjekt(*m.S));
    ohne.BearbeiteTabelle(*m.W);
}

} // namespace
} // namespace vorlenz
