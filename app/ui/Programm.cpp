#include "app/ui/Programm.h"

#include "app/FileCommands.h"
#include "app/ui/AboutBox.h"
#include "app/ui/MainForm.h"
#include "app/ui/ModellInfoDlg.h"
#include "app/ui/OptionenDlg.h"
#include "editor/ui/Modelleditor.h"
#include "editor/ui/ObjektDialog.h"
#include "editor/ui/TabEditForm.h"
#include "output/ui/GraphForm.h"
#include "output/ui/TabForm.h"
#include "output/ui/GraphForm.h"
#include "output/ui/GraphForm.h"
#include "simulation/Simulator.h"
#include "simulation/ui/Gleichungen.h"
#include "simulation/ui/Gleichungen.h"
#include "simulation/ui/NumerikDlg.h"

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
    Ctx.Simuliere = [this](const Fortschritt& fortschritt) { Simulator->Simuliere(fortschritt, Ctx.LaufAnhalten); };

    Main = std::make_unique<TMainForm>(Ctx);
    QWidget* editor = editorFabrik ? editorFabrik(*Main, Ctx) : nullptr;
    if (editor)
        Main->ErzeugeModelleditor(editor);

    // The dialogs that edit one object; the table editor's first window is made last, below.
    Tabellen = new TTabellenEditoren(*Ctx.Objekte, Messages, Main.get());
    ObjektDialog = new TObjektDialog(*Ctx.Objekte, *Ctx.Parser, Messages, &Help, Tabellen, Main.get());
    if (auto* modelleditor = qobject_cast<TModelleditor*>(editor)) {
        modelleditor->SetzeObjektDialog(ObjektDialog);
        modelleditor->SetzeTabellenEditor(Tabellen);
        // A dialog opened from the equations listing changes what the model shows too ("?").
        auto neuzeichnen = [modelleditor] { modelleditor->Gesten().Neuzeichnen1Click(); };
        ObjektDialog->NachSchliessen = neuzeichnen;
        Tabellen->Gespeichert = neuzeichnen;
    }

    AboutBox = new TAboutBox(Main.get());
    NumerikDlg = new TNumerikDlg(*Ctx.Numerik, Messages, &Help, Main.get());
    ModellInfo = new TModellInfo(Ctx.ModellInfo, &Help, Main.get());
    OptionenDlg = new TOptionenDlg(&Help, Main.get());
    Tabellen->Aktuell();

    HauptfensterBefehle befehle;
    befehle.FileOpen = [this] { vorlenz::FileOpen(Ctx, *Main); };
    befehle.FileSave = [this] { vorlenz::FileSave(Ctx, *Main); };
    befehle.FileSaveAs = [this] { vorlenz::FileSaveAs(Ctx, *Main); };
    befehle.HelpAbout = [this] { AboutBox->exec(); };
    befehle.Numerik1Click = [this] { NumerikDlg->exec(); };
    befehle.Modellinfo1Click = [this] { ModellInfo->exec(); };
    befehle.EinstellungenClick = [this] { OptionenDlg->exec(); };
    // Output windows; each shows its own selection dialog while it is created.
    auto umgebung = [this] {
        return TAusgabeUmgebung{*Ctx.Objekte, *Ctx.Numerik, Messages, Ctx.Ausgabefenster,
                                [this] { return Ctx.Dateiname; }, {}};
    };
    befehle.NeuesZeitdiagramm = [umgebung]() -> QWidget* { return new TGraphForm(umgebung()); };
    befehle.NeuesPhasendiagramm = [umgebung]() -> QWidget* { return new TPhaseForm(umgebung()); };
    befehle.NeueTabelle = [umgebung]() -> QWidget* { return new TTabForm(umgebung()); };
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
}

namespace {

// The main window, except that the open dialog answers with a given file.
class DateiStattDialog : public HauptfensterPort {
public:
    DateiStattDialog(HauptfensterPort& fenster, std::string pfad) : Fenster(fenster), Pfad(std::move(pfad)) {}
    bool OeffnenDialog(std::string& dateiname) override
    {
        dateiname = Pfad;
        return true;
    }
    bool SpeichernDialog(std::string& dateiname) override { return Fenster.SpeichernDialog(dateiname); }
    void EditorNeuzeichnen() override { Fenster.EditorNeuzeichnen(); }
    void HauptfensterSchliessen() override { Fenster.HauptfensterSchliessen(); }

private:
    HauptfensterPort& Fenster;
    std::string Pfad;
};

} // namespace

void TProgramm::OeffneModell(const std::string& pfad)
{
    DateiStattDialog fenster(*Main, pfad);
    vorlenz::FileOpen(Ctx, fenster);
}

TProgramm::~TProgramm()
{
    Main.reset();
}

} // namespace vorlenz
