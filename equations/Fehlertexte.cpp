/*
 * Maps numeric syntax-error and calculation-error codes to German message texts, and lets a parser
 * give the text of its own syntax error. Unknown syntax codes give a generic text, while unknown
 * calculation codes give an empty string.
 */
#include "equations/Parser.h"

namespace vorlenz {

std::string FehlerText(std::uint8_t Syntaxfehler)
{
    // Code 0 still yields a message, so a non-empty text alone does not show that an error
    // occurred.
    switch (Syntaxfehler) {
    case 0: return "Kein Fehler!";
    case 1: return "Unerlaubtes Zeichen im Text!";
    case 2: return "Undeklarierter Bezeichner!";
    case 3: return "\"(\" erwartet!";
    case 4: return "\")\" erwartet!";
    case 5: return "\";\" erwartet!";
    case 6: return "Arithmetischer Ausdruck erwartet!";
    case 7: return "Operator erwartet";
    case 8:
        // Each "\n\r" pair breaks the line, and the adjacent literals join into one string.
        return "Fehlerhafte Tabellenfunktion!\n\r\n\rDie Tabellenfunktion hat die Form\n\r"
               "Tabelle(Bezeichner)((x1;y1)(x2;y2) ... (xn;yn)) ";
    case 9: return "In einer Tabellenfunktion müssen die x-Werte\n\raufsteigend sortiert sein!";
    case 10: return "Eingabe fehlt!";
    case 11: return "Abschließende Kommentarklammer fehlt!";
    case 12: return "Fehler in Wenn-Funktion: Wenn(Bed1<Bed2;Dann;Sonst) ";
    case 13:
        return "Fehlerhafte Funktion AlterWert!\n\r\n\rDie Funktion AlterWert hat die Form\n\r"
               "AlterWert(Bezeichner;Verzögerung;Init) ";
    default: return "Unbekannter Fehler";
    }
}

std::string RechenfehlerText(std::uint8_t Rechenfehler)
{
    switch (Rechenfehler) {
    case 1:
        return "Überlauf: Bei der Berechnung sind zu große Werte entstanden!\n\r\n\r"
               "Überprüfen Sie Ihr Modell.";
    case 2: return "Division durch Null!\n\r\n\rÜberprüfen Sie Ihr Modell.";
    case 3: return "Zahl liegt außerhalb des erlaubten Bereichs!\n\r\n\rÜberprüfen Sie Ihr Modell.";
    case 4:
        return "Die Zeitverzögerung in der Funktion AlterWert\n\rmuss größer als dt sein!\n\r\n\r"
               "Überprüfen Sie Ihr Modell.";
    // Any code other than 1 to 4, 0 included, gives an empty string.
    default: return {};
    }
}

// The namespace qualification is needed because this member's name hides the free function.
std::string TParser::FehlerText() const { return vorlenz::FehlerText(Syntaxfehler); }

} // namespace vorlenz
