/*
 * Runs the model by building a plan for each run and stepping it with one state that writes values
 * back into the model objects. Simuliere optionally seeds the parser's random source, builds the
 * plan and runs it. Weiterrechne continues the kept state only while every planned object is still
 * in the model. Pruefe builds a plan just to see whether one builds. Vergiss drops the state
 * before the plan it was built on.
 */
#include "simulation/Simulator.h"

#include "equations/Parser.h"
#include "model/ObjektListe.h"
#include "platform/Random.h"
#include "simulation/Ausgabe.h"
#include "simulation/Plan.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

namespace vorlenz {

namespace {

// A connection without an object contributes an empty name to the rate text.
std::string_view NamensSicht(const Verbindung& V) { return V.Objekt ? std::string_view(V.Objekt->Name) : std::string_view(); }

TRatenweg Ratenweg(bool Direkt) { return Direkt ? TRatenweg::Direkt : TRatenweg::Text; }
TDurchgangsweg Durchgangsweg(bool Ganz) { return Ganz ? TDurchgangsweg::Schnell : TDurchgangsweg::Einzeln; }
TMaschinencode Maschinenweg(bool Ja) { return Ja ? TMaschinencode::Ja : TMaschinencode::Nein; }

} // namespace

std::string RatenText(const TZustandObjekt& Bestand, bool Euler)
{
    std::string Text;
    if (Euler)
        Text = Bestand.Name + " + dt * (";
    // Counts are held to 0..MaxFluesse; a negative count adds no name.
    const std::int32_t zu = std::clamp(Bestand.AnzahlZufluesse, 0, MaxFluesse);
    const std::int32_t ab = std::clamp(Bestand.AnzahlAbfluesse, 0, MaxFluesse);
    for (std::int32_t k = 0; k < zu; ++k)
        Text.append(NamensSicht(Bestand.Zufluesse[k])).append(" + ");
    // The 0 keeps the text well formed without inflows; inflows A, B and outflow C give "S + dt *
    // (A + B + 0 - C )" for Euler-Cauchy and "A + B + 0 - C" for Runge-Kutta.
    Text += "0";
    for (std::int32_t k = 0; k < ab; ++k)
        Text.append(" - ").append(NamensSicht(Bestand.Abfluesse[k]));
    if (Euler)
        Text += " )";
    return Text;
}

TSimulator::TSimulator(tObjektListe& Objekte, TParser& Parser, const NumerikSettings& Numerik,
                       platform::MessageService& Meldungen, TAusgabeListe& Ausgabe)
    : Objekte_(Objekte), Parser_(Parser), Numerik_(Numerik), Meldungen_(Meldungen), Ausgabe_(Ausgabe)
{
}

TSimulator::~TSimulator() = default;

void TSimulator::Vergiss()
{
    // The state refers to the plan, so it goes first.
    Zustand_.reset();
    Plan_.reset();
}

bool TSimulator::Simuliere(const TFortschritt& Fortschritt, const THalt& Halt)
{
    Vergiss();
    // The seed is set before the plan is built, so runs with the same Saat draw the same random
    // numbers.
    if (Saat)
        Parser_.Zufallsquelle().Seed(*Saat);
    Plan_ = TPlan::Erstelle(Objekte_, Parser_, Numerik_, Meldungen_, Ratenweg(DirekteRaten),
                            Durchgangsweg(GanzerDurchgang), Maschinenweg(Maschinencode));
    if (!Plan_)
        return false;
    Zustand_ = std::make_unique<TLaufzustand>(*Plan_, Parser_, Meldungen_, TObjektwerte::Zurueckschreiben);
    const bool Durch = Zustand_->Rechne(Ausgabe_.Alle(), Fortschritt, Halt);
    // A failed run is always dropped; one that went through is kept only with Behalten.
    if (!Durch || NachDemLauf == TLaufEnde::Vergessen)
        Vergiss();
    return Durch;
}

bool TSimulator::Weiterrechne(double NeuesEnde, const TFortschritt& Fortschritt, const THalt& Halt)
{
    if (!Zustand_)
        return false;
    // The kept run refers to its objects: every one must still be in the model.
    std::unordered_set<const TSimuObjekt*> Da;
    for (std::int32_t i = 0; i < Objekte_.Count(); ++i)
        Da.insert(Objekte_.HoleObjekt(i));
    for (std::size_t s = 0; s < Plan_->AnzahlSlots(); ++s)
        if (!Da.count(Plan_->Objekt(s))) {
            Vergiss();
            return false;
        }
    const bool Durch = Zustand_->Weiterrechne(NeuesEnde, Ausgabe_.Alle(), Fortschritt, Halt);
    // The state stays only while it can still go on and NachDemLauf is Behalten.
    if (!Zustand_->Fortsetzbar() || NachDemLauf == TLaufEnde::Vergessen)
        Vergiss();
    return Durch;
}

bool TSimulator::Pruefe()
{
    Vergiss();
    // The plan is destroyed at once, which empties its histories and removes the run's variables
    // from the parser.
    return TPlan::Erstelle(Objekte_, Parser_, Numerik_, Meldungen_, Ratenweg(DirekteRaten),
                           Durchgangsweg(GanzerDurchgang), Maschinenweg(Maschinencode)) != nullptr;
}

} // namespace vorlenz
