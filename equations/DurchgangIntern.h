#pragma once
// The instructions of a pass program (Durchgang.cpp), shared with the machine code translation
// of it (Maschinencode.cpp).

#include "equations/CodeIntern.h"

#include <array>
#include <cstdint>

namespace vorlenz {

namespace detail {

constexpr TBeschreibung Allein(TOp Op)
{
    TBeschreibung D = Beschreibung(Op);
    D.Ablage = TAblage::Allein;
    D.Von = static_cast<std::uint8_t>(Op);
    return D;
}
constexpr TBeschreibung Schluss(TOp Op)
{
    TBeschreibung D = Beschreibung(Op);
    D.Ablage = TAblage::Schluss;
    D.Von = static_cast<std::uint8_t>(Op);
    return D;
}
constexpr TBeschreibung AlleinRechnung(TBeschreibung D)
{
    D.Ablage = TAblage::Allein;
    return D;
}

// The steps of a pass that store a result: a whole program of one instruction (Allein), the last
// instruction of a longer one (Schluss), and two programs of two instructions in one step.
// X(Name, description).
#define VL_SPEICHERSCHRITTE(X)                                                                     \
    X(SZahl, Allein(TOp::LadeZahl))                                                                \
    X(SWert, Allein(TOp::LadeWert))                                                                \
    X(SWertMalWert, Allein(TOp::WertMalWert))                                                      \
    X(SWertMalZahl, Allein(TOp::WertMalZahl))                                                      \
    X(SWertPlusWert, Allein(TOp::WertPlusWert))                                                    \
    X(SWertMinusWert, Allein(TOp::WertMinusWert))                                                  \
    X(SWertPlusZahl, Allein(TOp::WertPlusZahl))                                                    \
    X(SWertMinusZahl, Allein(TOp::WertMinusZahl))                                                  \
    X(SWertDurchZahl, Allein(TOp::WertDurchZahl))                                                  \
    X(SWertDurchWert, Allein(TOp::WertDurchWert))                                                  \
    X(SZahlMinusWert, Allein(TOp::ZahlMinusWert))                                                  \
    X(SZahlDurchWert, Allein(TOp::ZahlDurchWert))                                                  \
    /* z3 - a / z2: a WertDurchZahl followed by ZahlMinus */                                       \
    X(SZahlMinusWertDurchZahl,                                                                     \
      AlleinRechnung(VL_INNEN(VL_R(Minus, VL_Q(Zahl3), VL_Q(Innen)), Durch, Wert, Zahl2)))         \
    /* a * z2 * b3: a WertMalZahl followed by MalWert */                                           \
    X(SWertMalZahlMalWert, AlleinRechnung(VL_INNEN(VL_R(Mal, VL_Q(Innen), VL_Q(Wert3)), Mal, Wert, Zahl2))) \
    X(SMalWert, Schluss(TOp::MalWert))                                                             \
    X(SMalZahl, Schluss(TOp::MalZahl))                                                             \
    X(SPlusWert, Schluss(TOp::PlusWert))                                                           \
    X(SPlusZahl, Schluss(TOp::PlusZahl))                                                           \
    X(SMinusWert, Schluss(TOp::MinusWert))                                                         \
    X(SMinusZahl, Schluss(TOp::MinusZahl))                                                         \
    X(SZahlMinus, Schluss(TOp::ZahlMinus))                                                         \
    X(SDurchZahl, Schluss(TOp::DurchZahl))

// The operations of TOp keep their numbers (TOp::Ende stores the accumulator); the storing steps
// follow.
enum class TZ : std::uint8_t {
    Speichere = static_cast<std::uint8_t>(TOp::Ende),
    Fertig,
#define VL_NAME(Name, D) Name,
    VL_SPEICHERSCHRITTE(VL_NAME)
#undef VL_NAME
    Anzahl
};

struct TSchritt {
    const void* Marke = nullptr;  // handler address, written on the first run
    std::uint8_t Op = 0;          // a TOp or a TZ
    std::uint8_t Vergleich = 0;
    std::int32_t Sprung = 0;      // index in the whole program
    union {
        double Zahl;
        const double* Adresse;
        const Bezeichner* Symbol;
    };
    union {
        const void* Liste;
        const double* Adresse2;
        double Zahl2;
    };
    union {
        double Zahl3;
        const double* Adresse3;
    };
    double* Ziel = nullptr;
    TSchritt() : Zahl(0.0), Zahl2(0.0), Zahl3(0.0) {}
};

} // namespace detail

namespace detail {
constexpr std::uint8_t Code(TZ Z) { return static_cast<std::uint8_t>(Z); }
constexpr std::uint8_t Code(TOp O) { return static_cast<std::uint8_t>(O); }

// The description of a step of a pass program (a TOp or a TZ). Speichere stores the accumulator;
// Fertig ends the pass.
constexpr TBeschreibung SchrittBeschreibung(std::uint8_t Op)
{
    if (Op < Code(TZ::Speichere))
        return Beschreibung(static_cast<TOp>(Op));
    switch (static_cast<TZ>(Op)) {
#define VL_FALL(Name, D)                                                                           \
    case TZ::Name: return D;
        VL_SPEICHERSCHRITTE(VL_FALL)
#undef VL_FALL
    default: return TBeschreibung{};
    }
}

// The same, looked up in a table made from it while compiling: building a pass asks for the
// description of every step several times, and the switch above builds the whole description
// each time.
inline constexpr auto SchrittBeschreibungen = [] {
    std::array<TBeschreibung, 256> T{};
    for (std::size_t Op = 0; Op < T.size(); ++Op)
        T[Op] = SchrittBeschreibung(static_cast<std::uint8_t>(Op));
    return T;
}();
constexpr const TBeschreibung& Beschreibung(std::uint8_t Op) { return SchrittBeschreibungen[Op]; }

// Whether a step writes its result to Ziel.
constexpr bool Speichert(std::uint8_t Op)
{
    return Op == Code(TZ::Speichere) || (Op > Code(TZ::Fertig) && Op < Code(TZ::Anzahl));
}

// The storing step that runs instruction Op and stores its value, as the whole program (Allein)
// or as its last instruction (Schluss); 0 when there is none.
constexpr std::uint8_t Speicherform(TOp Op, TAblage Ablage)
{
    for (std::uint8_t z = Code(TZ::Fertig) + 1; z < Code(TZ::Anzahl); ++z) {
        const TBeschreibung D = Beschreibung(z);
        if (D.Von == Code(Op) && D.Ablage == Ablage)
            return z;
    }
    return 0;
}
} // namespace detail

} // namespace vorlenz
