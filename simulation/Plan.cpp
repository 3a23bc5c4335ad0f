#include "simulation/Plan.h"

#include "equations/Durchgang.h"
#include "equations/Parser.h"
#include "equations/Verzoegerung.h"
#include "model/ObjektListe.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "platform/Win1252.h"
#include "simulation/NumerikSettings.h"
#include "simulation/Ordnung.h"
#include "simulation/PlanIntern.h"
#include "simulation/Simulator.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>

namespace vorlenz {

using platform::TMsgDlgType;

bool MeldeRechenfehler(platform::MessageService& M, const TParser& P, double Zeit, const TSimuObjekt& O)
{
    std::string Text = RechenfehlerText(P.Rechenfehler);
    if (Text.empty())
        return false;
    const std::string Ort =
        "\n\rim Objekt " + platform::Win1252ToUtf8(O.Name) + " bei Zeit = " + platform::FloatToStr(Zeit);
    const std::size_t Rat = Text.rfind("\n\r\n\r");
    Text.insert(Rat == std::string::npos ? Text.size() : Rat, Ort);
    M.MessageDlg(Text, TMsgDlgType::mtError, platform::mbOK);
    return false;
}

bool MeldeUngueltigenWert(platform::MessageService& M, const TSimuObjekt& O)
{
    M.MessageDlg(std::string(SimulatorText::UngueltigerWertAnfang) + platform::Win1252ToUtf8(O.Name) +
                     SimulatorText::UngueltigerWertEnde,
                 TMsgDlgType::mtError, platform::mbOK);
    return false;
}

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

// The stages of building a plan, each false (message shown) when the run cannot start.
class TPlanBauer {
public:
    TPlanBauer(TPlanInhalt& I, const NumerikSettings& Numerik, platform::MessageService& M, TRatenweg Raten,
               TDurchgangsweg Durchgang)
        : I_(I), P_(*I.Parser), N_(Numerik), M_(M), Ratenweg_(Raten), Durchgangsweg_(Durchgang)
    {
    }
    bool Baue() { return PruefeModell() && PruefeZeiten() && Uebersetze() && Startwerte() && BauePlan(); }

private:
    // A rate's operands as addresses until the slots are known.
    struct TAdressen {
        const double* Selbst = nullptr;
        std::array<const double*, MaxFluesse> Zu{};
        std::array<const double*, MaxFluesse> Ab{};
    };

    bool Meldung(const std::string& Text, TMsgDlgType Typ)
    {
        M_.MessageDlg(Text, Typ, platform::mbOK);
        return false;
    }
    bool PruefeModell();
    bool PruefeZeiten();
    bool Uebersetze();
    bool Startwerte();
    bool BereiteRateVor(TPlanRate& R, TAdressen& A);
    const double* DirekterOperand(std::string_view Name);
    bool BauePlan();
    void BaueStuecke();
    void BaueHistorien();
    void FindeParameter();
    void FindeRueckgriffe();
    std::size_t SlotVon(const double* A) const;
    TOperand Operand(const double* A) const;

    TPlanInhalt& I_;
    TParser& P_;
    const NumerikSettings& N_;
    platform::MessageService& M_;
    TRatenweg Ratenweg_;
    TDurchgangsweg Durchgangsweg_;
    std::vector<TAdressen> Adressen_; // by rate
    // Object i < r is Rechenfolge[i], object r + j the stock of Raten[j].
    std::unordered_map<const double*, std::ptrdiff_t> Objekt_;
    std::string Gross_; // DirekterOperand's upper-cased name
};

bool TPlanBauer::PruefeModell()
{
    tObjektListe& L = *I_.Objekte;
    const TVollstaendigkeit V = L.PruefeVollstaendigkeit();
    if (V.Ergebnis == TVollstaendigkeit::TErgebnis::Leer)
        return Meldung(SimulatorText::KeinModell, TMsgDlgType::mtInformation);
    if (V.Ergebnis == TVollstaendigkeit::TErgebnis::Unvollstaendig)
        return Meldung(std::string(SimulatorText::Unvollstaendig) + platform::Win1252ToUtf8(L.HoleObjekt(V.Index)->Name),
                       TMsgDlgType::mtInformation);
    if (!OrdneFuerSimulation(L))
        return Meldung(SimulatorText::Zirkelbezug, TMsgDlgType::mtError);
    return true;
}

bool TPlanBauer::PruefeZeiten()
{
    I_.Euler = N_.Euler;
    I_.Startzeit = N_.Startzeit;
    I_.Endzeit = N_.Endzeit;
    I_.Dt = N_.Zeitintervall;
    if (!(I_.Dt > 0) || !std::isfinite(I_.Dt))
        return Meldung(SimulatorText::Zeitintervall, TMsgDlgType::mtError);
    if (!SchrittzahlBis(I_.Startzeit, I_.Dt, N_.Endzeit, I_.Schritte))
        return Meldung(SimulatorText::Schrittzahl, TMsgDlgType::mtError);
    return true;
}

bool TPlanBauer::Uebersetze()
{
    tObjektListe& L = *I_.Objekte;
    for (std::int32_t i = 0; i < L.Count(); ++i) {
        TSimuObjekt* O = L.HoleObjekt(i);
        if (!IstVariable(*O))
            continue;
        // The kind says which casts can succeed; a failing dynamic_cast is the expensive one.
        auto* Z = O->Art == ArtZustand ? dynamic_cast<TZustandObjekt*>(O) : nullptr;
        if (O->Art == ArtZustand && !Z)
            continue;
        I_.Variablen.push_back(O);
        if (Z) {
            TPlanRate R;
            R.Bestand = Z;
            I_.Raten.push_back(R);
        }
    }
    Adressen_.assign(I_.Raten.size(), TAdressen{});
    for (TSimuObjekt* O : I_.Variablen)
        if (O->Art == ArtWert)
            I_.Rechenfolge.push_back(O);
    for (TSimuObjekt* O : I_.Variablen)
        if (O->Art == ArtVentil)
            I_.Rechenfolge.push_back(O);

    P_.LoescheVariablen();
    P_.ReserviereVariablen(I_.Variablen.size());
    I_.Deklariert = true;
    for (TSimuObjekt* O : I_.Variablen) {
        O->Historie.Trenne();
        O->HistorieAktiv = false;
        P_.DeklariereVariable(O->Name, &O->Wert, &O->HistorieAktiv, &O->Historie);
        O->Wert = O->VorigerWert = O->NeuerWert = 0;
    }
    // Compiled in place, so that a run reuses the storage of the previous run's programs. A
    // stock's equation is its start value.
    for (TSimuObjekt* O : I_.Variablen) {
        const auto* W = O->Art == ArtWert ? dynamic_cast<const TWertObjekt*>(O) : nullptr;
        const TPunktListe* Punkte = W && W->IstTabelle ? &W->Tabelle : nullptr;
        auto* Z = O->Art == ArtZustand ? dynamic_cast<TZustandObjekt*>(O) : nullptr;
        P_.Uebersetze(Z ? Z->StartCode : O->Code, O->Gleichung, Punkte);
        if (P_.Fehler)
            return Meldung(std::string(SimulatorText::UebersetzungAnfang) + platform::Win1252ToUtf8(O->Name) +
                               SimulatorText::UebersetzungEnde,
                           TMsgDlgType::mtError);
    }
    P_.SetzeKonstante(P_.Dt, I_.Dt);
    P_.SetzeKonstante(P_.Zeit, I_.Startzeit);
    P_.SetzeStartzeit(I_.Startzeit);
    return true;
}

// The address of the value a plain name stands for in a rate text, or nullptr when the name is
// not read as one identifier naming a variable or constant.
const double* TPlanBauer::DirekterOperand(std::string_view Name)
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

bool TPlanBauer::BereiteRateVor(TPlanRate& R, TAdressen& A)
{
    TZustandObjekt& Z = *R.Bestand;
    R.Code = true;
    if (Ratenweg_ == TRatenweg::Direkt) {
        R.AnzahlZu = std::clamp(Z.AnzahlZufluesse, 0, MaxFluesse);
        R.AnzahlAb = std::clamp(Z.AnzahlAbfluesse, 0, MaxFluesse);
        A.Selbst = I_.Euler ? DirekterOperand(Z.Name) : nullptr;
        bool Direkt = !I_.Euler || A.Selbst;
        for (int k = 0; k < R.AnzahlZu; ++k)
            Direkt = (A.Zu[k] = DirekterOperand(NamensSicht(Z.Zufluesse[k]))) && Direkt;
        for (int k = 0; k < R.AnzahlAb; ++k)
            Direkt = (A.Ab[k] = DirekterOperand(NamensSicht(Z.Abfluesse[k]))) && Direkt;
        R.Code = !Direkt;
    }
    // A direct sum is never evaluated from the text: a text of names that each read as one
    // declared identifier, joined by signs, always compiles, so there is nothing to report either.
    if (!R.Code)
        return true;
    const std::string Text = RatenText(Z, I_.Euler);
    // Long names of up to five inflows and five outflows can make the text longer than the
    // reader's usual window; the whole text is read.
    P_.Uebersetze(Z.Code, Text, nullptr, std::max(Lesefenster, Text.size()));
    if (P_.Fehler)
        return Meldung(std::string(SimulatorText::FatalerFehler) + P_.FehlerText(), TMsgDlgType::mtError);
    return true;
}

bool TPlanBauer::Startwerte()
{
    // Parameters first, so that a start value may use them. Their errors, if any, are reported by
    // the first evaluation pass.
    for (TSimuObjekt* O : I_.Rechenfolge) {
        if (O->Art != ArtWert || O->AnzahlEingaenge != 0)
            continue;
        const double w = P_.Berechne(O->Code);
        O->Wert = P_.Rechenfehler == 0 && std::isfinite(w) ? w : 0.0;
    }
    for (std::size_t j = 0; j < I_.Raten.size(); ++j) {
        TPlanRate& R = I_.Raten[j];
        TZustandObjekt& Z = *R.Bestand;
        const double w = P_.Berechne(Z.StartCode);
        if (P_.Rechenfehler != 0)
            return MeldeRechenfehler(M_, P_, P_.Zeit ? P_.Zeit->Wert : 0.0, Z);
        if (!std::isfinite(w))
            return MeldeUngueltigenWert(M_, Z);
        Z.Wert = Z.VorigerWert = w;
        Z.NeuerWert = 0;
        if (!BereiteRateVor(R, Adressen_[j]))
            return false;
    }
    return true;
}

bool TPlanBauer::BauePlan()
{
    const std::size_t r = I_.Rechenfolge.size();
    const std::size_t m = I_.Raten.size();
    const std::size_t n = r + m;
    I_.CodeRaten = std::any_of(I_.Raten.begin(), I_.Raten.end(), [](const TPlanRate& R) { return R.Code; });

    // The slots are the objects' numbers unless the pass runs in groups, which lay them out for
    // their loops.
    Objekt_.clear();
    Objekt_.reserve(n);
    for (std::size_t i = 0; i < r; ++i)
        Objekt_.emplace(&I_.Rechenfolge[i]->Wert, static_cast<std::ptrdiff_t>(i));
    for (std::size_t j = 0; j < m; ++j)
        Objekt_.emplace(&I_.Raten[j].Bestand->Wert, static_cast<std::ptrdiff_t>(r + j));
    I_.Lage.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        I_.Lage[i] = static_cast<std::uint32_t>(i);
    const bool Schnell = Durchgangsweg_ == TDurchgangsweg::Schnell;
    I_.Durchgangsart = Schnell ? TDurchgangsart::Programm : TDurchgangsart::Einzeln;
    // Rates evaluated from their text read the objects' doubles, which the groups' layout gains
    // nothing from.
    if (Schnell && !I_.CodeRaten && n < std::numeric_limits<std::uint32_t>::max()) {
        std::vector<const TCode*> Codes;
        Codes.reserve(r);
        for (TSimuObjekt* O : I_.Rechenfolge)
            Codes.push_back(&O->Code);
        const auto Quelle = [this](const double* A) -> std::ptrdiff_t {
            const auto it = Objekt_.find(A);
            return it == Objekt_.end() ? -1 : it->second;
        };
        if (I_.Gruppen.Analysiere(Codes, m, Quelle)) {
            I_.Durchgangsart = TDurchgangsart::Gruppen;
            I_.Lage = I_.Gruppen.Lage();
        }
    }
    I_.Platz.assign(n, nullptr);
    I_.Stelle.assign(m, 0);
    for (std::size_t i = 0; i < r; ++i)
        I_.Platz[I_.Lage[i]] = I_.Rechenfolge[i];
    for (std::size_t j = 0; j < m; ++j) {
        I_.Platz[I_.Lage[r + j]] = I_.Raten[j].Bestand;
        I_.Stelle[j] = static_cast<std::uint32_t>(I_.Lage[r + j] - r);
    }
    I_.SlotVonAdresse.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        I_.SlotVonAdresse.emplace(&I_.Platz[i]->Wert, static_cast<std::uint32_t>(i));
    for (std::size_t j = 0; j < m; ++j) {
        TPlanRate& R = I_.Raten[j];
        if (R.Code)
            continue;
        const TAdressen& A = Adressen_[j];
        if (A.Selbst)
            R.Selbst = Operand(A.Selbst);
        for (int k = 0; k < R.AnzahlZu; ++k)
            R.Zu[k] = Operand(A.Zu[k]);
        for (int k = 0; k < R.AnzahlAb; ++k)
            R.Ab[k] = Operand(A.Ab[k]);
    }
    BaueStuecke();
    BaueHistorien();
    FindeParameter();
    FindeRueckgriffe();

    I_.StartW.assign(n + 1, 0.0); // the last stays +0
    I_.StartV.assign(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        I_.StartW[i] = I_.Platz[i]->Wert;
        I_.StartV[i] = I_.Platz[i]->VorigerWert;
    }
    I_.StartN.assign(m, 0.0);
    for (auto& K : I_.StartK)
        K.assign(m, 0.0);
    for (std::size_t j = 0; j < m; ++j) {
        const std::size_t s = I_.Stelle[j];
        I_.StartN[s] = I_.Raten[j].Bestand->NeuerWert;
        for (std::size_t Stufe = 0; Stufe < 4; ++Stufe)
            I_.StartK[Stufe][s] = I_.Raten[j].Bestand->Zuwachs[Stufe];
    }
    return true;
}

std::size_t TPlanBauer::SlotVon(const double* A) const
{
    const auto it = Objekt_.find(A);
    return it == Objekt_.end() ? I_.Platz.size() : I_.Lage[static_cast<std::size_t>(it->second)];
}

TOperand TPlanBauer::Operand(const double* A) const
{
    TOperand O;
    const std::size_t i = SlotVon(A);
    if (i == I_.Platz.size())
        O.Aussen = A;
    else
        O.Slot = static_cast<std::uint32_t>(i);
    return O;
}

// The runs of stocks whose rates are one inflow minus one outflow read from slots. A rate of an
// outflow only, 0 - Ab, is (0 + 0) - Ab, and one of an inflow only, Zu + 0, is (Zu + 0) - 0, bit
// for bit: both read the slot after the last, which holds +0.
void TPlanBauer::BaueStuecke()
{
    I_.Stuecke.clear();
    // The object-by-object way evaluates every rate on its own, as the reference for these.
    if (Durchgangsweg_ != TDurchgangsweg::Schnell)
        return;
    const std::size_t r = I_.Rechenfolge.size();
    const std::size_t m = I_.Raten.size();
    const std::size_t n = I_.Platz.size();
    if (m == 0 || n >= std::numeric_limits<std::uint32_t>::max())
        return;
    const auto SlotOder = [n](const TOperand& O) { return O.Slot == TOperand::Kein ? n : std::size_t{O.Slot}; };
    std::vector<std::pair<std::uint32_t, std::uint32_t>> Paare(m);
    for (std::size_t j = 0; j < m; ++j) {
        const TPlanRate& R = I_.Raten[j];
        std::size_t Zu = n;
        std::size_t Ab = n;
        bool Passt = !R.Code && R.AnzahlZu <= 1 && R.AnzahlAb <= 1 && R.AnzahlZu + R.AnzahlAb > 0;
        if (Passt && R.AnzahlZu == 1)
            Passt = (Zu = SlotOder(R.Zu[0])) != n;
        if (Passt && R.AnzahlAb == 1)
            Passt = (Ab = SlotOder(R.Ab[0])) != n;
        // Euler-Cauchy adds the rate to the stock named first in its text, which must be the
        // stock itself.
        if (Passt && I_.Euler)
            Passt = SlotOder(R.Selbst) == r + I_.Stelle[j];
        if (!Passt)
            return;
        Paare[j] = {static_cast<std::uint32_t>(Zu), static_cast<std::uint32_t>(Ab)};
    }
    std::vector<std::uint32_t> RateVon(m);
    for (std::size_t j = 0; j < m; ++j)
        RateVon[I_.Stelle[j]] = static_cast<std::uint32_t>(j);
    // A stride is 0 to 8 slots and fixed by a run's first two stocks.
    const auto Folgt = [](std::uint32_t Anfang, std::uint32_t Anzahl, std::uint8_t& Schritt, std::uint32_t Slot) {
        if (Anzahl == 1 && Slot >= Anfang && Slot - Anfang <= 8) {
            Schritt = static_cast<std::uint8_t>(Slot - Anfang);
            return true;
        }
        return Anzahl > 1 && Slot == Anfang + Schritt * Anzahl;
    };
    for (std::uint32_t s = 0; s < m; ++s) {
        const auto [Zu, Ab] = Paare[RateVon[s]];
        if (!I_.Stuecke.empty()) {
            TStueck& St = I_.Stuecke.back();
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
        I_.Stuecke.push_back(St);
    }
}

// Which variables keep a history, at which slot, and how far back the delays reading it reach.
// A delay is known when it is a number in the text or the value of a variable whose equation is
// a number; the history of a variable that only known delays read needs no entry older than the
// longest of them reaches at the current time.
void TPlanBauer::BaueHistorien()
{
    I_.Historien.clear();
    I_.EigeneHistorien.clear();
    I_.RingSlots.clear();
    I_.RingLaeufe.clear();
    std::unordered_map<const tRRListe*, std::size_t> Nummer;
    for (TSimuObjekt* O : I_.Variablen) {
        if (!O->HistorieAktiv)
            continue;
        THistorie H;
        H.Objekt = O;
        H.Slot = SlotVon(&O->Wert);
        Nummer.emplace(&O->Historie, I_.Historien.size());
        I_.Historien.push_back(H);
    }
    if (I_.Historien.empty())
        return;
    std::vector<TVerzoegerung> Aufrufe;
    for (TSimuObjekt* O : I_.Rechenfolge)
        Verzoegerungen(O->Code, Aufrufe);
    std::vector<bool> Gelesen(I_.Historien.size(), false);
    std::vector<bool> Unbekannt(I_.Historien.size(), false);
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
            if (i < I_.Platz.size() && I_.Platz[i]->Art == ArtWert && EinfacheForm(I_.Platz[i]->Code, F) &&
                F.Art == TEinfacheForm::TArt::Zahl) {
                Bekannt = true;
                Verzoegerung = F.Zahl;
            }
        }
        if (!Bekannt || !std::isfinite(Verzoegerung))
            Unbekannt[h] = true;
        else
            I_.Historien[h].Reichweite = std::max(I_.Historien[h].Reichweite, Verzoegerung);
    }
    // The columns side by side by reach, so that a step lets go in runs of them.
    std::vector<THistorie*> Begrenzt;
    for (std::size_t h = 0; h < I_.Historien.size(); ++h) {
        I_.Historien[h].Begrenzt = Gelesen[h] && !Unbekannt[h];
        if (I_.Historien[h].Begrenzt)
            Begrenzt.push_back(&I_.Historien[h]);
        else
            I_.EigeneHistorien.push_back(h);
    }
    if (Begrenzt.empty())
        return;
    std::stable_sort(Begrenzt.begin(), Begrenzt.end(),
                     [](const THistorie* a, const THistorie* b) { return a->Reichweite < b->Reichweite; });
    I_.Ring = std::make_unique<THistorienRing>(Begrenzt.size());
    for (std::size_t c = 0; c < Begrenzt.size(); ++c) {
        const THistorie& H = *Begrenzt[c];
        I_.RingSlots.push_back(H.Slot);
        if (I_.RingLaeufe.empty() || I_.RingLaeufe.back().Reichweite != H.Reichweite)
            I_.RingLaeufe.push_back(TRingLauf{H.Reichweite, c});
        // A run's columns let go of their entries together, following its first column's mark.
        H.Objekt->Historie.Teile(*I_.Ring, c, I_.RingLaeufe.back().Erste);
    }
}

// Whether some object of the pass reads the result of an object computed after it, which it then
// takes from the pass before.
void TPlanBauer::FindeRueckgriffe()
{
    I_.LiestVorigenDurchgang = false;
    if (I_.Durchgangsart == TDurchgangsart::Gruppen)
        return;
    const std::size_t r = I_.Rechenfolge.size();
    std::vector<std::uint32_t> Position(r);
    for (std::size_t i = 0; i < r; ++i)
        Position[I_.Lage[i]] = static_cast<std::uint32_t>(i);
    std::vector<const double*> Gelesen;
    for (std::size_t i = 0; i < r; ++i) {
        Gelesen.clear();
        GeleseneWerte(I_.Rechenfolge[i]->Code, Gelesen);
        for (const double* A : Gelesen) {
            const auto it = I_.SlotVonAdresse.find(A);
            if (it != I_.SlotVonAdresse.end() && it->second < r && Position[it->second] >= i) {
                I_.LiestVorigenDurchgang = true;
                return;
            }
        }
    }
}

void TPlanBauer::FindeParameter()
{
    const std::size_t r = I_.Rechenfolge.size();
    I_.Parameter.assign(r, 0);
    for (std::size_t i = 0; i < r; ++i) {
        const TSimuObjekt& O = *I_.Rechenfolge[i];
        TEinfacheForm F;
        I_.Parameter[i] = O.Art == ArtWert && O.AnzahlEingaenge == 0 && EinfacheForm(O.Code, F) &&
                          F.Art == TEinfacheForm::TArt::Zahl;
    }
}

} // namespace

bool SchrittzahlBis(double Startzeit, double Dt, double Endzeit, std::int64_t& Schritte)
{
    // Rounded to the nearest integer, ties to even (the default rounding mode).
    const double n = std::nearbyint((Endzeit - Startzeit) / Dt);
    // n + 1 is handed to the output windows as a 32-bit number.
    if (!std::isfinite(n) || n >= static_cast<double>(std::numeric_limits<std::int32_t>::max()) ||
        n < static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return false;
    Schritte = static_cast<std::int64_t>(n);
    return true;
}

TPlan::TPlan(std::unique_ptr<TPlanInhalt> Inhalt) : I_(std::move(Inhalt)) {}

TPlan::~TPlan()
{
    tObjektListe& L = *I_->Objekte;
    for (std::int32_t i = 0; i < L.Count(); ++i) {
        TSimuObjekt* O = L.HoleObjekt(i);
        // A list sharing this plan's ring must not outlive it, whatever a later plan did to the flag.
        if (I_->Ring && O->Historie.Teilt(*I_->Ring))
            O->Historie.Trenne();
        if (!O->HistorieAktiv)
            continue;
        O->Historie.clear();
        O->Historie.shrink_to_fit();
        O->HistorieAktiv = false;
    }
}

std::unique_ptr<TPlan> TPlan::Erstelle(tObjektListe& Objekte, TParser& Parser, const NumerikSettings& Numerik,
                                       platform::MessageService& Meldungen, TRatenweg Raten, TDurchgangsweg Durchgang,
                                       TMaschinencode Maschinencode)
{
    auto I = std::make_unique<TPlanInhalt>();
    I->Maschinencode = Maschinencode == TMaschinencode::Ja;
    I->Objekte = &Objekte;
    I->Parser = &Parser;
    TPlanInhalt& Inhalt = *I;
    // Built as a plan from the start, so that a failed stage cleans up as a finished run does.
    std::unique_ptr<TPlan> Plan(new TPlan(std::move(I)));
    const bool ok = TPlanBauer(Inhalt, Numerik, Meldungen, Raten, Durchgang).Baue();
    // The compiled forms read the objects' own doubles and lists, not the declared symbols;
    // kept, the symbols would outlive objects deleted later.
    if (Inhalt.Deklariert)
        Parser.LoescheVariablen();
    if (!ok)
        return nullptr;
    return Plan;
}

std::size_t TPlan::AnzahlSlots() const { return I_->Platz.size(); }

std::size_t TPlan::Slot(const TSimuObjekt& Objekt) const
{
    const auto it = std::find(I_->Platz.begin(), I_->Platz.end(), &Objekt);
    return it == I_->Platz.end() ? KeinSlot : static_cast<std::size_t>(it - I_->Platz.begin());
}

const TSimuObjekt* TPlan::Objekt(std::size_t Slot) const { return I_->Platz[Slot]; }

bool TPlan::IstParameter(std::size_t Slot) const
{
    const std::size_t r = I_->Rechenfolge.size();
    for (std::size_t i = 0; i < r; ++i)
        if (I_->Lage[i] == Slot)
            return I_->Parameter[i] != 0;
    return false;
}

bool TPlan::IstBestand(std::size_t Slot) const
{
    return Slot >= I_->Rechenfolge.size() && Slot < I_->Platz.size();
}

bool TPlan::Euler() const { return I_->Euler; }
double TPlan::Startzeit() const { return I_->Startzeit; }
double TPlan::Dt() const { return I_->Dt; }
double TPlan::Endzeit() const { return I_->Endzeit; }

bool TPlan::Nebenlaeufig() const
{
    return I_->Durchgangsart != TDurchgangsart::Einzeln && !I_->CodeRaten && I_->Historien.empty();
}

} // namespace vorlenz
