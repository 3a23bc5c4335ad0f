#pragma once
// A model without a window, for the command-line tool: a canvas that draws nothing, messages on
// an error stream, and the one parser, object list and settings a run needs.

#include "equations/Parser.h"
#include "model/ObjektListe.h"
#include "model/Originalnamen.h"
#include "platform/NullCanvas.h"
#include "platform/Messages.h"
#include "platform/Random.h"
#include "simulation/NumerikSettings.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace vorlenz {

// Loading and editing draw; without a window nothing is drawn.
using TKeinCanvas = platform::NullCanvas;

// Every message becomes lines on the error stream (the stored "\n\r", "\r\n" and "\f\r" pairs
// as line breaks). A question offering Cancel is answered with Cancel, so a run never goes on
// after an overflow; otherwise with OK, or No when only Yes and No are offered.
class TKonsolenMeldungen : public platform::MessageService {
public:
    explicit TKonsolenMeldungen(std::ostream& Fehler) : Fehler_(Fehler) {}
    platform::TModalResult MessageDlg(const std::string& text, platform::TMsgDlgType type,
                                      platform::TMsgDlgButtons buttons) override;
    void SystemMessageBox(const std::string& text, const std::string& caption) override;
    int Anzahl = 0; // messages shown so far

private:
    std::ostream& Fehler_;
};

// A message text with its line-break pairs turned into single line feeds.
std::string KonsolenText(const std::string& Text);

// The model and what works on it, for one command.
struct TKonsolenModell {
    explicit TKonsolenModell(std::ostream& Fehler) : Meldungen(Fehler) {}
    TKeinCanvas Canvas;
    TKonsolenMeldungen Meldungen;
    platform::RandomSource Zufall = platform::RandomSource::FromClock();
    TParser Parser{Meldungen, Zufall};
    tObjektListe Liste{Canvas, Meldungen};
    NumerikSettings Numerik;
    std::vector<std::string> Info;
    TOriginalnamen Originalnamen;
};

} // namespace vorlenz
