/*
 * Edits the table of a value object in a window with a picture, four bound fields, a two-column
 * table and a point-count spin box. The TTabEditKern member holds the points, bounds and drawing;
 * every change goes into it first, and then the affected widgets are refilled from it. Fuellt
 * marks those refills, so the signals they raise do not feed back into the kern. TTabBild passes
 * mouse presses, drags and releases to the form, which maps them to Klick, Ziehe and LasseLos.
 * TTabellenEditoren keeps a list of forms, reuses the last one unless it is visible with another
 * object, and forwards each form's Gespeichert to its own.
 */
#include "editor/ui/TabEditForm.h"

#include "model/ObjektListe.h"
#include "model/SimuObjekt.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtText.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTableWidget>

namespace vorlenz {

namespace {

QLineEdit* Eingabefeld(const char* name, int x, int y, int breite, QWidget* parent)
{
    auto* feld = new QLineEdit(parent);
    feld->setObjectName(QString::fromLatin1(name));
    feld->setGeometry(x, y, breite, 21);
    return feld;
}

QLabel* FetteBeschriftung(const QString& text, const char* name, int x, int y, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    label->move(x, y);
    label->adjustSize();
    return label;
}

// Wraps numbers already formatted by TTabEditKern::Zahl.
QString Text(const std::string& zahl)
{
    return QString::fromStdString(zahl);
}

} // namespace

// ---- TTabBild ----------------------------------------------------------------------------------

TTabBild::TTabBild(TTabEditForm& form, QWidget* parent) : QWidget(parent), Form(form)
{
    setObjectName(QStringLiteral("PaintBox"));
    setCursor(Qt::CrossCursor);
    // Taking the focus on a press ends the typing in a bound field, which then counts.
    setFocusPolicy(Qt::ClickFocus);
}

// Only copies the canvas image; the drawing itself happens in FormPaint through Kern_.Zeichne.
void TTabBild::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, Form.Bild().Image());
}

// The position is in the picture's own pixels, which is the frame of reference Klick receives.
void TTabBild::mousePressEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    Form.PaintboxMouseDown(pos.x(), pos.y());
}

void TTabBild::mouseMoveEvent(QMouseEvent* e)
{
    // Moves count only while a button is held, and only the y coordinate is passed on.
    if (e->buttons() != Qt::NoButton)
        Form.PaintboxMouseMove(e->position().toPoint().y());
}

// A release ends any drag in the kern.
void TTabBild::mouseReleaseEvent(QMouseEvent*)
{
    Form.PaintboxMouseUp();
}

// ---- TTabEditForm ------------------------------------------------------------------------------

TTabEditForm::TTabEditForm(tObjektListe& objekte, platform::MessageService& messages, QWidget* parent)
    : QDialog(parent), Objekte(objekte), Kern_(objekte, messages)
{
    setObjectName(QStringLiteral("TabEditForm"));
    setWindowTitle(QStringLiteral("Tabelleneditor"));
    QFont schrift(QStringLiteral("MS Sans Serif"));
    schrift.setPixelSize(11);
    setFont(schrift);
    setFixedSize(560, 277);

    y_max = Eingabefeld("y_max", 8, 8, 65, this);
    ObjectName = Eingabefeld("ObjectName", 8, 56, 65, this);
    y_min = Eingabefeld("y_min", 8, 224, 57, this);

    Panel = new QFrame(this);
    Panel->setObjectName(QStringLiteral("Panel"));
    Panel->setFrameShape(QFrame::Panel);
    Panel->setFrameShadow(QFrame::Sunken);
    Panel->setLineWidth(2);
    // The +4 and the picture's offset of 2 leave room for the panel's 2-pixel frame on each side.
    // The canvas has the same size as the picture widget.
    Panel->setGeometry(88, 8, 10 * Kern_.Spaltenbreite + 4, 10 * Kern_.Zeilenhoehe + 4);
    Canvas = std::make_unique<platform::QtCanvas>(Kern_.Bildbreite(), Kern_.Bildhoehe());
    PaintBox = new TTabBild(*this, Panel);
    PaintBox->setGeometry(2, 2, Kern_.Bildbreite(), Kern_.Bildhoehe());

    x_min = Eingabefeld("x_min", 80, 248, 41, this);
    xLabel = FetteBeschriftung(QStringLiteral("Zeit"), "xLabel", 200, 256, this);
    x_max = Eingabefeld("x_max", 312, 248, 49, this);

    Tabelle = new QTableWidget(0, 2, this);
    Tabelle->setObjectName(QStringLiteral("Tabelle"));
    Tabelle->setGeometry(376, 8, 176, 176);
    Tabelle->setHorizontalHeaderLabels({QStringLiteral("Eingang"), QStringLiteral("Ausgang")});
    QFont fett = Tabelle->horizontalHeader()->font();
    fett.setBold(true);
    Tabelle->horizontalHeader()->setFont(fett);
    Tabelle->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    Tabelle->verticalHeader()->setDefaultSectionSize(18);
    Tabelle->verticalHeader()->setMinimumWidth(24);
    Tabelle->setSelectionMode(QAbstractItemView::SingleSelection);
    Tabelle->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    PunkteLabel = FetteBeschriftung(QStringLiteral("Punkte:"), "PunkteLabel", 376, 191, this);
    Punktzahl = new QSpinBox(this);
    Punktzahl->setObjectName(QStringLiteral("Punktzahl"));
    Punktzahl->setGeometry(464, 187, 88, 22);
    // The spin box offers only MinTabellenPunkte to MaxTabellenPunkte points.
    Punktzahl->setRange(MinTabellenPunkte, MaxTabellenPunkte);
    Punktzahl->setKeyboardTracking(false); // a number typed digit by digit counts once it is complete

    CancelBtn = new QPushButton(QStringLiteral("Abbruch"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(464, 214, 88, 27);
    CancelBtn->setAutoDefault(false);
    OkBtn = new QPushButton(QStringLiteral("OK"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setGeometry(464, 244, 88, 27);
    OkBtn->setDefault(true);

    // editingFinished fires on Enter or when a field loses the focus.
    for (TGrenze g : {TGrenze::XMin, TGrenze::XMax, TGrenze::YMin, TGrenze::YMax})
        connect(Feld(g), &QLineEdit::editingFinished, this, [this, g] { GrenzeVerlassen(g); });
    connect(Tabelle, &QTableWidget::cellChanged, this, &TTabEditForm::TabelleGeaendert);
    connect(Punktzahl, &QSpinBox::valueChanged, this, &TTabEditForm::PunktzahlGeaendert);
    connect(OkBtn, &QPushButton::clicked, this, &TTabEditForm::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TTabEditForm::CancelBtnClick);
    // Draws once so the picture is not blank before the first object arrives.
    FormPaint();
}

TTabEditForm::~TTabEditForm() = default;

// YMax, and any other value not listed, falls through to y_max.
QLineEdit* TTabEditForm::Feld(TGrenze grenze) const
{
    switch (grenze) {
    case TGrenze::XMin: return x_min;
    case TGrenze::XMax: return x_max;
    case TGrenze::YMin: return y_min;
    case TGrenze::YMax: break;
    }
    return y_max;
}

// A non-value object, or one no longer in the list, makes the kern forget its object, so ShowModal
// then does nothing. Otherwise the name, the axis caption, the bounds, the table and the picture
// are all loaded from the kern. adjustSize resizes the caption label to fit its new text.
void TTabEditForm::SetzeObjekt(TSimuObjekt& objekt)
{
    auto* wert = dynamic_cast<TWertObjekt*>(&objekt);
    if (!wert || Objekte.IndexOf(wert) < 0) {
        Kern_.VergissObjekt();
        return;
    }
    Kern_.SetzeObjekt(*wert);
    ObjectName->setText(platform::FromModelText(wert->Name));
    xLabel->setText(platform::FromModelText(Kern_.XBeschriftung));
    xLabel->adjustSize();
    ZeigeGrenzen();
    ZeigeTabelle();
    FormPaint();
}

void TTabEditForm::ShowModal()
{
    if (!Kern_.ObjektVorhanden())
        return;
    // The window made by the object dialog may be open without being modal.
    if (isVisible())
        hide();
    exec();
}

void TTabEditForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        OkBtn->setFocus();
}

// Fuellt stays set while the fields are written, so GrenzeVerlassen ignores anything it sees
// meanwhile.
void TTabEditForm::ZeigeGrenzen()
{
    Fuellt = true;
    for (TGrenze g : {TGrenze::XMin, TGrenze::XMax, TGrenze::YMin, TGrenze::YMax}) {
        const double wert = g == TGrenze::XMin ? Kern_.XMin
                            : g == TGrenze::XMax ? Kern_.XMax
                            : g == TGrenze::YMin ? Kern_.YMin
                                                 : Kern_.YMax;
        Feld(g)->setText(Text(TTabEditKern::Zahl(wert)));
    }
    Fuellt = false;
}

// setRowCount grows or shrinks the table to the kern's points. cellChanged from the cell writes
// and valueChanged from setValue both hit the Fuellt guard.
void TTabEditForm::ZeigeTabelle()
{
    Fuellt = true;
    const int n = static_cast<int>(Kern_.Punkte.size());
    Tabelle->setRowCount(n);
    for (int i = 0; i < n; ++i)
        ZeigeZeile(i);
    // A table read from a file may hold a number of points the spin box does not offer; the box
    // then shows the nearest and changes nothing until it is used.
    Punktzahl->setValue(n);
    Fuellt = false;
}

// The flag is saved and restored, not cleared, so calling this inside ZeigeTabelle does not end
// that method's guard early. Existing cells are reused, and new ones are right-aligned.
void TTabEditForm::ZeigeZeile(int i)
{
    const bool vorher = Fuellt;
    Fuellt = true;
    const TPunkt& p = Kern_.Punkte[static_cast<std::size_t>(i)];
    for (int spalte = 0; spalte < 2; ++spalte) {
        const QString text = Text(TTabEditKern::Zahl(spalte == 0 ? p.X : p.Y));
        if (QTableWidgetItem* zelle = Tabelle->item(i, spalte)) {
            zelle->setText(text);
        } else {
            auto* neu = new QTableWidgetItem(text);
            neu->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Tabelle->setItem(i, spalte, neu);
        }
    }
    Fuellt = vorher;
}

void TTabEditForm::FormPaint()
{
    Kern_.Zeichne(*Canvas);
    PaintBox->update();
}

// Klick returns the index of the touched point, or a negative value when no point was hit. The hit
// row's output cell becomes the current cell.
void TTabEditForm::PaintboxMouseDown(int x, int y)
{
    const int i = Kern_.Klick(x, y);
    if (i < 0)
        return;
    FormPaint();
    ZeigeZeile(i);
    Tabelle->setCurrentCell(i, 1);
}

// Without a grabbed point, Gegriffen is negative and the move changes nothing.
void TTabEditForm::PaintboxMouseMove(int y)
{
    const int i = Kern_.Gegriffen();
    if (i < 0)
        return;
    Kern_.Ziehe(y);
    FormPaint();
    ZeigeZeile(i);
}

void TTabEditForm::PaintboxMouseUp()
{
    Kern_.LasseLos();
}

// After a refusal only the fields are rewritten from the kern. After an accepted bound the table
// and the picture are refilled too.
void TTabEditForm::GrenzeVerlassen(TGrenze grenze)
{
    if (Fuellt || !Kern_.Objekt())
        return;
    // A refused bound shows what holds again, so that leaving the field never traps the user.
    const bool ok = Kern_.SetzeGrenze(grenze, Feld(grenze)->text().toStdString());
    ZeigeGrenzen();
    if (!ok)
        return;
    ZeigeTabelle();
    FormPaint();
}

// The kern parses the cell text, and the row is rewritten from the kern afterwards, so a refused
// or reformatted entry shows the value the kern actually holds.
void TTabEditForm::TabelleGeaendert(int zeile, int spalte)
{
    if (Fuellt || !Kern_.Objekt())
        return;
    const QTableWidgetItem* zelle = Tabelle->item(zeile, spalte);
    if (zelle)
        Kern_.SetzeWert(zeile, spalte == 0 ? TSpalte::Eingang : TSpalte::Ausgang, zelle->text().toStdString());
    ZeigeZeile(zeile);
    FormPaint();
}

void TTabEditForm::PunktzahlGeaendert(int anzahl)
{
    if (Fuellt || !Kern_.Objekt())
        return;
    Kern_.SetzeAnzahl(anzahl);
    ZeigeTabelle();
    FormPaint();
}

// Speichere gets the name and the four bound texts. On a refusal everything is shown again from
// the kern and the window stays open. Gespeichert is called only after accept.
void TTabEditForm::OkBtnClick()
{
    if (!Kern_.Speichere(ObjectName->text().toStdString(), x_min->text().toStdString(), x_max->text().toStdString(),
                         y_min->text().toStdString(), y_max->text().toStdString())) {
        ZeigeGrenzen();
        ZeigeTabelle();
        FormPaint();
        return;
    }
    accept();
    if (Gespeichert)
        Gespeichert();
}

void TTabEditForm::CancelBtnClick()
{
    reject();
}

// ---- TTabellenEditoren ---------------------------------------------------------------------------

TTabellenEditoren::TTabellenEditoren(tObjektListe& objekte, platform::MessageService& messages, QWidget* parent)
    : QObject(parent), Objekte(objekte), Messages(messages), Eltern(parent)
{
    setObjectName(QStringLiteral("TabellenEditoren"));
}

// QPointer becomes null once its form is deleted, so forms that are already gone are skipped.
// Forms with a parent are left for that parent to delete.
TTabellenEditoren::~TTabellenEditoren()
{
    for (const QPointer<TTabEditForm>& f : Fenster)
        if (f && !f->parent())
            delete f.data();
}

// The last form is reused unless it is visible and holds an object. If that object is the same
// one, nothing happens; if it is another, a new window is opened so the open one keeps its object.
void TTabellenEditoren::SetzeObjekt(TSimuObjekt& objekt)
{
    TTabEditForm* fenster = Aktuell();
    if (fenster->isVisible() && fenster->Kern().ObjektVorhanden()) {
        if (fenster->Kern().Objekt() == &objekt)
            return;
        fenster = NeuesFenster();
    }
    fenster->SetzeObjekt(objekt);
}

// A new form is made when there is none yet or when the last one has been deleted.
TTabEditForm* TTabellenEditoren::Aktuell()
{
    if (Fenster.empty() || !Fenster.back())
        return NeuesFenster();
    return Fenster.back().data();
}

TTabEditForm* TTabellenEditoren::NeuesFenster()
{
    auto* f = new TTabEditForm(Objekte, Messages, Eltern);
    // The lambda checks Gespeichert when it runs, so a callback set after the form was created
    // still gets called.
    f->Gespeichert = [this] {
        if (Gespeichert)
            Gespeichert();
    };
    Fenster.emplace_back(f);
    return f;
}

} // namespace vorlenz
