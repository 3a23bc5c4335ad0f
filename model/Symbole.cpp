// Symbols of stocks, flows, values and clouds: drawing, selection marks, name labels, hit tests
// and moving.

#include "geometry/GeoUtil.h"
#include "model/Pixel.h"
#include "model/SimuObjekt.h"
#include "platform/Canvas.h"
#include "platform/Messages.h"

#include <algorithm>

namespace vorlenz {

namespace {

using platform::TPenMode;
using platform::TPoint;
using platform::TRect;

void SetzeBeschriftungsFont(platform::Canvas& C)
{
    C.Font.Name = "Arial";
    C.Font.Size = 8;
}

// Writes a text centred on p, as the "?" marker and the "~" of a table function stand.
void SchreibeZentriert(platform::Canvas& C, TPoint p, const std::string& Text)
{
    C.TextOut(pixel::Plus(p.X, -(C.TextWidth(Text) / 2)), pixel::Plus(p.Y, -(C.TextHeight(Text) / 2)), Text);
}

// The name label and, for an incomplete object, the "?" marker, in the given font colour.
void SchreibeBeschriftung(platform::Canvas& C, const TSimuObjekt& O, platform::TColor Farbe)
{
    SetzeBeschriftungsFont(C);
    C.Font.Color = Farbe;
    const int w = C.TextWidth(O.Name);
    C.TextOut(pixel::Plus(O.Position.X, -(w / 2)), pixel::Plus(O.Position.Y, 13), O.Name);
    if (!O.Definiert)
        SchreibeZentriert(C, O.Position, "?");
}

// Four filled blocks in pmNotXor, then the name's focus rectangle; leaves pmCopy and a white brush.
void ZeichneMarkenUndNamen(platform::Canvas& C, TSimuObjekt& O, platform::TColor Farbe,
                           const std::array<TRect, 4>& Bloecke)
{
    C.Pen.Mode = TPenMode::pmNotXor;
    C.Brush.Style = platform::TBrushStyle::bsSolid;
    C.Brush.Color = Farbe;
    for (const TRect& r : Bloecke)
        C.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
    C.Brush.Color = platform::clWhite;
    C.Pen.Style = platform::TPenStyle::psSolid;
    C.Pen.Mode = TPenMode::pmCopy;
    O.MarkiereNamen(C);
}

// The four 5-by-5 blocks diagonally outside a value's circle or a valve's circle.
std::array<TRect, 4> DiagonaleBloecke(TPoint p)
{
    auto at = [p](int a, int b, int c, int d) {
        return TRect{pixel::Plus(p.X, a), pixel::Plus(p.Y, b), pixel::Plus(p.X, c), pixel::Plus(p.Y, d)};
    };
    return {at(-9, -9, -14, -14), at(9, -9, 14, -14), at(-9, 9, -14, 14), at(9, 9, 14, 14)};
}

bool ImQuadrat12(const TSimuObjekt& O, std::int32_t X, std::int32_t Y)
{
    return pixel::Nahe(X, O.Position.X, 12) && pixel::Nahe(Y, O.Position.Y, 12);
}

} // namespace

// ---- name label (all objects) -----------------------------------------------------------------

void TSimuObjekt::SchreibeNamen(platform::Canvas& C)
{
    SchreibeBeschriftung(C, *this, platform::clBlack);
}

void TSimuObjekt::LoescheNamen(platform::Canvas& C)
{
    SchreibeBeschriftung(C, *this, platform::clWhite);
}

platform::TRect TSimuObjekt::getPositionNamen(platform::Canvas& C)
{
    SetzeBeschriftungsFont(C);
    const int w = C.TextWidth(Name);
    TRect r;
    r.Left = pixel::Plus(Position.X, -std::int64_t{w / 2} - 1);
    r.Top = pixel::Plus(Position.Y, 13);
    r.Right = pixel::Plus(r.Left, std::int64_t{w} + 2);
    r.Bottom = pixel::Plus(Position.Y, 26);
    return r;
}

void TSimuObjekt::MarkiereNamen(platform::Canvas& C)
{
    C.DrawFocusRect(getPositionNamen(C));
}

bool TSimuObjekt::istNamen(platform::Canvas& C, std::int32_t X, std::int32_t Y)
{
    // The label's rows do not depend on its text: a hit test over thousands of objects rules out
    // most of them without measuring their names.
    if (Y < pixel::Plus(Position.Y, 13) || Y >= pixel::Plus(Position.Y, 26))
        return false;
    return platform::PtInRect(getPositionNamen(C), TPoint{X, Y});
}

void TSimuObjekt::Radiere(platform::Canvas& C)
{
    C.Pen.Mode = TPenMode::pmNotXor;
    Zeichne(C);
    LoescheNamen(C);
}

// ---- moving: the common form ------------------------------------------------------------------

void TSimuObjekt::VerschiebeSelbst(std::int32_t dX, std::int32_t dY)
{
    Position = pixel::Plus(Position, dX, dY);
    SetzeRahmen();
    VerschiebePfeile(dX, dY);
}

void TSimuObjekt::VerschiebePfeile(std::int32_t dX, std::int32_t dY)
{
    const std::int32_t nEin = std::clamp<std::int32_t>(AnzahlEingaenge, 0, MaxEinAusgaenge);
    for (std::int32_t i = 0; i < nEin; ++i)
        if (auto* a = dynamic_cast<TWirkPfeilObjekt*>(Eingaenge[static_cast<std::size_t>(i)].Objekt))
            a->VerschiebeEnde(dX, dY);
    const std::int32_t nAus = std::clamp<std::int32_t>(AnzahlAusgaenge, 0, MaxEinAusgaenge);
    for (std::int32_t i = 0; i < nAus; ++i)
        if (auto* a = dynamic_cast<TWirkPfeilObjekt*>(Ausgaenge[static_cast<std::size_t>(i)].Objekt))
            a->VerschiebeAnfang(dX, dY);
}

void TSimuObjekt::Verschiebe(std::int32_t dX, std::int32_t dY, platform::Canvas&, platform::MessageService&)
{
    VerschiebeSelbst(dX, dY);
}

// ---- stock ------------------------------------------------------------------------------------

void TZustandObjekt::Zeichne(platform::Canvas& C)
{
    C.Pen.Color = platform::clBlue;
    C.Rectangle(Rahmen.Left, Rahmen.Top, Rahmen.Right, Rahmen.Bottom);
    C.Pen.Color = platform::clBlack;
    SchreibeNamen(C);
}

void TZustandObjekt::ZeichneMarkierung(platform::Canvas& C)
{
    const std::int32_t X = Position.X, Y = Position.Y;
    const std::int32_t L = pixel::Plus(X, -(Breite / 2)), R = pixel::Plus(X, Breite / 2);
    const std::int32_t T = pixel::Plus(Y, -(Hoehe / 2)), B = pixel::Plus(Y, Hoehe / 2);
    auto r = [](std::int32_t x1, std::int64_t dx1, std::int32_t y1, std::int64_t dy1, std::int64_t dx2,
                std::int64_t dy2) {
        return TRect{pixel::Plus(x1, dx1), pixel::Plus(y1, dy1), pixel::Plus(x1, dx2), pixel::Plus(y1, dy2)};
    };
    ZeichneMarkenUndNamen(C, *this, platform::clBlue,
                          {r(L, 1, T, 1, 6, 5), r(R, -1, T, 1, -6, 5), r(L, 1, B, -1, 6, -5), r(R, -1, B, -1, -6, -5)});
}

bool TZustandObjekt::istObjekt(platform::Canvas& C, std::int32_t X, std::int32_t Y)
{
    return platform::PtInRect(Rahmen, TPoint{X, Y}) || istNamen(C, X, Y);
}

bool TVentilObjekt::WirdVonListeVerschoben() const
{
    return !Ausgewaehlt && Quelle && Ziel && Quelle->Art == ArtZustand && Ziel->Art == ArtZustand &&
           Quelle->Ausgewaehlt && Ziel->Ausgewaehlt;
}

void TZustandObjekt::Verschiebe(std::int32_t dX, std::int32_t dY, platform::Canvas& C, platform::MessageService& M)
{
    // Selected flows are moved by the list itself, and so are flows whose both ends are selected
    // stocks: moved here by each end, they would travel twice the offset.
    auto bewege = [&](const TVerbindungen5& Fluesse, std::int32_t Anzahl) {
        const auto Kopie = Fluesse;
        const std::int32_t n = std::clamp<std::int32_t>(Anzahl, 0, MaxFluesse);
        for (std::int32_t i = 0; i < n; ++i) {
            auto* v = dynamic_cast<TVentilObjekt*>(Kopie[static_cast<std::size_t>(i)].Objekt);
            if (v && v->Art == ArtVentil && !v->Ausgewaehlt && !v->WirdVonListeVerschoben())
                v->Verschiebe(dX, dY, C, M);
        }
    };
    bewege(Zufluesse, AnzahlZufluesse);
    bewege(Abfluesse, AnzahlAbfluesse);
    VerschiebeSelbst(dX, dY);
}

// ---- value ------------------------------------------------------------------------------------

void TWertObjekt::Zeichne(platform::Canvas& C)
{
    if (AnzahlEingaenge == 0)
        C.Pen.Color = platform::clRed;
    C.Ellipse(Rahmen.Left, Rahmen.Top, Rahmen.Right, Rahmen.Bottom);
    // The "~" in the label font and in black: in whatever font was set last (white after a label
    // was erased) it could come out invisible.
    if (IstTabelle)
        SchreibeTilde(C, platform::clBlack);
    C.Pen.Color = platform::clBlack;
    SchreibeNamen(C);
}

void TWertObjekt::Radiere(platform::Canvas& C)
{
    TSimuObjekt::Radiere(C);
    // Text does not invert: the "~" goes the way the name goes, written in white.
    if (IstTabelle)
        SchreibeTilde(C, platform::clWhite);
}

void TWertObjekt::SchreibeTilde(platform::Canvas& C, platform::TColor Farbe)
{
    SetzeBeschriftungsFont(C);
    C.Font.Color = Farbe;
    SchreibeZentriert(C, Position, "~");
}

void TWertObjekt::ZeichneMarkierung(platform::Canvas& C)
{
    ZeichneMarkenUndNamen(C, *this, platform::clRed, DiagonaleBloecke(Position));
}

bool TWertObjekt::istObjekt(platform::Canvas& C, std::int32_t X, std::int32_t Y)
{
    return ImQuadrat12(*this, X, Y) || istNamen(C, X, Y);
}

// ---- flow -------------------------------------------------------------------------------------

void TVentilObjekt::Zeichne(platform::Canvas& C)
{
    if (Quelle && Ziel) {
        if (Quelle->Art == ArtWolke)
            ZeichneRohrVonWolke(C, Quelle->Rahmen, Ziel->Rahmen, VentilPunkt);
        if (Ziel->Art == ArtWolke)
            ZeichneRohrZuWolke(C, Quelle->Rahmen, Ziel->Rahmen, VentilPunkt);
        if (Quelle->Art == ArtZustand && Ziel->Art == ArtZustand)
            ZeichneRohrZwischen(C, Quelle->Rahmen, Ziel->Rahmen, VentilPunkt);
    }
    ZeichneVentil(C, VentilPunkt.X, VentilPunkt.Y);
    SchreibeNamen(C);
}

void TVentilObjekt::ZeichneMarkierung(platform::Canvas& C)
{
    ZeichneMarkenUndNamen(C, *this, platform::clBlack, DiagonaleBloecke(Position));
}

bool TVentilObjekt::istObjekt(platform::Canvas& C, std::int32_t X, std::int32_t Y)
{
    return ImQuadrat12(*this, X, Y) || istNamen(C, X, Y);
}

void TVentilObjekt::Verschiebe(std::int32_t dX, std::int32_t dY, platform::Canvas& C, platform::MessageService& M)
{
    Position = pixel::Plus(Position, dX, dY);
    VentilPunkt = pixel::Plus(VentilPunkt, dX, dY);
    // A cloud at one end follows when the other end moves along (is selected); otherwise it is
    // mirrored at the valve, on the pipe's height.
    auto fuehreWolke = [&](TSimuObjekt& Wolke, const TSimuObjekt& Gegenueber) {
        if (Gegenueber.Ausgewaehlt)
            Wolke.Verschiebe(dX, dY, C, M);
        else
            Wolke.SetPosition(C, pixel::Saettige(2 * std::int64_t{VentilPunkt.X} - Gegenueber.Position.X),
                              VentilPunkt.Y);
    };
    if (Quelle && Ziel && Quelle->Art == ArtWolke) {
        fuehreWolke(*Quelle, *Ziel);
    } else if (Quelle && Ziel && Ziel->Art == ArtWolke) {
        fuehreWolke(*Ziel, *Quelle);
    } else if (Quelle && Ziel && Quelle->Art == ArtZustand && Ziel->Art == ArtZustand) {
        const std::int32_t s = Quelle->Position.X, t = Ziel->Position.X, v = VentilPunkt.X;
        if (s < v && t < v)
            VentilPunkt.X = pixel::Plus(std::max(s, t), -20);
        else if (s > v && t > v)
            VentilPunkt.X = pixel::Plus(std::min(s, t), 20);
        Position.X = VentilPunkt.X;
    } else {
        M.SystemMessageBox("Verschiebe Ventile!", "Interner Fehler");
    }
    Rahmen = pixel::Box(Position, 40, 30);
    VerschiebePfeile(dX, dY);
}

// ---- cloud ------------------------------------------------------------------------------------

void TWolkeObjekt::Zeichne(platform::Canvas& C)
{
    if (!Geloescht)
        ZeichneWolke(C, Position.X, Position.Y);
}

void TWolkeObjekt::ZeichneMarkierung(platform::Canvas&) {}

bool TWolkeObjekt::istObjekt(platform::Canvas&, std::int32_t, std::int32_t)
{
    return false;
}

void TWolkeObjekt::Verschiebe(std::int32_t dX, std::int32_t dY, platform::Canvas&, platform::MessageService&)
{
    Position = pixel::Plus(Position, dX, dY);
    Rahmen = pixel::Box(Position, 18, 18);
}

void TWolkeObjekt::SetPosition(platform::Canvas& C, std::int32_t X, std::int32_t Y)
{
    Radiere(C);
    Position = TPoint{X, Y};
    Rahmen = pixel::Box(Position, 18, 18);
    Zeichne(C);
}

} // namespace vorlenz
