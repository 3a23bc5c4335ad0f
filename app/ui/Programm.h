#pragma once
// The program as a whole: the services, the application context, the simulator, the main window
// and the dialogs that live for the whole run, created in start-up order. Needs a QApplication.

#include "app/AppContext.h"
#include "output/ui/AusgabeUmgebung.h"
#include "platform/Random.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtHelpService.h"
#include "platform/qt/QtMessageService.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace vorlenz {

class TAboutBox;
class TWiederherstellung;
class TMainForm;
class TModellInfo;
class TNumerikDlg;
class TObjektDialog;
class TOptionenDlg;
class TSimulator;
class TTabellenEditoren;

// Makes the model editor for the main window; see TMainForm::ErzeugeModelleditor.
using ModelleditorFabrik = std::function<QWidget*(TMainForm& hauptfenster, AppContext& ctx)>;

class TProgramm {
public:
    // Without an editor factory the frame starts without a model editor. Without a message service
    // the program asks and reports in Qt message boxes; a given one must outlive the program.
    explicit TProgramm(const ModelleditorFabrik& editorFabrik = {}, platform::MessageService* messages = nullptr);
    ~TProgramm();
    TProgramm(const TProgramm&) = delete;
    TProgramm& operator=(const TProgramm&) = delete;

    TMainForm& MainForm() { return *Main; }

    // Opens a model file as "Öffnen..." does, with `pfad` (UTF-8) in place of the open dialog's
    // answer: the same question about unsaved changes, the same messages and states on failure.
    void OeffneModell(const std::string& pfad);
    // "Datei > Exportieren > Modellbild...": asks for a file and writes the picture.
    void ModellbildExportieren();
    // "Datei > Exportieren > XMILE...": asks for a file and writes the model as XMILE.
    void XmileExportieren();
    AppContext& Kontext() { return Ctx; }

    // Offers the newest recovery copy that a crashed or killed run left behind; called once the
    // main window shows.
    void BieteWiederherstellungAn();
    // What the recovery timer does: a copy of the model when it changed since the last copy.
    void SichereWiederherstellung();
    TWiederherstellung& Wiederherstellung() { return *Sicherung; }

    static constexpr const char* Hilfedatei = "vorlenz.hlp";
    // How often a modified model is copied for recovery.
    static constexpr int SicherungsAbstandMs = 30000;
    // The folder of the recovery copies: the user's state folder ($XDG_STATE_HOME, by default
    // ~/.local/state) with the program's name.
    static std::string Wiederherstellungsordner();

private:
    platform::QtMessageService QtMessages;
    platform::MessageService& Messages;
    platform::QtHelpService Help;
    platform::RandomSource Random;
    platform::QtCanvas ModellCanvas;
    AppContext Ctx;
    std::unique_ptr<TSimulator> Simulator;
    std::unique_ptr<TWiederherstellung> Sicherung;
    std::vector<std::uint8_t> LetzteSicherung; // the model as last copied
    // What every output window is made with.
    TAusgabeUmgebung Ausgabe;
    // Declared last: the window and the dialogs it owns go before the context they use.
    std::unique_ptr<TMainForm> Main;
    TAboutBox* AboutBox = nullptr;
    TNumerikDlg* NumerikDlg = nullptr;
    TModellInfo* ModellInfo = nullptr;
    TOptionenDlg* OptionenDlg = nullptr;
    TObjektDialog* ObjektDialog = nullptr;
    // The table editor in use (the object dialog's button replaces it by a new window).
    TTabellenEditoren* Tabellen = nullptr;
};

} // namespace vorlenz
