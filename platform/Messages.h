#pragma once
// Questions and reports to the user. Core code never shows a box itself; it asks this service,
// which the program implements with Qt and tests with a scripted double.
//
// Texts are UTF-8. Line breaks are kept exactly as the program's texts store them ("\n\r"); the
// Qt implementation shows each such pair as one line break.

#include <string>

namespace platform {

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation };

// Button set as bit flags.
enum TMsgDlgBtn : unsigned { mbYes = 1u, mbNo = 2u, mbOK = 4u, mbCancel = 8u, mbSpeichern = 16u, mbNichtSpeichern = 32u };
using TMsgDlgButtons = unsigned;
constexpr TMsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
constexpr TMsgDlgButtons mbYesNo = mbYes | mbNo;
constexpr TMsgDlgButtons mbOKCancel = mbOK | mbCancel;
// The question before unsaved changes would be lost: "Speichern", "Nicht speichern", "Abbrechen".
constexpr TMsgDlgButtons mbSpeichernVerwerfenAbbrechen = mbSpeichern | mbNichtSpeichern | mbCancel;

enum class TModalResult { mrNone, mrOk, mrCancel, mrYes, mrNo, mrSpeichern, mrNichtSpeichern };

class MessageService {
public:
    virtual ~MessageService() = default;
    // The message dialog: text, type and buttons in, the chosen button out. Closing the box
    // without a button counts as Cancel when Cancel is offered, otherwise as the only/last button.
    virtual TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons) = 0;
    // The plain system message box (no owner window, one OK button) used for "Interner Fehler".
    virtual void SystemMessageBox(const std::string& text, const std::string& caption) = 0;
};

} // namespace platform
