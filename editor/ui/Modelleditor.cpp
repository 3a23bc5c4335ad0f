/*
 * Builds and runs the model editor window: a panel of exclusive tool buttons, a scroll box holding
 * the drawing area, an in-place name field, the "&Bearbeiten" and "A&nsicht" menus and two popup
 * menus. The drawing area and the name field pass their mouse and key events to TModelleditor,
 * which turns widget positions into model pixels with the zoom factor FZoom and forwards them to
 * the core Kern. The core answers through the ModelleditorHost methods near the end, for cursor,
 * popups, repaints, name field and command state. The canvas picture always stays at model scale,
 * and only paintEvent scales it for the screen. The size of the drawing area follows the core's
 * needed size through PasseGroesseAn, and the widget's size follows the canvas size times FZoom
 * through SetzeZoom.
 */
#include "editor/ui/Modelleditor.h"

#include "app/Aenderungen.h"
#include "app/AppContext.h"
#include "editor/ui/Modellbild.h"
#include "model/ObjektListe.h"
#include "platform/qt/QtCanvas.h"

#include <QAction>
#include <QButtonGroup>
#include <QClipboard>
#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QWheelEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace vorlenz {

namespace {

// Converts Qt modifiers into the core's TShiftState bits; only Shift, Alt and Ctrl are carried, so
// Meta or keypad flags add nothing.
TShiftState ShiftVon(Qt::KeyboardModifiers m)
{
    TShiftState s = 0;
    if (m & Qt::ShiftModifier)
        s |= ssShift;
    if (m & Qt::AltModifier)
        s |= ssAlt;
    if (m & Qt::ControlModifier)
        s |= ssCtrl;
    return s;
}

// Returns false for buttons other than left, right and middle (for example side buttons), leaving
// `taste` unset; every caller then skips the core call.
bool TasteVon(Qt::MouseButton b, TMausTaste& taste)
{
    switch (b) {
    case Qt::LeftButton:
        taste = TMausTaste::mbLeft;
        return true;
    case Qt::RightButton:
        taste = TMausTaste::mbRight;
        return true;
    case Qt::MiddleButton:
        taste = TMausTaste::mbMiddle;
        return true;
    default:
        return false;
    }
}

// The tool button images: small line drawings of what each tool makes.
QIcon WerkzeugBild(int werkzeug)
{
    // A 21 x 21 transparent pixmap matches the icon size set on the buttons; a tool number with no
    // case below gives an empty transparent icon.
    QPixmap bild(21, 21);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(Qt::black, 1));
    switch (werkzeug) {
    case WerkzeugNormal: {
        QPainterPath pfeil;
        pfeil.moveTo(6, 3);
        pfeil.lineTo(6, 17);
        pfeil.lineTo(9.5, 13.5);
        pfeil.lineTo(12, 19);
        pfeil.lineTo(14, 18);
        pfeil.lineTo(11.5, 12.5);
        pfeil.lineTo(16, 12.5);
        pfeil.closeSubpath();
        p.fillPath(pfeil, Qt::white);
        p.drawPath(pfeil);
        break;
    }
    case WerkzeugZustand:
        p.setPen(QPen(QColor(0, 0, 255), 1.5));
        p.drawRect(QRectF(3.5, 6.5, 14, 9));
        break;
    case WerkzeugParameter:
        p.setPen(QPen(QColor(255, 0, 0), 1.5));
        p.drawEllipse(QRectF(4.5, 4.5, 12, 12));
        break;
    case WerkzeugWirkungspfeil: {
        p.setPen(QPen(QColor(0, 0, 255), 1.3));
        QPainterPath kurve;
        kurve.moveTo(3, 16);
        kurve.cubicTo(5, 4, 13, 4, 17, 9);
        p.drawPath(kurve);
        p.drawLine(QPointF(17, 9), QPointF(12.5, 8.5));
        p.drawLine(QPointF(17, 9), QPointF(15.5, 4.5));
        break;
    }
    case WerkzeugZustandsaenderung:
        p.drawLine(QPointF(1, 6.5), QPointF(20, 6.5));
        p.drawLine(QPointF(1, 10.5), QPointF(20, 10.5));
        p.drawLine(QPointF(10.5, 3), QPointF(10.5, 8.5));
        p.drawLine(QPointF(8, 3), QPointF(13, 3));
        p.drawEllipse(QRectF(6.5, 11, 8, 8));
        break;
    default:
        break;
    }
    return QIcon(bild);
}

// An empty hint sets no status or tool tip, and an empty key sequence sets no shortcut, so popup
// entries can be made with just a text.
QAction* NeueAktion(QMenu* menu, const QString& text, const QString& hinweis = {},
                    const QKeySequence& taste = {})
{
    QAction* a = menu->addAction(text);
    if (!hinweis.isEmpty()) {
        a->setStatusTip(hinweis);
        a->setToolTip(hinweis);
    }
    if (!taste.isEmpty())
        a->setShortcut(taste);
    return a;
}

} // namespace

// ---- the paint box -----------------------------------------------------------------------------

TModellFlaeche::TModellFlaeche(TModelleditor& editor, platform::QtCanvas& canvas, QWidget* parent)
    : QWidget(parent), Editor(editor), Canvas(canvas)
{
    setObjectName(QStringLiteral("Modell"));
    setFixedSize(ModellBreite, ModellHoehe);
    // paintEvent covers every pixel of its rectangle itself, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Tracking lets moves without a pressed button reach the core, not only drags.
    setMouseTracking(true);
    // Key events reach this widget, and so Taste, only after it was clicked.
    setFocusPolicy(Qt::ClickFocus);
}

// The core is first asked to draw the model part under the damaged rectangle into the canvas, and
// only then is the canvas copied to the screen.
void TModellFlaeche::paintEvent(QPaintEvent* e)
{
    // Parts of the picture that were out of view when the model last changed are drawn now.
    Editor.Gesten().ZeigeBereich(Editor.ModellBereich(e->rect()));
    QPainter p(this);
    const double zoom = Editor.Zoom();
    // An exact comparison is enough here because 1.0 is set exactly by the zoom table and by
    // "Originalgröße".
    if (zoom == 1.0) {
        p.drawImage(e->rect(), Canvas.Image(), e->rect());
        return;
    }
    // The picture stays at the model's own scale, where gestures draw and erase pixel for pixel;
    // only the screen shows it larger or smaller.
    p.fillRect(e->rect(), Qt::white);
    // Smoothing is used only when shrinking, so enlarged views show hard model pixels.
    p.setRenderHint(QPainter::SmoothPixmapTransform, zoom < 1.0);
    const QRectF ziel(e->rect());
    // Example at zoom 2: the widget rectangle (100, 40, 50 x 20) reads the canvas rectangle (50,
    // 20, 25 x 10).
    const QRectF quelle(ziel.x() / zoom, ziel.y() / zoom, ziel.width() / zoom, ziel.height() / zoom);
    p.drawImage(ziel, Canvas.Image(), quelle);
}

void TModellFlaeche::keyPressEvent(QKeyEvent* e)
{
    if (!Editor.Taste(e))
        QWidget::keyPressEvent(e);
}

void TModellFlaeche::wheelEvent(QWheelEvent* e)
{
    // Without Ctrl, or with a purely horizontal wheel, the event is ignored so it passes on to the
    // scroll area.
    if (!(e->modifiers() & Qt::ControlModifier) || e->angleDelta().y() == 0) {
        e->ignore(); // the scroll box scrolls
        return;
    }
    // SetzeZoom expects its anchor in viewport coordinates, so the cursor position is mapped there
    // and the model point under the cursor stays under it.
    const QPoint imViewport = mapTo(Editor.ScrollBox1->viewport(), e->position().toPoint());
    // Each wheel event moves exactly one step of the zoom table, whatever the size of the delta.
    Editor.ZoomStufe(e->angleDelta().y() > 0 ? 1 : -1, imViewport);
    e->accept();
}

void TModellFlaeche::mousePressEvent(QMouseEvent* e)
{
    // Press, move, release and double click all go through the one ModellMaus, which tells them
    // apart by the event type.
    Editor.ModellMaus(e);
}

void TModellFlaeche::mouseMoveEvent(QMouseEvent* e)
{
    Editor.ModellMaus(e);
}

void TModellFlaeche::mouseReleaseEvent(QMouseEvent* e)
{
    Editor.ModellMaus(e);
}

void TModellFlaeche::mouseDoubleClickEvent(QMouseEvent* e)
{
    Editor.ModellMaus(e);
}

// ---- the name field ----------------------------------------------------------------------------

TNamenfeld::TNamenfeld(TModelleditor& editor, QWidget* parent) : QLineEdit(parent), Editor(editor)
{
    setObjectName(QStringLiteral("EditName"));
}

void TNamenfeld::keyPressEvent(QKeyEvent* e)
{
    // Return and Enter confirm the name in the core instead of going to QLineEdit.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        Editor.EditNameKeyPress(e);
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        // Escape runs the editor's key handling, which cancels in the core and gives the focus
        // back to the drawing area.
        Editor.Taste(e);
        return;
    }
    QLineEdit::keyPressEvent(e);
}

// ---- the window --------------------------------------------------------------------------------

TModelleditor::TModelleditor(AppContext& ctx, Hauptfenster& hauptfenster, QWidget* parent)
    : QWidget(parent), Ctx(ctx), Haupt(hauptfenster)
{
    setObjectName(QStringLiteral("Modelleditor"));
    setWindowTitle(QStringLiteral("Modelleditor"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    // The list's current canvas is remembered so the destructor can hand it back if the editor
    // draws on a canvas of its own.
    VorherigerCanvas = &Ctx.Objekte->Canvas();
    Canvas = dynamic_cast<platform::QtCanvas*>(VorherigerCanvas);
    // An own canvas is made when the context's canvas is not a Qt canvas or is smaller than the
    // minimum area ModellBreite x ModellHoehe.
    if (!Canvas || Canvas->Width() < ModellBreite || Canvas->Height() < ModellHoehe) {
        EigenerCanvas = std::make_unique<platform::QtCanvas>(ModellBreite, ModellHoehe);
        Canvas = EigenerCanvas.get();
    }
    ModelleditorHost& host = *this;
    // Kern must exist before the widgets below, since the constructor's later steps and the event
    // handlers call it.
    Kern = std::make_unique<TModelleditorKern>(*Ctx.Objekte, *Canvas, Ctx.Messages, host);
    // The core learns the size of the canvas actually used, which may be larger than the minimum.
    Kern->SetzeGroesse(Canvas->Width(), Canvas->Height());

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Panel1 is created by ErzeugeWerkzeuge, so this call must come before the layout adds it.
    ErzeugeWerkzeuge();
    layout->addWidget(Panel1);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    // Not resizable: the drawing area keeps the size set by SetzeZoom and the box scrolls instead.
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ScrollBox1->setBackgroundRole(QPalette::Window);
    ScrollBox1->horizontalScrollBar()->setSingleStep(16);
    ScrollBox1->verticalScrollBar()->setSingleStep(16);
    // Made without a parent; setWidget makes the scroll area own it.
    Modell = new TModellFlaeche(*this, *Canvas, nullptr);
    ScrollBox1->setWidget(Modell);
    // Presses on the scroll box beside the drawing area count as presses on it.
    ScrollBox1->viewport()->installEventFilter(this);
    layout->addWidget(ScrollBox1, 1);

    // A child of the drawing area, so it lies over the name label however far the box is scrolled.
    EditName = new TNamenfeld(*this, Modell);
    EditName->setFrame(false);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    EditName->setFont(font);
    QPalette feld = EditName->palette();
    feld.setColor(QPalette::Text, Qt::black);
    EditName->setPalette(feld);
    EditName->hide();

    // The menus must exist before Einfgen1 is enabled from the clipboard state below.
    ErzeugeMenus();
    Einfgen1->setEnabled(KannEinfuegen());
    // Draws the initial picture of the model into the canvas.
    Kern->Paint();
}

TModelleditor::~TModelleditor()
{
    // The list must not keep drawing on a canvas that goes with this window.
    if (EigenerCanvas)
        Ctx.Objekte->SetzeCanvas(*VorherigerCanvas);
}

// Returns a new editor; ownership follows the Qt parent passed in.
TModelleditor* ErzeugeModelleditor(AppContext& ctx, Hauptfenster& hauptfenster, QWidget* parent)
{
    return new TModelleditor(ctx, hauptfenster, parent);
}

void TModelleditor::ErzeugeWerkzeuge()
{
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // 33 pixels hold a 25 pixel button with 4 pixels on each side; the panel has no layout, so
    // buttons are placed by absolute geometry.
    Panel1->setFixedWidth(33);
    Werkzeuge = new QButtonGroup(this);
    Werkzeuge->setExclusive(true);

    // One row per tool button: the member that receives it, its object name, its tool number, its
    // top position and its hint text.
    struct Knopf {
        QToolButton** Feld;
        const char* Name;
        int Werkzeug;
        int Oben;
        const char* Hinweis;
    };
    const Knopf knoepfe[] = {
        {&StandardBtn, "StandardBtn", WerkzeugNormal, 8, "Normal"},
        {&VentilBtn, "VentilBtn", WerkzeugZustandsaenderung, 33, "Zustandsänderung"},
        {&RechteckBtn, "RechteckBtn", WerkzeugZustand, 58, "Zustand"},
        {&KreisBtn, "KreisBtn", WerkzeugParameter, 83, "Parameter"},
        {&PfeilBtn, "PfeilBtn", WerkzeugWirkungspfeil, 108, "Wirkungspfeil"},
    };
    for (const Knopf& k : knoepfe) {
        auto* b = new QToolButton(Panel1);
        b->setObjectName(QString::fromLatin1(k.Name));
        b->setGeometry(4, k.Oben, 25, 25);
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setIcon(WerkzeugBild(k.Werkzeug));
        b->setIconSize(QSize(21, 21));
        b->setToolTip(QString::fromUtf8(k.Hinweis));
        b->setStatusTip(QString::fromUtf8(k.Hinweis));
        // The button id is the tool number, so idClicked passes it straight to WerkzeugClick and
        // WerkzeugGewechselt can find the button by it.
        Werkzeuge->addButton(b, k.Werkzeug);
        *k.Feld = b;
    }
    // The normal tool starts selected; the exclusive group keeps exactly one button checked after
    // that.
    StandardBtn->setChecked(true);
    connect(Werkzeuge, &QButtonGroup::idClicked, this, &TModelleditor::WerkzeugClick);
}

void TModelleditor::ErzeugeMenus()
{
    Bearbeiten1 = new QMenu(QStringLiteral("&Bearbeiten"), this);
    Bearbeiten1->setObjectName(QStringLiteral("Bearbeiten1"));
    Ausschneiden1 = NeueAktion(Bearbeiten1, QStringLiteral("&Ausschneiden"),
                               QStringLiteral("Markierte Objekte ausschneiden"), QKeySequence(Qt::CTRL | Qt::Key_X));
    Kopieren1 = NeueAktion(Bearbeiten1, QStringLiteral("&Kopieren"),
                           QStringLiteral("Markierte Objekte in die Zwischenablage kopieren"),
                           QKeySequence(Qt::CTRL | Qt::Key_C));
    Einfgen1 = NeueAktion(Bearbeiten1, QStringLiteral("&Einfügen"),
                          QStringLiteral("Objekte aus der Zwischenablage einfügen"), QKeySequence(Qt::CTRL | Qt::Key_V));
    // Cut, copy and paste start disabled; BefehleAktualisieren enables them later from the
    // selection and the clipboard.
    for (QAction* a : {Ausschneiden1, Kopieren1, Einfgen1})
        a->setEnabled(false); // until something is selected or copied
    Loeschen = NeueAktion(Bearbeiten1, QStringLiteral("&Löschen"), QStringLiteral("Markierte Objekte löschen"),
                          QKeySequence(Qt::CTRL | Qt::Key_D));
    Bearbeiten1->addSeparator();
    Allesauswaehlen1 = NeueAktion(Bearbeiten1, QStringLiteral("Alles aus&wählen"),
                                  QStringLiteral("Alle Objektel markieren"), QKeySequence(Qt::CTRL | Qt::Key_A));
    Neuzeichnen1 = NeueAktion(Bearbeiten1, QStringLiteral("&Neu zeichnen"), QStringLiteral("Modellfenster neu zeichnen"),
                              QKeySequence(Qt::CTRL | Qt::Key_N));
    // The shortcuts also work while the menu is not in the bar, as long as the editor has the focus.
    const QList<QAction*> mitTaste{Ausschneiden1, Kopieren1, Einfgen1, Loeschen, Allesauswaehlen1, Neuzeichnen1};
    addActions(mitTaste);
    for (QAction* a : mitTaste)
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    ErzeugeAnsichtMenu();

    PopupObjekt = new QMenu(this);
    PopupObjekt->setObjectName(QStringLiteral("PopupObjekt"));
    Bearbeiten2 = NeueAktion(PopupObjekt, QStringLiteral("Bearbeiten"));
    Namenndern1 = NeueAktion(PopupObjekt, QStringLiteral("Namen ändern"));
    PopupObjekt->addSeparator();
    Lschen1 = NeueAktion(PopupObjekt, QStringLiteral("Löschen"));

    PopupBearbeiten = new QMenu(this);
    PopupBearbeiten->setObjectName(QStringLiteral("PopupBearbeiten"));
    AllesAuswhlen1 = NeueAktion(PopupBearbeiten, QStringLiteral("Alles Auswählen"), QStringLiteral("Alle Objekte auswählen"));
    Neuzeichnen2 = NeueAktion(PopupBearbeiten, QStringLiteral("Neu zeichnen"), QStringLiteral("Modell neu zeichnen"));
    Lschen2 = NeueAktion(PopupBearbeiten, QStringLiteral("Löschen"), QStringLiteral("Ausgewählte Objekte löschen"));
    Einfgen2 = NeueAktion(PopupBearbeiten, QStringLiteral("Einfügen"),
                          QStringLiteral("Objekte aus der Zwischenablage an dieser Stelle einfügen"));
    PopupBearbeiten->addSeparator();
    Starten1 = NeueAktion(PopupBearbeiten, QStringLiteral("Starten"));
    Weiterrechnen1 = NeueAktion(PopupBearbeiten, QStringLiteral("Weiterrechnen"));
    Info1 = NeueAktion(PopupBearbeiten, QStringLiteral("Info"));

    // After any entry of the three menus the drawing area is repainted, so a command's drawing
    // shows without waiting for another event.
    auto fertig = [this] { Modell->update(); };
    // Both menu "Löschen" entries delete the selection through LoeschenClick, while the object
    // popup's entry goes to the core's own Loeschen1Click.
    connect(Loeschen, &QAction::triggered, this, [this] { LoeschenClick(); });
    connect(Lschen2, &QAction::triggered, this, [this] { LoeschenClick(); });
    connect(Lschen1, &QAction::triggered, this, [this] { Kern->Loeschen1Click(); });
    for (QAction* a : {Allesauswaehlen1, AllesAuswhlen1})
        connect(a, &QAction::triggered, this, [this] { Kern->Allesauswaehlen1Click(); });
    for (QAction* a : {Neuzeichnen1, Neuzeichnen2})
        connect(a, &QAction::triggered, this, [this] { Kern->Neuzeichnen1Click(); });
    connect(Bearbeiten2, &QAction::triggered, this, [this] { Kern->Bearbeiten2Click(); });
    connect(Ausschneiden1, &QAction::triggered, this, [this] { Ausschneiden(); });
    connect(Kopieren1, &QAction::triggered, this, [this] { Kopieren(); });
    connect(Einfgen1, &QAction::triggered, this, [this] { Einfuegen(); });
    // Pasting from the background popup uses the point of the last click in the drawing area, not
    // the current mouse position.
    connect(Einfgen2, &QAction::triggered, this, [this] { EinfuegenBei(Kern->LetzterKlick()); });
    // What can be pasted changes also when another program copies something.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { BefehleAktualisieren(); });
    connect(Namenndern1, &QAction::triggered, this, [this] { Kern->Namenaendern1Click(); });
    connect(Starten1, &QAction::triggered, this, [this] { Kern->Starten1Click(); });
    connect(Info1, &QAction::triggered, this, [this] { Kern->Info1Click(); });
    for (QMenu* m : {Bearbeiten1, PopupObjekt, PopupBearbeiten})
        connect(m, &QMenu::triggered, this, fertig);
}

void TModelleditor::ErzeugeAnsichtMenu()
{
    Ansicht1 = new QMenu(QStringLiteral("A&nsicht"), this);
    Ansicht1->setObjectName(QStringLiteral("Ansicht1"));
    Vergroessern1 = NeueAktion(Ansicht1, QStringLiteral("Ver&größern"), QStringLiteral("Modell größer zeigen"),
                               QKeySequence(Qt::CTRL | Qt::Key_Plus));
    // Ctrl+= is added because on many keyboard layouts the plus sign needs Shift.
    Vergroessern1->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    Verkleinern1 = NeueAktion(Ansicht1, QStringLiteral("Ver&kleinern"), QStringLiteral("Modell kleiner zeigen"),
                              QKeySequence(Qt::CTRL | Qt::Key_Minus));
    Originalgroesse1 = NeueAktion(Ansicht1, QStringLiteral("&Originalgröße"), QStringLiteral("Modell in 100 % zeigen"),
                                  QKeySequence(Qt::CTRL | Qt::Key_0));
    Einpassen1 = NeueAktion(Ansicht1, QStringLiteral("&Einpassen"), QStringLiteral("Ganzes Modell im Fenster zeigen"));
    const QList<QAction*> aktionen{Vergroessern1, Verkleinern1, Originalgroesse1, Einpassen1};
    // As with the edit menu, the actions are added to the editor so their shortcuts work whether
    // or not the menu is merged into the bar.
    addActions(aktionen);
    for (QAction* a : aktionen)
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Zoom entries give no anchor, so the model point in the middle of the viewport stays in
    // place.
    connect(Vergroessern1, &QAction::triggered, this, [this] { ZoomStufe(1); });
    connect(Verkleinern1, &QAction::triggered, this, [this] { ZoomStufe(-1); });
    connect(Originalgroesse1, &QAction::triggered, this, [this] { SetzeZoom(1.0); });
    connect(Einpassen1, &QAction::triggered, this, [this] { Einpassen(); });
}

platform::Druckvorlage TModelleditor::Druckinhalt()
{
    // Only the file name part of the path goes into the title, for example "Modell -
    // kreislauf.mdl"; an empty name gives "Unbenannt".
    const QString datei = Ctx.Dateiname.empty() ? QStringLiteral("Unbenannt")
                                                 : QFileInfo(QString::fromStdString(Ctx.Dateiname)).fileName();
    return {QStringLiteral("Modell - %1").arg(datei), ModellBild(*Ctx.Objekte)};
}

std::vector<platform::GruppenMenu> TModelleditor::MergedMenuList() const
{
    // Both menus are in group 1 of the main window's menu bar while this window is active.
    return {platform::GruppenMenu{1, Bearbeiten1}, platform::GruppenMenu{1, Ansicht1}};
}

// ---- commands of the main window -----------------------------------------------------------------

void TModelleditor::LoeschenClick()
{
    Kern->LoeschenClick();
}

void TModelleditor::Neuzeichnen1Click()
{
    // The core must take up the new model first, so that BenoetigteGroesse below already reflects
    // it when the area shrinks.
    Kern->ModellErsetzt();
    PasseGroesseAn(TAnpassung::Schrumpfen);
    ScrollBox1->horizontalScrollBar()->setValue(0);
    ScrollBox1->verticalScrollBar()->setValue(0);
    // The selection and paste state may differ for the new model, so the commands are brought up
    // to date.
    BefehleAktualisieren();
}

void TModelleditor::ModellWiederhergestellt()
{
    // An undo or redo keeps the scroll position and only lets the area grow, never shrink.
    Kern->ModellErsetzt();
    PasseGroesseAn(TAnpassung::NurWachsen);
}

namespace {

// The copied objects go to the clipboard under the program's own format; nothing copied leaves it
// as it was.
void LegeInAblage(const TAblage& ablage)
{
    if (ablage.empty())
        return;
    // QClipboard::setMimeData takes ownership of this object, so it is not deleted here.
    auto* daten = new QMimeData;
    // The model bytes are copied into the QByteArray, so the clipboard does not depend on `ablage`
    // afterwards.
    daten->setData(QString::fromLatin1(AblageFormat),
                   QByteArray(reinterpret_cast<const char*>(ablage.data()), static_cast<qsizetype>(ablage.size())));
    QGuiApplication::clipboard()->setMimeData(daten);
}

} // namespace

void TModelleditor::Kopieren()
{
    LegeInAblage(Kern->Kopieren());
}

void TModelleditor::Ausschneiden()
{
    LegeInAblage(Kern->Ausschneiden());
}

void TModelleditor::Einfuegen()
{
    std::optional<platform::TPoint> punkt;
    const QPoint maus = Modell->mapFromGlobal(QCursor::pos());
    // A point is passed only when the mouse is over the drawing area and inside the visible part
    // of the viewport; otherwise the core places the objects itself.
    if (Modell->underMouse() && ScrollBox1->viewport()->rect().contains(Modell->mapTo(ScrollBox1->viewport(), maus))) {
        const QPoint p = ModellPunkt(maus);
        punkt = platform::TPoint{p.x(), p.y()};
    }
    EinfuegenBei(punkt);
}

void TModelleditor::EinfuegenBei(std::optional<platform::TPoint> punkt)
{
    const QMimeData* daten = QGuiApplication::clipboard()->mimeData();
    // Nothing happens when the clipboard holds no data in the program's own format.
    if (!daten || !daten->hasFormat(QString::fromLatin1(AblageFormat)))
        return;
    const QByteArray bytes = daten->data(QString::fromLatin1(AblageFormat));
    Kern->Einfuegen(TAblage(bytes.begin(), bytes.end()), punkt);
}

bool TModelleditor::KannKopieren() const
{
    // Cutting and copying are possible exactly when the core has a selection.
    return Kern->EtwasAusgewaehlt();
}

bool TModelleditor::KannEinfuegen() const
{
    const QMimeData* daten = QGuiApplication::clipboard()->mimeData();
    return daten && daten->hasFormat(QString::fromLatin1(AblageFormat));
}

// ---- zoom and the size of the area ---------------------------------------------------------------

namespace {

// Steps for zooming in and out; the ends equal ZoomMin and ZoomMax.
constexpr double ZoomStufen[] = {0.1, 0.25, 0.5, 0.75, 1.0, 1.5, 2.0, 3.0, 4.0};

} // namespace

void TModelleditor::SetzeZoom(double zoom, std::optional<QPoint> anker)
{
    zoom = std::clamp(zoom, ZoomMin, ZoomMax);
    QScrollBar* h = ScrollBox1->horizontalScrollBar();
    QScrollBar* v = ScrollBox1->verticalScrollBar();
    const QPoint a = anker.value_or(ScrollBox1->viewport()->rect().center());
    // The model point under the anchor is computed with the old factor: at zoom 1 with the
    // horizontal bar at 100 and anchor x 50 it is model x 150.
    const QPointF modellpunkt((h->value() + a.x()) / FZoom, (v->value() + a.y()) / FZoom);
    FZoom = zoom;
    // The widget size is the canvas size times the new factor, rounded up: an 800 pixel wide
    // canvas at 0.75 gives 600.
    Modell->setFixedSize(static_cast<int>(std::ceil(Canvas->Width() * FZoom)),
                         static_cast<int>(std::ceil(Canvas->Height() * FZoom)));
    // Continuing the example at new zoom 2: model x 150 lands at 300, and the bar is set to 300 -
    // 50 = 250 so it is again under the anchor.
    h->setValue(static_cast<int>(std::lround(modellpunkt.x() * FZoom)) - a.x());
    v->setValue(static_cast<int>(std::lround(modellpunkt.y() * FZoom)) - a.y());
    // Calling the rename command again places the open name field over the label at the new scale.
    if (Kern->NamenBearbeiten())
        Kern->Namenaendern1Click(); // the field follows the label
    Modell->update();
}

void TModelleditor::ZoomStufe(int richtung, std::optional<QPoint> anker)
{
    // When no step lies beyond the current factor, `ziel` keeps FZoom, so zooming in at 4.0 or out
    // at 0.1 changes nothing.
    double ziel = FZoom;
    if (richtung > 0) {
        // Zooming in takes the first step above the current factor: from 1.0 that is 1.5; the 1e-9
        // keeps the current step itself from counting.
        for (double stufe : ZoomStufen)
            if (stufe > FZoom + 1e-9) {
                ziel = stufe;
                break;
            }
    } else {
        // Zooming out takes the last step below the current factor: from 1.0 that is 0.75, and
        // from a fitted 0.6 it is 0.5.
        for (double stufe : ZoomStufen)
            if (stufe < FZoom - 1e-9)
                ziel = stufe;
    }
    SetzeZoom(ziel, anker);
}

void TModelleditor::Einpassen()
{
    const platform::TPoint ausdehnung = ModellAusdehnung(*Ctx.Objekte, *Canvas);
    // A 20 pixel margin and at least 100 pixels each way: an extent of 580 x 380 becomes 600 x
    // 400.
    const double breite = std::max(100, ausdehnung.X + 20);
    const double hoehe = std::max(100, ausdehnung.Y + 20);
    // The maximum viewport size is the space without scroll bars, which is what a fully fitting
    // model needs.
    const QSize sicht = ScrollBox1->maximumViewportSize();
    // The smaller ratio fits both ways: a 900 x 500 viewport gives min(1.5, 1.25) = 1.25, which
    // SetzeZoom then clamps to the allowed range.
    SetzeZoom(std::min(sicht.width() / breite, sicht.height() / hoehe), QPoint(0, 0));
    ScrollBox1->horizontalScrollBar()->setValue(0);
    ScrollBox1->verticalScrollBar()->setValue(0);
}

QPoint TModelleditor::ModellPunkt(QPointF punkt) const
{
    // Floor maps every screen pixel to the model pixel it shows: at zoom 2, x 7.9 gives 3;
    // negative positions are clamped to 0.
    return QPoint(std::max(0, static_cast<int>(std::floor(punkt.x() / FZoom))),
                  std::max(0, static_cast<int>(std::floor(punkt.y() / FZoom))));
}

platform::TRect TModelleditor::ModellBereich(const QRect& r) const
{
    // Without scaling the rectangle maps one to one; otherwise 2 extra model pixels each way cover
    // pixels that the scaled view draws from next to the edge.
    const int rand = FZoom == 1.0 ? 0 : 2;
    // Example at zoom 2: widget pixels 10 to 19 give model left floor(10 / 2) - 2 = 3 and right
    // ceil(20 / 2) + 2 = 12.
    return platform::TRect{static_cast<int>(std::floor(r.left() / FZoom)) - rand,
                           static_cast<int>(std::floor(r.top() / FZoom)) - rand,
                           static_cast<int>(std::ceil((r.right() + 1) / FZoom)) + rand,
                           static_cast<int>(std::ceil((r.bottom() + 1) / FZoom)) + rand};
}

std::optional<platform::TRect> TModelleditor::SichtbarerBereich() const
{
    // The viewport's top left corner in drawing area coordinates plus the viewport size is the
    // part of the area currently on screen.
    const QRect sicht(Modell->mapFrom(ScrollBox1->viewport(), QPoint(0, 0)), ScrollBox1->viewport()->size());
    // The intersection drops the viewport space beside the area when it is smaller than the
    // viewport at low zoom.
    return ModellBereich(sicht.intersected(Modell->rect()));
}

void TModelleditor::PasseGroesseAn(TAnpassung anpassung)
{
    const platform::TPoint noetig = Kern->BenoetigteGroesse();
    int breite = noetig.X;
    int hoehe = noetig.Y;
    if (anpassung == TAnpassung::NurWachsen) {
        // Growing in steps keeps the area still while an object is moved a little near the edge.
        if (breite <= Canvas->Width() && hoehe <= Canvas->Height())
            return;
        // When growing, both sides get FlaechenRand beyond the need, but neither ever falls below
        // the current size.
        breite = std::max(Canvas->Width(), breite + FlaechenRand);
        hoehe = std::max(Canvas->Height(), hoehe + FlaechenRand);
    }
    // With Schrumpfen the canvas takes exactly the needed size, so it also becomes smaller; only
    // an unchanged size is skipped.
    if (breite == Canvas->Width() && hoehe == Canvas->Height())
        return;
    Canvas->SetSize(breite, hoehe);
    // Canvas, core and picture are updated in this order before SetzeZoom resizes the widget to
    // the new canvas size, keeping the top left model point in place.
    Kern->SetzeGroesse(breite, hoehe);
    Kern->Paint();
    SetzeZoom(FZoom, QPoint(0, 0));
}

// ---- keys ----------------------------------------------------------------------------------------

bool TModelleditor::Taste(QKeyEvent* e)
{
    // The keypad flag is removed so arrow keys of the number pad count as plain arrow keys.
    const Qt::KeyboardModifiers mod = e->modifiers() & ~Qt::KeypadModifier;
    // Shift moves the selection 10 model pixels per key press instead of 1.
    const int schritt = (mod & Qt::ShiftModifier) ? 10 : 1;
    // Any modifier other than Shift, such as Ctrl, leaves the key to shortcuts and the scroll box.
    if (mod & ~Qt::ShiftModifier)
        return false;
    switch (e->key()) {
    case Qt::Key_Escape:
        // Escape cancels what the core is doing and takes the focus back from the name field.
        Kern->Abbrechen();
        Modell->setFocus();
        return true;
    case Qt::Key_Delete:
        LoeschenClick();
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        if (!Kern->EtwasAusgewaehlt())
            return false; // the scroll box scrolls
        // Left and right set only dx, up and down only dy, so each key moves along one axis.
        const int dx = e->key() == Qt::Key_Left ? -schritt : e->key() == Qt::Key_Right ? schritt : 0;
        const int dy = e->key() == Qt::Key_Up ? -schritt : e->key() == Qt::Key_Down ? schritt : 0;
        Kern->VerschiebeAuswahl(dx, dy);
        return true;
    }
    default:
        return false;
    }
}

void TModelleditor::keyPressEvent(QKeyEvent* e)
{
    // Only Escape is taken here; every other key goes to QWidget's default handling.
    if (e->key() == Qt::Key_Escape && Taste(e))
        return;
    QWidget::keyPressEvent(e);
}

// ---- events ------------------------------------------------------------------------------------

void TModelleditor::WerkzeugClick(int werkzeug)
{
    // Forwards the clicked tool number, which is the button's id in the group.
    Kern->WerkzeugClick(werkzeug);
}

void TModelleditor::ModellMaus(QMouseEvent* e)
{
    // The position is converted to model pixels before any core call, so the core never sees the
    // zoom factor.
    const QPoint p = ModellPunkt(e->position());
    const TShiftState shift = ShiftVon(e->modifiers());
    TMausTaste taste;
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        // No other button is held, so the release of a running gesture went elsewhere (to a
        // dialog or a popup): end that gesture before this press starts the next.
        if (Kern->GesteLaeuft() && (e->buttons() & ~e->button()) == Qt::NoButton)
            Kern->GesteAbbrechen();
        if (TasteVon(e->button(), taste))
            Kern->MouseDown(taste, shift, p.x(), p.y());
        break;
    case QEvent::MouseButtonDblClick:
        // The double click comes before the press of its second click, as the gestures expect.
        if (e->button() == Qt::LeftButton)
            Kern->DblClick();
        // Every mapped button reports a press here, while only the left button also reports a
        // double click.
        if (TasteVon(e->button(), taste))
            Kern->MouseDown(taste, shift, p.x(), p.y());
        break;
    case QEvent::MouseMove:
        // Moves are forwarded with or without a pressed button, as mouse tracking is on.
        Kern->MouseMove(shift, p.x(), p.y());
        break;
    case QEvent::MouseButtonRelease:
        if (TasteVon(e->button(), taste))
            Kern->MouseUp(taste, shift, p.x(), p.y());
        break;
    default:
        break;
    }
    // The event is accepted in every case, so no mouse event goes on to the scroll area.
    e->accept();
}

void TModelleditor::EditNameKeyPress(QKeyEvent* e)
{
    // Return and Enter both reach the core as the same single key value, which confirms the name.
    char key = 13;
    Kern->EditNameKeyPress(key);
    e->accept();
}

bool TModelleditor::eventFilter(QObject* objekt, QEvent* e)
{
    // The viewport only receives presses where the drawing area does not cover it, that is beside
    // or below the area.
    if (objekt == ScrollBox1->viewport() && e->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(e);
        TMausTaste taste;
        if (TasteVon(m->button(), taste)) {
            // Objects made there would lie outside the drawing area: keep the point on its edge.
            QPoint p = ModellPunkt(Modell->mapFrom(ScrollBox1->viewport(), m->position().toPoint()));
            // Example at zoom 1 on an 800 pixel wide canvas: a press at x 900 becomes model x 799.
            p.setX(std::clamp(p.x(), 0, Canvas->Width() - 1));
            p.setY(std::clamp(p.y(), 0, Canvas->Height() - 1));
            Kern->MouseDown(taste, ShiftVon(m->modifiers()), p.x(), p.y());
            // The scroll box sees no release (it has no handler for one): end the press here.
            Kern->MouseUp(taste, ShiftVon(m->modifiers()), p.x(), p.y());
        }
        // Every press on the viewport is consumed, including unmapped buttons, so the scroll area
        // never handles it itself.
        return true;
    }
    return QWidget::eventFilter(objekt, e);
}

// ---- ModelleditorHost --------------------------------------------------------------------------

void TModelleditor::SetzeCursor(TEditorCursor cursor)
{
    // Each of the core's three cursors maps to the matching Qt cursor on the drawing area only.
    switch (cursor) {
    case TEditorCursor::crDefault:
        Modell->setCursor(Qt::ArrowCursor);
        break;
    case TEditorCursor::crHandPoint:
        Modell->setCursor(Qt::PointingHandCursor);
        break;
    case TEditorCursor::crCross:
        Modell->setCursor(Qt::CrossCursor);
        break;
    }
}

void TModelleditor::ZeigePopup(TEditorPopup popup, platform::TPoint punkt)
{
    // The chosen menu is remembered for LetztesPopup.
    Popup = popup == TEditorPopup::PopupObjekt ? PopupObjekt : PopupBearbeiten;
    // Whether pasting is possible is checked again each time, since the clipboard may have changed
    // since the last update.
    Einfgen2->setEnabled(KannEinfuegen());
    // The core gives the point in model pixels; it is scaled by FZoom into drawing area pixels
    // before it is mapped to the screen.
    Popup->popup(Modell->mapToGlobal(QPoint(static_cast<int>(punkt.X * FZoom), static_cast<int>(punkt.Y * FZoom))));
}

void TModelleditor::ZeichenflaecheGeaendert()
{
    // Only a repaint is scheduled; paintEvent then asks the core for the damaged part.
    Modell->update();
}

void TModelleditor::SetzeModellGeaendert()
{
    // Sets the main window's change flag in the context.
    Ctx.Aenderungen.SetzeGeaendert();
}

void TModelleditor::WerkzeugGewechselt(int werkzeug)
{
    // setChecked does not emit clicked, so checking the button here does not send the tool back to
    // the core.
    if (QAbstractButton* b = Werkzeuge->button(werkzeug))
        b->setChecked(true);
}

void TModelleditor::ZeigeNamenfeld(const platform::TRect& r, const std::string& textUtf8)
{
    // The model rectangle is scaled into drawing area pixels, since the field is a child of that
    // widget.
    auto skaliert = [this](int wert) { return static_cast<int>(std::lround(wert * FZoom)); };
    // At least 8 x 6 pixels keep the field usable at small zoom factors.
    EditName->setGeometry(skaliert(r.Left), skaliert(r.Top), std::max(8, skaliert(r.Right - r.Left)),
                          std::max(6, skaliert(r.Bottom - r.Top)));
    QFont font = EditName->font();
    // The 11 pixel font follows the zoom with at least 4 pixels: at 0.25, 11 x 0.25 = 2.75 rounds
    // to 3 and becomes 4.
    font.setPixelSize(std::max(4, skaliert(11)));
    EditName->setFont(font);
    EditName->setText(QString::fromStdString(textUtf8));
    EditName->show();
    // Raising keeps the field above other children of the drawing area.
    EditName->raise();
    // All text is selected and the field takes the focus, so typing replaces the old name at once.
    EditName->selectAll();
    EditName->setFocus(Qt::OtherFocusReason);
}

void TModelleditor::VersteckeNamenfeld()
{
    EditName->hide();
}

std::string TModelleditor::NamenfeldText() const
{
    // Returns the field's text as UTF-8 for the core.
    return EditName->text().toStdString();
}

void TModelleditor::Starten()
{
    // Both "Starten" and "Info" are handled by the main window.
    Haupt.Starten1Click();
}

void TModelleditor::Modellinfo()
{
    Haupt.Modellinfo1Click();
}

void TModelleditor::ModellVeraendert(const std::string& aktion)
{
    // Reports a model change, named by `aktion`, through the context.
    MeldeAenderung(Ctx, aktion);
}

void TModelleditor::BefehleAktualisieren()
{
    // Growing comes first because the command that triggered this may have moved or added objects
    // near the edge.
    PasseGroesseAn(TAnpassung::NurWachsen);
    const bool kopieren = KannKopieren();
    Ausschneiden1->setEnabled(kopieren);
    Kopieren1->setEnabled(kopieren);
    Einfgen1->setEnabled(KannEinfuegen());
    // The main window then updates its own commands.
    Haupt.BefehleAktualisieren();
}

void TModelleditor::NimmVerlaufAktionen(QAction* rueckgaengig, QAction* wiederholen)
{
    // The entries go before the first existing action, giving the order undo, redo, separator,
    // then "&Ausschneiden"; on an empty menu they are appended.
    QAction* erste = Bearbeiten1->actions().value(0);
    Bearbeiten1->insertAction(erste, rueckgaengig);
    Bearbeiten1->insertAction(erste, wiederholen);
    Bearbeiten1->insertSeparator(erste);
}

} // namespace vorlenz
