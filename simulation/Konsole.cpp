/*
 * Turns message texts into console lines and answers dialogs without a user. KonsolenText maps
 * each stored line-break pair, and each lone CR or FF, to one line feed; both message methods
 * count the message in Anzahl and write it to the error stream.
 */
#include "simulation/Konsole.h"

#include <ostream>

namespace vorlenz {

std::string KonsolenText(const std::string& Text)
{
    std::string r;
    r.reserve(Text.size());
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const char c = Text[i];
        const char d = i + 1 < Text.size() ? Text[i + 1] : '\0';
        // A pair consumes both characters, so "a\r\nb" becomes "a\nb" rather than two breaks.
        if ((c == '\n' && d == '\r') || (c == '\r' && d == '\n') || (c == '\f' && d == '\r')) {
            r += '\n';
            ++i;
        } else if (c == '\r' || c == '\f') {
            r += '\n';
        } else {
            r += c;
        }
    }
    return r;
}

platform::TModalResult TKonsolenMeldungen::MessageDlg(const std::string& text, platform::TMsgDlgType,
                                                      platform::TMsgDlgButtons buttons)
{
    ++Anzahl;
    Fehler_ << KonsolenText(text) << '\n';
    // Cancel is checked first, so OK plus Cancel answers Cancel; Yes comes back only when neither
    // Cancel, OK nor No is offered.
    if (buttons & platform::mbCancel)
        return platform::TModalResult::mrCancel;
    if (buttons & platform::mbOK)
        return platform::TModalResult::mrOk;
    if (buttons & platform::mbNo)
        return platform::TModalResult::mrNo;
    return platform::TModalResult::mrYes;
}

void TKonsolenMeldungen::SystemMessageBox(const std::string& text, const std::string& caption)
{
    ++Anzahl;
    Fehler_ << caption << ": " << KonsolenText(text) << '\n';
}

} // namespace vorlenz
