#pragma once
// What an output window needs from the program: the model, the numerical settings, the message
// service, the list of open output windows it joins while it exists, the model's file name for
// the diagram title, and the way its selection dialog is shown (modally in the program; tests
// answer the dialog in place).

#include <functional>
#include <string>

class QDialog;

namespace platform {
class MessageService;
}

namespace vorlenz {

class tObjektListe;
class TAusgabeListe;
struct NumerikSettings;

// Shows the dialog and returns its result (QDialog::Accepted or QDialog::Rejected).
using TDialogZeiger = std::function<int(QDialog& dialog)>;

struct TAusgabeUmgebung {
    tObjektListe& Liste;
    const NumerikSettings& Numerik;
    platform::MessageService& Meldungen;
    TAusgabeListe& Ausgabe;
    // Full path of the model file (UTF-8), empty without one; read whenever a diagram is drawn.
    std::function<std::string()> Dateiname;
    // Empty: QDialog::exec.
    TDialogZeiger ZeigeDialog;

    int Zeige(QDialog& dialog) const;
};

// An output window that can keep its current run beside the next ones for comparison
// ("Lauf behalten"), until the kept run is removed.
class RunComparison {
public:
    virtual ~RunComparison() = default;
    virtual void BehalteLauf() = 0;
    virtual void EntferneLauf() = 0;
};

namespace AusgabeText {
inline constexpr const char* DialogFehler = "Fehler beim Öffnen des Dialogs!";
inline constexpr const char* Schreibfehler = "Datei kann nicht geschrieben werden!";
} // namespace AusgabeText

} // namespace vorlenz
