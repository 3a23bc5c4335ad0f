/*
 * Builds the Qt dialogs around a TVariablenAuswahl held in Logik; the widgets only mirror its two
 * lists and four button flags. Every move runs the same three steps: read the user's selections
 * from the list widgets into Logik, run the logic, and rebuild both widgets and the button states
 * from the result. A show requested by the program refills everything from the model, and accept
 * closes only when the logic's check passes. The diagram subclass adds a colour tab with four
 * colour boxes and a scaling tab, the table subclass a tab for the number of decimals; the leaf
 * classes set their sizes.
 */
#include "output/ui/AuswahlDlg.h"

#include "output/DiagrammAufzeichnung.h"
#include "platform/qt/QtText.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vorlenz {

namespace {

// Pairs a palette colour with the label shown for it in a colour box.
struct Farbeintrag {
    platform::TColor Farbe;
    const char* Name;
};

// The colours a colour box offers, in the usual order of the standard palette.
constexpr Farbeintrag Farbliste[] = {
    {platform::clBlack, "Schwarz"},   {platform::clMaroon, "Kastanienbraun"}, {platform::clGreen, "Grün"},
    {platform::clOlive, "Olivgrün"},  {platform::clNavy, "Marineblau"},       {platform::clPurple, "Violett"},
    {platform::clTeal, "Petrol"},     {platform::clGray, "Grau"},             {platform::clSilver, "Silber"},
    {platform::clRed, "Rot"},         {platform::clLime, "Hellgrün"},         {platform::clYellow, "Gelb"},
    {platform::clBlue, "Blau"},       {platform::clFuchsia, "Fuchsie"},       {platform::clAqua, "Aquamarin"},
    {platform::clWhite, "Weiß"},
};

// Takes red from the lowest byte, green from the next and blue from the third, so a value
// 0x00FF0000 gives QColor(0, 0, 255); the top byte is ignored.
QColor AlsQColor(platform::TColor c)
{
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

QIcon Farbfeld(platform::TColor c)
{
    // A 16×12 swatch filled with the colour serves as the item icon.
    QPixmap bild(16, 12);
    bild.fill(AlsQColor(c));
    return QIcon(bild);
}

QToolButton* Pfeilknopf(const char* text, QWidget* parent)
{
    // The parent takes ownership; the fixed 30×24 size keeps the four arrows equal.
    auto* b = new QToolButton(parent);
    b->setText(QString::fromLatin1(text));
    b->setFixedSize(30, 24);
    return b;
}

void FuelleListe(QListWidget& liste, const TAuswahlListe& eintraege)
{
    // clear deletes the old items; each new item is appended because the list is its parent, and
    // its selection copies Markiert, so widget rows match the entries index for index.
    liste.clear();
    for (const TAuswahlEintrag& e : eintraege) {
        auto* item = new QListWidgetItem(platform::FromModelText(e.Name), &liste);
        item->setSelected(e.Markiert);
    }
}

void LeseListe(const QListWidget& liste, TAuswahlListe& eintraege)
{
    // Rows are paired with entries by index; taking the smaller count avoids reading past either
    // side if they ever differ.
    const int n = std::min(liste.count(), static_cast<int>(eintraege.size()));
    for (int i = 0; i < n; ++i)
        eintraege[static_cast<std::size_t>(i)].Markiert = liste.item(i)->isSelected();
}

void Markiere(TAuswahlListe& eintraege, const std::vector<std::string>& namen)
{
    // Marks exactly the entries whose name occurs in `namen` and clears the rest; duplicate names
    // in the list are all marked.
    for (TAuswahlEintrag& e : eintraege)
        e.Markiert = std::find(namen.begin(), namen.end(), e.Name) != namen.end();
}

struct Texte {
    const char* Caption;
    const char* Gruppe;
    const char* Quelle;
    const char* Ziel;
};

Texte TexteVon(TAuswahlArt art)
{
    switch (art) {
    case TAuswahlArt::Zeitkurve:
        return {"Zeitdiagramm", "Variablenauswahl", "Quell-Liste:", "Zielliste:"};
    case TAuswahlArt::Phasen:
        return {"Variablenauswahl", "Variablenauswahl", "Quell-Liste:", "Zielliste:"};
    case TAuswahlArt::Tabelle:
        break;
    }
    return {"Mehrseitiger Dialog", "Variablenliste", "Verfügbare Variablen:", "Dargestellte Variablen:"};
}

} // namespace

TAuswahlDlg::TAuswahlDlg(TAuswahlArt art, const tObjektListe& liste, platform::MessageService& meldungen,
                         QWidget* parent)
    : QDialog(parent), Logik(art, meldungen), Liste(liste)
{
    const Texte t = TexteVon(art);
    setWindowTitle(QString::fromUtf8(t.Caption));

    auto* haupt = new QHBoxLayout(this);
    haupt->setContentsMargins(6, 6, 6, 6);

    PageControl1 = new QTabWidget(this);
    haupt->addWidget(PageControl1, 1);

    ButtonPanel = new QWidget(this);
    auto* knoepfe = new QVBoxLayout(ButtonPanel);
    knoepfe->setContentsMargins(4, 20, 0, 0);
    OKBtn = new QPushButton(QStringLiteral("OK"), ButtonPanel);
    // OK is the default button, so Enter in the dialog presses it.
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Abbruch"), ButtonPanel);
    // No help topic belongs to the dialog: the button is there and does nothing.
    HelpBtn = new QPushButton(QStringLiteral("&Hilfe"), ButtonPanel);
    // With autoDefault off, the help button does not become the Enter target while it has the
    // focus.
    HelpBtn->setAutoDefault(false);
    knoepfe->addWidget(OKBtn);
    knoepfe->addWidget(CancelBtn);
    knoepfe->addWidget(HelpBtn);
    knoepfe->addStretch(1);
    haupt->addWidget(ButtonPanel);
    connect(OKBtn, &QPushButton::clicked, this, &TAuswahlDlg::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &TAuswahlDlg::reject);

    TabSheet1 = new QWidget;
    PageControl1->addTab(TabSheet1, QStringLiteral("Variablen"));
    auto* seite = new QVBoxLayout(TabSheet1);
    GroupBox1 = new QGroupBox(QString::fromUtf8(t.Gruppe), TabSheet1);
    seite->addWidget(GroupBox1);

    SrcLabel = new QLabel(QString::fromUtf8(t.Quelle), GroupBox1);
    DstLabel = new QLabel(QString::fromUtf8(t.Ziel), GroupBox1);
    SrcList = new QListWidget(GroupBox1);
    DstList = new QListWidget(GroupBox1);
    // Extended selection lets several entries be marked for one move; sorting stays off because
    // rows must keep the order of the entries they mirror.
    for (QListWidget* l : {SrcList, DstList}) {
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        l->setSortingEnabled(false);
        l->setUniformItemSizes(true);
    }
    IncludeBtn = Pfeilknopf(">", GroupBox1);
    IncAllBtn = Pfeilknopf(">>", GroupBox1);
    ExcludeBtn = Pfeilknopf("<", GroupBox1);
    ExAllBtn = Pfeilknopf("<<", GroupBox1);
    connect(IncludeBtn, &QToolButton::clicked, this, &TAuswahlDlg::IncludeBtnClick);
    connect(IncAllBtn, &QToolButton::clicked, this, &TAuswahlDlg::IncAllBtnClick);
    connect(ExcludeBtn, &QToolButton::clicked, this, &TAuswahlDlg::ExcludeBtnClick);
    connect(ExAllBtn, &QToolButton::clicked, this, &TAuswahlDlg::ExAllBtnClick);

    auto* pfeile = new QVBoxLayout;
    pfeile->addStretch(1);
    for (QToolButton* b : {IncludeBtn, IncAllBtn, ExcludeBtn, ExAllBtn})
        pfeile->addWidget(b);
    pfeile->addStretch(1);

    auto* gitter = new QGridLayout(GroupBox1);
    gitter->addWidget(SrcLabel, 0, 0);
    gitter->addWidget(SrcList, 1, 0);
    gitter->addLayout(pfeile, 1, 1);
    SrcList->setMinimumSize(144, 153);
    if (art == TAuswahlArt::Phasen) {
        // Two rows: the first name gives x, the second y.
        const int zeile = std::max(fontMetrics().height() + 2, 16);
        DstList->setFixedSize(128, 2 * zeile + 2 * DstList->frameWidth());
        auto* achsen = new QGridLayout;
        achsen->setVerticalSpacing(0);
        achsen->setContentsMargins(0, 0, 0, 0);
        auto* x = new QLabel(QStringLiteral("x:"), GroupBox1);
        auto* y = new QLabel(QStringLiteral("y:"), GroupBox1);
        x->setFixedHeight(zeile);
        y->setFixedHeight(zeile);
        auto* namen = new QVBoxLayout;
        namen->setSpacing(0);
        // The top margin equals the list's frame width so "x:" and "y:" line up with the list
        // rows.
        namen->setContentsMargins(0, DstList->frameWidth(), 0, 0);
        namen->addWidget(x);
        namen->addWidget(y);
        achsen->addLayout(namen, 0, 0, Qt::AlignTop);
        achsen->addWidget(DstList, 0, 1, Qt::AlignTop);
        // The stretching empty second row keeps labels and list pinned to the top of the cell.
        achsen->setRowStretch(1, 1);
        gitter->addWidget(DstLabel, 0, 2);
        gitter->addLayout(achsen, 1, 2);
    } else {
        DstList->setMinimumSize(144, 153);
        gitter->addWidget(DstLabel, 0, 2);
        gitter->addWidget(DstList, 1, 2);
    }

    // Until the first filling the buttons show their design states: "<" and "<<" disabled.
    IncludeBtn->setEnabled(Logik.IncludeBtn);
    IncAllBtn->setEnabled(Logik.IncAllBtn);
    ExcludeBtn->setEnabled(Logik.ExcludeBtn);
    ExAllBtn->setEnabled(Logik.ExAllBtn);
}

TAuswahlDlg::~TAuswahlDlg() = default;

void TAuswahlDlg::SetzeGroesse(int breite, int hoehe, bool fest)
{
    const QSize noetig = minimumSizeHint();
    // Neither side goes below the layout's minimum size hint, so a requested size that is too
    // small grows to fit the contents.
    const QSize groesse(std::max(breite, noetig.width()), std::max(hoehe, noetig.height()));
    if (fest)
        setFixedSize(groesse);
    else
        resize(groesse);
}

void TAuswahlDlg::showEvent(QShowEvent* e)
{
    // Only a show requested by the program refills from the model; a spontaneous show from the
    // window system keeps the user's current lists. The refill discards earlier marks, so
    // MarkiereQuelle and MarkiereZiel take effect only when called after the show.
    if (!e->spontaneous())
        Fuelle();
    QDialog::showEvent(e);
}

void TAuswahlDlg::Fuelle()
{
    Logik.Fuelle(Liste);
    ZeigeListen();
}

void TAuswahlDlg::LeseMarkierungen()
{
    // Both widgets are read because ZeigeListen rebuilds both from Logik, and marks held only in
    // the untouched widget would otherwise be lost.
    LeseListe(*SrcList, Logik.SrcList);
    LeseListe(*DstList, Logik.DstList);
}

void TAuswahlDlg::ZeigeListen()
{
    // Rebuilds both widgets even when only one changed, since the handlers re-mark entries and
    // every button state may change.
    FuelleListe(*SrcList, Logik.SrcList);
    FuelleListe(*DstList, Logik.DstList);
    IncludeBtn->setEnabled(Logik.IncludeBtn);
    IncAllBtn->setEnabled(Logik.IncAllBtn);
    ExcludeBtn->setEnabled(Logik.ExcludeBtn);
    ExAllBtn->setEnabled(Logik.ExAllBtn);
}

void TAuswahlDlg::MarkiereQuelle(const std::vector<std::string>& namen)
{
    Markiere(Logik.SrcList, namen);
    ZeigeListen();
}

void TAuswahlDlg::MarkiereZiel(const std::vector<std::string>& namen)
{
    Markiere(Logik.DstList, namen);
    ZeigeListen();
}

void TAuswahlDlg::IncludeBtnClick()
{
    // The marks live only in the widgets until read here; without this step the logic would move
    // the marks of the previous rebuild.
    LeseMarkierungen();
    Logik.IncludeBtnClick();
    ZeigeListen();
    SrcList->setFocus();
}

void TAuswahlDlg::IncAllBtnClick()
{
    LeseMarkierungen();
    Logik.IncAllBtnClick();
    ZeigeListen();
    SrcList->setFocus();
}

void TAuswahlDlg::ExcludeBtnClick()
{
    LeseMarkierungen();
    Logik.ExcludeBtnClick();
    ZeigeListen();
    DstList->setFocus();
}

void TAuswahlDlg::ExAllBtnClick()
{
    LeseMarkierungen();
    Logik.ExAllBtnClick();
    ZeigeListen();
    DstList->setFocus();
}

void TAuswahlDlg::accept()
{
    // A failed check keeps the dialog open after the logic has shown its message; Cancel goes to
    // reject and is never checked.
    if (!Logik.PruefeSchliessen())
        return;
    QDialog::accept();
}

// ---- diagram dialogs ----

TDiagrammAuswahlDlg::TDiagrammAuswahlDlg(TAuswahlArt art, const tObjektListe& liste,
                                         platform::MessageService& meldungen, QWidget* parent)
    : TAuswahlDlg(art, liste, meldungen, parent)
{
    TabSheet2 = new QWidget;
    PageControl1->addTab(TabSheet2, QStringLiteral("Schaubild"));
    auto* seite2 = new QVBoxLayout(TabSheet2);
    auto* farbwahl = new QGroupBox(QStringLiteral("Farbwahl"), TabSheet2);
    seite2->addWidget(farbwahl);
    seite2->addStretch(1);
    auto* farben = new QGridLayout(farbwahl);
    // Each box offers the same 16 colours with the colour value stored as item data, which Farbe
    // and SetzeFarbe look up; the box is stored in ColorBox before SetzeFarbe runs on it.
    for (int k = 0; k < 4; ++k) {
        auto* label = new QLabel(QStringLiteral("Schaubild %1").arg(k + 1), farbwahl);
        auto* box = new QComboBox(farbwahl);
        for (const Farbeintrag& f : Farbliste)
            box->addItem(Farbfeld(f.Farbe), QString::fromUtf8(f.Name), QVariant::fromValue<uint>(f.Farbe));
        ColorBox[static_cast<std::size_t>(k)] = box;
        farben->addWidget(label, k, 0);
        farben->addWidget(box, k, 1);
        // Default colours come from StandardKurvenfarben, curve k + 1 taking entry k.
        SetzeFarbe(k + 1, StandardKurvenfarben[static_cast<std::size_t>(k)]);
    }
    farben->setColumnStretch(2, 1);

    TabSheet3 = new QWidget;
    PageControl1->addTab(TabSheet3, QStringLiteral("Achsenkreuz"));
    auto* seite3 = new QVBoxLayout(TabSheet3);
    auto* skalierung = new QGroupBox(QStringLiteral("Skalierung"), TabSheet3);
    seite3->addWidget(skalierung);
    seite3->addStretch(1);
    auto* wahl = new QVBoxLayout(skalierung);
    const char* texte[] = {"ungleich", "gleich", "automatisch", "manuell"};
    for (int i = 0; i < 4; ++i) {
        auto* r = new QRadioButton(QString::fromLatin1(texte[i]), skalierung);
        Skalierung[static_cast<std::size_t>(i)] = r;
        wahl->addWidget(r);
    }
    // "gleich" and "manuell" cannot be chosen; "automatisch" starts checked, and as the four
    // buttons share one parent group box only one can be checked.
    Skalierung[1]->setEnabled(false);
    Skalierung[3]->setEnabled(false);
    Skalierung[2]->setChecked(true);
}

platform::TColor TDiagrammAuswahlDlg::Farbe(int k) const
{
    // Curves are counted from 1; any other k gives black.
    if (k < 1 || k > 4)
        return platform::clBlack;
    const QComboBox* box = ColorBox[static_cast<std::size_t>(k - 1)];
    return static_cast<platform::TColor>(box->currentData().toUInt());
}

void TDiagrammAuswahlDlg::SetzeFarbe(int k, platform::TColor farbe)
{
    if (k < 1 || k > 4)
        return;
    QComboBox* box = ColorBox[static_cast<std::size_t>(k - 1)];
    int index = box->findData(QVariant::fromValue<uint>(farbe));
    // A colour not in the palette is appended with its value as six hex digits, 0x123456 showing
    // as "#123456", so a later call finds it by its data.
    if (index < 0) {
        box->addItem(Farbfeld(farbe), QStringLiteral("#%1").arg(farbe, 6, 16, QLatin1Char('0')),
                     QVariant::fromValue<uint>(farbe));
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

std::array<platform::TColor, 4> TDiagrammAuswahlDlg::Farben() const
{
    return {Farbe(1), Farbe(2), Farbe(3), Farbe(4)};
}

TZeitkurveDlg::TZeitkurveDlg(const tObjektListe& liste, platform::MessageService& meldungen, QWidget* parent)
    : TDiagrammAuswahlDlg(TAuswahlArt::Zeitkurve, liste, meldungen, parent)
{
    SetzeGroesse(490, 273, /*fest=*/true);
}

TPhasenAuswahl::TPhasenAuswahl(const tObjektListe& liste, platform::MessageService& meldungen, QWidget* parent)
    : TDiagrammAuswahlDlg(TAuswahlArt::Phasen, liste, meldungen, parent)
{
    // The phase dialog alone stays resizable.
    SetzeGroesse(496, 302, /*fest=*/false);
}

// ---- table dialog ----

TTabelleDlg::TTabelleDlg(const tObjektListe& liste, platform::MessageService& meldungen, QWidget* parent)
    : TAuswahlDlg(TAuswahlArt::Tabelle, liste, meldungen, parent)
{
    TabSheet2 = new QWidget;
    PageControl1->addTab(TabSheet2, QStringLiteral("Darstellen"));
    auto* seite = new QVBoxLayout(TabSheet2);
    auto* darstellung = new QGroupBox(QStringLiteral("Darstellung"), TabSheet2);
    seite->addWidget(darstellung);
    seite->addStretch(1);
    auto* zeile = new QHBoxLayout(darstellung);
    zeile->addWidget(new QLabel(QStringLiteral("Anzahl der Nachkommastellen: "), darstellung));
    SpinEdit1 = new QSpinBox(darstellung);
    // Decimals range from 0 to 10, the same range TableRows::Write clamps to; 2 is the starting
    // value.
    SpinEdit1->setRange(0, 10);
    SpinEdit1->setValue(2);
    zeile->addWidget(SpinEdit1);
    zeile->addStretch(1);
    SetzeGroesse(486, 271, /*fest=*/true);
}

int TTabelleDlg::Nachkommastellen() const
{
    return SpinEdit1->value();
}

} // namespace vorlenz
