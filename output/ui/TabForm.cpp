/*
 * Shows a run's output as a grid. TTabellenModell stores each row's numbers in a shared TableRows
 * and tracks each column's extent for sizing, while TTabForm feeds it through InitWerte, HoleWerte
 * and ExitWerte. The columns are fixed on first show from the selection dialog. Each HoleWerte
 * writes row CurrentRow-1 and starts a 100 ms timer, which tells the view of the new rows and
 * widens columns until no more arrive. A kept run shares its TableRows with the current run until
 * the next SetzeZeilen or SetzeSpalten gives the current run fresh storage. Copying, CSV saving
 * and printing all walk the visible columns in their shown order.
 */
#include "output/ui/TabForm.h"

#include "model/ObjektListe.h"
#include "model/SimuObjekt.h"
#include "output/ui/AuswahlDlg.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "platform/Win1252.h"
#include "platform/qt/QtText.h"

#include "output/ui/FrozenColumnTableView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPalette>
#include <QProgressDialog>
#include <QSaveFile>
#include <QShowEvent>
#include <QTableView>
#include <QTimer>
#include <QColor>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>

namespace vorlenz {

namespace {

constexpr int StartZeilen = 109; // data rows before the first run (110 grid rows)
// Decimals for the time column, used both for display and for its extent.
constexpr int ZeitStellen = 2;
// Below this many rows copying and saving finish before anyone would wait for them.
constexpr int ZeilenOhneFortschritt = 50000;
// Appended to each kept-run header so its columns differ from the current ones.
const char* const BehaltenZusatz = " (behalten)";

QString Zahlentext(double wert, int stellen)
{
    // The shown form: precision 15 with `stellen` decimals, used by the grid and by copied and
    // printed text.
    return QString::fromLatin1(platform::FloatToStrF(wert, platform::TFloatFormat::ffNumber, 15, stellen));
}

std::string CsvFeld(const std::string& utf8)
{
    // Fields without a separator, quote or line break are written bare; otherwise quotes are
    // doubled inside quotes, e.g. a"b becomes "a""b".
    if (utf8.find_first_of(";\"\r\n") == std::string::npos)
        return utf8;
    std::string s = "\"";
    for (char c : utf8) {
        if (c == '"')
            s += '"';
        s += c;
    }
    return s + '"';
}

// Every digit the number needs to be read back exactly, with the decimal comma.
std::string VolleZahl(double wert)
{
    char puffer[64];
    const auto [ende, fehler] = std::to_chars(puffer, puffer + sizeof puffer, wert);
    // to_chars without a format gives the shortest text that reads back to the same double, e.g.
    // 0.5 gives "0,5" after the replace; on an error the field is empty.
    std::string s(puffer, fehler == std::errc() ? ende : puffer);
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

} // namespace

int TAusgabeUmgebung::Zeige(QDialog& dialog) const
{
    // When ZeigeDialog is set it replaces the modal exec.
    if (ZeigeDialog)
        return ZeigeDialog(dialog);
    return dialog.exec();
}

// ---- model ----

TTabellenModell::TTabellenModell(QObject* parent)
    : QAbstractTableModel(parent), Aktuell(std::make_shared<TableRows>())
{
    // Before any columns are chosen there is only the time column, with one extent entry.
    Kopf = {"Zeit"};
    AnzahlZeilen = StartZeilen;
    Aktuell->Reset(0);
    AktuellUmfang.assign(1, {});
}

void TTabellenModell::SetzeSpalten(const std::vector<std::string>& namen)
{
    beginResetModel();
    Kopf = {"Zeit"};
    Kopf.insert(Kopf.end(), namen.begin(), namen.end());
    // If the current storage is the kept run's, new storage is made so Reset does not erase the
    // kept rows.
    if (Aktuell == Behalten)
        Aktuell = std::make_shared<TableRows>();
    Aktuell->Reset(Kopf.size() - 1);
    AktuellUmfang.assign(Kopf.size(), {});
    // Nothing written to the new storage has been reported yet.
    Gemeldet = 0;
    endResetModel();
}

void TTabellenModell::BenenneSpalten(const std::vector<std::string>& namen)
{
    // A different count is ignored, because it would need new columns and emptied rows.
    if (namen.size() + 1 != Kopf.size())
        return;
    std::copy(namen.begin(), namen.end(), Kopf.begin() + 1);
    emit headerDataChanged(Qt::Horizontal, 1, static_cast<int>(namen.size()));
}

void TTabellenModell::SetzeZeilen(int anzahl)
{
    beginResetModel();
    // E.g. -5 gives 0 rows, and 200000000 gives MaxZeilen.
    AnzahlZeilen = std::clamp(anzahl, 0, MaxZeilen);
    // The kept run goes on reading the rows it shares; this run writes new ones.
    if (Aktuell == Behalten)
        Aktuell = std::make_shared<TableRows>();
    Aktuell->Reset(Kopf.size() - 1);
    AktuellUmfang.assign(Kopf.size(), {});
    Gemeldet = 0;
    endResetModel();
}

void TTabellenModell::Merke(std::vector<Umfang>& umfang, std::size_t spalte, double wert, int stellen)
{
    Umfang& u = umfang[spalte];
    // Records the largest magnitude, whether any value was negative and the most decimals;
    // BreitesterText builds its sample from these.
    u.Groesste = std::max(u.Groesste, std::fabs(wert));
    u.Negativ = u.Negativ || wert < 0;
    u.Stellen = std::max(u.Stellen, stellen);
}

void TTabellenModell::SchreibeZeile(int zeile, double zeit, const std::vector<const double*>& werte,
                                    int nachkommastellen)
{
    // Rows outside 0..MaxZeilen-1 are dropped silently.
    if (zeile < 0 || zeile >= MaxZeilen)
        return;
    const int stellen = std::clamp(nachkommastellen, 0, 10);
    Aktuell->Write(static_cast<std::size_t>(zeile), zeit, stellen, werte);
    Merke(AktuellUmfang, 0, zeit, ZeitStellen);
    // Only as many values as both `werte` and the variable columns hold; a null value leaves the
    // extent untouched.
    for (std::size_t c = 0; c < werte.size() && c + 1 < AktuellUmfang.size(); ++c)
        if (werte[c])
            Merke(AktuellUmfang, c + 1, *werte[c], stellen);
    // Inside the announced rows the view already has the row, and Aktualisiere reports the
    // contents later.
    if (zeile < AnzahlZeilen)
        return;
    // More rows than announced: the views must learn of the new ones at once.
    const int alt = Zeilen();
    // A longer kept run may already give the view this row. E.g. with 200 kept rows, 100 announced
    // and row 150 written, `alt` is 200, so only the count grows.
    if (zeile + 1 > alt) {
        beginInsertRows({}, alt, zeile);
        AnzahlZeilen = zeile + 1;
        endInsertRows();
        return;
    }
    AnzahlZeilen = zeile + 1;
}

bool TTabellenModell::Aktualisiere()
{
    // Rows are counted as written by the storage, capped like the row count.
    const int geschrieben = static_cast<int>(std::min<std::size_t>(Aktuell->Count(), MaxZeilen));
    if (geschrieben <= Gemeldet)
        return false;
    // Covers the rows since the last report, across the current run's columns only; kept columns
    // do not change.
    emit dataChanged(index(Gemeldet, 0), index(geschrieben - 1, static_cast<int>(Kopf.size()) - 1));
    Gemeldet = geschrieben;
    return true;
}

void TTabellenModell::KuerzeAufGeschriebene()
{
    const int geschrieben = static_cast<int>(std::min<std::size_t>(Aktuell->Count(), MaxZeilen));
    if (geschrieben >= AnzahlZeilen)
        return;
    const int alt = Zeilen();
    const int behalten = Behalten ? static_cast<int>(std::min<std::size_t>(Behalten->Count(), MaxZeilen)) : 0;
    // The view must keep the rows the kept run still fills. E.g. with 1000 announced, 400 written
    // and 700 kept, rows 700..999 are removed, and Zeilen() stays 700.
    const int neu = std::max(geschrieben, behalten);
    if (neu < alt) {
        beginRemoveRows({}, neu, alt - 1);
        AnzahlZeilen = geschrieben;
        endRemoveRows();
        return;
    }
    AnzahlZeilen = geschrieben;
}

bool TTabellenModell::BehalteLauf()
{
    // With nothing written there is nothing to keep, and false tells the caller so.
    if (Aktuell->Count() == 0)
        return false;
    beginResetModel();
    // The pointer is shared, not copied; the next SetzeZeilen or SetzeSpalten gives Aktuell fresh
    // storage.
    Behalten = Aktuell;
    BehaltenUmfang = AktuellUmfang;
    BehaltenKopf.clear();
    for (const std::string& k : Kopf)
        BehaltenKopf.push_back(k + BehaltenZusatz);
    endResetModel();
    return true;
}

void TTabellenModell::EntferneLauf()
{
    if (!Behalten)
        return;
    beginResetModel();
    Behalten.reset();
    BehaltenKopf.clear();
    BehaltenUmfang.clear();
    endResetModel();
}

int TTabellenModell::Zeilen() const
{
    const int behalten = Behalten ? static_cast<int>(std::min<std::size_t>(Behalten->Count(), MaxZeilen)) : 0;
    // The grid is as long as the announced rows or the kept run, whichever is longer.
    return std::max(AnzahlZeilen, behalten);
}

int TTabellenModell::GeschriebeneZeilen() const
{
    // Copy, save and print cover the longer of the two runs' written rows.
    std::size_t n = Aktuell->Count();
    if (Behalten)
        n = std::max(n, Behalten->Count());
    return static_cast<int>(std::min<std::size_t>(n, MaxZeilen));
}

std::string TTabellenModell::KopfText(int spalte) const
{
    if (spalte < 0 || spalte >= Spalten())
        return {};
    const auto s = static_cast<std::size_t>(spalte);
    // Columns past the current headers index the kept headers, e.g. with 3 current headers column
    // 4 is kept header 1.
    return s < Kopf.size() ? Kopf[s] : BehaltenKopf[s - Kopf.size()];
}

bool TTabellenModell::Zahl(int zeile, int spalte, double& wert, int& nachkommastellen) const
{
    if (zeile < 0 || spalte < 0 || spalte >= Spalten())
        return false;
    const auto z = static_cast<std::size_t>(zeile);
    auto s = static_cast<std::size_t>(spalte);
    const TableRows* daten = Aktuell.get();
    // Kept columns read the kept storage with the index shifted back to that run's own column 0.
    if (s >= Kopf.size()) {
        daten = Behalten.get();
        s -= Kopf.size();
    }
    // Storage column 0 is the time; variable j is value index j - 1.
    if (s == 0) {
        nachkommastellen = ZeitStellen;
        return daten->Time(z, wert);
    }
    return daten->Value(z, s - 1, wert, nachkommastellen);
}

QString TTabellenModell::Text(int zeile, int spalte) const
{
    double wert = 0;
    int stellen = 0;
    if (!Zahl(zeile, spalte, wert, stellen))
        return {};
    return Zahlentext(wert, stellen);
}

QString TTabellenModell::BreitesterText(int spalte) const
{
    if (spalte < 0 || spalte >= Spalten())
        return {};
    const auto s = static_cast<std::size_t>(spalte);
    const Umfang& u = s < Kopf.size() ? AktuellUmfang[s] : BehaltenUmfang[s - Kopf.size()];
    // E.g. largest magnitude 12.5, some negative and up to 3 decimals gives the text of -12.5 with
    // 3 decimals.
    return Zahlentext(u.Negativ ? -u.Groesste : u.Groesste, u.Stellen);
}

int TTabellenModell::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Zeilen();
}

int TTabellenModell::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Spalten();
}

QVariant TTabellenModell::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return Text(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // The time column is a fixed column like the header; the kept run's columns are tinted.
        if (index.column() == 0)
            return QApplication::palette().button();
        if (index.column() >= static_cast<int>(Kopf.size()))
            return QColor(240, 240, 255);
        return {};
    default:
        return {};
    }
}

QVariant TTabellenModell::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= Spalten())
        return {};
    // Headers are held as Windows-1252 and converted for display.
    return platform::FromModelText(KopfText(section));
}

// ---- window ----

TTabForm::TTabForm(const TAusgabeUmgebung& umgebung, QWidget* parent) : QWidget(parent), Umgebung(umgebung)
{
    setWindowTitle(QStringLiteral("Tabellenausgabe"));
    QFont schrift(QStringLiteral("Arial"), 9);
    setFont(schrift);
    resize(584, 404);

    Modell = new TTabellenModell(this);
    Tabelle = new FrozenColumnTableView(this);
    Tabelle->setGridStyle(Qt::SolidLine);
    Tabelle->setShowGrid(true);
    Tabelle->setWordWrap(false);
    Tabelle->setSelectionMode(QAbstractItemView::ContiguousSelection);
    Tabelle->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows have a fixed 20-pixel height, and the row header is hidden.
    Tabelle->verticalHeader()->hide();
    Tabelle->verticalHeader()->setDefaultSectionSize(20);
    Tabelle->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Tabelle->horizontalHeader()->setDefaultSectionSize(60);
    // Columns can be moved and resized; SichtbareReihenfolge reads that order for output.
    Tabelle->horizontalHeader()->setSectionsMovable(true);
    Tabelle->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    Tabelle->horizontalHeader()->setHighlightSections(false);
    Tabelle->setModel(Modell);
    // The time column stays in front: a column dragged before it goes back behind it.
    connect(Tabelle->horizontalHeader(), &QHeaderView::sectionMoved, this, [this](int, int, int) {
        QHeaderView* kopf = Tabelle->horizontalHeader();
        if (kopf->visualIndex(0) != 0)
            kopf->moveSection(kopf->visualIndex(0), 0);
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Tabelle);

    TabellenPopup = new QMenu(this);
    Kopieren1 = TabellenPopup->addAction(QStringLiteral("Kopieren"));
    TabellenPopup->addSeparator();
    Optionen2 = TabellenPopup->addAction(QStringLiteral("Optionen"));
    TabellenPopup->addSeparator();
    Drucken1 = TabellenPopup->addAction(QStringLiteral("Drucken"));
    N1 = TabellenPopup->addAction(QStringLiteral("Speichern"));
    connect(Kopieren1, &QAction::triggered, this, &TTabForm::Kopieren1Click);
    connect(Optionen2, &QAction::triggered, this, &TTabForm::Optionen2Click);
    connect(N1, &QAction::triggered, this, &TTabForm::SpeichernClick);
    connect(Drucken1, &QAction::triggered, this, &TTabForm::DruckenGewuenscht);
    // The window and the table open the same menu at the point clicked, mapped from whichever
    // widget was clicked.
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(Tabelle)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint& p) { TabellenPopup->popup(w->mapToGlobal(p)); });
    }

    // While a run fills the rows, the view shows them a few times a second rather than per row.
    Anzeige = new QTimer(this);
    Anzeige->setInterval(100);
    connect(Anzeige, &QTimer::timeout, this, [this] {
        // Stops once no new rows arrive, so the timer does not fire while idle.
        if (!Modell->Aktualisiere()) {
            Anzeige->stop(); // HoleWerte starts it again
            return;
        }
        PasseSpaltenbreitenAn();
    });

    // Registers with the output list; the destructor deregisters.
    Umgebung.Ausgabe.Anmelden(*this);
    // The selection dialog opens inside the constructor.
    FormCreate();
}

TTabForm::~TTabForm()
{
    Umgebung.Ausgabe.Abmelden(*this);
}

void TTabForm::FormCreate()
{
    SelectedNames.clear();
    Decimals = 2;
    CurrentRow = 1;
    try {
        SelectionDlg = new TTabelleDlg(Umgebung.Liste, Umgebung.Meldungen, this);
        if (Umgebung.Zeige(*SelectionDlg) != QDialog::Accepted) {
            DialogAbgebrochen = true;
            // Deferred to the event loop so the constructor can finish and the caller can check
            // Abgebrochen first.
            QTimer::singleShot(0, this, &TTabForm::SchliesseNachAbbruch);
        }
    } catch (const std::exception&) {
        Umgebung.Meldungen.MessageDlg(AusgabeText::DialogFehler, platform::TMsgDlgType::mtError, platform::mbOK);
    }
}

void TTabForm::SchliesseNachAbbruch()
{
    // Inside an MDI frame the frame is closed; a bare window closes and deletes itself.
    if (auto* rahmen = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        rahmen->close();
        return;
    }
    close();
    deleteLater();
}

void TTabForm::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The columns are fixed on the first show; InitWerte also calls this, so a run before any show
    // still gets columns.
    FixiereSpalten();
}

void TTabForm::FixiereSpalten()
{
    if (SpaltenFest)
        return;
    SpaltenFest = true;
    std::vector<std::string> namen;
    // Without the dialog, or after Cancel, only the time column is shown.
    if (SelectionDlg && !DialogAbgebrochen)
        namen = SelectionDlg->ZielNamen();
    UebernimmSpalten(namen);
}

void TTabForm::UebernimmSpalten(const std::vector<std::string>& namen)
{
    SelectedNames = namen;
    // Ties the chosen names to the object list; InitWerte later asks Bindung.Follow whether they
    // changed.
    Bindung.Bind(SelectedNames, Umgebung.Liste);
    Modell->SetzeSpalten(SelectedNames);
    Modell->SetzeZeilen(StartZeilen);
    // The pointers are rebuilt on the next HoleWerte, because the columns changed.
    WerteGueltig = false;
    PasseSpaltenbreitenAn();
}

void TTabForm::PasseSpaltenbreitenAn()
{
    const QFontMetrics kopf(Tabelle->horizontalHeader()->font());
    const QFontMetrics zellen(Tabelle->font());
    for (int c = 0; c < Modell->Spalten(); ++c) {
        // E.g. a header 50 px wide and a widest cell 30 px wide give max(60, 64, 40) = 64.
        const int breite = std::max({60, kopf.horizontalAdvance(Modell->headerData(c, Qt::Horizontal,
                                                                                   Qt::DisplayRole).toString()) + 14,
                                     zellen.horizontalAdvance(Modell->BreitesterText(c)) + 10});
        // Only ever wider: a column the user widened stays as wide.
        if (breite > Tabelle->columnWidth(c))
            Tabelle->setColumnWidth(c, breite);
    }
}

void TTabForm::InitWerte(std::int32_t anzahlZeitpunkte)
{
    FixiereSpalten();
    // When Follow returns true the headers take SelectedNames in place, and widths adjust.
    if (Bindung.Follow(SelectedNames, Umgebung.Liste)) {
        Modell->BenenneSpalten(SelectedNames);
        PasseSpaltenbreitenAn();
    }
    // Empties the rows for this run; CurrentRow counts from 1 and writes row CurrentRow - 1.
    Modell->SetzeZeilen(anzahlZeitpunkte);
    CurrentRow = 1;

    // One pointer per variable column, found by header text once, so each row reads the objects'
    // current values without another lookup.
    Werte.assign(static_cast<std::size_t>(Modell->VariablenSpalten()), nullptr);
    for (int c = 1; c <= Modell->VariablenSpalten(); ++c)
        if (const TSimuObjekt* o = FindeObjekt(Umgebung.Liste, Modell->KopfText(c)))
            Werte[static_cast<std::size_t>(c - 1)] = &o->Wert;
    WerteGueltig = true;
}

void TTabForm::HoleWerte(double zeit)
{
    // Decimals are re-read for every row, so a change made in Optionen applies to the next rows
    // written.
    if (SelectionDlg)
        Decimals = SelectionDlg->Nachkommastellen();
    // Without InitWerte since the columns changed or since the last run ended, it runs here with
    // the grid's current row count.
    if (!WerteGueltig)
        InitWerte(Modell->Zeilen());
    Modell->SchreibeZeile(CurrentRow - 1, zeit, Werte, Decimals);
    ++CurrentRow;
    // Restarts the refresh timer when it stopped after a quiet interval.
    if (!Anzeige->isActive())
        Anzeige->start();
}

void TTabForm::ExitWerte(double, double)
{
    // A stopped run ends before the rows it announced.
    Modell->KuerzeAufGeschriebene();
    // Reports the rows written since the last timer tick.
    Modell->Aktualisiere();
    Anzeige->stop();
    PasseSpaltenbreitenAn();
    // Objects may be deleted after the run.
    WerteGueltig = false;
}

void TTabForm::Optionen2Click()
{
    // Without a dialog, e.g. when creating it failed, there is nothing to show.
    if (!SelectionDlg)
        return;
    // The decimals always count from here on; names chosen with OK become the columns.
    if (Umgebung.Zeige(*SelectionDlg) != QDialog::Accepted)
        return;
    const std::vector<std::string> namen = SelectionDlg->ZielNamen();
    // OK with no names chosen keeps the present columns, though the decimals still change.
    if (!namen.empty())
        UebernimmSpalten(namen);
}

void TTabForm::BehalteLauf()
{
    Modell->BehalteLauf();
    // Widens the kept run's new columns to fit their contents.
    PasseSpaltenbreitenAn();
}

void TTabForm::EntferneLauf()
{
    Modell->EntferneLauf();
}

std::vector<int> TTabForm::SichtbareReihenfolge() const
{
    std::vector<int> spalten;
    const QHeaderView* kopf = Tabelle->horizontalHeader();
    for (int v = 0; v < Modell->Spalten(); ++v) {
        // Maps each shown position to its model column and skips hidden or unmapped ones.
        const int logisch = kopf->logicalIndex(v);
        if (logisch >= 0 && !kopf->isSectionHidden(logisch))
            spalten.push_back(logisch);
    }
    return spalten;
}

platform::Druckvorlage TTabForm::Druckinhalt()
{
    const std::vector<int> spalten = SichtbareReihenfolge();
    platform::DruckTabelle t;
    for (int s : spalten) {
        t.Kopf << platform::FromModelText(Modell->KopfText(s));
        t.Breiteste << Modell->BreitesterText(s);
    }
    t.Zeilen = Modell->GeschriebeneZeilen();
    // The lambda copies the column order and the model pointer, so printing uses the order as it
    // is now.
    t.Zelle = [modell = Modell, spalten](int zeile, int spalte) {
        return modell->Text(zeile, spalten[static_cast<std::size_t>(spalte)]);
    };
    return {windowTitle(), std::move(t)};
}

QString TTabForm::Cells(int spalte, int zeile) const
{
    const std::vector<int> reihenfolge = SichtbareReihenfolge();
    if (spalte < 0 || spalte >= static_cast<int>(reihenfolge.size()))
        return {};
    const int logisch = reihenfolge[static_cast<std::size_t>(spalte)];
    // Row 0 is the header row, so data row z is shown at row z + 1.
    if (zeile == 0)
        return platform::FromModelText(Modell->KopfText(logisch));
    return Modell->Text(zeile - 1, logisch);
}

bool TTabForm::FuerJedeZeile(const QString& titel, const std::function<void(int)>& zeile)
{
    const int zeilen = Modell->GeschriebeneZeilen();
    // E.g. 40000 rows run straight through; 100000 rows update the progress at 0, 8192, ...,
    // 98304, and the dialog appears only after 300 ms.
    if (zeilen < ZeilenOhneFortschritt) {
        for (int z = 0; z < zeilen; ++z)
            zeile(z);
        return true;
    }
    QProgressDialog fortschritt(titel, QStringLiteral("Abbruch"), 0, zeilen, this);
    fortschritt.setWindowModality(Qt::WindowModal);
    fortschritt.setMinimumDuration(300);
    for (int z = 0; z < zeilen; ++z) {
        if (z % 8192 == 0) {
            fortschritt.setValue(z);
            // Cancelling is noticed only at those steps, and the rows already passed to `zeile`
            // stay as they are.
            if (fortschritt.wasCanceled())
                return false;
        }
        zeile(z);
    }
    fortschritt.setValue(zeilen);
    return true;
}

QString TTabForm::TabellenText()
{
    const std::vector<int> reihenfolge = SichtbareReihenfolge();
    QString text;
    for (std::size_t i = 0; i < reihenfolge.size(); ++i) {
        if (i > 0)
            text += QLatin1Char('\t');
        text += platform::FromModelText(Modell->KopfText(reihenfolge[i]));
    }
    text += QLatin1Char('\n');
    const bool fertig = FuerJedeZeile(QStringLiteral("Tabelle wird kopiert..."), [&](int z) {
        for (std::size_t i = 0; i < reihenfolge.size(); ++i) {
            if (i > 0)
                text += QLatin1Char('\t');
            text += Modell->Text(z, reihenfolge[i]);
        }
        text += QLatin1Char('\n');
    });
    // A null QString marks a cancel; Kopieren1Click tests isNull, and the header line makes the
    // text non-empty otherwise.
    return fertig ? text : QString();
}

std::string TTabForm::CsvText()
{
    const std::vector<int> reihenfolge = SichtbareReihenfolge();
    std::string text;
    for (std::size_t i = 0; i < reihenfolge.size(); ++i) {
        if (i > 0)
            text += ';';
        // Headers are converted from Windows-1252 to UTF-8 before quoting.
        text += CsvFeld(platform::Win1252ToUtf8(Modell->KopfText(reihenfolge[i])));
    }
    text += '\n';
    const bool fertig = FuerJedeZeile(QStringLiteral("Tabelle wird gespeichert..."), [&](int z) {
        for (std::size_t i = 0; i < reihenfolge.size(); ++i) {
            if (i > 0)
                text += ';';
            double wert = 0;
            int stellen = 0;
            // Not rounded to the shown decimals and without grouping: spreadsheets and scripts
            // read back exactly the number the run computed.
            if (Modell->Zahl(z, reihenfolge[i], wert, stellen))
                text += VolleZahl(wert);
        }
        text += '\n';
    });
    // Empty only on cancel, because the header line always adds "\n"; SpeichereCsv relies on this.
    return fertig ? text : std::string();
}

void TTabForm::Kopieren1Click()
{
    const QString text = TabellenText();
    if (!text.isNull())
        QApplication::clipboard()->setText(text);
}

bool TTabForm::SpeichereCsv(const QString& pfad)
{
    QSaveFile datei(pfad);
    // The text is built before opening, so a cancel leaves no file behind.
    const std::string text = CsvText();
    if (text.empty())
        return false; // cancelled
    // QSaveFile replaces the target only on commit, so a failed write leaves any existing file
    // intact.
    if (!datei.open(QIODevice::WriteOnly) ||
        datei.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
        !datei.commit()) {
        Umgebung.Meldungen.MessageDlg(AusgabeText::Schreibfehler, platform::TMsgDlgType::mtError, platform::mbOK);
        return false;
    }
    return true;
}

void TTabForm::SpeichernClick()
{
    QString pfad = QFileDialog::getSaveFileName(this, QStringLiteral("Tabelle speichern"), QString(),
                                                QStringLiteral("CSV-Datei (*.csv)"));
    if (pfad.isEmpty())
        return;
    // ".csv" is added only when the name has no suffix at all, so "werte.txt" stays as given.
    if (QFileInfo(pfad).suffix().isEmpty())
        pfad += QStringLiteral(".csv");
    SpeichereCsv(pfad);
}

} // namespace vorlenz
