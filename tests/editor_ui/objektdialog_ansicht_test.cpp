// Pictures of the object dialog and the table editor for a person to look at. Disabled in normal
// runs; run with --gtest_also_run_disabled_tests, the pictures go to <temp>/vorlenz_dialoge.

#include "editor/ui/ObjektDialog.h"
#include "editor/ui/TabEditForm.h"
#include "tests/editor/objektdialog_modell.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace vorlenz::testing {
namespace {

// Builds a small model of one stock, three values, a valve and three arrows. It shows the object
// dialog for the stock, for the valve after keypad and list input, for the valve refusing an
// unfinished equation, and for a value. It also shows the table editor after simulated clicks, and
// saves each window as a PNG in a folder under the temp path. Bild grabs a widget once pending
// events are handled, and Klicke sends one left-button press straight to a widget. Each state is
// closed with reject before the next SetzeObjekt.
void Bild(QWidget& w, const char* name)
{
    const QString ordner = QDir::tempPath() + QStringLiteral("/vorlenz_dialoge");
    QDir().mkpath(ordner);
    // Handling pending events first lets layout and painting settle, so the grab shows the current
    // state.
    QApplication::processEvents();
    EXPECT_TRUE(w.grab().save(ordner + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".png")));
}

void Klicke(QWidget* w, QPoint p)
{
    // Only a press is sent, with no release. The local point is the position and its mapping to
    // the screen is the global position.
    QMouseEvent druck(QEvent::MouseButtonPress, QPointF(p), QPointF(w->mapToGlobal(p)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &druck);
}

TEST(ObjektDialogAnsicht, DISABLED_Bilder)
{
    ModellBauer m;
    QWidget haupt;
    TTabellenEditoren tabellen(m.Objekte, m.Messages, &haupt);
    TObjektDialog dialog(m.Objekte, m.Parser, m.Messages, nullptr, &tabellen);
    TZustandObjekt* bestand = m.Zustand("Bestand", "100");
    TWertObjekt* rate = m.Wert("Rate", "0,1");
    m.Wert("Kapazit\xE4t", "1000");
    TVentilObjekt* zugang = m.Ventil("Zugang", "", nullptr, bestand);
    TWertObjekt* dichte = m.Wert("Dichte", "Bestand/1000");
    m.Pfeil(bestand, zugang);
    m.Pfeil(rate, zugang);
    m.Pfeil(bestand, dichte);

    dialog.SetzeObjekt(*bestand);
    dialog.show();
    Bild(dialog, "zustand");
    dialog.reject();

    dialog.SetzeObjekt(*zugang);
    dialog.show();
    for (const char* t : {"BKlaAuf", "B1", "BKomma", "B5", "BKlaZu", "BMal"})
        dialog.findChild<QPushButton*>(QString::fromLatin1(t))->click();
    dialog.ListBox1Click(0);
    dialog.ButtonClick(QStringLiteral("*"));
    dialog.ListBox1Click(1);
    Bild(dialog, "ventil_tastenfeld");
    // The bracket after wurzel is never closed, so the OK below is expected to keep the dialog
    // open in its error state for the next picture.
    dialog.Memo1->setPlainText(QStringLiteral("Bestand*Rate+wurzel(Bestand"));
    dialog.OKBtn->click();
    Bild(dialog, "ventil_fehler");
    dialog.reject();

    dialog.SetzeObjekt(*dichte);
    dialog.show();
    Bild(dialog, "wert");
    // The table button opens a new table editor, and Aktuell fetches that editor.
    dialog.TabFktBtn->click();
    TTabEditForm* tab = tabellen.Aktuell();
    // Eleven presses at x = i*28 and y = 229 - 2*i*i: i=0 gives (0,229), i=5 gives (140,179) and
    // i=10 gives (280,29).
    for (int i = 0; i <= 10; ++i)
        Klicke(tab->PaintBox, QPoint(i * 28, 229 - i * i * 2));
    Bild(*tab, "tabelleneditor");
    tab->reject();
}

} // namespace
} // namespace vorlenz::testing
