#pragma once
// A small model on a recording canvas: builders for the objects the editor would create.

#include "model/ObjektListe.h"
#include "model/SimuObjekt.h"
#include "platform/testing/RecordingCanvas.h"
#include "platform/testing/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vorlenz::testing {

class ModellFixture : public ::testing::Test {
protected:
    platform::testing::RecordingCanvas C;
    platform::testing::ScriptedMessages M;
    tObjektListe Liste{C, M};

    TZustandObjekt* Bestand(int x, int y, const std::string& name = "Bestand")
    {
        auto o = std::make_unique<TZustandObjekt>();
        o->Init(platform::TPoint{x, y}, name);
        return Liste.Add(std::move(o));
    }

    TWertObjekt* Wert(int x, int y, const std::string& name = "Wert")
    {
        auto o = std::make_unique<TWertObjekt>();
        o->Init(x, y, name);
        return Liste.Add(std::move(o));
    }

    TWolkeObjekt* Wolke(int x, int y)
    {
        auto o = std::make_unique<TWolkeObjekt>();
        o->Init(x, y);
        return Liste.Add(std::move(o));
    }

    // A flow as the editor makes it: clouds get SetVentil; nullptr when the flow was refused.
    TVentilObjekt* Fluss(TSimuObjekt* quelle, TSimuObjekt* ziel, const std::string& name = "Fluss")
    {
        auto o = std::make_unique<TVentilObjekt>();
        if (!o->Init(0, 0, name, quelle, ziel))
            return nullptr;
        TVentilObjekt* v = Liste.Add(std::move(o));
        for (TSimuObjekt* ende : {quelle, ziel})
            if (auto* w = dynamic_cast<TWolkeObjekt*>(ende))
                w->SetVentil(v);
        return v;
    }

    // A flow from a new cloud at (x, y) into a stock.
    TVentilObjekt* FlussVonWolke(int x, int y, TSimuObjekt* ziel) { return Fluss(Wolke(x, y), ziel); }

    TWirkPfeilObjekt* Pfeil(TSimuObjekt* quelle, TSimuObjekt* ziel)
    {
        auto o = std::make_unique<TWirkPfeilObjekt>();
        if (!o->Init(quelle, ziel))
            return nullptr;
        return Liste.Add(std::move(o));
    }

    // Whether every reference held by a listed object (connection entries, flow and arrow ends,
    // a cloud's flow) names an object of the list.
    bool AlleVerweiseInListe() const
    {
        auto drin = [this](const TSimuObjekt* o) { return o == nullptr || Liste.IndexOf(o) >= 0; };
        auto eintraege = [&](const auto& arr, int n) {
            for (int i = 0; i < n; ++i)
                if (!arr[static_cast<std::size_t>(i)].Objekt || !drin(arr[static_cast<std::size_t>(i)].Objekt))
                    return false;
            return true;
        };
        for (int i = 0; i < Liste.Count(); ++i) {
            const TSimuObjekt* o = Liste.HoleObjekt(i);
            if (!eintraege(o->Eingaenge, o->AnzahlEingaenge) || !eintraege(o->Ausgaenge, o->AnzahlAusgaenge))
                return false;
            if (auto* z = dynamic_cast<const TZustandObjekt*>(o))
                if (!eintraege(z->Zufluesse, z->AnzahlZufluesse) || !eintraege(z->Abfluesse, z->AnzahlAbfluesse))
                    return false;
            if (auto* v = dynamic_cast<const TVentilObjekt*>(o))
                if (!drin(v->Quelle) || !drin(v->Ziel))
                    return false;
            if (auto* a = dynamic_cast<const TWirkPfeilObjekt*>(o))
                if (!drin(a->Quelle) || !drin(a->Ziel))
                    return false;
            if (auto* w = dynamic_cast<const TWolkeObjekt*>(o))
                if (!drin(w->Ventil))
                    return false;
        }
        return true;
    }

    std::size_t SystemBoxen() const
    {
        std::size_t n = 0;
        for (const auto& m : M.Shown)
            n += m.System ? 1 : 0;
        return n;
    }
};

} // namespace vorlenz::testing
