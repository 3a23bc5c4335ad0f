/*
 * The main window: it builds the speed bar, the MDI client area with its child windows, the status
 * line and the menus. Most commands are handed on to the Befehle callbacks, to the
 * window-independent command functions, or to the model editor through ModelleditorBefehle, and
 * the window reports back through its HauptfensterPort methods. Shared state lives in Ctx: the
 * change tracker drives the title, the history drives the undo and redo commands, and Simuliere
 * performs a run. Laufe wraps every run: it shows the gauge, filters the application's events and
 * lets LaufAnhalten poll for a stop between steps.
 */
#include "app/ui/MainForm.h"

#include "app/AppContext.h"
#include "app/Aenderungen.h"
#include "app/MainGeometry.h"
#include "app/ui/SpeedIcons.h"
#include "batch/ui/Sensitivitaet.h"
#include "history/Verlauf.h"
#include "platform/Messages.h"
#include "platform/qt/Drucken.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QScreen>
#include <QStatusTipEvent>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace vorlenz {

// ---- TSpeedButton -------------------------------------------------------------------------------

TSpeedButton::TSpeedButton(QWidget* parent) : QToolButton(parent)
{
    // Clicking a speed button does not take the keyboard focus from the window being worked in.
    setFocusPolicy(Qt::NoFocus);
    setIconSize(QSize(ui::SpeedIconGroesse, ui::SpeedIconGroesse));
}

void TSpeedButton::SetzeHint(const QString& hint)
{
    // "Simulation anhalten (Esc)|Laufende Simulation anhalten" gives the tooltip before the bar
    // and the status text after it. "Neu|" gives an empty status text. Without a bar, both get the
    // whole text.
    const qsizetype strich = hint.indexOf(QLatin1Char('|'));
    if (strich < 0) {
        setToolTip(hint);
        LangHint = hint;
        return;
    }
    setToolTip(hint.left(strich));
    LangHint = hint.mid(strich + 1);
}

bool TSpeedButton::event(QEvent* e)
{
    // The status line shows the long part also when it is empty, so it is sent on every entry.
    if (e->type() == QEvent::Enter) {
        // The status tip event is not handled by the button, so it travels up to TMainForm::event,
        // which puts it in the status line.
        QStatusTipEvent tip(LangHint);
        QCoreApplication::sendEvent(this, &tip);
    } else if (e->type() == QEvent::Leave) {
        // Leaving sends an empty tip, which clears the status line.
        QStatusTipEvent tip{QString()};
        QCoreApplication::sendEvent(this, &tip);
    }
    return QToolButton::event(e);
}

// ---- TMainForm ----------------------------------------------------------------------------------

TMainForm::TMainForm(AppContext& ctx, QWidget* parent) : QMainWindow(parent), Ctx(ctx)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowIcon(ui::ProgrammIcon());

    auto* mitte = new QWidget(this);
    auto* spalte = new QVBoxLayout(mitte);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    // The speed bar and the status line are made with the main window as parent, then moved into
    // the central column below.
    ErzeugeSpeedBar();
    Mdi = new QMdiArea(mitte);
    Mdi->setObjectName(QStringLiteral("ClientArea"));
    Mdi->setBackground(QColor(128, 128, 128));
    // Must come before FormCreate, which hides the gauge that this call creates inside the status
    // line.
    ErzeugeStatusLine();
    SpeedBar->setParent(mitte);
    StatusLine->setParent(mitte);
    spalte->addWidget(SpeedBar);
    spalte->addWidget(Mdi, 1);
    spalte->addWidget(StatusLine);
    setCentralWidget(mitte);

    // The menus must exist before BefehleAktualisieren, which sets the text and state of their
    // actions.
    ErzeugeMenus();
    FormCreate();
    setAcceptDrops(true);
    // The title follows every change of the modified state. The lambda captures this, so the
    // destructor ends the subscription first.
    StandFolger = Ctx.Aenderungen.Folge([this](TMarke) { AktualisiereTitel(); });
    AktualisiereTitel();
    BefehleAktualisieren();
}

TMainForm::~TMainForm()
{
    // Ends the change subscription before this window is destroyed, so no later change calls back
    // into it.
    Ctx.Aenderungen.Beende(StandFolger);
    // The merger and the editor's close filter must stop before the children go.
    Merge.reset();
    if (EditorFenster)
        EditorFenster->removeEventFilter(this);
}

void TMainForm::FormCreate()
{
    // Starts as an unnamed, unmodified model.
    Ctx.HatDateiname = false;
    Ctx.Aenderungen.SetzeUnveraendert();
    Ctx.Dateiname.clear();
    Gauge1->hide();

    // Used only when there is no primary screen.
    QSize bildschirm(1024, 768);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        bildschirm = screen->size();
    const FensterGeometrie g = HauptfensterGeometrie(bildschirm.width(), bildschirm.height());
    move(g.Left, g.Top);
    resize(g.Width, g.Height);

    ShowHint(QStringLiteral("Vorlenz 2.0"));
}

namespace {

struct Eintrag {
    // Pointer to the TMainForm member that receives the created action.
    QAction* TMainForm::*Feld;
    // A null Name marks a separator; the other fields are then unused.
    const char* Name;
    const char* Caption;
    const char* Hint;
    QKeySequence Shortcut;
    bool Enabled;
    // Null means the action is created without a connection.
    void (TMainForm::*Handler)();
};

} // namespace

void TMainForm::ErzeugeMenus()
{
    auto neuesMenu = [this](const char* name, const char* caption) {
        auto* menu = new QMenu(QString::fromUtf8(caption), this);
        menu->setObjectName(QString::fromUtf8(name));
        return menu;
    };
    auto fuelle = [this](QMenu* menu, std::initializer_list<Eintrag> eintraege) {
        for (const Eintrag& e : eintraege) {
            if (!e.Name) {
                menu->addSeparator();
                continue;
            }
            auto* a = new QAction(QString::fromUtf8(e.Caption), this);
            a->setObjectName(QString::fromUtf8(e.Name));
            a->setStatusTip(QString::fromUtf8(e.Hint));
            a->setShortcut(e.Shortcut);
            a->setEnabled(e.Enabled);
            if (e.Handler)
                connect(a, &QAction::triggered, this, [this, h = e.Handler] { (this->*h)(); });
            menu->addAction(a);
            // Stores the action in its member, so the handlers can later find it by name, for
            // example EditUndoItem.
            this->*(e.Feld) = a;
        }
    };
    const Eintrag trenner{nullptr, nullptr, nullptr, nullptr, {}, false, nullptr};
    using T = TMainForm;

    DateiMenu = neuesMenu("Datei1", "&Datei");
    fuelle(DateiMenu, {
        {&T::FileNewItem, "FileNewItem", "&Neu", "Eine neue Datei erzeugen", {}, true, &T::FileNew},
        {&T::FileOpenItem, "FileOpenItem", "&Öffnen...", "Eine bestehende Datei öffnen", {}, true, &T::FileOpen},
        {&T::FileSaveItem, "FileSaveItem", "&Speichern", "Aktuelle Datei speichern", {}, true, &T::FileSave},
        {&T::FileSaveAsItem, "FileSaveAsItem", "Speichern &Unter...", "Aktuelle Datei unter neuem Namen speichern",
         {}, true, &T::FileSaveAs},
        trenner,
        {&T::FilePrintItem, "FilePrintItem", "&Drucken", "Aktuelle Datei drucken", {}, true, &T::FilePrint},
        {&T::FilePrintSetupItem, "FilePrintSetupItem", "Drucker&einrichtung...", "Druckereinrichtung ändern", {},
         true, &T::FilePrintSetup},
        trenner,
        {&T::FileExitItem, "FileExitItem", "&Beenden", "Diese Anwendung beenden", {}, true, &T::FileExit},
    });

    // The ways of writing the model for other programs, after the saving commands.
    ExportierenMenu = neuesMenu("Exportieren1", "&Exportieren");
    // Inserts before the action that follows "Speichern Unter...", which is the separator. The
    // export submenu thus sits between the saving commands and printing. An index past the end
    // gives nullptr, and the submenu is then appended.
    DateiMenu->insertMenu(DateiMenu->actions().value(DateiMenu->actions().indexOf(FileSaveAsItem) + 1),
                          ExportierenMenu);
    ModellbildItem = ExportierenMenu->addAction(QStringLiteral("&Modellbild..."));
    ModellbildItem->setObjectName(QStringLiteral("ModellbildItem"));
    ModellbildItem->setStatusTip(QStringLiteral("Das Modell als Bild speichern (PNG, SVG oder PDF)"));
    connect(ModellbildItem, &QAction::triggered, this, &TMainForm::ModellbildExportieren);
    XmileItem = ExportierenMenu->addAction(QStringLiteral("&XMILE..."));
    XmileItem->setObjectName(QStringLiteral("XmileItem"));
    XmileItem->setStatusTip(QStringLiteral("Das Modell für andere Modellierungsprogramme speichern (XMILE 1.0)"));
    connect(XmileItem, &QAction::triggered, this, &TMainForm::XmileExportieren);

    BearbeitenMenu = neuesMenu("Edit1", "&Bearbeiten");
    fuelle(BearbeitenMenu, {
        {&T::EditUndoItem, "EditUndoItem", "Rückgängig", "Letzte Änderung des Modells zurücknehmen",
         QKeySequence(Qt::CTRL | Qt::Key_Z), false, &T::EditUndo},
        {&T::EditRedoItem, "EditRedoItem", "Wiederholen", "Zurückgenommene Änderung wiederholen",
         QKeySequence(Qt::CTRL | Qt::Key_Y), false, &T::EditRedo},
        trenner,
        {&T::EditCutItem, "EditCutItem", "&Ausschneiden", "Markiertes Element löschen",
         QKeySequence(Qt::CTRL | Qt::Key_X), false, &T::EditCut},
        {&T::EditCopyItem, "EditCopyItem", "&Kopieren", "Markiertes Element in Zwischenablage kopieren",
         QKeySequence(Qt::CTRL | Qt::Key_C), false, &T::EditCopy},
        {&T::EditPasteItem, "EditPasteItem", "&Einfügen", "Inhalt der Zwischenablage einfügen",
         QKeySequence(Qt::CTRL | Qt::Key_V), false, &T::EditPaste},
    });

    SimulationMenu = neuesMenu("Simulation1", "&Simulation");
    fuelle(SimulationMenu, {
        {&T::Starten1, "Starten1", "&Starten", "Simulation starten", {}, true, &T::Starten1Click},
        // There is no continue-simulation operation; the item stays without an action.
        {&T::Weiterrechnen1, "Weiterrechnen1", "&Weiterrechnen", "Simulation weiterrechnen", {}, true, nullptr},
        {&T::Sensitivitaet1, "Sensitivitaet1", "S&ensitivität...",
         "Viele Läufe mit veränderten Parametern: Median und Bänder", {}, true, &T::Sensitivitaet1Click},
        trenner,
        {&T::Numerik1, "Numerik1", "Numerik", "Simulationszeit und Rechenverfahren einstellen", {}, true,
         &T::Numerik1Click},
        {&T::Modellinfo1, "Modellinfo1", "&Modellinfo", "Text für zusätzliche Informationen eingeben", {}, true,
         &T::Modellinfo1Click},
        trenner,
        {&T::Einstellungen, "Einstellungen", "Einstellungen", "Programmeinstellungen verändern", {}, true,
         &T::EinstellungenClick},
    });

    AusgabeMenu = neuesMenu("Ausgabe1", "&Ausgabe");
    fuelle(AusgabeMenu, {
        {&T::Zeitdiagramm1, "Zeitdiagramm1", "&Zeitdiagramm", "Neues Zeitdiagramm erzeugen", {}, true,
         &T::Zeitdiagramm1Click},
        // The menu item does what the speed button "Phasendiagramm" does.
        {&T::Phasendiagramm1, "Phasendiagramm1", "&Phasendiagramm", "Neues Phasendiagramm erzeugen", {}, true,
         &T::PhasendiagrammClick},
        {&T::Tabelle1, "Tabelle1", "&Tabelle", "Neue Ausgabetabelle erzeugen", {}, true, &T::TabelleButtonClick},
        trenner,
        {&T::Gleichungen1, "Gleichungen1", "&Gleichungen", "Simulationgleichungen anzeigen", {}, true,
         &T::GleichungButtonClick},
        trenner,
        {&T::LaufBehalten1, "LaufBehalten1", "Lauf &behalten",
         "Aktuellen Lauf gestrichelt zum Vergleich behalten", {}, true, &T::LaufBehalten1Click},
        {&T::LaufEntfernen1, "LaufEntfernen1", "Behaltenen Lauf &entfernen", "Vergleichslauf entfernen", {}, true,
         &T::LaufEntfernen1Click},
    });

    FensterMenu = neuesMenu("Window1", "&Fenster");
    fuelle(FensterMenu, {
        {&T::WindowTileItem, "WindowTileItem", "&Nebeneinander", "Alle Fenster nebeneinander anordnen", {}, true,
         &T::WindowTile},
        {&T::WindowCascadeItem, "WindowCascadeItem", "&Übereinander", "Alle Fenster übereinander anordnen", {},
         true, &T::WindowCascade},
        {&T::WindowArrangeItem, "WindowArrangeItem", "&Symbole anordnen", "Alle Symbole anordnen", {}, true,
         &T::WindowArrange},
    });
    connect(FensterMenu, &QMenu::aboutToShow, this, &TMainForm::AktualisiereFenstermenu);

    HilfeMenu = neuesMenu("Help1", "&Hilfe");
    fuelle(HilfeMenu, {
        {&T::HelpContentsItem, "HelpContentsItem", "&Inhalt", "Inhaltsübersicht der Hilfe anzeigen", {}, true,
         &T::HelpContents},
        {&T::HelpSearchItem, "HelpSearchItem", "&Suchen...", "Hilfe zu einem Thema suchen", {}, true,
         &T::HelpSearch},
        {&T::HelpHowToUseItem, "HelpHowToUseItem", "&Hilfe benutzen", "Hilfe zur Benutzung des Hilfesystems", {},
         true, &T::HelpHowToUse},
        trenner,
        {&T::HelpAboutItem, "HelpAboutItem", "Inf&o...", "Programminformationen anzeigen", {}, true,
         &T::HelpAbout},
    });

    // Redo also answers to Ctrl+Shift+Z besides Ctrl+Y.
    EditRedoItem->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    // Undo and redo work wherever the focus is in the window, whichever child's menu is shown.
    for (QAction* a : {EditUndoItem, EditRedoItem}) {
        a->setShortcutContext(Qt::WindowShortcut);
        // Adding the actions to the window itself keeps their shortcuts active while the
        // Bearbeiten menu is not in the menu bar.
        addAction(a);
    }

    MenusMitGruppe = {{0, DateiMenu}, {1, BearbeitenMenu}, {2, SimulationMenu},
                      {2, AusgabeMenu}, {8, FensterMenu}, {9, HilfeMenu}};
    // The merger takes over the menu bar: it shows these menus with their group numbers and
    // follows the active MDI child.
    Merge = std::make_unique<platform::MenuMerge>(*menuBar());
    Merge->SetzeEigeneMenus(MenusMitGruppe);
    Merge->FolgeAktivemFenster(*Mdi);
}

void TMainForm::ErzeugeSpeedBar()
{
    SpeedBar = new QFrame(this);
    SpeedBar->setObjectName(QStringLiteral("SpeedBar"));
    static_cast<QFrame*>(SpeedBar)->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SpeedBar->setFixedHeight(SpeedBarHoehe);
    QFont schrift = SpeedBar->font();
    schrift.setPointSize(8);
    schrift.setBold(true);
    SpeedBar->setFont(schrift);

    struct Knopf {
        const char* Name;
        int X;
        const char* Hint;
        bool Enabled;
        ui::SpeedSymbol Symbol;
        bool MitGrauBild;
        void (TMainForm::*Handler)();
    };
    using S = ui::SpeedSymbol;
    using T = TMainForm;
    // X positions in pixels within the bar; the larger steps leave gaps between the groups of
    // buttons.
    const Knopf knoepfe[] = {
        {"SpeedButton1", 8, "Neu|", true, S::Neu, true, &T::FileNew},
        {"SpeedButton2", 32, "Öffnen|", true, S::Oeffnen, true, &T::FileOpen},
        {"SpeedButton3", 56, "Speichern|", true, S::Speichern, true, &T::FileSave},
        {"SpeedButton4", 84, "Drucken|", true, S::Drucken, true, &T::FilePrint},
        {"SpeedButton5", 112, "Ausschneiden|", false, S::Ausschneiden, true, &T::EditCut},
        {"SpeedButton6", 136, "Kopieren|", false, S::Kopieren, true, &T::EditCopy},
        {"SpeedButton7", 160, "Einfügen|", false, S::Einfuegen, true, &T::EditPaste},
        {"SpeedButton12", 190, "Simulation starten|", true, S::Starten, false, &T::Starten1Click},
        {"SpeedButton13", 214, "Numerik|", true, S::Numerik, false, &T::Numerik1Click},
        {"SpeedButton14", 238, "Information|", true, S::Information, false, &T::Modellinfo1Click},
        {"SpeedButton15", 276, "Zeitdiagramm|", true, S::Zeitdiagramm, false, &T::Zeitdiagramm1Click},
        {"SpeedButton16", 300, "Phasendiagramm|", true, S::Phasendiagramm, false, &T::PhasendiagrammClick},
        {"TabelleButton", 324, "Tabelle|", true, S::Tabelle, false, &T::TabelleButtonClick},
        {"GleichungButton", 348, "Gleichungen|", true, S::Gleichungen, false, &T::GleichungButtonClick},
        {"SpeedButton11", 380, "Hilfeinhalt|", true, S::Hilfe, false, &T::HelpContents},
        {"UndoButton", 410, "Rückgängig|", false, S::Rueckgaengig, true, &T::EditUndo},
        {"RedoButton", 434, "Wiederholen|", false, S::Wiederholen, true, &T::EditRedo},
    };
    // The stop button is kept out of SpeedButtons, so BefehleAktualisieren never changes it; only
    // Laufe enables it, for the length of a run.
    AnhaltenButton = new TSpeedButton(SpeedBar);
    AnhaltenButton->setObjectName(QStringLiteral("AnhaltenButton"));
    AnhaltenButton->setGeometry(464, 4, 25, 25);
    AnhaltenButton->SetzeHint(QStringLiteral("Simulation anhalten (Esc)|Laufende Simulation anhalten"));
    {
        QPixmap bild(ui::SpeedIconGroesse, ui::SpeedIconGroesse);
        bild.fill(Qt::transparent);
        QPainter maler(&bild);
        // A red square inset by a quarter of the icon size on each side.
        const int rand = ui::SpeedIconGroesse / 4;
        maler.fillRect(rand, rand, ui::SpeedIconGroesse - 2 * rand, ui::SpeedIconGroesse - 2 * rand, QColor(200, 0, 0));
        AnhaltenButton->setIcon(QIcon(bild));
    }
    AnhaltenButton->setEnabled(false);
    connect(AnhaltenButton, &QToolButton::clicked, this, &TMainForm::AnhaltenClick);
    for (const Knopf& k : knoepfe) {
        auto* b = new TSpeedButton(SpeedBar);
        b->setObjectName(QString::fromUtf8(k.Name));
        b->setGeometry(k.X, 4, 25, 25);
        b->SetzeHint(QString::fromUtf8(k.Hint));
        b->setIcon(ui::SpeedIcon(k.Symbol, k.MitGrauBild));
        b->setEnabled(k.Enabled);
        if (k.Handler)
            connect(b, &QToolButton::clicked, this, [this, h = k.Handler] { (this->*h)(); });
        SpeedButtons.push_back(b);
    }
    // The undo and redo buttons are the last two entries of the table; moving them elsewhere
    // breaks these two lookups.
    RedoButton = SpeedButtons.back();
    UndoButton = SpeedButtons[SpeedButtons.size() - 2];
}

void TMainForm::ErzeugeStatusLine()
{
    StatusLine = new QLabel(this);
    StatusLine->setObjectName(QStringLiteral("StatusLine"));
    StatusLine->setFixedHeight(StatusLineHoehe);
    StatusLine->setFrameStyle(QFrame::Panel | QFrame::Raised);
    StatusLine->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    StatusLine->setIndent(4);
    QFont schrift = StatusLine->font();
    schrift.setPointSize(8);
    schrift.setBold(false);
    StatusLine->setFont(schrift);
    QPalette farben = StatusLine->palette();
    farben.setColor(QPalette::WindowText, Qt::black);
    StatusLine->setPalette(farben);

    // The gauge is a child of the status line. Laufe moves it to its horizontal place before each
    // run.
    Gauge1 = new QProgressBar(StatusLine);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    Gauge1->setTextVisible(true);
    Gauge1->setAlignment(Qt::AlignCenter);
    Gauge1->setStyleSheet(QStringLiteral("QProgressBar { background-color: black; color: white; border: none; }"
                                         "QProgressBar::chunk { background-color: blue; }"));
    Gauge1->setGeometry(0, GaugeOben, GaugeBreite, GaugeHoehe);
}

void TMainForm::AktualisiereTitel()
{
    // "modelle/teich.vlz" gives "Vorlenz 2.0 - teich.vlz". The "[*]" marker shows only while
    // setWindowModified is true.
    const QString name = Ctx.Dateiname.empty() ? QStringLiteral("Unbenannt")
                                                : QFileInfo(QString::fromStdString(Ctx.Dateiname)).fileName();
    setWindowTitle(QStringLiteral("Vorlenz 2.0 - %1[*]").arg(name));
    setWindowModified(Ctx.Aenderungen.Geaendert());
}

void TMainForm::ShowHint(const QString& hint)
{
    StatusLine->setText(hint);
}

bool TMainForm::event(QEvent* e)
{
    // Status tips from menu actions and speed buttons are shown in the status line here. Returning
    // true stops QMainWindow from handling them itself.
    if (e->type() == QEvent::StatusTip) {
        ShowHint(static_cast<QStatusTipEvent*>(e)->tip());
        return true;
    }
    return QMainWindow::event(e);
}

// Returns true for an event to be swallowed during a run.
bool TMainForm::FilterWaehrendLauf(QEvent* e)
{
    // A message of the run is answered as usual; being modal it keeps the other windows quiet.
    if (QApplication::activeModalWidget())
        return false;
    switch (e->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
            AnhaltenGewuenscht = true;
        // Every other key press is swallowed too, so no shortcut or typing reaches a window during
        // the run.
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        // The stop button alone takes clicks; the test is by screen position since the event
        // passes the window before it reaches the button.
        const QPoint p = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
        const QRect knopf(AnhaltenButton->mapToGlobal(QPoint(0, 0)), AnhaltenButton->size());
        // Swallows clicks everywhere except on the stop button, which receives its click and calls
        // AnhaltenClick.
        return !knopf.contains(p);
    }
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Drop:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    case QEvent::Close:
        // No window closes under a running run: the run still hands its steps to it.
        e->ignore();
        return true;
    // Paint, timer and other events pass, so the windows still repaint while processEvents runs.
    default:
        return false;
    }
}

bool TMainForm::eventFilter(QObject* objekt, QEvent* e)
{
    // During a run this filter is installed on the whole application, so it sees the events of
    // every object, not just the editor.
    if (SimulationLaeuft && FilterWaehrendLauf(e))
        return true;
    // The model editor lives for the whole run: closing it only lays it down as an icon.
    if (objekt == EditorFenster && e->type() == QEvent::Close) {
        e->ignore();
        EditorFenster->showMinimized();
        return true;
    }
    return QMainWindow::eventFilter(objekt, e);
}

void TMainForm::closeEvent(QCloseEvent* e)
{
    // Closing the frame asks like "Beenden" does, which has asked already when it closes it.
    if (Schliessen == TSchliessen::MitFrage &&
        FrageVorVerwerfen(Ctx, [this] { return SpeichereModell(); }, TextDateiSpeichern) == TVerwerfen::Abgebrochen) {
        e->ignore();
        return;
    }
    e->accept();
}

namespace {

// The one local file a drag carries, or an empty text.
QString GezogeneDatei(const QMimeData* daten)
{
    // Several files, a remote URL or no URL at all give an empty text, and the drop is then
    // refused.
    if (!daten || !daten->hasUrls() || daten->urls().size() != 1 || !daten->urls().constFirst().isLocalFile())
        return {};
    return daten->urls().constFirst().toLocalFile();
}

} // namespace

void TMainForm::dragEnterEvent(QDragEnterEvent* e)
{
    if (!GezogeneDatei(e->mimeData()).isEmpty())
        e->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* e)
{
    const QString pfad = GezogeneDatei(e->mimeData());
    // Without an open-file callback, the drop is not accepted.
    if (pfad.isEmpty() || !Befehle.OeffneDatei)
        return;
    e->acceptProposedAction();
    // The question about unsaved changes is asked once the drag has ended.
    QMetaObject::invokeMethod(
        this,
        [this, datei = pfad.toStdString()] {
            // The title is refreshed afterwards, because opening the file changes Ctx.Dateiname.
            Befehle.OeffneDatei(datei);
            AktualisiereTitel();
        },
        Qt::QueuedConnection);
}

QMdiSubWindow* TMainForm::ErzeugeModelleditor(QWidget* editor)
{
    EditorFenster = Mdi->addSubWindow(editor);
    EditorFenster->installEventFilter(this);
    // Null when the widget does not implement ModelleditorBefehle. The editing commands then do
    // nothing.
    Editor = dynamic_cast<ModelleditorBefehle*>(editor);
    // From the frame's outer size: a 1728 x 972 frame gives an editor of 1555 x 778 at (10, 10).
    const FensterGeometrie g = ModelleditorGeometrie(frameGeometry().width(), frameGeometry().height());
    EditorFenster->setGeometry(g.Left, g.Top, g.Width, g.Height);
    editor->show();
    EditorFenster->show();
    BefehleAktualisieren();
    return EditorFenster;
}

QMdiSubWindow* TMainForm::ZeigeKindfenster(QWidget* fenster)
{
    // A window that gave itself a size keeps it inside the frame; the frame alone would take the
    // layout's much smaller hint.
    const bool eigeneGroesse = fenster->testAttribute(Qt::WA_Resized);
    const QSize groesse = fenster->size();
    QMdiSubWindow* sub = Mdi->addSubWindow(fenster);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    fenster->show();
    sub->show();
    if (eigeneGroesse) {
        // The difference between the frame and its widget is the frame's own border and title.
        // That difference is added to the wanted size, so the widget keeps the size it gave
        // itself.
        sub->resize(sub->size() - fenster->size() + groesse);
        // The frame found a free place for the smaller size; the window must still be seen whole.
        const QSize flaeche = Mdi->viewport()->size();
        // Shifts the window left and up until its right and bottom edges are inside the area. A
        // window larger than the area goes to 0.
        const int x = std::max(0, std::min(sub->x(), flaeche.width() - sub->width()));
        const int y = std::max(0, std::min(sub->y(), flaeche.height() - sub->height()));
        sub->move(x, y);
    }
    Mdi->setActiveSubWindow(sub);
    return sub;
}

void TMainForm::AktualisiereFenstermenu()
{
    // The window entries from the previous opening are removed first, so the list always matches
    // the current children.
    for (QAction* a : FensterListe) {
        FensterMenu->removeAction(a);
        delete a;
    }
    FensterListe.clear();
    const QList<QMdiSubWindow*> fenster = Mdi->subWindowList(QMdiArea::CreationOrder);
    if (fenster.isEmpty())
        return;
    FensterListe.push_back(FensterMenu->addSeparator());
    int nummer = 1;
    for (QMdiSubWindow* sub : fenster) {
        QString text = sub->windowTitle();
        // A literal "&" in a title is doubled so that it is not taken as a mnemonic.
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // Only the first nine entries get a number key, &1 to &9.
        if (nummer < 10)
            text = QStringLiteral("&%1 %2").arg(nummer).arg(text);
        ++nummer;
        QAction* a = FensterMenu->addAction(text);
        a->setCheckable(true);
        a->setChecked(sub == Mdi->activeSubWindow());
        connect(a, &QAction::triggered, this, [this, sub] {
            // The window may have closed since the menu was built.
            if (Mdi->subWindowList().contains(sub))
                Mdi->setActiveSubWindow(sub);
        });
        FensterListe.push_back(a);
    }
}

// ---- HauptfensterPort ---------------------------------------------------------------------------

bool TMainForm::OeffnenDialog(std::string& dateiname)
{
    QFileDialog dlg(this, QStringLiteral("Öffnen"));
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    // Models of other tools are imported (app/FileCommands).
    dlg.setNameFilters({QStringLiteral("Alle Modelle (*.vlz *.xmile *.stmx *.itmx *.mdl)"),
                        QStringLiteral("Modelldatei (*.vlz)"), QStringLiteral("XMILE-Modell (*.xmile *.stmx *.itmx)"),
                        QStringLiteral("Textmodell (*.mdl)")});
    dlg.setDefaultSuffix(QStringLiteral("vlz"));
    // Starts in the folder of the current file, otherwise in the examples folder when one is set.
    if (!Ctx.Dateiname.empty())
        dlg.setDirectory(QFileInfo(QString::fromStdString(Ctx.Dateiname)).absolutePath());
    else if (!Beispielordner.isEmpty())
        dlg.setDirectory(Beispielordner);
    if (!Beispielordner.isEmpty())
        dlg.setSidebarUrls(dlg.sidebarUrls() << QUrl::fromLocalFile(Beispielordner));
    // A cancelled dialog leaves dateiname unchanged.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return false;
    dateiname = dlg.selectedFiles().constFirst().toStdString();
    return true;
}

bool TMainForm::SpeichernDialog(std::string& dateiname)
{
    QFileDialog dlg(this, QStringLiteral("Modelldatei speichern"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    // The save command asks about overwriting an existing file itself.
    dlg.setOption(QFileDialog::DontConfirmOverwrite);
    dlg.setNameFilter(QStringLiteral("Modelldatei (*.vlz)"));
    dlg.setDefaultSuffix(QStringLiteral("vlz"));
    // Proposes the current file, so Enter saves under the same name and folder.
    if (!Ctx.Dateiname.empty())
        dlg.selectFile(QString::fromStdString(Ctx.Dateiname));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return false;
    dateiname = dlg.selectedFiles().constFirst().toStdString();
    return true;
}

void TMainForm::EditorNeuzeichnen()
{
    if (Editor)
        Editor->Neuzeichnen1Click();
}

void TMainForm::ModellfensterSchliessen()
{
    // Every child except the model editor is closed.
    for (QMdiSubWindow* sub : Mdi->subWindowList())
        if (sub != EditorFenster)
            sub->close();
    // Closed windows leave the list of output windows when they are deleted, before the next run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TMainForm::EditorWiederhergestellt()
{
    if (Editor)
        Editor->ModellWiederhergestellt();
}

void TMainForm::HauptfensterSchliessen()
{
    // Lets closeEvent accept without asking a second time. MitFrage is restored afterwards, so a
    // later close from the frame asks again.
    Schliessen = TSchliessen::Bestaetigt;
    close();
    Schliessen = TSchliessen::MitFrage;
}

// ---- handlers -----------------------------------------------------------------------------------

void TMainForm::FileNew()
{
    // The title and the commands are refreshed whether the user went on or cancelled.
    vorlenz::FileNew(Ctx, *this, [this] { return SpeichereModell(); });
    AktualisiereTitel();
    BefehleAktualisieren();
}

void TMainForm::FileOpen()
{
    if (Befehle.FileOpen)
        Befehle.FileOpen();
    AktualisiereTitel();
    BefehleAktualisieren();
}

void TMainForm::FileSave()
{
    SpeichereModell();
}

bool TMainForm::SpeichereModell()
{
    // Counts as not saved when no save callback is set, so a question about unsaved changes then
    // stops its command.
    const bool gespeichert = Befehle.FileSave && Befehle.FileSave();
    AktualisiereTitel();
    return gespeichert;
}

void TMainForm::FileSaveAs()
{
    if (Befehle.FileSaveAs)
        Befehle.FileSaveAs();
    AktualisiereTitel();
}

void TMainForm::ModellbildExportieren()
{
    if (Befehle.ModellbildExportieren)
        Befehle.ModellbildExportieren();
}

void TMainForm::XmileExportieren()
{
    if (Befehle.XmileExportieren)
        Befehle.XmileExportieren();
}

void TMainForm::FilePrint()
{
    // The active window; with all of them laid down as icons, the model.
    QMdiSubWindow* aktiv = Mdi->activeSubWindow();
    // With no active child, the model editor is printed.
    if (!aktiv)
        aktiv = EditorFenster;
    DruckeFenster(aktiv ? aktiv->widget() : nullptr);
}

void TMainForm::DruckeFenster(QWidget* fenster)
{
    // Only windows that implement Druckbar can be printed; any other window, or none, only gets a
    // note in the status line.
    auto* druckbar = dynamic_cast<platform::Druckbar*>(fenster);
    if (!druckbar) {
        ShowHint(QStringLiteral("Dieses Fenster kann nicht gedruckt werden."));
        return;
    }
    // The printer is made once and shared with FilePrintSetup, so the page settings chosen there
    // apply to later prints.
    if (!Drucker)
        Drucker = platform::NeuerDrucker();
    platform::Druckvorschau(druckbar->Druckinhalt(), *Drucker, this, [this] {
        Ctx.Messages.MessageDlg("Das Drucken ist fehlgeschlagen.", platform::TMsgDlgType::mtError, platform::mbOK);
    });
}

void TMainForm::FilePrintSetup()
{
    if (!Drucker)
        Drucker = platform::NeuerDrucker();
    QPageSetupDialog dlg(Drucker.get(), this);
    dlg.exec();
}

void TMainForm::FileExit()
{
    // The window is closed by the command through HauptfensterSchliessen, and only when the user
    // did not cancel.
    vorlenz::FileExit(Ctx, *this, [this] { return SpeichereModell(); });
}

void TMainForm::EditCut()
{
    if (Editor)
        Editor->Ausschneiden();
    BefehleAktualisieren();
}

void TMainForm::EditCopy()
{
    if (Editor)
        Editor->Kopieren();
    BefehleAktualisieren();
}

void TMainForm::EditPaste()
{
    if (Editor)
        Editor->Einfuegen();
    BefehleAktualisieren();
}

void TMainForm::EditUndo()
{
    vorlenz::Rueckgaengig(Ctx, *this);
    BefehleAktualisieren();
}

void TMainForm::EditRedo()
{
    vorlenz::Wiederholen(Ctx, *this);
    BefehleAktualisieren();
}

void TMainForm::BefehleAktualisieren()
{
    // Ctx.Verlauf must already be set when the constructor runs, since the constructor calls this
    // method.
    const bool rueck = Ctx.Verlauf->KannRueckgaengig();
    const bool wieder = Ctx.Verlauf->KannWiederholen();
    EditUndoItem->setText(QString::fromStdString(RueckgaengigText(Ctx)));
    EditRedoItem->setText(QString::fromStdString(WiederholenText(Ctx)));
    EditUndoItem->setEnabled(rueck);
    EditRedoItem->setEnabled(wieder);
    UndoButton->setEnabled(rueck);
    RedoButton->setEnabled(wieder);
    // The buttons show the same text as the menu items.
    UndoButton->setToolTip(EditUndoItem->text());
    RedoButton->setToolTip(EditRedoItem->text());

    const bool kopieren = Editor && Editor->KannKopieren();
    const bool einfuegen = Editor && Editor->KannEinfuegen();
    EditCutItem->setEnabled(kopieren);
    EditCopyItem->setEnabled(kopieren);
    EditPasteItem->setEnabled(einfuegen);
    for (TSpeedButton* b : SpeedButtons) {
        // The buttons are found by the object names from ErzeugeSpeedBar's table; renaming them
        // there would leave these buttons unchanged.
        if (b->objectName() == QLatin1String("SpeedButton5") || b->objectName() == QLatin1String("SpeedButton6"))
            b->setEnabled(kopieren);
        else if (b->objectName() == QLatin1String("SpeedButton7"))
            b->setEnabled(einfuegen);
    }
}

void TMainForm::Numerik1Click()
{
    // Without a callback, the command does nothing and reports no change.
    if (!Befehle.Numerik1Click)
        return;
    Befehle.Numerik1Click();
    MeldeAenderung(Ctx, "Numerik");
    BefehleAktualisieren();
}

void TMainForm::Modellinfo1Click()
{
    if (!Befehle.Modellinfo1Click)
        return;
    Befehle.Modellinfo1Click();
    MeldeAenderung(Ctx, "Modellinfo");
    BefehleAktualisieren();
}

void TMainForm::EinstellungenClick()
{
    if (Befehle.EinstellungenClick)
        Befehle.EinstellungenClick();
}

void TMainForm::HelpAbout()
{
    if (Befehle.HelpAbout)
        Befehle.HelpAbout();
}

void TMainForm::Ausgabebefehl(const std::function<QWidget*()>& neuesFenster)
{
    // No new window opens during a run, and none opens when AusgabeMoeglich has told the user
    // there is nothing to show.
    if (SimulationLaeuft || !AusgabeMoeglich(Ctx))
        return;
    // A factory may return no window; the run below starts anyway.
    if (neuesFenster)
        if (QWidget* fenster = neuesFenster())
            ZeigeKindfenster(fenster);
    // Every output command starts a run, so the new window is filled at once.
    Starten1Click();
}

void TMainForm::Zeitdiagramm1Click()
{
    Ausgabebefehl(Befehle.NeuesZeitdiagramm);
}

void TMainForm::PhasendiagrammClick()
{
    Ausgabebefehl(Befehle.NeuesPhasendiagramm);
}

void TMainForm::TabelleButtonClick()
{
    Ausgabebefehl(Befehle.NeueTabelle);
}

void TMainForm::GleichungButtonClick()
{
    if (!Befehle.NeueGleichungen)
        return;
    // The equations window only shows text, so no run is started.
    if (QWidget* fenster = Befehle.NeueGleichungen())
        ZeigeKindfenster(fenster);
}

void TMainForm::LaufBehalten1Click()
{
    if (Befehle.LaufBehalten)
        Befehle.LaufBehalten();
}

void TMainForm::LaufEntfernen1Click()
{
    if (Befehle.LaufEntfernen)
        Befehle.LaufEntfernen();
}

void TMainForm::Starten1Click()
{
    Laufe([this](const Fortschritt& fortschritt) {
        // Without a simulator, the run shows and hides the gauge but computes nothing.
        if (Ctx.Simuliere)
            Ctx.Simuliere(fortschritt);
    });
}

void TMainForm::Sensitivitaet1Click()
{
    if (SimulationLaeuft)
        return;
    const auto auswahl = batch::ui::FrageSensitivitaet(this, Ctx);
    if (!auswahl)
        return;
    QWidget* fenster = nullptr;
    // The result window is captured by reference and shown only after Laufe has returned and the
    // event filter is gone.
    Laufe([&](const Fortschritt& fortschritt) {
        fenster = batch::ui::RechneSensitivitaet(Ctx, *auswahl, fortschritt, Ctx.LaufAnhalten);
    });
    if (fenster)
        ZeigeKindfenster(fenster);
}

void TMainForm::Laufe(const std::function<void(const std::function<void(int)>& fortschritt)>& lauf)
{
    // A run is not re-entered: a message box of the simulator must not start a second one.
    if (SimulationLaeuft)
        return;
    // Places the gauge from the frame's current width: 1728 wide with a 150-wide gauge gives a
    // left edge of 1548.
    Gauge1->move(GaugeLinks(frameGeometry().width(), Gauge1->width()), GaugeOben);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Gauge1->show();
    Gauge1->setValue(0);
    SimulationLaeuft = true;

    // Gauge and cursor are restored however the run ends.
    struct Aufraeumen {
        TMainForm& F;
        ~Aufraeumen()
        {
            F.Gauge1->setValue(0);
            QApplication::restoreOverrideCursor();
            F.Gauge1->hide();
            F.SimulationLaeuft = false;
        }
    } aufraeumen{*this};

    AnhaltenGewuenscht = false;
    AnhaltenButton->setEnabled(true);
    qApp->installEventFilter(this);
    QElapsedTimer uhr;
    uhr.start();
    // Between steps the window answers some 25 times a second: it repaints, the output windows
    // show their curves and rows so far, and the stop button and Escape reach the run.
    Ctx.LaufAnhalten = [this, &uhr] {
        // Events are processed at most every 40 ms, about 25 times a second, so polling between
        // steps costs little.
        if (uhr.elapsed() >= 40) {
            uhr.restart();
            QApplication::processEvents();
        }
        return AnhaltenGewuenscht;
    };
    struct LaufEnde {
        TMainForm& F;
        ~LaufEnde()
        {
            qApp->removeEventFilter(&F);
            F.Ctx.LaufAnhalten = {};
            F.AnhaltenButton->setEnabled(false);
        }
    } laufEnde{*this};

    lauf([this](int prozent) {
        // Out-of-range values are clamped: 130 shows 100 and -5 shows 0.
        Gauge1->setValue(std::clamp(prozent, 0, 100));
        // Repaints at once, since queued events are processed only every 40 ms.
        Gauge1->repaint();
    });
    // The flag outlives the run, so it tells a stopped run from one that went through.
    if (AnhaltenGewuenscht)
        ShowHint(QStringLiteral("Simulation angehalten: die bis dahin berechneten Werte bleiben erhalten."));
}

void TMainForm::AnhaltenClick()
{
    // Outside a run the click does nothing; during a run only the filter lets it through.
    if (SimulationLaeuft)
        AnhaltenGewuenscht = true;
}

void TMainForm::WindowTile()
{
    // Tiles within the frame's client area: cells too small for a window's least size overlap
    // rather than pushing the frame beyond the screen.
    const QList<QMdiSubWindow*> alle = Mdi->subWindowList(QMdiArea::CreationOrder);
    QList<QMdiSubWindow*> fenster;
    // Minimized and hidden windows keep their place and get no cell.
    for (QMdiSubWindow* sub : alle)
        if (sub->isVisible() && !sub->isMinimized())
            fenster.push_back(sub);
    if (fenster.isEmpty())
        return;
    const QRect flaeche = Mdi->viewport()->rect();
    const FensterKachel k = Kachelung(static_cast<int>(fenster.size()), flaeche.width(), flaeche.height());
    for (int i = 0; i < fenster.size(); ++i) {
        QMdiSubWindow* sub = fenster[i];
        if (sub->isMaximized())
            sub->showNormal();
        // In a 900 x 600 area, 5 windows get 300 x 300 cells. A window with a least width of 350
        // takes 350; the fifth window (i = 4) lands at column 1, row 1, which is (300, 300).
        const int w = std::min(std::max(k.Breite, sub->minimumWidth()), flaeche.width());
        const int h = std::min(std::max(k.Hoehe, sub->minimumHeight()), flaeche.height());
        // Shifts a cell that was widened to a window's least size back inside the area instead of
        // letting it run over the right or bottom edge.
        const int x = std::min((i % k.Spalten) * k.Breite, std::max(0, flaeche.width() - w));
        const int y = std::min((i / k.Spalten) * k.Hoehe, std::max(0, flaeche.height() - h));
        sub->setGeometry(x, y, w, h);
    }
}

void TMainForm::WindowCascade()
{
    Mdi->cascadeSubWindows();
}

void TMainForm::WindowArrange()
{
    // Lays the minimized windows side by side along the bottom edge, filling rows upwards.
    const int breite = Mdi->viewport()->width();
    int x = 0;
    int y = Mdi->viewport()->height();
    for (QMdiSubWindow* sub : Mdi->subWindowList(QMdiArea::CreationOrder)) {
        if (!sub->isMinimized())
            continue;
        const QSize groesse = sub->size();
        // A new row starts only when the row already holds an icon and the next would pass the
        // right edge. Icons 160 wide in a 400-wide area make rows of two.
        if (x > 0 && x + groesse.width() > breite) {
            x = 0;
            y -= groesse.height();
        }
        // y is the bottom of the current row, so the icon's top lies its own height above it.
        sub->move(x, y - groesse.height());
        x += groesse.width();
    }
}

void TMainForm::HelpContents()
{
    vorlenz::HelpContents(Ctx);
}

void TMainForm::HelpSearch()
{
    vorlenz::HelpSearch(Ctx);
}

void TMainForm::HelpHowToUse()
{
    vorlenz::HelpHowToUse(Ctx);
}

} // namespace vorlenz
