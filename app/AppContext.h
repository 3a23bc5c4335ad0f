#pragma once
// The application's one model and its companions, handed by reference to everything that works
// on the model. The program makes one context; tests make as many as they need.
//
// This is deliberately a plain aggregate of public members: subsystems add the members they need
// here rather than reaching for globals.

#include "app/Weiterrechnen.h"
#include "model/Aenderungsmarke.h"
#include "model/Originalnamen.h"
#include "simulation/Ausgabe.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {
class Canvas;
class MessageService;
class HelpService;
class RandomSource;
} // namespace platform

namespace vorlenz {

class tObjektListe;
class TParser;
class TVerlauf;
struct NumerikSettings;

// Owning pointer whose deleter is bound where the object is made, so this header needs only the
// forward declarations above and stays cheap to include.
template <class T>
struct BesitzLoescher {
    void (*Loesche)(T*) = nullptr;
    void operator()(T* p) const
    {
        if (Loesche)
            Loesche(p);
    }
};
template <class T>
using Besitz = std::unique_ptr<T, BesitzLoescher<T>>;

template <class T, class... Args>
Besitz<T> MacheBesitz(Args&&... args)
{
    return Besitz<T>(new T(std::forward<Args>(args)...), BesitzLoescher<T>{[](T* p) { delete p; }});
}

// Progress of a run in percent (0..100), reported before every step.
using Fortschritt = std::function<void(int prozent)>;

class AppContext {
public:
    // The services must outlive the context. `modellCanvas` is where the model draws itself: the
    // picture of the editor's drawing area in the program, a recording canvas in tests.
    AppContext(platform::MessageService& messages, platform::HelpService& help, platform::RandomSource& random,
               platform::Canvas& modellCanvas);
    ~AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    platform::MessageService& Messages;
    platform::HelpService& Help;
    platform::RandomSource& Random;

    // The one expression engine with its built-in functions registered.
    Besitz<TParser> Parser;
    // Start and end time, DT and method; they survive "new" and "open".
    Besitz<NumerikSettings> Numerik;
    // The model: exactly one object list for the whole run; file commands empty and refill it.
    // Declared after the parser so that the objects' compiled equations go first.
    Besitz<tObjektListe> Objekte;
    // Free descriptive text of the model, one entry per line, UTF-8.
    std::vector<std::string> ModellInfo;
    // The variables' names in the tool an imported model came from; empty for other models.
    TOriginalnamen Originalnamen;
    // The undo history of the model; changes reach it through MeldeAenderung (app/Aenderungen.h).
    Besitz<TVerlauf> Verlauf;

    // Whether the model differs from its file; set through MeldeAenderung and the file commands.
    TAenderungsmarke Aenderungen;
    // Counts every change of the model (every report of one), undo, redo, new and open included
    // (app/Aenderungen).
    std::uint64_t Modellstand = 0;
    // Main-window state, changed only by the file commands.
    bool HatDateiname = false;
    std::string Dateiname; // full path, UTF-8

    // The open output windows in creation order; every run feeds all of them.
    TAusgabeListe Ausgabefenster;

    // A complete simulation run. Installed by the program's start-up; empty in tests that do not
    // simulate, in which case starting a run does nothing.
    std::function<void(const Fortschritt& fortschritt)> Simuliere;
    // Asked by a running run every few steps; true stops it, keeping what it computed. The main
    // window sets it for the time of a run.
    std::function<bool()> LaufAnhalten;
    // Continues the last run to the new end time ("Weiterrechnen"); installed by the program's
    // start-up like Simuliere. Fortsetzung tells whether and from where it can.
    std::function<void(double neuesEnde, const Fortschritt& fortschritt)> Weiterrechne;
    TFortsetzung Fortsetzung;
};

} // namespace vorlenz
