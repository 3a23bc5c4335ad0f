#include "app/MainCommands.h"

#include "app/AppContext.h"
#include "app/Aenderungen.h"
#include "model/ObjektListe.h"
#include "platform/Help.h"
#include "platform/Messages.h"

namespace vorlenz {

using platform::TModalResult;
using platform::TMsgDlgType;

bool FileNew(AppContext& ctx, HauptfensterPort& fenster, const SpeichernBefehl& fileSave)
{
    if (ctx.ModellGeaendert) {
        const TModalResult antwort = ctx.Messages.MessageDlg(
            "Vorhandenes Modell ist noch nicht gesichert?\n\rSpeichern?", TMsgDlgType::mtConfirmation,
            platform::mbYesNoCancel);
        if (antwort != TModalResult::mrYes && antwort != TModalResult::mrNo)
            return false;
        // The model is replaced also when this save is abandoned in its dialog.
        if (antwort == TModalResult::mrYes && fileSave)
            fileSave();
    }
    if (ctx.Objekte)
        ctx.Objekte->LoescheAlle();
    ctx.ModellInfo.clear();
    ctx.Originalnamen.clear();
    BeginneVerlauf(ctx);
    fenster.EditorNeuzeichnen();
    ctx.Dateiname.clear();
    ctx.ModellGeaendert = false;
    ctx.HatDateiname = false;
    return true;
}

bool FileExit(AppContext& ctx, HauptfensterPort& fenster, const SpeichernBefehl& fileSave)
{
    if (ctx.ModellGeaendert) {
        const TModalResult antwort = ctx.Messages.MessageDlg("Datei speichern ?", TMsgDlgType::mtConfirmation,
                                                             platform::mbYesNoCancel);
        if (antwort != TModalResult::mrYes && antwort != TModalResult::mrNo)
            return false;
        if (antwort == TModalResult::mrYes && fileSave)
            fileSave();
    }
    fenster.HauptfensterSchliessen();
    return true;
}

bool AusgabeMoeglich(AppContext& ctx)
{
    const bool leer = !ctx.Objekte
                      || ctx.Objekte->PruefeVollstaendigkeit().Ergebnis == TVollstaendigkeit::TErgebnis::Leer;
    if (!leer)
        return true;
    ctx.Messages.MessageDlg("Kein Modell vorhanden?", TMsgDlgType::mtInformation, platform::mbOK);
    return false;
}

void HelpContents(AppContext& ctx)
{
    ctx.Help.HelpCommand(platform::HELP_CONTENTS, 0);
}

void HelpSearch(AppContext& ctx)
{
    // An empty key opens the help system's search.
    ctx.Help.HelpCommand(platform::HELP_PARTIALKEY, 0, std::string());
}

void HelpHowToUse(AppContext& ctx)
{
    ctx.Help.HelpCommand(platform::HELP_HELPONHELP, 0);
}

} // namespace vorlenz
