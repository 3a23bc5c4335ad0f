#include "app/Aenderungen.h"

#include "app/AppContext.h"
#include "app/FileCommands.h"
#include "app/MainCommands.h"
#include "history/Verlauf.h"
#include "model/ObjektListe.h"
#include "platform/NullCanvas.h"
#include "platform/ObjectStream.h"
#include "simulation/NumerikSettings.h"

#include <utility>

namespace vorlenz {

std::vector<std::uint8_t> ModellBytes(AppContext& ctx)
{
    platform::TWriter writer;
    SchreibeModell(writer, *ctx.Objekte, *ctx.Numerik, ctx.ModellInfo);
    return writer.TakeBytes();
}

namespace {

// The same bytes as ModellBytes, into `ziel`, whose memory is used again.
void SchreibeModellBytes(AppContext& ctx, std::vector<std::uint8_t>& ziel)
{
    platform::TWriter writer(std::move(ziel));
    SchreibeModell(writer, *ctx.Objekte, *ctx.Numerik, ctx.ModellInfo);
    ziel = writer.TakeBytes();
}

} // namespace

void MeldeAenderung(AppContext& ctx, const std::string& aktion)
{
    // Written into the history's buffer: a model of thousands of objects is megabytes, and fresh
    // memory of that size for every change costs more than writing it.
    SchreibeModellBytes(ctx, ctx.Verlauf->Puffer());
    if (ctx.Verlauf->NotierePuffer(aktion))
        ctx.Aenderungen.Setze(ctx.Verlauf->AmGespeichertenStand() ? TMarke::Unveraendert : TMarke::Geaendert);
}

void BeginneVerlauf(AppContext& ctx)
{
    ctx.Verlauf->Beginne(ModellBytes(ctx));
}

void MerkeGespeichert(AppContext& ctx)
{
    // A save can follow changes that were never reported (a simulation reorders the objects):
    // what was written becomes the current state.
    ctx.Verlauf->ErsetzeAktuellen(ModellBytes(ctx));
    ctx.Verlauf->MarkiereGespeichert();
}

namespace {

void Stelle(AppContext& ctx, HauptfensterPort& fenster, const TModellStand& stand)
{
    // Reading draws every object; the editor repaints the whole model afterwards anyway.
    platform::NullCanvas nichts;
    platform::Canvas& canvas = ctx.Objekte->Canvas();
    ctx.Objekte->SetzeCanvas(nichts);
    ctx.Objekte->LoescheAlle();
    platform::TReader reader(stand.data(), stand.size());
    NumerikSettings numerik = *ctx.Numerik;
    std::vector<std::string> info;
    // The state was written by this program a moment ago, so it reads back whole.
    LeseModell(reader, *ctx.Objekte, numerik, info);
    ctx.Objekte->SetzeCanvas(canvas);
    *ctx.Numerik = numerik;
    ctx.ModellInfo = std::move(info);
    ctx.Aenderungen.Setze(ctx.Verlauf->AmGespeichertenStand() ? TMarke::Unveraendert : TMarke::Geaendert);
    fenster.EditorWiederhergestellt();
}

} // namespace

bool Rueckgaengig(AppContext& ctx, HauptfensterPort& fenster)
{
    const TModellStand* stand = ctx.Verlauf->Rueckgaengig();
    if (!stand)
        return false;
    Stelle(ctx, fenster, *stand);
    return true;
}

bool Wiederholen(AppContext& ctx, HauptfensterPort& fenster)
{
    const TModellStand* stand = ctx.Verlauf->Wiederholen();
    if (!stand)
        return false;
    Stelle(ctx, fenster, *stand);
    return true;
}

std::string RueckgaengigText(const AppContext& ctx)
{
    if (!ctx.Verlauf->KannRueckgaengig())
        return "Rückgängig";
    return "Rückgängig: " + ctx.Verlauf->RueckgaengigAktion();
}

std::string WiederholenText(const AppContext& ctx)
{
    if (!ctx.Verlauf->KannWiederholen())
        return "Wiederholen";
    return "Wiederholen: " + ctx.Verlauf->WiederholenAktion();
}

} // namespace vorlenz
