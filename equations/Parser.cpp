/*
 * Implements upper-casing, the two name indexes and the symbol registration of TParser. Built-ins
 * go into Bezeichnerliste_ and Eingebaut_, and model variables into Variablen_ and
 * Variablenindex_. A lookup hashes the name once and tries the built-ins first, then the
 * variables. Registering a name that is already known ends in InternerFehler, while declaring one
 * does nothing. LoescheVariablen moves the variable symbols to FreieVariablen_, and later
 * declarations reuse them and their names' storage.
 */
#include "equations/Parser.h"

#include "equations/CodeIntern.h"
#include "equations/Standardfunktionen.h"
#include "platform/Messages.h"

#include <algorithm>
#include <bit>
#include <cassert>

namespace vorlenz {

void GrossSchreiben(std::string_view Text, std::string& Ziel)
{
    // Assigning first and then upper-casing in place reuses Ziel's storage; each byte is mapped on
    // its own, so the length never changes.
    Ziel.assign(Text);
    for (char& Zeichen : Ziel)
        Zeichen = static_cast<char>(detail::Grossbuchstabe[static_cast<unsigned char>(Zeichen)]);
}

std::string GrossSchreiben(std::string_view Text)
{
    std::string Ergebnis;
    GrossSchreiben(Text, Ergebnis);
    return Ergebnis;
}

// ---- name index ---------------------------------------------------------------------------------

std::uint64_t TParser::TNamensindex::Hash(std::string_view Name) noexcept
{
    std::uint64_t H = HashAnfang;
    for (const char Zeichen : Name)
        H = HashWeiter(H, static_cast<unsigned char>(Zeichen));
    return HashEnde(H);
}

Bezeichner* TParser::TNamensindex::Suche(std::string_view Name, std::uint64_t H) const noexcept
{
    // An index nothing was entered into has no table, and the mask below would underflow.
    if (Eintraege_.empty())
        return nullptr;
    // The table length is a power of two, so the mask wraps the probe. It is also at most half
    // full, so the probe always reaches a free entry and the loop ends.
    const std::size_t Maske = Eintraege_.size() - 1;
    for (std::size_t i = H & Maske;; i = (i + 1) & Maske) {
        const TEintrag& E = Eintraege_[i];
        if (E.Symbol == nullptr)
            return nullptr;
        // The stored hash is compared first, so most colliding entries are passed over without a
        // string comparison.
        if (E.Hash == H && E.Symbol->Name == Name)
            return E.Symbol;
    }
}

void TParser::TNamensindex::FuegeEin(Bezeichner* B, std::uint64_t H)
{
    // The table grows before entering, never after. Example: with 64 entries and Anzahl_ 32, 2*33
    // = 66 > 64, so it grows to 128 first.
    if (2 * (Anzahl_ + 1) > Eintraege_.size())
        Vergroessere();
    const std::size_t Maske = Eintraege_.size() - 1;
    for (std::size_t i = H & Maske;; i = (i + 1) & Maske) {
        TEintrag& E = Eintraege_[i];
        if (E.Symbol == nullptr) {
            E.Hash = H;
            E.Symbol = B;
            ++Anzahl_;
            return;
        }
        // For an equal name the first entry stays and Anzahl_ is unchanged, but the caller's
        // symbol has already been stored in its list.
        if (E.Hash == H && E.Symbol->Name == B->Name)
            return;
    }
}

void TParser::TNamensindex::Vergroessere() { Ordne(Eintraege_.empty() ? 64 : 2 * Eintraege_.size()); }

void TParser::TNamensindex::Reserviere(std::size_t n)
{
    // Example: n = 40 with a table of 64 gives 80 > 64, and bit_ceil(80) makes it 128; n = 20
    // leaves the table alone.
    if (2 * n > Eintraege_.size())
        Ordne(std::bit_ceil(std::max<std::size_t>(2 * n, 64)));
}

void TParser::TNamensindex::Ordne(std::size_t Groesse)
{
    // After the swap Eintraege_ is the new, empty table and Alt holds the old entries. These are
    // placed again by their stored hashes, so no name is hashed again and Anzahl_ stays right.
    std::vector<TEintrag> Alt(Groesse);
    Alt.swap(Eintraege_);
    const std::size_t Maske = Eintraege_.size() - 1;
    for (const TEintrag& E : Alt) {
        if (E.Symbol == nullptr)
            continue;
        std::size_t i = E.Hash & Maske;
        while (Eintraege_[i].Symbol != nullptr)
            i = (i + 1) & Maske;
        Eintraege_[i] = E;
    }
}

void TParser::TNamensindex::Leere() noexcept
{
    // An empty index is left untouched; otherwise the table is cleared but keeps its size and
    // storage.
    if (Anzahl_ == 0)
        return;
    std::fill(Eintraege_.begin(), Eintraege_.end(), TEintrag{});
    Anzahl_ = 0;
}

// ---- parser -------------------------------------------------------------------------------------

TParser::TParser(platform::MessageService& Meldungen, platform::RandomSource& Zufall,
                 bool MitStandardfunktionen)
    : Meldungen_(Meldungen), Zufall_(Zufall)
{
    // Registriere appends to Bezeichnerliste_, so its last element is the symbol just registered.
    RegistriereKonstante("ZEIT", 0.0);
    Zeit = Bezeichnerliste_.back().get();
    RegistriereKonstante("DT", 1.0);
    Dt = Bezeichnerliste_.back().get();
    if (MitStandardfunktionen)
        RegistriereStandardfunktionen(*this);
}

TParser::~TParser() = default;

void TParser::InternerFehler(const std::string& Text)
{
    Meldungen_.MessageDlg(Text, platform::TMsgDlgType::mtError, platform::mbOK);
    throw TInternerFehler(Text);
}

Bezeichner* TParser::SucheBezeichner(std::string_view Name)
{
    return SucheBezeichner(Name, TNamensindex::Hash(Name));
}

Bezeichner* TParser::SucheBezeichner(std::string_view Name, std::uint64_t H) const noexcept
{
    if (Bezeichner* B = Eingebaut_.Suche(Name, H))
        return B;
    return Variablenindex_.Suche(Name, H);
}

void TParser::Registriere(std::string_view Name, std::uint8_t Art, const char* Meldung,
                          std::unique_ptr<Bezeichner> B)
{
    // The check covers both indexes, so a built-in may not take the name of a declared variable
    // either.
    if (SucheBezeichner(Name) != nullptr)
        InternerFehler(Meldung);
    B->Art = Art;
    // Constants arrive upper-cased already; every other kind is stored under the name as given.
    if (B->Name.empty())
        B->Name = std::string(Name);
    Bezeichner* Neu = B.get();
    Bezeichnerliste_.push_back(std::move(B));
    // Removing the symbol again if the index cannot grow keeps the list and the index in step.
    try {
        Eingebaut_.FuegeEin(Neu, TNamensindex::Hash(Neu->Name));
    } catch (...) {
        Bezeichnerliste_.pop_back();
        throw;
    }
}

void TParser::RegistriereFunktion1(std::string_view Name, TFunktion1 F)
{
    auto B = std::make_unique<Bezeichner>();
    B->Funktion1 = F;
    Registriere(Name, ArtFunktion1, "Innterner Fehler 10!", std::move(B));
}

void TParser::RegistriereFunktion2(std::string_view Name, TFunktion2 F)
{
    auto B = std::make_unique<Bezeichner>();
    B->Funktion2 = F;
    Registriere(Name, ArtFunktion2, "Interner Fehler  11!", std::move(B));
}

void TParser::RegistriereFunktion3(std::string_view Name, TFunktion3 F)
{
    auto B = std::make_unique<Bezeichner>();
    B->Funktion3 = F;
    Registriere(Name, ArtFunktion3, "Interner Fehler 13!", std::move(B));
}

void TParser::RegistriereFunktion4(std::string_view Name, TFunktion4 F)
{
    auto B = std::make_unique<Bezeichner>();
    B->Funktion4 = F;
    Registriere(Name, ArtFunktion4, "Interner Fehler 14!", std::move(B));
}

void TParser::RegistriereWenn(std::string_view Name)
{
    Registriere(Name, ArtWenn, "Interner Fehler 15!", std::make_unique<Bezeichner>());
}

void TParser::RegistriereTabelle(std::string_view Name, TTabellenFunktion F)
{
    auto B = std::make_unique<Bezeichner>();
    B->Tabelle = F;
    Registriere(Name, ArtTabelle, "Interner Fehler 15!", std::move(B));
}

void TParser::RegistriereAlterWert(std::string_view Name, TAlterWertFunktion F)
{
    auto B = std::make_unique<Bezeichner>();
    B->AlterWert = F;
    Registriere(Name, ArtAlterWert, "Interner Fehler 15!", std::move(B));
}

void TParser::RegistriereKonstante(std::string_view Name, double Wert)
{
    auto B = std::make_unique<Bezeichner>();
    // The name is upper-cased here, but the duplicate check in Registriere compares Name
    // unchanged.
    B->Name = GrossSchreiben(Name);
    B->Wert = Wert;
    Registriere(Name, ArtKonstante, "Interner Fehler 16!", std::move(B));
}

void TParser::SetzeKonstante(Bezeichner* Konstante, double Wert)
{
    // InternerFehler throws, so neither check falls through to the assignment.
    if (Konstante == nullptr)
        InternerFehler("Interner Fehler 17!");
    if (Konstante->Art != ArtKonstante)
        InternerFehler("Interner Fehler 18!");
    Konstante->Wert = Wert;
}

void TParser::ReserviereVariablen(std::size_t n)
{
    // Reserving both up front means the declarations push and enter without growing step by step.
    Variablen_.reserve(Variablen_.size() + n);
    Variablenindex_.Reserviere(Variablen_.size() + n);
}

void TParser::DeklariereVariable(std::string_view Name, double* WertAdresse, bool* Merkerzelle,
                                 tRRListe* Historie)
{
    assert(WertAdresse != nullptr);
    // The name is looked up as given and entered upper-cased: both hashes in one pass.
    std::uint64_t H = TNamensindex::HashAnfang;
    std::uint64_t HGross = TNamensindex::HashAnfang;
    for (const char Zeichen : Name) {
        const auto c = static_cast<unsigned char>(Zeichen);
        H = TNamensindex::HashWeiter(H, c);
        HGross = TNamensindex::HashWeiter(HGross, detail::Grossbuchstabe[c]);
    }
    // The lookup uses the name as given while the entry is made upper-cased. So after "x", a
    // second "x" passes this check, and FuegeEin then keeps the first "X".
    if (SucheBezeichner(Name, TNamensindex::HashEnde(H)) != nullptr)
        return;
    std::unique_ptr<Bezeichner> B;
    if (FreieVariablen_.empty()) {
        B = std::make_unique<Bezeichner>();
    } else {
        B = std::move(FreieVariablen_.back());
        FreieVariablen_.pop_back();
        // The symbol is reset field by field, but the string buffer of its old name is kept so
        // that GrossSchreiben can reuse it.
        std::string Speicher = std::move(B->Name);
        *B = Bezeichner{};
        B->Name = std::move(Speicher);
    }
    GrossSchreiben(Name, B->Name);
    B->Art = ArtVariable;
    B->WertAdresse = WertAdresse;
    B->Merkerzelle = Merkerzelle;
    B->Historie = Historie;
    // A reused or new variable starts as not used by ALTERWERT.
    if (Merkerzelle != nullptr)
        *Merkerzelle = false;
    Bezeichner* Neu = B.get();
    Variablen_.push_back(std::move(B));
    try {
        // The hash of the upper-cased name matches B->Name, which GrossSchreiben has just written.
        Variablenindex_.FuegeEin(Neu, TNamensindex::HashEnde(HGross));
    } catch (...) {
        Variablen_.pop_back();
        throw;
    }
}

void TParser::LoescheVariablen()
{
    // With room reserved first, moving the symbols over cannot fail halfway. Compiled code keeps
    // only the caller's addresses, so it stays usable after the symbols are gone.
    FreieVariablen_.reserve(FreieVariablen_.size() + Variablen_.size());
    Variablenindex_.Leere();
    for (std::unique_ptr<Bezeichner>& B : Variablen_)
        FreieVariablen_.push_back(std::move(B));
    Variablen_.clear();
}

} // namespace vorlenz
