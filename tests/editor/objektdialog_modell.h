/*
 * Builds small models by hand for the dialog tests. Each helper makes one object with its Init,
 * gives it a place from a running counter and appends it to Objekte, returning the list's pointer.
 * Flows without given ends get new clouds linked back to them. The parser and object list share
 * one message recorder, and the parser uses a seeded random source.
 */
#pragma once
// A small model built by hand for the dialog tests: objects made with their Init and appended to an
// object list on a recording canvas, with a parser and scripted messages beside it.

#include "equations/Parser.h"
#include "model/ObjektListe.h"
#include "model/SimuObjekt.h"
#include "platform/Random.h"
#include "platform/testing/RecordingCanvas.h"
#include "platform/testing/ScriptedMessages.h"

#include <memory>
#include <string>

namespace vorlenz::testing {

struct ModellBauer {
    platform::testing::RecordingCanvas Canvas;
    platform::testing::ScriptedMessages Messages;
    // A fixed seed makes every run of a test draw the same numbers.
    platform::RandomSource Zufall{1};
    // Members are built in declaration order, so Messages and Zufall must stay above Parser, and
    // Canvas and Messages above Objekte.
    TParser Parser{Messages, Zufall};
    tObjektListe Objekte{Canvas, Messages};
    int Spalte = 0;

    // Each call advances Spalte: x grows by 60 and y cycles 140, 180, 100, so call 1 gives (60,
    // 140) and call 3 gives (180, 100).
    platform::TPoint NaechsterPlatz()
    {
        ++Spalte;
        return {60 * Spalte, 100 + 40 * (Spalte % 3)};
    }
    TZustandObjekt* Zustand(const std::string& name, const std::string& gleichung = "1")
    {
        auto o = std::make_unique<TZustandObjekt>();
        o->Init(NaechsterPlatz(), name);
        o->Gleichung = gleichung;
        // Marked as defined, as if the dialog had already accepted the equation.
        o->Definiert = true;
        return Objekte.Add(std::move(o));
    }
    TWertObjekt* Wert(const std::string& name, const std::string& gleichung = "1")
    {
        auto o = std::make_unique<TWertObjekt>();
        const platform::TPoint p = NaechsterPlatz();
        o->Init(p.X, p.Y, name);
        o->Gleichung = gleichung;
        o->Definiert = true;
        return Objekte.Add(std::move(o));
    }
    // A flow between two clouds, or out of / into the stocks given.
    TVentilObjekt* Ventil(const std::string& name, const std::string& gleichung = "1", TSimuObjekt* von = nullptr,
                          TSimuObjekt* nach = nullptr)
    {
        // Each missing end becomes a new cloud, and each cloud uses up one place.
        if (!von)
            von = Wolke();
        if (!nach)
            nach = Wolke();
        auto o = std::make_unique<TVentilObjekt>();
        const platform::TPoint p = NaechsterPlatz();
        // Returns nullptr if Init refuses the ends; clouds made above stay in the list.
        if (!o->Init(p.X, p.Y, name, von, nach))
            return nullptr;
        o->Gleichung = gleichung;
        o->Definiert = true;
        TVentilObjekt* v = Objekte.Add(std::move(o));
        for (TSimuObjekt* ende : {von, nach})
            if (auto* w = dynamic_cast<TWolkeObjekt*>(ende))
                w->SetVentil(v);
        return v;
    }
    TWolkeObjekt* Wolke()
    {
        auto o = std::make_unique<TWolkeObjekt>();
        const platform::TPoint p = NaechsterPlatz();
        o->Init(p.X, p.Y);
        return Objekte.Add(std::move(o));
    }
    TWirkPfeilObjekt* Pfeil(TSimuObjekt* von, TSimuObjekt* nach)
    {
        auto o = std::make_unique<TWirkPfeilObjekt>();
        // Returns nullptr without adding anything when Init refuses the pair.
        if (!o->Init(von, nach))
            return nullptr;
        return Objekte.Add(std::move(o));
    }
};

} // namespace vorlenz::testing
