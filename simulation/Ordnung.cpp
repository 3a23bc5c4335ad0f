#include "simulation/Ordnung.h"

#include "model/ObjektListe.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <queue>
#include <span>
#include <vector>

namespace vorlenz {
namespace {

bool IstWertOderVentil(const TSimuObjekt& O) { return O.Art == ArtWert || O.Art == ArtVentil; }

// The values and flows of the sorted list as a graph: node k is the object that stood at position
// Anfang + k when ordering began; Eingaben(k) are the nodes whose values node k uses. The inputs
// of all nodes lie in one array (node k's from Beginn[k] to Beginn[k + 1]): a model has thousands
// of nodes with a handful of inputs each.
struct TGraph {
    std::int32_t Anfang = 0;
    std::vector<TSimuObjekt*> Objekt;
    std::vector<std::int32_t> Beginn;
    std::vector<std::int32_t> Eingabe;

    std::span<const std::int32_t> Eingaben(std::size_t k) const
    {
        return {Eingabe.data() + Beginn[k], Eingabe.data() + Beginn[k + 1]};
    }
};

// Object -> node, by open addressing on the object's address: built once per ordering without an
// allocation per object.
class TKnotenindex {
public:
    explicit TKnotenindex(std::size_t Anzahl)
        : Bits_(static_cast<int>(std::bit_width(2 * Anzahl + 1))), Plaetze_(std::size_t{1} << Bits_)
    {
    }
    // Keeps the first node entered for an object.
    void Setze(const TSimuObjekt* O, std::int32_t Knoten)
    {
        TPlatz& P = Plaetze_[Platz(O)];
        if (P.Objekt == nullptr)
            P = {O, Knoten};
    }
    // -1 when the object is not a node.
    std::int32_t Suche(const TSimuObjekt* O) const
    {
        const TPlatz& P = Plaetze_[Platz(O)];
        return P.Objekt == nullptr ? -1 : P.Knoten;
    }

private:
    struct TPlatz {
        const TSimuObjekt* Objekt = nullptr;
        std::int32_t Knoten = -1;
    };
    // The object's place, or the free place where it would go. The table is at most half full,
    // so a search always ends. The start is the top bits of the address times 2^64 / golden ratio.
    std::size_t Platz(const TSimuObjekt* O) const
    {
        const std::size_t Maske = Plaetze_.size() - 1;
        std::size_t i = static_cast<std::size_t>(
            (static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(O)) * 0x9E3779B97F4A7C15ULL) >> (64 - Bits_));
        while (Plaetze_[i].Objekt != nullptr && Plaetze_[i].Objekt != O)
            i = (i + 1) & Maske;
        return i;
    }

    int Bits_;
    std::vector<TPlatz> Plaetze_;
};

TGraph BaueGraph(const tObjektListe& Liste)
{
    TGraph G;
    const std::int32_t n = Liste.Count();
    std::int32_t i = 0;
    while (i < n && !IstWertOderVentil(*Liste.HoleObjekt(i)))
        ++i;
    G.Anfang = i;
    for (; i < n && IstWertOderVentil(*Liste.HoleObjekt(i)); ++i)
        G.Objekt.push_back(Liste.HoleObjekt(i));
    TKnotenindex Knoten(G.Objekt.size());
    for (std::size_t k = 0; k < G.Objekt.size(); ++k)
        Knoten.Setze(G.Objekt[k], static_cast<std::int32_t>(k));
    G.Beginn.reserve(G.Objekt.size() + 1);
    G.Beginn.push_back(0);
    for (std::size_t k = 0; k < G.Objekt.size(); ++k) {
        const TSimuObjekt& O = *G.Objekt[k];
        const std::int32_t anzahl = std::clamp(O.AnzahlEingaenge, 0, MaxEinAusgaenge);
        for (std::int32_t e = 0; e < anzahl; ++e) {
            const auto* Pfeil = dynamic_cast<const TWirkPfeilObjekt*>(O.Eingaenge[e].Objekt);
            if (!Pfeil || !Pfeil->Quelle)
                continue;
            // Stocks and whatever is not a value or flow stand before or after this block and
            // are never waited for; an object using itself does not make the walk move either.
            const std::int32_t q = Knoten.Suche(Pfeil->Quelle);
            if (q >= 0 && q != static_cast<std::int32_t>(k))
                G.Eingabe.push_back(q);
        }
        G.Beginn.push_back(static_cast<std::int32_t>(G.Eingabe.size()));
    }
    return G;
}

bool HatZyklus(const TGraph& G)
{
    const std::size_t n = G.Objekt.size();
    std::vector<std::int32_t> Grad(n, 0);
    std::vector<std::vector<std::int32_t>> Nutzer(n);
    for (std::size_t k = 0; k < n; ++k)
        for (std::int32_t e : G.Eingaben(k)) {
            ++Grad[k];
            Nutzer[e].push_back(static_cast<std::int32_t>(k));
        }
    std::vector<std::int32_t> Bereit;
    for (std::size_t k = 0; k < n; ++k)
        if (Grad[k] == 0)
            Bereit.push_back(static_cast<std::int32_t>(k));
    std::size_t erledigt = 0;
    while (!Bereit.empty()) {
        const std::int32_t k = Bereit.back();
        Bereit.pop_back();
        ++erledigt;
        for (std::int32_t u : Nutzer[k])
            if (--Grad[u] == 0)
                Bereit.push_back(u);
    }
    return erledigt != n;
}

// Places the nodes standing at positions Von.. in an order where every node follows its inputs;
// among the nodes whose inputs are placed, the one standing first goes first. The graph must be
// free of cycles.
void OrdneTopologisch(const TGraph& G, std::vector<std::int32_t>& An, std::vector<std::int32_t>& Pos,
                      std::int32_t Von)
{
    const std::int32_t n = static_cast<std::int32_t>(An.size());
    std::vector<std::int32_t> Grad(G.Objekt.size(), 0);
    std::vector<std::vector<std::int32_t>> Nutzer(G.Objekt.size());
    for (std::int32_t p = Von; p < n; ++p) {
        const std::int32_t k = An[p];
        for (std::int32_t e : G.Eingaben(static_cast<std::size_t>(k)))
            if (Pos[e] >= Von) {
                ++Grad[k];
                Nutzer[e].push_back(k);
            }
    }
    // Min-heap of the current positions of nodes that are ready.
    std::priority_queue<std::int32_t, std::vector<std::int32_t>, std::greater<>> Bereit;
    for (std::int32_t p = Von; p < n; ++p)
        if (Grad[An[p]] == 0)
            Bereit.push(p);
    std::vector<std::int32_t> Neu;
    Neu.reserve(static_cast<std::size_t>(n - Von));
    while (!Bereit.empty()) {
        const std::int32_t k = An[Bereit.top()];
        Bereit.pop();
        Neu.push_back(k);
        for (std::int32_t u : Nutzer[k])
            if (--Grad[u] == 0)
                Bereit.push(Pos[u]);
    }
    for (std::size_t i = 0; i < Neu.size(); ++i) {
        An[static_cast<std::size_t>(Von) + i] = Neu[i];
        Pos[Neu[i]] = Von + static_cast<std::int32_t>(i);
    }
}

// Moves the objects of the list block into the order An (node numbers) with exchanges.
void UebertrageOrdnung(tObjektListe& Liste, const TGraph& G, const std::vector<std::int32_t>& An)
{
    const std::size_t n = An.size();
    std::vector<std::int32_t> Stelle(n); // node -> its current place in the list block
    std::vector<std::int32_t> Inhalt(n); // place in the list block -> node standing there
    for (std::size_t k = 0; k < n; ++k) {
        Stelle[k] = static_cast<std::int32_t>(k);
        Inhalt[k] = static_cast<std::int32_t>(k);
    }
    for (std::size_t p = 0; p < n; ++p) {
        const std::int32_t k = An[p];
        const std::int32_t q = Stelle[k];
        if (q == static_cast<std::int32_t>(p))
            continue;
        const std::int32_t anderer = Inhalt[p];
        Liste.Tausche(G.Anfang + static_cast<std::int32_t>(p), G.Anfang + q);
        Inhalt[p] = k;
        Stelle[k] = static_cast<std::int32_t>(p);
        Inhalt[q] = anderer;
        Stelle[anderer] = q;
    }
}

} // namespace

bool OrdneFuerSimulation(tObjektListe& Liste)
{
    return OrdneFuerSimulation(Liste, -1);
}

bool OrdneFuerSimulation(tObjektListe& Liste, std::int64_t Tauschbudget)
{
    Liste.SortiereStabilNach([](const TSimuObjekt& O) { return O.Art; });
    const TGraph G = BaueGraph(Liste);
    const std::int32_t n = static_cast<std::int32_t>(G.Objekt.size());
    if (Tauschbudget < 0)
        Tauschbudget = std::max<std::int64_t>(2'000'000, 32 * static_cast<std::int64_t>(n));

    std::vector<std::int32_t> An(static_cast<std::size_t>(n)); // position -> node
    std::vector<std::int32_t> Pos(static_cast<std::size_t>(n)); // node -> position
    for (std::int32_t k = 0; k < n; ++k)
        An[k] = Pos[k] = k;

    // Positions before p are settled: none of their inputs stands behind them, and an exchange
    // further back cannot change that. Looking at p again after an exchange is therefore the
    // same as walking again from the first object.
    std::int64_t Tausche = 0;
    bool ZyklusGeprueft = false;
    for (std::int32_t p = 0; p < n; ++p) {
        for (;;) {
            std::int32_t b = -1;
            for (std::int32_t e : G.Eingaben(static_cast<std::size_t>(An[p])))
                if (Pos[e] > p && Pos[e] > b)
                    b = Pos[e];
            if (b < 0)
                break;
            std::swap(An[p], An[b]);
            Pos[An[p]] = p;
            Pos[An[b]] = b;
            ++Tausche;
            if ((Tausche > MaxTauscheOhnePruefung || Tausche > Tauschbudget) && !ZyklusGeprueft) {
                ZyklusGeprueft = true;
                if (HatZyklus(G)) {
                    UebertrageOrdnung(Liste, G, An);
                    return false;
                }
            }
            if (Tausche > Tauschbudget) {
                OrdneTopologisch(G, An, Pos, p);
                UebertrageOrdnung(Liste, G, An);
                return true;
            }
        }
    }
    UebertrageOrdnung(Liste, G, An);
    return true;
}

} // namespace vorlenz
