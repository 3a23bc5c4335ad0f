#pragma once
// The equation engine: one TParser compiles equation texts into TCode and evaluates them.
//
// Typical use by the simulator:
//   P.LoescheVariablen();
//   for each object: P.DeklariereVariable(O.Name, &O.Wert, &O.HistorieAktiv, &O.Historie);
//   for each object: O.Code = P.Uebersetze(O.Gleichung, O.IstTabelle ? &O.Tabelle : nullptr);
//                    if (P.Fehler) -> report P.FehlerText() / P.Tokenanfang
//   P.SetzeKonstante(P.Zeit, Startzeit); P.SetzeKonstante(P.Dt, Dt); P.SetzeStartzeit(Startzeit);
//   per step: O.Wert = P.Berechne(O.Code); if (P.Rechenfehler != 0) -> RechenfehlerText(...)
//             objects with HistorieAktiv append tRR{Wert} to Historie
//   after the run: clear the histories.
//
// Name resolution happens only in Uebersetze: the compiled code reads a variable straight from the
// double whose address was declared, so the caller writes new values there and evaluates again.
// Model text is Windows-1252 bytes.

#include "equations/Code.h"
#include "equations/Historie.h"
#include "equations/Tabelle.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {
class MessageService;
class RandomSource;
} // namespace platform

namespace vorlenz {

class TParser;

namespace detail {
struct TKnoten;
struct TBefehl;
} // namespace detail

// Symbol kinds; the same numbers serve as token codes and as kinds of compiled nodes.
enum : std::uint8_t {
    ArtEnde = 1,            // token: end of text
    ArtKlammerAuf = 2,      // token "("
    ArtKlammerZu = 3,       // token ")"
    ArtSemikolon = 4,       // token ";"
    ArtMinus = 5,
    ArtPlus = 6,
    ArtDurch = 7,
    ArtMal = 8,
    ArtHoch = 9,
    ArtNegation = 10,
    ArtFunktion1 = 11,
    ArtFunktion2 = 12,
    ArtFunktion3 = 13,
    ArtFunktion4 = 14,
    ArtWenn = 15,
    ArtTabelle = 16,
    ArtKonstante = 17,
    ArtZahl = 18,
    ArtVariable = 19,
    ArtVergleich = 20,      // token: "<", "=" or ">"
    ArtAlterWert = 21,
};

// Compile error codes (Syntaxfehler).
enum : std::uint8_t {
    FehlerZeichen = 1,          // invalid character
    FehlerBezeichner = 2,       // unknown identifier
    FehlerKlammerAuf = 3,       // "(" missing after a function name
    FehlerKlammerZu = 4,        // ")" missing
    FehlerSemikolon = 5,        // ";" missing between arguments
    FehlerAusdruck = 6,         // expression expected
    FehlerOperator = 7,         // text continues after a complete expression
    FehlerTabelle = 8,          // malformed table function (TABELLE(X)(...) without point list)
    FehlerEingabe = 10,         // empty text
    FehlerKommentar = 11,       // comment not closed
    FehlerWenn = 12,            // malformed conditional
    FehlerAlterWert = 13,       // malformed delay function
    FehlerZahl = 14,            // malformed or too large number
};

// Evaluation error codes (Rechenfehler).
enum : std::uint8_t {
    RechenfehlerUeberlauf = 1,
    RechenfehlerDivision = 2,
    RechenfehlerBereich = 3,
    RechenfehlerAlterWert = 4,
};

// The value a failing function returns; the error code, not the value, marks it invalid.
inline constexpr double Fehlerwert = 888.888;

// Characters of an equation text the reader looks at.
inline constexpr std::size_t Lesefenster = 256;

using TFunktion1 = double (*)(TParser&, double);
using TFunktion2 = double (*)(TParser&, double, double);
using TFunktion3 = double (*)(TParser&, double, double, double);
using TFunktion4 = double (*)(TParser&, double, double, double, double);
using TTabellenFunktion = double (*)(TParser&, const TPunktListe* Punkte, double X);
using TAlterWertFunktion = double (*)(TParser&, const tRRListe* Historie, double Init,
                                      double Verzoegerung, double Zeit, double Dt, double Startzeit);

// One known identifier. Which fields are used depends on Art.
struct Bezeichner {
    std::string Name;               // upper case for constants and variables; the parser indexes
                                    // symbols by it, so it stays as registered
    std::uint8_t Art = 0;
    TFunktion1 Funktion1 = nullptr;           // Art 11
    TFunktion2 Funktion2 = nullptr;           // Art 12
    TFunktion3 Funktion3 = nullptr;           // Art 13
    TFunktion4 Funktion4 = nullptr;           // Art 14
    TTabellenFunktion Tabelle = nullptr;      // Art 16
    TAlterWertFunktion AlterWert = nullptr;   // Art 21
    double Wert = 0.0;                        // Art 17: the constant's value
    double* WertAdresse = nullptr;            // Art 19: the caller's value double
    bool* Merkerzelle = nullptr;              // Art 19: set to true when used as ALTERWERT's first argument
    tRRListe* Historie = nullptr;             // Art 19: handed on to ALTERWERT
};

// An internal consistency check failed (a faulty built-in table or a misuse by the caller). The
// message box has been shown already; the program is expected to end. Never caused by user input.
class TInternerFehler : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {
// Upper case of one Windows-1252 byte as GrossSchreiben makes it; a table because the reader
// looks up every character of every equation.
inline constexpr std::array<unsigned char, 256> Grossbuchstabe = [] {
    std::array<unsigned char, 256> T{};
    for (int c = 0; c < 256; ++c) {
        int g = c;
        if (c == 228) // ä
            g = 196;
        else if (c == 246) // ö
            g = 214;
        else if (c == 252) // ü
            g = 220;
        else if (c >= 'a' && c <= 'z')
            g = c - 'a' + 'A';
        T[static_cast<std::size_t>(c)] = static_cast<unsigned char>(g);
    }
    return T;
}();
} // namespace detail

// Upper-cases a Windows-1252 text the way the language compares names: a-z and ä, ö, ü; "ß" and
// every other byte stay.
std::string GrossSchreiben(std::string_view Text);
// The same into Ziel, whose storage is reused (no allocation once it is large enough).
void GrossSchreiben(std::string_view Text, std::string& Ziel);

// Compile error text for a code (Syntaxfehler), UTF-8.
std::string FehlerText(std::uint8_t Syntaxfehler);
// Evaluation error text for a code (Rechenfehler), UTF-8; empty for codes without a message.
std::string RechenfehlerText(std::uint8_t Rechenfehler);

class TParser {
public:
    // Registers ZEIT (0.0) and DT (1.0) and, unless told otherwise, the built-in functions and
    // constants. Both services must outlive the parser. NOISE/ZUFALL draw from Zufall.
    TParser(platform::MessageService& Meldungen, platform::RandomSource& Zufall,
            bool MitStandardfunktionen = true);
    ~TParser();
    TParser(const TParser&) = delete;
    TParser& operator=(const TParser&) = delete;

    // ---- compiling -------------------------------------------------------------------------
    // Compiles Text (only its first `Fenster` characters are read). Point list: the table of a
    // table-valued object, or nullptr. Afterwards Fehler/Syntaxfehler/Tokenanfang describe the
    // outcome; a failed compilation returns an empty TCode. The code keeps the addresses of the
    // point list, of declared variables' values and of history lists: they must outlive it.
    // With a point list, "TABELLE(x)" must end the text (error 7 otherwise); without one only
    // "TABELLE(x)()" is accepted (error 8 for anything inside the second parentheses) and the
    // table reads as 0. A wider window than 256 is meant for texts the program assembles itself.
    TCode Uebersetze(std::string_view Text, const TPunktListe* Punktliste = nullptr,
                     std::size_t Fenster = Lesefenster);
    // The same into Ziel (empty after a failed compilation). A program Ziel holds already is
    // overwritten in place and its storage reused, which spares the allocations when a run
    // compiles every equation again into the objects' codes.
    void Uebersetze(TCode& Ziel, std::string_view Text, const TPunktListe* Punktliste = nullptr,
                    std::size_t Fenster = Lesefenster);

    // Text of the current Syntaxfehler ("Kein Fehler!" when there is none).
    std::string FehlerText() const;

    // ---- evaluating ------------------------------------------------------------------------
    // Clears Rechenfehler and evaluates. When Rechenfehler is not 0 afterwards the value is
    // meaningless (it is what the language computes after an error: every node evaluated after
    // the error yields Fehlerwert). Without an error the value is always finite. An empty code
    // yields 0 without error. No allocation, no name lookup.
    double Berechne(const TCode& Code);
    // The same, node by node as the language defines it; Berechne takes a faster road whenever
    // no error occurs and must agree with this one bit for bit. For tests and diagnosis.
    double BerechneExakt(const TCode& Code);

    // ---- symbols ---------------------------------------------------------------------------
    // Declares a model variable. If the name (compared unchanged) is known already nothing
    // happens; otherwise it is added under GrossSchreiben(Name), *Merkerzelle is set to false.
    // WertAdresse (not nullptr) must stay valid while code compiled with it is used; Merkerzelle
    // and Historie may be nullptr (ALTERWERT of such a variable then always yields its initial value).
    void DeklariereVariable(std::string_view Name, double* WertAdresse, bool* Merkerzelle,
                            tRRListe* Historie);
    // Room for n more variables, so that declaring them does not grow the index step by step.
    void ReserviereVariablen(std::size_t n);
    // Removes all declared variables. Code compiled earlier stays valid (it does not refer to
    // the symbols, only to the caller's doubles and lists).
    void LoescheVariablen();
    // Sets a named constant (ZEIT and DT through the fields Zeit and Dt).
    void SetzeKonstante(Bezeichner* Konstante, double Wert);
    // Start time of the current run, read by ALTERWERT.
    void SetzeStartzeit(double Wert) { Startzeit_ = Wert; }
    double Startzeit() const { return Startzeit_; }
    const double* StartzeitAdresse() const { return &Startzeit_; }
    // Built-ins first, then variables in declaration order; exact comparison; nullptr if unknown.
    Bezeichner* SucheBezeichner(std::string_view Name);
    // Releases a compiled form (same as Code.Loesche()).
    void LoescheBaum(TCode& Code) { Code.Loesche(); }

    // ---- registration of built-ins (names stored unchanged, except constants) --------------
    // A name that is known already shows "Interner Fehler ..." and throws TInternerFehler.
    void RegistriereFunktion1(std::string_view Name, TFunktion1 F);
    void RegistriereFunktion2(std::string_view Name, TFunktion2 F);
    void RegistriereFunktion3(std::string_view Name, TFunktion3 F);
    void RegistriereFunktion4(std::string_view Name, TFunktion4 F);
    void RegistriereWenn(std::string_view Name); // evaluated by the parser itself
    void RegistriereTabelle(std::string_view Name, TTabellenFunktion F);
    void RegistriereAlterWert(std::string_view Name, TAlterWertFunktion F);
    void RegistriereKonstante(std::string_view Name, double Wert);

    platform::RandomSource& Zufallsquelle() { return Zufall_; }
    const std::vector<std::unique_ptr<Bezeichner>>& Bezeichnerliste() const { return Bezeichnerliste_; }
    const std::vector<std::unique_ptr<Bezeichner>>& Variablen() const { return Variablen_; }

    // ---- state, as the callers read it -----------------------------------------------------
    Bezeichner* Zeit = nullptr;      // "ZEIT"
    Bezeichner* Dt = nullptr;        // "DT"
    std::int32_t Tokenanfang = 0;    // 1-based start of the token where compiling stopped
    bool Fehler = false;             // a compile error is recorded
    std::uint8_t Syntaxfehler = 0;   // compile error code, 0 = none
    std::uint8_t Rechenfehler = 0;   // evaluation error code, 0 = none; built-ins set it

    // Reports an internal error through the message service and throws TInternerFehler.
    [[noreturn]] void InternerFehler(const std::string& Text);

private:
    friend class TUebersetzer;
    friend class TAuswerter;

    void Registriere(std::string_view Name, std::uint8_t Art, const char* Meldung,
                     std::unique_ptr<Bezeichner> B);
    // SucheBezeichner with the name's hash (TNamensindex::Hash) known.
    Bezeichner* SucheBezeichner(std::string_view Name, std::uint64_t H) const noexcept;

    platform::MessageService& Meldungen_;
    platform::RandomSource& Zufall_;

    // Names to symbols by open addressing over a hash of the name. A lookup hashes its name once
    // for both tables (built-ins, then variables), and clearing keeps the storage, so a run that
    // declares thousands of names allocates nothing for the index after the first run.
    class TNamensindex {
    public:
        // FNV-1a, also taken step by step by the reader while it reads a name; the last step
        // folds the well-mixed high half into the bits the table mask uses.
        static constexpr std::uint64_t HashAnfang = 14695981039346656037ULL;
        static std::uint64_t HashWeiter(std::uint64_t H, unsigned char Zeichen) noexcept
        {
            return (H ^ Zeichen) * 1099511628211ULL;
        }
        static std::uint64_t HashEnde(std::uint64_t H) noexcept { return H ^ (H >> 32); }
        static std::uint64_t Hash(std::string_view Name) noexcept;
        // The symbol entered first under exactly this name, or nullptr.
        Bezeichner* Suche(std::string_view Name, std::uint64_t H) const noexcept;
        // Enters B under B->Name (H its hash) unless that name is there already: the first of
        // equal names stays, as a walk through the list in order finds it.
        void FuegeEin(Bezeichner* B, std::uint64_t H);
        void Leere() noexcept;
        // Room for n names without growing.
        void Reserviere(std::size_t n);

    private:
        struct TEintrag {
            std::uint64_t Hash = 0;
            Bezeichner* Symbol = nullptr; // nullptr: free
        };
        void Vergroessere();
        void Ordne(std::size_t Groesse); // into a table of Groesse entries (a power of two)
        std::vector<TEintrag> Eintraege_; // a power of two long, at most half full; or empty
        std::size_t Anzahl_ = 0;
    };

    std::vector<std::unique_ptr<Bezeichner>> Variablen_;
    std::vector<std::unique_ptr<Bezeichner>> Bezeichnerliste_;
    TNamensindex Eingebaut_;     // Bezeichnerliste_
    TNamensindex Variablenindex_; // Variablen_
    // Symbols of cleared variables, reused (with their names' storage) by the next declarations.
    std::vector<std::unique_ptr<Bezeichner>> FreieVariablen_;
    double Startzeit_ = 0.0;
    std::vector<double> Stapel_; // evaluation stack for unusually deep code, grown on demand

    // Working storage of Uebersetze, kept between calls so that compiling a text allocates only
    // the finished program: the upper-cased name being read (at least as long as the part of the
    // text that is read), the tree and the instructions before they are copied into the program
    // at their final size.
    std::vector<char> Namenspuffer_;
    std::vector<detail::TKnoten> Knotenpuffer_;
    std::vector<detail::TBefehl> Befehlspuffer_;
};

} // namespace vorlenz
