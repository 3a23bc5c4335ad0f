#include "editor/ui/TabEditForm.h"

#include "model/ObjektListe.h"
#include "model/SimuObjekt.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtText.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>

namespace vorlenz {

namespace {

QLineEdit* Feld(const char* name, int x, int y, int breite, QWidget* parent)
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
}

void TTabBild::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, Form.Bild().Image());
}

void TTabBild::mousePressEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    Form.PaintboxMouseDown(pos.x(), pos.y());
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
    setFixedSize(518, 277);

    y_max = Feld("y_max", 8, 8, 65, this);
    ObjectName = Feld("ObjectName", 8, 56, 65, this);
    y_min = Feld("y_min", 8, 224, 57, this);

    Panel = new QFrame(this);
    Panel->setObjectName(QStringLiteral("Panel"));
    Panel->setFrameShape(QFrame::Panel);
    Panel->setFrameShadow(QFrame::Sunken);
    Panel->setLineWidth(2);
    Panel->setGeometry(88, 8, 10 * Kern_.Spaltenbreite + 4, 10 * Kern_.Zeilenhoehe + 4);
    Canvas = std::make_unique<platform::QtCanvas>(Kern_.Bildbreite(), Kern_.Bildhoehe());
    PaintBox = new TTabBild(*this, Panel);
    PaintBox->setGeometry(2, 2, Kern_.Bildbreite(), Kern_.Bildhoehe());

    x_min = Feld("x_min", 80, 248, 41, this);
    xLabel = FetteBeschriftung(QStringLiteral("Zeit"), "xLabel", 200, 256, this);
    x_max = Feld("x_max", 312, 248, 49, this);

    Label1 = FetteBeschriftung(QStringLiteral("Eingang"), "Label1", 376, 8, this);
    InputListBox = new QListWidget(this);
    InputListBox->setObjectName(QStringLiteral("InputListBox"));
    InputListBox->setGeometry(376, 24, 57, 177);
    Label2 = FetteBeschriftung(QStringLiteral("Ausgang"), "Label2", 440, 8, this);
    OutputListBox = new QListWidget(this);
    OutputListBox->setObjectName(QStringLiteral("OutputListBox"));
    OutputListBox->setGeometry(440, 24, 57, 177);
    for (QListWidget* liste : {InputListBox, OutputListBox}) {
        liste->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        liste->setSelectionMode(QAbstractItemView::NoSelection);
        liste->setFocusPolicy(Qt::NoFocus);
    }

    CancelBtn = new QPushButton(QStringLiteral("Abbruch"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(425, 214, 88, 27);
    CancelBtn->setAutoDefault(false);
    OkBtn = new QPushButton(QStringLiteral("OK"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setGeometry(425, 244, 88, 27);
    OkBtn->setDefault(true);

    for (QLineEdit* feld : {y_max, y_min, x_min, x_max})
        feld->installEventFilter(this);
    connect(OkBtn, &QPushButton::clicked, this, &TTabEditForm::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TTabEditForm::CancelBtnClick);
    FormPaint();
}

TTabEditForm::~TTabEditForm() = default;

void TTabEditForm::SetzeObjekt(TSimuObjekt& objekt)
{
    auto* wert = dynamic_cast<TWertObjekt*>(&objekt);
    if (!wert || Objekte.IndexOf(wert) < 0) {
        Kern_.VergissObjekt();
        return;
    }
    Kern_.SetzeObjekt(*wert);
    ObjectName->setText(platform::FromModelText(wert->Name));
    y_max->setText(Text(TTabEditKern::Zahl(Kern_.YMax)));
    y_min->setText(Text(TTabEditKern::Zahl(Kern_.YMin)));
    x_min->setText(Text(TTabEditKern::Zahl(Kern_.XMin)));
    x_max->setText(Text(TTabEditKern::Zahl(Kern_.XMax)));
    xLabel->setText(platform::FromModelText(Kern_.XBeschriftung));
    xLabel->adjustSize();
    ZeigeListen();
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

void TTabEditForm::ZeigeListen()
{
    InputListBox->clear();
    OutputListBox->clear();
    for (const std::string& zeile : Kern_.Eingaenge)
        InputListBox->addItem(Text(zeile));
    for (const std::string& zeile : Kern_.Ausgaenge)
        OutputListBox->addItem(Text(zeile));
}

void TTabEditForm::FormPaint()
{
    Kern_.Zeichne(*Canvas);
    PaintBox->update();
}

void TTabEditForm::PaintboxMouseDown(int x, int y)
{
    const int i = Kern_.Klick(x, y);
    FormPaint();
    AktualisiereAusgang(i);
}

void TTabEditForm::AktualisiereAusgang(int i)
{
    if (!Kern_.AktualisiereAusgang(i, y_min->text().toStdString(), y_max->text().toStdString()))
        return;
    if (QListWidgetItem* zeile = OutputListBox->item(i))
        zeile->setText(Text(Kern_.Ausgaenge[static_cast<std::size_t>(i)]));
}

void TTabEditForm::CalculateAll()
{
    if (Kern_.CalculateAll(x_min->text().toStdString(), x_max->text().toStdString(), y_min->text().toStdString(),
                           y_max->text().toStdString()))
        ZeigeListen();
}

void TTabEditForm::KeyDown()
{
    CalculateAll();
}

// The y bounds are read before the key changes their text, the x bounds after it.
bool TTabEditForm::eventFilter(QObject* objekt, QEvent* e)
{
    const bool yGrenze = objekt == y_max || objekt == y_min;
    const bool xGrenze = objekt == x_min || objekt == x_max;
    if (e->type() == QEvent::KeyPress && (yGrenze || xGrenze)) {
        GedruecktIn = objekt;
        if (yGrenze)
            KeyDown();
    } else if (e->type() == QEvent::KeyRelease && xGrenze) {
        auto* taste = static_cast<QKeyEvent*>(e);
        if (!taste->isAutoRepeat() && GedruecktIn == objekt) {
            GedruecktIn = nullptr;
            KeyDown();
        }
    }
    return QDialog::eventFilter(objekt, e);
}

void TTabEditForm::OkBtnClick()
{
    if (!Kern_.Speichere(ObjectName->text().toStdString()))
        return;
    InputListBox->clear();
    OutputListBox->clear();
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

TTabellenEditoren::~TTabellenEditoren()
{
    for (const QPointer<TTabEditForm>& f : Fenster)
        if (f && !f->parent())
            delete f.data();
}

TTabEditForm* TTabellenEditoren::Aktuell()
{
    if (Fenster.empty() || !Fenster.back())
        return NeuesFenster();
    return Fenster.back().data();
}

TTabEditForm* TTabellenEditoren::NeuesFenster()
{
    auto* f = new TTabEditForm(Objekte, Messages, Eltern);
    f->Gespeichert = [this] {
        if (Gespeichert)
            Gespeichert();
    };
    Fenster.emplace_back(f);
    return f;
}

} // namespace vorlenz
