#include "equations/Maschinencode.h"

#include "equations/Durchgang.h"
#include "equations/DurchgangIntern.h"
#include "equations/Historie.h"
#include "equations/Parser.h"
#include "equations/Standardfunktionen.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <array>
#include <cstring>
#include <limits>
#include <list>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

#if defined(VORLENZ_XBYAK) && defined(__x86_64__)
#define VL_MASCHINENCODE 1
#include <xbyak/xbyak.h>
#include <xbyak/xbyak_util.h>
#else
#define VL_MASCHINENCODE 0
#endif

namespace vorlenz {

namespace {

bool Abgeschaltet()
{
    const char* Wert = std::getenv("VORLENZ_JIT");
    return Wert && std::string_view(Wert) == "0";
}

} // namespace

#if VL_MASCHINENCODE

namespace {

using detail::Beschreibung;
using detail::Code;
using detail::TAblage;
using detail::TBeschreibung;
using detail::TOp;
using detail::TQuelle;
using detail::TSchritt;
using detail::TZ;

// The functions the instruction loop calls, with arguments the generated code can pass.
double RufeExp(double X) { return std::exp(X); }
double RufeLn(double X) { return std::log(X); }
double RufeInt(double X) { return std::trunc(X); }
double RufePotenz(double Basis, double Exponent) { return detail::Potenz(Basis, Exponent); }
double Rufe1(TParser* P, const Bezeichner* S, double A) { return S->Funktion1(*P, A); }
double Rufe2(TParser* P, const Bezeichner* S, double A, double B) { return S->Funktion2(*P, A, B); }
double Rufe3(TParser* P, const Bezeichner* S, double A, double B, double C) { return S->Funktion3(*P, A, B, C); }
double Rufe4(TParser* P, const Bezeichner* S, double A, double B, double C, double D)
{
    return S->Funktion4(*P, A, B, C, D);
}
double RufeTabelle(TParser* P, const Bezeichner* S, const void* Liste, double X)
{
    return S->Tabelle(*P, static_cast<const TPunktListe*>(Liste), X);
}
double RufeAlterWert(TParser* P, const Bezeichner* S, const void* Liste, double Init, double Verzoegerung)
{
    return S->AlterWert(*P, static_cast<const tRRListe*>(Liste), Init, Verzoegerung, P->Zeit->Wert, P->Dt->Wert,
                        P->Startzeit());
}

std::uint64_t Bits(double X)
{
    std::uint64_t B;
    std::memcpy(&B, &X, sizeof B);
    return B;
}

constexpr int StapelRegister = 12; // S[k] lives in xmm(1 + k)
constexpr int ArgumentAblage = 16; // spill slots of call arguments, after those of the stack
constexpr int Rahmen = 184;        // 23 slots; keeps the stack 16-byte aligned at calls

// How a step changes the stack height; Speichert: the step ends an object (height 0 after).
struct THoehe {
    int Nimmt = 0;
    int Legt = 0;
    bool Speichert = false;
};

bool Hoehe(std::uint8_t Op, THoehe& H)
{
    H = THoehe{};
    if (Op >= Code(TZ::Speichere)) {
        H.Speichert = Op != Code(TZ::Fertig);
        return true;
    }
    const TBeschreibung D = Beschreibung(Op);
    H.Nimmt = detail::Nimmt(D);
    H.Legt = detail::Legt(D);
    return true;
}

bool Springt(std::uint8_t Op) { return Beschreibung(Op).Springt == detail::TSpringt::Ja; }

// The built-ins, which may record an error or draw random numbers.
bool Ruft(std::uint8_t Op) { return Beschreibung(Op).Ruft == detail::TRuft::Ja; }

// The counters of a loop over rounds: r14 counts the rounds times 8, and up to two more count
// them times 8 * o for an odd o, so that an address may move by 8 * o * 2^e bytes per round
// (e <= 3, a scaled index): a round of three objects moves its slots by 24 bytes, of five by 40.
struct TZaehler {
    std::array<std::ptrdiff_t, 2> Ungerade{}; // o of r15 and rbp; 0: unused

    static const Xbyak::Reg64& Register(std::size_t z) { return z == 0 ? Xbyak::util::r15 : Xbyak::util::rbp; }

    // Whether a move of d bytes per round can be addressed, taking a counter for it if need be.
    bool Nimm(std::ptrdiff_t d)
    {
        if (d == 0)
            return true;
        std::ptrdiff_t o = 0;
        int e = 0;
        if (!Zerlege(d, o, e))
            return false;
        if (o == 1)
            return true;
        for (std::ptrdiff_t& U : Ungerade)
            if (U == o || U == 0) {
                U = o;
                return true;
            }
        return false;
    }
    // The counter and factor that address a move of d bytes per round (taken by Nimm).
    std::pair<Xbyak::Reg64, int> Index(std::ptrdiff_t d) const
    {
        std::ptrdiff_t o = 0;
        int e = 0;
        Zerlege(d, o, e);
        const Xbyak::Reg64& Z = o == 1 ? Xbyak::util::r14 : Register(Ungerade[0] == o ? 0 : 1);
        return {Z, 1 << e};
    }

private:
    // d = 8 * o * 2^e with o odd and e <= 3; o small enough that the counters cannot overflow.
    static bool Zerlege(std::ptrdiff_t d, std::ptrdiff_t& o, int& e)
    {
        if (d <= 0 || d % 8 != 0 || d > (std::ptrdiff_t{1} << 24))
            return false;
        o = d / 8;
        e = 0;
        while (o % 2 == 0) {
            o /= 2;
            ++e;
        }
        return e <= 3;
    }
};

// How many rounds of a loop the code works on at once: one, or two side by side in the two halves
// of the registers (packed: the first round low, the next high).
enum class TBreite : std::uint8_t { Einzeln, Paar };
// Whether a value the code worked out may be infinite or NaN, to be checked before it goes on.
enum class TWertebereich : std::uint8_t { Endlich, Offen };
// The registers that hold nothing a later step of the object reads: the accumulator at the
// object's start, a push of it then (left out) and a comparison's putting it back.
struct TTot {
    bool Acc = false;
    std::array<bool, StapelRegister> Stapel{};
};

// One argument of a call: a register or a number.
struct TArgument {
    const Xbyak::Xmm* Register = nullptr;
    double Zahl = 0;
};

class TErzeuger : public Xbyak::CodeGenerator {
public:
    TErzeuger() : Xbyak::CodeGenerator(4096, Xbyak::AutoGrow) { setDefaultJmpNEAR(true); }

    bool Erzeuge(const std::vector<TSchritt>& S, const std::vector<std::uint32_t>& Anfang, TParser& P)
    {
        const std::size_t n = S.size();
        if (n == 0 || Anfang.empty())
            return false;
        // The stack height before every step, from the program's flow.
        std::vector<int> Vorher(n, -1);
        Vorher[0] = 0;
        const auto Setze = [&](std::size_t i, int h) {
            if (i >= n)
                return false;
            if (Vorher[i] < 0)
                Vorher[i] = h;
            return Vorher[i] == h;
        };
        for (std::size_t i = 0; i < n; ++i) {
            THoehe H;
            if (Vorher[i] < 0 || !Hoehe(S[i].Op, H))
                return false;
            const int Nach = H.Speichert ? 0 : Vorher[i] - H.Nimmt + H.Legt;
            if (Vorher[i] - H.Nimmt < 0 || Vorher[i] + H.Legt > StapelRegister)
                return false;
            if (S[i].Op == Code(TZ::Fertig))
                continue;
            if (Springt(S[i].Op) && !Setze(static_cast<std::size_t>(S[i].Sprung), Nach))
                return false;
            if (S[i].Op != Code(TOp::Sprung) && !Setze(i + 1, Nach))
                return false;
        }
        Basis_ = nullptr;
        for (const TSchritt& T : S)
            if (T.Ziel) {
                Basis_ = reinterpret_cast<const char*>(T.Ziel);
                break;
            }
        P_ = &P;
        // Every delay read in a loop may get a memo; their addresses must not move.
        Merker_.clear();
        Merker_.reserve(static_cast<std::size_t>(
            std::count_if(S.begin(), S.end(), [](const TSchritt& T) { return T.Op == Code(TOp::AlterWert); })));

        // Labels cost a hash-table entry each in the assembler: only the steps jumped to get one.
        Ziel_.assign(n, 0);
        Ziel_[n - 1] = 1;
        for (const TSchritt& T : S)
            if (Springt(T.Op))
                Ziel_[static_cast<std::size_t>(T.Sprung)] = 1;
        std::vector<Xbyak::Label> Marke(n);
        std::vector<Xbyak::Label> Abbruch(Anfang.size());
        std::vector<std::uint8_t> ImLoop(Anfang.size(), 0);
        Xbyak::Label Ende;
        push(rbx); push(rbp); push(r12); push(r13); push(r14); push(r15);
        sub(rsp, Rahmen);
        mov(rbx, reinterpret_cast<std::uintptr_t>(&P));
        mov(r12, reinterpret_cast<std::uintptr_t>(Basis_));
        mov(r13, std::uint64_t{0xFFE0000000000000});
        xorpd(xmm0, xmm0);
        const std::size_t K = Anfang.size();
        const auto Ende_ = [&](std::size_t k) { return k + 1 < K ? std::size_t{Anfang[k + 1]} : n - 1; };
        std::vector<Xbyak::Label> RundenAbbruch;
        std::vector<std::pair<std::size_t, std::size_t>> Runden; // first object, period of each loop's give-up
        for (std::size_t k = 0; k < K;) {
            std::size_t Periode = 0, Runde = 0;
            Wiederholung(S, Anfang, k, Ende_, Periode, Runde, Zaehler_);
            if (Runde >= 4) {
                // Objects k .. k + Periode * Runde - 1 as Runde rounds of the first Periode.
                const std::size_t Erster = RundenAbbruch.size();
                RundenAbbruch.resize(Erster + Periode);
                Xbyak::Label Kopf, Fertig;
                xor_(r14d, r14d);
                for (std::size_t z = 0; z < Zaehler_.Ungerade.size(); ++z)
                    if (Zaehler_.Ungerade[z])
                        xor_(TZaehler::Register(z).cvt32(), TZaehler::Register(z).cvt32());
                std::vector<Xbyak::Label> PaarAbbruch;
                const bool Paare = Paarweise(S, Anfang, k, Periode, Runde, Ende_, Vorher);
                if (Paare) {
                    // Two rounds at a time while two are left (see PaarAbbrechen for a pair
                    // that gives up), then the last round if one is left.
                    PaarAbbruch.resize(Periode);
                    Xbyak::Label Paar;
                    L(Paar);
                    if (!Rundenkoerper(S, Anfang, k, Periode, Runde, Ende_, Vorher, Marke, TBreite::Paar,
                                       PaarAbbruch.data()))
                        return false;
                    Weiter(2);
                    cmp(r14, static_cast<std::uint32_t>(8 * (Runde - 1)));
                    jb(Paar);
                    cmp(r14, static_cast<std::uint32_t>(8 * Runde));
                    jae(Fertig);
                }
                L(Kopf);
                if (!Rundenkoerper(S, Anfang, k, Periode, Runde, Ende_, Vorher, Marke, TBreite::Einzeln,
                                   &RundenAbbruch[Erster]))
                    return false;
                for (std::size_t q = 0; q < Periode; ++q)
                    Runden.emplace_back(k + q, Periode);
                Weiter(1);
                cmp(r14, static_cast<std::uint32_t>(8 * Runde));
                jb(Kopf);
                if (Paare) {
                    jmp(Fertig);
                    PaarAbbrechen(PaarAbbruch, &RundenAbbruch[Erster], Kopf);
                }
                L(Fertig);
                Durchgegangen();
                Zaehler_ = {};
                std::fill_n(ImLoop.begin() + static_cast<std::ptrdiff_t>(k), Periode * Runde, 1);
                k += Periode * Runde;
                continue;
            }
            Ab_ = &Abbruch[k];
            std::memset(D_, 0, sizeof D_);
            for (std::size_t i = Anfang[k]; i < Ende_(k); ++i)
                if (!Emittiere(S, i, Vorher, Marke))
                    return false;
            Durchgegangen();
            ++k;
        }
        L(Marke[n - 1]);
        mov(eax, static_cast<std::uint32_t>(K));
        jmp(Ende);
        for (std::size_t k = 0; k < Abbruch.size(); ++k) {
            if (ImLoop[k])
                continue; // gives up through its loop's label
            L(Abbruch[k]);
            mov(eax, static_cast<std::uint32_t>(k));
            jmp(Ende);
        }
        // In a loop: object Erster + round * period.
        for (std::size_t j = 0; j < RundenAbbruch.size(); ++j) {
            L(RundenAbbruch[j]);
            mov(rax, r14);
            shr(rax, 3);
            imul(eax, eax, static_cast<std::uint32_t>(Runden[j].second));
            add(eax, static_cast<std::uint32_t>(Runden[j].first));
            jmp(Ende);
        }
        L(Ende);
        // The next pass starts with no delay's entry known (see AlterWertLesen).
        if (!Merker_.empty()) {
            mov(r11, reinterpret_cast<std::uintptr_t>(Merker_.data()));
            for (std::size_t j = 0; j < Merker_.size(); ++j)
                mov(qword[r11 + static_cast<std::int32_t>(sizeof(TMerker) * j + 8)], KeinRing);
        }
        add(rsp, Rahmen);
        pop(r15); pop(r14); pop(r13); pop(r12); pop(rbp); pop(rbx);
        ret();
        align(8);
        for (auto& [B, Marke] : Konstanten_) {
            L(Marke);
            dq(B);
        }
        align(16);
        for (auto& [B, Marke] : Paarkonstanten_) {
            L(Marke);
            dq(B);
            dq(B);
        }
        for (TTafel& T : Tafeln_) {
            L(T.Marke);
            for (const std::uint64_t B : T.Werte)
                dq(B);
        }
        ready(Xbyak::CodeArray::PROTECT_RE);
        return true;
    }

    bool Emittiere(const std::vector<TSchritt>& S, std::size_t i, const std::vector<int>& Vorher,
                   std::vector<Xbyak::Label>& Marke)
    {
        if (Ziel_[i])
            L(Marke[i]);
        Sp_ = Vorher[i];
        const bool Anfang = i == 0 || (S[i - 1].Op >= Code(TZ::Speichere) && S[i - 1].Op != Code(TZ::Fertig));
        if (Anfang) {
            // An object starts: what is left in the registers is dead.
            OffenAcc_ = false;
            OffenStapel_.fill(false);
            Tot_ = TTot{};
            Tot_.Acc = true;
            TotAmZiel_.clear();
        } else if (Ziel_[i]) {
            // Dead here only what is dead on every way here: from the step before, unless it
            // always jumps, and from every jump here.
            const auto Da = TotAmZiel_.find(i);
            const bool VonVorn = S[i - 1].Op != Code(TOp::Sprung);
            if (Da == TotAmZiel_.end())
                Tot_ = VonVorn ? Tot_ : TTot{};
            else
                Tot_ = VonVorn ? Schnitt(Tot_, Da->second) : Da->second;
        }
        // The compiler makes no program that reads them; one that did would run as the program.
        if (LiestTotes(S[i]))
            return false;
        AccFest_ = !Anfang && !Ziel_[i] && ZahlGeladen_;
        Xbyak::Label* Ziel = Springt(S[i].Op) ? &Marke[static_cast<std::size_t>(S[i].Sprung)] : nullptr;
        if (!Schritt(S[i], Ziel))
            return false;
        if (Springt(S[i].Op)) {
            const std::size_t Z = static_cast<std::size_t>(S[i].Sprung);
            const auto Da = TotAmZiel_.find(Z);
            TotAmZiel_[Z] = Da == TotAmZiel_.end() ? Tot_ : Schnitt(Tot_, Da->second);
        } else {
            Tot_.Acc = false; // every other step leaves a value in the accumulator (or ends the object)
        }
        const TBeschreibung D = Beschreibung(S[i].Op);
        ZahlGeladen_ = D.Art == operation::TArt::Kopie && D.InnenArt == operation::TArt::Keine &&
                       D.Q[0] == TQuelle::Zahl && D.Ablage == TAblage::Acc && !Tafel_[0];
        return true;
    }

    static TTot Schnitt(const TTot& a, const TTot& b)
    {
        TTot c;
        c.Acc = a.Acc && b.Acc;
        for (int k = 0; k < StapelRegister; ++k)
            c.Stapel[k] = a.Stapel[k] && b.Stapel[k];
        return c;
    }
    // Whether step T reads the accumulator or a stack entry while it is dead (a comparison's
    // putting back the deepest value it takes is no read).
    bool LiestTotes(const TSchritt& T) const
    {
        if (T.Op == Code(TZ::Speichere))
            return Tot_.Acc;
        if (T.Op == Code(TZ::Fertig) || T.Op == Code(TOp::Sprung))
            return false;
        const TBeschreibung D = Beschreibung(T.Op);
        if (D.Art == operation::TArt::Keine) {
            const int Zurueck = D.Springt == detail::TSpringt::Ja ? 1 : 0;
            for (int k = Sp_ - D.EigenNimmt + Zurueck; k < Sp_; ++k)
                if (Tot_.Stapel[static_cast<std::size_t>(k)])
                    return true;
            return Tot_.Acc;
        }
        int j = Sp_ - detail::Nimmt(D);
        for (const TQuelle Q : D.Q)
            if ((Q == TQuelle::Acc && Tot_.Acc) || (Q == TQuelle::Stapel && Tot_.Stapel[static_cast<std::size_t>(j++)]))
                return true;
        for (const TQuelle Q : D.InnenQ)
            if ((Q == TQuelle::Acc && Tot_.Acc) || Q == TQuelle::Stapel)
                return true;
        return false;
    }

    // The steps of one round of a loop's objects, or of two rounds side by side (Paar); object q
    // of the period gives up at Abbrueche[q].
    template <class E>
    bool Rundenkoerper(const std::vector<TSchritt>& S, const std::vector<std::uint32_t>& Anfang, std::size_t k,
                       std::size_t Periode, std::size_t Runde, const E& Ende, const std::vector<int>& Vorher,
                       std::vector<Xbyak::Label>& Marke, TBreite Breite, Xbyak::Label* Abbrueche)
    {
        ImLoop_ = true;
        Runden_ = Runde;
        Breite_ = Breite;
        if (Breite == TBreite::Paar)
            Gerettet_.clear();
        for (std::size_t q = 0; q < Periode; ++q) {
            Ab_ = &Abbrueche[q];
            Objekt_ = q;
            Letztes_ = q + 1 == Periode;
            const std::size_t Versatz = Anfang[k + q + Periode] - Anfang[k + q];
            for (std::size_t i = Anfang[k + q]; i < Ende(k + q); ++i) {
                Schrittweiten(S, i, i + Versatz);
                Tafeln(S, i, Versatz, Runde);
                if (!Emittiere(S, i, Vorher, Marke))
                    return false;
            }
        }
        ImLoop_ = false;
        Runden_ = 1;
        Breite_ = TBreite::Einzeln;
        std::memset(D_, 0, sizeof D_);
        Tafel_.fill(nullptr);
        return true;
    }
    // Where object q of a pair gives up (r10d: which halves failed, bit 0 the first round's). The
    // first round gives up at q as it would alone, and the objects of the second round before q
    // get back what they held, which their stores kept in registers; the program then goes on
    // from that object. Otherwise the first round went through q: both rounds run again one
    // after the other, storing what the pair stored with the same bits (no round reads what the
    // pair stores, see Paarweise), and give up where they do alone.
    void PaarAbbrechen(std::vector<Xbyak::Label>& PaarAbbruch, Xbyak::Label* Abbrueche, Xbyak::Label& Kopf)
    {
        for (std::size_t q = 0; q < PaarAbbruch.size(); ++q) {
            L(PaarAbbruch[q]);
            test(r10d, 1);
            jz(Kopf);
            for (const TGerettet& G : Gerettet_)
                if (G.Objekt < q) {
                    std::memcpy(D_, G.D, sizeof D_);
                    movsd(M(G.Ziel, D_[3], D_[3]), R(G.Register));
                }
            jmp(Abbrueche[q]);
        }
        std::memset(D_, 0, sizeof D_);
    }
    // The loop's counters move on by Runden rounds.
    void Weiter(std::size_t Runden)
    {
        for (std::size_t z = 0; z < Zaehler_.Ungerade.size(); ++z)
            if (Zaehler_.Ungerade[z])
                add(TZaehler::Register(z), static_cast<std::uint32_t>(8 * Runden * static_cast<std::size_t>(Zaehler_.Ungerade[z])));
        add(r14, static_cast<std::uint32_t>(8 * Runden));
    }
    // Whether step T computes the same bits on two rounds side by side: the operations whose
    // packed instruction gives each half what the single one gives, without a branch, a call or
    // a list.
    static bool Packbar(const TSchritt& T)
    {
        const auto Art = [](operation::TArt A) {
            switch (A) {
            case operation::TArt::Kopie: case operation::TArt::Plus: case operation::TArt::Minus:
            case operation::TArt::Mal: case operation::TArt::Durch: case operation::TArt::Min:
            case operation::TArt::Max: case operation::TArt::Negation: case operation::TArt::Quadrat: return true;
            default: return false;
            }
        };
        if (T.Op == Code(TZ::Speichere))
            return true;
        if (T.Op == Code(TZ::Fertig) || Springt(T.Op) || Ruft(T.Op))
            return false;
        const TBeschreibung D = Beschreibung(T.Op);
        return D.Art != operation::TArt::Keine && Art(D.Art) &&
               (D.InnenArt == operation::TArt::Keine || Art(D.InnenArt));
    }
    // Whether the loop from object k (Runde rounds of Periode objects) may run two rounds at a
    // time: every step packs, no step is jumped to, and no round reads a double that the loop
    // stores in another round, or in its own round at or after the reading object. Each round
    // then reads the same doubles side by side as one after the other, also when a pair runs
    // again round by round.
    template <class E>
    bool Paarweise(const std::vector<TSchritt>& S, const std::vector<std::uint32_t>& Anfang, std::size_t k,
                   std::size_t Periode, std::size_t Runde, const E& Ende, const std::vector<int>& Vorher)
    {
        if (!PaareKann())
            return false;
        // The stack registers above the loop's highest stack keep what the second round's
        // objects held before their stores, all but the last object's (see PaarAbbrechen).
        // (A step may push the accumulator before it takes its operands: its pushes count from
        // its height before.)
        int Hoechste = 0;
        for (std::size_t i = Anfang[k]; i < Ende(k + Periode - 1); ++i) {
            THoehe H;
            Hoehe(S[i].Op, H);
            Hoechste = std::max(Hoechste, Vorher[i] + H.Legt);
        }
        if (Hoechste + static_cast<int>(Periode) - 1 > StapelRegister)
            return false;
        Retten_ = Hoechste;
        struct TZugriff {
            std::int64_t Adresse;
            std::int64_t Schritt; // per round
            std::size_t Objekt;   // within the period
        };
        std::vector<TZugriff> Schreibt, Liest;
        for (std::size_t q = 0; q < Periode; ++q) {
            const std::size_t Versatz = Anfang[k + q + Periode] - Anfang[k + q];
            for (std::size_t i = Anfang[k + q]; i < Ende(k + q); ++i) {
                if (!Packbar(S[i]) || Ziel_[i])
                    return false;
                bool F[4];
                Adressfelder(S[i].Op, F);
                for (int f = 0; f < 4; ++f)
                    if (F[f])
                        (f == 3 ? Schreibt : Liest)
                            .push_back({static_cast<std::int64_t>(Feld(S[i], f)),
                                        static_cast<std::int64_t>(Feld(S[i + Versatz], f) - Feld(S[i], f)), q});
            }
        }
        const auto n = static_cast<std::int64_t>(Runde);
        for (const TZugriff& Sch : Schreibt) {
            if (Sch.Schritt == 0)
                return false;
            for (const TZugriff& Le : Liest) {
                const std::int64_t Abstand = Le.Adresse - Sch.Adresse;
                if (Le.Schritt == Sch.Schritt) {
                    // Round r reads what round r + Abstand / Schritt stores.
                    if (Abstand == 0 ? Sch.Objekt >= Le.Objekt
                                     : Abstand % Sch.Schritt == 0 && Abstand / Sch.Schritt > -n && Abstand / Sch.Schritt < n)
                        return false;
                    continue;
                }
                // Other moves: apart only when the ranges the rounds cover are.
                const std::int64_t LeA = Le.Adresse, LeB = Le.Adresse + (n - 1) * Le.Schritt;
                const std::int64_t SchA = Sch.Adresse, SchB = Sch.Adresse + (n - 1) * Sch.Schritt;
                if (!(std::max(LeA, LeB) + 8 <= std::min(SchA, SchB) || std::max(SchA, SchB) + 8 <= std::min(LeA, LeB)))
                    return false;
            }
        }
        return true;
    }
    // Whether the processor has what the packed code uses beyond SSE2 (MOVDDUP, SSE3).
    static bool PaareKann()
    {
        static const bool Kann = Xbyak::util::Cpu().has(Xbyak::util::Cpu::tSSE3);
        return Kann;
    }

    // Which fields of a step are addresses the step reads or writes: Adresse, Adresse2,
    // Adresse3, Ziel.
    static void Adressfelder(std::uint8_t Op, bool F[4])
    {
        const std::uint8_t Felder = detail::Felder(Beschreibung(Op));
        for (int f = 0; f < 3; ++f)
            F[f] = (Felder >> f & 1) != 0;
        F[3] = detail::Speichert(Op);
    }
    static std::uint64_t Feld(const TSchritt& T, int f)
    {
        std::uint64_t B = 0;
        switch (f) {
        case 0: std::memcpy(&B, &T.Zahl, 8); break;
        case 1: std::memcpy(&B, &T.Zahl2, 8); break;
        case 2: std::memcpy(&B, &T.Zahl3, 8); break;
        default: B = reinterpret_cast<std::uintptr_t>(T.Ziel); break;
        }
        return B;
    }
    // How far each address of step a moves to the same step b of a later round.
    void Schrittweiten(const std::vector<TSchritt>& S, std::size_t a, std::size_t b)
    {
        bool F[4];
        Adressfelder(S[a].Op, F);
        for (int f = 0; f < 4; ++f)
            D_[f] = F[f] ? static_cast<std::ptrdiff_t>(Feld(S[b], f) - Feld(S[a], f)) : 0;
    }
    // Whether step b is step a moved by D (a step's address fields) and otherwise the same; Rand
    // the distance of the two objects' first steps, for the jumps.
    bool Gleich(const TSchritt& a, const TSchritt& b, const std::ptrdiff_t D[4], std::int64_t Rand) const
    {
        if (a.Op != b.Op || a.Vergleich != b.Vergleich)
            return false;
        if (Springt(a.Op) && std::int64_t{b.Sprung} - a.Sprung != Rand)
            return false;
        bool F[4];
        Adressfelder(a.Op, F);
        for (int f = 0; f < 4; ++f) {
            const std::uint64_t x = Feld(a, f), y = Feld(b, f);
            if (F[f] ? static_cast<std::ptrdiff_t>(y - x) != D[f] : x != y && !Wandert(a, b, f))
                return false;
        }
        return true;
    }
    // Whether field f of step a may hold another value in step b of a later round: a number the
    // step reads only as an operand from memory (each round then reads its own from a table
    // after the code), whose precondition, if it has one, holds for both; or the list a table
    // or a delay is called with (each round passes its own), or the number a comparison reads.
    static bool Wandert(const TSchritt& a, const TSchritt& b, int f)
    {
        if ((f == 1 && (a.Op == Code(TOp::Tabelle) || a.Op == Code(TOp::AlterWert)) && a.Liste && b.Liste) ||
            (f == 0 && a.Op == Code(TOp::VergleichZahl)))
            return true;
        const TBeschreibung D = Beschreibung(a.Op);
        if (f > 2 || D.Art == operation::TArt::Keine)
            return false;
        const TQuelle Q = f == 0 ? TQuelle::Zahl : f == 1 ? TQuelle::Zahl2 : TQuelle::Zahl3;
        bool Gelesen = false, Erlaubt = true;
        const auto Pruefe = [&](operation::TArt Art, const TQuelle* Quellen, int n) {
            const TEigenschaften E = Eigenschaften(Art);
            for (int i = 0; i < n && i < E.Stellen; ++i) {
                if (Quellen[i] != Q)
                    continue;
                Gelesen = true;
                if (Art == operation::TArt::Hoch ||
                    (E.Bedingt(i) && !(E.Erlaubt(ZahlVon(a, Q)) && E.Erlaubt(ZahlVon(b, Q)))))
                    Erlaubt = false;
            }
        };
        Pruefe(D.Art, D.Q, 4);
        if (D.InnenArt != operation::TArt::Keine)
            Pruefe(D.InnenArt, D.InnenQ, 2);
        return Gelesen && Erlaubt;
    }
    // For step i of a loop's first round: a table of the values of each field that differs in a
    // later round (Versatz steps further on per round), which the step then reads by round.
    void Tafeln(const std::vector<TSchritt>& S, std::size_t i, std::size_t Versatz, std::size_t Runde)
    {
        Tafel_.fill(nullptr);
        bool F[4];
        Adressfelder(S[i].Op, F);
        for (int f = 0; f < 3; ++f) {
            if (F[f])
                continue;
            bool Anders = false;
            for (std::size_t r = 1; r < Runde && !Anders; ++r)
                Anders = Feld(S[i + r * Versatz], f) != Feld(S[i], f);
            if (!Anders)
                continue;
            TTafel& T = Tafeln_.emplace_back();
            for (std::size_t r = 0; r < Runde; ++r)
                T.Werte.push_back(Feld(S[i + r * Versatz], f));
            Tafel_[static_cast<std::size_t>(f)] = &T;
        }
    }
    // Field f of the current step, read by round from its table: the address in r11.
    Xbyak::Address AusTafel(int f)
    {
        lea(r11, ptr[rip + Tafel_[static_cast<std::size_t>(f)]->Marke]);
        return qword[r11 + r14];
    }
    // The longest run of rounds from object k: Periode objects repeated Runde times, each round's
    // addresses moved from the last's by a distance the counters can address (or not at all).
    template <class E>
    void Wiederholung(const std::vector<TSchritt>& S, const std::vector<std::uint32_t>& Anfang, std::size_t k,
                      const E& Ende, std::size_t& Periode, std::size_t& Runde, TZaehler& Zaehler) const
    {
        Periode = Runde = 0;
        Zaehler = {};
        const std::size_t K = Anfang.size();
        std::vector<std::array<std::ptrdiff_t, 4>>& D = Verschiebungen_;
        // A multiple of a period that ran two rounds or more runs no further: its rounds compare
        // the same steps with the same moves, and stop where that period's stopped.
        std::array<bool, 9> Gelaufen{};
        for (std::size_t p = 1; p <= 8 && k + 2 * p <= K; ++p) {
            bool Vielfaches = false;
            for (std::size_t m = 1; m < p; ++m)
                Vielfaches = Vielfaches || (Gelaufen[m] && p % m == 0);
            if (Vielfaches)
                continue;
            // The moves from round 0 to round 1, step by step.
            D.clear();
            TZaehler Z;
            const auto Passt = [&Z](std::ptrdiff_t d) { return Z.Nimm(d); };
            bool ok = true;
            for (std::size_t q = 0; q < p && ok; ++q) {
                const std::size_t a0 = Anfang[k + q], a1 = Ende(k + q);
                const std::size_t b0 = Anfang[k + p + q], b1 = Ende(k + p + q);
                if (a1 - a0 != b1 - b0) {
                    ok = false;
                    break;
                }
                for (std::size_t i = 0; i < a1 - a0 && ok; ++i) {
                    bool F[4];
                    Adressfelder(S[a0 + i].Op, F);
                    std::array<std::ptrdiff_t, 4> d{};
                    for (int f = 0; f < 4; ++f) {
                        d[f] = F[f] ? static_cast<std::ptrdiff_t>(Feld(S[b0 + i], f) - Feld(S[a0 + i], f)) : 0;
                        ok = ok && Passt(d[f]) && (d[f] == 0 || Nah(Feld(S[a0 + i], f)));
                    }
                    D.push_back(d);
                }
            }
            if (!ok)
                continue;
            std::size_t r = 1;
            while (k + (r + 1) * p <= K) {
                bool Alle = true;
                std::size_t s = 0;
                for (std::size_t q = 0; q < p && Alle; ++q) {
                    const std::size_t a0 = Anfang[k + q], a1 = Ende(k + q);
                    const std::size_t b0 = Anfang[k + r * p + q];
                    if (Ende(k + r * p + q) - b0 != a1 - a0) {
                        Alle = false;
                        break;
                    }
                    for (std::size_t i = 0; i < a1 - a0 && Alle; ++i, ++s) {
                        std::ptrdiff_t Dr[4];
                        for (int f = 0; f < 4; ++f)
                            Dr[f] = D[s][f] * static_cast<std::ptrdiff_t>(r);
                        Alle = Gleich(S[a0 + i], S[b0 + i], Dr, static_cast<std::int64_t>(b0) - static_cast<std::int64_t>(a0)) &&
                               (Dr[0] == 0 || Nah(Feld(S[b0 + i], 0))) && (Dr[3] == 0 || Nah(Feld(S[b0 + i], 3)));
                    }
                }
                if (!Alle)
                    break;
                ++r;
            }
            Gelaufen[p] = r >= 2;
            if (r >= 2 && p * r > Periode * Runde) {
                Periode = p;
                Runde = r;
                Zaehler = Z;
            }
        }
    }
    // Whether an address lies within reach of a displacement from the base.
    bool Nah(std::uint64_t A) const
    {
        const std::ptrdiff_t d = static_cast<std::ptrdiff_t>(A - reinterpret_cast<std::uintptr_t>(Basis_));
        return d >= INT32_MIN / 2 && d <= INT32_MAX / 2;
    }

private:
    const char* Basis_ = nullptr;
    TParser* P_ = nullptr;
    std::ptrdiff_t D_[4] = {}; // per round of a loop: how far Adresse, Adresse2, Adresse3, Ziel move
    TZaehler Zaehler_;         // the current loop's counters
    Xbyak::Label* Ab_ = nullptr; // where the current object gives up
    int Sp_ = 0;                 // stack height before the current step
    bool OffenAcc_ = false;      // see PruefeAcc
    std::array<bool, StapelRegister> OffenStapel_{};
    // What is dead now, and by step jumped to what is dead on every way there emitted so far.
    TTot Tot_;
    std::map<std::size_t, TTot> TotAmZiel_;
    std::map<std::uint64_t, Xbyak::Label> Konstanten_; // the pool, by the numbers' bits
    std::vector<std::uint8_t> Ziel_;                    // by step: some step jumps to it
    // The values of a field that differs from round to round of a loop, one per round.
    struct TTafel {
        std::vector<std::uint64_t> Werte;
        Xbyak::Label Marke;
    };
    std::list<TTafel> Tafeln_;                       // after the code, in the order made
    // What a delay read in a loop last worked out in this pass: the delay's bits, the ring and
    // the mark its list followed, and where the entry's row begins (0: the initial value).
    struct TMerker {
        std::uint64_t Verzoegerung = 0;
        std::uint64_t Ring = KeinRing;
        std::uint64_t Marke = 0;
        std::uint64_t Zeile = 0;
    };
    // No ring's address (nor null): a memo that matches no list.
    static constexpr std::uint32_t KeinRing = 1;
    std::vector<TMerker> Merker_;
    bool ImLoop_ = false; // the current step is one of a loop's rounds
    // The step before loaded a number into the accumulator, the same in every round, and the
    // current step is reached from there only: the accumulator holds that number.
    bool ZahlGeladen_ = false;
    bool AccFest_ = false;
    std::size_t Runden_ = 1; // ... of how many rounds
    std::vector<std::uint64_t> Speichert_;        // the current object's or loop's targets
    std::unordered_set<std::uint64_t> Endliche_; // the targets of the objects and loops gone through
    TBreite Breite_ = TBreite::Einzeln;
    // A pair's objects but the last: what the second round's target held before the store.
    struct TGerettet {
        std::size_t Objekt = 0; // within the period
        const void* Ziel = nullptr;
        std::ptrdiff_t D[4] = {};
        int Register = 0; // R(Register)
    };
    std::vector<TGerettet> Gerettet_;
    int Retten_ = 0;          // the first stack register free for them
    std::size_t Objekt_ = 0;  // the current step's object within the period
    bool Letztes_ = false;    // ... is the period's last
    std::map<std::uint64_t, Xbyak::Label> Paarkonstanten_; // a number twice, 16-byte aligned
    std::array<const TTafel*, 3> Tafel_{};           // the current step's fields read from a table
    // Wiederholung's moves from one round to the next, kept to spare an allocation per object.
    mutable std::vector<std::array<std::ptrdiff_t, 4>> Verschiebungen_;

    static Xbyak::Xmm R(int k) { return Xbyak::Xmm(1 + k); }

    // The double at A, addressed from the base where it lies near, through r11 otherwise; in a
    // loop, Schritt bytes further on each round (see TZaehler).
    // Dazu: bytes further on (the next round's double of a pair).
    Xbyak::Address M(const void* A, std::ptrdiff_t Schritt, std::ptrdiff_t Dazu = 0)
    {
        const std::ptrdiff_t d = reinterpret_cast<const char*>(A) - Basis_ + Dazu;
        if (Schritt != 0) {
            const auto [Zaehler, Faktor] = Zaehler_.Index(Schritt);
            return qword[r12 + Zaehler * Faktor + static_cast<std::int32_t>(d)];
        }
        if (Basis_ && d >= INT32_MIN && d <= INT32_MAX)
            return qword[r12 + static_cast<std::int32_t>(d)];
        mov(r11, reinterpret_cast<std::uintptr_t>(A) + static_cast<std::uintptr_t>(Dazu));
        return qword[r11];
    }
    // A number, read from the pool after the code: one instruction instead of two, and no
    // general register on the way.
    Xbyak::Address K(double Z)
    {
        return qword[rip + Konstanten_[Bits(Z)]];
    }
    void Zahl(const Xbyak::Xmm& X, double Z) { movsd(X, K(Z)); }
    // A number in both halves, for a packed instruction's memory operand.
    Xbyak::Address K2(double Z) { return xword[rip + Paarkonstanten_[Bits(Z)]]; }
    // Gives up unless X is finite (in both halves of a pair: x - x is 0 for a finite x).
    void Endlich(const Xbyak::Xmm& X)
    {
        if (Breite_ == TBreite::Paar) {
            movapd(xmm13, X);
            subpd(xmm13, X);
            cmpunordpd(xmm13, xmm13);
            movmskpd(r10d, xmm13);
            test(r10d, r10d);
            jnz(*Ab_);
            return;
        }
        movq(r10, X);
        add(r10, r10);
        cmp(r10, r13);
        jae(*Ab_);
    }
    // Gives up when X == 0.0 (in either half of a pair).
    void NichtNull(const Xbyak::Xmm& X)
    {
        if (Breite_ == TBreite::Paar) {
            xorpd(xmm13, xmm13);
            cmpeqpd(xmm13, X);
            movmskpd(r10d, xmm13);
            test(r10d, r10d);
            jnz(*Ab_);
            return;
        }
        Xbyak::Label Weiter;
        xorpd(xmm13, xmm13);
        ucomisd(X, xmm13);
        jp(Weiter);
        je(*Ab_);
        L(Weiter);
    }
    // A value is checked for being finite where it could stop showing that it is not, not after
    // every operation: +, -, *, the dividend of /, negation, ABS, INT, SQRT and LN carry an
    // infinity or NaN on into their result, so the check of the stored result covers everything
    // computed on the way. The checks stay immediately before what could hide one (a divisor,
    // comparisons, MIN, MAX, SIGN, SWITCH, CLIP, the powers and EXP) and before every call of a
    // built-in, which may draw random numbers: giving up later then gives up at the same object,
    // before anything was stored or drawn, and the exact evaluation starts that object afresh.
    // Offen: the value may not yet have been checked.
    void PruefeAcc()
    {
        if (OffenAcc_)
            Endlich(xmm0);
        OffenAcc_ = false;
    }
    void PruefeStapel(int k)
    {
        if (OffenStapel_[k])
            Endlich(R(k));
        OffenStapel_[k] = false;
    }
    // Everything on the stack and the accumulator, before a call or a jump.
    void PruefeAlle()
    {
        for (int k = 0; k < Sp_; ++k)
            PruefeStapel(k);
        PruefeAcc();
    }
    void Lege()
    {
        Tot_.Stapel[static_cast<std::size_t>(Sp_)] = Tot_.Acc;
        if (Tot_.Acc) {
            OffenStapel_[Sp_] = false;
            return; // nothing of the object's
        }
        movapd(R(Sp_), xmm0);
        OffenStapel_[Sp_] = OffenAcc_;
    }
    // Stores X at the object's target (a pair: the next round's one round further on).
    void Speichere(const TSchritt& T, const Xbyak::Xmm& X)
    {
        if (Breite_ == TBreite::Paar) {
            if (!Letztes_) {
                TGerettet& G = Gerettet_.emplace_back();
                G.Objekt = Objekt_;
                G.Ziel = T.Ziel;
                G.Register = Retten_ + static_cast<int>(Objekt_);
                std::memcpy(G.D, D_, sizeof D_);
                movsd(R(G.Register), M(T.Ziel, D_[3], D_[3]));
            }
            movlpd(M(T.Ziel, D_[3]), X);
            movhpd(M(T.Ziel, D_[3], D_[3]), X);
        } else {
            movsd(M(T.Ziel, D_[3]), X);
        }
        for (std::size_t r = 0; r < Runden_; ++r)
            Speichert_.push_back(Feld(T, 3) + r * static_cast<std::uint64_t>(D_[3]));
    }
    // Every value the code stores is finite (checked, or known to be): once the object or loop
    // that stores it has gone through, a later object that reads it in the same pass need not
    // check it again. (Within a loop a round may read what a later round stores, from the pass
    // before.)
    void Durchgegangen()
    {
        Endliche_.insert(Speichert_.begin(), Speichert_.end());
        Speichert_.clear();
    }
    // Whether operand Q of step T (in every round) was stored before in this pass.
    bool Gespeichert(const TSchritt& T, TQuelle Q) const
    {
        if (!detail::IstWert(Q))
            return false;
        const int f = FeldVon(Q);
        for (std::size_t r = 0; r < Runden_; ++r)
            if (!Endliche_.count(Feld(T, f) + r * static_cast<std::uint64_t>(D_[f])))
                return false;
        return true;
    }
    // A value operand that may not be finite, to be checked before anything could hide that.
    bool Offen(const TSchritt& T, TQuelle Q) const { return detail::IstWert(Q) && !Gespeichert(T, Q); }
    // The accumulator holds a result not yet checked.
    void Neu() { OffenAcc_ = true; }

    // Calls Fn with the parser, Zeiger1, Liste and the doubles of Args; the stack entries below
    // the Lebend-th survive the call in memory. The result is the accumulator. Liste (a table's
    // points or a history) is passed whenever given, also when null, and in a loop whose rounds
    // differ in it, each round's own.
    void Rufe(const void* Fn, int Lebend, std::initializer_list<TArgument> Args, const void* Zeiger1 = nullptr,
              std::optional<const void*> Liste = std::nullopt)
    {
        for (int k = 0; k < Lebend; ++k)
            movsd(qword[rsp + 8 * k], R(k));
        int j = 0;
        for (const TArgument& A : Args) {
            if (A.Register) {
                movsd(qword[rsp + 8 * (ArgumentAblage + j)], *A.Register);
            } else {
                mov(rax, Bits(A.Zahl));
                mov(qword[rsp + 8 * (ArgumentAblage + j)], rax);
            }
            ++j;
        }
        for (int k = 0; k < j; ++k)
            movsd(Xbyak::Xmm(k), qword[rsp + 8 * (ArgumentAblage + k)]);
        mov(rdi, rbx);
        if (Zeiger1)
            mov(rsi, reinterpret_cast<std::uintptr_t>(Zeiger1));
        if (Liste && Tafel_[1])
            mov(rdx, AusTafel(1)); // the list of this round
        else if (Liste)
            mov(rdx, reinterpret_cast<std::uintptr_t>(*Liste));
        mov(rax, reinterpret_cast<std::uintptr_t>(Fn));
        call(rax);
        for (int k = 0; k < Lebend; ++k)
            movsd(R(k), qword[rsp + 8 * k]);
    }
    // ALTERWERT(.; xmm0; Init) of Liste (in a loop: of this round's list) as Standard::AlterWert
    // computes it, without the call: the same comparisons in the same order (MaschinencodeTest
    // compares the two on every branch), the entry read from the list's ring as
    // tRRListe::operator[] reads it.
    void AlterWertLesen(const tRRListe* Liste, const Xbyak::Xmm& Init)
    {
        Xbyak::Label Anfangswert, Vorn, Eintrag, Fertig, Weiter, Rechne, Anfang;
        TMerker* Merker = nullptr;
        // (The code holds the memo's address: Merker_ must not grow beyond what Erzeuge reserved.)
        if (ImLoop_ && Merker_.size() < Merker_.capacity()) {
            // The rounds of a loop mostly pass the same delay to lists that follow one ring and
            // one mark: all of them read the same row, which the first works out. Time, DT, the
            // start and the ring stay as they are throughout a pass.
            Merker = &Merker_.emplace_back();
            const std::optional<std::int32_t> Spalten = SpaltenDerRunden(Liste);
            if (!Spalten)
                ListeNach(Liste);
            mov(r10, reinterpret_cast<std::uintptr_t>(Merker));
            // A delay given as a number is the one the memo was made with.
            if (!AccFest_) {
                movq(rdx, xmm0);
                cmp(rdx, qword[r10]);
                jne(Rechne);
            }
            if (Spalten) {
                // Every round's list follows the ring and mark the memo was made for in this pass.
                cmp(qword[r10 + 8], KeinRing);
                je(Rechne);
            } else {
                mov(rax, qword[r11 + static_cast<std::int32_t>(tRRListe::VersatzRing())]);
                cmp(rax, qword[r10 + 8]);
                jne(Rechne);
                mov(rcx, qword[r11 + static_cast<std::int32_t>(tRRListe::VersatzMarke())]);
                cmp(rcx, qword[r10 + 16]);
                jne(Rechne);
            }
            mov(rax, qword[r10 + 24]);
            test(rax, rax);
            jz(Anfang);
            if (Spalten) {
                movsd(xmm0, qword[rax + r14 + *Spalten]);
            } else {
                mov(rdx, qword[r11 + static_cast<std::int32_t>(tRRListe::VersatzSpalte())]);
                movsd(xmm0, qword[rax + rdx * 8]);
            }
            jmp(Fertig);
            L(Rechne);
        }
        mov(r11, reinterpret_cast<std::uintptr_t>(&P_->Dt->Wert));
        movsd(xmm14, qword[r11]);
        // Verzoegerung < Dt fails; not for a NaN.
        ucomisd(xmm14, xmm0);
        jbe(Weiter);
        mov(r11, reinterpret_cast<std::uintptr_t>(&P_->Rechenfehler));
        mov(byte[r11], RechenfehlerAlterWert);
        jmp(*Ab_, T_NEAR);
        L(Weiter);
        // Zeit - Verzoegerung < Startzeit: the initial value.
        mov(r11, reinterpret_cast<std::uintptr_t>(&P_->Zeit->Wert));
        movsd(xmm15, qword[r11]);
        subsd(xmm15, xmm0);
        mov(r11, reinterpret_cast<std::uintptr_t>(P_->StartzeitAdresse()));
        movsd(xmm13, qword[r11]);
        ucomisd(xmm13, xmm15);
        ja(Anfangswert);
        // No entry yet: the initial value.
        ListeNach(Liste);
        mov(rax, qword[r11 + static_cast<std::int32_t>(tRRListe::VersatzRing())]);
        test(rax, rax);
        jz(Anfangswert);
        mov(rcx, qword[rax + static_cast<std::int32_t>(THistorienRing::VersatzAnzahl())]);
        test(rcx, rcx);
        jz(Anfangswert);
        // K = nearbyint((Zeit - Verzoegerung - Startzeit) / Dt): the current rounding mode, no
        // inexact flag.
        subsd(xmm15, xmm13);
        divsd(xmm15, xmm14);
        roundsd(xmm15, xmm15, 12);
        ucomisd(xmm15, xmm15);
        jp(Anfangswert);
        // K <= 0: the first entry kept; K >= size - 1: the last; else entry K.
        xorpd(xmm13, xmm13);
        ucomisd(xmm15, xmm13);
        jbe(Vorn);
        lea(rdx, ptr[rcx - 1]);
        cvtsi2sd(xmm13, rdx); // a size below 2^63 converts as the unsigned one does
        ucomisd(xmm15, xmm13);
        jae(Eintrag);
        cvttsd2si(rdx, xmm15);
        jmp(Eintrag);
        L(Vorn);
        mov(rdx, qword[r11 + static_cast<std::int32_t>(tRRListe::VersatzMarke())]);
        mov(rcx, qword[rax + static_cast<std::int32_t>(THistorienRing::VersatzBasen())]);
        mov(rdx, qword[rcx + rdx * 8]);
        L(Eintrag);
        and_(rdx, qword[rax + static_cast<std::int32_t>(THistorienRing::VersatzMaske())]);
        imul(rdx, qword[rax + static_cast<std::int32_t>(THistorienRing::VersatzSpalten())]);
        if (Merker) {
            mov(rax, qword[rax + static_cast<std::int32_t>(THistorienRing::VersatzDaten())]);
            lea(rax, ptr[rax + rdx * 8]);
            Merke(rax);
            mov(rdx, qword[r11 + static_cast<std::int32_t>(tRRListe::VersatzSpalte())]);
            movsd(xmm0, qword[rax + rdx * 8]);
            jmp(Fertig);
        } else {
            add(rdx, qword[r11 + static_cast<std::int32_t>(tRRListe::VersatzSpalte())]);
            mov(rax, qword[rax + static_cast<std::int32_t>(THistorienRing::VersatzDaten())]);
            movsd(xmm0, qword[rax + rdx * 8]);
            jmp(Fertig);
        }
        L(Anfangswert);
        if (Merker) {
            ListeNach(Liste);
            xor_(eax, eax);
            Merke(rax);
        }
        L(Anfang);
        movapd(xmm0, Init);
        L(Fertig);
    }
    // The lists (tables or histories) the current step reads, one per round; Liste alone where
    // every round reads the same one or outside a loop.
    template <class T>
    std::vector<const T*> Listen(const T* Liste) const
    {
        if (!Tafel_[1])
            return {Liste};
        std::vector<const T*> Alle;
        for (const std::uint64_t L : Tafel_[1]->Werte)
            Alle.push_back(reinterpret_cast<const T*>(L));
        return Alle;
    }
    // Where in a row of its ring a loop's delay reads in round 0, as bytes from the row's start,
    // when the rounds' lists are the columns of one shared ring side by side in the rounds'
    // order, following one mark: round r then reads 8 r bytes further on. The plan shares the
    // histories before the code is made and keeps them so while its runs last, as it keeps the
    // lists themselves.
    std::optional<std::int32_t> SpaltenDerRunden(const tRRListe* Liste) const
    {
        if (!Tafel_[1])
            return std::nullopt; // every round the same list: the same column
        const std::vector<const tRRListe*> Alle = Listen(Liste);
        const tRRListe* Erste = Alle.front();
        if (!Erste->GeteilterRing() || Erste->Spalte() + Alle.size() > INT32_MAX / 8)
            return std::nullopt;
        for (std::size_t r = 0; r < Alle.size(); ++r)
            if (Alle[r]->GeteilterRing() != Erste->GeteilterRing() || Alle[r]->Marke() != Erste->Marke() ||
                Alle[r]->Spalte() != Erste->Spalte() + r)
                return std::nullopt;
        return static_cast<std::int32_t>(8 * Erste->Spalte());
    }
    // The list of the current delay (in a loop: this round's) into r11.
    void ListeNach(const tRRListe* Liste)
    {
        if (Tafel_[1])
            mov(r11, AusTafel(1));
        else
            mov(r11, reinterpret_cast<std::uintptr_t>(Liste));
    }
    // Remembers Zeile (rax: where the row begins, 0 for the initial value) for the delay in xmm0
    // and the list in r11, in the memo at r10 (see AlterWertLesen).
    void Merke(const Xbyak::Reg64& Zeile)
    {
        mov(qword[r10 + 24], Zeile);
        movq(rcx, xmm0);
        mov(qword[r10], rcx);
        mov(rcx, qword[r11 + static_cast<std::int32_t>(tRRListe::VersatzRing())]);
        mov(qword[r10 + 8], rcx);
        mov(rcx, qword[r11 + static_cast<std::int32_t>(tRRListe::VersatzMarke())]);
        mov(qword[r10 + 16], rcx);
    }
    // TABELLE(xmm0) over Liste (in a loop: this round's list) as TabellenWert computes it, without
    // the call: the same first point beyond x (found point by point, or by halving where the x
    // never descend), the same comparisons and the same operations in the same order
    // (MaschinencodeTest compares the two on every branch). Returns
    // whether the result may still be infinite or NaN. xmm0 is finite here: TABELLE is a call,
    // before which everything is checked (PruefeAlle).
    TWertebereich TabelleLesen(const TPunktListe* Liste)
    {
        if (const TPunktListe* Fest = FestePunkte(Liste))
            return FesteTabelleLesen(*Fest);
        Xbyak::Label Null, Suche, Gefunden, Erster, Letzter, Linie, Fertig;
        if (Tafel_[1])
            mov(r11, AusTafel(1));
        else if (Liste)
            mov(r11, reinterpret_cast<std::uintptr_t>(Liste));
        else {
            xorpd(xmm0, xmm0); // no list: 0
            return TWertebereich::Endlich;
        }
        mov(rax, qword[r11]);     // the first point
        mov(rcx, qword[r11 + 8]); // past the last
        cmp(rax, rcx);
        je(Null);
        // rdx: the first point whose x lies beyond X, else the last.
        mov(rdx, rax);
        if (Aufsteigend(Liste)) {
            // Halving [rdx, r10) while it is not empty: the first point beyond X is one of it,
            // or r10 (rcx: none is).
            Xbyak::Label Halbiere, Links, Ende;
            mov(r10, rcx);
            L(Halbiere);
            cmp(rdx, r10);
            jae(Ende);
            mov(r11, r10);
            sub(r11, rdx);
            shr(r11, 5);
            shl(r11, 4);
            add(r11, rdx); // the middle point
            movsd(xmm15, qword[r11]);
            ucomisd(xmm15, xmm0);
            ja(Links);
            lea(rdx, ptr[r11 + 16]);
            jmp(Halbiere);
            L(Links);
            mov(r10, r11);
            jmp(Halbiere);
            L(Ende);
            cmp(rdx, rcx);
            jb(Gefunden);
        } else {
            L(Suche);
            movsd(xmm15, qword[rdx]);
            ucomisd(xmm15, xmm0);
            ja(Gefunden);
            add(rdx, 16);
            cmp(rdx, rcx);
            jb(Suche);
        }
        sub(rdx, 16);
        L(Gefunden);
        cmp(rdx, rax);
        je(Erster);
        ucomisd(xmm0, qword[rcx - 16]);
        ja(Letzter);
        // A the point before, B this one; a denominator of 0 gives the last point's y.
        movsd(xmm14, qword[rdx - 16]);
        subsd(xmm14, qword[rdx]);
        xorpd(xmm15, xmm15);
        ucomisd(xmm14, xmm15);
        jp(Linie);
        je(Letzter);
        L(Linie);
        subsd(xmm0, qword[rdx - 16]); // X - A.X
        movsd(xmm15, qword[rdx - 8]);
        subsd(xmm15, qword[rdx + 8]); // A.Y - B.Y
        mulsd(xmm0, xmm15);
        divsd(xmm0, xmm14);
        movsd(xmm15, qword[rdx - 8]);
        addsd(xmm15, xmm0); // A.Y + ...
        movapd(xmm0, xmm15);
        jmp(Fertig);
        L(Erster);
        movsd(xmm0, qword[rax + 8]);
        jmp(Fertig);
        L(Letzter);
        movsd(xmm0, qword[rcx - 8]);
        jmp(Fertig);
        L(Null);
        xorpd(xmm0, xmm0);
        L(Fertig);
        return TWertebereich::Offen;
    }
    // A table of at most this many points is searched point by point in the code, with its
    // numbers in the pool.
    static constexpr std::size_t FestePunkteHoechstens = 16;
    // Whether every list the current step reads is longer than a row of comparisons and its x
    // never descend (nor is NaN): the first point beyond X is then found by halving. As with
    // FestePunkte, the lists stay as they are while the run lasts.
    bool Aufsteigend(const TPunktListe* Liste) const
    {
        for (const TPunktListe* L : Listen(Liste)) {
            if (!L || L->size() <= FestePunkteHoechstens)
                return false;
            for (std::size_t i = 0; i < L->size(); ++i)
                if (std::isnan((*L)[i].X) || (i > 0 && (*L)[i].X < (*L)[i - 1].X))
                    return false;
        }
        return true;
    }
    // The points the current step reads in every round, when all rounds read equal ones and
    // they are few; otherwise null, and the code reads each round's list as it runs. The plan is
    // made for one run, and a run's tables stay as they are while it lasts (a run kept to be
    // continued is let go after any change of the model), as its equations do.
    const TPunktListe* FestePunkte(const TPunktListe* Liste) const
    {
        // The same bits: a point of -0 and one of 0 are two tables.
        const auto Gleich = [](const TPunktListe* A, const TPunktListe* B) {
            return A && B && A->size() == B->size() &&
                   (A->empty() || std::memcmp(A->data(), B->data(), A->size() * sizeof(TPunkt)) == 0);
        };
        const std::vector<const TPunktListe*> Alle = Listen(Liste);
        Liste = Alle.front();
        for (const TPunktListe* L : Alle)
            if (!Gleich(Liste, L))
                return nullptr;
        if (!Liste || Liste->empty() || Liste->size() > FestePunkteHoechstens)
            return nullptr;
        // A comparison with a NaN reads as "below" in the row of comparisons.
        for (const TPunkt& Q : *Liste)
            if (std::isnan(Q.X))
                return nullptr;
        return Liste;
    }
    // TABELLE(xmm0) over points known now: the search for the first point beyond x as
    // comparisons with the points' x (a tree of them where the x never descend, else a row),
    // then the line of the segment found, its differences
    // worked out here by the same subtractions. The result is finite when no segment can give
    // more than the largest double (x lies between the segment's ends: the point before is not
    // beyond x).
    TWertebereich FesteTabelleLesen(const TPunktListe& P)
    {
        const std::size_t n = P.size();
        Xbyak::Label Fertig, Letzter, Keiner;
        std::vector<Xbyak::Label> Segment(n);
        if (std::is_sorted(P.begin(), P.end(), [](const TPunkt& a, const TPunkt& b) { return a.X < b.X; })) {
            // The x never descend: the first point beyond x by halving, [lo, hi) still open
            // (the point at hi, if any, lies beyond x). A side left with no point open jumps
            // straight to its segment (only the right side can be: the middle lies left of the
            // centre or on it).
            const auto Ziel = [&](std::size_t k) -> Xbyak::Label& { return k == n ? Keiner : Segment[k]; };
            const auto Suche = [&](const auto& Selbst, std::size_t lo, std::size_t hi) -> void {
                if (lo == hi) {
                    jmp(Ziel(hi), T_NEAR);
                    return;
                }
                const std::size_t Mitte = lo + (hi - lo) / 2;
                ucomisd(xmm0, K(P[Mitte].X)); // x is not NaN
                if (Mitte + 1 == hi) {
                    jae(Ziel(hi), T_NEAR); // not beyond x
                    Selbst(Selbst, lo, Mitte);
                } else {
                    Xbyak::Label Rechts;
                    jae(Rechts, T_NEAR);
                    Selbst(Selbst, lo, Mitte);
                    L(Rechts);
                    Selbst(Selbst, Mitte + 1, hi);
                }
            };
            Suche(Suche, 0, n);
        } else {
            for (std::size_t i = 0; i < n; ++i) {
                ucomisd(xmm0, K(P[i].X));
                jb(Segment[i], T_NEAR); // P[i].X > x (x is not NaN)
            }
        }
        L(Keiner);
        // No point beyond x: the last segment, unless x lies beyond the last point.
        bool Endlich = true;
        const auto Linie = [&](std::size_t i, bool LetzterPruefen) {
            if (i == 0) {
                Zahl(xmm0, P[0].Y);
                jmp(Fertig, T_NEAR);
                return;
            }
            if (LetzterPruefen) {
                ucomisd(xmm0, K(P[n - 1].X));
                ja(Letzter, T_NEAR);
            }
            const TPunkt& A = P[i - 1];
            const TPunkt& B = P[i];
            const double Nenner = A.X - B.X;
            if (Nenner == 0.0) {
                Zahl(xmm0, P[n - 1].Y);
                jmp(Fertig, T_NEAR);
                return;
            }
            const double DY = A.Y - B.Y;
            subsd(xmm0, K(A.X));
            mulsd(xmm0, K(DY));
            divsd(xmm0, K(Nenner));
            addsd(xmm0, K(A.Y)); // A.Y + ...: the sum of two numbers does not depend on their order
            jmp(Fertig, T_NEAR);
            constexpr double Viertel = std::numeric_limits<double>::max() / 4;
            Endlich = Endlich && std::isfinite(Nenner) && std::fabs(Nenner) * std::fabs(DY) < Viertel &&
                      std::fabs(A.Y) + std::fabs(DY) < Viertel;
        };
        Linie(n - 1, n > 1);
        for (std::size_t i = 0; i < n; ++i) {
            L(Segment[i]);
            // Below a point beyond x, x cannot lie beyond the last point when that is no lower.
            Linie(i, !(P[n - 1].X >= P[i].X));
        }
        L(Letzter);
        Zahl(xmm0, P[n - 1].Y);
        L(Fertig);
        for (const TPunkt& Q : P)
            Endlich = Endlich && std::isfinite(Q.Y);
        return Endlich ? TWertebereich::Endlich : TWertebereich::Offen;
    }
    // Whether a list of points holds its first point and the end of its last as its first two
    // words, as TabelleLesen reads them; asked of a list once.
    static bool PunkteLesbar()
    {
        static const bool Lesbar = [] {
            const TPunktListe Probe(3);
            const TPunkt* Zeiger[2] = {};
            static_assert(sizeof(TPunktListe) >= sizeof Zeiger && sizeof(TPunkt) == 16);
            std::memcpy(Zeiger, &Probe, sizeof Zeiger);
            return Zeiger[0] == Probe.data() && Zeiger[1] == Probe.data() + Probe.size();
        }();
        return Lesbar;
    }
    // Whether the processor rounds to an integral double in one instruction (SSE4.1).
    static bool RundenKann()
    {
        static const bool Kann = Xbyak::util::Cpu().has(Xbyak::util::Cpu::tSSE41);
        return Kann;
    }
    // After a built-in: gives up when it recorded an error or its result is not finite.
    void PruefeAufruf()
    {
        mov(r11, reinterpret_cast<std::uintptr_t>(&P_->Rechenfehler));
        cmp(byte[r11], 0);
        jne(*Ab_);
        Endlich(xmm0);
    }
    template <class F>
    static const void* Adresse(F* Fn)
    {
        return reinterpret_cast<const void*>(Fn);
    }
    // Jumps to Ziel unless L compares with R as Vergleich says; the accumulator takes stack entry
    // Danach back.
    void SpringeWennNicht(std::uint8_t Vergleich, const Xbyak::Xmm& Links, const Xbyak::Xmm& Rechts, int Danach,
                          Xbyak::Label& Ziel)
    {
        switch (Vergleich) {
        case 0: ucomisd(Links, Rechts); break;
        case 1: ucomisd(Links, Rechts); break;
        case 2: ucomisd(Rechts, Links); break;
        case 3: ucomisd(Links, Rechts); break;
        case 4: ucomisd(Rechts, Links); break;
        default: ucomisd(Links, Rechts); break;
        }
        Tot_.Acc = Tot_.Stapel[static_cast<std::size_t>(Danach)];
        if (!Tot_.Acc)
            movapd(xmm0, R(Danach)); // flags stay
        switch (Vergleich) {
        case 0: // L == R
            jp(Ziel);
            jne(Ziel);
            break;
        case 1: case 2: // L > R, R > L
            jbe(Ziel);
            break;
        case 3: case 4: // L >= R, R >= L
            jb(Ziel);
            break;
        default: { // L != R
            Xbyak::Label Gilt;
            jp(Gilt);
            je(Ziel);
            L(Gilt);
            break;
        }
        }
    }

    bool Schritt(const TSchritt& T, Xbyak::Label* Ziel)
    {
        const int Sp = Sp_;
        const TArgument Acc{&xmm0, 0};
        // The operand registers are named once; an argument refers to them by address.
        static const Xbyak::Xmm Reg[StapelRegister] = {xmm1, xmm2, xmm3, xmm4, xmm5, xmm6,
                                                        xmm7, xmm8, xmm9, xmm10, xmm11, xmm12};
        const auto S = [&](int k) { return TArgument{&Reg[k], 0}; };
        if (T.Op >= Code(TZ::Speichere))
            return Speicherschritt(T);
        if (Springt(T.Op) || Ruft(T.Op))
            PruefeAlle();
        if (Beschreibung(T.Op).Art != operation::TArt::Keine)
            return Rechnung(T, Beschreibung(T.Op));
        switch (static_cast<TOp>(T.Op)) {
        case TOp::Aufruf1: Rufe(Adresse(Rufe1), Sp, {Acc}, T.Symbol); PruefeAufruf(); return true;
        case TOp::Aufruf2: Rufe(Adresse(Rufe2), Sp - 1, {S(Sp - 1), Acc}, T.Symbol); PruefeAufruf(); return true;
        case TOp::Aufruf3:
            Rufe(Adresse(Rufe3), Sp - 2, {S(Sp - 2), S(Sp - 1), Acc}, T.Symbol);
            PruefeAufruf();
            return true;
        case TOp::Aufruf4:
            Rufe(Adresse(Rufe4), Sp - 3, {S(Sp - 3), S(Sp - 2), S(Sp - 1), Acc}, T.Symbol);
            PruefeAufruf();
            return true;
        case TOp::Vergleich: SpringeWennNicht(T.Vergleich, R(Sp - 1), xmm0, Sp - 2, *Ziel); return true;
        case TOp::VergleichZahl:
            movsd(xmm15, Tafel_[0] ? AusTafel(0) : K(T.Zahl));
            SpringeWennNicht(T.Vergleich, xmm0, xmm15, Sp - 1, *Ziel);
            return true;
        case TOp::VergleichWert:
            movsd(xmm15, M(T.Adresse, D_[0]));
            if (Offen(T, TQuelle::Wert))
                Endlich(xmm15);
            SpringeWennNicht(T.Vergleich, xmm0, xmm15, Sp - 1, *Ziel);
            return true;
        case TOp::Sprung: jmp(*Ziel); return true;
        case TOp::Tabelle:
            if (T.Symbol->Tabelle == &Standard::Tabelle && PunkteLesbar()) {
                if (TabelleLesen(static_cast<const TPunktListe*>(T.Liste)) == TWertebereich::Offen)
                    Endlich(xmm0);
                return true;
            }
            Rufe(Adresse(RufeTabelle), Sp, {Acc}, T.Symbol, T.Liste);
            PruefeAufruf();
            return true;
        case TOp::AlterWert:
            if (T.Symbol->AlterWert == &Standard::AlterWert && T.Liste && RundenKann()) {
                AlterWertLesen(static_cast<const tRRListe*>(T.Liste), R(Sp - 1));
                Endlich(xmm0);
                return true;
            }
            Rufe(Adresse(RufeAlterWert), Sp - 1, {S(Sp - 1), Acc}, T.Symbol, T.Liste);
            PruefeAufruf();
            return true;
        default: return false;
        }
    }

    bool Speicherschritt(const TSchritt& T)
    {
        if (T.Op == Code(TZ::Speichere)) {
            PruefeAcc();
            Speichere(T, xmm0);
            return true;
        }
        const TBeschreibung D = Beschreibung(T.Op);
        if (D.Art == operation::TArt::Kopie && D.Q[0] == TQuelle::Zahl) {
            if (Tafel_[0]) {
                Lade(xmm15, T, TQuelle::Zahl);
                Speichere(T, xmm15);
                return true;
            }
            mov(rax, Bits(T.Zahl));
            mov(M(T.Ziel, D_[3]), rax);
            if (Breite_ == TBreite::Paar)
                mov(M(T.Ziel, D_[3], D_[3]), rax);
            return true;
        }
        return D.Art != operation::TArt::Keine && Rechnung(T, D);
    }

    // ---- an instruction from its description ---------------------------------------------------
    // Registers: xmm0 the accumulator, xmm1.. the stack, xmm13 zero for comparisons, xmm14 the
    // inner operation's result or an operand read and checked beforehand, xmm15 the rest.

    // An operand of the step as Xbyak sees it: a register, or memory (addressed only when used,
    // since addressing a far double takes r11).
    struct TOperand {
        TQuelle Q = TQuelle::Keine;
        const Xbyak::Xmm* X = nullptr; // in a register
        bool Offen = false;            // may be non-finite and not yet checked
    };
    static double ZahlVon(const TSchritt& T, TQuelle Q)
    {
        return Q == TQuelle::Zahl ? T.Zahl : Q == TQuelle::Zahl2 ? T.Zahl2 : T.Zahl3;
    }
    Xbyak::Address Speicher(const TSchritt& T, TQuelle Q)
    {
        switch (Q) {
        case TQuelle::Wert: return M(T.Adresse, D_[0]);
        case TQuelle::Wert2: return M(T.Adresse2, D_[1]);
        case TQuelle::Wert3: return M(T.Adresse3, D_[2]);
        default: {
            const int f = FeldVon(Q);
            return Tafel_[static_cast<std::size_t>(f)] ? AusTafel(f) : K(ZahlVon(T, Q));
        }
        }
    }
    static bool IstZahl(TQuelle Q) { return Q == TQuelle::Zahl || Q == TQuelle::Zahl2 || Q == TQuelle::Zahl3; }
    // The field a number or a value comes from: 0 (Zahl, Adresse), 1 (Zahl2, Adresse2) or 2.
    static int FeldVon(TQuelle Q)
    {
        return Q == TQuelle::Zahl || Q == TQuelle::Wert ? 0 : Q == TQuelle::Zahl2 || Q == TQuelle::Wert2 ? 1 : 2;
    }
    // op Ziel, operand: the single instruction, or for a pair the packed one.
    void Befehl(operation::TArt Art, const Xbyak::Xmm& Ziel, const Xbyak::Operand& Von)
    {
        const bool Paar = Breite_ == TBreite::Paar;
        switch (Art) {
        case operation::TArt::Plus: Paar ? addpd(Ziel, Von) : addsd(Ziel, Von); break;
        case operation::TArt::Minus: Paar ? subpd(Ziel, Von) : subsd(Ziel, Von); break;
        case operation::TArt::Mal: Paar ? mulpd(Ziel, Von) : mulsd(Ziel, Von); break;
        case operation::TArt::Durch: Paar ? divpd(Ziel, Von) : divsd(Ziel, Von); break;
        case operation::TArt::Min: Paar ? minpd(Ziel, Von) : minsd(Ziel, Von); break;
        case operation::TArt::Max: Paar ? maxpd(Ziel, Von) : maxsd(Ziel, Von); break;
        default: Paar ? movapd(Ziel, Von) : movsd(Ziel, Von); break;
        }
    }
    // Operand Q of step T into X; for a pair, this round's and the next one's side by side.
    void Lade(const Xbyak::Xmm& X, const TSchritt& T, TQuelle Q)
    {
        if (Breite_ == TBreite::Einzeln) {
            movsd(X, Speicher(T, Q));
            return;
        }
        const int f = FeldVon(Q);
        if (IstZahl(Q)) {
            if (Tafel_[static_cast<std::size_t>(f)]) {
                lea(r11, ptr[rip + Tafel_[static_cast<std::size_t>(f)]->Marke]);
                movupd(X, ptr[r11 + r14]); // the table holds a number per round
            } else {
                movapd(X, K2(ZahlVon(T, Q)));
            }
            return;
        }
        const void* A = f == 0 ? T.Adresse : f == 1 ? T.Adresse2 : T.Adresse3;
        const std::ptrdiff_t d = D_[f];
        if (d == 0) {
            movddup(X, M(A, 0));
        } else {
            movsd(X, M(A, d));
            movhpd(X, M(A, d, d));
        }
    }
    void InRegister(const TSchritt& T, const TOperand& O, const Xbyak::Xmm& Ziel)
    {
        if (O.X) {
            if (O.X->getIdx() != Ziel.getIdx())
                movapd(Ziel, *O.X);
        } else {
            Lade(Ziel, T, O.Q);
        }
    }
    void Befehl(operation::TArt Art, const TSchritt& T, const Xbyak::Xmm& Ziel, const TOperand& Von)
    {
        if (Von.X) {
            Befehl(Art, Ziel, *Von.X);
        } else if (Breite_ == TBreite::Einzeln) {
            Befehl(Art, Ziel, Speicher(T, Von.Q));
        } else if (IstZahl(Von.Q) && !Tafel_[static_cast<std::size_t>(FeldVon(Von.Q))]) {
            Befehl(Art, Ziel, K2(ZahlVon(T, Von.Q)));
        } else {
            Lade(xmm13, T, Von.Q);
            Befehl(Art, Ziel, xmm13);
        }
    }
    // Gives up unless the operation's precondition holds for the operand in X.
    void Vorbedingung(operation::TArt Art, const Xbyak::Xmm& X)
    {
        switch (Art) {
        case operation::TArt::Durch: NichtNull(X); break;
        case operation::TArt::Hoch: case operation::TArt::Ln: // X > 0
            xorpd(xmm13, xmm13);
            ucomisd(X, xmm13);
            jbe(*Ab_);
            break;
        case operation::TArt::Wurzel: // not X < 0; a NaN is carried on
            xorpd(xmm13, xmm13);
            ucomisd(xmm13, X);
            ja(*Ab_);
            break;
        default: break;
        }
    }
    template <class F> static auto Mit(operation::TArt Art, F f)
    {
        switch (Art) {
#define VL_FALL(Name)                                                                              \
    case operation::TArt::Name: return f(operation::Name{});
            VL_OPERATIONEN(VL_FALL)
#undef VL_FALL
        default: return f(operation::Kopie{});
        }
    }
    // What the emitter needs of an operation, looked up by its kind.
    struct TEigenschaften {
        int Stellen;
        operation::TBedingung Bedingung;
        operation::TErgebnis Ergebnis;
        operation::TTraegt Traegt[2];
        bool (*Erlaubt)(double);
        // Whether operand i has the precondition.
        bool Bedingt(int i) const
        {
            return (Bedingung == operation::TBedingung::Links && i == 0) ||
                   (Bedingung == operation::TBedingung::Rechts && i == 1);
        }
    };
    static TEigenschaften Eigenschaften(operation::TArt Art)
    {
        return Mit(Art, [](auto Op) {
            using O = decltype(Op);
            return TEigenschaften{O::Stellen, O::Bedingung, O::Ergebnis, {O::TraegtLinks, O::TraegtRechts},
                                  [](double x) { return O::Erlaubt(x); }};
        });
    }

    // Applies operation Art to the operands O (their checks, its precondition, its arithmetic);
    // the result lands in *Ergebnis, which may be an operand's register. False: not emitted.
    bool Anwenden(operation::TArt Art, const TSchritt& T, TOperand* O, const Xbyak::Xmm& Frei,
                  const Xbyak::Xmm& Vorlage, const Xbyak::Xmm*& Ergebnis, bool& Offen)
    {
        const TEigenschaften E = Eigenschaften(Art);
        const int n = E.Stellen;
        // The operands the operation does not carry into its result are checked first; one in
        // memory is read into Vorlage for that.
        bool VorlageBelegt = false;
        for (int i = 0; i < n; ++i) {
            const bool Traegt = i < 2 && E.Traegt[i] == operation::TTraegt::Ja;
            const bool Bedingt = E.Bedingt(i);
            if (IstZahl(O[i].Q)) {
                // A number is finite; its precondition is decided here, once.
                if (Bedingt && !E.Erlaubt(ZahlVon(T, O[i].Q))) {
                    if (Breite_ == TBreite::Paar)
                        mov(r10d, 3); // both halves, as the checks report it
                    jmp(*Ab_);
                    Ergebnis = &xmm0;
                    return true;
                }
                continue;
            }
            if (!O[i].X && (!Traegt || Bedingt)) {
                if (VorlageBelegt)
                    return false;
                Lade(Vorlage, T, O[i].Q);
                O[i].X = &Vorlage;
                VorlageBelegt = true;
            }
            if (O[i].Offen && !Traegt) {
                if (O[i].Q == TQuelle::Acc)
                    PruefeAcc();
                else if (O[i].Q == TQuelle::Stapel)
                    PruefeStapel(static_cast<int>(O[i].X - &Stapel_[0]));
                else
                    Endlich(*O[i].X);
                O[i].Offen = false;
            }
            if (Bedingt)
                Vorbedingung(Art, *O[i].X);
        }
        Offen = E.Ergebnis == operation::TErgebnis::Pruefen;
        for (int i = 0; i < n && i < 2; ++i)
            Offen = Offen || (E.Traegt[i] == operation::TTraegt::Ja && O[i].Offen);
        const int Lebend = Sp_ - Nimmt_;
        switch (Art) {
        case operation::TArt::Plus: case operation::TArt::Minus: case operation::TArt::Mal:
        case operation::TArt::Durch: case operation::TArt::Min: {
            // Into the left operand's register when it is one that may change, else into Frei.
            const Xbyak::Xmm* Z = O[0].X;
            if (!Z || Z == &Vorlage) {
                if (O[1].X && O[1].X->getIdx() == Frei.getIdx())
                    return false;
                InRegister(T, O[0], Frei);
                Z = &Frei;
            }
            Befehl(Art, T, *Z, O[1]);
            Ergebnis = Z;
            return true;
        }
        case operation::TArt::Max: // MAXSD gives its first operand when it is greater: Max(a, b) is maxsd b, a
            if (!O[1].X || O[1].X == &Vorlage)
                return false;
            Befehl(Art, T, *O[1].X, O[0]);
            Ergebnis = O[1].X;
            return true;
        case operation::TArt::Kopie:
            InRegister(T, O[0], Frei);
            Ergebnis = &Frei;
            return true;
        default: break;
        }
        Ergebnis = &xmm0;
        const TArgument Acc{&xmm0, 0};
        if (Art == operation::TArt::Hoch) {
            if (!O[0].X || (!O[1].X && !IstZahl(O[1].Q)))
                return false;
            Rufe(Adresse(RufePotenz), Lebend,
                 {TArgument{O[0].X, 0}, O[1].X ? TArgument{O[1].X, 0} : TArgument{nullptr, ZahlVon(T, O[1].Q)}});
            return true;
        }
        // The rest works on the accumulator: the last operand, the others on the stack.
        for (int i = 0; i < n; ++i)
            if (!O[i].X || (i == n - 1) != (O[i].X->getIdx() == 0))
                return false;
        switch (Art) {
        case operation::TArt::Negation:
            if (Breite_ == TBreite::Paar) {
                xorpd(xmm0, K2(-0.0)); // the sign bits
                return true;
            }
            movq(rax, xmm0);
            btc(rax, 63);
            movq(xmm0, rax);
            return true;
        case operation::TArt::Abs: {
            Xbyak::Label Fertig;
            xorpd(xmm13, xmm13);
            ucomisd(xmm0, xmm13);
            jae(Fertig);
            movq(rax, xmm0);
            btc(rax, 63);
            movq(xmm0, rax);
            L(Fertig);
            return true;
        }
        case operation::TArt::Sign: {
            Xbyak::Label Positiv, Negativ, Null, Fertig;
            xorpd(xmm13, xmm13);
            ucomisd(xmm0, xmm13);
            ja(Positiv);
            jp(Null);
            jb(Negativ);
            L(Null);
            xorpd(xmm0, xmm0);
            jmp(Fertig);
            L(Positiv);
            Zahl(xmm0, 1.0);
            jmp(Fertig);
            L(Negativ);
            Zahl(xmm0, -1.0);
            L(Fertig);
            return true;
        }
        case operation::TArt::Int:
            // ROUNDSD towards zero without the inexact flag is std::trunc.
            if (RundenKann())
                roundsd(xmm0, xmm0, 11);
            else
                Rufe(Adresse(RufeInt), Lebend, {Acc});
            return true;
        case operation::TArt::Quadrat:
            if (Breite_ == TBreite::Paar)
                mulpd(xmm0, xmm0);
            else
                mulsd(xmm0, xmm0);
            return true;
        case operation::TArt::Exp: Rufe(Adresse(RufeExp), Lebend, {Acc}); return true;
        case operation::TArt::Ln: Rufe(Adresse(RufeLn), Lebend, {Acc}); return true;
        case operation::TArt::Wurzel: sqrtsd(xmm0, xmm0); return true; // std::sqrt is SQRTSD
        case operation::TArt::Switch: { // SWITCH(a, b, c): a when c is 0
            Xbyak::Label Sonst, Fertig;
            xorpd(xmm13, xmm13);
            ucomisd(xmm0, xmm13);
            jp(Sonst);
            jne(Sonst);
            movapd(xmm0, *O[0].X);
            jmp(Fertig);
            L(Sonst);
            movapd(xmm0, *O[1].X);
            L(Fertig);
            return true;
        }
        case operation::TArt::Clip: { // CLIP(a, b, c, d): a when c >= d
            Xbyak::Label Ja, Fertig;
            ucomisd(*O[2].X, xmm0);
            jae(Ja);
            movapd(xmm0, *O[1].X);
            jmp(Fertig);
            L(Ja);
            movapd(xmm0, *O[0].X);
            L(Fertig);
            return true;
        }
        default: return false;
        }
    }

    // A step described as an operation (with an inner one) on its operands.
    bool Rechnung(const TSchritt& T, const TBeschreibung& D)
    {
        Nimmt_ = detail::Nimmt(D);
        const int Unten = Sp_ - Nimmt_;
        TOperand Innen{TQuelle::Innen, nullptr, false};
        if (D.InnenArt != operation::TArt::Keine) {
            TOperand I[4] = {{D.InnenQ[0], nullptr, Offen(T, D.InnenQ[0])},
                             {D.InnenQ[1], nullptr, Offen(T, D.InnenQ[1])}};
            const Xbyak::Xmm* E = nullptr;
            if (!Anwenden(D.InnenArt, T, I, xmm14, xmm15, E, Innen.Offen))
                return false;
            if (E->getIdx() != xmm14.getIdx())
                movapd(xmm14, *E);
            Innen.X = &xmm14;
        }
        TOperand O[4];
        int j = 0;
        for (int i = 0; i < 4; ++i) {
            O[i].Q = D.Q[i];
            switch (D.Q[i]) {
            case TQuelle::Acc: O[i].X = &xmm0; O[i].Offen = OffenAcc_; break;
            case TQuelle::Stapel:
                O[i].X = &Stapel_[Unten + j];
                O[i].Offen = OffenStapel_[Unten + j];
                ++j;
                break;
            case TQuelle::Innen: O[i] = Innen; break;
            default: O[i].Offen = Offen(T, D.Q[i]); break;
            }
        }
        const bool Akku = D.Ablage == TAblage::Acc;
        if (Akku && D.Legt == detail::TLegt::Ja)
            Lege();
        // A result for the accumulator is computed there, unless the accumulator is an operand
        // still needed; one to store goes through xmm15.
        const bool AccGebraucht = D.Q[1] == TQuelle::Acc || D.Q[2] == TQuelle::Acc || D.Q[3] == TQuelle::Acc;
        const Xbyak::Xmm& Frei = Akku && !AccGebraucht ? xmm0 : xmm15;
        const Xbyak::Xmm* E = nullptr;
        bool Offen = false;
        if (!Anwenden(D.Art, T, O, Frei, Innen.X ? xmm15 : xmm14, E, Offen))
            return false;
        if (Akku) {
            if (E->getIdx() != 0)
                movapd(xmm0, *E);
            OffenAcc_ = Offen;
            return true;
        }
        // The value of the object, checked once, stored.
        if (Offen)
            Endlich(*E);
        Speichere(T, *E);
        return true;
    }

    int Nimmt_ = 0;
    const Xbyak::Xmm Stapel_[StapelRegister] = {xmm1, xmm2, xmm3, xmm4, xmm5, xmm6,
                                                xmm7, xmm8, xmm9, xmm10, xmm11, xmm12};
};

} // namespace

struct TMaschinendurchgang::TCode {
    TErzeuger Erzeuger;
    std::uint32_t (*Einstieg)() = nullptr;
};

bool TMaschinendurchgang::Verfuegbar()
{
    static const bool Da = [] {
        Xbyak::util::Cpu Cpu;
        return Cpu.has(Xbyak::util::Cpu::tSSE2);
    }();
    return Da && !Abgeschaltet();
}

bool TMaschinendurchgang::Baue(const TDurchgang& D, TParser& P)
{
    Code_.reset();
    if (!Verfuegbar())
        return false;
    try {
        auto C = std::make_unique<TCode>();
        if (!C->Erzeuger.Erzeuge(D.Schritte_, D.Anfang_, P))
            return false;
        C->Einstieg = C->Erzeuger.getCode<std::uint32_t (*)()>();
        Code_ = std::move(C);
        return true;
    } catch (...) {
        // Executable memory refused or the code generator failed: the program stays.
        return false;
    }
}

std::size_t TMaschinendurchgang::Rechne(TParser& P)
{
    P.Rechenfehler = 0;
    return Code_->Einstieg();
}

std::size_t TMaschinendurchgang::Groesse() const { return Code_ ? Code_->Erzeuger.getSize() : 0; }

#else

struct TMaschinendurchgang::TCode {};

bool TMaschinendurchgang::Verfuegbar()
{
    (void)Abgeschaltet;
    return false;
}

bool TMaschinendurchgang::Baue(const TDurchgang&, TParser&) { return false; }

std::size_t TMaschinendurchgang::Rechne(TParser&) { return 0; }

std::size_t TMaschinendurchgang::Groesse() const { return 0; }

#endif

TMaschinendurchgang::TMaschinendurchgang() = default;
TMaschinendurchgang::~TMaschinendurchgang() = default;

} // namespace vorlenz
