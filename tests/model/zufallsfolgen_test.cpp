// Long random sequences of the editor's model operations (create, connect, select, move, delete)
// keep the model consistent: every reference names a listed object, both sides of every
// connection agree, and no internal error is reported.

#include "ModellFixture.h"

#include <algorithm>
#include <random>

namespace vorlenz::testing {
namespace {

using platform::TPoint;

// Counts how many of the first anzahl slots of a connection array name o. The checks require
// exactly one, so both a missing and a doubled entry fail.
template <std::size_t N>
int Vorkommen(const std::array<Verbindung, N>& arr, int anzahl, const TSimuObjekt* o)
{
    return static_cast<int>(std::count_if(arr.begin(), arr.begin() + anzahl,
                                          [o](const Verbindung& v) { return v.Objekt == o; }));
}

class Zufallsfolgen : public ModellFixture {
protected:
    // Reseeded at the start of each run in the test, so a failing step can be replayed with the
    // same seed.
    std::mt19937 zufall;

    // Uniform in 0 .. n-1; callers pass an n of at least 1.
    int Zahl(int n) { return std::uniform_int_distribution<int>(0, n - 1)(zufall); }
    // x lies within 0..799 and y within 0..1199.
    TPoint Punkt() { return TPoint{Zahl(800), Zahl(1200)}; }

    // An object the editor's hit test could return: model variables and arrows.
    TSimuObjekt* Treffbares()
    {
        // Clouds are left out. On an empty list the result is null, and the callers check for it.
        std::vector<TSimuObjekt*> kandidaten;
        for (int i = 0; i < Liste.Count(); ++i)
            if (Liste.HoleObjekt(i)->Art != ArtWolke)
                kandidaten.push_back(Liste.HoleObjekt(i));
        return kandidaten.empty() ? nullptr : kandidaten[static_cast<std::size_t>(Zahl(static_cast<int>(kandidaten.size())))];
    }
    TZustandObjekt* EinBestand()
    {
        std::vector<TZustandObjekt*> b;
        for (int i = 0; i < Liste.Count(); ++i)
            if (auto* s = dynamic_cast<TZustandObjekt*>(Liste.HoleObjekt(i)))
                b.push_back(s);
        // Null when the model holds no stock.
        return b.empty() ? nullptr : b[static_cast<std::size_t>(Zahl(static_cast<int>(b.size())))];
    }

    // A flow as the editor makes it: a cloud at a free end, nothing when it would not fit.
    void NeuerFluss()
    {
        // Each end is left open with a chance of 1 in 3 and then gets a cloud; when both ends are
        // open, no flow is made.
        TZustandObjekt* q = Zahl(3) == 0 ? nullptr : EinBestand();
        TZustandObjekt* z = Zahl(3) == 0 ? nullptr : EinBestand();
        if (!q && !z)
            return;
        // A temporary cloud answers PasstVerbindung for an open end before any real cloud is
        // created, so a flow that does not fit leaves no cloud behind.
        TWolkeObjekt probe;
        probe.Init(0, 0);
        if (!TVentilObjekt::PasstVerbindung(q ? *q : static_cast<TSimuObjekt&>(probe),
                                            z ? *z : static_cast<TSimuObjekt&>(probe)))
            return;
        const TPoint p = Punkt();
        // A target cloud lies 50 pixels right of the point used for a source cloud.
        ASSERT_NE(Fluss(q ? static_cast<TSimuObjekt*>(q) : Wolke(p.X, p.Y),
                        z ? static_cast<TSimuObjekt*>(z) : Wolke(p.X + 50, p.Y)),
                  nullptr);
    }

    void NeuerPfeil()
    {
        TSimuObjekt* q = Treffbares();
        TSimuObjekt* z = Treffbares();
        // Source and target may be the same object, which makes a loop.
        if (!q || !z || !TWirkPfeilObjekt::PasstVerbindung(*q, *z))
            return;
        TWirkPfeilObjekt* a = Pfeil(q, z);
        ASSERT_NE(a, nullptr);
        // Drawing fills the arrow's curve, which the hit test of case 11 and the redraw of case 12
        // go by.
        a->Zeichne(C);
    }

    void Schritt()
    {
        // There are thirteen cases; cases 3 and 4 both make arrows, so arrows come twice as often
        // as any other operation.
        switch (Zahl(13)) {
        case 0: Bestand(Punkt().X, Punkt().Y); break;
        case 1: Wert(Punkt().X, Punkt().Y); break;
        case 2: NeuerFluss(); break;
        case 3:
        case 4: NeuerPfeil(); break;
        case 5:
            // Marks are drawn only for an object not yet selected, and before it is marked as
            // selected.
            if (TSimuObjekt* o = Treffbares(); o && !o->Ausgewaehlt) {
                o->ZeichneMarkierung(C);
                o->SetzeAuswahl();
            }
            break;
        // The corners are drawn independently, so the rectangle may be reversed or empty.
        case 6: Liste.MarkiereImRechteck({Zahl(800), Zahl(1200), Zahl(800), Zahl(1200)}); break;
        // Each shift lies in -100..99 on its axis.
        case 7: Liste.VerschiebeMarkierte(Zahl(200) - 100, Zahl(200) - 100); break;
        case 8: Liste.LoescheMarkierte(); break;
        case 9: Liste.LoescheAlleMarkierungen(); break;
        case 10: Liste.ZeichneAlle(); break;
        case 11: {
            TSimuObjekt* o = nullptr;
            // Only the search itself is exercised; its result is ignored.
            Liste.FindeObjekt(Zahl(800), Zahl(1200), o);
            break;
        }
        case 12:
            if (auto* a = dynamic_cast<TWirkPfeilObjekt*>(Treffbares())) {
                a->VeraendereBezierPunkt1(Punkt());
                a->ZeichnePfeil(C, a->Punkte, TWirkPfeilObjekt::PfeilNeuZeichnen);
            }
            break;
        }
        // The recording is cleared after every step, so it does not grow over the run.
        C.Clear();
    }

    void PruefeKonsistenz()
    {
        // Then both directions of every connection are checked. Each input or output of an object
        // is an arrow pointing back at it, and each arrow appears once at its source and once at
        // its target. Each flow appears once in its stocks and is the valve of its clouds, and
        // each cloud belongs to a valve that ends at it.
        ASSERT_TRUE(AlleVerweiseInListe());
        for (int i = 0; i < Liste.Count(); ++i) {
            TSimuObjekt* o = Liste.HoleObjekt(i);
            ASSERT_FALSE(o->Geloescht);
            ASSERT_TRUE(o->AnzahlEingaenge >= 0 && o->AnzahlEingaenge <= MaxEinAusgaenge);
            ASSERT_TRUE(o->AnzahlAusgaenge >= 0 && o->AnzahlAusgaenge <= MaxEinAusgaenge);
            for (int k = 0; k < o->AnzahlEingaenge; ++k) {
                auto* a = dynamic_cast<TWirkPfeilObjekt*>(o->Eingaenge[static_cast<std::size_t>(k)].Objekt);
                ASSERT_TRUE(a && a->Ziel == o);
            }
            for (int k = 0; k < o->AnzahlAusgaenge; ++k) {
                auto* a = dynamic_cast<TWirkPfeilObjekt*>(o->Ausgaenge[static_cast<std::size_t>(k)].Objekt);
                ASSERT_TRUE(a && a->Quelle == o);
            }
            if (auto* a = dynamic_cast<TWirkPfeilObjekt*>(o)) {
                ASSERT_EQ(Vorkommen(a->Quelle->Ausgaenge, a->Quelle->AnzahlAusgaenge, a), 1);
                ASSERT_EQ(Vorkommen(a->Ziel->Eingaenge, a->Ziel->AnzahlEingaenge, a), 1);
            }
            if (auto* v = dynamic_cast<TVentilObjekt*>(o)) {
                for (TSimuObjekt* ende : {v->Quelle, v->Ziel}) {
                    if (auto* w = dynamic_cast<TWolkeObjekt*>(ende)) {
                        ASSERT_EQ(w->Ventil, v);
                    }
                }
                if (auto* s = dynamic_cast<TZustandObjekt*>(v->Quelle)) {
                    ASSERT_EQ(Vorkommen(s->Abfluesse, s->AnzahlAbfluesse, v), 1);
                }
                if (auto* s = dynamic_cast<TZustandObjekt*>(v->Ziel)) {
                    ASSERT_EQ(Vorkommen(s->Zufluesse, s->AnzahlZufluesse, v), 1);
                }
            }
            if (auto* w = dynamic_cast<TWolkeObjekt*>(o)) {
                auto* v = dynamic_cast<TVentilObjekt*>(w->Ventil);
                ASSERT_TRUE(v && (v->Quelle == w || v->Ziel == w));
            }
        }
        // No message may have been shown. The streamed text is evaluated only when the assertion
        // fails, so front() is never called on an empty list.
        ASSERT_TRUE(M.Shown.empty()) << M.Shown.front().Text;
    }
};

TEST_F(Zufallsfolgen, ModellBleibtKonsistent)
{
    // Four seeds run 600 steps each, and the model is checked after every step;
    // ASSERT_NO_FATAL_FAILURE stops the run at the first failing step and reports its number.
    for (unsigned saat : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(saat);
        zufall.seed(saat);
        Liste.LoescheAlle();
        for (int schritt = 0; schritt < 600; ++schritt) {
            ASSERT_NO_FATAL_FAILURE(Schritt()) << schritt;
            ASSERT_NO_FATAL_FAILURE(PruefeKonsistenz()) << schritt;
        }
    }
}

} // namespace
} // namespace vorlenz::testing
