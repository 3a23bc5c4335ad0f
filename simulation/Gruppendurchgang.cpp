/*
 * Evaluates a list of simple codes as vector loops instead of one code at a time. Analysiere sorts
 * the codes into groups of one kind and one dependency level, and gives every id a slot in Lage_:
 * ids below the code count are code results, higher ids are stocks, and negative ids are outside
 * values. Baue binds the groups to a value array and to outside addresses, and Rechne runs the
 * groups level by level. The calls must go Analysiere, then Baue, then Rechne as often as needed.
 * SetzeZahl may change a constant between passes.
 */
#include "simulation/Gruppendurchgang.h"

#include "equations/Durchgang.h"
#include "equations/Operationen.h"
#include "simulation/Vektor.h"

#include <algorithm>
#include <limits>
#include <map>
#include <utility>

namespace vorlenz {

using TArt = TEinfacheForm::TArt;

namespace {

// Every kind except a plain number reads its first operand from an address.
bool LiestA(TArt Art) { return Art != TArt::Zahl; }

// Only the kinds that combine two values read a second address; the kinds that take a number read
// it from the members' numbers.
bool LiestB(TArt Art)
{
    return Art == TArt::WertMalWert || Art == TArt::WertPlusWert || Art == TArt::WertMinusWert ||
           Art == TArt::WertDurchWert || Art == TArt::WertMalZahlMalWert;
}

using vektor::Lade;
using vektor::Lege;
using vektor::V;

// Z[k] = f(a[k], b[k], c[k]) for every k < n; false when a result, or the divisor column
// (Divisor 1: a, 2: b), holds something that is not finite.
template <int Divisor, class F>
[[gnu::always_inline]] inline bool Schleife(double* Z, const double* a, const double* b, const double* c,
                                            std::size_t n, F f)
{
    // Probe collects one check per vector lane and Rest one for the scalar tail; AlleEndlich
    // judges both together.
    V Probe = vektor::Alle(0.0);
    std::size_t k = 0;
#pragma GCC unroll 2
    // Whole vectors run first, then the leftover members one at a time; e.g. with a width of 4 and
    // n of 10, members 0..7 run as two vectors and members 8 and 9 run in the tail.
    for (; k + vektor::Breite <= n; k += vektor::Breite) {
        const V x = Lade(a + k);
        const V y = Lade(b + k);
        const V r = f(x, y, Lade(c + k));
        // A finite r minus itself is 0, but an infinity or a NaN gives NaN, which then stays in
        // the sum. Probe is therefore 0 only while every result, and the tested divisor column, is
        // finite; e.g. 1e308*10 gives inf and turns Probe into NaN.
        Probe += r - r;
        if constexpr (Divisor == 1)
            Probe += x - x;
        if constexpr (Divisor == 2)
            Probe += y - y;
        Lege(Z + k, r);
    }
    double Rest = 0.0;
    for (; k < n; ++k) {
        const double r = f(a[k], b[k], c[k]);
        Rest += r - r;
        if constexpr (Divisor == 1)
            Rest += a[k] - a[k];
        if constexpr (Divisor == 2)
            Rest += b[k] - b[k];
        Z[k] = r;
    }
    return vektor::AlleEndlich(Probe, Rest);
}

enum class TReihenfolge : std::uint8_t { Gerade, Getauscht }; // Op(a, b) or Op(b, a)
enum class TSpalteB : std::uint8_t { Zahlen, Werte };          // b: the members' numbers or values

// Z[k] = Op(a[k], b[k]) (or Op(b[k], a[k])); a right operand that the operation does not carry
// into its result is tested on its own where it is read at an address.
template <class Op, TReihenfolge Reihenfolge, TSpalteB SpalteB>
[[gnu::always_inline]] inline bool Zweistellig(double* Z, const double* a, const double* b, std::size_t n)
{
    // The left operand is never tested on its own, so only operations that carry it into their
    // result may be used here.
    static_assert(Op::TraegtLinks == operation::TTraegt::Ja);
    constexpr bool Getauscht = Reihenfolge == TReihenfolge::Getauscht;
    // Rechts names the column that holds the right operand: a (1) when swapped, b (2) when it is a
    // value, and 0 for the members' fixed numbers, which are not tested. Divisor drops to 0 when
    // the operation carries the right operand. E.g. ZahlDurchWert computes Durch(b, a) and checks
    // column a unless Durch carries its right operand.
    constexpr int Rechts = Getauscht ? 1 : (SpalteB == TSpalteB::Werte ? 2 : 0);
    constexpr int Divisor = Op::TraegtRechts == operation::TTraegt::Ja ? 0 : Rechts;
    // The third column is passed as a and goes unused.
    return Schleife<Divisor>(Z, a, b, a, n, [](auto x, auto y, auto) {
        if constexpr (Getauscht)
            return Op::Rechne(y, x);
        else
            return Op::Rechne(x, y);
    });
}

} // namespace

// One operand of a group: read in place when the members' operands lie side by side in member
// order, otherwise gathered into Puffer before the loop.
struct TSpalte {
    // The start of an in-place column, or nullptr when the column is gathered.
    const double* Stelle = nullptr;
    // The per-member source addresses. Each Hole reads them anew, so a gathered copy follows the
    // values of the current pass.
    std::vector<const double*> Quellen;
    std::vector<double> Puffer;

    // E.g. members reading W+5, W+6 and W+7 are read in place from W+5, while W+5 and W+9 are
    // gathered. An empty list takes the gather branch with an empty buffer.
    void Setze(std::vector<const double*> Adressen)
    {
        bool Nebeneinander = true;
        for (std::size_t k = 1; k < Adressen.size() && Nebeneinander; ++k)
            Nebeneinander = Adressen[k] == Adressen[0] + k;
        if (Nebeneinander && !Adressen.empty()) {
            Stelle = Adressen[0];
            Quellen.clear();
            Puffer.clear();
        } else {
            Stelle = nullptr;
            Puffer.assign(Adressen.size(), 0.0);
            Quellen = std::move(Adressen);
        }
    }
    const double* Hole()
    {
        if (Stelle)
            return Stelle;
        double* P = Puffer.data();
        for (std::size_t k = 0, n = Quellen.size(); k < n; ++k)
            P[k] = *Quellen[k];
        return P;
    }
};

struct TGruppendurchgang::TGruppe {
    TArt Art = TArt::Zahl;
    std::uint32_t Ebene = 0;
    std::vector<std::uint32_t> Glieder; // code indices, in evaluation order
    // Member slots are consecutive, so Ziel[k] receives the result of Glieder[k].
    double* Ziel = nullptr;
    TSpalte A, B;
    // Z2 is read only by ZahlMinusWertDurchZahl.
    std::vector<double> Z, Z2;          // the numbers of the members
};

TGruppendurchgang::TGruppendurchgang() = default;
TGruppendurchgang::~TGruppendurchgang() = default;

// Ziel and the columns point into the array the other object was built on, so the copy clears them
// and must go through Baue before Rechne.
TGruppendurchgang::TGruppendurchgang(const TGruppendurchgang& Anderer)
    : Gruppen_(Anderer.Gruppen_), Lage_(Anderer.Lage_), OperandA_(Anderer.OperandA_),
      OperandB_(Anderer.OperandB_), AdresseA_(Anderer.AdresseA_), AdresseB_(Anderer.AdresseB_),
      AnzahlCodes_(Anderer.AnzahlCodes_)
{
    for (TGruppe& G : Gruppen_) {
        G.Ziel = nullptr;
        G.A = TSpalte{};
        G.B = TSpalte{};
    }
}

// Changes the constant of code i when it belongs to a plain-number group; the next Rechne copies
// the new value into its slot. Returns false for a code whose number belongs to another kind, and
// for an unknown i.
bool TGruppendurchgang::SetzeZahl(std::size_t i, double Wert)
{
    for (TGruppe& G : Gruppen_) {
        if (G.Art != TArt::Zahl)
            continue;
        const auto it = std::find(G.Glieder.begin(), G.Glieder.end(), static_cast<std::uint32_t>(i));
        if (it != G.Glieder.end()) {
            G.Z[static_cast<std::size_t>(it - G.Glieder.begin())] = Wert;
            return true;
        }
    }
    return false;
}

bool TGruppendurchgang::Analysiere(const std::vector<const TCode*>& Codes, std::size_t AnzahlBestaende,
                                   const std::function<std::ptrdiff_t(const double*)>& Quelle)
{
    Gruppen_.clear();
    Lage_.clear();
    const std::size_t r = Codes.size();
    const std::size_t Gesamt = r + AnzahlBestaende;
    // Without codes there is nothing to group. Slots are numbered in uint32 with the largest value
    // marking a free slot, so the ids must stay below it.
    if (r == 0 || Gesamt >= std::numeric_limits<std::uint32_t>::max())
        return false;
    AnzahlCodes_ = r;
    std::vector<TEinfacheForm> Formen(r);
    std::vector<std::uint32_t> Ebene(r, 0);
    OperandA_.assign(r, -1);
    OperandB_.assign(r, -1);
    AdresseA_.assign(r, nullptr);
    AdresseB_.assign(r, nullptr);
    // Ids outside the codes, which are stocks and outside values, set no level. A code's level is
    // one above its deepest code input: e.g. code 0 reading a stock is on level 0, code 1 reading
    // code 0 is on level 1, and code 2 reading codes 0 and 1 is on level 2. Codes on one level
    // therefore never read each other.
    const auto Operand = [&](std::size_t i, const double* Adresse, std::ptrdiff_t& Id) {
        Id = Quelle(Adresse);
        if (Id < 0 || static_cast<std::size_t>(Id) >= r)
            return true;
        // A value the pass has not computed yet would be read from the previous pass.
        if (static_cast<std::size_t>(Id) >= i)
            return false;
        Ebene[i] = std::max(Ebene[i], Ebene[static_cast<std::size_t>(Id)] + 1);
        return true;
    };
    // There is one group per (level, kind) pair, with groups numbered in the order they are first
    // met.
    std::map<std::pair<std::uint32_t, TArt>, std::size_t> Gruppe;
    for (std::size_t i = 0; i < r; ++i) {
        TEinfacheForm& F = Formen[i];
        // A single code without a simple form rules out grouping for the whole list.
        if (!EinfacheForm(*Codes[i], F))
            return false;
        AdresseA_[i] = F.A;
        AdresseB_[i] = F.B;
        if (LiestA(F.Art) && !Operand(i, F.A, OperandA_[i]))
            return false;
        if (LiestB(F.Art) && !Operand(i, F.B, OperandB_[i]))
            return false;
        const auto [it, Neu] = Gruppe.try_emplace({Ebene[i], F.Art}, Gruppen_.size());
        if (Neu) {
            Gruppen_.emplace_back();
            Gruppen_.back().Art = F.Art;
            Gruppen_.back().Ebene = Ebene[i];
        }
        TGruppe& G = Gruppen_[it->second];
        G.Glieder.push_back(static_cast<std::uint32_t>(i));
        G.Z.push_back(F.Zahl);
        G.Z2.push_back(F.Zahl2);
    }
    // A loop pays off only when groups are not tiny; the one-program pass is as fast otherwise.
    if (r < 4 * Gruppen_.size()) {
        // E.g. 10 codes in 3 groups: since 10 < 12 they are not grouped, and Gruppen_ is left
        // empty.
        Gruppen_.clear();
        return false;
    }
    // Every input of a group lies on a lower level, so sorting by level computes it first; the
    // stable sort keeps the groups of one level in creation order.
    std::stable_sort(Gruppen_.begin(), Gruppen_.end(),
                     [](const TGruppe& a, const TGruppe& b) { return a.Ebene < b.Ebene; });

    // The results group after group; the stocks in the order the groups first read them, column
    // by column, so that a group reading one stock per member finds them side by side.
    constexpr std::uint32_t Frei = std::numeric_limits<std::uint32_t>::max();
    // Each id gets one slot, and Naechste ends at Gesamt, so the array given to Baue must hold at
    // least the code count plus AnzahlBestaende doubles.
    Lage_.assign(Gesamt, Frei);
    std::uint32_t Naechste = 0;
    for (const TGruppe& G : Gruppen_)
        for (std::uint32_t i : G.Glieder)
            Lage_[i] = Naechste++;
    const auto Bestand = [&](std::ptrdiff_t Id) {
        // Only stocks are placed here: code ids already have slots, and negative ids, which are
        // outside values, fail the first test.
        if (Id >= static_cast<std::ptrdiff_t>(r) && Lage_[static_cast<std::size_t>(Id)] == Frei)
            Lage_[static_cast<std::size_t>(Id)] = Naechste++;
    };
    for (const TGruppe& G : Gruppen_) {
        for (std::uint32_t i : G.Glieder)
            Bestand(OperandA_[i]);
        for (std::uint32_t i : G.Glieder)
            Bestand(OperandB_[i]);
    }
    for (std::size_t Id = r; Id < Gesamt; ++Id)
        if (Lage_[Id] == Frei)
            Lage_[Id] = Naechste++;
    return true;
}

void TGruppendurchgang::Baue(double* W, const std::function<const double*(const double*)>& Aussen)
{
    const auto Adresse = [&](std::ptrdiff_t Id, const double* Original) {
        // Codes and stocks are read from their slots in W; outside values go through Aussen when
        // it is given and otherwise keep their original address.
        return Id >= 0 ? W + Lage_[static_cast<std::size_t>(Id)] : (Aussen ? Aussen(Original) : Original);
    };
    for (TGruppe& G : Gruppen_) {
        // The first member's slot is the start of the group's output.
        G.Ziel = W + Lage_[G.Glieder.front()];
        std::vector<const double*> A, B;
        for (std::uint32_t i : G.Glieder) {
            A.push_back(LiestA(G.Art) ? Adresse(OperandA_[i], AdresseA_[i]) : G.Z.data());
            B.push_back(LiestB(G.Art) ? Adresse(OperandB_[i], AdresseB_[i]) : G.Z.data());
        }
        if (LiestA(G.Art))
            G.A.Setze(std::move(A));
        if (LiestB(G.Art))
            G.B.Setze(std::move(B));
    }
}

bool TGruppendurchgang::Rechne()
{
    constexpr auto Gerade = TReihenfolge::Gerade, Getauscht = TReihenfolge::Getauscht;
    constexpr auto Werte = TSpalteB::Werte, Zahlen = TSpalteB::Zahlen;
    // Groups run in level order, so each group reads results that earlier groups wrote in this
    // same pass.
    for (TGruppe& G : Gruppen_) {
        const std::size_t n = G.Glieder.size();
        double* const Z = G.Ziel;
        const double* const k = G.Z.data();
        // The numbers stand in for a column the kind does not read.
        const double* const a = LiestA(G.Art) ? G.A.Hole() : k;
        const double* const b = LiestB(G.Art) ? G.B.Hole() : k;
        bool ok = true;
        switch (G.Art) {
        // Plain numbers are copied into their slots on every pass, which is how a change made by
        // SetzeZahl reaches the results.
        case TArt::Zahl: ok = Schleife<0>(Z, k, k, k, n, [](auto x, auto, auto) { return operation::Kopie::Rechne(x); }); break;
        case TArt::Wert: ok = Schleife<0>(Z, a, a, a, n, [](auto x, auto, auto) { return operation::Kopie::Rechne(x); }); break;
        case TArt::WertMalWert: ok = Zweistellig<operation::Mal, Gerade, Werte>(Z, a, b, n); break;
        case TArt::WertPlusWert: ok = Zweistellig<operation::Plus, Gerade, Werte>(Z, a, b, n); break;
        case TArt::WertMinusWert: ok = Zweistellig<operation::Minus, Gerade, Werte>(Z, a, b, n); break;
        case TArt::WertDurchWert: ok = Zweistellig<operation::Durch, Gerade, Werte>(Z, a, b, n); break;
        case TArt::WertMalZahl: ok = Zweistellig<operation::Mal, Gerade, Zahlen>(Z, a, k, n); break;
        case TArt::WertPlusZahl: ok = Zweistellig<operation::Plus, Gerade, Zahlen>(Z, a, k, n); break;
        case TArt::WertMinusZahl: ok = Zweistellig<operation::Minus, Gerade, Zahlen>(Z, a, k, n); break;
        case TArt::WertDurchZahl: ok = Zweistellig<operation::Durch, Gerade, Zahlen>(Z, a, k, n); break;
        case TArt::ZahlMinusWert: ok = Zweistellig<operation::Minus, Getauscht, Zahlen>(Z, a, k, n); break;
        case TArt::ZahlDurchWert: ok = Zweistellig<operation::Durch, Getauscht, Zahlen>(Z, a, k, n); break;
        // Computes Z2 - a / Z; e.g. a value of 4 with numbers 2 and 10 gives 10 - 4/2 = 8.
        case TArt::ZahlMinusWertDurchZahl:
            ok = Schleife<0>(Z, a, k, G.Z2.data(), n, [](auto x, auto y, auto z) {
                return operation::Minus::Rechne(z, operation::Durch::Rechne(x, y));
            });
            break;
        case TArt::WertMalZahlMalWert:
            // Computes (a * Z) * b; e.g. a = 3, Z = 2 and b = 5 give 30.
            ok = Schleife<0>(Z, a, k, b, n, [](auto x, auto y, auto z) {
                return operation::Mal::Rechne(operation::Mal::Rechne(x, y), z);
            });
            break;
        }
        // The first group with a non-finite result or tested operand ends the pass, and the later
        // groups keep their slots from the previous pass.
        if (!ok)
            return false;
    }
    return true;
}

} // namespace vorlenz
