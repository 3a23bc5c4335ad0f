// Influence arrow: initial points, the Bezier curve, drawing by inversion, marks, hit tests and
// the operations that move its end and control points.

#include "geometry/GeoUtil.h"
#include "model/Pixel.h"
#include "model/SimuObjekt.h"
#include "platform/Canvas.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace vorlenz {

namespace {

using platform::TPoint;

std::vector<TPoint> AlsVektor(std::span<const TPoint> Punkte)
{
    return std::vector<TPoint>(Punkte.begin(), Punkte.end());
}

} // namespace

bool TWirkPfeilObjekt::PasstVerbindung(const TSimuObjekt& NeueQuelle, const TSimuObjekt& NeuesZiel)
{
    return NeueQuelle.HatFreienAusgang() && NeuesZiel.HatFreienEingang();
}

// The start and end lie on the two symbols' edges, each facing the other centre. Because atan only
// returns angles between -90 and 90 degrees, the sign of dx picks the direction. Example: for an
// end 100 pixels right of the start, a = 0, c = 30 and s = 0, so P[1] = P0 + (30, 0) and P[3] = P5
// - (30, 0). P[2] and P[4] stay zero.
TWirkPfeilObjekt::TPunkte TWirkPfeilObjekt::GeradePunkte(TPoint QuellMitte, TPoint ZielMitte)
{
    TPunkte P{};
    // Start and end on the symbols' edges; the control points 30 pixels from their ends on the
    // straight line between them.
    TPoint& P0 = P[0];
    TPoint& P5 = P[5];
    P0 = Randpunkt(QuellMitte, ZielMitte);
    P5 = Randpunkt(ZielMitte, QuellMitte);
    const double dx = static_cast<double>(std::int64_t{P5.X} - P0.X);
    const double dy = static_cast<double>(std::int64_t{P5.Y} - P0.Y);
    double a;
    // A vertical line would divide by zero, so its angle is set to straight up or straight down.
    if (dx != 0)
        a = std::atan(dy / dx);
    else
        a = dy < 0 ? -std::numbers::pi / 2 : std::numbers::pi / 2;
    const std::int32_t c = Runde(30 * std::cos(a));
    const std::int32_t s = Runde(30 * std::sin(a));
    if (dx < 0) {
        P[1] = pixel::Plus(P0, -c, -s);
        P[3] = pixel::Plus(P5, c, s);
    } else {
        P[1] = pixel::Plus(P0, c, s);
        P[3] = pixel::Plus(P5, -c, -s);
    }
    return P;
}

// Equal start and end points stand for an arrow whose target is also its source. It is then shown
// as a loop built from the target's position, while the stored points stay unchanged.
TWirkPfeilObjekt::TPunkte TWirkPfeilObjekt::AnzeigePunkte() const
{
    if (Punkte[0] == Punkte[5] && Ziel) {
        // Out of the top right of the symbol, over it and back in at the top left.
        const TPoint c = Ziel->Position;
        TPunkte P{};
        P[0] = Randpunkt(c, pixel::Plus(c, 10, -30));
        P[1] = pixel::Plus(c, 30, -42);
        P[3] = pixel::Plus(c, -30, -42);
        P[5] = Randpunkt(c, pixel::Plus(c, -10, -30));
        return P;
    }
    return Punkte;
}

void TWirkPfeilObjekt::UebernimmKurve(const TWirkPfeilObjekt& Gezeichnet)
{
    Kurve = Gezeichnet.Kurve;
    Spitze = Gezeichnet.Spitze;
}

// With a missing end or no free output or input, it returns false before touching any member.
// Otherwise the arrow is registered with both objects before its points are built from their
// positions.
bool TWirkPfeilObjekt::Init(TSimuObjekt* NeueQuelle, TSimuObjekt* NeuesZiel)
{
    if (!NeueQuelle || !NeuesZiel || !PasstVerbindung(*NeueQuelle, *NeuesZiel))
        return false;
    TSimuObjekt::Init(0, 0, "Wirkpfeil");
    Quelle = NeueQuelle;
    Ziel = NeuesZiel;
    Ausgewaehlt = false;
    Quelle->VerbindeAusgang(this);
    Ziel->VerbindeEingang(this);
    Definiert = true;
    Art = ArtWirkpfeil;

    Punkte = GeradePunkte(Quelle->Position, Ziel->Position);
    return true;
}

namespace {

// The weights of the six control points at t = i / 20, each computed once by the same operations
// in the same order as a direct evaluation would use, so that the curve comes out the same to the
// last bit.
using TGewichte = std::array<std::array<double, 6>, 21>;

// Row i holds the degree-5 Bernstein weights C(5,k) t^k (1-t)^(5-k) at t = i/20. The first two
// loops give the binomial, for example 3*4*5 / (1*2*3) = 10 for k = 2. Row 0 stays zero.
TGewichte BerechneGewichte()
{
    TGewichte G{};
    for (int i = 1; i <= 20; ++i) {
        const double t = i / 20.0;
        for (int k = 0; k <= 5; ++k) {
            double b = 1;
            for (int j = k + 1; j <= 5; ++j)
                b *= j;
            for (int j = 1; j <= 5 - k; ++j)
                b /= j;
            for (int j = 0; j < k; ++j)
                b *= t;
            for (int j = 0; j < 5 - k; ++j)
                b *= (1 - t);
            G[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)] = b;
        }
    }
    return G;
}

// The table is built on the first call only and shared by every arrow.
const TGewichte& Gewichte()
{
    static const TGewichte G = BerechneGewichte();
    return G;
}

} // namespace

// Q repeats P[1] and P[3], so P[2] and P[4] are never read. K[0] is set directly because weight
// row 0 is all zero. At t = 1 only k = 5 has weight 1, so K[20] equals P[5].
TWirkPfeilObjekt::TKurve TWirkPfeilObjekt::BerechneKurve(const TPunkte& P)
{
    // Degree 5 with each inner control point taken twice.
    const std::array<TPoint, 6> Q = {P[0], P[1], P[1], P[3], P[3], P[5]};
    const TGewichte& G = Gewichte();
    TKurve K{};
    K[0] = P[0];
    for (std::size_t i = 1; i <= 20; ++i) {
        double x = 0;
        double y = 0;
        for (std::size_t k = 0; k <= 5; ++k) {
            x += G[i][k] * Q[k].X;
            y += G[i][k] * Q[k].Y;
        }
        K[i] = TPoint{Runde(x), Runde(y)};
    }
    return K;
}

// Comparing addresses swaps in the loop points only when the arrow's own Punkte are passed.
// Everything is drawn in pmNotXor, so drawing the same lines a second time removes them. Radieren
// redraws the stored Kurve and Spitze, and NeuZeichnen first clears the stored shape and then
// draws the new one. The stored shape must therefore match what is on screen.
void TWirkPfeilObjekt::ZeichnePfeil(platform::Canvas& C, const TPunkte& Gegeben, int Modus)
{
    const TPunkte P = &Gegeben == &Punkte ? AnzeigePunkte() : Gegeben;
    // Equal start and end points that are not replaced by a loop have no curve to draw.
    if (P[0] == P[5])
        return;
    C.Pen.Mode = platform::TPenMode::pmNotXor;
    C.Pen.Color = platform::clBlue;
    switch (Modus) {
    case PfeilZeichnen:
        MerkeKurve(P);
        C.Polyline(AlsVektor(Spitze));
        C.Polyline(AlsVektor(Kurve));
        break;
    case PfeilRadieren:
        C.Polyline(AlsVektor(Kurve));
        C.Polygon(AlsVektor(Spitze));
        break;
    case PfeilNeuZeichnen: {
        const TKurve Neu = BerechneKurve(P);
        C.Polygon(AlsVektor(Spitze));
        C.Polyline(AlsVektor(Kurve));
        Kurve = Neu;
        Spitze = BerechnePfeilspitze(Kurve[18].X, Kurve[18].Y, P[5].X, P[5].Y);
        C.Polyline(AlsVektor(Kurve));
        C.Polyline(AlsVektor(Spitze));
        break;
    }
    default:
        break;
    }
    C.Pen.Color = platform::clBlack;
}

void TWirkPfeilObjekt::MerkeKurve(const TPunkte& P)
{
    Kurve = BerechneKurve(P);
    Spitze = BerechnePfeilspitze(Kurve[19].X, Kurve[19].Y, P[5].X, P[5].Y);
}

// This recomputes the stored curve without drawing, for example after the points changed while
// nothing was shown. Deleted and degenerate arrows keep their old shape.
void TWirkPfeilObjekt::MerkeKurve()
{
    if (Geloescht)
        return;
    const TPunkte P = AnzeigePunkte();
    if (P[0] != P[5])
        MerkeKurve(P);
}

void TWirkPfeilObjekt::Zeichne(platform::Canvas& C)
{
    if (!Geloescht)
        ZeichnePfeil(C, Punkte, PfeilZeichnen);
}

void TWirkPfeilObjekt::Radiere(platform::Canvas& C)
{
    ZeichnePfeil(C, Punkte, PfeilRadieren);
}

// The two control-point boxes are 8 by 6 pixels and linked to their ends by dotted lines. Because
// of pmNotXor, a second call erases them.
void TWirkPfeilObjekt::ZeichneMarkierung(platform::Canvas& C)
{
    if (Geloescht)
        return;
    const TPunkte P = AnzeigePunkte();
    C.Pen.Mode = platform::TPenMode::pmNotXor;
    for (const TPoint& p : {P[1], P[3]})
        C.Rectangle(pixel::Plus(p.X, -4), pixel::Plus(p.Y, -3), pixel::Plus(p.X, 4), pixel::Plus(p.Y, 3));
    C.Pen.Style = platform::TPenStyle::psDot;
    C.MoveTo(P[0].X, P[0].Y);
    C.LineTo(P[1].X, P[1].Y);
    C.MoveTo(P[5].X, P[5].Y);
    C.LineTo(P[3].X, P[3].Y);
    C.Pen.Style = platform::TPenStyle::psSolid;
}

// The hit test reads the stored Kurve, so it is only as current as the last drawing or MerkeKurve.
// The control points count as hits only while the arrow is selected.
bool TWirkPfeilObjekt::istObjekt(platform::Canvas&, std::int32_t X, std::int32_t Y)
{
    bool Treffer = false;
    if (!Geloescht)
        for (const TPoint& k : Kurve)
            if (pixel::Nahe(X, k.X, 3) && pixel::Nahe(Y, k.Y, 3))
                Treffer = true;
    if (Ausgewaehlt)
        Treffer = Treffer || IstBezierPunkt1(X, Y) || IstBezierPunkt2(X, Y);
    return Treffer;
}

// The arrow is moved only through its ends, which the connected objects shift in VerschiebePfeile.
void TWirkPfeilObjekt::Verschiebe(std::int32_t, std::int32_t, platform::Canvas&, platform::MessageService&) {}

// Each end moves together with its neighbouring control point, so the bend near that end keeps its
// shape.
void TWirkPfeilObjekt::VerschiebeAnfang(std::int32_t dX, std::int32_t dY)
{
    Punkte[0] = pixel::Plus(Punkte[0], dX, dY);
    Punkte[1] = pixel::Plus(Punkte[1], dX, dY);
}

void TWirkPfeilObjekt::VerschiebeEnde(std::int32_t dX, std::int32_t dY)
{
    Punkte[5] = pixel::Plus(Punkte[5], dX, dY);
    Punkte[3] = pixel::Plus(Punkte[3], dX, dY);
}

// The start accepts a 5-pixel tolerance, while the end and the control points accept 3.
bool TWirkPfeilObjekt::IstAnfangspunkt(std::int32_t X, std::int32_t Y) const
{
    return pixel::Nahe(X, Punkte[0].X, 5) && pixel::Nahe(Y, Punkte[0].Y, 5);
}

bool TWirkPfeilObjekt::IstEndPunkt(std::int32_t X, std::int32_t Y) const
{
    return pixel::Nahe(X, Punkte[5].X, 3) && pixel::Nahe(Y, Punkte[5].Y, 3);
}

// The test uses the shown points, so a loop's visible handle is what gets hit.
bool TWirkPfeilObjekt::IstBezierPunkt1(std::int32_t X, std::int32_t Y) const
{
    const TPoint P1 = AnzeigePunkte()[1];
    return pixel::Nahe(X, P1.X, 3) && pixel::Nahe(Y, P1.Y, 3);
}

bool TWirkPfeilObjekt::IstBezierPunkt2(std::int32_t X, std::int32_t Y) const
{
    const TPoint P3 = AnzeigePunkte()[3];
    return pixel::Nahe(X, P3.X, 3) && pixel::Nahe(Y, P3.Y, 3);
}

// A loop takes the points it is shown with as its own before it is bent, so that it does not jump.
void TWirkPfeilObjekt::LassBiegen()
{
    Punkte = AnzeigePunkte();
}

// The start is placed again on the source's edge, facing the new control point.
void TWirkPfeilObjekt::VeraendereBezierPunkt1(platform::TPoint P)
{
    LassBiegen();
    Punkte[1] = P;
    if (Quelle)
        Punkte[0] = Randpunkt(Quelle->Position, P);
}

void TWirkPfeilObjekt::VeraendereBezierPunkt2(platform::TPoint P)
{
    LassBiegen();
    Punkte[3] = P;
    if (Ziel)
        Punkte[5] = Randpunkt(Ziel->Position, P);
}

} // namespace vorlenz
