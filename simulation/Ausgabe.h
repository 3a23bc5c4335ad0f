#pragma once
// The protocol between a simulation run and the open output windows (time diagram, phase diagram,
// table), and the list that keeps the open windows in creation order.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vorlenz {

// An output window as the simulator sees it. A window reads the values it shows from the model
// objects' `Wert` during HoleWerte.
class TAusgabeFenster {
public:
    virtual ~TAusgabeFenster() = default;
    // After all equations compiled, before the first step: the number of time points, n + 1
    // (zero or negative when the end time lies before the start time).
    virtual void InitWerte(int32_t anzahlZeitpunkte) = 0;
    // After every step, once the values of that step are in place.
    virtual void HoleWerte(double zeit) = 0;
    // After the last step of a run that completed: the run's smallest and largest value.
    virtual void ExitWerte(double minimum, double maximum) = 0;
    // True for a window that keeps only the values of the last step it received and has no use
    // for the extremes (the command-line tool's quiet output). A run may then call HoleWerte only
    // once, when it ends (also when it stopped on an error), for the last step it completed, and
    // the extremes it passes to ExitWerte are those of the other windows (0 and 10 without any).
    virtual bool NurLetzterSchritt() const { return false; }
    // K > 1 for a window that shows only every K-th time point (0, K, 2K, ... counted from the
    // run's start) and has no use for the extremes: a run then calls HoleWerte only for those,
    // and the extremes it passes to ExitWerte are those of the other windows.
    virtual std::int64_t Abstand() const { return 1; }
};

// The open output windows in the order they were created. Windows register when they open and
// unregister when they close; the list does not own them.
class TAusgabeListe {
public:
    void Anmelden(TAusgabeFenster& fenster)
    {
        if (std::find(Fenster.begin(), Fenster.end(), &fenster) == Fenster.end())
            Fenster.push_back(&fenster);
    }
    void Abmelden(TAusgabeFenster& fenster)
    {
        Fenster.erase(std::remove(Fenster.begin(), Fenster.end(), &fenster), Fenster.end());
    }
    const std::vector<TAusgabeFenster*>& Alle() const { return Fenster; }

private:
    std::vector<TAusgabeFenster*> Fenster;
};

} // namespace vorlenz
