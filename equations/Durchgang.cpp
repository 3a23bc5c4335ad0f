// One evaluation pass as a single direct-threaded program.
//
// Each object's instruction program is copied in order, its end replaced by an instruction that
// stores the accumulator at the object's target. Programs of the most common shapes (a parameter,
// a copy, one operation on two leaves, a leaf operation ending a longer program, 1 - a / k,
// a * k * b) become a single instruction that computes and stores. The operations, their order
// and the points where the run gives up are those of the per-code instruction loop in
// Auswerter.cpp, so a pass gives the same bits, and a give-up leaves exactly the state from which
// the tree evaluation of that object continues.

#include "equations/Durchgang.h"

#include "equations/Ausfuehrung.h"
#include "equations/CodeIntern.h"
#include "equations/DurchgangIntern.h"
#include "equations/Parser.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace vorlenz {

using detail::TBefehl;
using detail::TOp;
using detail::TProgramm;
using detail::Beschreibung;
using detail::Endlich;
using detail::Vergleiche;
namespace ausfuehrung = detail::ausfuehrung;


using detail::TSchritt;
using detail::TZ;

namespace {

using detail::Code;

// Whether the instruction reads the double at its first / second address.
bool LiestAdresse(TOp Op) { return (detail::Felder(Beschreibung(Op)) & 1) != 0; }
bool LiestAdresse2(TOp Op) { return (detail::Felder(Beschreibung(Op)) & 2) != 0; }
bool Springt(TOp Op) { return Beschreibung(Op).Springt == detail::TSpringt::Ja; }

const double* Verlegt(const TDurchgang::TUmleitung& U, const double* A) { return U ? U(A) : A; }

TSchritt Kopie(const TBefehl& B, const TDurchgang::TUmleitung& U)
{
    TSchritt S;
    S.Op = Code(B.Op);
    S.Vergleich = B.Vergleich;
    S.Sprung = B.Sprung;
    std::memcpy(&S.Zahl, &B.Zahl, sizeof(double));
    std::memcpy(&S.Zahl2, &B.Zahl2, sizeof(double));
    if (LiestAdresse(B.Op))
        S.Adresse = Verlegt(U, B.Adresse);
    if (LiestAdresse2(B.Op))
        S.Adresse2 = Verlegt(U, B.Adresse2);
    return S;
}

bool HatSprung(const std::vector<TBefehl>& Befehle)
{
    return std::any_of(Befehle.begin(), Befehle.end(), [](const TBefehl& B) { return Springt(B.Op); });
}

// The storing step of a whole program of one instruction and the end, or 0.
std::uint8_t EinBefehl(TOp Op) { return detail::Speicherform(Op, detail::TAblage::Allein); }

// The storing step of a last operation followed by the end, or 0.
std::uint8_t Schlussform(TOp Op) { return detail::Speicherform(Op, detail::TAblage::Schluss); }

// A whole program as one storing step, its target not yet set; false when it has no such form.
bool Allein(const std::vector<TBefehl>& B, const TDurchgang::TUmleitung& U, TSchritt& S)
{
    const std::size_t n = B.size() - 1; // without the end
    if (n == 1 && EinBefehl(B[0].Op)) {
        S = Kopie(B[0], U);
        S.Op = EinBefehl(B[0].Op);
        return true;
    }
    if (n == 2 && B[0].Op == TOp::WertDurchZahl && B[1].Op == TOp::ZahlMinus) {
        S = Kopie(B[0], U); // *Adresse / Zahl2
        S.Op = Code(TZ::SZahlMinusWertDurchZahl);
        S.Zahl3 = B[1].Zahl;
        return true;
    }
    if (n == 2 && B[0].Op == TOp::WertMalZahl && B[1].Op == TOp::MalWert) {
        S = Kopie(B[0], U); // *Adresse * Zahl2
        S.Op = Code(TZ::SWertMalZahlMalWert);
        S.Adresse3 = Verlegt(U, B[1].Adresse);
        return true;
    }
    return false;
}

} // namespace

TDurchgang::TDurchgang() = default;
TDurchgang::~TDurchgang() = default;

void TDurchgang::Baue(const std::vector<std::pair<const TCode*, double*>>& Objekte, const TUmleitung& Umleitung)
{
    Schritte_.clear();
    Anfang_.clear();
    Aufgeloest_ = false;
    // At most one step per instruction and a store per object: sized once, not grown step by step.
    std::size_t Hoechstens = 1;
    for (const auto& [C, Ziel] : Objekte)
        Hoechstens += C->Leer() ? 1 : C->Programm->Befehle.size();
    Schritte_.reserve(Hoechstens);
    Anfang_.reserve(Objekte.size());
    std::size_t Stapel = 1;
    for (const auto& [C, Ziel] : Objekte) {
        Anfang_.push_back(static_cast<std::uint32_t>(Schritte_.size()));
        if (C->Leer()) {
            TSchritt S;
            S.Op = Code(TZ::SZahl);
            S.Zahl = 0.0;
            S.Ziel = Ziel;
            Schritte_.push_back(S);
            continue;
        }
        const TProgramm& Pr = *C->Programm;
        const std::vector<TBefehl>& B = Pr.Befehle;
        Stapel = std::max<std::size_t>(Stapel, Pr.MaxStapel + 1);
        const std::size_t n = B.size() - 1; // without the end
        if (TSchritt S; Allein(B, Umleitung, S)) {
            S.Ziel = Ziel;
            Schritte_.push_back(S);
            continue;
        }
        const bool Sprungfrei = !HatSprung(B);
        const std::uint32_t Basis = static_cast<std::uint32_t>(Schritte_.size());
        for (std::size_t i = 0; i < n; ++i) {
            TSchritt S = Kopie(B[i], Umleitung);
            if (Springt(B[i].Op))
                S.Sprung = static_cast<std::int32_t>(Basis) + B[i].Sprung;
            if (i + 1 == n && Sprungfrei && Schlussform(B[i].Op)) {
                S.Op = Schlussform(B[i].Op);
                S.Ziel = Ziel;
            }
            Schritte_.push_back(S);
        }
        if (!(n > 0 && Sprungfrei && Schlussform(B[n - 1].Op))) {
            TSchritt S;
            S.Op = Code(TZ::Speichere);
            S.Ziel = Ziel;
            Schritte_.push_back(S);
        }
    }
    TSchritt Ende;
    Ende.Op = Code(TZ::Fertig);
    Schritte_.push_back(Ende);
    Stapel_.assign(Stapel, 0.0);
}

bool TDurchgang::SetzeZahl(std::size_t k, double Wert)
{
    if (k >= Anfang_.size())
        return false;
    TSchritt& S = Schritte_[Anfang_[k]];
    if (S.Op != Code(TZ::SZahl))
        return false;
    S.Zahl = Wert;
    return true;
}

// Every handler ends in its own dispatch jump, which the branch predictor then tells apart by
// where it comes from; GCC would otherwise merge the identical handler tails into one jump.
#if defined(__GNUC__) && !defined(__clang__)
#define VL_GETRENNTE_SPRUENGE [[gnu::optimize("no-crossjumping", "no-gcse")]]
#else
#define VL_GETRENNTE_SPRUENGE
#endif
VL_GETRENNTE_SPRUENGE std::size_t TDurchgang::Rechne(TParser& P)
{
    P.Rechenfehler = 0;
    // In the order of TOp, then TZ.
    static const void* const Marken[] = {
#define VL_MARKE(Name, ...) &&Name,
        VL_BEFEHLE(VL_MARKE)
        // TZ
        &&Speichere, &&Fertig,
        VL_SPEICHERSCHRITTE(VL_MARKE)
#undef VL_MARKE
    };
    static_assert(sizeof(Marken) / sizeof(Marken[0]) == static_cast<std::size_t>(TZ::Anzahl));
    
    if (!Aufgeloest_) {
        for (TSchritt& S : Schritte_)
            S.Marke = Marken[S.Op];
        Aufgeloest_ = true;
    }

    TSchritt* const Anfang = Schritte_.data();
    const TSchritt* B = Anfang;
    double* const S = Stapel_.data();
    double Acc = 0.0;
    std::size_t Sp = 0;

#define VL_WEITER                                                                                  \
    do {                                                                                           \
        ++B;                                                                                       \
        goto *B->Marke;                                                                            \
    } while (0)
#define VL_PRUEFE_ACC                                                                              \
    do {                                                                                           \
        if (!Endlich(Acc)) [[unlikely]]                                                            \
            goto Abbruch;                                                                          \
        VL_WEITER;                                                                                 \
    } while (0)
#define VL_PRUEFE_AUFRUF                                                                           \
    do {                                                                                           \
        if (P.Rechenfehler != 0) [[unlikely]]                                                      \
            goto Abbruch;                                                                          \
        VL_PRUEFE_ACC;                                                                             \
    } while (0)
    goto *B->Marke;

#define VL_ABBRUCH goto Abbruch
#define VL_SPRINGE                                                                                 \
    do {                                                                                           \
        B = Anfang + B->Sprung;                                                                    \
        goto *B->Marke;                                                                            \
    } while (0)
#define VL_RECHNE                                                                                  \
    do {                                                                                           \
        if (!ausfuehrung::Fuehre<Beschreibung(Dieser)>(B, Acc, S, Sp)) [[unlikely]]                \
            goto Abbruch;                                                                          \
        VL_WEITER;                                                                                 \
    } while (0)
#define VL_MARKE(Name, D, ...)                                                                     \
    Name : {                                                                                       \
        [[maybe_unused]] constexpr auto Dieser = Code(TOp::Name);                                  \
        __VA_ARGS__;                                                                               \
    }
    VL_BEFEHLE(VL_MARKE)
#undef VL_MARKE
#define VL_MARKE(Name, D)                                                                          \
    Name : {                                                                                       \
        constexpr auto Dieser = Code(TZ::Name);                                                    \
        VL_RECHNE;                                                                                 \
    }
    VL_SPEICHERSCHRITTE(VL_MARKE)
#undef VL_MARKE
#undef VL_RECHNE
#undef VL_SPRINGE
#undef VL_ABBRUCH

// ---- storing ------------------------------------------------------------------------------
Speichere:
    *B->Ziel = Acc;
    Sp = 0;
    VL_WEITER;
Fertig:
    return Anfang_.size();
#undef VL_WEITER
#undef VL_PRUEFE_ACC
#undef VL_PRUEFE_AUFRUF

Abbruch:
    const auto i = static_cast<std::uint32_t>(B - Anfang);
    return static_cast<std::size_t>(std::upper_bound(Anfang_.begin(), Anfang_.end(), i) - Anfang_.begin()) - 1;
}

bool EinfacheForm(const TCode& C, TEinfacheForm& F)
{
    using TArt = TEinfacheForm::TArt;
    F = TEinfacheForm{};
    if (C.Leer())
        return true; // stores 0
    TSchritt S;
    if (!Allein(C.Programm->Befehle, {}, S))
        return false;
    switch (static_cast<TZ>(S.Op)) {
#define VL_FORM(Name)                                                                              \
    case TZ::S##Name: F.Art = TArt::Name; break;
        VL_FORM(Zahl) VL_FORM(Wert) VL_FORM(WertMalWert) VL_FORM(WertPlusWert) VL_FORM(WertMinusWert)
        VL_FORM(WertDurchWert) VL_FORM(WertMalZahl) VL_FORM(WertPlusZahl) VL_FORM(WertMinusZahl)
        VL_FORM(WertDurchZahl) VL_FORM(ZahlMinusWert) VL_FORM(ZahlDurchWert) VL_FORM(ZahlMinusWertDurchZahl)
        VL_FORM(WertMalZahlMalWert)
#undef VL_FORM
    default: return false;
    }
    // The fields the step reads, by its description.
    const detail::TBeschreibung D = Beschreibung(S.Op);
    const auto Liest = [&D](detail::TQuelle Q) {
        return D.Q[0] == Q || D.Q[1] == Q || D.InnenQ[0] == Q || D.InnenQ[1] == Q;
    };
    using detail::TQuelle;
    F.A = Liest(TQuelle::Wert) ? S.Adresse : nullptr;
    F.B = Liest(TQuelle::Wert2) ? S.Adresse2 : Liest(TQuelle::Wert3) ? S.Adresse3 : nullptr;
    F.Zahl = Liest(TQuelle::Zahl) ? S.Zahl : Liest(TQuelle::Zahl2) ? S.Zahl2 : 0.0;
    F.Zahl2 = Liest(TQuelle::Zahl3) ? S.Zahl3 : 0.0;
    return true;
}

} // namespace vorlenz
