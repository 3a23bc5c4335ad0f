#include "simulation/Laufzustand.h"

#include "equations/Durchgang.h"
#include "equations/Maschinencode.h"
#include "equations/Parser.h"
#include "model/ObjektListe.h"
#include "platform/Messages.h"
#include "platform/Random.h"
#include "simulation/Gruppendurchgang.h"
#include "simulation/Plan.h"
#include "simulation/PlanIntern.h"
#include "simulation/Simulator.h"
#include "simulation/Vektor.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <limits>
#include <new>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vorlenz {

using platform::TModalResult;
using platform::TMsgDlgType;

namespace {

// ---- the arithmetic of a step, written once for single doubles and for pairs of them --------
// The compiled rate text of one inflow and one outflow, Zu + 0 - Ab (SummenRate's case of one
// of each, for pairs of stocks).
template <class T>
[[gnu::always_inline]] inline T PaarRate(T Zu, T Ab)
{
    return (Zu + 0.0) - Ab;
}
// The compiled rate text of any inflows and outflows: ((Zu1 + Zu2 ...) + 0) - Ab1 - Ab2 ..., or
// 0 - Ab1 ... without inflows; the same operations in the same order give the same bits.
[[gnu::always_inline]] inline double SummenRate(const double* const* Zu, int nZu, const double* const* Ab, int nAb)
{
    double s = 0.0;
    if (nZu > 0) {
        s = *Zu[0];
        for (int k = 1; k < nZu; ++k)
            s = s + *Zu[k];
        s = s + 0.0;
    }
    for (int k = 0; k < nAb; ++k)
        s = s - *Ab[k];
    return s;
}
// Runge-Kutta: a stage's increment of a stock.
template <class T>
[[gnu::always_inline]] inline T Zuwachs(double Dt, T Rate)
{
    return Dt * Rate;
}
// Euler-Cauchy: the new value, the compiled "Bestand + dt * (...)".
template <class T>
[[gnu::always_inline]] inline T EulerWert(T Selbst, double Dt, T Rate)
{
    return Selbst + Dt * Rate;
}
// Runge-Kutta: the start of stage 2 and 3 (Halb) or 4.
template <class T>
[[gnu::always_inline]] inline T Zwischenwert(T Vorher, T k, bool Halb)
{
    return Vorher + (Halb ? k / 2.0 : k);
}
// Runge-Kutta: the step from the four increments.
template <class T>
[[gnu::always_inline]] inline T RungeKuttaWert(T Vorher, T k0, T k1, T k2, T k3)
{
    return Vorher + (k0 + 2.0 * k1 + 2.0 * k2 + k3) / 6.0;
}

// Copies n doubles from Von to Nach (unless Nach is nullptr) and takes their extremes into Minimum
// and Maximum as std::min(Minimum, w) and std::max(Maximum, w) in turn would. Two lanes give the
// same result: every value is finite, and the extremes start at +0, which a -0 never replaces.
void KopiereMitExtremen(const double* Von, double* Nach, std::size_t n, double& Minimum, double& Maximum)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    // _mm_min_pd(w, m) is w < m ? w : m, which is std::min(m, w); likewise for the maximum.
    __m128d Mi = _mm_set1_pd(Minimum);
    __m128d Ma = _mm_set1_pd(Maximum);
    for (; i + 2 <= n; i += 2) {
        const __m128d w = _mm_loadu_pd(Von + i);
        if (Nach)
            _mm_storeu_pd(Nach + i, w);
        Mi = _mm_min_pd(w, Mi);
        Ma = _mm_max_pd(w, Ma);
    }
    double Lo[2], Hi[2];
    _mm_storeu_pd(Lo, Mi);
    _mm_storeu_pd(Hi, Ma);
    Minimum = std::min(Lo[0], Lo[1]);
    Maximum = std::max(Hi[0], Hi[1]);
#endif
    for (; i < n; ++i) {
        const double w = Von[i];
        if (Nach)
            Nach[i] = w;
        Minimum = std::min(Minimum, w);
        Maximum = std::max(Maximum, w);
    }
}


// Two doubles of a run of flows from k on: Schritt 0 one double for both, 1 side by side, -1 any
// step apart (s).
template <int Schritt>
[[gnu::always_inline]] inline vektor::V Paar(const double* p, std::size_t s, std::size_t k)
{
    if constexpr (Schritt == 0)
        return vektor::Alle(*p);
    else if constexpr (Schritt == 1)
        return vektor::Lade(p + k);
    else
        return vektor::V{p[s * k], p[s * (k + 1)]};
}

// What a loop over the rates gives: the increments (Runge-Kutta), also with the start of the
// next stage or with the step's result (see TRatenorte), or the new values into an array of their
// own (Euler-Cauchy), or the new values onto the stocks themselves, their values before into
// another array (Euler-Cauchy taken over at once).
enum class TRatenziel : std::uint8_t { Zuwachs, Zwischenstand, Kombination, Neuwert, Uebernahme };

// Where a loop over the rates reads and writes besides the flows, every array by stock position.
struct TRatenorte {
    double* T = nullptr;               // the increments or the new values
    const double* Bestaende = nullptr; // Euler-Cauchy: the stocks' values (Uebernahme: T itself)
    double* Alt = nullptr;             // Uebernahme: the stocks' values before
    // Runge-Kutta, from the values at the step's start SV: the next stage's start SW (half the
    // increment added for the second and third stage), or the step's result N from the stages'
    // increments K, whether finite in NEndlich.
    double* SW = nullptr;
    const double* SV = nullptr;
    bool Halb = false;
    std::array<const double*, 3> K{};
    double* N = nullptr;
    bool NEndlich = true;
};

template <class T>
[[gnu::always_inline]] inline T LadeWie(const double* p)
{
    if constexpr (std::is_same_v<T, double>)
        return *p;
    else
        return vektor::Lade(p);
}
template <class T>
[[gnu::always_inline]] inline void LegeWie(double* p, T x)
{
    if constexpr (std::is_same_v<T, double>)
        *p = x;
    else
        vektor::Lege(p, x);
}

// Stock position s (and the next one for a pair): its result from its rate r, stored as Ziel
// says; the probes take what must be finite.
template <TRatenziel Ziel, class T>
[[gnu::always_inline]] inline void NimmRate(TRatenorte& O, std::size_t s, T r, double dt, vektor::TProbe& Probe,
                                            vektor::TProbe& ProbeN)
{
    T t;
    if constexpr (Ziel == TRatenziel::Neuwert || Ziel == TRatenziel::Uebernahme) {
        const T Selbst = LadeWie<T>(O.Bestaende + s);
        t = EulerWert(Selbst, dt, r);
        if constexpr (Ziel == TRatenziel::Uebernahme)
            LegeWie(O.Alt + s, Selbst);
    } else {
        t = Zuwachs(dt, r);
        if constexpr (Ziel == TRatenziel::Zwischenstand)
            LegeWie(O.SW + s, Zwischenwert(LadeWie<T>(O.SV + s), t, O.Halb));
        if constexpr (Ziel == TRatenziel::Kombination) {
            const T n = RungeKuttaWert(LadeWie<T>(O.SV + s), LadeWie<T>(O.K[0] + s), LadeWie<T>(O.K[1] + s),
                                       LadeWie<T>(O.K[2] + s), t);
            ProbeN.Nimm(n);
            LegeWie(O.N + s, n);
        }
    }
    Probe.Nimm(t);
    LegeWie(O.T + s, t);
}

// The stocks of a run, two at a time, as NimmRate says. False when an increment or a new value
// is not finite. SchrittZu and SchrittAb: the steps of the run's inflows and outflows, -1 for
// the step it says.
template <int SchrittZu, int SchrittAb, TRatenziel Ziel>
bool StueckRaten(TRatenorte& O, const double* W, const TStueck& St, double dt)
{
    using namespace vektor;
    const double* const Zu = W + St.Zu;
    const double* const Ab = W + St.Ab;
    const std::size_t sz = SchrittZu >= 0 ? static_cast<std::size_t>(SchrittZu) : St.SchrittZu;
    const std::size_t sa = SchrittAb >= 0 ? static_cast<std::size_t>(SchrittAb) : St.SchrittAb;
    const std::size_t n = St.Anzahl;
    // Copies of their own: the stores through the arrays could, for all the compiler knows,
    // change the run and the places, which it would then read again for every pair.
    TRatenorte L = O;
    const std::size_t b = St.Bestand;
    TProbe Probe, ProbeN;
    std::size_t k = 0;
    for (; k + Breite <= n; k += Breite)
        NimmRate<Ziel>(L, b + k, PaarRate(Paar<SchrittZu>(Zu, sz, k), Paar<SchrittAb>(Ab, sa, k)), dt, Probe, ProbeN);
    for (; k < n; ++k)
        NimmRate<Ziel>(L, b + k, PaarRate(Zu[sz * k], Ab[sa * k]), dt, Probe, ProbeN);
    O.NEndlich = O.NEndlich && ProbeN.Endlich();
    return Probe.Endlich();
}

template <TRatenziel Ziel>
bool AlleStueckRaten(TRatenorte& O, const double* W, const std::vector<TStueck>& Stuecke, double dt)
{
    for (const TStueck& St : Stuecke) {
        bool ok;
        if (St.SchrittZu > 1 || St.SchrittAb > 1)
            ok = StueckRaten<-1, -1, Ziel>(O, W, St, dt);
        else
            switch (St.SchrittZu * 2 + St.SchrittAb) {
        case 0: ok = StueckRaten<0, 0, Ziel>(O, W, St, dt); break;
        case 1: ok = StueckRaten<0, 1, Ziel>(O, W, St, dt); break;
        case 2: ok = StueckRaten<1, 0, Ziel>(O, W, St, dt); break;
        default: ok = StueckRaten<1, 1, Ziel>(O, W, St, dt); break;
            }
        if (!ok)
            return false;
    }
    return true;
}

// Every stock's rate from its operands' addresses (see TLaufzustand::TFlacheRate), as NimmRate
// says. False when an increment or a new value is not finite.
template <TRatenziel Ziel>
bool FlacheRaten(TRatenorte& O, const std::vector<TLaufzustand::TFlacheRate>& Raten, const double* const* Operanden,
                 double dt)
{
    TRatenorte L = O; // see StueckRaten
    vektor::TProbe Probe, ProbeN;
    for (const TLaufzustand::TFlacheRate& R : Raten) {
        const double* const* Z = Operanden + R.Anfang;
        NimmRate<Ziel>(L, R.Stelle, SummenRate(Z, R.Zu, Z + R.Zu, R.Ab), dt, Probe, ProbeN);
    }
    O.NEndlich = O.NEndlich && ProbeN.Endlich();
    return Probe.Endlich();
}

// Every stock's rate by the quick way the plan allows (runs of stocks, else the flat list), as
// NimmRate says; false when there is none or a result is not finite.
template <TRatenziel Ziel>
bool SchnelleRaten(TRatenorte& O, const TPlanInhalt& I, const std::vector<TLaufzustand::TFlacheRate>& Flach,
                   const std::vector<const double*>& Zeiger, const double* W)
{
    if (!I.Stuecke.empty())
        return AlleStueckRaten<Ziel>(O, W, I.Stuecke, I.Dt);
    return !Flach.empty() && FlacheRaten<Ziel>(O, Flach, Zeiger.data(), I.Dt);
}

// The stocks' new values take over: SV = SW, SW = N, N = +0, a pair at a time.
void Uebernehme(double* SV, double* SW, double* N, std::size_t m)
{
    using namespace vektor;
    std::size_t j = 0;
    for (; j + Breite <= m; j += Breite) {
        Lege(SV + j, Lade(SW + j));
        Lege(SW + j, Lade(N + j));
        Lege(N + j, Alle(0.0));
    }
    for (; j < m; ++j) {
        SV[j] = SW[j];
        SW[j] = N[j];
        N[j] = 0;
    }
}

// SW[s] = the start of a Runge-Kutta stage from SV and the previous stage's k.
void Zwischenstand(double* SW, const double* SV, const double* k, std::size_t m, bool Halb)
{
    using namespace vektor;
    std::size_t s = 0;
    for (; s + Breite <= m; s += Breite)
        Lege(SW + s, Zwischenwert(Lade(SV + s), Lade(k + s), Halb));
    for (; s < m; ++s)
        SW[s] = Zwischenwert(SV[s], k[s], Halb);
}

// N[s] = the Runge-Kutta step of every stock; false when a result is not finite.
bool Kombiniere(double* N, const double* SV, const std::array<std::vector<double>, 4>& K, std::size_t m)
{
    using namespace vektor;
    const double* const k0 = K[0].data();
    const double* const k1 = K[1].data();
    const double* const k2 = K[2].data();
    const double* const k3 = K[3].data();
    TProbe Probe;
    std::size_t s = 0;
    for (; s + Breite <= m; s += Breite) {
        const V t = RungeKuttaWert(Lade(SV + s), Lade(k0 + s), Lade(k1 + s), Lade(k2 + s), Lade(k3 + s));
        Probe.Nimm(t);
        Lege(N + s, t);
    }
    for (; s < m; ++s) {
        const double t = RungeKuttaWert(SV[s], k0[s], k1[s], k2[s], k3[s]);
        Probe.Nimm(t);
        N[s] = t;
    }
    return Probe.Endlich();
}

} // namespace

// A stock's rate with its operands bound to this state's slots (or read outside the run).
struct TLaufzustand::TRate {
    const TPlanRate* Plan = nullptr;
    const double* Selbst = nullptr;
    std::array<const double*, MaxFluesse> Zu{};
    std::array<const double*, MaxFluesse> Ab{};
};

void TLaufzustand::Sperre()
{
    Plan_.Sperre_.lock();
    Gesperrt_ = true;
    // The objects' codes read the time where the compiling parser keeps it.
    I_.Parser->SetzeKonstante(I_.Parser->Zeit, Zeit_);
}

void TLaufzustand::Entsperre()
{
    Gesperrt_ = false;
    Plan_.Sperre_.unlock();
}

// Holds the plan's lock from here to the end of the scope unless the state holds it already.
class TLaufzustand::TSperre {
public:
    explicit TSperre(TLaufzustand& Z) : Z_(Z), Eigen_(!Z.Gesperrt_)
    {
        if (Eigen_)
            Z_.Sperre();
    }
    ~TSperre()
    {
        if (Eigen_)
            Z_.Entsperre();
    }
    TSperre(const TSperre&) = delete;
    TSperre& operator=(const TSperre&) = delete;

private:
    TLaufzustand& Z_;
    bool Eigen_;
};

TLaufzustand::TLaufzustand(const TPlan& Plan, TParser& Auswertung, platform::MessageService& Meldungen,
                           TObjektwerte Objektwerte)
    : Plan_(Plan), I_(*Plan.I_), P_(Auswertung), M_(Meldungen), Objektwerte_(Objektwerte)
{
    const std::size_t m = I_.Raten.size();
    W_ = I_.StartW;
    V_ = I_.StartV;
    N_ = I_.StartN;
    K_ = I_.StartK;
    T_.assign(m, 0.0);
    T2_.assign(m, 0.0);
    Zeit_ = I_.Startzeit;
    P_.SetzeKonstante(P_.Dt, I_.Dt);
    P_.SetzeKonstante(P_.Zeit, Zeit_);
    P_.SetzeStartzeit(I_.Startzeit);

    Raten_.resize(m);
    const auto Bind = [this](const TOperand& O) -> const double* {
        return O.Slot == TOperand::Kein ? Umgeleitet(O.Aussen) : &W_[O.Slot];
    };
    for (std::size_t j = 0; j < m; ++j) {
        const TPlanRate& R = I_.Raten[j];
        TRate& B = Raten_[j];
        B.Plan = &R;
        if (R.Code)
            continue;
        if (I_.Euler)
            B.Selbst = Bind(R.Selbst);
        for (int k = 0; k < R.AnzahlZu; ++k)
            B.Zu[k] = Bind(R.Zu[k]);
        for (int k = 0; k < R.AnzahlAb; ++k)
            B.Ab[k] = Bind(R.Ab[k]);
    }
    // Without runs of stocks, the rates of sums of operands in one flat list (not for the
    // object-by-object way, the reference); Euler-Cauchy adds each to the value named first in
    // its text, which must then be the stock itself.
    const std::size_t r = I_.Rechenfolge.size();
    const double* const Bestaende = W_.data() + r;
    const double* const Hinter = W_.data() + I_.Platz.size();
    bool Flach = I_.Durchgangsart != TDurchgangsart::Einzeln && I_.Stuecke.empty() && !I_.CodeRaten && m > 0;
    for (std::size_t j = 0; j < m && Flach && I_.Euler; ++j)
        Flach = Raten_[j].Selbst == Bestaende + I_.Stelle[j];
    if (Flach) {
        Flach_.reserve(m);
        for (std::size_t j = 0; j < m; ++j) {
            const TRate& B = Raten_[j];
            const TPlanRate& R = *B.Plan;
            Flach_.push_back({static_cast<std::uint32_t>(FlachZeiger_.size()), I_.Stelle[j],
                              static_cast<std::uint8_t>(R.AnzahlZu), static_cast<std::uint8_t>(R.AnzahlAb)});
            FlachZeiger_.insert(FlachZeiger_.end(), B.Zu.begin(), B.Zu.begin() + R.AnzahlZu);
            FlachZeiger_.insert(FlachZeiger_.end(), B.Ab.begin(), B.Ab.begin() + R.AnzahlAb);
        }
    }
    // A rate that read another stock could not take the stocks' new values over as it goes:
    // the rates read flows, which the pass computes, the slot after the last (+0) or values
    // outside the run.
    if (!I_.Stuecke.empty()) {
        RatenLesenNurErgebnisse_ = std::all_of(I_.Stuecke.begin(), I_.Stuecke.end(), [&](const TStueck& St) {
            const auto Nur = [&](std::size_t Anfang, std::size_t Schritt) {
                return Anfang + Schritt * (St.Anzahl - 1) < r || (Anfang == I_.Platz.size() && Schritt == 0);
            };
            return Nur(St.Zu, St.SchrittZu) && Nur(St.Ab, St.SchrittAb);
        });
    } else if (!Flach_.empty()) {
        RatenLesenNurErgebnisse_ = std::none_of(FlachZeiger_.begin(), FlachZeiger_.end(),
                                                [&](const double* A) { return A >= Bestaende && A < Hinter; });
    }
    if (I_.Durchgangsart == TDurchgangsart::Gruppen) {
        Gruppen_ = std::make_unique<TGruppendurchgang>(I_.Gruppen);
        Gruppen_->Baue(W_.data(), [this](const double* A) { return Umgeleitet(A); });
    } else if (I_.Durchgangsart == TDurchgangsart::Programm) {
        BaueDurchgang();
    }
}

TLaufzustand::~TLaufzustand()
{
    if (!I_.Historien.empty()) {
        TSperre Sp(*this);
        if (Plan_.HistorienVon_ == this)
            Plan_.HistorienVon_ = nullptr;
    }
}

// Where this state keeps a double the plan's codes read at an address: an object's value at its
// slot, the time in the state's own; anything else (constants) where it is.
const double* TLaufzustand::Umgeleitet(const double* A) const
{
    const auto it = I_.SlotVonAdresse.find(A);
    if (it != I_.SlotVonAdresse.end())
        return &W_[it->second];
    if (I_.Parser->Zeit && A == &I_.Parser->Zeit->Wert)
        return &Zeit_;
    return A;
}

// The pass program on the slots, with the parameters this run sets.
void TLaufzustand::BaueDurchgang()
{
    std::vector<std::pair<const TCode*, double*>> Folge;
    Folge.reserve(I_.Rechenfolge.size());
    for (std::size_t i = 0; i < I_.Rechenfolge.size(); ++i)
        Folge.emplace_back(&I_.Rechenfolge[i]->Code, &W_[I_.Lage[i]]);
    Durchgang_ = std::make_unique<TDurchgang>();
    Durchgang_->Baue(Folge, [this](const double* A) { return Umgeleitet(A); });
    for (std::size_t i = 0; i < ParameterGesetzt_.size(); ++i)
        if (ParameterGesetzt_[i])
            Durchgang_->SetzeZahl(i, ParameterWert_[i]);
    BaueMaschine();
}

// A pass run as one program runs in machine code where it can; the program takes over after a
// give-up either way.
void TLaufzustand::BaueMaschine()
{
    Maschine_.reset();
    if (!I_.Maschinencode || I_.Durchgangsart != TDurchgangsart::Programm)
        return;
    Maschine_ = std::make_unique<TMaschinendurchgang>();
    if (!Maschine_->Baue(*Durchgang_, P_))
        Maschine_.reset();
}

bool TLaufzustand::SetzeParameter(std::size_t Slot, double Wert)
{
    if (Gerechnet_ >= 0 || !std::isfinite(Wert))
        return false;
    const std::size_t r = I_.Rechenfolge.size();
    for (std::size_t i = 0; i < r; ++i) {
        if (I_.Lage[i] != Slot)
            continue;
        if (!I_.Parameter[i])
            return false;
        ParameterGesetzt_.resize(r, 0);
        ParameterWert_.resize(r, 0.0);
        ParameterGesetzt_[i] = 1;
        ParameterWert_[i] = Wert;
        W_[Slot] = Wert;
        if (Durchgang_ && Durchgang_->SetzeZahl(i, Wert))
            BaueMaschine();
        if (Gruppen_)
            Gruppen_->SetzeZahl(i, Wert);
        return true;
    }
    return false;
}

bool TLaufzustand::SetzeStartwert(std::size_t Slot, double Wert)
{
    if (Gerechnet_ >= 0 || !std::isfinite(Wert) || !Plan_.IstBestand(Slot))
        return false;
    W_[Slot] = V_[Slot] = Wert;
    return true;
}

void TLaufzustand::SetzeSaat(std::uint64_t Saat) { P_.Zufallsquelle().Seed(Saat); }

double TLaufzustand::Wert(std::size_t Slot) const { return Slot < I_.Platz.size() ? W_[Slot] : 0.0; }

// ---- working on the model objects -------------------------------------------------------------

// The objects' own doubles, which the object-by-object evaluation and compiled rate texts read
// and write, from the slots and back; under the lock.
void TLaufzustand::SchreibeWerte()
{
    for (std::size_t i = 0; i < I_.Platz.size(); ++i)
        I_.Platz[i]->Wert = W_[i];
}

// The values of the time point just computed into the objects; a Runge-Kutta step that puts back
// only the stocks has the pass's results of the step's start where it keeps them, in V_.
void TLaufzustand::SchreibeZeile()
{
    if (!NurBestaendeZurueck_) {
        SchreibeWerte();
        return;
    }
    const std::size_t r = I_.Rechenfolge.size();
    for (std::size_t i = 0; i < I_.Platz.size(); ++i)
        I_.Platz[i]->Wert = i < r ? V_[i] : W_[i];
}

void TLaufzustand::LeseWerte()
{
    for (std::size_t i = 0; i < I_.Platz.size(); ++i)
        W_[i] = I_.Platz[i]->Wert;
}

// Everything the objects show of a run, for a run that leaves its values there.
void TLaufzustand::SchreibeAlles()
{
    if (Objektwerte_ != TObjektwerte::Zurueckschreiben)
        return;
    for (std::size_t i = 0; i < I_.Platz.size(); ++i) {
        I_.Platz[i]->Wert = W_[i];
        I_.Platz[i]->VorigerWert = V_[i];
    }
    for (std::size_t j = 0; j < I_.Raten.size(); ++j) {
        const std::size_t s = I_.Stelle[j];
        I_.Raten[j].Bestand->NeuerWert = N_[s];
        for (std::size_t Stufe = 0; Stufe < 4; ++Stufe)
            I_.Raten[j].Bestand->Zuwachs[Stufe] = K_[Stufe][s];
    }
}

bool TLaufzustand::Meldung(const char* Text)
{
    M_.MessageDlg(Text, TMsgDlgType::mtError, platform::mbOK);
    return false;
}

// ---- the object-by-object evaluation, the reference for everything faster ----------------------

// Stores an evaluation's result in object i of the pass, or reports why it cannot be stored.
bool TLaufzustand::Uebernimm(std::size_t i, double w)
{
    TSimuObjekt& O = *I_.Rechenfolge[i];
    if (P_.Rechenfehler != 0)
        return MeldeRechenfehler(M_, P_, P_.Zeit ? P_.Zeit->Wert : 0.0, O);
    if (!std::isfinite(w))
        return MeldeUngueltigenWert(M_, O);
    O.Wert = w;
    return true;
}

// Evaluates object i's Code into its Wert (or stores the value this run gives it).
bool TLaufzustand::Berechne(std::size_t i)
{
    if (!ParameterGesetzt_.empty() && ParameterGesetzt_[i]) {
        P_.Rechenfehler = 0;
        I_.Rechenfolge[i]->Wert = ParameterWert_[i];
        return true;
    }
    return Uebernimm(i, P_.Berechne(I_.Rechenfolge[i]->Code));
}

// The objects from k on, one call per object.
bool TLaufzustand::EinzelnAb(std::size_t k)
{
    for (; k < I_.Rechenfolge.size(); ++k)
        if (!Berechne(k))
            return false;
    return true;
}

// ---- the steps ---------------------------------------------------------------------------------

// The pass on the slots in groups or as one program: the number of objects, or the index of the
// object the program gave up at.
std::size_t TLaufzustand::DurchgangAufSlots()
{
    if (I_.Durchgangsart == TDurchgangsart::Gruppen) {
        // The groups do not stop at the first error; the pass in its own order then evaluates
        // everything again and does. It reads only what it computes before (no equation of a
        // grouped pass reads a later one), so the groups' partial results change nothing it
        // computes or reports. If it stops the run, the object that failed and those after it
        // keep the groups' results instead of the previous pass's: nothing reads them after that.
        if (Gruppen_->Rechne()) [[likely]] {
            P_.Rechenfehler = 0;
            return I_.Rechenfolge.size();
        }
        if (!Durchgang_)
            BaueDurchgang();
    }
    return Maschine_ ? Maschine_->Rechne(P_) : Durchgang_->Rechne(P_);
}

bool TLaufzustand::Durchgang(TStufe Stufe)
{
    switch (I_.Durchgangsart) {
    case TDurchgangsart::Gruppen:
    case TDurchgangsart::Programm: {
        const std::size_t k = DurchgangAufSlots();
        if (k == I_.Rechenfolge.size()) [[likely]]
            return true;
        // A step that put back only the stocks left the last stage's results in the slots; the
        // objects from k on show the results of the step's start instead, as they would have.
        if (Stufe == TStufe::Anfang && StufenwerteStehen_ && I_.Durchgangsart == TDurchgangsart::Programm)
            for (std::size_t i = k; i < I_.Rechenfolge.size(); ++i)
                W_[I_.Lage[i]] = V_[I_.Lage[i]];
        return NachAbbruch(k);
    }
    case TDurchgangsart::Einzeln: break;
    }
    Zeile_.Abweichung();
    TSperre Sp(*this);
    SchreibeWerte();
    const bool ok = EinzelnAb(0);
    LeseWerte();
    return ok;
}

// The pass program gave up at object k before storing its value: the tree evaluation takes over
// from where it stopped, as it does inside Berechne; the objects after it follow one by one on
// the objects' doubles.
[[gnu::cold]] bool TLaufzustand::NachAbbruch(std::size_t k)
{
    Zeile_.Abweichung();
    TSperre Sp(*this);
    SchreibeWerte();
    const bool ok = (!ParameterGesetzt_.empty() && ParameterGesetzt_[k] ? Berechne(k)
                                                                         : Uebernimm(k, P_.BerechneExakt(I_.Rechenfolge[k]->Code))) &&
                    EinzelnAb(k + 1);
    LeseWerte();
    return ok;
}

// Euler-Cauchy: the stock's new value; Runge-Kutta: its increment. False (message shown) when it
// is not finite or its rate text fails; Ergebnis then holds what was computed, if anything.
bool TLaufzustand::Rate(const TRate& B, double& Ergebnis)
{
    const TPlanRate& R = *B.Plan;
    const bool Euler = I_.Euler;
    const double Dt = I_.Dt;
    double s;
    if (R.Code) [[unlikely]] {
        s = P_.Berechne(R.Bestand->Code);
        if (Euler)
            Ergebnis = s;
        if (P_.Rechenfehler != 0)
            return MeldeRechenfehler(M_, P_, P_.Zeit ? P_.Zeit->Wert : 0.0, *R.Bestand);
        if (Euler)
            return true;
    } else {
        // The compiled text is Selbst + dt * (((Zu1 + Zu2) + 0) - Ab1 - Ab2), or 0 - Ab1 ...
        // without inflows.
        s = SummenRate(B.Zu.data(), R.AnzahlZu, B.Ab.data(), R.AnzahlAb);
        if (Euler) {
            Ergebnis = EulerWert(*B.Selbst, Dt, s);
            return std::isfinite(Ergebnis) || MeldeUngueltigenWert(M_, *R.Bestand);
        }
    }
    Ergebnis = Zuwachs(Dt, s);
    return std::isfinite(Ergebnis) || MeldeUngueltigenWert(M_, *R.Bestand);
}

// Every stock's new value (Euler-Cauchy) or increment into Ziel. The results count only when
// all are finite; otherwise the loop in the order of the stocks finds the first that is not,
// Euler-Cauchy keeping what it computed for it, Runge-Kutta leaving it as it was.
bool TLaufzustand::Raten(std::vector<double>& Ziel)
{
    const std::size_t r = I_.Rechenfolge.size();
    TRatenorte O;
    O.T = T_.data();
    O.Bestaende = W_.data() + r;
    const bool Schnell = I_.Euler ? SchnelleRaten<TRatenziel::Neuwert>(O, I_, Flach_, FlachZeiger_, W_.data())
                                  : SchnelleRaten<TRatenziel::Zuwachs>(O, I_, Flach_, FlachZeiger_, W_.data());
    if (Schnell) [[likely]] {
        Ziel.swap(T_);
        return true;
    }
    // Rates evaluated from their text read the objects; such a plan runs under the lock.
    if (I_.CodeRaten)
        SchreibeWerte();
    for (std::size_t j = 0; j < Raten_.size(); ++j) {
        double w = 0;
        const bool ok = Rate(Raten_[j], w);
        if (ok || I_.Euler)
            Ziel[I_.Stelle[j]] = w;
        if (!ok)
            return false;
    }
    return true;
}

// The stocks' new values into N_, which holds +0 before; with Sofort, onto the stocks at once
// instead, their values before into V_ (TUebernahme::Erfolgt), unless the step went on object by
// object or a value is not finite.
bool TLaufzustand::EulerSchritt(TUebernahme& Uebernahme)
{
    Zeile_.VorDemDurchgang(P_.Zufallsquelle());
    if (!Durchgang())
        return false;
    // A step whose pass went on object by object keeps a copy of its slots, stocks included.
    if (Uebernahme == TUebernahme::Sofort && !Letzte_.empty() && Zeile_.Jetzt() == TLetzteZeile::Kopie)
        Uebernahme = TUebernahme::Spaeter;
    if (Uebernahme == TUebernahme::Sofort) {
        // V2_ holds V_'s pass results (an Euler-Cauchy step never changes them): its stocks take
        // the values before, and the two arrays change places.
        const std::size_t r = I_.Rechenfolge.size();
        double* const SW = W_.data() + r;
        TRatenorte O;
        O.T = SW;
        O.Bestaende = SW;
        O.Alt = V2_.data() + r;
        if (SchnelleRaten<TRatenziel::Uebernahme>(O, I_, Flach_, FlachZeiger_, W_.data())) [[likely]] {
            V_.swap(V2_);
            Uebernahme = TUebernahme::Erfolgt;
            return true;
        }
        // Some value is not finite: the stocks as they were, and the rates again in order.
        std::copy_n(V2_.data() + r, I_.Raten.size(), SW);
        Uebernahme = TUebernahme::Spaeter;
    }
    return Raten(N_);
}

// The stocks' new values into N_ from four stages; the slots are back at the values of the
// step's start afterwards, which are the ones shown for it.
bool TLaufzustand::RungeKuttaSchritt()
{
    const std::size_t r = I_.Rechenfolge.size();
    const std::size_t m = I_.Raten.size();
    const std::size_t n = I_.Platz.size();
    Zeile_.VorDemDurchgang(P_.Zufallsquelle());
    if (!Durchgang(TStufe::Anfang))
        return false;
    // The last completed step's values of its start stay for the windows that show only that
    // step, until this one completes.
    if (Zeile_.Weg() == TLetzteZeile::Wechsel)
        V_.swap(V2_);
    double* const W = W_.data();
    double* const V = V_.data();
    double* const SW = W + r; // the stocks' slots
    double* const SV = V + r;
    // The extremes are taken from the values at the start of the step (the order does not
    // matter: every value is finite and the extremes start at +0).
    if (Extreme_)
        KopiereMitExtremen(W, V, n, Minimum_, Maximum_);
    else
        std::copy_n(W, n, V);
    // Each stage's increments, and in the same loop the next stage's start in the stocks' slots
    // or, after the last stage, the step's result.
    TRatenorte O;
    O.SW = SW;
    O.SV = SV;
    for (std::size_t Stufe = 0; Stufe < 3; ++Stufe) {
        if (Stufe > 0 && !Durchgang())
            return false;
        O.T = T_.data();
        O.Halb = Stufe < 2;
        if (SchnelleRaten<TRatenziel::Zwischenstand>(O, I_, Flach_, FlachZeiger_, W)) [[likely]] {
            K_[Stufe].swap(T_);
            continue;
        }
        // An increment is not finite, or there is no quick way: the stocks' slots as the stage
        // began with them, and the rates in order, which stop the run at the first such one.
        if (Stufe == 0)
            std::copy_n(SV, m, SW);
        else
            Zwischenstand(SW, SV, K_[Stufe - 1].data(), m, Stufe - 1 < 2);
        if (!Raten(K_[Stufe]))
            return false;
        Zwischenstand(SW, SV, K_[Stufe].data(), m, Stufe < 2);
    }
    if (!Durchgang())
        return false;
    // As with the rates: the new values count when all are finite; otherwise each stock in turn
    // asks the overflow question. N_ holds +0 before either, and so does T2_.
    O.T = T_.data();
    O.K = {K_[0].data(), K_[1].data(), K_[2].data()};
    O.N = T2_.data();
    bool Kombiniert;
    if (SchnelleRaten<TRatenziel::Kombination>(O, I_, Flach_, FlachZeiger_, W)) [[likely]] {
        K_[3].swap(T_);
        Kombiniert = O.NEndlich;
        if (Kombiniert)
            N_.swap(T2_);
    } else {
        if (!Raten(K_[3]))
            return false;
        Kombiniert = Kombiniere(T_.data(), SV, K_, m);
        if (Kombiniert)
            N_.swap(T_);
    }
    if (!Kombiniert) {
        TSperre Sp(*this);
        for (std::size_t j = 0; j < m; ++j) {
            const std::size_t s = I_.Stelle[j];
            N_[s] = RungeKuttaWert(SV[s], K_[0][s], K_[1][s], K_[2][s], K_[3][s]);
            if (!std::isfinite(N_[s])) {
                N_[s] = 0;
                SchreibeAlles();
                if (M_.MessageDlg(SimulatorText::UeberlaufFrage, TMsgDlgType::mtError, platform::mbOKCancel) !=
                    TModalResult::mrOk)
                    return false;
            }
        }
    }
    // Without anything reading the pass's results before the next pass computes them again, the
    // stocks suffice (see Lauf).
    if (NurBestaendeZurueck_)
        std::copy_n(SV, m, SW);
    else
        std::copy_n(V, n, W);
    StufenwerteStehen_ = NurBestaendeZurueck_;
    return true;
}

// This time point's entries of every history: the pass's results from Werte, the stocks' values
// from Bestaende (the same array, unless the stocks have taken their new values already).
void TLaufzustand::Historien(double Zeit, const double* Werte, const double* Bestaende)
{
    const std::size_t r = I_.Rechenfolge.size();
    for (const std::size_t h : I_.EigeneHistorien) {
        const THistorie& H = I_.Historien[h];
        H.Objekt->Historie.push_back(tRR{(H.Slot < r ? Werte : Bestaende)[H.Slot]});
    }
    if (THistorienRing* const Ring = I_.Ring.get())
        Aufzeichnen(*Ring, Zeit, Werte, Bestaende);
}

// The step's row of the ring, and in every column the entries no delay can reach any more let go.
void TLaufzustand::Aufzeichnen(THistorienRing& Ring, double Zeit, const double* Werte, const double* Bestaende)
{
    const std::size_t* const Slots = I_.RingSlots.data();
    const std::size_t Spalten = I_.RingSlots.size();
    const std::size_t r = I_.Rechenfolge.size();
    tRR* const Zeile = Ring.NeueZeile(AeltesterImRing_);
    for (std::size_t c = 0; c < Spalten; ++c)
        Zeile[c].Wert = (Slots[c] < r ? Werte : Bestaende)[Slots[c]];
    // Every later read is at this time or later, so at this index or later; reads as ALTERWERT
    // computes them.
    const std::size_t Anzahl = Ring.Anzahl();
    std::size_t Aeltester = std::numeric_limits<std::size_t>::max();
    for (const TRingLauf& L : I_.RingLaeufe) {
        if (!(Zeit - L.Reichweite < I_.Startzeit)) {
            const double K = std::nearbyint((Zeit - L.Reichweite - I_.Startzeit) / I_.Dt);
            if (K > 0)
                Ring.Verwirf(L.Erste, K < static_cast<double>(Anzahl) ? static_cast<std::size_t>(K) : Anzahl);
        }
        Aeltester = std::min(Aeltester, Ring.Basis(L.Erste));
    }
    AeltesterImRing_ = Aeltester;
}

// One step at time Zeit, and what follows it: the histories, the output windows, the extremes,
// and the stocks' new values taking over.
bool TLaufzustand::Schritt(const std::vector<TAusgabeFenster*>& Fenster, double Zeit, std::int64_t Zeitpunkt)
{
    // Without anything reading the slots between the rates and the take-over, an Euler-Cauchy
    // step takes its new values over at once.
    TUebernahme Uebernahme = SofortUebernehmbar_ ? TUebernahme::Sofort : TUebernahme::Spaeter;
    for (TAusgabeFenster* F : Spaerlich_)
        if (Zeitpunkt % F->Abstand() == 0)
            Uebernahme = TUebernahme::Spaeter;
    if (!(I_.Euler ? EulerSchritt(Uebernahme) : RungeKuttaSchritt()))
        return false;
    if (Uebernahme == TUebernahme::Erfolgt) {
        // The stocks' values of this time point are in V_ now.
        Historien(Zeit, W_.data(), V_.data());
        if (!Letzte_.empty()) {
            Zeile_.Fertig();
            LetzteZeit_ = Zeit;
        }
        return true;
    }
    double* const W = W_.data();
    // The values of this time point: a step that put back only the stocks keeps them in V_.
    const double* const Werte = StufenwerteStehen_ ? V_.data() : W;
    Historien(Zeit, Werte, Werte);
    if (!Fenster.empty()) {
        SchreibeWerte();
        for (TAusgabeFenster* F : Fenster)
            F->HoleWerte(Zeit);
    }
    bool Geschrieben = !Fenster.empty();
    for (TAusgabeFenster* F : Spaerlich_) {
        if (Zeitpunkt % F->Abstand() != 0)
            continue;
        if (!Geschrieben)
            SchreibeZeile();
        Geschrieben = true;
        F->HoleWerte(Zeit);
    }
    if (!Letzte_.empty()) {
        // A step that put back only the stocks keeps the values of its start in V_.
        switch (Zeile_.Fertig()) {
        case TLetzteZeile::Kopie:
            std::copy_n(StufenwerteStehen_ ? V_.data() : W, Letzte_.size(), Letzte_.data());
            break;
        case TLetzteZeile::Wechsel: LetzteWerte_ = V_.data(); break;
        case TLetzteZeile::Keine:
        case TLetzteZeile::Nachrechnen: break;
        }
        LetzteZeit_ = Zeit;
    }
    if (I_.Euler && Extreme_)
        KopiereMitExtremen(W, nullptr, I_.Platz.size(), Minimum_, Maximum_);
    const std::size_t r = I_.Rechenfolge.size();
    double* const SW = W + r;
    double* const SV = V_.data() + r;
    Uebernehme(SV, SW, N_.data(), N_.size());
    return true;
}

// The steps from time point Von to Bis; false when the run stopped (the message has been shown).
bool TLaufzustand::Schritte(std::int64_t Von, std::int64_t Bis, const TFortschritt& Fortschritt, const THalt& Halt,
                            const std::vector<TAusgabeFenster*>& Fenster)
{
    int Angezeigt = -1;
    try {
        // Step i computes time point i - 1.
        for (std::int64_t i = Von + 2; i <= Bis + 1; ++i) {
            // Asked every 64 steps: often enough for a prompt answer, rarely enough to cost nothing.
            if (Halt && i > 1 && (i & 63) == 1 && Halt())
                break;
            if (Fortschritt) {
                const double Anteil = std::nearbyint(static_cast<double>(i) / static_cast<double>(Bis) * 100.0);
                const int Prozent = Anteil >= 100.0 ? 100 : static_cast<int>(Anteil);
                if (Prozent != Angezeigt) {
                    Angezeigt = Prozent;
                    Fortschritt(Prozent);
                }
            }
            if (!Schritt(Fenster, Zeit_, i - 1))
                return false;
            Gerechnet_ = i - 1;
            Zeit_ = Zeit_ + I_.Dt;
            P_.Zeit->Wert = Zeit_;
            if (Gesperrt_)
                I_.Parser->Zeit->Wert = Zeit_;
        }
    } catch (const std::bad_alloc&) {
        return Meldung(SimulatorText::KeinSpeicher);
    }
    return true;
}

// The slots of the last completed Euler-Cauchy step into Letzte_, when they were not copied. A
// run that went through still holds them but for the stocks, whose values of that step are in V_;
// after a stop the step's pass runs again from its stocks, time and random numbers, and the slots,
// the time and the random numbers are then put back as the stop left them.
void TLaufzustand::RechneLetzteZeile(bool Durch)
{
    const std::size_t r = I_.Rechenfolge.size();
    const std::size_t m = N_.size();
    const std::size_t n = Letzte_.size();
    if (Durch) {
        std::copy_n(W_.data(), n, Letzte_.data());
        std::copy_n(V_.data() + r, m, Letzte_.data() + r);
        return;
    }
    // What the stop left, put back on every way out. The passes read the state's time, the
    // built-ins the parser's (and, under the lock, the plan's parser's).
    struct TStand {
        TLaufzustand& Z;
        std::array<double*, 3> Zeiten;
        std::array<double, 3> Zeit{*Zeiten[0], *Zeiten[1], *Zeiten[2]};
        std::vector<double> Slots = Z.W_;
        platform::RandomSource Zufall = Z.P_.Zufallsquelle();
        std::uint8_t Fehler = Z.P_.Rechenfehler;
        ~TStand()
        {
            Z.W_.swap(Slots);
            for (std::size_t i = 0; i < Zeiten.size(); ++i)
                *Zeiten[i] = Zeit[i];
            Z.P_.Zufallsquelle() = Zufall;
            Z.P_.Rechenfehler = Fehler;
        }
    } Stand{*this, {&Zeit_, &P_.Zeit->Wert, Gesperrt_ ? &I_.Parser->Zeit->Wert : &Zeit_}};

    std::copy_n(V_.data() + r, m, W_.data() + r);
    for (double* z : Stand.Zeiten)
        *z = LetzteZeit_;
    P_.Zufallsquelle() = Zeile_.Zufall();
    P_.Rechenfehler = 0;
    [[maybe_unused]] const std::size_t k = DurchgangAufSlots();
    assert(k == I_.Rechenfolge.size()); // it ran through with the same inputs before
    std::copy_n(W_.data(), n, Letzte_.data());
}

// The time points after the last one computed up to Bis; Anfang for the first part of a run.
bool TLaufzustand::Lauf(std::int64_t Bis, bool Anfang, const std::vector<TAusgabeFenster*>& Fenster,
                        const TFortschritt& Fortschritt, const THalt& Halt)
{
    Fortsetzbar_ = false;
    const bool Objekte = Objektwerte_ == TObjektwerte::Zurueckschreiben || !Fenster.empty() || !Plan_.Nebenlaeufig();
    std::unique_ptr<TSperre> Sp;
    if (Objekte)
        Sp = std::make_unique<TSperre>(*this);
    if (!I_.Historien.empty()) {
        if (!Anfang && Plan_.HistorienVon_ != this)
            return false; // another state's run has taken the histories
        if (Anfang) {
            for (const THistorie& H : I_.Historien)
                H.Objekt->Historie.clear();
            if (I_.Ring)
                I_.Ring->Leere();
            AeltesterImRing_ = 0;
        }
        Plan_.HistorienVon_ = this;
    }
    if (Anfang)
        for (TAusgabeFenster* F : Fenster)
            F->InitWerte(static_cast<std::int32_t>(Bis + 1));

    const std::size_t Vorrat = static_cast<std::size_t>(std::clamp<std::int64_t>(Bis + 1, 0, 1 << 20));
    for (const THistorie& H : I_.Historien)
        if (!H.Begrenzt)
            H.Objekt->Historie.reserve(Vorrat);

    // Every way out leaves the objects as the object-by-object run leaves them.
    struct TZurueck {
        TLaufzustand& Z;
        ~TZurueck() { Z.SchreibeAlles(); }
    } Zurueck{*this};

    // Windows that keep only the last step they receive get it once, at the end; the values of
    // each completed step are kept for them in one copy of the slots.
    std::vector<TAusgabeFenster*> JederSchritt;
    std::vector<TAusgabeFenster*> NurLetzter;
    Spaerlich_.clear();
    for (TAusgabeFenster* F : Fenster)
        (F->NurLetzterSchritt() ? NurLetzter : F->Abstand() > 1 ? Spaerlich_ : JederSchritt).push_back(F);
    // Only the output windows receive the extremes of a run.
    Extreme_ = !JederSchritt.empty();
    Letzte_.clear();
    if (!NurLetzter.empty())
        Letzte_.assign(I_.Platz.size(), 0.0);
    // A pass that reads no result of the previous pass (a grouped one never does), and without
    // output windows of every step nothing else reads them between two passes: the step then
    // puts back only the stocks, the histories and the kept last step are taken from the values
    // of the step's start, and the results of the last step are put back once, at the end.
    NurBestaendeZurueck_ = !I_.Euler && I_.Durchgangsart != TDurchgangsart::Einzeln && JederSchritt.empty() &&
                           !I_.LiestVorigenDurchgang;
    // Copying every slot after every step costs a run a few percent of its time. An Euler-Cauchy
    // run needs the copy only when it stops: the pass of the last completed step can then run
    // again from that step's stocks, time and random numbers, as long as it read nothing but
    // those (no object reads a later one, which would have changed since) and ran through without
    // stopping (see TLetzteZeilenFuehrung). A Runge-Kutta step that keeps the values of its start
    // apart leaves them where they are, and the next step keeps its own beside them.
    const bool Nachrechenbar = I_.Euler && I_.Durchgangsart != TDurchgangsart::Einzeln && !I_.LiestVorigenDurchgang;
    Zeile_ = TLetzteZeilenFuehrung(NurLetzter.empty()   ? TLetzteZeile::Kopie
                                   : Nachrechenbar       ? TLetzteZeile::Nachrechnen
                                   : NurBestaendeZurueck_ ? TLetzteZeile::Wechsel
                                                          : TLetzteZeile::Kopie);
    if (Zeile_.Weg() == TLetzteZeile::Wechsel)
        V2_.assign(I_.Platz.size(), 0.0);
    // An Euler-Cauchy step may put its new values onto the stocks at once where nothing reads
    // the slots between its rates and the take-over: no window of every step, no extremes, no
    // copy of the last step (see Schritt for the windows of every K-th step); the histories take
    // the stocks' values from before.
    SofortUebernehmbar_ = I_.Euler && RatenLesenNurErgebnisse_ && JederSchritt.empty() && !Extreme_ &&
                          (Letzte_.empty() || Zeile_.Weg() != TLetzteZeile::Kopie);
    if (SofortUebernehmbar_)
        V2_ = V_;
    LetzteWerte_ = nullptr;
    const std::int64_t Vorher = Gerechnet_;
    const bool Durch = Schritte(Gerechnet_, Bis, Fortschritt, Halt, JederSchritt);
    if (Durch && StufenwerteStehen_ && Gerechnet_ > Vorher) // at least one step ran
        std::copy_n(V_.data(), I_.Rechenfolge.size(), W_.data());
    StufenwerteStehen_ = false;
    if (!NurLetzter.empty() && Zeile_.Letzte() != TLetzteZeile::Keine) {
        try {
            if (Zeile_.Letzte() == TLetzteZeile::Nachrechnen)
                RechneLetzteZeile(Durch);
            else if (Zeile_.Letzte() == TLetzteZeile::Wechsel)
                std::copy_n(LetzteWerte_, Letzte_.size(), Letzte_.data());
            for (std::size_t i = 0; i < I_.Platz.size(); ++i)
                I_.Platz[i]->Wert = Letzte_[i];
            for (TAusgabeFenster* F : NurLetzter)
                F->HoleWerte(LetzteZeit_);
        } catch (const std::bad_alloc&) {
            return Meldung(SimulatorText::KeinSpeicher);
        }
    }
    if (!Durch)
        return false;

    SchreibeAlles();
    double Minimum = Minimum_;
    double Maximum = Maximum_;
    if (!(Maximum > Minimum)) {
        Minimum = 0;
        Maximum = 10;
    }
    Maximum = std::min(Maximum, 1e10);
    Minimum = std::max(Minimum, -1e10);
    for (TAusgabeFenster* F : Fenster)
        F->ExitWerte(Minimum, Maximum);
    // A run stopped on request ends before its end time; it may still go on.
    Fortsetzbar_ = true;
    return true;
}

bool TLaufzustand::Rechne(const std::vector<TAusgabeFenster*>& Fenster, const TFortschritt& Fortschritt,
                          const THalt& Halt)
{
    if (Gerechnet_ >= 0 || Begonnen_)
        return false;
    Begonnen_ = true;
    return Lauf(I_.Schritte, true, Fenster, Fortschritt, Halt);
}

bool TLaufzustand::Weiterrechne(double NeuesEnde, const std::vector<TAusgabeFenster*>& Fenster,
                                const TFortschritt& Fortschritt, const THalt& Halt)
{
    std::int64_t Bis = 0;
    if (!Fortsetzbar_ || !SchrittzahlBis(I_.Startzeit, I_.Dt, NeuesEnde, Bis) || Bis < Gerechnet_)
        return false;
    return Lauf(Bis, false, Fenster, Fortschritt, Halt);
}

} // namespace vorlenz
