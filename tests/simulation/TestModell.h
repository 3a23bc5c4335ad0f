/*
 * Provides an output window that records each call, and a model whose simulator is wired to test
 * doubles. TTestModell's members are built in declaration order, and each later one receives
 * references to earlier ones, so the Simulator sees the list, parser, numerics, messages and
 * output list declared above it. The window is registered in the constructor. Helper methods add
 * stocks, values, flows, clouds and arrows to the list, and every object except a flow or arrow
 * gets the next grid position.
 */
#pragma once
// Models built in code for simulator tests, and an output window that records what it receives.

#include "equations/Parser.h"
#include "model/ObjektListe.h"
#include "platform/Random.h"
#include "platform/testing/RecordingCanvas.h"
#include "platform/testing/ScriptedMessages.h"
#include "simulation/Ausgabe.h"
#include "simulation/NumerikSettings.h"
#include "simulation/Simulator.h"

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace vorlenz::testing {

// Records every call; HoleWerte stores the time and the Wert of the watched objects.
class TAufzeichnung : public TAusgabeFenster {
public:
    std::vector<const TSimuObjekt*> Spalten;
    std::vector<std::string>* Protokoll = nullptr; // shared call log of several windows
    std::string Kennung;

    std::int32_t Zeitpunkte = INT_MIN; // argument of InitWerte; INT_MIN: not called
    int InitAufrufe = 0;
    std::vector<double> Zeiten;
    std::vector<std::vector<double>> Zeilen;
    bool Beendet = false;
    double Minimum = 0;
    double Maximum = 0;

    void InitWerte(std::int32_t n) override
    {
        Zeitpunkte = n;
        ++InitAufrufe;
        Log("Init");
    }
    void HoleWerte(double zeit) override
    {
        Zeiten.push_back(zeit);
        std::vector<double> Zeile;
        // Each row holds the Wert of every watched object at the moment of the call, in Spalten
        // order.
        for (const TSimuObjekt* O : Spalten)
            Zeile.push_back(O->Wert);
        Zeilen.push_back(Zeile);
        Log("Hole");
    }
    void ExitWerte(double minimum, double maximum) override
    {
        Beendet = true;
        Minimum = minimum;
        Maximum = maximum;
        Log("Exit");
    }
    // Column of one watched object.
    std::vector<double> Spalte(std::size_t k) const
    {
        std::vector<double> s;
        for (const auto& z : Zeilen)
            s.push_back(z.at(k));
        return s;
    }

private:
    void Log(const char* was)
    {
        if (Protokoll)
            Protokoll->push_back(Kennung + ":" + was);
    }
};

class TTestModell {
public:
    platform::testing::RecordingCanvas Canvas;
    platform::testing::ScriptedMessages Meldungen;
    // A fixed seed makes random draws repeat from run to run.
    platform::RandomSource Zufall{42};
    TParser Parser{Meldungen, Zufall};
    tObjektListe Liste{Canvas, Meldungen};
    NumerikSettings Numerik;
    TAusgabeListe Ausgabe;
    TSimulator Simulator{Liste, Parser, Numerik, Meldungen, Ausgabe};
    TAufzeichnung Fenster;

    // Tests may unregister this window and register their own through Ausgabe.
    TTestModell() { Ausgabe.Anmelden(Fenster); }

    TZustandObjekt* Bestand(const std::string& Name, const std::string& Startwert)
    {
        auto O = std::make_unique<TZustandObjekt>();
        O->Init(NaechsterOrt(), Name);
        // A stock's start value is stored as its equation text.
        O->Gleichung = Startwert;
        O->Definiert = true;
        return Liste.Add(std::move(O));
    }
    TWertObjekt* Wert(const std::string& Name, const std::string& Gleichung)
    {
        auto O = std::make_unique<TWertObjekt>();
        const platform::TPoint P = NaechsterOrt();
        O->Init(P.X, P.Y, Name);
        O->Gleichung = Gleichung;
        O->Definiert = true;
        return Liste.Add(std::move(O));
    }
    // A flow from Von to Nach; a missing end becomes a cloud.
    TVentilObjekt* Ventil(const std::string& Name, const std::string& Gleichung, TSimuObjekt* Von,
                          TSimuObjekt* Nach)
    {
        // Clouds are added before the flow, so in list order they come before it.
        TWolkeObjekt* WolkeVon = Von ? nullptr : Wolke();
        TWolkeObjekt* WolkeNach = Nach ? nullptr : Wolke();
        auto O = std::make_unique<TVentilObjekt>();
        // The flow itself is placed at 0/0 and takes no grid position.
        if (!O->Init(0, 0, Name, Von ? Von : WolkeVon, Nach ? Nach : WolkeNach))
            return nullptr;
        O->Gleichung = Gleichung;
        O->Definiert = true;
        TVentilObjekt* V = Liste.Add(std::move(O));
        // Each cloud is linked back to the flow only after the flow is in the list.
        for (TWolkeObjekt* W : {WolkeVon, WolkeNach})
            if (W)
                W->SetVentil(V);
        return V;
    }
    // An influence arrow: Von becomes an input of Nach.
    TWirkPfeilObjekt* Pfeil(TSimuObjekt* Von, TSimuObjekt* Nach)
    {
        auto O = std::make_unique<TWirkPfeilObjekt>();
        // Returns nullptr when Init refuses the pair, and nothing is added.
        if (!O->Init(Von, Nach))
            return nullptr;
        return Liste.Add(std::move(O));
    }
    // Replaces any earlier set of watched columns.
    void Beobachte(std::initializer_list<const TSimuObjekt*> Objekte) { Fenster.Spalten = Objekte; }
    void Zeiten(double Start, double Ende, double Dt, bool Euler)
    {
        Numerik.Startzeit = Start;
        Numerik.Endzeit = Ende;
        Numerik.Zeitintervall = Dt;
        Numerik.Euler = Euler;
    }
    std::vector<std::string> Namen() const
    {
        std::vector<std::string> n;
        for (std::int32_t i = 0; i < Liste.Count(); ++i)
            n.push_back(Liste.HoleObjekt(i)->Name);
        return n;
    }

private:
    TWolkeObjekt* Wolke()
    {
        auto O = std::make_unique<TWolkeObjekt>();
        const platform::TPoint P = NaechsterOrt();
        O->Init(P.X, P.Y);
        return Liste.Add(std::move(O));
    }
    platform::TPoint NaechsterOrt()
    {
        ++Zaehler_;
        // Twelve objects per row, 60 apart across and 50 down: count 1 gives 100/40, count 12
        // gives 40/90, and count 13 gives 100/90.
        return {40 + 60 * (Zaehler_ % 12), 40 + 50 * (Zaehler_ / 12)};
    }
    int Zaehler_ = 0;
};

} // namespace vorlenz::testing
