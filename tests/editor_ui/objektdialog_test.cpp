// The object dialog window: components, activation, keypad and lists, OK with its refusals, the
// selection of a faulty equation, Cancel, and the switch to the table editor.

#include "editor/Namensregeln.h"
#include "editor/ui/ObjektDialog.h"
#include "editor/ui/TabEditForm.h"
#include "tests/editor/objektdialog_modell.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include <gtest/gtest.h>

namespace vorlenz::testing {
namespace {

// Tests the object dialog against a model built through ModellBauer. The tests cover its fixed
// layout and captions, how it fills from an object, typing through the keypad and lists, refusals
// on OK with their messages and selections, Enter and paste handling, the label for characters
// left, close notification, objects from outside the model, and the handoff to a table editor. The
// fixture wires the dialog to the base's objects, parser and messages, to a recording help, and to
// a TTabellenEditoren owned by a plain main window. Oeffne opens without a modal loop so tests can
// click and inspect directly, and TearDown hides the dialog again.
QStringList Eintraege(const QListWidget* liste)
{
    QStringList e;
    for (int i = 0; i < liste->count(); ++i)
        e << liste->item(i)->text();
    return e;
}

// Finds a keypad button by its object name, giving null if there is none.
QPushButton* Taste(TObjektDialog& d, const char* name)
{
    return d.findChild<QPushButton*>(QString::fromLatin1(name));
}

class ObjektDialogTest : public ::testing::Test, protected ModellBauer {
protected:
    platform::testing::RecordingHelp Help;
    QWidget Hauptfenster;
    TTabellenEditoren Tabellen{Objekte, Messages, &Hauptfenster};
    // Tabellen must be declared before Dialog, which takes its address. Both use members of the
    // ModellBauer base, which as a base is built first.
    TObjektDialog Dialog{Objekte, Parser, Messages, &Help, &Tabellen};

    // What the editor does before the modal showing, without the modal loop.
    void Oeffne(TSimuObjekt* o)
    {
        Dialog.SetzeObjekt(*o);
        Dialog.show();
    }
    // Both fields are set before the click, so every confirmation checks a name and an equation
    // together.
    void Ok(const QString& name, const QString& gleichung)
    {
        Dialog.Edit1->setText(name);
        Dialog.Memo1->setPlainText(gleichung);
        Dialog.OKBtn->click();
    }
    void TearDown() override { Dialog.hide(); }
};

TEST_F(ObjektDialogTest, ComponentsAsDescribed)
{
    EXPECT_EQ(Dialog.windowTitle(), "Objekt-Dialog");
    EXPECT_EQ(Dialog.size(), QSize(472, 281));
    EXPECT_EQ(Dialog.Label1->text(), "Eingänge:");
    EXPECT_EQ(Dialog.Label4->text(), "Funktionen:");
    EXPECT_EQ(Dialog.ListBox1->geometry(), QRect(16, 32, 121, 121));
    EXPECT_EQ(Dialog.ListBox2->geometry(), QRect(248, 32, 97, 121));
    EXPECT_EQ(Dialog.Edit1->geometry(), QRect(16, 176, 329, 21));
    EXPECT_EQ(Dialog.Memo1->geometry(), QRect(16, 216, 329, 49));
    EXPECT_EQ(Dialog.CancelBtn->text(), "Abbruch");
    EXPECT_EQ(Dialog.HelpBtn->text(), "&Hilfe");
    EXPECT_EQ(Dialog.TabFktBtn->text(), "Tabellenfkt.");
    EXPECT_TRUE(Dialog.OKBtn->isDefault());
    EXPECT_EQ(Eintraege(Dialog.ListBox2),
              (QStringList{"Zeit", "pi", "e", "sin()", "cos()", "tan()", "arctan()", "mod", "div", "exp()", "ln()",
                           "Quadrat()", "Wurzel()", "abs()", "sign()", "Wenn()", "Zufall()", "Impuls()", "Rampe()",
                           "Tabelle()", "int()"}));

    // No two keypad buttons overlap, and all lie between the two lists.
    const auto& tasten = Dialog.Tastenfeld();
    // ListBox1 spans x 16 to 136 (width 121) and ListBox2 starts at 248, so these bounds hold
    // every key between the lists.
    ASSERT_EQ(tasten.size(), 22u);
    for (std::size_t i = 0; i < tasten.size(); ++i) {
        const QRect r = tasten[i].first->geometry();
        EXPECT_GT(r.left(), 137);
        EXPECT_LT(r.right(), 248);
        for (std::size_t j = i + 1; j < tasten.size(); ++j)
            EXPECT_FALSE(r.intersects(tasten[j].first->geometry())) << i << " " << j;
    }
    EXPECT_EQ(Taste(Dialog, "B0")->width(), 45);

    Dialog.HelpBtn->click();
    // The help button goes to the recording help exactly once.
    ASSERT_EQ(Help.Requests.size(), 1u);
}

TEST_F(ObjektDialogTest, ActivationShowsTheObject)
{
    TZustandObjekt* s = Zustand("Bestand");
    TWertObjekt* rate = Wert("\xD6lrate");
    TWertObjekt* fluss = Wert("z", "Bestand*\xD6lrate");
    Pfeil(rate, fluss);
    Pfeil(s, fluss);
    Oeffne(fluss);
    EXPECT_EQ(Dialog.windowTitle(), "Zwischenwert");
    // The inputs are the sources of arrows into fluss, and they are not listed in the order the
    // arrows were drawn.
    EXPECT_EQ(Eintraege(Dialog.ListBox1), (QStringList{"Bestand", "Ölrate"}));
    EXPECT_EQ(Dialog.Edit1->text(), "z");
    EXPECT_EQ(Dialog.Memo1->toPlainText(), "Bestand*Ölrate");
    EXPECT_FALSE(Dialog.TabFktBtn->isVisible());
    // Having no focus widget at all is also accepted, for a test window that is not active.
    EXPECT_TRUE(Dialog.OKBtn->hasFocus() || !QApplication::focusWidget());

    Dialog.CancelBtn->click();
    EXPECT_FALSE(Dialog.isVisible());
    EXPECT_EQ(Dialog.ListBox1->count(), 0); // emptied on closing

    // A kind without a caption word keeps the previous caption.
    Dialog.SetzeObjekt(*Wolke());
    EXPECT_EQ(Dialog.windowTitle(), "Zwischenwert");
    Oeffne(rate);
    EXPECT_EQ(Dialog.windowTitle(), "Parameter");
    EXPECT_TRUE(Dialog.TabFktBtn->isVisible());
}

TEST_F(ObjektDialogTest, KeypadAndListsTypeIntoTheEquation)
{
    TWertObjekt* b = Wert("b");
    TWertObjekt* a = Wert("a", "");
    Pfeil(b, a);
    Oeffne(a);
    for (const char* name : {"B7", "BPlus", "BKlaAuf", "B0", "BKomma", "B5", "BKlaZu", "BCE", "Bp", "BBlank", "Bminus",
                             "Bexo", "BPot", "Bdiv", "BMal"})
        Taste(Dialog, name)->click();
    EXPECT_EQ(Dialog.Memo1->toPlainText(), "7+(0,5) -E^/*");
    EXPECT_TRUE(Dialog.Memo1->hasFocus() || !QApplication::focusWidget());

    // A selection is replaced.
    QTextCursor c = Dialog.Memo1->textCursor();
    // Positions 2 to 7 cover "(0,5)", which the input name b then replaces.
    c.setPosition(2);
    c.setPosition(7, QTextCursor::KeepAnchor);
    Dialog.Memo1->setTextCursor(c);
    Dialog.ListBox1Click(0);
    EXPECT_EQ(Dialog.Memo1->toPlainText(), "7+b -E^/*");
    // Row 3 is "sin()", inserted at the cursor right after b because nothing is selected.
    Dialog.ListBox2Click(3);
    EXPECT_EQ(Dialog.Memo1->toPlainText(), "7+bsin() -E^/*");
    Dialog.ListBox1Click(5); // no such row: nothing happens
    EXPECT_EQ(Dialog.Memo1->toPlainText(), "7+bsin() -E^/*");
}

TEST_F(ObjektDialogTest, CompileErrorKeepsTheDialogOpenAndSelectsUpToTheToken)
{
    TWertObjekt* b = Wert("b");
    TWertObjekt* a = Wert("a", "b");
    Pfeil(b, a);
    Oeffne(a);
    // xy is undeclared, and the selection runs from the start through its first character,
    // "b*2+x". While the dialog is open the object counts as not defined.
    Ok("a", "b*2+xy");
    EXPECT_TRUE(Dialog.isVisible());
    EXPECT_EQ(Messages.Texts(), std::vector<std::string>{"Undeklarierter Bezeichner!"});
    EXPECT_EQ(Dialog.Memo1->textCursor().selectedText(), "b*2+x");
    EXPECT_FALSE(a->Definiert);

    // Cancel now: the object is as it was before the dialog, complete again.
    Dialog.CancelBtn->click();
    EXPECT_FALSE(Dialog.isVisible());
    EXPECT_EQ(Dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(a->Definiert);
    EXPECT_EQ(a->Gleichung, "b");

    // An object that was incomplete before stays so.
    a->Definiert = false;
    Oeffne(a);
    Ok("a", "b*");
    Dialog.CancelBtn->click();
    EXPECT_FALSE(a->Definiert);
}

TEST_F(ObjektDialogTest, RefusalsThenAcceptance)
{
    TZustandObjekt* k = Zustand("K", "100");
    TVentilObjekt* v = Ventil("V", "0,1*K", k);
    Pfeil(k, v);
    Oeffne(k);
    EXPECT_EQ(Dialog.windowTitle(), "Zustand");
    // This case-only change is refused with TextNameVergeben.
    Ok("k", "100"); // letter case only
    EXPECT_TRUE(Dialog.isVisible());
    // A blank in the name is refused with TextFehlerhafterName.
    Ok("K p", "100");
    EXPECT_TRUE(Dialog.isVisible());
    // An unfinished start value is refused.
    Ok("Kap", "10*");
    EXPECT_TRUE(Dialog.isVisible());
    EXPECT_FALSE(Dialog.Memo1->textCursor().hasSelection()); // a stock's start value is not marked
    Ok("Kap", "120");
    EXPECT_FALSE(Dialog.isVisible());
    EXPECT_EQ(Dialog.LetztesErgebnis(), QDialog::Accepted);
    EXPECT_EQ(Messages.Texts(), (std::vector<std::string>{TextNameVergeben, TextFehlerhafterName,
                                                          "Arithmetischer Ausdruck erwartet!"}));
    EXPECT_EQ(k->Name, "Kap");
    EXPECT_EQ(k->Gleichung, "120");
    EXPECT_TRUE(k->Definiert);
    // Renaming K also rewrites the valve's equation that refers to it.
    EXPECT_EQ(v->Gleichung, "0,1*Kap");
}

TEST_F(ObjektDialogTest, UnusedInputAndForeignCharacterRefused)
{
    TWertObjekt* b = Wert("b");
    TWertObjekt* a = Wert("a", "b");
    Pfeil(b, a);
    Oeffne(a);
    // The equation uses the object itself but not its input b, which is refused.
    Ok("a", "a*2");
    EXPECT_EQ(Messages.Texts(), std::vector<std::string>{TextEingaengeVerwenden});
    // Clearing lets the next check see only its own message.
    Messages.Shown.clear();
    Ok("a", "b*2 ≥ 1");
    EXPECT_EQ(Messages.Texts(), std::vector<std::string>{TextZeichenInGleichung("≥")});
    // The selection reaches through the refused character.
    EXPECT_EQ(Dialog.Memo1->textCursor().selectedText(), "b*2 ≥");
    EXPECT_TRUE(Dialog.isVisible());
    EXPECT_EQ(a->Gleichung, "b");
}

TEST_F(ObjektDialogTest, EnterConfirmsAndPastedLineBreaksBecomeBlanks)
{
    TWertObjekt* p = Wert("p", "1");
    // Return confirms with no modifier, with Ctrl and with Shift alike, instead of breaking the
    // line.
    for (Qt::KeyboardModifiers mit : {Qt::NoModifier, Qt::ControlModifier, Qt::ShiftModifier}) {
        Oeffne(p);
        Dialog.Memo1->setFocus();
        Dialog.Memo1->setPlainText("2");
        Dialog.Memo1->moveCursor(QTextCursor::End);
        QTest::keyClick(Dialog.Memo1, Qt::Key_Return, mit);
        EXPECT_FALSE(Dialog.isVisible()) << mit.toInt();
        EXPECT_EQ(Dialog.result(), QDialog::Accepted);
        EXPECT_EQ(p->Gleichung, "2");
    }
    // A refused Enter keeps the dialog open with the text unchanged.
    Oeffne(p);
    Dialog.Memo1->setPlainText("2+");
    // The keypad Enter key on a refused equation adds no line break to the text.
    QTest::keyClick(Dialog.Memo1, Qt::Key_Enter);
    EXPECT_TRUE(Dialog.isVisible());
    EXPECT_EQ(Dialog.Memo1->toPlainText(), "2+");

    Dialog.Memo1->clear();
    // \n, \r\n and U+2028 each become a single blank.
    QApplication::clipboard()->setText(QStringLiteral("1\n+2\r\n+3\u2028+4"));
    Dialog.Memo1->paste();
    EXPECT_EQ(Dialog.Memo1->toPlainText(), "1 +2 +3 +4");
    Dialog.OKBtn->click();
    EXPECT_EQ(p->Gleichung, "1 +2 +3 +4");
}

TEST_F(ObjektDialogTest, RoomLeftFollowsTheEquation)
{
    TWertObjekt* p = Wert("p", "1");
    Oeffne(p);
    // "1" leaves 254, so the limit is 255 characters. 256 characters are therefore one too many,
    // and the last of them (255 to 256) is selected.
    EXPECT_EQ(Dialog.ZeichenFrei->text(), "Noch 254 Zeichen frei");
    Dialog.Memo1->setPlainText(QString(256, QChar(u'\u00e4')));
    EXPECT_EQ(Dialog.ZeichenFrei->text(), "1 Zeichen zu viel");
    Dialog.OKBtn->click();
    EXPECT_TRUE(Dialog.isVisible());
    EXPECT_EQ(Messages.Texts(), std::vector<std::string>{TextGleichungZuLang(256)});
    EXPECT_EQ(Dialog.Memo1->textCursor().selectionStart(), 255);
    EXPECT_EQ(Dialog.Memo1->textCursor().selectionEnd(), 256);
    EXPECT_EQ(p->Gleichung, "1");
}

TEST_F(ObjektDialogTest, EveryClosingIsReported)
{
    int geschlossen = 0;
    Dialog.NachSchliessen = [&] { ++geschlossen; };
    TWertObjekt* p = Wert("p", "1");
    Oeffne(p);
    // A refused OK does not count as a closing.
    Ok("p", "1+");
    EXPECT_EQ(geschlossen, 0);
    Dialog.reject();
    EXPECT_EQ(geschlossen, 1);
    Oeffne(p);
    Ok("p", "2");
    EXPECT_EQ(geschlossen, 2);
    EXPECT_TRUE(p->Definiert);
}

TEST_F(ObjektDialogTest, ObjectOutsideTheModelIsNotTaken)
{
    TWertObjekt fremd;
    fremd.Init(10, 10, "fremd");
    Dialog.SetzeObjekt(fremd);
    Dialog.ShowModal(); // returns at once instead of showing
    EXPECT_FALSE(Dialog.isVisible());
    // Pruefung took no object, which is why the showing was skipped.
    EXPECT_EQ(Dialog.Pruefung().Objekt(), nullptr);
}

TEST_F(ObjektDialogTest, TableButtonHandsTheValueToANewTableEditor)
{
    TWertObjekt* temp = Wert("Temperatur");
    TWertObjekt* w = Wert("Wachstum", "Temperatur*2");
    Pfeil(temp, w);
    TTabEditForm* vorher = Tabellen.Aktuell();
    Oeffne(w);
    ASSERT_TRUE(Dialog.TabFktBtn->isVisible());
    // The typed equation is dropped, but the typed name goes on to the table editor.
    Dialog.Memo1->setPlainText("geht verloren");
    Dialog.Edit1->setText("Saisonwachstum");
    Dialog.TabFktBtn->click();

    TTabEditForm* neu = Tabellen.Aktuell();
    EXPECT_NE(neu, vorher);
    EXPECT_TRUE(neu->isVisible());
    EXPECT_FALSE(neu->isModal());
    EXPECT_EQ(neu->Kern().Objekt(), w);
    EXPECT_EQ(neu->xLabel->text(), "Temperatur");
    EXPECT_EQ(neu->ObjectName->text(), "Saisonwachstum"); // the name typed is not lost
    EXPECT_FALSE(Dialog.isVisible());
    // Switching to the table editor closes the dialog as rejected and leaves the object untouched.
    EXPECT_EQ(Dialog.result(), QDialog::Rejected);
    EXPECT_EQ(w->Gleichung, "Temperatur*2");
    EXPECT_TRUE(w->Definiert);

    neu->OkBtn->click();
    EXPECT_FALSE(neu->isVisible());
    // Confirming the editor turns the equation into Tabelle of the input shown on xLabel.
    EXPECT_EQ(w->Gleichung, "Tabelle(Temperatur)");
    EXPECT_EQ(w->Name, "Saisonwachstum");
    EXPECT_TRUE(w->IstTabelle);
    // The window stays the one in use.
    EXPECT_EQ(Tabellen.Aktuell(), neu);
}

} // namespace
} // namespace vorlenz::testing
