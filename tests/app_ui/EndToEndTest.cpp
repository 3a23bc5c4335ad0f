// The whole program driven as a user drives it: a model drawn with the mouse in the model editor,
// named and given equations in the object dialog, a table function clicked together in the table
// editor, saved and opened again through the file dialogs, then run into a table and a time
// diagram whose contents are checked against a run computed here.

#include "app/AppContext.h"
#include "app/ui/MainForm.h"
#include "app/ui/Programm.h"
#include "editor/ui/Modelleditor.h"
#include "editor/ui/ObjektDialog.h"
#include "editor/ui/TabEditForm.h"
#include "model/ObjektListe.h"
#include "model/SimuObjekt.h"
#include "output/ui/AuswahlDlg.h"
#include "output/ui/GraphForm.h"
#include "output/ui/TabForm.h"
#include "platform/testing/ScriptedMessages.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vorlenz {
namespace {

// Answers the modal windows the program opens, in the order the test expects them. A timer looks
// for the active modal window; whenever it comes, the next expected answer is given if the window
// is of the expected class. Anything else (an unexpected window, or one still open after its
// answer) is noted and closed, so a fault ends in a failed check instead of a hanging test.
class Dialoge {
public:
    using Antwort = std::function<void(QWidget*)>;

    Dialoge()
    {
        Takt.setInterval(5);
        QObject::connect(&Takt, &QTimer::timeout, [this] { Pruefe(); });
        Takt.start();
    }

    void Erwarte(const char* klasse, Antwort antwort) { Erwartet.push_back({klasse, std::move(antwort)}); }
    // Expected answers that never found their window.
    std::size_t Offen() const { return Erwartet.size(); }

    QStringList Unerwartet;

private:
    void Pruefe()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || InArbeit.count(w))
            return;
        const QString klasse = QString::fromLatin1(w->metaObject()->className());
        if (Erwartet.empty() || !w->inherits(Erwartet.front().first)) {
            auto* box = qobject_cast<QMessageBox*>(w);
            Unerwartet << (box ? box->text() : klasse);
            Schliesse(w);
            return;
        }
        Antwort antwort = std::move(Erwartet.front().second);
        Erwartet.pop_front();
        QPointer<QWidget> fenster(w);
        InArbeit.insert(w);
        antwort(w);
        InArbeit.erase(w);
        if (fenster && fenster->isVisible()) {
            Unerwartet << klasse + QStringLiteral(" still open after its answer");
            Schliesse(fenster);
        }
    }
    static void Schliesse(QWidget* w)
    {
        if (auto* dlg = qobject_cast<QDialog*>(w))
            dlg->reject();
        else
            w->close();
    }

    QTimer Takt;
    std::deque<std::pair<const char*, Antwort>> Erwartet;
    std::set<QWidget*> InArbeit;
};

// ---- what the user does ------------------------------------------------------------------------

void Klicke(QWidget* w, QPoint p = {})
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, p.isNull() ? w->rect().center() : p);
}

void Ziehe(QWidget* flaeche, QPoint von, QPoint nach)
{
    QTest::mousePress(flaeche, Qt::LeftButton, Qt::NoModifier, von);
    QTest::mouseMove(flaeche, von + QPoint(1, 1));
    QTest::mouseMove(flaeche, (von + nach) / 2);
    QTest::mouseMove(flaeche, nach);
    QTest::mouseRelease(flaeche, Qt::LeftButton, Qt::NoModifier, nach);
}

// A double click as the window system delivers it: press, release, double click, release.
void Doppelklicke(QWidget* flaeche, QPoint p)
{
    QTest::mouseClick(flaeche, Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseDClick(flaeche, Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseRelease(flaeche, Qt::LeftButton, Qt::NoModifier, p);
}

void Tippe(QLineEdit* feld, const QString& text)
{
    feld->setFocus();
    feld->selectAll();
    QTest::keyClicks(feld, text);
}

void Tippe(QPlainTextEdit* feld, const QString& text)
{
    feld->setFocus();
    feld->selectAll();
    QTest::keyClicks(feld, text);
}

// One column of the table editor's points, joined by "|".
std::string Spalte(const QTableWidget* tabelle, int spalte)
{
    QStringList t;
    for (int i = 0; i < tabelle->rowCount(); ++i)
        t << tabelle->item(i, spalte)->text();
    return t.join(QLatin1Char('|')).toStdString();
}

// The entries of a list, joined by "|".
std::string Texte(const QListWidget* liste)
{
    QStringList t;
    for (int i = 0; i < liste->count(); ++i)
        t << liste->item(i)->text();
    return t.join(QLatin1Char('|')).toStdString();
}

// The object dialog of one object: name and equation typed in, OK pressed.
Dialoge::Antwort ObjektEingabe(std::string titel, const char* name, const char* gleichung, std::string eingaenge = {})
{
    return [=](QWidget* w) {
        auto* dlg = static_cast<TObjektDialog*>(w);
        EXPECT_EQ(dlg->windowTitle().toStdString(), titel) << name;
        EXPECT_EQ(Texte(dlg->ListBox1), eingaenge) << name;
        Tippe(dlg->Edit1, QString::fromUtf8(name));
        Tippe(dlg->Memo1, QString::fromUtf8(gleichung));
        Klicke(dlg->OKBtn);
    };
}

// The file dialog: the path typed into its name field, then its accept button.
Dialoge::Antwort Datei(QString pfad, QFileDialog::AcceptMode modus)
{
    return [=](QWidget* w) {
        auto* dlg = static_cast<QFileDialog*>(w);
        EXPECT_EQ(dlg->acceptMode(), modus);
        auto* feld = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* knoepfe = dlg->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        ASSERT_TRUE(feld && knoepfe);
        feld->setText(pfad);
        for (QAbstractButton* b : knoepfe->buttons())
            if (knoepfe->buttonRole(b) == QDialogButtonBox::AcceptRole)
                Klicke(b);
    };
}

// ---- the model and its run, computed here --------------------------------------------------------

// The table function clicked in the editor: heights 50 %, 80 % and 20 % of 0..10 in columns 2, 5
// and 8, the inputs spread over 0..100.
const double SaisonY[11] = {0, 0, 5, 0, 0, 8, 0, 0, 2, 0, 0};

double Saison(double t)
{
    if (t <= 0)
        return SaisonY[0];
    if (t >= 100)
        return SaisonY[10];
    const int i = static_cast<int>(t / 10);
    const double anteil = (t - 10.0 * i) / 10.0;
    return SaisonY[i] + anteil * (SaisonY[i + 1] - SaisonY[i]);
}

struct Zeitpunkt {
    double Zeit, Quelle, Ziel, Strom, Rate, Saison;
};

// Quelle (500) drains into Ziel (0) through Strom = Rate * Quelle + Saison(Zeit), Rate = 0,02;
// fourth-order Runge-Kutta with DT 1 from 0 to 100, the time held during a step. Every value
// stays between 0 and 1000.
std::vector<Zeitpunkt> Lauf()
{
    const double rate = 0.02;
    const double dt = 1;
    double quelle = 500, ziel = 0;
    std::vector<Zeitpunkt> lauf;
    for (int i = 0; i <= 100; ++i) {
        const double t = i;
        const double s = Saison(t);
        auto strom = [&](double q) { return rate * q + s; };
        lauf.push_back({t, quelle, ziel, strom(quelle), rate, s});
        const double k1 = dt * strom(quelle);
        const double k2 = dt * strom(quelle - k1 / 2);
        const double k3 = dt * strom(quelle - k2 / 2);
        const double k4 = dt * strom(quelle - k3);
        const double fluss = (k1 + 2 * k2 + 2 * k3 + k4) / 6;
        quelle -= fluss;
        ziel += fluss;
    }
    return lauf;
}

// A number from 0 to 1000 as the table shows it: two decimals, decimal comma.
std::string Zelle(double wert)
{
    return QString::number(wert, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')).toStdString();
}

// ---- the program -------------------------------------------------------------------------------

std::unique_ptr<TProgramm> Starte(platform::MessageService& messages)
{
    // Made as the program's start makes it.
    auto programm = std::make_unique<TProgramm>(
        [](TMainForm& hauptfenster, AppContext& ctx) -> QWidget* { return ErzeugeModelleditor(ctx, hauptfenster); },
        &messages);
    programm->MainForm().show();
    QApplication::processEvents();
    return programm;
}

TSimuObjekt* Objekt(TProgramm& p, const std::string& name)
{
    tObjektListe& liste = *p.Kontext().Objekte;
    for (std::int32_t i = 0; i < liste.Count(); ++i)
        if (liste.HoleObjekt(i)->Name == name)
            return liste.HoleObjekt(i);
    return nullptr;
}

template <class T>
T* SichtbaresFenster(TProgramm& p)
{
    for (T* f : p.MainForm().findChildren<T*>())
        if (f->isVisible())
            return f;
    return nullptr;
}

// Where the symbols go on the drawing area.
const QPoint PunktQuelle(150, 150);
const QPoint PunktZiel(450, 150);
const QPoint PunktVentil(300, 166); // the valve of the flow between the two stocks
const QPoint PunktRate(220, 320);
const QPoint PunktSaison(380, 320);

TEST(EndToEnd, DrawNameSaveReopenAndRunAModel)
{
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    const QString pfad = ordner.filePath(QStringLiteral("abfluss.vlz"));
    platform::testing::ScriptedMessages messages;

    {
        std::unique_ptr<TProgramm> programm = Starte(messages);
        TModelleditor* editor = programm->MainForm().findChild<TModelleditor*>();
        ASSERT_NE(editor, nullptr);
        QWidget* flaeche = editor->Modell;

        // Two stocks, the flow between them, two values and the arrows into the flow.
        Klicke(editor->RechteckBtn);
        Klicke(flaeche, PunktQuelle);
        Klicke(editor->RechteckBtn);
        Klicke(flaeche, PunktZiel);
        Klicke(editor->VentilBtn);
        Ziehe(flaeche, PunktQuelle, PunktZiel);
        Klicke(editor->KreisBtn);
        Klicke(flaeche, PunktRate);
        Klicke(editor->KreisBtn);
        Klicke(flaeche, PunktSaison);
        for (QPoint von : {PunktRate, PunktSaison, PunktQuelle}) {
            Klicke(editor->PfeilBtn);
            Ziehe(flaeche, von, PunktVentil);
        }
        EXPECT_TRUE(editor->StandardBtn->isChecked());
        tObjektListe& liste = *programm->Kontext().Objekte;
        ASSERT_EQ(liste.Count(), 8);
        std::vector<std::int32_t> arten;
        for (std::int32_t i = 0; i < liste.Count(); ++i)
            arten.push_back(liste.HoleObjekt(i)->Art);
        EXPECT_EQ(arten, (std::vector<std::int32_t>{ArtZustand, ArtZustand, ArtVentil, ArtWert, ArtWert, ArtWirkpfeil,
                                                    ArtWirkpfeil, ArtWirkpfeil}));
        EXPECT_EQ(liste.HoleObjekt(2)->AnzahlEingaenge, 3);

        // Names and equations through the object dialog; the table function through the table
        // editor that the dialog's button opens.
        Dialoge dialoge;
        dialoge.Erwarte("vorlenz::TObjektDialog", ObjektEingabe("Parameter", "Rate", "0,02"));
        Doppelklicke(flaeche, PunktRate);
        // A stock's start value may use the values without inputs.
        dialoge.Erwarte("vorlenz::TObjektDialog", ObjektEingabe("Zustand", "Quelle", "500", "Rate|namenlos_5"));
        Doppelklicke(flaeche, PunktQuelle);
        dialoge.Erwarte("vorlenz::TObjektDialog", ObjektEingabe("Zustand", "Ziel", "0", "Rate|namenlos_5"));
        Doppelklicke(flaeche, PunktZiel);
        dialoge.Erwarte("vorlenz::TObjektDialog", [](QWidget* w) {
            auto* dlg = static_cast<TObjektDialog*>(w);
            ASSERT_TRUE(dlg->TabFktBtn->isVisible());
            Klicke(dlg->TabFktBtn);
        });
        Doppelklicke(flaeche, PunktSaison);
        TTabEditForm* tabelle = SichtbaresFenster<TTabEditForm>(*programm);
        ASSERT_NE(tabelle, nullptr);
        Tippe(tabelle->ObjectName, QStringLiteral("Saison"));
        Tippe(tabelle->x_max, QStringLiteral("100"));
        const int breite = tabelle->Kern().Spaltenbreite;
        const int hoehe = tabelle->Kern().Bildhoehe();
        for (auto [spalte, prozent] : {std::pair{2, 50}, std::pair{5, 80}, std::pair{8, 20}})
            Klicke(tabelle->PaintBox, QPoint(spalte * breite, hoehe * (100 - prozent) / 100));
        EXPECT_EQ(Spalte(tabelle->Tabelle, 1), "0,00|0,00|5,00|0,00|0,00|8,00|0,00|0,00|2,00|0,00|0,00");
        Klicke(tabelle->OkBtn);
        EXPECT_FALSE(tabelle->isVisible());
        dialoge.Erwarte("vorlenz::TObjektDialog",
                        ObjektEingabe("Zustandsänderung", "Strom", "Rate*Quelle+Saison", "Quelle|Rate|Saison"));
        Doppelklicke(flaeche, PunktVentil);
        EXPECT_EQ(dialoge.Offen(), 0u);
        EXPECT_TRUE(dialoge.Unerwartet.isEmpty()) << dialoge.Unerwartet.join(QLatin1Char('\n')).toStdString();

        for (const char* name : {"Quelle", "Ziel", "Strom", "Rate", "Saison"}) {
            TSimuObjekt* o = Objekt(*programm, name);
            ASSERT_NE(o, nullptr) << name;
            EXPECT_TRUE(o->Definiert) << name;
        }

        // Saved under a new name; saved there once more, after the question about overwriting.
        dialoge.Erwarte("QFileDialog", Datei(pfad, QFileDialog::AcceptSave));
        programm->MainForm().FileSaveAsItem->trigger();
        EXPECT_TRUE(QFileInfo::exists(pfad));
        EXPECT_EQ(programm->Kontext().Dateiname, pfad.toStdString());
        EXPECT_FALSE(programm->Kontext().Aenderungen.Geaendert());
        EXPECT_TRUE(messages.Shown.empty());
        messages.Answer(platform::TModalResult::mrYes);
        dialoge.Erwarte("QFileDialog", Datei(pfad, QFileDialog::AcceptSave));
        programm->MainForm().FileSaveAsItem->trigger();
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Wollen Sie abfluss.vlz wirklich überschreiben?"});
        EXPECT_EQ(dialoge.Offen(), 0u);
        EXPECT_TRUE(dialoge.Unerwartet.isEmpty()) << dialoge.Unerwartet.join(QLatin1Char('\n')).toStdString();
    }

    // A fresh program opens the file.
    messages.Shown.clear();
    std::unique_ptr<TProgramm> programm = Starte(messages);
    TModelleditor* editor = programm->MainForm().findChild<TModelleditor*>();
    ASSERT_NE(editor, nullptr);
    Dialoge dialoge;
    dialoge.Erwarte("QFileDialog", Datei(pfad, QFileDialog::AcceptOpen));
    programm->MainForm().FileOpenItem->trigger();
    ASSERT_EQ(programm->Kontext().Objekte->Count(), 8);
    EXPECT_EQ(programm->Kontext().Dateiname, pfad.toStdString());
    struct Soll {
        const char* Name;
        const char* Gleichung;
    };
    for (const Soll& s : {Soll{"Quelle", "500"}, Soll{"Ziel", "0"}, Soll{"Strom", "Rate*Quelle+Saison"},
                          Soll{"Rate", "0,02"}, Soll{"Saison", "Tabelle(Zeit)"}}) {
        TSimuObjekt* o = Objekt(*programm, s.Name);
        ASSERT_NE(o, nullptr) << s.Name;
        EXPECT_EQ(o->Gleichung, s.Gleichung);
        EXPECT_TRUE(o->Definiert) << s.Name;
    }
    auto* saison = dynamic_cast<TWertObjekt*>(Objekt(*programm, "Saison"));
    ASSERT_NE(saison, nullptr);
    EXPECT_TRUE(saison->IstTabelle);
    EXPECT_EQ(saison->TabXMax, 100.0);
    ASSERT_EQ(saison->Tabelle.size(), 11u);
    for (std::size_t i = 0; i < 11; ++i) {
        EXPECT_EQ(saison->Tabelle[i].X, 10.0 * static_cast<double>(i)) << i;
        EXPECT_EQ(saison->Tabelle[i].Y, SaisonY[i]) << i;
    }

    // A double click on the table value shows its points in the table editor.
    dialoge.Erwarte("vorlenz::TTabEditForm", [](QWidget* w) {
        auto* tabelle = static_cast<TTabEditForm*>(w);
        EXPECT_EQ(tabelle->ObjectName->text().toStdString(), "Saison");
        EXPECT_EQ(tabelle->x_max->text().toStdString(), "100,00");
        EXPECT_EQ(Spalte(tabelle->Tabelle, 0), "0,00|10,00|20,00|30,00|40,00|50,00|60,00|70,00|80,00|90,00|100,00");
        EXPECT_EQ(Spalte(tabelle->Tabelle, 1), "0,00|0,00|5,00|0,00|0,00|8,00|0,00|0,00|2,00|0,00|0,00");
        Klicke(tabelle->CancelBtn);
    });
    Doppelklicke(editor->Modell, PunktSaison);

    // A table of every variable.
    const std::vector<Zeitpunkt> lauf = Lauf();
    dialoge.Erwarte("vorlenz::TTabelleDlg", [](QWidget* w) {
        auto* dlg = static_cast<TTabelleDlg*>(w);
        Klicke(dlg->IncAllBtn);
        Klicke(dlg->OKBtn);
    });
    programm->MainForm().Tabelle1->trigger();
    TTabForm* tabelle = programm->MainForm().findChild<TTabForm*>();
    ASSERT_NE(tabelle, nullptr);
    // Both output windows open in the size they were designed for.
    EXPECT_EQ(tabelle->width(), 584);
    EXPECT_EQ(tabelle->height(), 404);
    ASSERT_EQ(tabelle->ColCount(), 6);
    QStringList kopf;
    for (int c = 0; c < 6; ++c)
        kopf << tabelle->Cells(c, 0);
    EXPECT_EQ(kopf.join(QLatin1Char('|')).toStdString(), "Zeit|Quelle|Ziel|Strom|Rate|Saison");
    ASSERT_EQ(tabelle->RowCount(), 102);
    std::vector<std::string> abweichungen;
    for (int z = 0; z <= 100; ++z) {
        const Zeitpunkt& p = lauf[static_cast<std::size_t>(z)];
        const double werte[] = {p.Zeit, p.Quelle, p.Ziel, p.Strom, p.Rate, p.Saison};
        for (int c = 0; c < 6; ++c) {
            ASSERT_TRUE(werte[c] >= 0 && werte[c] < 1000) << werte[c];
            const std::string ist = tabelle->Cells(c, z + 1).toStdString();
            if (ist != Zelle(werte[c]))
                abweichungen.push_back("row " + std::to_string(z + 1) + ", column " + std::to_string(c) + ": " +
                                       ist + " instead of " + Zelle(werte[c]));
        }
    }
    EXPECT_TRUE(abweichungen.empty()) << abweichungen.size() << " cells differ, first " << abweichungen.front();
    EXPECT_EQ(tabelle->Cells(0, 101).toStdString(), "100,00");
    EXPECT_EQ(tabelle->Cells(1, 1).toStdString(), "500,00");

    // A time diagram of Ziel in the preset colour of curve 1.
    platform::TColor farbe = platform::clWhite;
    dialoge.Erwarte("vorlenz::TZeitkurveDlg", [&farbe](QWidget* w) {
        auto* dlg = static_cast<TZeitkurveDlg*>(w);
        const QList<QListWidgetItem*> ziel = dlg->SrcList->findItems(QStringLiteral("Ziel"), Qt::MatchExactly);
        ASSERT_EQ(ziel.size(), 1);
        dlg->SrcList->doItemsLayout();
        QTest::mouseClick(dlg->SrcList->viewport(), Qt::LeftButton, Qt::NoModifier,
                          dlg->SrcList->visualItemRect(ziel.front()).center());
        Klicke(dlg->IncludeBtn);
        EXPECT_EQ(Texte(dlg->DstList), "Ziel");
        farbe = dlg->Farbe(1);
        Klicke(dlg->OKBtn);
    });
    programm->MainForm().Zeitdiagramm1->trigger();
    EXPECT_EQ(dialoge.Offen(), 0u);
    EXPECT_TRUE(dialoge.Unerwartet.isEmpty()) << dialoge.Unerwartet.join(QLatin1Char('\n')).toStdString();
    TGraphForm* diagramm = programm->MainForm().findChild<TGraphForm*>();
    ASSERT_NE(diagramm, nullptr);
    EXPECT_EQ(diagramm->width(), 446);
    EXPECT_EQ(diagramm->height(), 272);
    EXPECT_EQ(farbe, platform::clBlack);
    const tGraph& kurve = diagramm->Diagram.Graph(1);
    EXPECT_EQ(kurve.Name, "Ziel");
    EXPECT_EQ(kurve.Color, farbe);
    ASSERT_GT(kurve.Count(), 10u);
    for (const tDbPoint& p : kurve.Points()) {
        const auto z = static_cast<std::size_t>(std::lround(p.X));
        ASSERT_LT(z, lauf.size());
        EXPECT_EQ(p.X, lauf[z].Zeit);
        EXPECT_NEAR(p.Y, lauf[z].Ziel, 1e-9);
    }

    // On the screen the curve's pixels lie where its points belong inside the axes, where
    // nothing else is drawn in that colour.
    const QImage bild = diagramm->Image->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const tDiagram& d = diagramm->Diagram;
    const QRect innen = QRect(QPoint(std::min(d.PixLeft, d.PixRight), std::min(d.PixTop, d.PixBottom)),
                              QPoint(std::max(d.PixLeft, d.PixRight), std::max(d.PixTop, d.PixBottom)))
                            .adjusted(3, 3, -3, -3);
    ASSERT_GT(innen.width(), 100);
    ASSERT_GT(innen.height(), 50);
    const QRgb schwarz = qRgb(0, 0, 0);
    auto schwarzBei = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (bild.rect().contains(x + dx, y + dy) && bild.pixel(x + dx, y + dy) == schwarz)
                    return true;
        return false;
    };
    int geprueft = 0;
    for (std::size_t i = 0; i + 1 < kurve.Count(); ++i) {
        const tDbPoint& p = kurve.GetPoint(i);
        const QPoint pixel(d.XToPixel(p.X), d.YToPixel(p.Y));
        if (!innen.contains(pixel))
            continue;
        ++geprueft;
        EXPECT_TRUE(schwarzBei(pixel.x(), pixel.y())) << "t = " << p.X << " at " << pixel.x() << ", " << pixel.y();
    }
    EXPECT_GT(geprueft, 20);
    EXPECT_TRUE(messages.Shown.empty()) << messages.Texts().front();

    // A new model closes the windows of the old one; the editor stays.
    programm->Kontext().Aenderungen.SetzeUnveraendert();
    programm->MainForm().FileNewItem->trigger();
    EXPECT_EQ(programm->MainForm().findChild<TGraphForm*>(), nullptr);
    EXPECT_EQ(programm->MainForm().findChild<TTabForm*>(), nullptr);
    for (TAusgabeFenster* f : programm->Kontext().Ausgabefenster.Alle())
        EXPECT_EQ(dynamic_cast<QWidget*>(f), nullptr);
    EXPECT_NE(programm->MainForm().findChild<TModelleditor*>(), nullptr);
}

} // namespace
} // namespace vorlenz
