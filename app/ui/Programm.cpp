/*
 * Wires up the whole program. The constructor builds the context, the simulator and the main
 * window, creates the long-lived dialogs as children of the main window, hands the window its
 * command callbacks and starts a recovery timer. Members are initialised in declaration order, so
 * the services and canvas exist before Ctx takes them, and Ctx exists before the simulator and
 * output environment take references into it. Recovery has three parts: a timer copies a modified
 * model, a return to the unchanged state removes the copy, and BieteWiederherstellungAn offers
 * copies left by an earlier run.
 */
#include "app/ui/Programm.h"

#include "app/Aenderungen.h"
#include "app/FileCommands.h"
#include "app/Wiederherstellung.h"
#include "model/ObjektListe.h"
#include "platform/ObjectStream.h"
#include "app/ui/AboutBox.h"
#include "app/ui/MainForm.h"
#include "app/ui/ModellInfoDlg.h"
#include "app/ui/OptionenDlg.h"
#include "editor/ui/Modellbild.h"
#include "editor/ui/Modelleditor.h"
#include "editor/ui/ObjektDialog.h"
#include "editor/ui/TabEditForm.h"
#include "output/ui/GraphForm.h"
#include "output/ui/TabForm.h"
#include "simulation/NumerikSettings.h"
#include "simulation/Simulator.h"
#include "simulation/ui/Gleichungen.h"
#include "simulation/ui/NumerikDlg.h"

#include <QDir>
#include <QStandardPaths>
#include <QTimer>

#include <ctime>
#include <unistd.h>
#include <QFileDialog>
#include <QFileInfo>

namespace vorlenz {

// The drawing area's size (ModellBreite, ModellHoehe) comes with the model editor's header.

TProgramm::TProgramm(const ModelleditorFabrik& editorFabrik, platform::MessageService* messages)
    : Messages(messages ? *messages : QtMessages),
      Random(platform::RandomSource::FromClock()),
      ModellCanvas(ModellBreite, ModellHoehe),
      Ctx(Messages, Help, Random, ModellCanvas),
      Simulator(std::make_unique<TSimulator>(*Ctx.Objekte, *Ctx.Parser, *Ctx.Numerik, Messages, Ctx.Ausgabefenster)),
      Ausgabe{*Ctx.Objekte, *Ctx.Numerik, Messages, Ctx.Ausgabefenster, [this] { return Ctx.Dateiname; }, {}}
{
    Help.HelpFile = Hilfedatei;
    // The context can start a run without knowing the simulator; each run gets the context's stop
    // flag LaufAnhalten.
    Ctx.Simuliere = [this](const Fortschritt& fortschritt) { Simulator->Simuliere(fortschritt, Ctx.LaufAnhalten); };

    Main = std::make_unique<TMainForm>(Ctx);
    // An empty factory, or one that returns null, leaves the main window without an editor;
    // ErzeugeModelleditor is only called with a real widget.
    QWidget* editor = editorFabrik ? editorFabrik(*Main, Ctx) : nullptr;
    if (editor)
        Main->ErzeugeModelleditor(editor);

    // The dialogs that edit one object; the table editor's first window is made last, below.
    Tabellen = new TTabellenEditoren(*Ctx.Objekte, Messages, Main.get());
    ObjektDialog = new TObjektDialog(*Ctx.Objekte, *Ctx.Parser, Messages, &Help, Tabellen, Main.get());
    // Only an editor that is a TModelleditor gets the undo and redo actions, the dialogs and the
    // redraw hooks. Any other widget is used as it is.
    if (auto* modelleditor = qobject_cast<TModelleditor*>(editor)) {
        modelleditor->NimmVerlaufAktionen(Main->EditUndoItem, Main->EditRedoItem);
        modelleditor->SetzeObjektDialog(ObjektDialog);
        modelleditor->SetzeTabellenEditor(Tabellen);
        // A dialog opened from the equations listing changes what the model shows too ("?").
        auto neuzeichnen = [modelleditor] { modelleditor->Gesten().Neuzeichnen1Click(); };
        // Runs after the object dialog closes. It takes the same steps as after a table is saved,
        // and only the change label differs.
        ObjektDialog->NachSchliessen = [this, neuzeichnen] {
            neuzeichnen();
            MeldeAenderung(Ctx, "Bearbeiten");
            Main->BefehleAktualisieren();
        };
        Tabellen->Gespeichert = [this, neuzeichnen] {
            neuzeichnen();
            MeldeAenderung(Ctx, "Tabelle bearbeiten");
            Main->BefehleAktualisieren();
        };
    }

    AboutBox = new TAboutBox(Main.get());
    NumerikDlg = new TNumerikDlg(*Ctx.Numerik, Messages, &Help, Main.get());
    ModellInfo = new TModellInfo(Ctx.ModellInfo, &Help, Main.get());
    OptionenDlg = new TOptionenDlg(&Help, Main.get());
    Tabellen->Aktuell();

    // SetzeBefehle moves these callbacks into Main. Main is reset in the destructor before the
    // other members go, so no callback runs on a destroyed TProgramm.
    HauptfensterBefehle befehle;
    befehle.FileOpen = [this] { vorlenz::FileOpen(Ctx, *Main); };
    befehle.FileSave = [this] { return vorlenz::FileSave(Ctx, *Main); };
    befehle.FileSaveAs = [this] { return vorlenz::FileSaveAs(Ctx, *Main); };
    befehle.ModellbildExportieren = [this] { ModellbildExportieren(); };
    befehle.XmileExportieren = [this] { XmileExportieren(); };
    befehle.HelpAbout = [this] { AboutBox->exec(); };
    befehle.Numerik1Click = [this] { NumerikDlg->exec(); };
    befehle.Modellinfo1Click = [this] { ModellInfo->exec(); };
    befehle.OeffneDatei = [this](const std::string& pfad) { OeffneModell(pfad); };
    befehle.EinstellungenClick = [this] { OptionenDlg->exec(); };
    // Output windows; each shows its own selection dialog while it is created.
    auto umgebung = [this] {
        return TAusgabeUmgebung{*Ctx.Objekte, *Ctx.Numerik, Messages, Ctx.Ausgabefenster,
                                [this] { return Ctx.Dateiname; }, {}};
    };
    befehle.NeuesZeitdiagramm = [umgebung]() -> QWidget* { return new TGraphForm(umgebung()); };
    befehle.NeuesPhasendiagramm = [umgebung]() -> QWidget* { return new TPhaseForm(umgebung()); };
    befehle.NeueTabelle = [this, umgebung]() -> QWidget* {
        auto* tabelle = new TTabForm(umgebung());
        // The connection has Main as its context object, so it ends when either the table window
        // or the main window is destroyed.
        QObject::connect(tabelle, &TTabForm::DruckenGewuenscht, Main.get(), [this, tabelle] { Main->DruckeFenster(tabelle); });
        return tabelle;
    };
    // The listing edits its objects with the object dialog and the table editor in use.
    auto bearbeiter = std::make_shared<THostBearbeiter>(ObjektDialog, Tabellen);
    befehle.NeueGleichungen = [this, bearbeiter]() -> QWidget* {
        return new TGleichungen(*Ctx.Objekte, bearbeiter.get());
    };
    // Every open output window that can compare runs keeps or drops its kept run.
    const auto jedesFenster = [this](void (RunComparison::*tu)()) {
        for (TAusgabeFenster* f : Ctx.Ausgabefenster.Alle())
            if (auto* v = dynamic_cast<RunComparison*>(f))
                (v->*tu)();
    };
    befehle.LaufBehalten = [jedesFenster] { jedesFenster(&RunComparison::BehalteLauf); };
    befehle.LaufEntfernen = [jedesFenster] { jedesFenster(&RunComparison::EntferneLauf); };
    Main->SetzeBefehle(std::move(befehle));

    // Recovery: a copy while the model is modified, none once it is saved, replaced or the program
    // ends cleanly.
    Sicherung = std::make_unique<TWiederherstellung>(Wiederherstellungsordner(), static_cast<long>(::getpid()));
    // When the change state returns to Unveraendert, the remembered bytes are cleared and the copy
    // removed. The next modification then writes a fresh copy.
    Ctx.Aenderungen.Folge([this](TMarke marke) {
        if (marke == TMarke::Unveraendert) {
            LetzteSicherung.clear();
            Sicherung->Entferne();
        }
    });
    // The timer is a child of the main window, so it is deleted with the window and stops before
    // the rest of the program is torn down.
    auto* timer = new QTimer(Main.get());
    timer->setInterval(SicherungsAbstandMs);
    QObject::connect(timer, &QTimer::timeout, Main.get(), [this] { SichereWiederherstellung(); });
    timer->start();
}

std::string TProgramm::Wiederherstellungsordner()
{
    // An empty or relative XDG_STATE_HOME is ignored. For example, XDG_STATE_HOME=state gives
    // <home>/.local/state/vorlenz.
    QString basis = qEnvironmentVariable("XDG_STATE_HOME");
    if (basis.isEmpty() || !QDir::isAbsolutePath(basis))
        basis = QStandardPaths::writableLocation(QStandardPaths::HomeLocation) + QStringLiteral("/.local/state");
    return (basis + QStringLiteral("/vorlenz")).toStdString();
}

void TProgramm::SichereWiederherstellung()
{
    if (!Ctx.Aenderungen.Geaendert())
        return;
    std::vector<std::uint8_t> modell = ModellBytes(Ctx);
    // Nothing is written when the bytes equal the last copy and that copy still exists. If the
    // copy is gone, the same bytes are written again.
    if (modell == LetzteSicherung && Sicherung->HatKopie())
        return;
    // A failed copy is tried again at the next tick; the user's work is still in the window.
    if (Sicherung->Sichere(modell, Ctx.Dateiname) == 0)
        LetzteSicherung = std::move(modell);
}

namespace {

std::string Zeitpunkt(std::time_t zeit)
{
    std::tm t{};
    ::localtime_r(&zeit, &t);
    // 32 bytes hold "dd.mm.yyyy hh:mm", which is 16 characters plus the terminator.
    char text[32];
    std::strftime(text, sizeof text, "%d.%m.%Y %H:%M", &t);
    return text;
}

} // namespace

void TProgramm::BieteWiederherstellungAn()
{
    // Only the first copy returned is offered. Just that one is removed at the end, whether the
    // user accepts, declines or the load fails; the others in the list stay.
    const std::vector<TVerwaisteKopie> kopien = Sicherung->Verwaiste();
    if (kopien.empty())
        return;
    const TVerwaisteKopie& kopie = kopien.front();
    // Strips the directory: "/a/b/m.vor" gives "m.vor". With no '/', find_last_of returns npos,
    // npos + 1 wraps to 0, and the whole name is kept.
    const std::string name =
        kopie.Dateiname.empty() ? std::string("Unbenannt") : kopie.Dateiname.substr(kopie.Dateiname.find_last_of('/') + 1);
    const std::string frage = "Das Modell " + name + " wurde nicht gespeichert, als Vorlenz zuletzt beendet wurde.\n\r" +
                              "Die Wiederherstellungskopie vom " + Zeitpunkt(kopie.Zeit) + " laden?";
    if (Messages.MessageDlg(frage, platform::TMsgDlgType::mtConfirmation, platform::mbYesNo) ==
        platform::TModalResult::mrYes) {
        // Read into a fresh model, so that a damaged copy leaves the window as it is.
        Ctx.Objekte->LoescheAlle();
        // Settings and info lines are loaded into locals and reach the context only when loading
        // succeeds.
        NumerikSettings numerik = *Ctx.Numerik;
        std::vector<std::string> info;
        int fehlernummer = 0;
        const TLadeFehler fehler = LadeModellDatei(kopie.Modell, *Ctx.Objekte, numerik, info, &fehlernummer);
        if (fehler == TLadeFehler::Keiner) {
            *Ctx.Numerik = numerik;
            Ctx.ModellInfo = std::move(info);
            Ctx.Dateiname = kopie.Dateiname;
            Ctx.HatDateiname = !kopie.Dateiname.empty();
            // Undo starts from the restored model, which is not in its file.
            BeginneVerlauf(Ctx);
            // The recovered model counts as unsaved, so the recovery timer copies it again.
            Ctx.Aenderungen.SetzeGeaendert();
        } else {
            Ctx.Objekte->LoescheAlle();
            Messages.MessageDlg(LadeFehlerText(fehler, fehlernummer), platform::TMsgDlgType::mtError, platform::mbOK);
        }
        // Redraw and title update happen in both branches, since the object list changed either
        // way.
        Main->EditorNeuzeichnen();
        Main->AktualisiereTitel();
    }
    TWiederherstellung::Entferne(kopie);
}

namespace {

// The main window, except that the open dialog answers with a given file.
class DateiStattDialog : public HauptfensterPort {
public:
    DateiStattDialog(HauptfensterPort& fenster, std::string pfad) : Fenster(fenster), Pfad(std::move(pfad)) {}
    // Shows nothing and answers true, as if the user had confirmed the given path.
    bool OeffnenDialog(std::string& dateiname) override
    {
        dateiname = Pfad;
        return true;
    }
    // Every other request goes on to the real window.
    bool SpeichernDialog(std::string& dateiname) override { return Fenster.SpeichernDialog(dateiname); }
    void EditorNeuzeichnen() override { Fenster.EditorNeuzeichnen(); }
    void HauptfensterSchliessen() override { Fenster.HauptfensterSchliessen(); }

private:
    HauptfensterPort& Fenster;
    std::string Pfad;
};

} // namespace

void TProgramm::ModellbildExportieren()
{
    QFileDialog dlg(Main.get(), QStringLiteral("Modellbild exportieren"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setNameFilters({QStringLiteral("PNG-Bild (*.png)"), QStringLiteral("SVG-Grafik (*.svg)"),
                        QStringLiteral("PDF-Dokument (*.pdf)")});
    dlg.setDefaultSuffix(QStringLiteral("png"));
    // Keeps the default suffix in step with the chosen filter. For "SVG-Grafik (*.svg)", the part
    // after "*." is "svg)", and the part before ')' is "svg".
    QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, [&dlg](const QString& filter) {
        dlg.setDefaultSuffix(filter.section(QLatin1String("*."), 1).section(QLatin1Char(')'), 0, 0));
    });
    // Suggests the model's name without directory or suffix: "/m/lotka.vor" proposes "lotka".
    if (!Ctx.Dateiname.empty())
        dlg.selectFile(QFileInfo(QString::fromStdString(Ctx.Dateiname)).completeBaseName());
    // Cancel, or a dialog without a selected file, does nothing.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    // An empty string means success; otherwise it is the message shown.
    const QString fehler = SchreibeModellbild(*Ctx.Objekte, dlg.selectedFiles().constFirst());
    if (!fehler.isEmpty())
        Messages.MessageDlg(fehler.toStdString(), platform::TMsgDlgType::mtError, platform::mbOK);
}

void TProgramm::XmileExportieren()
{
    QFileDialog dlg(Main.get(), QStringLiteral("Als XMILE exportieren"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setNameFilter(QStringLiteral("XMILE-Modell (*.xmile)"));
    dlg.setDefaultSuffix(QStringLiteral("xmile"));
    if (!Ctx.Dateiname.empty())
        dlg.selectFile(QFileInfo(QString::fromStdString(Ctx.Dateiname)).completeBaseName());
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    vorlenz::XmileExportieren(Ctx, dlg.selectedFiles().constFirst().toStdString());
}

void TProgramm::OeffneModell(const std::string& pfad)
{
    // The wrapper lives on the stack and refers to *Main, so it serves only this one call.
    DateiStattDialog fenster(*Main, pfad);
    vorlenz::FileOpen(Ctx, fenster);
    // The title is refreshed after FileOpen returns, whatever its outcome.
    Main->AktualisiereTitel();
}

TProgramm::~TProgramm()
{
    // A clean end: nothing is left to recover.
    Sicherung->Entferne();
    // Reset explicitly, so the window, its dialogs and the recovery timer go while the context and
    // Sicherung still exist.
    Main.reset();
}

} // namespace vorlenz
