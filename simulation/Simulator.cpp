#include "simulation/Simulator.h"

#include "equations/Durchgang.h"
#include "equations/Parser.h"
#include "equations/Verzoegerung.h"
#include "model/ObjektListe.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "platform/Win1252.h"
#include "simulation/Ausgabe.h"
#include "simulation/Gruppendurchgang.h"
#include "simulation/NumerikSettings.h"
#include "simulation/Ordnung.h"
#include "simulation/Vektor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <new>
#include <string_view>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vorlenz {

using platform::TModalResult;
using platform::TMsgDlgType;

namespace {

bool IstVariable(const TSimuObjekt& O)
{
    return O.Art == ArtWert || O.Art == ArtVentil || O.Art == ArtZustand;
}

std::string_view NamensSicht(const Verbindung& V) { return V.Objekt ? std::string_view(V.Objekt->Name) : std::string_view(); }

bool IstBuchstabe(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || c == '_' || c == 0xC4 || c == 0xD6 || c == 0xDC || c == 0xDF;
}

// Whether the upper-cased text is read as exactly one identifier.
bool IstEinBezeichner(const std::string& Gross)
{
    if (Gross.empty() || !IstBuchstabe(static_cast<unsigned char>(Gross[0])))
        return false;
    return std::all_of(Gross.begin(), Gross.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return IstBuchstabe(c) || (c >= '0' && c <= '9');
    });
}

// ---- the arithmetic of a step, written once for single doubles and for pairs of them --------
// The compiled rate text of one inflow and one outflow, Zu + 0 - Ab.
template <class T>
[[gnu::always_inline]] inline T PaarRate(T Zu, T Ab)
{
    return (Zu + 0.0) - Ab;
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

// A run of stocks at consecutive slots whose one inflow and one outflow each lie at consecutive
// slots (step 1) or all at one slot (step 0, e.g. the slot holding +0 for a missing flow).
struct TStueck {
    std::uint32_t Bestand = 0; // stock position (slot minus the number of pass results)
    std::uint32_t Zu = 0;
    std::uint32_t Ab = 0;
    std::uint32_t Anzahl = 0;
    std::uint8_t SchrittZu = 0;
    std::uint8_t SchrittAb = 0;
};

// T[s] = the increments (Runge-Kutta) or the new values (Euler-Cauchy, Bestaende the stocks' own
// values) of the stocks of a run. False when a result is not finite.
template <int SchrittZu, int SchrittAb, bool Euler>
bool StueckRaten(double* T, const double* W, const double* Bestaende, const TStueck& St, double dt)
{
    using namespace vektor;
    const double* const Zu = W + St.Zu;
    const double* const Ab = W + St.Ab;
    const std::size_t n = St.Anzahl;
    T += St.Bestand;
    // Runge-Kutta passes no stocks: an offset on a null pointer is undefined even when unused.
    const double* const S = Euler ? Bestaende + St.Bestand : nullptr;
    const auto Ergebnis = [&](auto z, auto a, auto Selbst) {
        if constexpr (Euler)
            return EulerWert(Selbst(), dt, PaarRate(z, a));
        else
            return Zuwachs(dt, PaarRate(z, a));
    };
    V Probe = Alle(0.0);
    std::size_t k = 0;
    for (; k + Breite <= n; k += Breite) {
        const V t = Ergebnis(SchrittZu ? Lade(Zu + k) : Alle(*Zu), SchrittAb ? Lade(Ab + k) : Alle(*Ab),
                             [&] { return Lade(S + k); });
        Probe += t - t;
        Lege(T + k, t);
    }
    double Rest = 0.0;
    for (; k < n; ++k) {
        const double t = Ergebnis(Zu[SchrittZu * k], Ab[SchrittAb * k], [&] { return S[k]; });
        Rest += t - t;
        T[k] = t;
    }
    return AlleEndlich(Probe, Rest);
}

template <bool Euler>
bool AlleStueckRaten(double* T, const double* W, const double* Bestaende, const std::vector<TStueck>& Stuecke,
                     double dt)
{
    for (const TStueck& St : Stuecke) {
        bool ok;
        switch (St.SchrittZu * 2 + St.SchrittAb) {
        case 0: ok = StueckRaten<0, 0, Euler>(T, W, Bestaende, St, dt); break;
        case 1: ok = StueckRaten<0, 1, Euler>(T, W, Bestaende, St, dt); break;
        case 2: ok = StueckRaten<1, 0, Euler>(T, W, Bestaende, St, dt); break;
        default: ok = StueckRaten<1, 1, Euler>(T, W, Bestaende, St, dt); break;
        }
        if (!ok)
            return false;
    }
    return true;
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
    V Probe = Alle(0.0);
    std::size_t s = 0;
    for (; s + Breite <= m; s += Breite) {
        const V t = RungeKuttaWert(Lade(SV + s), Lade(k0 + s), Lade(k1 + s), Lade(k2 + s), Lade(k3 + s));
        Probe += t - t;
        Lege(N + s, t);
    }
    double Rest = 0.0;
    for (; s < m; ++s) {
        const double t = RungeKuttaWert(SV[s], k0[s], k1[s], k2[s], k3[s]);
        Rest += t - t;
        N[s] = t;
    }
    return AlleEndlich(Probe, Rest);
}

} // namespace

std::string RatenText(const TZustandObjekt& Bestand, bool Euler)
{
    std::string Text;
    if (Euler)
        Text = Bestand.Name + " + dt * (";
    const std::int32_t zu = std::clamp(Bestand.AnzahlZufluesse, 0, MaxFluesse);
    const std::int32_t ab = std::clamp(Bestand.AnzahlAbfluesse, 0, MaxFluesse);
    for (std::int32_t k = 0; k < zu; ++k)
        Text.append(NamensSicht(Bestand.Zufluesse[k])).append(" + ");
    Text += "0";
    for (std::int32_t k = 0; k < ab; ++k)
        Text.append(" - ").append(NamensSicht(Bestand.Abfluesse[k]));
    if (Euler)
        Text += " )";
    return Text;
}

// One run, in two stages. Preparing it (Vorbereite) checks the model, compiles every equation,
// computes the start values and builds the plan: every variable gets a slot in one array, the
// pass over the values and flows gets a strategy (equations in groups of one shape, one program
// for the whole pass, or object by object for comparison), every stock a rate (a sum of slots or
// its compiled rate text) and, where the rates allow it, runs of stocks for loops over pairs of
// doubles. Running it (Rechne) walks that plan step by step: one short loop for Euler-Cauchy, one
// for Runge-Kutta, and the same bookkeeping after either.
class TSimulator::TLauf {
public:
    explicit TLauf(TSimulator& S)
        : S_(S), P_(S.Parser_), M_(S.Meldungen_)
    {
    }
    ~TLauf() { RaeumeAuf(); }
    TLauf(const TLauf&) = delete;
    TLauf& operator=(const TLauf&) = delete;

    bool Vorbereite() { return PruefeModell() && PruefeZeiten() && Uebersetze() && Startwerte() && BauePlan(); }
    bool Rechne(const TFortschritt& Fortschritt, const THalt& Halt);

private:
    // A stock's rate: the sum of the values at the addresses below, in the order and with the
    // operations of its compiled rate text, or (Code) that text itself.
    struct TRate {
        TZustandObjekt* Bestand = nullptr;
        bool Code = true;
        const double* Selbst = nullptr; // Euler-Cauchy: the value named first
        std::array<const double*, MaxFluesse> Zu{};
        std::array<const double*, MaxFluesse> Ab{};
        int AnzahlZu = 0;
        int AnzahlAb = 0;
    };
    enum class TDurchgangsart : std::uint8_t { Einzeln, Programm, Gruppen };
    // A variable whose history the delay function reads, and how far back: once every delay
    // reading it is known (Begrenzt), the entries no delay can reach any more are let go.
    struct THistorie {
        TSimuObjekt* Objekt = nullptr;
        std::size_t Slot = 0;
        bool Begrenzt = false;
        double Reichweite = 0; // the longest delay
    };

    bool Meldung(const std::string& Text, TMsgDlgType Typ)
    {
        M_.MessageDlg(Text, Typ, platform::mbOK);
        return false;
    }
    // The text of the error code, and where and when it happened: " im Objekt Tod bei Zeit = 49,9"
    // as a line of its own before the closing advice.
    [[gnu::cold]] bool RechenfehlerMeldung(const TSimuObjekt& O)
    {
        std::string Text = RechenfehlerText(P_.Rechenfehler);
        if (Text.empty())
            return false;
        const std::string Ort = "\n\rim Objekt " + platform::Win1252ToUtf8(O.Name) +
                                " bei Zeit = " + platform::FloatToStr(P_.Zeit ? P_.Zeit->Wert : 0.0);
        const std::size_t Rat = Text.rfind("\n\r\n\r");
        Text.insert(Rat == std::string::npos ? Text.size() : Rat, Ort);
        Meldung(Text, TMsgDlgType::mtError);
        return false;
    }
    [[gnu::cold]] bool UngueltigerWert(const TSimuObjekt& O)
    {
        return Meldung(std::string(SimulatorText::UngueltigerWertAnfang) + platform::Win1252ToUtf8(O.Name) +
                           SimulatorText::UngueltigerWertEnde,
                       TMsgDlgType::mtError);
    }

    // ---- preparation ----
    bool PruefeModell();
    bool PruefeZeiten();
    bool Uebersetze();
    bool Startwerte();
    bool BereiteRateVor(TRate& R);
    const double* DirekterOperand(std::string_view Name);
    std::string Gross_; // DirekterOperand's upper-cased name
    bool BauePlan();
    void BaueStuecke();
    [[gnu::cold]] void BaueDurchgang();
    void BaueHistorien();
    std::size_t SlotVon(const double* A) const;
    const double* Umgeleitet(const double* A) const;

    // ---- the object-by-object evaluation, the reference for everything faster ----
    // Evaluates O's Code into Wert; false (message shown) on an error.
    bool Berechne(TSimuObjekt& O) { return Uebernimm(O, P_.Berechne(O.Code)); }
    // Stores an evaluation's result in O, or reports why it cannot be stored.
    bool Uebernimm(TSimuObjekt& O, double w)
    {
        if (P_.Rechenfehler != 0)
            return RechenfehlerMeldung(O);
        if (!std::isfinite(w))
            return UngueltigerWert(O);
        O.Wert = w;
        return true;
    }
    // The objects from k on, one call per object.
    bool EinzelnAb(std::size_t k)
    {
        for (; k < Rechenfolge_.size(); ++k)
            if (!Berechne(*Rechenfolge_[k]))
                return false;
        return true;
    }
    // The objects' own doubles, which the object-by-object evaluation and compiled rate texts
    // read and write, from the slots and back.
    void SchreibeWerte()
    {
        for (std::size_t i = 0; i < Platz_.size(); ++i)
            Platz_[i]->Wert = W_[i];
    }
    void LeseWerte()
    {
        for (std::size_t i = 0; i < Platz_.size(); ++i)
            W_[i] = Platz_[i]->Wert;
    }
    void LeseAlles();
    void SchreibeAlles();

    // ---- the steps ----
    bool Durchgang()
    {
        switch (Durchgangsart_) {
        case TDurchgangsart::Gruppen:
            // The groups do not stop at the first error; the pass in its own order then evaluates
            // everything again and does. It reads only what it computes before (no equation of a
            // grouped pass reads a later one), so the groups' partial results change nothing it
            // computes or reports. If it stops the run, the object that failed and those after it
            // keep the groups' results instead of the previous pass's: nothing reads them after that.
            if (Gruppen_.Rechne()) [[likely]] {
                P_.Rechenfehler = 0;
                return true;
            }
            if (!DurchgangGebaut_)
                BaueDurchgang();
            [[fallthrough]];
        case TDurchgangsart::Programm: {
            const std::size_t k = Durchgang_.Rechne(P_);
            if (k == Rechenfolge_.size()) [[likely]]
                return true;
            return NachAbbruch(k);
        }
        case TDurchgangsart::Einzeln: break;
        }
        SchreibeWerte();
        const bool ok = EinzelnAb(0);
        LeseWerte();
        return ok;
    }
    // The pass program gave up at object k before storing its value: the tree evaluation takes
    // over from where it stopped, as it does inside Berechne; the objects after it follow one by
    // one on the objects' doubles.
    [[gnu::cold]] bool NachAbbruch(std::size_t k)
    {
        SchreibeWerte();
        TSimuObjekt& O = *Rechenfolge_[k];
        const bool ok = Uebernimm(O, P_.BerechneExakt(O.Code)) && EinzelnAb(k + 1);
        LeseWerte();
        return ok;
    }
    // Euler-Cauchy: the stock's new value; Runge-Kutta: its increment. False (message shown) when
    // it is not finite or its rate text fails; Ergebnis then holds what was computed, if anything.
    bool Rate(const TRate& R, double& Ergebnis)
    {
        double s;
        if (R.Code) [[unlikely]] {
            s = P_.Berechne(R.Bestand->Code);
            if (Euler_)
                Ergebnis = s;
            if (P_.Rechenfehler != 0)
                return RechenfehlerMeldung(*R.Bestand);
            if (Euler_)
                return true;
        } else {
            // The compiled text is Selbst + dt * (((Zu1 + Zu2) + 0) - Ab1 - Ab2), or 0 - Ab1 ...
            // without inflows; the same operations in the same order give the same bits.
            if (R.AnzahlZu == 1 && R.AnzahlAb == 1) [[likely]] {
                s = PaarRate(*R.Zu[0], *R.Ab[0]);
            } else {
                s = 0.0;
                if (R.AnzahlZu > 0) {
                    s = *R.Zu[0];
                    for (int k = 1; k < R.AnzahlZu; ++k)
                        s = s + *R.Zu[k];
                    s = s + 0.0;
                }
                for (int k = 0; k < R.AnzahlAb; ++k)
                    s = s - *R.Ab[k];
            }
            if (Euler_) {
                Ergebnis = EulerWert(*R.Selbst, Dt_, s);
                return std::isfinite(Ergebnis) || UngueltigerWert(*R.Bestand);
            }
        }
        Ergebnis = Zuwachs(Dt_, s);
        return std::isfinite(Ergebnis) || UngueltigerWert(*R.Bestand);
    }
    // Every stock's new value (Euler-Cauchy) or increment into Ziel. The results count only
    // when all are finite; otherwise the loop in the order of the stocks finds the first that is
    // not, Euler-Cauchy keeping what it computed for it, Runge-Kutta leaving it as it was.
    bool Raten(std::vector<double>& Ziel)
    {
        if (!Stuecke_.empty()) [[likely]] {
            const bool ok = Euler_ ? AlleStueckRaten<true>(T_.data(), W_.data(), W_.data() + Rechenfolge_.size(),
                                                          Stuecke_, Dt_)
                                   : AlleStueckRaten<false>(T_.data(), W_.data(), nullptr, Stuecke_, Dt_);
            if (ok) [[likely]] {
                Ziel.swap(T_);
                return true;
            }
        }
        if (CodeRaten_)
            SchreibeWerte();
        for (std::size_t j = 0; j < Raten_.size(); ++j) {
            double w = 0;
            const bool ok = Rate(Raten_[j], w);
            if (ok || Euler_)
                Ziel[Stelle_[j]] = w;
            if (!ok)
                return false;
        }
        return true;
    }
    bool EulerSchritt();
    bool RungeKuttaSchritt();
    bool Schritt(const std::vector<TAusgabeFenster*>& Fenster, double Zeit);
    bool Schritte(const TFortschritt& Fortschritt, const THalt& Halt, const std::vector<TAusgabeFenster*>& Fenster);
    void RaeumeAuf();

    TSimulator& S_;
    TParser& P_;
    platform::MessageService& M_;

    // ---- what the model gives ----
    std::vector<TSimuObjekt*> Variablen_;  // stocks, flows and values in list order
    std::vector<TSimuObjekt*> Rechenfolge_; // values, then flows, each in list order
    std::vector<TRate> Raten_;              // the stocks in list order
    bool Euler_ = false;
    double Startzeit_ = 0;
    double Dt_ = 1;
    std::int64_t Schritte_ = 0; // n
    bool Deklariert_ = false;

    // ---- the plan ----
    // The run's values in arrays of their own: the slots 0 .. r-1 hold the objects of
    // Rechenfolge_ (r of them), the slots r .. r+m-1 the stocks of Raten_ (m of them), in an
    // order of their own (Platz_, Stelle_); slot r+m holds +0. The objects' doubles are brought
    // up to date wherever something outside reads them (output windows, the object-by-object
    // evaluation, compiled rate texts, the end of the run), and read back where it writes them.
    std::vector<TSimuObjekt*> Platz_;       // the object of each slot
    std::vector<std::uint32_t> Stelle_;     // stock j of Raten_ is at slot r + Stelle_[j]
    // Object i < r is Rechenfolge_[i], object r + j the stock of Raten_[j]: Objekt_ finds the
    // object whose Wert lies at an address, Lage_ gives each object's slot.
    std::unordered_map<const double*, std::ptrdiff_t> Objekt_;
    std::vector<std::uint32_t> Lage_;
    TDurchgangsart Durchgangsart_ = TDurchgangsart::Programm;
    TDurchgang Durchgang_;                  // Rechenfolge_ as one program on the slots
    bool DurchgangGebaut_ = false;          // built when first needed if the pass runs in groups
    TGruppendurchgang Gruppen_;
    bool CodeRaten_ = false;                // some rate is evaluated from its text
    // When every rate is one inflow minus one outflow (either may be missing) read from slots:
    // the stocks in runs by position, for loops over pairs of doubles; the rates in the order of
    // Raten_ decide only when one of them is not finite.
    std::vector<TStueck> Stuecke_;
    std::vector<THistorie> Historien_;

    // ---- the state of the steps ----
    std::vector<double> W_;                 // Wert
    std::vector<double> V_;                 // VorigerWert
    std::vector<double> N_;                 // NeuerWert of the stocks, by stock position
    std::array<std::vector<double>, 4> K_;  // Zuwachs of the stocks, stage by stage
    std::vector<double> T_;                 // a stage's rates or the new values, before they count
    double Minimum_ = 0;
    double Maximum_ = 0;
    bool Extreme_ = true;       // the extremes are taken (for the output windows)
    std::vector<double> Letzte_; // the slots after the last completed step, when kept
    double LetzteZeit_ = 0;
    bool HatLetzte_ = false;
    bool NurBestaendeZurueck_ = false; // Runge-Kutta puts back only the stocks after a step
};

bool TSimulator::TLauf::PruefeModell()
{
    const TVollstaendigkeit V = S_.Objekte_.PruefeVollstaendigkeit();
    if (V.Ergebnis == TVollstaendigkeit::TErgebnis::Leer)
        return Meldung(SimulatorText::KeinModell, TMsgDlgType::mtInformation);
    if (V.Ergebnis == TVollstaendigkeit::TErgebnis::Unvollstaendig)
        return Meldung(std::string(SimulatorText::Unvollstaendig) +
                           platform::Win1252ToUtf8(S_.Objekte_.HoleObjekt(V.Index)->Name),
                       TMsgDlgType::mtInformation);
    if (!OrdneFuerSimulation(S_.Objekte_))
        return Meldung(SimulatorText::Zirkelbezug, TMsgDlgType::mtError);
    return true;
}

bool TSimulator::TLauf::PruefeZeiten()
{
    const NumerikSettings& N = S_.Numerik_;
    Euler_ = N.Euler;
    Startzeit_ = N.Startzeit;
    Dt_ = N.Zeitintervall;
    if (!(Dt_ > 0) || !std::isfinite(Dt_))
        return Meldung(SimulatorText::Zeitintervall, TMsgDlgType::mtError);
    // Rounded to the nearest integer, ties to even (the default rounding mode).
    const double n = std::nearbyint((N.Endzeit - N.Startzeit) / Dt_);
    // n + 1 is handed to the output windows as a 32-bit number.
    if (!std::isfinite(n) || n >= static_cast<double>(std::numeric_limits<std::int32_t>::max()) ||
        n < static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return Meldung(SimulatorText::Schrittzahl, TMsgDlgType::mtError);
    Schritte_ = static_cast<std::int64_t>(n);
    return true;
}

bool TSimulator::TLauf::Uebersetze()
{
    for (std::int32_t i = 0; i < S_.Objekte_.Count(); ++i) {
        TSimuObjekt* O = S_.Objekte_.HoleObjekt(i);
        if (!IstVariable(*O))
            continue;
        // The kind says which casts can succeed; a failing dynamic_cast is the expensive one.
        auto* Z = O->Art == ArtZustand ? dynamic_cast<TZustandObjekt*>(O) : nullptr;
        if (O->Art == ArtZustand && !Z)
            continue;
        Variablen_.push_back(O);
        if (Z) {
            TRate R;
            R.Bestand = Z;
            Raten_.push_back(R);
        }
    }
    for (TSimuObjekt* O : Variablen_)
        if (O->Art == ArtWert)
            Rechenfolge_.push_back(O);
    for (TSimuObjekt* O : Variablen_)
        if (O->Art == ArtVentil)
            Rechenfolge_.push_back(O);

    P_.LoescheVariablen();
    Deklariert_ = true;
    for (TSimuObjekt* O : Variablen_) {
        O->Historie.clear();
        O->HistorieAktiv = false;
        P_.DeklariereVariable(O->Name, &O->Wert, &O->HistorieAktiv, &O->Historie);
        O->Wert = O->VorigerWert = O->NeuerWert = 0;
    }
    // Compiled in place, so that a run reuses the storage of the previous run's programs. A
    // stock's equation is its start value.
    for (TSimuObjekt* O : Variablen_) {
        const auto* W = O->Art == ArtWert ? dynamic_cast<const TWertObjekt*>(O) : nullptr;
        const TPunktListe* Punkte = W && W->IstTabelle ? &W->Tabelle : nullptr;
        auto* Z = O->Art == ArtZustand ? dynamic_cast<TZustandObjekt*>(O) : nullptr;
        P_.Uebersetze(Z ? Z->StartCode : O->Code, O->Gleichung, Punkte);
        if (P_.Fehler)
            return Meldung(std::string(SimulatorText::UebersetzungAnfang) + platform::Win1252ToUtf8(O->Name) +
                               SimulatorText::UebersetzungEnde,
                           TMsgDlgType::mtError);
    }
    P_.SetzeKonstante(P_.Dt, Dt_);
    P_.SetzeKonstante(P_.Zeit, Startzeit_);
    P_.SetzeStartzeit(Startzeit_);
    Minimum_ = Maximum_ = 0;
    return true;
}

// The address of the value a plain name stands for in a rate text, or nullptr when the name is
// not read as one identifier naming a variable or constant.
const double* TSimulator::TLauf::DirekterOperand(std::string_view Name)
{
    std::string& Gross = Gross_;
    GrossSchreiben(Name, Gross);
    if (!IstEinBezeichner(Gross))
        return nullptr;
    const Bezeichner* B = P_.SucheBezeichner(Gross);
    if (B == nullptr)
        return nullptr;
    if (B->Art == ArtVariable)
        return B->WertAdresse;
    if (B->Art == ArtKonstante)
        return &B->Wert;
    return nullptr;
}

bool TSimulator::TLauf::BereiteRateVor(TRate& R)
{
    TZustandObjekt& Z = *R.Bestand;
    R.Code = true;
    if (S_.DirekteRaten) {
        R.AnzahlZu = std::clamp(Z.AnzahlZufluesse, 0, MaxFluesse);
        R.AnzahlAb = std::clamp(Z.AnzahlAbfluesse, 0, MaxFluesse);
        R.Selbst = Euler_ ? DirekterOperand(Z.Name) : nullptr;
        bool Direkt = !Euler_ || R.Selbst;
        for (int k = 0; k < R.AnzahlZu; ++k)
            Direkt = (R.Zu[k] = DirekterOperand(NamensSicht(Z.Zufluesse[k]))) && Direkt;
        for (int k = 0; k < R.AnzahlAb; ++k)
            Direkt = (R.Ab[k] = DirekterOperand(NamensSicht(Z.Abfluesse[k]))) && Direkt;
        R.Code = !Direkt;
    }
    // A direct sum is never evaluated from the text: a text of names that each read as one
    // declared identifier, joined by signs, always compiles, so there is nothing to report either.
    if (!R.Code)
        return true;
    const std::string Text = RatenText(Z, Euler_);
    // Long names of up to five inflows and five outflows can make the text longer than the
    // reader's usual window; the whole text is read.
    P_.Uebersetze(Z.Code, Text, nullptr, std::max(Lesefenster, Text.size()));
    if (P_.Fehler)
        return Meldung(std::string(SimulatorText::FatalerFehler) + P_.FehlerText(), TMsgDlgType::mtError);
    return true;
}

bool TSimulator::TLauf::Startwerte()
{
    // Parameters first, so that a start value may use them. Their errors, if any, are reported by
    // the first evaluation pass.
    for (TSimuObjekt* O : Rechenfolge_) {
        if (O->Art != ArtWert || O->AnzahlEingaenge != 0)
            continue;
        const double w = P_.Berechne(O->Code);
        O->Wert = P_.Rechenfehler == 0 && std::isfinite(w) ? w : 0.0;
    }
    for (TRate& R : Raten_) {
        TZustandObjekt& Z = *R.Bestand;
        const double w = P_.Berechne(Z.StartCode);
        if (P_.Rechenfehler != 0) {
            RechenfehlerMeldung(Z);
            return false;
        }
        if (!std::isfinite(w))
            return UngueltigerWert(Z);
        Z.Wert = Z.VorigerWert = w;
        Z.NeuerWert = 0;
        if (!BereiteRateVor(R))
            return false;
    }
    return true;
}

bool TSimulator::TLauf::BauePlan()
{
    const std::size_t r = Rechenfolge_.size();
    const std::size_t m = Raten_.size();
    const std::size_t n = r + m;
    CodeRaten_ = std::any_of(Raten_.begin(), Raten_.end(), [](const TRate& R) { return R.Code; });

    // The slots are the objects' numbers unless the pass runs in groups, which lay them out for
    // their loops.
    Objekt_.clear();
    Objekt_.reserve(n);
    for (std::size_t i = 0; i < r; ++i)
        Objekt_.emplace(&Rechenfolge_[i]->Wert, static_cast<std::ptrdiff_t>(i));
    for (std::size_t j = 0; j < m; ++j)
        Objekt_.emplace(&Raten_[j].Bestand->Wert, static_cast<std::ptrdiff_t>(r + j));
    Lage_.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        Lage_[i] = static_cast<std::uint32_t>(i);
    Durchgangsart_ = S_.GanzerDurchgang ? TDurchgangsart::Programm : TDurchgangsart::Einzeln;
    // Rates evaluated from their text read the objects' doubles, which the groups' layout gains
    // nothing from.
    if (S_.GanzerDurchgang && !CodeRaten_ && n < std::numeric_limits<std::uint32_t>::max()) {
        std::vector<const TCode*> Codes;
        Codes.reserve(r);
        for (TSimuObjekt* O : Rechenfolge_)
            Codes.push_back(&O->Code);
        const auto Quelle = [this](const double* A) -> std::ptrdiff_t {
            const auto it = Objekt_.find(A);
            return it == Objekt_.end() ? -1 : it->second;
        };
        if (Gruppen_.Analysiere(Codes, m, Quelle)) {
            Durchgangsart_ = TDurchgangsart::Gruppen;
            Lage_ = Gruppen_.Lage();
        }
    }
    Platz_.assign(n, nullptr);
    Stelle_.assign(m, 0);
    for (std::size_t i = 0; i < r; ++i)
        Platz_[Lage_[i]] = Rechenfolge_[i];
    for (std::size_t j = 0; j < m; ++j) {
        Platz_[Lage_[r + j]] = Raten_[j].Bestand;
        Stelle_[j] = static_cast<std::uint32_t>(Lage_[r + j] - r);
    }
    W_.assign(n + 1, 0.0); // the last stays +0
    V_.assign(n, 0.0);
    N_.assign(m, 0.0);
    for (auto& K : K_)
        K.assign(m, 0.0);
    T_.assign(m, 0.0);
    if (Durchgangsart_ == TDurchgangsart::Gruppen)
        Gruppen_.Baue(W_.data());
    else if (Durchgangsart_ == TDurchgangsart::Programm)
        BaueDurchgang();
    BaueStuecke();
    for (TRate& R : Raten_) {
        if (R.Code)
            continue;
        if (R.Selbst)
            R.Selbst = Umgeleitet(R.Selbst);
        for (int k = 0; k < R.AnzahlZu; ++k)
            R.Zu[k] = Umgeleitet(R.Zu[k]);
        for (int k = 0; k < R.AnzahlAb; ++k)
            R.Ab[k] = Umgeleitet(R.Ab[k]);
    }
    BaueHistorien();
    return true;
}

std::size_t TSimulator::TLauf::SlotVon(const double* A) const
{
    const auto it = Objekt_.find(A);
    return it == Objekt_.end() ? Platz_.size() : Lage_[static_cast<std::size_t>(it->second)];
}

const double* TSimulator::TLauf::Umgeleitet(const double* A) const
{
    const std::size_t i = SlotVon(A);
    return i == Platz_.size() ? A : &W_[i];
}

// The pass program on the slots.
void TSimulator::TLauf::BaueDurchgang()
{
    std::vector<std::pair<const TCode*, double*>> Folge;
    Folge.reserve(Rechenfolge_.size());
    for (std::size_t i = 0; i < Rechenfolge_.size(); ++i)
        Folge.emplace_back(&Rechenfolge_[i]->Code, &W_[Lage_[i]]);
    Durchgang_.Baue(Folge, [this](const double* A) { return Umgeleitet(A); });
    DurchgangGebaut_ = true;
}

// Before the operands are moved to the slots: the runs of stocks whose rates are one inflow
// minus one outflow read from slots. A rate of an outflow only, 0 - Ab, is (0 + 0) - Ab, and one
// of an inflow only, Zu + 0, is (Zu + 0) - 0, bit for bit: both read the slot after the last,
// which holds +0.
void TSimulator::TLauf::BaueStuecke()
{
    Stuecke_.clear();
    const std::size_t r = Rechenfolge_.size();
    const std::size_t m = Raten_.size();
    const std::size_t n = Platz_.size();
    if (m == 0 || n >= std::numeric_limits<std::uint32_t>::max())
        return;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> Paare(m);
    for (std::size_t j = 0; j < m; ++j) {
        const TRate& R = Raten_[j];
        std::size_t Zu = n;
        std::size_t Ab = n;
        bool Passt = !R.Code && R.AnzahlZu <= 1 && R.AnzahlAb <= 1 && R.AnzahlZu + R.AnzahlAb > 0;
        if (Passt && R.AnzahlZu == 1)
            Passt = (Zu = SlotVon(R.Zu[0])) != n;
        if (Passt && R.AnzahlAb == 1)
            Passt = (Ab = SlotVon(R.Ab[0])) != n;
        // Euler-Cauchy adds the rate to the stock named first in its text, which must be the
        // stock itself.
        if (Passt && Euler_)
            Passt = SlotVon(R.Selbst) == r + Stelle_[j];
        if (!Passt)
            return;
        Paare[j] = {static_cast<std::uint32_t>(Zu), static_cast<std::uint32_t>(Ab)};
    }
    std::vector<std::uint32_t> RateVon(m);
    for (std::size_t j = 0; j < m; ++j)
        RateVon[Stelle_[j]] = static_cast<std::uint32_t>(j);
    // A stride is 0 or 1 and fixed by a run's first two stocks.
    const auto Folgt = [](std::uint32_t Anfang, std::uint32_t Anzahl, std::uint8_t& Schritt, std::uint32_t Slot) {
        if (Anzahl == 1 && (Slot == Anfang || Slot == Anfang + 1)) {
            Schritt = static_cast<std::uint8_t>(Slot - Anfang);
            return true;
        }
        return Anzahl > 1 && Slot == Anfang + Schritt * Anzahl;
    };
    for (std::uint32_t s = 0; s < m; ++s) {
        const auto [Zu, Ab] = Paare[RateVon[s]];
        if (!Stuecke_.empty()) {
            TStueck& St = Stuecke_.back();
            std::uint8_t SZ = St.SchrittZu;
            std::uint8_t SA = St.SchrittAb;
            if (Folgt(St.Zu, St.Anzahl, SZ, Zu) && Folgt(St.Ab, St.Anzahl, SA, Ab)) {
                St.SchrittZu = SZ;
                St.SchrittAb = SA;
                ++St.Anzahl;
                continue;
            }
        }
        TStueck St;
        St.Bestand = s;
        St.Zu = Zu;
        St.Ab = Ab;
        St.Anzahl = 1;
        Stuecke_.push_back(St);
    }
}

// Which variables keep a history, at which slot, and how far back the delays reading it reach.
// A delay is known when it is a number in the text or the value of a variable whose equation is
// a number; the history of a variable that only known delays read needs no entry older than the
// longest of them reaches at the current time.
void TSimulator::TLauf::BaueHistorien()
{
    Historien_.clear();
    std::unordered_map<const tRRListe*, std::size_t> Nummer;
    for (TSimuObjekt* O : Variablen_) {
        if (!O->HistorieAktiv)
            continue;
        THistorie H;
        H.Objekt = O;
        H.Slot = SlotVon(&O->Wert);
        Nummer.emplace(&O->Historie, Historien_.size());
        Historien_.push_back(H);
    }
    if (Historien_.empty())
        return;
    std::vector<TVerzoegerung> Aufrufe;
    for (TSimuObjekt* O : Rechenfolge_)
        Verzoegerungen(O->Code, Aufrufe);
    std::vector<bool> Gelesen(Historien_.size(), false);
    std::vector<bool> Unbekannt(Historien_.size(), false);
    for (const TVerzoegerung& A : Aufrufe) {
        const auto it = Nummer.find(A.Historie);
        if (it == Nummer.end())
            continue;
        const std::size_t h = it->second;
        Gelesen[h] = true;
        double Verzoegerung = A.Zahl;
        bool Bekannt = A.Art == TVerzoegerung::TArt::Zahl;
        if (A.Art == TVerzoegerung::TArt::Wert) {
            const std::size_t i = SlotVon(A.Adresse);
            TEinfacheForm F;
            if (i < Platz_.size() && Platz_[i]->Art == ArtWert && EinfacheForm(Platz_[i]->Code, F) &&
                F.Art == TEinfacheForm::TArt::Zahl) {
                Bekannt = true;
                Verzoegerung = F.Zahl;
            }
        }
        if (!Bekannt || !std::isfinite(Verzoegerung))
            Unbekannt[h] = true;
        else
            Historien_[h].Reichweite = std::max(Historien_[h].Reichweite, Verzoegerung);
    }
    for (std::size_t h = 0; h < Historien_.size(); ++h)
        Historien_[h].Begrenzt = Gelesen[h] && !Unbekannt[h];
}

void TSimulator::TLauf::LeseAlles()
{
    for (std::size_t i = 0; i < Platz_.size(); ++i) {
        W_[i] = Platz_[i]->Wert;
        V_[i] = Platz_[i]->VorigerWert;
    }
    for (std::size_t j = 0; j < Raten_.size(); ++j) {
        const std::size_t s = Stelle_[j];
        N_[s] = Raten_[j].Bestand->NeuerWert;
        for (std::size_t Stufe = 0; Stufe < 4; ++Stufe)
            K_[Stufe][s] = Raten_[j].Bestand->Zuwachs[Stufe];
    }
}

void TSimulator::TLauf::SchreibeAlles()
{
    for (std::size_t i = 0; i < Platz_.size(); ++i) {
        Platz_[i]->Wert = W_[i];
        Platz_[i]->VorigerWert = V_[i];
    }
    for (std::size_t j = 0; j < Raten_.size(); ++j) {
        const std::size_t s = Stelle_[j];
        Raten_[j].Bestand->NeuerWert = N_[s];
        for (std::size_t Stufe = 0; Stufe < 4; ++Stufe)
            Raten_[j].Bestand->Zuwachs[Stufe] = K_[Stufe][s];
    }
}

// The stocks' new values into N_, which holds +0 before.
bool TSimulator::TLauf::EulerSchritt() { return Durchgang() && Raten(N_); }

// The stocks' new values into N_ from four stages; the slots are back at the values of the
// step's start afterwards, which are the ones shown for it.
bool TSimulator::TLauf::RungeKuttaSchritt()
{
    const std::size_t r = Rechenfolge_.size();
    const std::size_t m = Raten_.size();
    double* const W = W_.data();
    double* const V = V_.data();
    double* const SW = W + r; // the stocks' slots
    double* const SV = V + r;

    if (!Durchgang())
        return false;
    // The extremes are taken from the values at the start of the step (the order does not
    // matter: every value is finite and the extremes start at +0).
    if (Extreme_)
        KopiereMitExtremen(W, V, Platz_.size(), Minimum_, Maximum_);
    else
        std::copy_n(W, Platz_.size(), V);
    if (!Raten(K_[0]))
        return false;
    for (std::size_t Stufe = 1; Stufe < 4; ++Stufe) {
        Zwischenstand(SW, SV, K_[Stufe - 1].data(), m, Stufe < 3);
        if (!Durchgang() || !Raten(K_[Stufe]))
            return false;
    }
    // As with the rates: the new values count when all are finite; otherwise each stock in turn
    // asks the overflow question. N_ holds +0 before either.
    if (Kombiniere(T_.data(), SV, K_, m)) [[likely]] {
        N_.swap(T_);
    } else {
        for (std::size_t j = 0; j < m; ++j) {
            const std::size_t s = Stelle_[j];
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
    // stocks suffice (see Rechne).
    if (NurBestaendeZurueck_)
        std::copy_n(SV, m, SW);
    else
        std::copy_n(V, Platz_.size(), W);
    return true;
}

// One step at time Zeit, and what follows it: the histories, the output windows, the extremes,
// and the stocks' new values taking over.
bool TSimulator::TLauf::Schritt(const std::vector<TAusgabeFenster*>& Fenster, double Zeit)
{
    if (!(Euler_ ? EulerSchritt() : RungeKuttaSchritt()))
        return false;
    double* const W = W_.data();
    for (const THistorie& H : Historien_) {
        tRRListe& L = H.Objekt->Historie;
        L.push_back(tRR{W[H.Slot]});
        // Every later read is at this time or later, so at this index or later; reads as
        // ALTERWERT computes them.
        if (H.Begrenzt && !(Zeit - H.Reichweite < Startzeit_)) {
            const double K = std::nearbyint((Zeit - H.Reichweite - Startzeit_) / Dt_);
            if (K > 0)
                L.Verwirf(K < static_cast<double>(L.size()) ? static_cast<std::size_t>(K) : L.size());
        }
    }
    if (!Fenster.empty()) {
        SchreibeWerte();
        for (TAusgabeFenster* F : Fenster)
            F->HoleWerte(Zeit);
    }
    if (!Letzte_.empty()) {
        std::copy_n(W, Letzte_.size(), Letzte_.data());
        LetzteZeit_ = Zeit;
        HatLetzte_ = true;
    }
    if (Euler_ && Extreme_)
        KopiereMitExtremen(W, nullptr, Platz_.size(), Minimum_, Maximum_);
    double* const SW = W + Rechenfolge_.size();
    double* const SV = V_.data() + Rechenfolge_.size();
    for (std::size_t j = 0, m = N_.size(); j < m; ++j) {
        SV[j] = SW[j];
        SW[j] = N_[j];
        N_[j] = 0;
    }
    return true;
}

bool TSimulator::TLauf::Rechne(const TFortschritt& Fortschritt, const THalt& Halt)
{
    const std::int64_t n = Schritte_;
    const auto& Fenster = S_.Ausgabe_.Alle();
    for (std::size_t f = 0; f < Fenster.size(); ++f)
        Fenster[f]->InitWerte(static_cast<std::int32_t>(n + 1));

    const std::size_t Vorrat = static_cast<std::size_t>(std::clamp<std::int64_t>(n + 1, 0, 1 << 20));
    for (const THistorie& H : Historien_)
        if (!H.Begrenzt)
            H.Objekt->Historie.reserve(Vorrat);

    // Every way out leaves the objects as the object-by-object run leaves them.
    struct TZurueck {
        TLauf& L;
        ~TZurueck() { L.SchreibeAlles(); }
    } Zurueck{*this};
    LeseAlles();

    // Windows that keep only the last step they receive get it once, at the end; the values of
    // each completed step are kept for them in one copy of the slots.
    std::vector<TAusgabeFenster*> JederSchritt;
    std::vector<TAusgabeFenster*> NurLetzter;
    for (TAusgabeFenster* F : Fenster)
        (F->NurLetzterSchritt() ? NurLetzter : JederSchritt).push_back(F);
    // Only the output windows receive the extremes of a run.
    Extreme_ = !JederSchritt.empty();
    if (!NurLetzter.empty())
        Letzte_.assign(Platz_.size(), 0.0);

    // A grouped pass reads no result of the previous pass, and without output windows, histories
    // or a kept last step nothing else reads them between two passes: the step then puts back
    // only the stocks, and the results of the last step are put back once, at the end.
    NurBestaendeZurueck_ = !Euler_ && Durchgangsart_ == TDurchgangsart::Gruppen && JederSchritt.empty() &&
                           Letzte_.empty() && Historien_.empty();
    const bool Durch = Schritte(Fortschritt, Halt, JederSchritt);
    if (Durch && NurBestaendeZurueck_ && Schritte_ >= 0) // at least one step ran
        std::copy_n(V_.data(), Rechenfolge_.size(), W_.data());
    if (!NurLetzter.empty() && HatLetzte_) {
        for (std::size_t i = 0; i < Platz_.size(); ++i)
            Platz_[i]->Wert = Letzte_[i];
        try {
            for (TAusgabeFenster* F : NurLetzter)
                F->HoleWerte(LetzteZeit_);
        } catch (const std::bad_alloc&) {
            return Meldung(SimulatorText::KeinSpeicher, TMsgDlgType::mtError);
        }
    }
    if (!Durch)
        return false;

    SchreibeAlles();
    if (!(Maximum_ > Minimum_)) {
        Minimum_ = 0;
        Maximum_ = 10;
    }
    Maximum_ = std::min(Maximum_, 1e10);
    Minimum_ = std::max(Minimum_, -1e10);
    for (std::size_t f = 0; f < Fenster.size(); ++f)
        Fenster[f]->ExitWerte(Minimum_, Maximum_);
    return true;
}

// All steps; false when the run stopped (the message has been shown).
bool TSimulator::TLauf::Schritte(const TFortschritt& Fortschritt, const THalt& Halt,
                                 const std::vector<TAusgabeFenster*>& Fenster)
{
    const std::int64_t n = Schritte_;
    double Zeit = Startzeit_;
    // Checked by SetzeKonstante when the run was prepared.
    Bezeichner* const Zeitkonstante = P_.Zeit;
    int Angezeigt = -1;
    try {
        for (std::int64_t i = 1; i <= n + 1; ++i) {
            // Asked every 64 steps: often enough for a prompt answer, rarely enough to cost nothing.
            if (Halt && i > 1 && (i & 63) == 1 && Halt())
                break;
            if (Fortschritt) {
                const double Anteil = std::nearbyint(static_cast<double>(i) / static_cast<double>(n) * 100.0);
                const int Prozent = Anteil >= 100.0 ? 100 : static_cast<int>(Anteil);
                if (Prozent != Angezeigt) {
                    Angezeigt = Prozent;
                    Fortschritt(Prozent);
                }
            }
            if (!Schritt(Fenster, Zeit))
                return false;
            Zeit = Zeit + Dt_;
            Zeitkonstante->Wert = Zeit;
        }
    } catch (const std::bad_alloc&) {
        return Meldung(SimulatorText::KeinSpeicher, TMsgDlgType::mtError);
    }
    return true;
}

void TSimulator::TLauf::RaeumeAuf()
{
    for (std::int32_t i = 0; i < S_.Objekte_.Count(); ++i) {
        TSimuObjekt* O = S_.Objekte_.HoleObjekt(i);
        if (!O->HistorieAktiv)
            continue;
        O->Historie.clear();
        O->Historie.shrink_to_fit();
        O->HistorieAktiv = false;
    }
    // The compiled forms read the objects' own doubles and lists; the declared symbols are of no
    // use after the run, and kept they would outlive objects deleted later.
    if (Deklariert_)
        P_.LoescheVariablen();
}

TSimulator::TSimulator(tObjektListe& Objekte, TParser& Parser, const NumerikSettings& Numerik,
                       platform::MessageService& Meldungen, TAusgabeListe& Ausgabe)
    : Objekte_(Objekte), Parser_(Parser), Numerik_(Numerik), Meldungen_(Meldungen), Ausgabe_(Ausgabe)
{
}

bool TSimulator::Simuliere(const TFortschritt& Fortschritt, const THalt& Halt)
{
    TLauf Lauf(*this);
    return Lauf.Vorbereite() && Lauf.Rechne(Fortschritt, Halt);
}

bool TSimulator::Pruefe()
{
    TLauf Lauf(*this);
    return Lauf.Vorbereite();
}

} // namespace vorlenz
