// The table-function editor window: loading, clicking into the picture, the bounds read on key down
// and key up, OK and Cancel, and the set of windows the program hands out.

#include "editor/TabEdit.h"
#include "editor/ui/TabEditForm.h"
#include "platform/qt/QtCanvas.h"
#include "tests/editor/objektdialog_modell.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

namespace vorlenz::testing {
namespace {

QStringList Zeilen(const QListWidget* liste)
{
    QStringList z;
    for (int i = 0; i < liste->count(); ++i)
        z << liste->item(i)->text();
    return z;
}

void Klicke(QWidget* w, QPoint p)
{
    QMouseEvent druck(QEvent::MouseButtonPress, QPointF(p), QPointF(w->mapToGlobal(p)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &druck);
    QMouseEvent los(QEvent::MouseButtonRelease, QPointF(p), QPointF(w->mapToGlobal(p)), Qt::LeftButton,
                    Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &los);
}

// Typing one character as the window system delivers it: press (the edit inserts it), release.
void Tippe(QLineEdit* feld, QChar zeichen)
{
    const QString text(zeichen);
    QKeyEvent druck(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(feld, &druck);
    QKeyEvent los(QEvent::KeyRelease, 0, Qt::NoModifier, text);
    QApplication::sendEvent(feld, &los);
}

void Ersetze(QLineEdit* feld, const QString& text)
{
    feld->selectAll();
    for (QChar c : text)
        Tippe(feld, c);
}

class TabEditFormTest : public ::testing::Test, protected ModellBauer {
protected:
    TTabEditForm Form{Objekte, Messages};

    TWertObjekt* NeuerWert(const std::string& name)
    {
        TWertObjekt* w = Wert(name, "");
        w->Definiert = false;
        w->TabXMax = 10;
        w->TabYMax = 10;
        return w;
    }
    void TearDown() override { Form.hide(); }
};

TEST_F(TabEditFormTest, LoadsANewValue)
{
    TWertObjekt* b = Wert("Bestand");
    TWertObjekt* w = NeuerWert("Wachstum");
    Pfeil(b, w);
    Form.SetzeObjekt(*w);
    EXPECT_EQ(Form.windowTitle(), "Tabelleneditor");
    EXPECT_EQ(Form.size(), QSize(518, 277));
    EXPECT_EQ(Form.Panel->geometry(), QRect(88, 8, 284, 234));
    EXPECT_EQ(Form.PaintBox->size(), QSize(280, 230));
    EXPECT_EQ(Form.ObjectName->text(), "Wachstum");
    EXPECT_EQ(Form.y_max->text(), "10,00");
    EXPECT_EQ(Form.y_min->text(), "0,00");
    EXPECT_EQ(Form.x_min->text(), "0,00");
    EXPECT_EQ(Form.x_max->text(), "10,00");
    EXPECT_EQ(Form.xLabel->text(), "Bestand");
    EXPECT_EQ(Form.Label1->text(), "Eingang");
    EXPECT_EQ(Form.Label2->text(), "Ausgang");
    EXPECT_EQ(Zeilen(Form.InputListBox), (QStringList{"0,00", "1,00", "2,00", "3,00", "4,00", "5,00", "6,00", "7,00",
                                                     "8,00", "9,00", "10,00"}));
    EXPECT_EQ(Zeilen(Form.OutputListBox), QStringList(11, "0,00"));
    EXPECT_TRUE(Form.OkBtn->isDefault());
    EXPECT_EQ(Form.PaintBox->cursor().shape(), Qt::CrossCursor);

    // The curve runs along the bottom row of the picture, over a white background with a green grid.
    const platform::QtCanvas& bild = Form.Bild();
    EXPECT_EQ(bild.Pixel(100, 229), platform::clBlue);
    EXPECT_EQ(bild.Pixel(100, 228), platform::clWhite);
    // Dotted grid lines: some pixels of column 28 are green, none of column 29
    // away from the horizontal lines.
    int gruen28 = 0;
    int gruen29 = 0;
    for (int y = 0; y < 229; ++y) {
        gruen28 += bild.Pixel(28, y) == platform::clGreen;
        gruen29 += y % 23 != 0 && bild.Pixel(29, y) == platform::clGreen;
    }
    EXPECT_GT(gruen28, 50);
    EXPECT_LT(gruen28, 200);
    EXPECT_EQ(gruen29, 0);
}

TEST_F(TabEditFormTest, ClickSetsAPointAndItsOutput)
{
    TWertObjekt* w = NeuerWert("w");
    Form.SetzeObjekt(*w);
    Form.show();
    Klicke(Form.PaintBox, QPoint(56, 115));
    EXPECT_EQ(Form.Kern().Hoehen[2], 50);
    EXPECT_EQ(Form.OutputListBox->item(2)->text(), "5,00");
    EXPECT_EQ(Form.Bild().Pixel(56, 114), platform::clBlue);
    EXPECT_EQ(Form.OutputListBox->count(), 11);
}

TEST_F(TabEditFormTest, YBoundsReadOnKeyDownXBoundsOnKeyUp)
{
    Form.SetzeObjekt(*NeuerWert("w"));
    Form.show();
    Klicke(Form.PaintBox, QPoint(280 - 1, 0)); // point 10 at 100 %
    ASSERT_EQ(Form.OutputListBox->item(10)->text(), "10,00");

    // "20" typed over "10,00": the "2" is read only when the "0" is pressed.
    Ersetze(Form.y_max, "2");
    EXPECT_EQ(Form.y_max->text(), "2");
    EXPECT_EQ(Form.OutputListBox->item(10)->text(), "10,00");
    Tippe(Form.y_max, '0');
    EXPECT_EQ(Form.OutputListBox->item(10)->text(), "2,00");
    EXPECT_EQ(Form.y_max->text(), "20");

    Ersetze(Form.x_max, "5");
    EXPECT_EQ(Form.InputListBox->item(10)->text(), "5,00");
    EXPECT_EQ(Form.InputListBox->item(1)->text(), "0,50");
    EXPECT_TRUE(Messages.Shown.empty());
}

TEST_F(TabEditFormTest, PointInABoundGivesTheDecimalCommaMessageOnce)
{
    Form.SetzeObjekt(*NeuerWert("w"));
    Form.show();
    Ersetze(Form.x_max, "1.");
    EXPECT_EQ(Messages.Texts(), std::vector<std::string>{TextFehlerhafteZahl});
    // The release of the key that closed the message box reaches the field without its press.
    QKeyEvent los(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(Form.x_max, &los);
    EXPECT_EQ(Messages.Shown.size(), 1u);
    Tippe(Form.x_max, '5');
    EXPECT_EQ(Messages.Shown.size(), 2u);
    Form.x_max->setText("1,5");
    Tippe(Form.x_max, '0');
    EXPECT_EQ(Messages.Shown.size(), 2u);
    EXPECT_EQ(Form.InputListBox->item(10)->text(), "1,50");
}

TEST_F(TabEditFormTest, OkStoresCancelLeavesTheValue)
{
    TWertObjekt* w = NeuerWert("w");
    int gespeichert = 0;
    Form.Gespeichert = [&] { ++gespeichert; };
    Form.SetzeObjekt(*w);
    Form.show();
    Klicke(Form.PaintBox, QPoint(0, 0));
    Form.CancelBtn->click();
    EXPECT_FALSE(Form.isVisible());
    EXPECT_FALSE(w->IstTabelle);
    EXPECT_TRUE(w->Tabelle.empty());
    EXPECT_EQ(gespeichert, 0);

    Form.SetzeObjekt(*w);
    EXPECT_EQ(Form.InputListBox->count(), 11);
    EXPECT_EQ(Form.Kern().Hoehen[0], 0);
    Form.show();
    Klicke(Form.PaintBox, QPoint(0, 0));
    Form.ObjectName->setText("Ertrag");
    Form.OkBtn->click();
    EXPECT_FALSE(Form.isVisible());
    EXPECT_EQ(gespeichert, 1);
    EXPECT_TRUE(w->IstTabelle);
    EXPECT_TRUE(w->Definiert);
    EXPECT_EQ(w->Name, "Ertrag");
    EXPECT_EQ(w->Gleichung, "Tabelle(Zeit)");
    ASSERT_EQ(w->Tabelle.size(), 11u);
    EXPECT_EQ(w->Tabelle[0].Y, 10);
    EXPECT_EQ(Form.InputListBox->count(), 0);
}

TEST_F(TabEditFormTest, RefusedNameKeepsTheWindowOpen)
{
    TWertObjekt* w = NeuerWert("w");
    Wert("Menge");
    Form.SetzeObjekt(*w);
    Form.show();
    Form.ObjectName->setText("menge");
    Form.OkBtn->click();
    EXPECT_TRUE(Form.isVisible());
    EXPECT_FALSE(w->IstTabelle);
    EXPECT_EQ(Form.InputListBox->count(), 11);
}

TEST_F(TabEditFormTest, OnlyValuesOfTheModelAreTaken)
{
    TWertObjekt* w = NeuerWert("w");
    Form.SetzeObjekt(*w);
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
        TTabEditForm* erstes = editoren.Aktuell();
        EXPECT_EQ(editoren.Aktuell(), erstes);
        TTabEditForm* zweites = editoren.NeuesFenster();
        EXPECT_NE(zweites, erstes);
        EXPECT_EQ(editoren.Aktuell(), zweites);
        ObjektEditorHost& host = editoren;
        host.SetzeObjekt(*w);
        EXPECT_EQ(zweites->Kern().Objekt(), w);
        EXPECT_EQ(erstes->Kern().Objekt(), nullptr);
        zweites->show();
        zweites->OkBtn->click();
        EXPECT_EQ(gespeichert, 1);
    } // windows without a parent go with the set
}

} // namespace
} // namespace vorlenz::testing
