#include "output/ui/TabForm.h"

#include "model/ObjektListe.h"
#include "model/SimuObjekt.h"
#include "output/ui/AuswahlDlg.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "platform/Win1252.h"
#include "platform/qt/QtText.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPalette>
#include <QSaveFile>
#include <QShowEvent>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace vorlenz {

namespace {

constexpr int StartZeilen = 109; // data rows before the first run (110 grid rows)
constexpr int ZeitStellen = 2;
// A grid of more rows is neither readable nor addressable by the view's pixel arithmetic (rows
// times 20 pixels must stay within 32 bits); time points beyond it are not listed.
constexpr int MaxDatenZeilen = 1000000;

QString Zahlentext(double wert, int stellen)
{
    return QString::fromLatin1(platform::FloatToStrF(wert, platform::TFloatFormat::ffNumber, 15, stellen));
}

std::string CsvFeld(const std::string& utf8)
{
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

} // namespace

int TAusgabeUmgebung::Zeige(QDialog& dialog) const
{
    if (ZeigeDialog)
        return ZeigeDialog(dialog);
    return dialog.exec();
}

// ---- model ----

TTabellenModell::TTabellenModell(QObject* parent) : QAbstractTableModel(parent)
{
    Kopf = {"Zeit"};
    AnzahlZeilen = StartZeilen;
}

void TTabellenModell::SetzeSpalten(const std::vector<std::string>& namen)
{
    beginResetModel();
    Kopf = {"Zeit"};
    Kopf.insert(Kopf.end(), namen.begin(), namen.end());
    Zeiten.clear();
    Stellen.clear();
    Werte.clear();
    Gesetzt.clear();
    endResetModel();
}

void TTabellenModell::SetzeZeilen(int anzahl)
{
    beginResetModel();
    AnzahlZeilen = std::clamp(anzahl, 0, MaxDatenZeilen);
    Zeiten.clear();
    Stellen.clear();
    Werte.clear();
    Gesetzt.clear();
    endResetModel();
}

void TTabellenModell::SchreibeZeile(int zeile, double zeit, const std::vector<const TSimuObjekt*>& objekte,
                                    int nachkommastellen)
{
    if (zeile < 0 || zeile >= MaxDatenZeilen)
        return;
    const std::size_t variablen = Kopf.size() - 1;
    const auto z = static_cast<std::size_t>(zeile);
    // Rows are written in order from the top; a gap (never made by a run) stays empty.
    if (z >= Zeiten.size()) {
        Zeiten.resize(z + 1, 0.0);
        Stellen.resize(z + 1, -1);
        Werte.resize((z + 1) * variablen, 0.0);
        Gesetzt.resize((z + 1) * variablen, 0);
    }
    Zeiten[z] = zeit;
    Stellen[z] = static_cast<std::int8_t>(std::clamp(nachkommastellen, 0, 10));
    for (std::size_t c = 0; c < variablen; ++c) {
        const TSimuObjekt* o = c < objekte.size() ? objekte[c] : nullptr;
        Gesetzt[z * variablen + c] = o ? 1 : 0;
        Werte[z * variablen + c] = o ? o->Wert : 0.0;
    }
    if (zeile >= AnzahlZeilen) {
        beginInsertRows({}, AnzahlZeilen, zeile);
        AnzahlZeilen = zeile + 1;
        endInsertRows();
        return;
    }
    emit dataChanged(index(zeile, 0), index(zeile, static_cast<int>(Kopf.size()) - 1));
}

bool TTabellenModell::Zahl(int zeile, int spalte, double& wert, int& nachkommastellen) const
{
    if (zeile < 0 || spalte < 0 || spalte >= Spalten())
        return false;
    const auto z = static_cast<std::size_t>(zeile);
    if (z >= Zeiten.size() || Stellen[z] < 0)
        return false;
    if (spalte == 0) {
        wert = Zeiten[z];
        nachkommastellen = ZeitStellen;
        return true;
    }
    const std::size_t variablen = Kopf.size() - 1;
    const std::size_t i = z * variablen + static_cast<std::size_t>(spalte - 1);
    if (!Gesetzt[i])
        return false;
    wert = Werte[i];
    nachkommastellen = Stellen[z];
    return true;
}

QString TTabellenModell::Text(int zeile, int spalte) const
{
    double wert = 0;
    int stellen = 0;
    if (!Zahl(zeile, spalte, wert, stellen))
        return {};
    return Zahlentext(wert, stellen);
}

int TTabellenModell::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : AnzahlZeilen;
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
        // The time column is a fixed column like the header.
        if (index.column() == 0)
            return QApplication::palette().button();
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
    return platform::FromModelText(Kopf[static_cast<std::size_t>(section)]);
}

// ---- window ----

TTabForm::TTabForm(const TAusgabeUmgebung& umgebung, QWidget* parent) : QWidget(parent), Umgebung(umgebung)
{
    setWindowTitle(QStringLiteral("Tabellenausgabe"));
    QFont schrift(QStringLiteral("Arial"), 9);
    setFont(schrift);
    resize(584, 404);

    Modell = new TTabellenModell(this);
    Tabelle = new QTableView(this);
    Tabelle->setModel(Modell);
    Tabelle->setGridStyle(Qt::SolidLine);
    Tabelle->setShowGrid(true);
    Tabelle->setWordWrap(false);
    Tabelle->setSelectionMode(QAbstractItemView::ContiguousSelection);
    Tabelle->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Tabelle->verticalHeader()->hide();
    Tabelle->verticalHeader()->setDefaultSectionSize(20);
    Tabelle->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Tabelle->horizontalHeader()->setDefaultSectionSize(60);
    Tabelle->horizontalHeader()->setSectionsMovable(true);
    Tabelle->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    Tabelle->horizontalHeader()->setHighlightSections(false);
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
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(Tabelle)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint& p) { TabellenPopup->popup(w->mapToGlobal(p)); });
    }

    Umgebung.Ausgabe.Anmelden(*this);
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
            QTimer::singleShot(0, this, &TTabForm::SchliesseNachAbbruch);
        }
    } catch (const std::exception&) {
        Umgebung.Meldungen.MessageDlg(AusgabeText::DialogFehler, platform::TMsgDlgType::mtError, platform::mbOK);
    }
}

void TTabForm::SchliesseNachAbbruch()
{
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
    FixiereSpalten();
}

void TTabForm::FixiereSpalten()
{
    if (SpaltenFest)
        return;
    SpaltenFest = true;
    if (SelectionDlg && !DialogAbgebrochen) {
        const std::vector<std::string> namen = SelectionDlg->ZielNamen();
        SelectedNames.insert(SelectedNames.end(), namen.begin(), namen.end());
    }
    Modell->SetzeSpalten(SelectedNames);
    Modell->SetzeZeilen(StartZeilen);
}

void TTabForm::InitWerte(std::int32_t anzahlZeitpunkte)
{
    FixiereSpalten();
    Modell->SetzeZeilen(anzahlZeitpunkte);
    CurrentRow = 1;

    Treffer.assign(static_cast<std::size_t>(Modell->Spalten() - 1), {});
    for (int c = 1; c < Modell->Spalten(); ++c)
        for (std::int32_t i = 0; i < Umgebung.Liste.Count(); ++i) {
            const TSimuObjekt* o = Umgebung.Liste.HoleObjekt(i);
            if (o->Name == Modell->KopfText(c))
                Treffer[static_cast<std::size_t>(c - 1)].push_back(o);
        }
    TrefferGueltig = true;
}

void TTabForm::HoleWerte(double zeit)
{
    if (SelectionDlg)
        Decimals = SelectionDlg->Nachkommastellen();
    if (!TrefferGueltig)
        InitWerte(Modell->Zeilen());
    // The last object of a name gives the cell its value.
    std::vector<const TSimuObjekt*> objekte;
    objekte.reserve(Treffer.size());
    for (const auto& t : Treffer)
        objekte.push_back(t.empty() ? nullptr : t.back());
    Modell->SchreibeZeile(CurrentRow - 1, zeit, objekte, Decimals);
    ++CurrentRow;
}

void TTabForm::ExitWerte(double, double)
{
}

void TTabForm::Optionen2Click()
{
    if (!SelectionDlg)
        return;
    // The columns stay as fixed at the first showing; only the decimals are taken from here.
    Umgebung.Zeige(*SelectionDlg);
}

std::vector<int> TTabForm::SichtbareReihenfolge() const
{
    std::vector<int> spalten;
    const QHeaderView* kopf = Tabelle->horizontalHeader();
    for (int v = 0; v < Modell->Spalten(); ++v) {
        const int logisch = kopf->logicalIndex(v);
        if (logisch >= 0 && !kopf->isSectionHidden(logisch))
            spalten.push_back(logisch);
    }
    return spalten;
}

QString TTabForm::Cells(int spalte, int zeile) const
{
    const std::vector<int> reihenfolge = SichtbareReihenfolge();
    if (spalte < 0 || spalte >= static_cast<int>(reihenfolge.size()))
        return {};
    const int logisch = reihenfolge[static_cast<std::size_t>(spalte)];
    if (zeile == 0)
        return platform::FromModelText(Modell->KopfText(logisch));
    return Modell->Text(zeile - 1, logisch);
}

QString TTabForm::TabellenText() const
{
    const std::vector<int> reihenfolge = SichtbareReihenfolge();
    QString text;
    for (std::size_t i = 0; i < reihenfolge.size(); ++i) {
        if (i > 0)
            text += QLatin1Char('\t');
        text += platform::FromModelText(Modell->KopfText(reihenfolge[i]));
    }
    text += QLatin1Char('\n');
    for (int z = 0; z < Modell->GeschriebeneZeilen(); ++z) {
        for (std::size_t i = 0; i < reihenfolge.size(); ++i) {
            if (i > 0)
                text += QLatin1Char('\t');
            text += Modell->Text(z, reihenfolge[i]);
        }
        text += QLatin1Char('\n');
    }
    return text;
}

std::string TTabForm::CsvText() const
{
    const std::vector<int> reihenfolge = SichtbareReihenfolge();
    std::string text;
    for (std::size_t i = 0; i < reihenfolge.size(); ++i) {
        if (i > 0)
            text += ';';
        text += CsvFeld(platform::Win1252ToUtf8(Modell->KopfText(reihenfolge[i])));
    }
    text += '\n';
    for (int z = 0; z < Modell->GeschriebeneZeilen(); ++z) {
        for (std::size_t i = 0; i < reihenfolge.size(); ++i) {
            if (i > 0)
                text += ';';
            double wert = 0;
            int stellen = 0;
            // Without thousands grouping, so spreadsheets read the cells as numbers.
            if (Modell->Zahl(z, reihenfolge[i], wert, stellen))
                text += platform::FloatToStrF(wert, platform::TFloatFormat::ffFixed, 15, stellen);
        }
        text += '\n';
    }
    return text;
}

void TTabForm::Kopieren1Click()
{
    QApplication::clipboard()->setText(TabellenText());
}

bool TTabForm::SpeichereCsv(const QString& pfad)
{
    QSaveFile datei(pfad);
    const std::string text = CsvText();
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
    if (QFileInfo(pfad).suffix().isEmpty())
        pfad += QStringLiteral(".csv");
    SpeichereCsv(pfad);
}

} // namespace vorlenz
