#include "app/AppContext.h"
#include "editor/ObjektEditorHost.h"
#include "editor/ui/Modelleditor.h"
#include "model/ObjektListe.h"
#include "model/SimuObjekt.h"
#include "platform/Random.h"
#include "platform/qt/QtCanvas.h"
#include "platform/testing/RecordingCanvas.h"
#include "platform/testing/ScriptedMessages.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolButton>

#include <gtest/gtest.h>

namespace vorlenz {
namespace {

// Mouse and key events delivered straight to a widget, as the window system would.
void SendeMaus(QWidget* w, QEvent::Type typ, QPoint p, Qt::MouseButton taste, Qt::MouseButtons gehalten,
               Qt::KeyboardModifiers m)
{
    QMouseEvent e(typ, QPointF(p), QPointF(w->mapToGlobal(p)), taste, gehalten, m);
    QApplication::sendEvent(w, &e);
}

void Druecke(QWidget* w, Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p)
{
    SendeMaus(w, QEvent::MouseButtonPress, p, b, b, m);
}
void LasseLos(QWidget* w, Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p)
{
    SendeMaus(w, QEvent::MouseButtonRelease, p, b, Qt::NoButton, m);
}
void Bewege(QWidget* w, QPoint p, Qt::MouseButtons gehalten = Qt::LeftButton)
{
    SendeMaus(w, QEvent::MouseMove, p, Qt::NoButton, gehalten, Qt::NoModifier);
}
void Taste(QWidget* w, int taste)
{
    QKeyEvent druck(QEvent::KeyPress, taste, Qt::NoModifier);
    QApplication::sendEvent(w, &druck);
    QKeyEvent los(QEvent::KeyRelease, taste, Qt::NoModifier);
    QApplication::sendEvent(w, &los);
}

struct HauptfensterDouble : Hauptfenster {
    int Gestartet = 0;
    int Info = 0;
    void Starten1Click() override { ++Gestartet; }
    void Modellinfo1Click() override { ++Info; }
};

struct DialogDouble : ObjektEditorHost {
    std::vector<TSimuObjekt*> Geladen;
    int Gezeigt = 0;
    void SetzeObjekt(TSimuObjekt& o) override { Geladen.push_back(&o); }
    void ShowModal() override { ++Gezeigt; }
};

class ModelleditorWindow : public ::testing::Test {
protected:
    platform::testing::ScriptedMessages Messages;
    platform::testing::RecordingHelp Help;
    platform::RandomSource Random{7};
    platform::QtCanvas Canvas{ModellBreite, ModellHoehe};
    AppContext Ctx{Messages, Help, Random, Canvas};
    HauptfensterDouble Haupt;
    DialogDouble ObjektDialog;
    std::unique_ptr<TModelleditor> Editor{ErzeugeModelleditor(Ctx, Haupt)};

    void SetUp() override
    {
        Editor->SetzeObjektDialog(&ObjektDialog);
        Editor->resize(700, 500);
        Editor->show();
        QApplication::processEvents();
    }

    QWidget* Flaeche() { return Editor->Modell; }
    void Klick(QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier, Qt::MouseButton b = Qt::LeftButton)
    {
        Druecke(Flaeche(), b, m, p);
        LasseLos(Flaeche(), b, m, p);
    }
    void Ziehe(QPoint von, QPoint nach, Qt::KeyboardModifiers beimLoslassen = Qt::NoModifier)
    {
        Druecke(Flaeche(), Qt::LeftButton, Qt::NoModifier, von);
        Bewege(Flaeche(), von + QPoint(1, 0));
        Bewege(Flaeche(), (von + nach) / 2);
        Bewege(Flaeche(), nach);
        LasseLos(Flaeche(), Qt::LeftButton, beimLoslassen, nach);
    }
    TSimuObjekt* Objekt(int i) { return Ctx.Objekte->HoleObjekt(i); }
};

TEST_F(ModelleditorWindow, ComponentsCarryTheirCaptionsHintsAndPlaces)
{
    EXPECT_EQ(Editor->windowTitle(), QStringLiteral("Modelleditor"));
    EXPECT_EQ(Editor->Panel1->width(), 33);
    struct Knopf {
        QToolButton* Button;
        int Oben;
        const char* Hinweis;
    };
    const Knopf knoepfe[] = {{Editor->StandardBtn, 8, "Normal"},
                             {Editor->VentilBtn, 33, "Zustandsänderung"},
                             {Editor->RechteckBtn, 58, "Zustand"},
                             {Editor->KreisBtn, 83, "Parameter"},
                             {Editor->PfeilBtn, 108, "Wirkungspfeil"}};
    for (const Knopf& k : knoepfe) {
        EXPECT_EQ(k.Button->geometry(), QRect(4, k.Oben, 25, 25)) << k.Hinweis;
        EXPECT_EQ(k.Button->toolTip(), QString::fromUtf8(k.Hinweis));
        EXPECT_EQ(k.Button->isChecked(), k.Button == Editor->StandardBtn);
    }
    EXPECT_EQ(Editor->Modell->size(), QSize(800, 1200));
    EXPECT_FALSE(Editor->EditName->isVisible());
}

TEST_F(ModelleditorWindow, EditMenuOfGroupOneWithItsShortcuts)
{
    const auto menus = Editor->MergedMenuList();
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].Gruppe, 1);
    EXPECT_EQ(menus[0].Menu->title(), QStringLiteral("&Bearbeiten"));

    struct Eintrag {
        const char* Text;
        const char* Taste;
        bool Aktiv;
        const char* Hinweis;
    };
    const Eintrag soll[] = {{"&Ausschneiden", "Ctrl+X", false, "Markierte Objekte ausschneiden"},
                            {"&Kopieren", "Ctrl+C", false, "Markierte Objekte in die Zwischenablage kopieren"},
                            {"&Einfügen", "Ctrl+V", false, "Objekte aus der Zwischenablage einfügen"},
                            {"&Löschen", "Ctrl+D", true, "Markierte Objekte löschen"},
                            {"", "", true, ""},
                            {"Alles aus&wählen", "Ctrl+A", true, "Alle Objektel markieren"},
                            {"&Neu zeichnen", "Ctrl+N", true, "Modellfenster neu zeichnen"}};
    const auto ist = menus[0].Menu->actions();
    ASSERT_EQ(ist.size(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(ist[i]->text(), QString::fromUtf8(soll[i].Text)) << i;
        EXPECT_EQ(ist[i]->shortcut().toString(), QString::fromUtf8(soll[i].Taste)) << i;
        EXPECT_EQ(ist[i]->isEnabled(), soll[i].Aktiv) << i;
        EXPECT_EQ(ist[i]->statusTip(), QString::fromUtf8(soll[i].Hinweis)) << i;
    }

    auto texte = [](QMenu* m) {
        QStringList t;
        for (QAction* a : m->actions())
            t << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return t;
    };
    EXPECT_EQ(texte(Editor->PopupObjekt),
              (QStringList{QStringLiteral("Bearbeiten"), QStringLiteral("Namen ändern"), QStringLiteral("-"),
                           QStringLiteral("Löschen")}));
    EXPECT_EQ(texte(Editor->PopupBearbeiten),
              (QStringList{QStringLiteral("Alles Auswählen"), QStringLiteral("Neu zeichnen"), QStringLiteral("Löschen"),
                           QStringLiteral("-"), QStringLiteral("Starten"), QStringLiteral("Weiterrechnen"),
                           QStringLiteral("Info")}));
}

TEST_F(ModelleditorWindow, AClickWithTheStockToolCreatesAStockAndPressesNormalAgain)
{
    Editor->RechteckBtn->click();
    EXPECT_EQ(Editor->Gesten().Werkzeug(), WerkzeugZustand);
    EXPECT_EQ(Flaeche()->cursor().shape(), Qt::PointingHandCursor);
    Klick(QPoint(200, 150));
    ASSERT_EQ(Ctx.Objekte->Count(), 1);
    EXPECT_EQ(Objekt(0)->Art, ArtZustand);
    EXPECT_EQ(Objekt(0)->Position, (platform::TPoint{200, 150}));
    EXPECT_TRUE(Ctx.Aenderungen.Geaendert());
    EXPECT_TRUE(Editor->StandardBtn->isChecked());
    EXPECT_EQ(Editor->Gesten().Werkzeug(), WerkzeugNormal);
    // The picture shows the blue box.
    EXPECT_EQ(Editor->ModellCanvas().Pixel(184, 150), platform::clBlue);
}

TEST_F(ModelleditorWindow, AltAtReleaseKeepsTheToolButtonDown)
{
    Editor->KreisBtn->click();
    Klick(QPoint(100, 100), Qt::AltModifier);
    Klick(QPoint(200, 100), Qt::AltModifier);
    EXPECT_TRUE(Editor->KreisBtn->isChecked());
    EXPECT_EQ(Ctx.Objekte->Count(), 2);
    EXPECT_EQ(Flaeche()->cursor().shape(), Qt::CrossCursor);
}

TEST_F(ModelleditorWindow, RightClickOpensTheFittingPopupAndChangesNothing)
{
    Editor->RechteckBtn->click();
    Klick(QPoint(200, 150));
    Ctx.Aenderungen.SetzeUnveraendert();
    Klick(QPoint(200, 150), Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(Editor->LetztesPopup(), Editor->PopupObjekt);
    Editor->LetztesPopup()->close();
    Klick(QPoint(500, 500), Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(Editor->LetztesPopup(), Editor->PopupBearbeiten);
    Editor->LetztesPopup()->close();
    EXPECT_FALSE(Ctx.Aenderungen.Geaendert());

    Editor->Starten1->trigger();
    Editor->Info1->trigger();
    EXPECT_EQ(Haupt.Gestartet, 1);
    EXPECT_EQ(Haupt.Info, 1);
}

TEST_F(ModelleditorWindow, PopupDeleteTakesTheSelection)
{
    Editor->RechteckBtn->click();
    Klick(QPoint(100, 100));
    Editor->RechteckBtn->click();
    Klick(QPoint(300, 100)); // selected
    Klick(QPoint(100, 100), Qt::NoModifier, Qt::RightButton);
    Editor->LetztesPopup()->close();
    Editor->Lschen1->trigger();
    ASSERT_EQ(Ctx.Objekte->Count(), 1);
    EXPECT_EQ(Objekt(0)->Position.X, 100);
}

TEST_F(ModelleditorWindow, MainWindowCutDeletesTheSelectionAndRepaints)
{
    Editor->RechteckBtn->click();
    Klick(QPoint(100, 100));
    ASSERT_EQ(Editor->ModellCanvas().Pixel(84, 100), platform::clBlue);
    static_cast<ModelleditorBefehle&>(*Editor).LoeschenClick();
    EXPECT_EQ(Ctx.Objekte->Count(), 0);
    EXPECT_EQ(Editor->ModellCanvas().Pixel(84, 100), platform::clWhite);
}

TEST_F(ModelleditorWindow, DoubleClickHandsTheObjectToTheDialog)
{
    Editor->KreisBtn->click();
    Klick(QPoint(150, 150));
    Klick(QPoint(150, 150));
    SendeMaus(Flaeche(), QEvent::MouseButtonDblClick, QPoint(150, 150), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    LasseLos(Flaeche(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 150));
    ASSERT_EQ(ObjektDialog.Geladen.size(), 1u);
    EXPECT_EQ(ObjektDialog.Geladen[0], Objekt(0));
    EXPECT_EQ(ObjektDialog.Gezeigt, 1);
}

TEST_F(ModelleditorWindow, NameFieldLiesOverTheLabelAlsoWhenScrolledAndEnterRenames)
{
    Editor->RechteckBtn->click();
    Editor->ScrollBox1->verticalScrollBar()->setValue(800);
    const int scroll = Editor->ScrollBox1->verticalScrollBar()->value();
    ASSERT_GT(scroll, 0);
    Klick(QPoint(200, 1000));
    Editor->RechteckBtn->click();
    Klick(QPoint(400, 1000));
    Klick(QPoint(200, 1018)); // on the first stock's label
    ASSERT_TRUE(Editor->EditName->isVisible());
    TSimuObjekt* s = Objekt(0);
    const platform::TRect r = s->getPositionNamen(Editor->ModellCanvas());
    EXPECT_EQ(Editor->EditName->geometry(), QRect(r.Left, r.Top, r.Right - r.Left + 3, r.Bottom - r.Top + 1));
    // On screen: the label's place in the viewport, shifted by the scroll offset.
    EXPECT_EQ(Editor->EditName->mapTo(Editor->ScrollBox1->viewport(), QPoint(0, 0)), QPoint(r.Left, r.Top - scroll));
    EXPECT_EQ(Editor->EditName->selectedText(), QStringLiteral("namenlos_1"));
    EXPECT_TRUE(Editor->EditName->hasFocus());

    Editor->EditName->setText(QStringLiteral("NAMENLOS_2"));
    Taste(Editor->EditName, Qt::Key_Return);
    ASSERT_EQ(Messages.Texts(), std::vector<std::string>{"Der Objektname ist bereits vergeben!"});
    EXPECT_TRUE(Editor->EditName->isVisible());

    Editor->EditName->setText(QStringLiteral("Bevölkerung"));
    Taste(Editor->EditName, Qt::Key_Return);
    EXPECT_EQ(s->Name, std::string("Bev\xF6lkerung"));
    EXPECT_FALSE(Editor->EditName->isVisible());
}

TEST_F(ModelleditorWindow, ShortcutsReachTheCommandsWhileTheEditorHasTheFocus)
{
    Editor->RechteckBtn->click();
    Klick(QPoint(100, 100));
    Editor->RechteckBtn->click();
    Klick(QPoint(300, 100));
    Flaeche()->setFocus();
    Editor->Allesauswaehlen1->trigger();
    EXPECT_TRUE(Objekt(0)->Ausgewaehlt && Objekt(1)->Ausgewaehlt);
    Editor->Loeschen->trigger();
    EXPECT_EQ(Ctx.Objekte->Count(), 0);
}

TEST_F(ModelleditorWindow, APressAfterALostReleaseDropsTheOldGestureAndItsPreview)
{
    Editor->RechteckBtn->click();
    Klick(QPoint(100, 100));
    Editor->PfeilBtn->click();
    Druecke(Flaeche(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    Bewege(Flaeche(), QPoint(200, 200));
    ASSERT_EQ(Editor->ModellCanvas().Pixel(150, 150), platform::clBlue); // the preview arrow
    // The release went to another window; the next press starts afresh.
    Klick(QPoint(400, 400));
    EXPECT_FALSE(Editor->Gesten().GesteLaeuft());
    EXPECT_EQ(Ctx.Objekte->Count(), 1);
    EXPECT_EQ(Editor->ModellCanvas().Pixel(150, 150), platform::clWhite);
}

TEST(ModelleditorOhneQtCanvas, DrawsOnItsOwnCanvasAndGivesTheListItsCanvasBack)
{
    platform::testing::ScriptedMessages messages;
    platform::testing::RecordingHelp help;
    platform::RandomSource random{1};
    platform::testing::RecordingCanvas aufzeichnung;
    AppContext ctx{messages, help, random, aufzeichnung};
    HauptfensterDouble haupt;
    {
        TModelleditor editor(ctx, haupt);
        EXPECT_EQ(&ctx.Objekte->Canvas(), &editor.ModellCanvas());
        EXPECT_EQ(editor.ModellCanvas().Width(), ModellBreite);
    }
    EXPECT_EQ(&ctx.Objekte->Canvas(), &aufzeichnung);
}

// A model drawn by hand through the window; the picture is saved for a look.
TEST_F(ModelleditorWindow, DrawingAModelByMouse)
{
    Editor->resize(760, 560);
    auto werkzeug = [&](QToolButton* b) { b->click(); };
    werkzeug(Editor->RechteckBtn);
    Klick(QPoint(150, 150));
    werkzeug(Editor->RechteckBtn);
    Klick(QPoint(450, 150));
    werkzeug(Editor->VentilBtn);
    Ziehe(QPoint(150, 150), QPoint(450, 152));
    werkzeug(Editor->VentilBtn);
    Ziehe(QPoint(40, 300), QPoint(150, 150));
    werkzeug(Editor->VentilBtn);
    Ziehe(QPoint(452, 150), QPoint(620, 300));
    werkzeug(Editor->KreisBtn);
    Klick(QPoint(300, 320));
    werkzeug(Editor->PfeilBtn);
    Ziehe(QPoint(300, 320), QPoint(300, 166)); // onto the valve between the stocks
    werkzeug(Editor->PfeilBtn);
    Ziehe(QPoint(450, 150), QPoint(300, 320));
    ASSERT_EQ(Ctx.Objekte->Count(), 10);

    // Move the value and rename the first stock.
    Klick(QPoint(300, 320));
    Ziehe(QPoint(300, 320), QPoint(330, 380));
    EXPECT_EQ(Objekt(7)->Position, (platform::TPoint{329, 380})); // from the first move on
    Klick(QPoint(150, 168));
    Editor->EditName->setText(QStringLiteral("Bestand"));
    Taste(Editor->EditName, Qt::Key_Return);
    EXPECT_EQ(Objekt(0)->Name, "Bestand");

    const QString datei = QDir::tempPath() + QStringLiteral("/modelleditor.png");
    EXPECT_TRUE(Editor->grab().save(datei));
}

} // namespace
} // namespace vorlenz
