/*
 * Gives every equation test a parser with five declared variables whose values, delay flags and
 * histories live in fixture members, so tests can change them between calls. Rechne compiles first
 * and copies the error fields. Only for non-empty code does it evaluate twice, first node by node
 * and then the fast way, and expect both the error code and the value to match exactly.
 */
#pragma once
// A parser with a few declared variables, shared by the equation tests.

#include "equations/Parser.h"
#include "platform/Random.h"
#include "platform/testing/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlenz::testing {

// Wert and Rechenfehler stay 0 when compiling fails, because Rechne returns before evaluating.
struct TErgebnis {
    bool Uebersetzt = false;
    std::uint8_t Syntaxfehler = 0;
    std::int32_t Tokenanfang = 0;
    double Wert = 0.0;
    std::uint8_t Rechenfehler = 0;
};

class ParserTest : public ::testing::Test {
protected:
    ParserTest()
    {
        P.DeklariereVariable("A", &A, &MerkerA, &HistorieA);
        P.DeklariereVariable("B", &B, &MerkerB, &HistorieB);
        // C gets no flag or history pointer, and the delay test checks that such a variable still
        // compiles inside ALTERWERT.
        P.DeklariereVariable("C", &C, nullptr, nullptr);
        P.DeklariereVariable("X", &X, &MerkerX, &HistorieX);
        P.DeklariereVariable("Gr\xF6\xDF" "e", &Groesse, nullptr, nullptr); // Windows-1252 "Größe"
    }

    // Compiles and, when that worked, evaluates; also checks that the fast evaluation agrees with
    // the node-by-node one bit for bit.
    TErgebnis Rechne(const std::string& Text, const TPunktListe* Punkte = nullptr,
                     std::size_t Fenster = Lesefenster)
    {
        TErgebnis E;
        TCode Code = P.Uebersetze(Text, Punkte, Fenster);
        E.Uebersetzt = !Code.Leer();
        E.Syntaxfehler = P.Syntaxfehler;
        E.Tokenanfang = P.Tokenanfang;
        // Success is judged by non-empty code, and this keeps it tied to the parser's own Fehler
        // flag.
        EXPECT_EQ(E.Uebersetzt, !P.Fehler) << Text;
        if (!E.Uebersetzt)
            return E;
        const double Exakt = P.BerechneExakt(Code);
        // Rechenfehler is copied right away because the following Berechne call sets it again.
        const std::uint8_t ExaktFehler = P.Rechenfehler;
        E.Wert = P.Berechne(Code);
        E.Rechenfehler = P.Rechenfehler;
        EXPECT_EQ(ExaktFehler, E.Rechenfehler) << Text;
        EXPECT_EQ(Exakt, E.Wert) << Text;
        return E;
    }

    platform::testing::ScriptedMessages Meldungen;
    platform::RandomSource Zufall{12345};
    // Members initialise in declaration order, so Meldungen and Zufall are built before P is
    // constructed with them.
    TParser P{Meldungen, Zufall};
    double A = 2.0, B = 3.0, C = -4.0, X = 0.0, Groesse = 42.0;
    // These start true so the delay test can see that declaring a variable sets them to false.
    bool MerkerA = true, MerkerB = true, MerkerX = true;
    tRRListe HistorieA, HistorieB, HistorieX;
};

} // namespace vorlenz::testing
