/*
 * Builds the shared context: services are kept by reference, and the owned subsystems are made
 * through MacheBesitz, so their deleters are bound in this file.
 */
#include "app/AppContext.h"

#include "app/Aenderungen.h"
#include "equations/Parser.h"
#include "history/Verlauf.h"
#include "model/ObjektListe.h"
#include "simulation/NumerikSettings.h"

namespace vorlenz {

AppContext::AppContext(platform::MessageService& messages, platform::HelpService& help, platform::RandomSource& random,
                       platform::Canvas& modellCanvas)
    : Messages(messages), Help(help), Random(random),
      Parser(MacheBesitz<TParser>(messages, random)),
      Numerik(MacheBesitz<NumerikSettings>()),
      Objekte(MacheBesitz<tObjektListe>(modellCanvas, messages)),
      Verlauf(MacheBesitz<TVerlauf>())
{
    // Runs last, once Objekte, Numerik and Verlauf exist: the empty model becomes the first state
    // of the undo history.
    BeginneVerlauf(*this);
}

AppContext::~AppContext() = default;

} // namespace vorlenz
