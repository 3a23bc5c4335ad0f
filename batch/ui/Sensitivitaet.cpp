/*
 * Builds the sensitivity dialog, runs the chosen sweep and shows its spread. The dialog lists each
 * input-free, non-table value object and each stock as a row, in the order of the object list,
 * with Namen_ holding the row's model name. Lies turns the checked rows and variables into an
 * Auswahl. RechneSensitivitaet builds a Job from it and draws the assignment table. It runs RunAll
 * on a worker thread while this thread polls progress and the stop request. It hands the
 * BandCollector's bands to a new SensitivitaetForm, which fills the percentile table and then
 * passes the bands on to a BandDiagramm.
 */
#include "batch/ui/Sensitivitaet.h"

#include "app/AppContext.h"
#include "batch/Engine.h"
#include "model/ObjektListe.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "platform/Win1252.h"
#include "simulation/NumerikSettings.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <string_view>
#include <thread>
#include <unordered_set>

namespace vorlenz::batch::ui {
namespace {

QString Q(const std::string& Utf8) { return QString::fromStdString(Utf8); }

// German locale with six significant digits, so 2.5 shows as "2,5" and 1234567 as "1,23457E+06".
QString Zahl(double Wert) { return QLocale(QLocale::German).toString(Wert, 'g', 6); }

// A number as typed in the dialog: decimal comma, or a decimal point.
bool LiesZahl(const QString& Text, double& Wert)
{
    // The platform parser is tried first. The fallback std::from_chars takes a decimal point and
    // must consume the whole trimmed text, so "1.5x" fails. Infinite and NaN results are refused
    // on both paths.
    const std::string t = Text.trimmed().toStdString();
    if (platform::TryStrToFloat(t, Wert))
        return std::isfinite(Wert);
    const auto r = std::from_chars(t.data(), t.data() + t.size(), Wert);
    return !t.empty() && r.ec == std::errc() && r.ptr == t.data() + t.size() && std::isfinite(Wert);
}

// Column indices of the parameter table; SpAnzahl is the column count used to create it and must
// stay last.
enum Spalte { SpGroesse, SpVerteilung, SpVon, SpBis, SpGipfel, SpPunkte, SpAnzahl };

// In the same order as the combo box items added in the constructor; Lies maps the combo's current
// index through this array.
const Distribution Verteilungen[] = {Distribution::Uniform, Distribution::Normal, Distribution::Triangular};

// The curves' colours, one per variable in turn.
const QColor Farben[] = {QColor(0, 90, 200), QColor(200, 40, 40), QColor(20, 140, 60), QColor(150, 60, 170),
                         QColor(220, 130, 0), QColor(0, 150, 160)};

// A step of 1, 2 or 5 times a power of ten that divides Spanne into about five parts.
double Teilung(double Spanne)
{
    // Example: Spanne 37 gives Roh 7,4 and Zehner 1, and 7,4 exceeds 5, so the step is 10. Spanne
    // 0,8 gives Roh 0,16 and Zehner 0,1, so the step is 0,2. Spanne must be positive for log10,
    // which paintEvent ensures.
    const double Roh = Spanne / 5;
    const double Zehner = std::pow(10.0, std::floor(std::log10(Roh)));
    for (const double f : {1.0, 2.0, 5.0})
        if (Roh <= f * Zehner)
            return f * Zehner;
    return 10 * Zehner;
}

} // namespace

SensitivitaetDlg::SensitivitaetDlg(QWidget* parent, AppContext& Ctx) : QDialog(parent)
{
    setObjectName(QStringLiteral("SensitivitaetDlg"));
    setWindowTitle(QStringLiteral("Sensitivität"));
    auto* Layout = new QVBoxLayout(this);

    auto* ArtBox = new QGroupBox(QStringLiteral("Werte der Parameter"), this);
    auto* ArtLayout = new QHBoxLayout(ArtBox);
    GitterKnopf = new QRadioButton(QStringLiteral("&Gitter (jede Kombination)"), ArtBox);
    ZufallKnopf = new QRadioButton(QStringLiteral("&Zufällig gezogen"), ArtBox);
    // Random is the default. ArtGeaendert is called explicitly at the end because this setChecked
    // happens before the toggled signal is connected.
    ZufallKnopf->setChecked(true);
    ArtLayout->addWidget(GitterKnopf);
    ArtLayout->addWidget(ZufallKnopf);
    ArtLayout->addSpacing(20);
    auto* LaeufeText = new QLabel(QStringLiteral("Anzahl der &Läufe:"), ArtBox);
    ArtLayout->addWidget(LaeufeText);
    Laeufe = new QSpinBox(ArtBox);
    LaeufeText->setBuddy(Laeufe);
    Laeufe->setRange(1, 1000000);
    Laeufe->setValue(200);
    ArtLayout->addWidget(Laeufe);
    ArtLayout->addStretch();
    Layout->addWidget(ArtBox);

    const tObjektListe& Liste = *Ctx.Objekte;
    Parameter = new QTableWidget(0, SpAnzahl, this);
    Parameter->setHorizontalHeaderLabels({QStringLiteral("Parameter / Startwert"), QStringLiteral("Verteilung"),
                                          QStringLiteral("Von / Mittel"), QStringLiteral("Bis / Streuung"),
                                          QStringLiteral("Gipfel"), QStringLiteral("Punkte")});
    Parameter->verticalHeader()->hide();
    // An imported model of thousands of variables has as many original names: looked up, not searched.
    const TAnzeigeNamen Anzeige(Ctx.Originalnamen);
    // Row r of the table and Namen_[r] are filled together, so Lies can map a checked row back to
    // its model name by index.
    for (std::int32_t i = 0; i < Liste.Count(); ++i) {
        const TSimuObjekt* O = Liste.HoleObjekt(i);
        const auto* W = dynamic_cast<const TWertObjekt*>(O);
        // A parameter is a value object with no inputs that is not a table. Stocks are also
        // listed, so their start value can vary.
        const bool IstParameter = O->Art == ArtWert && W && O->AnzahlEingaenge == 0 && !W->IstTabelle;
        if (!IstParameter && O->Art != ArtZustand)
            continue;
        // An equation that is not a plain number starts the row at 0.
        double Wert = 0;
        if (!platform::TryStrToFloat(O->Gleichung, Wert))
            Wert = 0;
        const int r = Parameter->rowCount();
        Parameter->insertRow(r);
        Namen_.push_back(O->Name);
        QString Name = Q(Anzeige(O->Name));
        if (O->Art == ArtZustand)
            Name += QStringLiteral(" (Startwert)");
        auto* Item = new QTableWidgetItem(Name);
        // Checkable but not editable, so the name text Lies reports in messages stays as shown
        // here.
        Item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        Item->setCheckState(Qt::Unchecked);
        Parameter->setItem(r, SpGroesse, Item);
        auto* Verteilung = new QComboBox(Parameter);
        Verteilung->addItems({QStringLiteral("gleichverteilt"), QStringLiteral("normalverteilt"),
                              QStringLiteral("dreieckig")});
        Parameter->setCellWidget(r, SpVerteilung, Verteilung);
        // Default range is the value ±half its magnitude. Wert 10 gives Von 5, Bis 15, Gipfel 10;
        // Wert 0 gives −1 to 1 so the range is never empty.
        const double Halb = Wert == 0 ? 1 : std::abs(Wert) / 2;
        Parameter->setItem(r, SpVon, new QTableWidgetItem(Zahl(Wert - Halb)));
        Parameter->setItem(r, SpBis, new QTableWidgetItem(Zahl(Wert + Halb)));
        Parameter->setItem(r, SpGipfel, new QTableWidgetItem(Zahl(Wert)));
        Parameter->setItem(r, SpPunkte, new QTableWidgetItem(QStringLiteral("5")));
    }
    Parameter->resizeColumnsToContents();
    Parameter->horizontalHeader()->setStretchLastSection(true);
    auto* ParameterText = new QLabel(QStringLiteral("&Parameter und Startwerte, die sich ändern:"), this);
    ParameterText->setBuddy(Parameter);
    Layout->addWidget(ParameterText);
    Layout->addWidget(Parameter, 2);

    Variablen = new QListWidget(this);
    // Holds views into the names in Liste, used only while this constructor runs. Stocks are
    // pre-checked in the variable list.
    std::unordered_set<std::string_view> Bestaende;
    for (std::int32_t i = 0; i < Liste.Count(); ++i)
        if (Liste.HoleObjekt(i)->Art == ArtZustand)
            Bestaende.insert(Liste.HoleObjekt(i)->Name);
    for (const std::string& Name : DefaultKept(*Ctx.Objekte)) {
        auto* Item = new QListWidgetItem(Q(Anzeige(Name)), Variablen);
        // The model name is kept in UserRole because the shown text comes from the display-name
        // lookup and may differ.
        Item->setData(Qt::UserRole, QByteArray::fromStdString(Name));
        Item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        Item->setCheckState(Bestaende.count(Name) ? Qt::Checked : Qt::Unchecked);
    }
    auto* VariablenText = new QLabel(QStringLiteral("&Variablen im Zeitdiagramm und in der Tabelle:"), this);
    VariablenText->setBuddy(Variablen);
    Layout->addWidget(VariablenText);
    Layout->addWidget(Variablen, 1);

    auto* Knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Knoepfe->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Starten"));
    Knoepfe->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    // OK goes through Pruefen, so the dialog stays open with a warning while the input is not
    // valid.
    connect(Knoepfe, &QDialogButtonBox::accepted, this, &SensitivitaetDlg::Pruefen);
    connect(Knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(GitterKnopf, &QRadioButton::toggled, this, &SensitivitaetDlg::ArtGeaendert);
    Layout->addWidget(Knoepfe);
    ArtGeaendert();
    resize(640, 520);
}

// A grid has its runs from the points; the distributions belong to random draws.
void SensitivitaetDlg::ArtGeaendert()
{
    // The run count only applies to random draws. A grid has its own count of points per axis, so
    // Punkte is shown only for a grid, and Verteilung and Gipfel only for draws.
    const bool Gitter = GitterKnopf->isChecked();
    Laeufe->setEnabled(!Gitter);
    Parameter->setColumnHidden(SpVerteilung, Gitter);
    Parameter->setColumnHidden(SpGipfel, Gitter);
    Parameter->setColumnHidden(SpPunkte, !Gitter);
    Parameter->horizontalHeaderItem(SpVon)->setText(Gitter ? QStringLiteral("Von") : QStringLiteral("Von / Mittel"));
    Parameter->horizontalHeaderItem(SpBis)->setText(Gitter ? QStringLiteral("Bis") : QStringLiteral("Bis / Streuung"));
}

void SensitivitaetDlg::Pruefen()
{
    std::string Fehler;
    if (Lies(Fehler))
        accept();
    else
        QMessageBox::warning(this, QStringLiteral("Sensitivität"), Q(Fehler));
}

// All four number cells are read even when their column is hidden, so an unreadable Gipfel also
// blocks a grid sweep.
std::optional<Auswahl> SensitivitaetDlg::Lies(std::string& Fehler) const
{
    Auswahl A;
    A.Art = GitterKnopf->isChecked() ? Verfahren::Gitter : Verfahren::Zufall;
    A.Laeufe = static_cast<std::uint64_t>(Laeufe->value());
    for (int r = 0; r < Parameter->rowCount(); ++r) {
        if (Parameter->item(r, SpGroesse)->checkState() != Qt::Checked)
            continue;
        // This is the display text, including the " (Startwert)" suffix for stocks; it names the
        // axis in messages and headings.
        const std::string Name = Parameter->item(r, SpGroesse)->text().toStdString();
        double Von = 0, Bis = 0, Gipfel = 0, Punkte = 0;
        const bool Gelesen = LiesZahl(Parameter->item(r, SpVon)->text(), Von) &&
                             LiesZahl(Parameter->item(r, SpBis)->text(), Bis) &&
                             LiesZahl(Parameter->item(r, SpGipfel)->text(), Gipfel) &&
                             LiesZahl(Parameter->item(r, SpPunkte)->text(), Punkte);
        if (!Gelesen) {
            Fehler = std::string(FehlerhafteEingabeText) + " (" + Name + ")";
            return std::nullopt;
        }
        // Pushed before the axis so Ziele and the axes stay in the same order.
        A.Ziele.push_back(Namen_[static_cast<std::size_t>(r)]);
        if (A.Art == Verfahren::Gitter) {
            // Punkte is parsed as a double, so "2,5" or "0" are caught here rather than truncated
            // by the cast below.
            if (Punkte < 1 || Punkte > 100000 || Punkte != std::floor(Punkte)) {
                Fehler = "Die Zahl der Punkte von " + Name + " muss eine ganze Zahl von 1 bis 100000 sein.";
                return std::nullopt;
            }
            A.Gitter.push_back({Name, Von, Bis, static_cast<std::uint32_t>(Punkte)});
        } else {
            const auto* Box = static_cast<QComboBox*>(Parameter->cellWidget(r, SpVerteilung));
            // The clamp keeps index −1 (no selection) inside the array.
            const Distribution D = Verteilungen[std::clamp(Box->currentIndex(), 0, 2)];
            // A triangle runs from Von over its peak to Bis.
            A.Zufall.push_back(D == Distribution::Triangular ? RandomAxis{Name, D, Von, Gipfel, Bis}
                                                             : RandomAxis{Name, D, Von, Bis, 0});
        }
    }
    for (int i = 0; i < Variablen->count(); ++i)
        if (Variablen->item(i)->checkState() == Qt::Checked)
            A.Variablen.push_back(Variablen->item(i)->data(Qt::UserRole).toByteArray().toStdString());
    if (A.Ziele.empty()) {
        Fehler = "Bitte mindestens einen Parameter oder Startwert ankreuzen.";
        return std::nullopt;
    }
    if (A.Variablen.empty()) {
        Fehler = "Bitte mindestens eine Variable ankreuzen.";
        return std::nullopt;
    }
    // Only the first problem of the axes is reported. An empty string means the choice is
    // accepted.
    Fehler = A.Art == Verfahren::Gitter ? CheckGrid(A.Gitter) : CheckRandom(A.Zufall, A.Laeufe);
    if (!Fehler.empty())
        return std::nullopt;
    return A;
}

// The dialog was accepted only after Lies succeeded, and nothing changes it afterwards, so reading
// again yields the same choice and Fehler is not needed.
std::optional<Auswahl> FrageSensitivitaet(QWidget* parent, AppContext& Ctx)
{
    SensitivitaetDlg Dlg(parent, Ctx);
    if (Dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    std::string Fehler;
    return Dlg.Lies(Fehler);
}

BandDiagramm::BandDiagramm(Bands B, std::vector<std::string> Namen, QWidget* parent)
    : QWidget(parent), B_(std::move(B)), Namen_(std::move(Namen))
{
    setObjectName(QStringLiteral("BandDiagramm"));
    setMinimumSize(320, 200);
    setAutoFillBackground(true);
    QPalette P = palette();
    P.setColor(QPalette::Window, Qt::white);
    setPalette(P);
}

// B_.At(t, v, k) is read with k as an index into BandPercents. The vertical range spans the lowest
// band index to the highest over all times and variables.
void BandDiagramm::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const std::size_t n = B_.Times.size();
    if (n == 0 || B_.Variables == 0)
        return;
    double yMin = B_.At(0, 0, 0), yMax = yMin;
    for (std::size_t t = 0; t < n; ++t)
        for (std::size_t v = 0; v < B_.Variables; ++v) {
            yMin = std::min(yMin, B_.At(t, v, 0));
            yMax = std::max(yMax, B_.At(t, v, BandPercents.size() - 1));
        }
    // A flat or empty range is widened by 1 each way, so Y and Teilung never divide by or take the
    // log of zero. xMax is treated the same way.
    if (!(yMax > yMin)) {
        yMin -= 1;
        yMax += 1;
    }
    const double xMin = B_.Times.front();
    const double xMax = B_.Times.back() > xMin ? B_.Times.back() : xMin + 1;
    // Margins leave 70 pixels at the left for tick labels and 30 at the top for the legend. Never
    // smaller than 10×10.
    const QRectF Feld(70, 30, std::max(10, width() - 90), std::max(10, height() - 60));
    const auto X = [&](double x) { return Feld.left() + (x - xMin) / (xMax - xMin) * Feld.width(); };
    const auto Y = [&](double y) { return Feld.bottom() - (y - yMin) / (yMax - yMin) * Feld.height(); };

    // Axes with their divisions.
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(Feld);
    const QFontMetrics fm(font());
    const double dy = Teilung(yMax - yMin);
    // Ticks start at the first multiple of dy at or above yMin. The 1e-9·dy slack keeps the last
    // tick when repeated addition lands just past yMax.
    for (double y = std::ceil(yMin / dy) * dy; y <= yMax + dy * 1e-9; y += dy) {
        p.setPen(QPen(QColor(220, 220, 220), 1));
        p.drawLine(QPointF(Feld.left(), Y(y)), QPointF(Feld.right(), Y(y)));
        p.setPen(Qt::black);
        // A tick within rounding of zero is printed as 0 rather than something like 1,2E-17.
        const QString s = Zahl(std::abs(y) < dy * 1e-9 ? 0 : y);
        p.drawText(QPointF(Feld.left() - 6 - fm.horizontalAdvance(s), Y(y) + fm.ascent() / 2.0), s);
    }
    const double dx = Teilung(xMax - xMin);
    for (double x = std::ceil(xMin / dx) * dx; x <= xMax + dx * 1e-9; x += dx) {
        p.setPen(Qt::black);
        p.drawLine(QPointF(X(x), Feld.bottom()), QPointF(X(x), Feld.bottom() + 4));
        const QString s = Zahl(std::abs(x) < dx * 1e-9 ? 0 : x);
        p.drawText(QPointF(X(x) - fm.horizontalAdvance(s) / 2.0, Feld.bottom() + 6 + fm.ascent()), s);
    }

    p.setClipRect(Feld);
    for (std::size_t v = 0; v < B_.Variables; ++v) {
        const QColor Farbe = Farben[v % std::size(Farben)];
        // The outer band first, the inner one over it, the median on top.
        for (const auto& [Unten, Oben, Deckung] : {std::tuple{0, 4, 45}, std::tuple{1, 3, 95}}) {
            QPainterPath Band;
            // The path follows the lower edge forward in time and the upper edge backward, so
            // closing it encloses the band.
            Band.moveTo(X(B_.Times[0]), Y(B_.At(0, v, Unten)));
            for (std::size_t t = 1; t < n; ++t)
                Band.lineTo(X(B_.Times[t]), Y(B_.At(t, v, Unten)));
            for (std::size_t t = n; t-- > 0;)
                Band.lineTo(X(B_.Times[t]), Y(B_.At(t, v, Oben)));
            Band.closeSubpath();
            QColor Fuellung = Farbe;
            Fuellung.setAlpha(Deckung);
            p.fillPath(Band, Fuellung);
        }
        QPolygonF Median;
        for (std::size_t t = 0; t < n; ++t)
            Median << QPointF(X(B_.Times[t]), Y(B_.At(t, v, 2)));
        p.setPen(QPen(Farbe.darker(130), 2));
        p.drawPolyline(Median);
    }
    p.setClipping(false);

    // The legend above the field.
    double x = Feld.left();
    // Stops at the shorter of variables and names, so a missing name leaves its variable out of
    // the legend.
    for (std::size_t v = 0; v < B_.Variables && v < Namen_.size(); ++v) {
        p.fillRect(QRectF(x, 10, 14, 10), Farben[v % std::size(Farben)]);
        p.setPen(Qt::black);
        const QString s = Q(Namen_[v]);
        p.drawText(QPointF(x + 18, 10 + fm.ascent() - 2), s);
        x += 30 + fm.horizontalAdvance(s);
    }
    const QString Erklaerung = QStringLiteral("Linie: Median, dunkel: 50 %, hell: 95 % der Läufe");
    // Right-aligned over the field, but pushed right past the legend when the legend is longer.
    p.drawText(QPointF(std::max(x, Feld.right() - fm.horizontalAdvance(Erklaerung)), 10 + fm.ascent() - 2), Erklaerung);
}

SensitivitaetForm::SensitivitaetForm(Bands B, std::vector<std::string> Namen, std::uint64_t Laeufe, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SensitivitaetForm"));
    // B.Runs counts the runs that produced bands, and Laeufe those requested, so the title shows
    // how many failed or were stopped.
    setWindowTitle(QStringLiteral("Sensitivität: %1 von %2 Läufen").arg(B.Runs).arg(Laeufe));
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    auto* Teiler = new QSplitter(Qt::Vertical, this);
    Layout->addWidget(Teiler);

    // One time column, then five percentile columns per variable. Value k of variable v sits at
    // column 1 + v·5 + k.
    Tabelle = new QTableWidget(static_cast<int>(B.Times.size()), static_cast<int>(1 + B.Variables * BandPercents.size()),
                               Teiler);
    Tabelle->setObjectName(QStringLiteral("Perzentile"));
    QStringList Kopf{QStringLiteral("Zeit")};
    const QString Anteile[] = {QStringLiteral("2,5 %"), QStringLiteral("25 %"), QStringLiteral("Median"),
                               QStringLiteral("75 %"), QStringLiteral("97,5 %")};
    for (std::size_t v = 0; v < B.Variables; ++v)
        for (const QString& a : Anteile)
            Kopf << (v < Namen.size() ? Q(Namen[v]) : QString()) + QLatin1Char(' ') + a;
    Tabelle->setHorizontalHeaderLabels(Kopf);
    Tabelle->verticalHeader()->hide();
    Tabelle->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (std::size_t t = 0; t < B.Times.size(); ++t) {
        Tabelle->setItem(static_cast<int>(t), 0, new QTableWidgetItem(Zahl(B.Times[t])));
        for (std::size_t v = 0; v < B.Variables; ++v)
            for (std::size_t k = 0; k < BandPercents.size(); ++k)
                Tabelle->setItem(static_cast<int>(t), static_cast<int>(1 + v * BandPercents.size() + k),
                                 new QTableWidgetItem(Zahl(B.At(t, v, k))));
    }
    // B is moved into the diagram only after the table has been filled from it.
    Diagramm = new BandDiagramm(std::move(B), std::move(Namen), Teiler);
    // Index 0 puts the diagram above the table, and it gets 3 of every 5 parts of extra height.
    Teiler->insertWidget(0, Diagramm);
    Teiler->setStretchFactor(0, 3);
    Teiler->setStretchFactor(1, 2);
    resize(640, 480);
}

SensitivitaetForm* RechneSensitivitaet(AppContext& Ctx, const Auswahl& A, const std::function<void(int)>& Fortschritt,
                                       const std::function<bool()>& Halt)
{
    Job J;
    J.Objects = ObjectBytes(*Ctx.Objekte);
    J.Numerik = *Ctx.Numerik;
    J.Targets = A.Ziele;
    J.Kept = A.Variablen;
    if (const std::string Problem = CheckJob(J); !Problem.empty()) {
        Ctx.Messages.MessageDlg(Problem, platform::TMsgDlgType::mtError, platform::mbOK);
        return nullptr;
    }
    // Clock ticks seed the sweep, so each call draws new values. The same seed goes to DrawTable
    // and RunAll.
    const auto Jetzt = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    const AssignmentTable Werte = A.Art == Verfahren::Gitter ? GridTable(A.Gitter) : DrawTable(A.Zufall, A.Laeufe, Jetzt);

    // The bands need every value of every run at once; beyond this the memory of an ordinary
    // machine would not do.
    const double Zeitpunkte = std::nearbyint((J.Numerik.Endzeit - J.Numerik.Startzeit) / J.Numerik.Zeitintervall) + 1;
    if (Zeitpunkte * static_cast<double>(Werte.Runs) * static_cast<double>(J.Kept.size()) > MaxBandWerte) {
        Ctx.Messages.MessageDlg("Zu viele Werte für die Bänder: Läufe mal Zeitpunkte mal Variablen dürfen höchstens " +
                                    std::to_string(MaxBandWerte / 1000000) +
                                    " Millionen sein. Bitte weniger Läufe oder Variablen wählen.",
                                platform::TMsgDlgType::mtError, platform::mbOK);
        return nullptr;
    }

    // The runs go on in threads of their own; this thread keeps the window answering.
    BandCollector Sammler;
    std::atomic<bool> Anhalten{false};
    std::atomic<bool> Fertig{false};
    // The lambda captures locals by reference, so the join below must come before this function
    // returns.
    std::thread Rechner([&] {
        RunAll(J, Werte, Jetzt, Sammler, RunOptions::WithJobs(0, [&] { return Anhalten.load(); }));
        Fertig = true;
    });
    // Polls roughly every 10 ms. Example: 50 of 200 runs received reports 25. A true Halt sets
    // Anhalten, which the stop callback given to RunAll reads.
    while (!Fertig) {
        if (Fortschritt)
            Fortschritt(static_cast<int>(Sammler.Received() * 100 / std::max<std::uint64_t>(1, Werte.Runs)));
        if (Halt && Halt())
            Anhalten = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Rechner.join();

    Bands B = Sammler.Compute();
    // With no run finished, the collector's first message explains why. Without one, a general
    // message is shown.
    if (B.Runs == 0) {
        const std::string Grund = Sammler.FirstMessage();
        Ctx.Messages.MessageDlg(Grund.empty() ? std::string("Es wurde kein Lauf gerechnet.") : "Kein Lauf ist durchgelaufen:\n\r" + Grund,
                                platform::TMsgDlgType::mtError, platform::mbOK);
        return nullptr;
    }
    std::vector<std::string> Namen;
    const TAnzeigeNamen Anzeige(Ctx.Originalnamen);
    for (const std::string& Name : A.Variablen)
        Namen.push_back(Anzeige(Name));
    // The form has no parent, so the caller takes ownership of the returned window.
    return new SensitivitaetForm(std::move(B), std::move(Namen), Werte.Runs);
}

} // namespace vorlenz::batch::ui
