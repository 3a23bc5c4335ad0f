/*
 * Carries out the new, exit, output-check and help commands of the main window. FrageVorVerwerfen
 * is the common gate: new, exit and FileOpen call it first and stop when it returns Abgebrochen.
 */
#include "app/MainCommands.h"

#include "app/AppContext.h"
#include "app/Aenderungen.h"
#include "model/ObjektListe.h"
#include "platform/Help.h"
#include "platform/Messages.h"

namespace vorlenz {

using platform::TModalResult;
using platform::TMsgDlgType;

TVerwerfen FrageVorVerwerfen(AppContext& ctx, const SpeichernBefehl& fileSave, const char* frage)
{
    // An unchanged model is discarded without asking.
    if (!ctx.Aenderungen.Geaendert())
        return TVerwerfen::Erlaubt;
    const TModalResult antwort =
        ctx.Messages.MessageDlg(frage, TMsgDlgType::mtConfirmation, platform::mbSpeichernVerwerfenAbbrechen);
    if (antwort == TModalResult::mrNichtSpeichern)
        return TVerwerfen::Erlaubt;
    // A save is tried only when the user chose it and a save command was given; a missing command,
    // a failed or cancelled save, or any other answer cancels.
    if (antwort == TModalResult::mrSpeichern && fileSave && fileSave())
        return TVerwerfen::Erlaubt;
    return TVerwerfen::Abgebrochen;
}

bool FileNew(AppContext& ctx, HauptfensterPort& fenster, const SpeichernBefehl& fileSave)
{
    if (FrageVorVerwerfen(ctx, fileSave, TextNichtGesichert) == TVerwerfen::Abgebrochen)
        return false;
    fenster.ModellfensterSchliessen();
    if (ctx.Objekte)
        ctx.Objekte->LoescheAlle();
    ctx.ModellInfo.clear();
    ctx.Originalnamen.clear();
    // The emptied model becomes the first undo state before the file name and the mark are reset.
    BeginneVerlauf(ctx);
    fenster.EditorNeuzeichnen();
    ctx.Dateiname.clear();
    ctx.HatDateiname = false;
    ctx.Aenderungen.SetzeUnveraendert();
    return true;
}

bool FileExit(AppContext& ctx, HauptfensterPort& fenster, const SpeichernBefehl& fileSave)
{
    if (FrageVorVerwerfen(ctx, fileSave, TextDateiSpeichern) == TVerwerfen::Abgebrochen)
        return false;
    fenster.HauptfensterSchliessen();
    return true;
}

bool AusgabeMoeglich(AppContext& ctx)
{
    // A missing object list counts the same as an empty model.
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
