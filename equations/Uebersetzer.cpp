// Compiling an equation text: reader, recursive-descent parser building the flat tree, and the
// translation of the tree into the instruction program.

#include "equations/CodeIntern.h"
#include "equations/Parser.h"
#include "equations/Standardfunktionen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>

namespace vorlenz {

using detail::TBefehl;
using detail::TKnoten;
using detail::TOp;
using detail::TProgramm;

namespace {

constexpr std::uint8_t KeinToken = 0;
// Nesting depth of the grammar and depth of the tree. Within the 256-character window neither can
// be reached; the limit only keeps a caller that widens the window from overflowing the stack
// with hostile text.
constexpr int MaxTiefe = 1000;

// Character classes of upper-cased characters.
constexpr bool IstBuchstabe(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || c == '_' || c == 196 || c == 214 || c == 220 || c == 223;
}
constexpr bool IstZiffer(unsigned char c) { return c >= '0' && c <= '9'; }
constexpr bool IstNamenszeichen(unsigned char c) { return IstBuchstabe(c) || IstZiffer(c); }

unsigned char Gross(char c) { return detail::Grossbuchstabe[static_cast<unsigned char>(c)]; }

// Bytes of the text as written that are letters or digits once upper-cased.
constexpr std::array<bool, 256> NamenszeichenImText = [] {
    std::array<bool, 256> T{};
    for (std::size_t c = 0; c < 256; ++c)
        T[c] = IstNamenszeichen(detail::Grossbuchstabe[c]);
    return T;
}();
bool IstNamenszeichenImText(char c) { return NamenszeichenImText[static_cast<unsigned char>(c)]; }
bool IstVergleichszeichen(unsigned char c) { return c == '<' || c == '=' || c == '>'; }

} // namespace

class TUebersetzer {
public:
    // Quelltext must not be empty. The text is read as it is and upper-cased character by
    // character; the tree is built in the parser's Knotenpuffer_.
    TUebersetzer(TParser& Parser, std::string_view Quelltext, const TPunktListe* Punkte,
                 std::size_t Fenster)
        : P(Parser), Punktliste(Punkte), Knoten(&Parser.Knotenpuffer_)
    {
        const std::size_t Grenze = std::min<std::size_t>(Fenster, std::numeric_limits<std::int32_t>::max());
        Letzte = static_cast<std::int32_t>(std::min(Quelltext.size(), std::max<std::size_t>(Grenze, 1)));
        Text = Quelltext.substr(0, static_cast<std::size_t>(Letzte));
        // A name is never longer than the text that is read.
        if (P.Namenspuffer_.size() < Text.size())
            P.Namenspuffer_.resize(Text.size());
        Knoten->clear();
    }
    // Working storage grown by an unusually long text (only texts the program assembles may be
    // read past 256 characters) is given back rather than kept for the parser's lifetime.
    ~TUebersetzer()
    {
        constexpr std::size_t Grenze = 4096;
        if (P.Knotenpuffer_.capacity() > Grenze)
            std::vector<TKnoten>().swap(P.Knotenpuffer_);
        if (P.Befehlspuffer_.capacity() > Grenze)
            std::vector<TBefehl>().swap(P.Befehlspuffer_);
        if (P.Namenspuffer_.size() > Grenze)
            std::vector<char>().swap(P.Namenspuffer_);
    }
    TUebersetzer(const TUebersetzer&) = delete;
    TUebersetzer& operator=(const TUebersetzer&) = delete;

    std::int32_t Uebersetze();

private:
    // ---- reader ----
    void Fehler(std::uint8_t Code)
    {
        if (P.Fehler)
            return;
        P.Fehler = true;
        P.Syntaxfehler = Code;
    }
    void NaechstesZeichen()
    {
        if (Position >= Letzte) {
            Zeichen = 0;
            return;
        }
        ++Position;
        Zeichen = Gross(Text[Position - 1]);
        if (Zeichen == '{')
            UeberspringeKommentar();
    }
    void UeberspringeKommentar();
    void NaechstesToken();
    void LeseBezeichner();
    void LeseZahl();
    int LeseVergleich();

    // ---- grammar ----
    static int Baumtiefe(const std::vector<TKnoten>& Knoten);
    std::int32_t Ausdruck();
    std::int32_t Term();
    std::int32_t Potenz();
    std::int32_t Faktor();
    std::int32_t FaktorInhalt();
    std::int32_t Funktionsaufruf();
    std::int32_t Wenn();
    std::int32_t TabellenAufruf();
    std::int32_t AlterWertAufruf();
    bool Erwarte(std::uint8_t Art, std::uint8_t Fehlercode)
    {
        if (P.Fehler)
            return false;
        if (Token != Art) {
            Fehler(Fehlercode);
            return false;
        }
        NaechstesToken();
        return !P.Fehler;
    }
    std::int32_t NeuerKnoten(std::uint8_t Art)
    {
        Knoten->emplace_back();
        Knoten->back().Art = Art;
        return static_cast<std::int32_t>(Knoten->size() - 1);
    }
    std::int32_t Binaer(std::uint8_t Art, std::int32_t Links, std::int32_t Rechts)
    {
        const std::int32_t K = NeuerKnoten(Art);
        (*Knoten)[K].Kind[0] = Links;
        (*Knoten)[K].Kind[1] = Rechts;
        return K;
    }

    TParser& P;
    std::string_view Text; // the characters the reader may look at, as written
    const TPunktListe* Punktliste;
    std::int32_t Letzte = 0;        // last position the reader may look at
    std::int32_t Position = 1;
    unsigned char Zeichen = 0;      // current character, 0 = end of text
    std::uint8_t Token = KeinToken; // current token code
    Bezeichner* TokenSymbol = nullptr;
    double TokenZahl = 0.0;
    std::vector<TKnoten>* Knoten;
    int Tiefe = 0;
};

// The current character opens a comment: skip to the closing brace; the character after it is
// taken as it is, so a "{" right after "}" is not a comment.
void TUebersetzer::UeberspringeKommentar()
{
    for (;;) {
        if (Position >= Letzte) {
            Fehler(FehlerKommentar);
            Zeichen = 0;
            return;
        }
        ++Position;
        if (Text[Position - 1] == '}')
            break;
    }
    if (Position >= Letzte) {
        Zeichen = 0;
        return;
    }
    ++Position;
    Zeichen = Gross(Text[Position - 1]);
}

void TUebersetzer::NaechstesToken()
{
    while (Zeichen == ' ')
        NaechstesZeichen();
    P.Tokenanfang = Position;
    TokenSymbol = nullptr;
    switch (Zeichen) {
    case 0: Token = ArtEnde; return;
    case '(': Token = ArtKlammerAuf; break;
    case ')': Token = ArtKlammerZu; break;
    case ';': Token = ArtSemikolon; break;
    case '-': Token = ArtMinus; break;
    case '+': Token = ArtPlus; break;
    case '/': Token = ArtDurch; break;
    case '*': Token = ArtMal; break;
    case '^': Token = ArtHoch; break;
    case '<':
    case '=':
    case '>': Token = ArtVergleich; return; // left for the comparison reader
    default:
        if (IstBuchstabe(Zeichen)) {
            LeseBezeichner();
            return;
        }
        if (IstZiffer(Zeichen)) {
            LeseZahl();
            return;
        }
        Fehler(FehlerZeichen);
        Token = KeinToken;
        return;
    }
    NaechstesZeichen();
}

void TUebersetzer::LeseBezeichner()
{
    // The upper-cased name goes into the parser's buffer and is hashed on the way. The name's
    // characters up to the next one that cannot belong to it are taken without NaechstesZeichen:
    // no comment starts among them. A comment right after them is skipped and the name goes on
    // behind it ("AB{...}C" is ABC).
    char* Name = P.Namenspuffer_.data();
    std::size_t Laenge = 0;
    std::uint64_t H = TParser::TNamensindex::HashAnfang;
    do {
        Name[Laenge++] = static_cast<char>(Zeichen);
        H = TParser::TNamensindex::HashWeiter(H, Zeichen);
        while (Position < Letzte && IstNamenszeichenImText(Text[Position])) {
            const unsigned char c = Gross(Text[Position++]);
            Name[Laenge++] = static_cast<char>(c);
            H = TParser::TNamensindex::HashWeiter(H, c);
        }
        NaechstesZeichen();
    } while (IstNamenszeichen(Zeichen));
    TokenSymbol = P.SucheBezeichner(std::string_view(Name, Laenge), TParser::TNamensindex::HashEnde(H));
    if (TokenSymbol == nullptr) {
        Fehler(FehlerBezeichner);
        Token = KeinToken;
        return;
    }
    Token = TokenSymbol->Art;
}

void TUebersetzer::LeseZahl()
{
    Token = ArtZahl;
    double Mantisse = 0.0;
    while (IstZiffer(Zeichen)) {
        Mantisse = Mantisse * 10.0 + (Zeichen - '0');
        NaechstesZeichen();
    }
    if (Zeichen == '.' || Zeichen == ',') {
        NaechstesZeichen();
        double Gewicht = 0.1;
        while (IstZiffer(Zeichen)) {
            Mantisse += (Zeichen - '0') * Gewicht;
            Gewicht /= 10.0;
            NaechstesZeichen();
        }
    }
    std::int64_t Exponent = 0;
    bool Negativ = false;
    if (Zeichen == 'E') {
        NaechstesZeichen();
        if (Zeichen == '-' || Zeichen == '+') {
            Negativ = Zeichen == '-';
            NaechstesZeichen();
        }
        if (!IstZiffer(Zeichen))
            Fehler(FehlerZahl);
        while (IstZiffer(Zeichen)) {
            // Saturates far above any accepted magnitude; only the check below looks at it.
            Exponent = std::min<std::int64_t>(Exponent * 10 + (Zeichen - '0'), 1000000);
            NaechstesZeichen();
        }
    }
    if (Mantisse == 0.0) {
        TokenZahl = 0.0;
        return;
    }
    // Without an exponent a number far below the limit is its mantissa: log10 stays below 36 and
    // pow(10, 0) is exactly 1. This spares the two library calls for the usual numbers.
    if (Exponent == 0 && Mantisse < 1e35) {
        TokenZahl = Mantisse;
        return;
    }
    // The check uses the exponent without its sign: 5E-36 is refused like 5E36.
    if (std::log10(Mantisse) + static_cast<double>(Exponent) > 36.0) {
        Fehler(FehlerZahl);
        TokenZahl = 0.0;
        return;
    }
    const double Faktor = std::pow(10.0, static_cast<double>(Exponent));
    TokenZahl = Negativ ? Mantisse / Faktor : Mantisse * Faktor;
}

int TUebersetzer::LeseVergleich()
{
    const unsigned char C1 = Zeichen;
    if (!IstVergleichszeichen(C1)) {
        Fehler(FehlerWenn);
        return -1;
    }
    NaechstesZeichen();
    unsigned char C2 = 0;
    if (IstVergleichszeichen(Zeichen)) {
        C2 = Zeichen;
        NaechstesZeichen();
    }
    if (C2 == 0) {
        if (C1 == '=')
            return 0;
        return C1 == '>' ? 1 : 2;
    }
    if (C1 == '>' && C2 == '=')
        return 3;
    if (C1 == '<' && C2 == '=')
        return 4;
    if (C1 == '<' && C2 == '>')
        return 5;
    Fehler(FehlerWenn);
    return -1;
}

// Ausdruck = Term {("+" | "-") Term}
std::int32_t TUebersetzer::Ausdruck()
{
    if (P.Fehler)
        return -1;
    std::int32_t Links = Term();
    while (!P.Fehler && (Token == ArtPlus || Token == ArtMinus)) {
        const std::uint8_t Art = Token;
        NaechstesToken();
        const std::int32_t Rechts = Term();
        if (P.Fehler)
            return -1;
        Links = Binaer(Art, Links, Rechts);
    }
    return P.Fehler ? -1 : Links;
}

// Term = Potenz {("*" | "/") Potenz}
std::int32_t TUebersetzer::Term()
{
    if (P.Fehler)
        return -1;
    std::int32_t Links = Potenz();
    while (!P.Fehler && (Token == ArtMal || Token == ArtDurch)) {
        const std::uint8_t Art = Token;
        NaechstesToken();
        const std::int32_t Rechts = Potenz();
        if (P.Fehler)
            return -1;
        Links = Binaer(Art, Links, Rechts);
    }
    return P.Fehler ? -1 : Links;
}

// Potenz = Faktor ["^" Potenz]   (right-associative)
std::int32_t TUebersetzer::Potenz()
{
    if (P.Fehler)
        return -1;
    if (++Tiefe > MaxTiefe) {
        Fehler(FehlerAusdruck);
        --Tiefe;
        return -1;
    }
    std::int32_t Basis = Faktor();
    if (!P.Fehler && Token == ArtHoch) {
        NaechstesToken();
        const std::int32_t Exponent = Potenz();
        if (!P.Fehler)
            Basis = Binaer(ArtHoch, Basis, Exponent);
    }
    --Tiefe;
    return P.Fehler ? -1 : Basis;
}

std::int32_t TUebersetzer::Faktor()
{
    if (P.Fehler)
        return -1;
    if (++Tiefe > MaxTiefe) {
        Fehler(FehlerAusdruck);
        --Tiefe;
        return -1;
    }
    const std::int32_t K = FaktorInhalt();
    --Tiefe;
    return P.Fehler ? -1 : K;
}

// Faktor = "(" Ausdruck ")" | "-" Faktor | Zahl | Konstante | Variable | Funktionsaufruf
std::int32_t TUebersetzer::FaktorInhalt()
{
    switch (Token) {
    case ArtKlammerAuf: {
        NaechstesToken();
        const std::int32_t K = Ausdruck();
        if (!Erwarte(ArtKlammerZu, FehlerKlammerZu))
            return -1;
        return K;
    }
    case ArtMinus: {
        NaechstesToken();
        const std::int32_t Operand = Faktor();
        if (P.Fehler)
            return -1;
        const std::int32_t K = NeuerKnoten(ArtNegation);
        (*Knoten)[K].Kind[0] = Operand;
        return K;
    }
    case ArtZahl: {
        const std::int32_t K = NeuerKnoten(ArtZahl);
        (*Knoten)[K].Zahl = TokenZahl;
        NaechstesToken();
        return K;
    }
    case ArtKonstante: {
        const std::int32_t K = NeuerKnoten(ArtKonstante);
        (*Knoten)[K].Adresse = &TokenSymbol->Wert;
        NaechstesToken();
        return K;
    }
    case ArtVariable: {
        const std::int32_t K = NeuerKnoten(ArtVariable);
        (*Knoten)[K].Adresse = TokenSymbol->WertAdresse;
        (*Knoten)[K].Symbol = TokenSymbol; // compile time only, cleared afterwards
        NaechstesToken();
        return K;
    }
    case ArtFunktion1:
    case ArtFunktion2:
    case ArtFunktion3:
    case ArtFunktion4: return Funktionsaufruf();
    case ArtWenn: return Wenn();
    case ArtTabelle: return TabellenAufruf();
    case ArtAlterWert: return AlterWertAufruf();
    default: Fehler(FehlerAusdruck); return -1;
    }
}

// F1 "(" Ausdruck ")"  |  F2 "(" Ausdruck ";" Ausdruck ")"
// F3 "(" Faktor ";" Faktor ";" Faktor ")"  |  F4 with four factors
std::int32_t TUebersetzer::Funktionsaufruf()
{
    const std::uint8_t Art = Token;
    const Bezeichner* Symbol = TokenSymbol;
    NaechstesToken();
    if (!Erwarte(ArtKlammerAuf, FehlerKlammerAuf))
        return -1;
    const int Anzahl = Art - ArtFunktion1 + 1;
    std::int32_t Argumente[4] = {-1, -1, -1, -1};
    for (int i = 0; i < Anzahl; ++i) {
        if (i > 0 && !Erwarte(ArtSemikolon, FehlerSemikolon))
            return -1;
        Argumente[i] = Anzahl <= 2 ? Ausdruck() : Faktor();
        if (P.Fehler)
            return -1;
    }
    if (!Erwarte(ArtKlammerZu, FehlerKlammerZu))
        return -1;
    const std::int32_t K = NeuerKnoten(Art);
    (*Knoten)[K].Symbol = Symbol;
    for (int i = 0; i < Anzahl; ++i)
        (*Knoten)[K].Kind[i] = Argumente[i];
    return K;
}

// WENN "(" Faktor Vergleich Faktor ";" Ausdruck ";" Ausdruck ")"
std::int32_t TUebersetzer::Wenn()
{
    const Bezeichner* Symbol = TokenSymbol;
    NaechstesToken();
    if (!Erwarte(ArtKlammerAuf, FehlerKlammerAuf))
        return -1;
    const std::int32_t Links = Faktor();
    if (P.Fehler)
        return -1;
    if (Token != ArtVergleich) {
        Fehler(FehlerWenn);
        return -1;
    }
    const int Vergleich = LeseVergleich();
    if (P.Fehler)
        return -1;
    NaechstesToken();
    const std::int32_t Rechts = Faktor();
    if (!Erwarte(ArtSemikolon, FehlerSemikolon))
        return -1;
    const std::int32_t Dann = Ausdruck();
    if (!Erwarte(ArtSemikolon, FehlerSemikolon))
        return -1;
    const std::int32_t Sonst = Ausdruck();
    if (!Erwarte(ArtKlammerZu, FehlerKlammerZu))
        return -1;
    const std::int32_t K = NeuerKnoten(ArtWenn);
    TKnoten& N = (*Knoten)[K];
    N.Symbol = Symbol;
    N.Vergleich = static_cast<std::uint8_t>(Vergleich);
    N.Kind[0] = Links;
    N.Kind[1] = Rechts;
    N.Kind[2] = Dann;
    N.Kind[3] = Sonst;
    return K;
}

// TABELLE "(" Faktor ")"   with a point list: the text must end here
// TABELLE "(" Faktor ")" "(" ")"   without one
std::int32_t TUebersetzer::TabellenAufruf()
{
    const Bezeichner* Symbol = TokenSymbol;
    NaechstesToken();
    if (!Erwarte(ArtKlammerAuf, FehlerKlammerAuf))
        return -1;
    const std::int32_t Argument = Faktor();
    if (!Erwarte(ArtKlammerZu, FehlerKlammerZu))
        return -1;
    if (Punktliste != nullptr) {
        if (Token != ArtEnde) {
            Fehler(FehlerOperator);
            return -1;
        }
    } else {
        // Without a point list only an empty pair of parentheses may follow; the inline point
        // form is not part of this language, so anything inside is a malformed table function.
        if (!Erwarte(ArtKlammerAuf, FehlerKlammerAuf) || !Erwarte(ArtKlammerZu, FehlerTabelle))
            return -1;
    }
    const std::int32_t K = NeuerKnoten(ArtTabelle);
    (*Knoten)[K].Symbol = Symbol;
    (*Knoten)[K].Kind[0] = Argument;
    (*Knoten)[K].Punkte = Punktliste;
    return K;
}

// ALTERWERT "(" Faktor ";" Ausdruck ";" Faktor ")"   the first factor must be a variable
std::int32_t TUebersetzer::AlterWertAufruf()
{
    const Bezeichner* Symbol = TokenSymbol;
    NaechstesToken();
    if (!Erwarte(ArtKlammerAuf, FehlerKlammerAuf))
        return -1;
    const std::int32_t Variable = Faktor();
    if (P.Fehler)
        return -1;
    if ((*Knoten)[Variable].Art != ArtVariable) {
        Fehler(FehlerAlterWert);
        return -1;
    }
    const Bezeichner* VariablenSymbol = (*Knoten)[Variable].Symbol;
    if (VariablenSymbol->Merkerzelle != nullptr)
        *VariablenSymbol->Merkerzelle = true;
    if (!Erwarte(ArtSemikolon, FehlerAlterWert))
        return -1;
    const std::int32_t Verzoegerung = Ausdruck();
    if (!Erwarte(ArtSemikolon, FehlerAlterWert))
        return -1;
    const std::int32_t Init = Faktor();
    if (!Erwarte(ArtKlammerZu, FehlerKlammerZu))
        return -1;
    const std::int32_t K = NeuerKnoten(ArtAlterWert);
    TKnoten& N = (*Knoten)[K];
    N.Symbol = Symbol;
    N.Kind[0] = Verzoegerung;
    N.Kind[1] = Init;
    N.Historie = VariablenSymbol->Historie;
    return K;
}

std::int32_t TUebersetzer::Uebersetze()
{
    Position = 1;
    P.Tokenanfang = 1;
    Zeichen = Gross(Text[0]);
    NaechstesToken();
    const std::int32_t Wurzel = Ausdruck();
    if (Token != ArtEnde)
        Fehler(FehlerOperator);
    // A tree is never deeper than it has nodes, so only large trees need the walk.
    if (!P.Fehler && Knoten->size() > static_cast<std::size_t>(MaxTiefe) && Baumtiefe(*Knoten) > MaxTiefe)
        Fehler(FehlerAusdruck);
    return P.Fehler ? -1 : Wurzel;
}

// Depth of the tree: long operator chains are built by loops, not by recursion, so this is
// checked separately; translating and evaluating the tree recurse along it.
int TUebersetzer::Baumtiefe(const std::vector<TKnoten>& Knoten)
{
    // Children are always created before their parent, so one forward pass suffices.
    std::vector<int> Tiefe(Knoten.size(), 1);
    int Max = 0;
    for (std::size_t i = 0; i < Knoten.size(); ++i) {
        for (const std::int32_t Kind : Knoten[i].Kind)
            if (Kind >= 0)
                Tiefe[i] = std::max(Tiefe[i], Tiefe[static_cast<std::size_t>(Kind)] + 1);
        Max = std::max(Max, Tiefe[i]);
    }
    return Max;
}

// ---- translation of the tree into the instruction program -----------------------------------

namespace {

class TGenerator {
public:
    TGenerator(const std::vector<TKnoten>& K, std::vector<TBefehl>& B) : Knoten(K), Befehle(B) {}

    void Erzeuge(std::int32_t i);
    std::uint32_t MaxStapel() const { return Max; }

private:
    bool IstBlatt(std::int32_t i) const
    {
        const std::uint8_t Art = Knoten[i].Art;
        return Art == ArtZahl || Art == ArtKonstante || Art == ArtVariable;
    }
    TBefehl& Neu(TOp Op)
    {
        Befehle.emplace_back();
        Befehle.back().Op = Op;
        return Befehle.back();
    }
    void Stapel(int Aenderung)
    {
        Tiefe += Aenderung;
        Max = std::max<std::uint32_t>(Max, static_cast<std::uint32_t>(std::max(Tiefe, 0)));
    }
    // An operation with a leaf operand written into the instruction.
    void MitBlatt(TOp MitZahl, TOp MitWert, std::int32_t Blatt)
    {
        const TKnoten& K = Knoten[Blatt];
        if (K.Art == ArtZahl)
            Neu(MitZahl).Zahl = K.Zahl;
        else
            Neu(MitWert).Adresse = K.Adresse;
    }
    void Binaer(const TKnoten& K);
    void ZweiBlaetter(std::uint8_t Art, const TKnoten& L, const TKnoten& R);
    bool SummandAusZweiBlaettern(std::uint8_t Art, std::int32_t L, std::int32_t R);
    void Aufruf(const TKnoten& K);

    const std::vector<TKnoten>& Knoten;
    std::vector<TBefehl>& Befehle;
    int Tiefe = 0;
    std::uint32_t Max = 0;
};

void TGenerator::Binaer(const TKnoten& K)
{
    const std::int32_t L = K.Kind[0];
    const std::int32_t R = K.Kind[1];
    if (K.Art == ArtHoch) {
        Erzeuge(L);
        if (Knoten[R].Art == ArtZahl) {
            Neu(TOp::HochZahl).Zahl = Knoten[R].Zahl;
            return;
        }
        Erzeuge(R);
        Neu(TOp::Hoch);
        Stapel(-1);
        return;
    }
    static constexpr TOp MitZahl[] = {TOp::MinusZahl, TOp::PlusZahl, TOp::DurchZahl, TOp::MalZahl};
    static constexpr TOp MitWert[] = {TOp::MinusWert, TOp::PlusWert, TOp::DurchWert, TOp::MalWert};
    static constexpr TOp Stapelop[] = {TOp::Minus, TOp::Plus, TOp::Durch, TOp::Mal};
    const int i = K.Art - ArtMinus;
    if ((K.Art == ArtPlus || K.Art == ArtMinus) && !IstBlatt(L) && SummandAusZweiBlaettern(K.Art, L, R))
        return;
    if (IstBlatt(L) && IstBlatt(R) && !(Knoten[L].Art == ArtZahl && Knoten[R].Art == ArtZahl)) {
        ZweiBlaetter(K.Art, Knoten[L], Knoten[R]);
        return;
    }
    if (IstBlatt(R)) {
        Erzeuge(L);
        MitBlatt(MitZahl[i], MitWert[i], R);
        return;
    }
    if (IstBlatt(L)) {
        Erzeuge(R);
        // IEEE addition and multiplication are commutative, so the leaf may come second.
        if (K.Art == ArtPlus || K.Art == ArtMal)
            MitBlatt(MitZahl[i], MitWert[i], L);
        else if (K.Art == ArtMinus)
            MitBlatt(TOp::ZahlMinus, TOp::WertMinus, L);
        else
            MitBlatt(TOp::ZahlDurch, TOp::WertDurch, L);
        return;
    }
    Erzeuge(L);
    Erzeuge(R);
    Neu(Stapelop[i]);
    Stapel(-1);
}

void TGenerator::ZweiBlaetter(std::uint8_t Art, const TKnoten& L, const TKnoten& R)
{
    const int i = Art - ArtMinus;
    Stapel(+1);
    if (L.Art != ArtZahl && R.Art != ArtZahl) {
        static constexpr TOp Ops[] = {TOp::WertMinusWert, TOp::WertPlusWert, TOp::WertDurchWert, TOp::WertMalWert};
        TBefehl& B = Neu(Ops[i]);
        B.Adresse = L.Adresse;
        B.Adresse2 = R.Adresse;
        return;
    }
    if (R.Art == ArtZahl || Art == ArtPlus || Art == ArtMal) {
        // IEEE addition and multiplication are commutative, so the number may come second.
        static constexpr TOp Ops[] = {TOp::WertMinusZahl, TOp::WertPlusZahl, TOp::WertDurchZahl, TOp::WertMalZahl};
        const bool Getauscht = R.Art != ArtZahl;
        TBefehl& B = Neu(Ops[i]);
        B.Adresse = Getauscht ? R.Adresse : L.Adresse;
        B.Zahl2 = Getauscht ? L.Zahl : R.Zahl;
        return;
    }
    TBefehl& B = Neu(Art == ArtMinus ? TOp::ZahlMinusWert : TOp::ZahlDurchWert);
    B.Adresse = R.Adresse;
    B.Zahl2 = L.Zahl;
}

// L + x*y, L - x/y and the like, with x a variable or constant and y a leaf (x and y may swap
// for *, which is commutative): one instruction after L. Returns false when R has another form.
bool TGenerator::SummandAusZweiBlaettern(std::uint8_t Art, std::int32_t L, std::int32_t R)
{
    const TKnoten& Produkt = Knoten[R];
    if (Produkt.Art != ArtMal && Produkt.Art != ArtDurch)
        return false;
    const TKnoten* X = &Knoten[Produkt.Kind[0]];
    const TKnoten* Y = &Knoten[Produkt.Kind[1]];
    if (!IstBlatt(Produkt.Kind[0]) || !IstBlatt(Produkt.Kind[1]))
        return false;
    if (X->Art == ArtZahl) {
        if (Produkt.Art != ArtMal || Y->Art == ArtZahl)
            return false;
        std::swap(X, Y);
    }
    const bool Plus = Art == ArtPlus;
    const bool Mal = Produkt.Art == ArtMal;
    TOp Op;
    if (Y->Art == ArtZahl)
        Op = Plus ? (Mal ? TOp::PlusWertMalZahl : TOp::PlusWertDurchZahl)
                  : (Mal ? TOp::MinusWertMalZahl : TOp::MinusWertDurchZahl);
    else
        Op = Plus ? (Mal ? TOp::PlusWertMalWert : TOp::PlusWertDurchWert)
                  : (Mal ? TOp::MinusWertMalWert : TOp::MinusWertDurchWert);
    Erzeuge(L);
    TBefehl& B = Neu(Op);
    B.Adresse = X->Adresse;
    if (Y->Art == ArtZahl)
        B.Zahl2 = Y->Zahl;
    else
        B.Adresse2 = Y->Adresse;
    return true;
}

void TGenerator::Aufruf(const TKnoten& K)
{
    const int Anzahl = K.Art - ArtFunktion1 + 1;
    for (int i = 0; i < Anzahl; ++i)
        Erzeuge(K.Kind[i]);
    const Bezeichner& S = *K.Symbol;
    // A built-in that is one of the language's operations runs inline; any other is called.
    static constexpr TOp Aufrufe[] = {TOp::Aufruf1, TOp::Aufruf2, TOp::Aufruf3, TOp::Aufruf4};
    TOp Op = detail::AufDemStapel(Standard::Operation(S));
    if (Op == TOp::Ende)
        Op = Aufrufe[Anzahl - 1];
    Neu(Op).Symbol = &S;
    Stapel(-(Anzahl - 1));
}

void TGenerator::Erzeuge(std::int32_t i)
{
    const TKnoten& K = Knoten[i];
    switch (K.Art) {
    case ArtZahl:
        Neu(TOp::LadeZahl).Zahl = K.Zahl;
        Stapel(+1);
        return;
    case ArtKonstante:
    case ArtVariable:
        Neu(TOp::LadeWert).Adresse = K.Adresse;
        Stapel(+1);
        return;
    case ArtMinus:
    case ArtPlus:
    case ArtDurch:
    case ArtMal:
    case ArtHoch: Binaer(K); return;
    case ArtNegation:
        Erzeuge(K.Kind[0]);
        Neu(TOp::Negation);
        return;
    case ArtFunktion1:
    case ArtFunktion2:
    case ArtFunktion3:
    case ArtFunktion4: Aufruf(K); return;
    case ArtWenn: {
        Erzeuge(K.Kind[0]);
        if (IstBlatt(K.Kind[1])) {
            MitBlatt(TOp::VergleichZahl, TOp::VergleichWert, K.Kind[1]);
            Stapel(-1);
        } else {
            Erzeuge(K.Kind[1]);
            Neu(TOp::Vergleich);
            Stapel(-2);
        }
        const std::size_t Test = Befehle.size() - 1;
        Befehle[Test].Vergleich = K.Vergleich;
        Erzeuge(K.Kind[2]);
        const std::size_t Ueber = Befehle.size();
        Neu(TOp::Sprung);
        Stapel(-1); // the else branch starts from the same depth as the then branch
        Befehle[Test].Sprung = static_cast<std::int32_t>(Befehle.size());
        Erzeuge(K.Kind[3]);
        Befehle[Ueber].Sprung = static_cast<std::int32_t>(Befehle.size());
        return;
    }
    case ArtTabelle: {
        Erzeuge(K.Kind[0]);
        TBefehl& B = Neu(TOp::Tabelle);
        B.Symbol = K.Symbol;
        B.Liste = K.Punkte;
        return;
    }
    case ArtAlterWert: {
        Erzeuge(K.Kind[1]); // initial value first, then the delay
        Erzeuge(K.Kind[0]);
        TBefehl& B = Neu(TOp::AlterWert);
        B.Symbol = K.Symbol;
        B.Liste = K.Historie;
        Stapel(-1);
        return;
    }
    default: return;
    }
}

} // namespace

TCode TParser::Uebersetze(std::string_view Text, const TPunktListe* Punktliste, std::size_t Fenster)
{
    TCode Code;
    Uebersetze(Code, Text, Punktliste, Fenster);
    return Code;
}

void TParser::Uebersetze(TCode& Ziel, std::string_view Text, const TPunktListe* Punktliste,
                         std::size_t Fenster)
{
    Fehler = false;
    Syntaxfehler = 0;
    Tokenanfang = 1;
    if (Text.empty()) {
        Fehler = true;
        Syntaxfehler = FehlerEingabe;
        Ziel.Loesche();
        return;
    }
    try {
        TUebersetzer U(*this, Text, Punktliste, Fenster);
        const std::int32_t Wurzel = U.Uebersetze();
        if (Fehler) {
            Ziel.Loesche();
            return;
        }
        for (TKnoten& K : Knotenpuffer_)
            if (K.Art == ArtVariable)
                K.Symbol = nullptr; // variables may be cleared before the code is used
        Befehlspuffer_.clear();
        TGenerator G(Knotenpuffer_, Befehlspuffer_);
        G.Erzeuge(Wurzel);
        Befehlspuffer_.emplace_back();
        Befehlspuffer_.back().Op = TOp::Ende;

        // A program the code holds already is overwritten; its arrays are reused when they are
        // large enough.
        if (!Ziel.Programm)
            Ziel.Programm = std::make_unique<TProgramm>();
        TProgramm& Programm = *Ziel.Programm;
        Programm.Knoten.assign(Knotenpuffer_.begin(), Knotenpuffer_.end());
        Programm.Wurzel = Wurzel;
        Programm.Befehle.assign(Befehlspuffer_.begin(), Befehlspuffer_.end());
        Programm.MaxStapel = G.MaxStapel();
    } catch (const std::bad_alloc&) {
        Ziel.Loesche();
        InternerFehler("Interner Fehler 20: Kein Speicher");
    }
}

} // namespace vorlenz
