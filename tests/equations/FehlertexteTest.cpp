// Error texts, byte for byte (umlauts as UTF-8 escapes, line breaks as stored: "\n\r").

#include "equations/Parser.h"

#include <gtest/gtest.h>

namespace vorlenz {
namespace {

// Codes 0 to 13 each have a text of their own, and 14, 15 and 255 all give the same fallback. The
// check compares whole strings, so umlauts are UTF-8 escapes and line breaks stay in their stored
// "\n\r" order.
TEST(FehlertexteTest, CompileErrorTexts)
{
    // Codes are ints cast to uint8_t at the call, so 255 tests the top of the byte range.
    const struct {
        int Code;
        const char* Text;
    } Faelle[] = {
        {0, "Kein Fehler!"},
        {1, "Unerlaubtes Zeichen im Text!"},
        {2, "Undeklarierter Bezeichner!"},
        {3, "\"(\" erwartet!"},
        {4, "\")\" erwartet!"},
        {5, "\";\" erwartet!"},
        {6, "Arithmetischer Ausdruck erwartet!"},
        {7, "Operator erwartet"},
        {8, "Fehlerhafte Tabellenfunktion!\n\r\n\rDie Tabellenfunktion hat die Form\n\r"
            "Tabelle(Bezeichner)((x1;y1)(x2;y2) ... (xn;yn)) "},
        {9, "In einer Tabellenfunktion m\xC3\xBCssen die x-Werte\n\raufsteigend sortiert sein!"},
        {10, "Eingabe fehlt!"},
        {11, "Abschlie\xC3\x9F" "ende Kommentarklammer fehlt!"},
        {12, "Fehler in Wenn-Funktion: Wenn(Bed1<Bed2;Dann;Sonst) "},
        {13, "Fehlerhafte Funktion AlterWert!\n\r\n\rDie Funktion AlterWert hat die Form\n\r"
             "AlterWert(Bezeichner;Verz\xC3\xB6gerung;Init) "},
        {14, "Unbekannter Fehler"},
        {15, "Unbekannter Fehler"},
        {255, "Unbekannter Fehler"},
    };
    // Streaming F.Code names the failing case in the message.
    for (const auto& F : Faelle)
        EXPECT_EQ(FehlerText(static_cast<std::uint8_t>(F.Code)), F.Text) << F.Code;
}

// Codes 1 to 4 each end with the same request to check the model, after a blank line made of two
// "\n\r" pairs.
TEST(FehlertexteTest, EvaluationErrorTexts)
{
    const struct {
        int Code;
        const char* Text;
    } Faelle[] = {
        {0, ""},
        {1, "\xC3\x9C" "berlauf: Bei der Berechnung sind zu gro\xC3\x9F" "e Werte entstanden!\n\r\n\r"
            "\xC3\x9C" "berpr\xC3\xBC" "fen Sie Ihr Modell."},
        {2, "Division durch Null!\n\r\n\r\xC3\x9C" "berpr\xC3\xBC" "fen Sie Ihr Modell."},
        {3, "Zahl liegt au\xC3\x9F" "erhalb des erlaubten Bereichs!\n\r\n\r"
            "\xC3\x9C" "berpr\xC3\xBC" "fen Sie Ihr Modell."},
        {4, "Die Zeitverz\xC3\xB6gerung in der Funktion AlterWert\n\rmuss gr\xC3\xB6\xC3\x9F" "er als dt sein!"
            "\n\r\n\r\xC3\x9C" "berpr\xC3\xBC" "fen Sie Ihr Modell."},
        {5, ""},
    };
    // The same cast and failure message as in the table of compile errors.
    for (const auto& F : Faelle)
        EXPECT_EQ(RechenfehlerText(static_cast<std::uint8_t>(F.Code)), F.Text) << F.Code;
}

} // namespace
} // namespace vorlenz
