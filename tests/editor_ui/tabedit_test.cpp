// The table-function editor window: loading, pressing and dragging in the picture, bounds taken
// when their field is left, typed values, the number of points, OK and Cancel, and the set of
// windows the program hands out.

#include "editor/Namensregeln.h"
#include "editor/TabEdit.h"
#include "editor/ui/TabEditForm.h"
#include "platform/qt/QtCanvas.h"
#include "tests/editor/objektdialog_modell.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace vorlenz::testing {
namespace {

// Reads one column of the point table top to bottom as a list of cell texts, so a whole column can
// be compared with one expectation; column 0 holds the inputs and column 1 the outputs, as the
// header checks below show.
QStringList Punktspalte(const QTableWidget* tabelle, int spalte)
{
    QStringList z;
    for (int i = 0; i < tabelle->rowCount(); ++i)
        z << tabelle->item(i, spalte)->text();
    return z;
}

// Delivers the event synchronously with sendEvent, so the widget's handler has already run when
// this returns. A move names no button of its own and carries the held buttons in gehalten, while
// press and release name the left button; the global position comes from mapToGlobal.
void Maus(QWidget* w, QEvent::Type art, QPoint p, Qt::MouseButtons gehalten)
{
    const Qt::MouseButton taste = art == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(art, QPointF(p), QPointF(w->mapToGlobal(p)), taste, gehalten, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Press with the left button held, then release with nothing held, at the same point, so no drag
// happens in between.
void Klicke(QWidget* w, QPoint p)
{
    Maus(w, QEvent::MouseButtonPress, p, Qt::LeftButton);
    Maus(w, QEvent::MouseButtonRelease, p, Qt::NoButton);
}

// Typing into a field key by key, then leaving it.
void Tippe(QLineEdit* feld, const QString& text)
{
    // selectAll makes the typed keys replace the old text rather than append to it; keyClicks
    // sends one key event per character, so per-key handling runs but editingFinished is never
    // emitted.
    feld->selectAll();
    QTest::keyClicks(feld, text);
}
// Emits editingFinished directly, as Qt does on Return or when focus leaves, so the window needs
// no focus for the field to count as left.
void Verlasse(QLineEdit* feld)
{
    Q_EMIT feld->editingFinished();
}

// Base classes are built before members, so Objekte and Messages from ModellBauer already exist
// when Form is constructed from them.
class TabEditFormTest : public ::testing::Test, protected ModellBauer {
protected:
    // The form reports through Messages; Messages.Shown collects every text shown, which the tests
    // compare.
    TTabEditForm Form{Objekte, Messages};

    // An undefined value with both table bounds at 10 opens with 11 points, at x = 0, 1, ... 10,
    // all with output 0.
    TWertObjekt* NeuerWert(const std::string& name)
    {
        TWertObjekt* w = Wert(name, "");
        w->Definiert = false;
        w->TabXMax = 10;
        w->TabYMax = 10;
        return w;
    }
    // Hides the window so one that a test showed does not stay open after it.
    void TearDown() override { Form.hide(); }
};

TEST_F(TabEditFormTest, LoadsANewValue)
{
    TWertObjekt* b = Wert("Bestand");
    TWertObjekt* w = NeuerWert("Wachstum");
    // The arrow from Bestand into Wachstum makes Bestand the input that xLabel names.
    Pfeil(b, w);
    Form.SetzeObjekt(*w);
    EXPECT_EQ(Form.windowTitle(), "Tabelleneditor");
    // The panel is 4 pixels wider and higher than the 280 by 230 picture it frames.
    EXPECT_EQ(Form.Panel->geometry(), QRect(88, 8, 284, 234));
    EXPECT_EQ(Form.PaintBox->size(), QSize(280, 230));
    EXPECT_EQ(Form.ObjectName->text(), "Wachstum");
    EXPECT_EQ(Form.y_max->text(), "10,00");
    EXPECT_EQ(Form.y_min->text(), "0,00");
    EXPECT_EQ(Form.x_min->text(), "0,00");
    EXPECT_EQ(Form.x_max->text(), "10,00");
    EXPECT_EQ(Form.xLabel->text(), "Bestand");
    EXPECT_EQ(Form.Tabelle->horizontalHeaderItem(0)->text(), "Eingang");
    EXPECT_EQ(Form.Tabelle->horizontalHeaderItem(1)->text(), "Ausgang");
    // 11 points over 0..10 give a step of (10 - 0) / (11 - 1) = 1; numbers show two decimals with
    // a decimal comma.
    EXPECT_EQ(Punktspalte(Form.Tabelle, 0), (QStringList{"0,00", "1,00", "2,00", "3,00", "4,00", "5,00", "6,00", "7,00",
                                                   "8,00", "9,00", "10,00"}));
    EXPECT_EQ(Punktspalte(Form.Tabelle, 1), QStringList(11, "0,00"));
    EXPECT_EQ(Form.Punktzahl->value(), 11);
    // As the default button, OK is what Return triggers.
    EXPECT_TRUE(Form.OkBtn->isDefault());
    EXPECT_EQ(Form.PaintBox->cursor().shape(), Qt::CrossCursor);
    // Nothing overlaps and everything lies inside the window.
    const QList<QWidget*> teile{Form.y_max, Form.ObjectName, Form.y_min, Form.Panel, Form.x_min, Form.xLabel,
                                Form.x_max, Form.Tabelle, Form.PunkteLabel, Form.Punktzahl, Form.CancelBtn, Form.OkBtn};
    // Each pair is checked once (j > i) and no widget against itself.
    for (int i = 0; i < teile.size(); ++i) {
        EXPECT_TRUE(Form.rect().contains(teile[i]->geometry())) << teile[i]->objectName().toStdString();
        for (int j = i + 1; j < teile.size(); ++j)
            EXPECT_FALSE(teile[i]->geometry().intersects(teile[j]->geometry()))
                << teile[i]->objectName().toStdString() << " " << teile[j]->objectName().toStdString();
    }

    // The curve runs along the bottom row of the picture, over a white background with a green grid.
    const platform::QtCanvas& bild = Form.Bild();
    // Row 229 is the last of the 230-pixel picture, where output 0 is drawn.
    EXPECT_EQ(bild.Pixel(100, 229), platform::clBlue);
    EXPECT_EQ(bild.Pixel(100, 226), platform::clWhite);
    int gruen28 = 0;
    // x = 28 is one tenth of the 280-pixel width; requiring more than 50 but fewer than 200 green
    // pixels accepts a broken line and rejects both no line and a solid one.
    for (int y = 0; y < 200; ++y)
        gruen28 += bild.Pixel(28, y) == platform::clGreen;
    EXPECT_GT(gruen28, 50);
    EXPECT_LT(gruen28, 200);
}

TEST_F(TabEditFormTest, PressAndDragMoveAPointAndItsRow)
{
    Form.SetzeObjekt(*NeuerWert("w"));
    Form.show();
    // x 56 is two 28-pixel steps, so row 2; y 115 is half of 230 pixels, so 5 of the 0..10 range.
    Maus(Form.PaintBox, QEvent::MouseButtonPress, QPoint(56, 115), Qt::LeftButton);
    EXPECT_EQ(Form.Tabelle->item(2, 1)->text(), "5,00");
    // x 70 is halfway to row 3, yet row 3 stays 0: the drag keeps moving the point taken at the
    // press; y 46 gives (230 - 46) / 230 * 10 = 8.
    Maus(Form.PaintBox, QEvent::MouseMove, QPoint(70, 46), Qt::LeftButton);
    EXPECT_EQ(Form.Tabelle->item(2, 1)->text(), "8,00");
    EXPECT_EQ(Form.Tabelle->item(3, 1)->text(), "0,00");
    EXPECT_EQ(Form.Bild().Pixel(56, 45), platform::clBlue);
    Maus(Form.PaintBox, QEvent::MouseButtonRelease, QPoint(70, 46), Qt::NoButton);
    // Moving without a button changes nothing.
    Maus(Form.PaintBox, QEvent::MouseMove, QPoint(56, 0), Qt::NoButton);
    EXPECT_EQ(Form.Tabelle->item(2, 1)->text(), "8,00");
    EXPECT_EQ(Form.Tabelle->rowCount(), 11);
    EXPECT_TRUE(Messages.Shown.empty());
}

TEST_F(TabEditFormTest, BoundsCountWhenTheFieldIsLeftNotAtEveryKey)
{
    Form.SetzeObjekt(*NeuerWert("w"));
    Form.show();
    // x 279 is the right edge, so the last point; y 0 is the top, so the full y_max.
    Klicke(Form.PaintBox, QPoint(279, 0)); // point 10 at 100 %
    ASSERT_EQ(Form.Tabelle->item(10, 1)->text(), "10,00");

    Tippe(Form.y_max, "20");
    EXPECT_EQ(Form.Tabelle->item(10, 1)->text(), "10,00");
    Verlasse(Form.y_max);
    // The point at the top follows the new bound from 10 to 20.
    EXPECT_EQ(Form.Tabelle->item(10, 1)->text(), "20,00");
    EXPECT_EQ(Form.y_max->text(), "20,00");

    // A faulty text is reported once, when the field is left, and the field shows what holds.
    Tippe(Form.x_max, "1.5");
    EXPECT_TRUE(Messages.Shown.empty());
    Verlasse(Form.x_max);
    EXPECT_EQ(Messages.Texts(), std::vector<std::string>{TextFehlerhafteZahl});
    EXPECT_EQ(Form.x_max->text(), "10,00");
    // An x_min equal to x_max is refused, and the field returns to its last valid value.
    Tippe(Form.x_min, "10");
    Verlasse(Form.x_min);
    EXPECT_EQ(Messages.Texts(), (std::vector<std::string>{TextFehlerhafteZahl, TextXGrenzen}));
    EXPECT_EQ(Form.x_min->text(), "0,00");

    // 11 points over 0..5 give a step of 0,5, so row 1 moves to 0,50.
    Tippe(Form.x_max, "5");
    Verlasse(Form.x_max);
    EXPECT_EQ(Form.Tabelle->item(10, 0)->text(), "5,00");
    EXPECT_EQ(Form.Tabelle->item(1, 0)->text(), "0,50");
    EXPECT_EQ(Messages.Shown.size(), 2u);
}

TEST_F(TabEditFormTest, TypedValuesAndMorePoints)
{
    TWertObjekt* w = NeuerWert("w");
    Form.SetzeObjekt(*w);
    Form.show();
    // Setting the cell text runs the table's change handling: the text is reformatted and the
    // point is stored as 7.5.
    Form.Tabelle->item(10, 1)->setText("7,5");
    EXPECT_EQ(Form.Tabelle->item(10, 1)->text(), "7,50");
    EXPECT_EQ(Form.Kern().Punkte[10].Y, 7.5);
    // 7.5 of 10 lies at 230 - 0.75 * 230 = 57.5 pixels from the top.
    EXPECT_EQ(Form.Bild().Pixel(279, 57), platform::clBlue);
    Form.Tabelle->item(4, 1)->setText("viel");
    EXPECT_EQ(Messages.Texts(), std::vector<std::string>{TextFehlerhafteZahl});
    EXPECT_EQ(Form.Tabelle->item(4, 1)->text(), "0,00");

    // Resampled at step 0.5: row 19 (x 9.5) lies between the old points (9, 0) and (10, 7.5),
    // which gives 3.75.
    Form.Punktzahl->setValue(21);
    EXPECT_EQ(Form.Tabelle->rowCount(), 21);
    EXPECT_EQ(Form.Tabelle->item(1, 0)->text(), "0,50");
    EXPECT_EQ(Form.Tabelle->item(19, 1)->text(), "3,75");
    Form.OkBtn->click();
    EXPECT_FALSE(Form.isVisible());
    ASSERT_EQ(w->Tabelle.size(), 21u);
    EXPECT_EQ(w->Tabelle[20].Y, 7.5);

    // A table stored with another number of points opens with it.
    Form.SetzeObjekt(*w);
    EXPECT_EQ(Form.Punktzahl->value(), 21);
    EXPECT_EQ(Form.Tabelle->rowCount(), 21);
}

TEST_F(TabEditFormTest, OkStoresCancelLeavesTheValue)
{
    TWertObjekt* w = NeuerWert("w");
    int gespeichert = 0;
    Form.Gespeichert = [&] { ++gespeichert; };
    Form.SetzeObjekt(*w);
    Form.show();
    // A click at the top left sets point 0 to y_max.
    Klicke(Form.PaintBox, QPoint(0, 0));
    Form.CancelBtn->click();
    EXPECT_FALSE(Form.isVisible());
    EXPECT_FALSE(w->IstTabelle);
    EXPECT_TRUE(w->Tabelle.empty());
    EXPECT_EQ(gespeichert, 0);

    // After Cancel, the click's edit is gone.
    Form.SetzeObjekt(*w);
    EXPECT_EQ(Form.Tabelle->item(0, 1)->text(), "0,00");
    Form.show();
    Klicke(Form.PaintBox, QPoint(0, 0));
    Form.ObjectName->setText("Ertrag");
    Tippe(Form.y_max, "20"); // typed, not left: OK takes it
    Form.OkBtn->click();
    EXPECT_FALSE(Form.isVisible());
    EXPECT_EQ(gespeichert, 1);
    EXPECT_TRUE(w->IstTabelle);
    EXPECT_TRUE(w->Definiert);
    EXPECT_EQ(w->Name, "Ertrag");
    // With no arrow into w, Zeit is the table's input.
    EXPECT_EQ(w->Gleichung, "Tabelle(Zeit)");
    EXPECT_EQ(w->TabYMax, 20);
    ASSERT_EQ(w->Tabelle.size(), 11u);
    // Point 0 was at the top, so it takes the y_max of 20 that OK read from the field.
    EXPECT_EQ(w->Tabelle[0].Y, 20);
}

TEST_F(TabEditFormTest, RefusalsKeepTheWindowOpen)
{
    TWertObjekt* w = NeuerWert("w");
    Wert("Menge");
    Form.SetzeObjekt(*w);
    Form.show();
    // This name clashes with "Menge" although the case differs.
    Form.ObjectName->setText("menge");
    Form.OkBtn->click();
    EXPECT_TRUE(Form.isVisible());
    Form.ObjectName->setText("w");
    // 12 lies above y_max 10, so OK refuses it and resets the field.
    Tippe(Form.y_min, "12");
    Form.OkBtn->click();
    EXPECT_TRUE(Form.isVisible());
    EXPECT_EQ(Form.y_min->text(), "0,00");
    EXPECT_EQ(Messages.Texts(), (std::vector<std::string>{TextNameVergeben, TextYGrenzen}));
    EXPECT_FALSE(w->IstTabelle);
}

TEST_F(TabEditFormTest, OnlyValuesOfTheModelAreTaken)
{
    TWertObjekt* w = NeuerWert("w");
    Form.SetzeObjekt(*w);
    // A Zustand is not a value: the earlier object is dropped and nothing is loaded.
    Form.SetzeObjekt(*Zustand("S"));
    EXPECT_EQ(Form.Kern().Objekt(), nullptr);
    Form.ShowModal(); // nothing loaded: returns without showing
    EXPECT_FALSE(Form.isVisible());
}

TEST(TabellenEditoren, TheNewestWindowIsTheOneInUse)
{
    ModellBauer m;
    TWertObjekt* w = m.Wert("w");
    int gespeichert = 0;
    {
        TTabellenEditoren editoren(m.Objekte, m.Messages);
        editoren.Gespeichert = [&] { ++gespeichert; };
        // Aktuell keeps returning the same window until NeuesFenster makes a new one current.
        TTabEditForm* erstes = editoren.Aktuell();
        EXPECT_EQ(editoren.Aktuell(), erstes);
        TTabEditForm* zweites = editoren.NeuesFenster();
        EXPECT_NE(zweites, erstes);
        EXPECT_EQ(editoren.Aktuell(), zweites);
        // Through the host interface, SetzeObjekt reaches only the current window.
        ObjektEditorHost& host = editoren;
        host.SetzeObjekt(*w);
        EXPECT_EQ(zweites->Kern().Objekt(), w);
        EXPECT_EQ(erstes->Kern().Objekt(), nullptr);
        zweites->show();
        zweites->OkBtn->click();
        EXPECT_EQ(gespeichert, 1);
    } // windows without a parent go with the set
}

TEST(TabellenEditoren, AnOpenTableKeepsItsEditsWhenAnotherIsOpened)
{
    ModellBauer m;
    TWertObjekt* a = m.Wert("a");
    TWertObjekt* b = m.Wert("b");
    TTabellenEditoren editoren(m.Objekte, m.Messages);
    TTabEditForm* fuerA = editoren.NeuesFenster();
    fuerA->SetzeObjekt(*a);
    fuerA->show(); // as the object dialog's button leaves it
    Klicke(fuerA->PaintBox, QPoint(0, 0));

    // The open window of the same value is reused, so the click's 10,00 survives.
    editoren.SetzeObjekt(*a); // the same value again: shown as it is
    EXPECT_EQ(editoren.Aktuell(), fuerA);
    EXPECT_EQ(fuerA->Tabelle->item(0, 1)->text(), "10,00");

    // While fuerA is open with a, another value gets a window of its own.
    editoren.SetzeObjekt(*b);
    TTabEditForm* fuerB = editoren.Aktuell();
    EXPECT_NE(fuerB, fuerA);
    EXPECT_EQ(fuerB->Kern().Objekt(), b);
    EXPECT_EQ(fuerA->Kern().Objekt(), a);
    fuerA->OkBtn->click();
    EXPECT_EQ(a->Tabelle.at(0).Y, 10);
    // This test has no fixture TearDown, so it hides the window itself.
    fuerA->hide();
}

} // namespace
} // namespace vorlenz::testing
