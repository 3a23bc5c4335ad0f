/*
 * Holds the table-function editor's copy of a value's points and bounds, and turns presses, drags
 * and typed texts into changes of that copy. SetzeObjekt loads the copy from a value. Klick,
 * Ziehe, SetzeWert, SetzeGrenze and SetzeAnzahl change only the copy and set Geaendert_. Speichere
 * checks bounds, order and name, then writes the copy back into the value. The picture is ten grid
 * cells of Spaltenbreite by Zeilenhoehe, and Bildpunkt is the one mapping that both drawing and
 * clicking use, with the lower output bound at the bottom. Refusals are reported through the
 * message service and return false.
 */
#include "editor/TabEdit.h"

#include "editor/ObjektPruefung.h"
#include "geometry/GeoUtil.h"
#include "model/ObjektListe.h"
#include "model/SimuObjekt.h"
#include "platform/Canvas.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "platform/Win1252.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vorlenz {

namespace {

// Points far outside the bounds (a file may hold them) are drawn off the picture; the limit keeps
// the pixel arithmetic inside the integer range.
constexpr double PixelGrenze = 1'000'000;

// Turns a fraction of a length into pixels, rounded by Runde: 0.5 of 280 gives 140. A NaN product
// gives 0, and anything beyond the limit is clamped to it.
int Pixel(double anteil, int laenge)
{
    const double p = anteil * laenge;
    if (std::isnan(p))
        return 0;
    return Runde(std::clamp(p, -PixelGrenze, PixelGrenze));
}

// Where v lies between min and max, 0 at min and 1 at max; 0 when there is no range.
double Anteil(double v, double min, double max)
{
    // For example 15 in 0..10 gives 1.5, so points outside the bounds map outside the picture
    // rather than being clamped here.
    return max == min ? 0.0 : (v - min) / (max - min);
}

} // namespace

TTabEditKern::TTabEditKern(tObjektListe& objekte, platform::MessageService& messages)
    : Objekte_(objekte), Messages_(messages)
{
}

std::string TTabEditKern::Zahl(double wert)
{
    // Fixed format, precision 6, two digits; LiesZahl compares typed text with exactly this
    // string, so both sides depend on the same formatting.
    return platform::FloatToStrF(wert, platform::TFloatFormat::ffFixed, 6, 2);
}

bool TTabEditKern::ObjektVorhanden() const
{
    // The stored pointer alone is not enough: the value may have been removed from the list since
    // SetzeObjekt, so it is looked up again.
    return Objekt_ && Objekte_.IndexOf(Objekt_) >= 0;
}

void TTabEditKern::SetzeObjekt(TWertObjekt& wert)
{
    // Loading resets the change flag, the grabbed point and the cell size, so nothing from a
    // previous value carries over.
    Objekt_ = &wert;
    Geaendert_ = false;
    Gegriffen_ = -1;
    Spaltenbreite = 28;
    Zeilenhoehe = 23;
    XMin = wert.TabXMin;
    XMax = wert.TabXMax;
    YMin = wert.TabYMin;
    YMax = wert.TabYMax;

    XBeschriftung = "Zeit";
    // The label becomes the name of the source of the value's only input, when that input is an
    // arrow with a source. It stays "Zeit" for zero or several inputs. Speichere builds the
    // equation text from it.
    if (wert.AnzahlEingaenge == 1)
        if (auto* pfeil = dynamic_cast<TWirkPfeilObjekt*>(wert.Eingaenge[0].Objekt); pfeil && pfeil->Quelle)
            XBeschriftung = pfeil->Quelle->Name;

    Punkte = wert.Tabelle;
    // With bounds 0..10 the eleven default points lie at X = 0, 1, ..., 10, all at YMin.
    if (Punkte.empty())
        for (int i = 0; i < TabellenPunkte; ++i)
            Punkte.push_back(TPunkt{XMin + (XMax - XMin) * i / (TabellenPunkte - 1), YMin});
}

platform::TPoint TTabEditKern::Bildpunkt(int i) const
{
    const TPunkt& p = Punkte[static_cast<std::size_t>(i)];
    const int h = Bildhoehe();
    // Screen Y grows downwards, so the output fraction is flipped. With Bildhoehe 230 a point at
    // YMin lands on row 229, and one halfway lands on 230 - 115 - 1 = 114.
    return platform::TPoint{Pixel(Anteil(p.X, XMin, XMax), Bildbreite()), h - Pixel(Anteil(p.Y, YMin, YMax), h) - 1};
}

void TTabEditKern::Zeichne(platform::Canvas& c) const
{
    c.Pen.Mode = platform::TPenMode::pmCopy;
    c.Brush.Style = platform::TBrushStyle::bsSolid;
    c.Brush.Color = platform::clWhite;
    // The whole picture is cleared first, so nothing of a previous curve remains.
    c.FillRect(platform::TRect{0, 0, Bildbreite(), Bildhoehe()});
    ZeichneGitter(c);
    ZeichneKurve(c);
}

void TTabEditKern::ZeichneGitter(platform::Canvas& c) const
{
    c.Pen.Color = platform::clGreen;
    c.Pen.Style = platform::TPenStyle::psDot;
    c.Pen.Width = 1;
    // Nine inner lines each way split the picture into its ten cells; the outer edges get no line.
    for (int i = 1; i <= 9; ++i) {
        c.MoveTo(0, i * Zeilenhoehe);
        c.LineTo(Bildbreite(), i * Zeilenhoehe);
    }
    for (int i = 1; i <= 9; ++i) {
        c.MoveTo(i * Spaltenbreite, 0);
        c.LineTo(i * Spaltenbreite, Bildhoehe());
    }
}

// The curve, and a small square on every point so that one sees what can be dragged.
void TTabEditKern::ZeichneKurve(platform::Canvas& c) const
{
    c.Pen.Color = platform::clBlue;
    c.Pen.Style = platform::TPenStyle::psSolid;
    c.Pen.Width = 1;
    std::vector<platform::TPoint> kurve;
    for (int i = 0; i < static_cast<int>(Punkte.size()); ++i)
        kurve.push_back(Bildpunkt(i));
    c.Polyline(kurve);
    c.Brush.Color = platform::clBlue;
    for (const platform::TPoint& p : kurve)
        c.Rectangle(p.X - 2, p.Y - 2, p.X + 3, p.Y + 3);
    c.Brush.Color = platform::clWhite;
}

void TTabEditKern::SetzeHoehe(int i, int y)
{
    // Height becomes whole percent of the output range, measured from the bottom. With Bildhoehe
    // 230, y = 0 gives 100 (YMax), y = 115 gives 50 and y = 230 gives 0 (YMin). Presses above or
    // below the picture are clamped to those ends.
    const int prozent = std::clamp(100 - Runde(static_cast<double>(y) / Bildhoehe() * 100.0), 0, 100);
    Punkte[static_cast<std::size_t>(i)].Y = YMin + (YMax - YMin) * prozent / 100.0;
    Geaendert_ = true;
}

int TTabEditKern::Klick(int x, int y)
{
    if (Punkte.empty())
        return -1;
    // The nearest column; of two equally near the right one, as a click halfway between two
    // columns of the grid takes the right one.
    int beste = 0;
    // Ties go to the later index because of <=: with columns at 0 and 28, a press at x = 14 takes
    // point 1. Distances are taken in long long, so large pixel values cannot overflow.
    for (int i = 1; i < static_cast<int>(Punkte.size()); ++i)
        if (std::abs(static_cast<long long>(Bildpunkt(i).X) - x) <=
            std::abs(static_cast<long long>(Bildpunkt(beste).X) - x))
            beste = i;
    Gegriffen_ = beste;
    // The grabbed point is set at once, so a press without a drag already moves it.
    SetzeHoehe(beste, y);
    return beste;
}

void TTabEditKern::Ziehe(int y)
{
    // A grab counts only while its index lies inside the list, since SetzeAnzahl can shrink the
    // list between a press and a move.
    if (Gegriffen_ >= 0 && Gegriffen_ < static_cast<int>(Punkte.size()))
        SetzeHoehe(Gegriffen_, y);
}

// A text equal to how `alt` is shown stands for `alt` itself, so that leaving a field untouched
// does not round the value to two decimals.
bool TTabEditKern::LiesZahl(const std::string& text, double alt, double& wert)
{
    if (text == Zahl(alt)) {
        wert = alt;
        return true;
    }
    // A text that does not parse, or that gives infinity or NaN, is refused with a message.
    if (platform::TryStrToFloat(text, wert) && std::isfinite(wert))
        return true;
    Messages_.MessageDlg(TextFehlerhafteZahl, platform::TMsgDlgType::mtError, platform::mbOK);
    return false;
}

double& TTabEditKern::Grenze(TGrenze grenze)
{
    // Maps the enum onto the field it names, so SetzeGrenze reads and writes the same double;
    // YMax, and any other value, falls through to YMax.
    switch (grenze) {
    case TGrenze::XMin: return XMin;
    case TGrenze::XMax: return XMax;
    case TGrenze::YMin: return YMin;
    case TGrenze::YMax: break;
    }
    return YMax;
}

bool TTabEditKern::SetzeGrenze(TGrenze grenze, const std::string& text)
{
    double& feld = Grenze(grenze);
    double neu = 0;
    if (!LiesZahl(text, feld, neu))
        return false;
    // An unchanged bound returns early, leaving the points and the change flag untouched.
    if (neu == feld)
        return true;
    const bool x = grenze == TGrenze::XMin || grenze == TGrenze::XMax;
    const double altMin = x ? XMin : YMin;
    const double altMax = x ? XMax : YMax;
    const double neuMin = (grenze == TGrenze::XMin || grenze == TGrenze::YMin) ? neu : altMin;
    const double neuMax = (grenze == TGrenze::XMax || grenze == TGrenze::YMax) ? neu : altMax;
    // Written as !(min < max), so an equal pair is refused too.
    if (!(neuMin < neuMax)) {
        Messages_.MessageDlg(x ? TextXGrenzen : TextYGrenzen, platform::TMsgDlgType::mtError, platform::mbOK);
        return false;
    }
    // The points keep their place in the picture: their values follow the range.
    for (TPunkt& p : Punkte) {
        double& v = x ? p.X : p.Y;
        // Each coordinate keeps its fraction of the range: moving X from 0..10 to 0..20 takes a
        // point at 5 (fraction 0.5) to 10.
        v = neuMin + (neuMax - neuMin) * Anteil(v, altMin, altMax);
    }
    feld = neu;
    Geaendert_ = true;
    return true;
}

bool TTabEditKern::SetzeWert(int i, TSpalte spalte, const std::string& text)
{
    if (i < 0 || i >= static_cast<int>(Punkte.size()))
        return false;
    TPunkt& p = Punkte[static_cast<std::size_t>(i)];
    double& feld = spalte == TSpalte::Eingang ? p.X : p.Y;
    double neu = 0;
    if (!LiesZahl(text, feld, neu))
        return false;
    // Any difference, even one far below the two shown decimals, marks the table changed; the
    // ascending check in Speichere runs only then.
    if (neu != feld)
        Geaendert_ = true;
    feld = neu;
    return true;
}

void TTabEditKern::SetzeAnzahl(int anzahl)
{
    // Counts outside 2..101 are clamped, so anzahl - 1 below is never zero. The count the list
    // already has keeps the points as they are.
    anzahl = std::clamp(anzahl, MinTabellenPunkte, MaxTabellenPunkte);
    if (anzahl == static_cast<int>(Punkte.size()))
        return;
    TPunktListe neu;
    for (int i = 0; i < anzahl; ++i) {
        const double x = XMin + (XMax - XMin) * i / (anzahl - 1);
        // Each new point takes the value that TabellenWert gives for x on the current points.
        // Going from 11 to 3 points over 0..10 places them at 0, 5 and 10.
        neu.push_back(TPunkt{x, TabellenWert(Punkte, x)});
    }
    Punkte = std::move(neu);
    Geaendert_ = true;
}

bool TTabEditKern::Speichere(const std::string& nameUtf8, const std::string& xMinText, const std::string& xMaxText,
                             const std::string& yMinText, const std::string& yMaxText)
{
    // A value deleted meanwhile returns true so the window closes; nothing is written.
    if (!ObjektVorhanden()) {
        Messages_.MessageDlg(TextWertNichtMehrDa, platform::TMsgDlgType::mtError, platform::mbOK);
        return true;
    }
    // Bounds typed but not yet taken (the field was not left) count as typed.
    if (!SetzeGrenze(TGrenze::XMin, xMinText) || !SetzeGrenze(TGrenze::XMax, xMaxText) ||
        !SetzeGrenze(TGrenze::YMin, yMinText) || !SetzeGrenze(TGrenze::YMax, yMaxText))
        return false;
    // The four bounds above are taken in the order XMin, XMax, YMin, YMax, each against its
    // partner as it stands at that moment. This check looks at both pairs once all four are in.
    if (!(XMin < XMax) || !(YMin < YMax)) {
        Messages_.MessageDlg(!(XMin < XMax) ? TextXGrenzen : TextYGrenzen, platform::TMsgDlgType::mtError,
                             platform::mbOK);
        return false;
    }
    // The table function reads its points in order; a table that was edited must ascend.
    if (Geaendert_ && std::adjacent_find(Punkte.begin(), Punkte.end(),
                                         [](const TPunkt& a, const TPunkt& b) { return b.X < a.X; }) != Punkte.end()) {
        // Equal neighbouring inputs pass, because only a strictly smaller successor is refused. A
        // table that was not touched is stored as it was read, without this check.
        Messages_.MessageDlg(TextEingaengeAufsteigend, platform::TMsgDlgType::mtError, platform::mbOK);
        return false;
    }
    TWertObjekt& wert = *Objekt_;
    // A character reported by FindeFremdesZeichen (a position other than npos) refuses the name
    // before any conversion.
    if (const TZeichenFund f = FindeFremdesZeichen(nameUtf8); f.Utf16Position != std::string::npos) {
        Messages_.MessageDlg(TextZeichenImNamen(f.Zeichen), platform::TMsgDlgType::mtError, platform::mbOK);
        return false;
    }
    std::string name;
    // The name is converted to Windows-1252 and then cut to MaxNamenLaenge bytes of that encoding.
    platform::Utf8ToWin1252(nameUtf8, name);
    if (name.size() > MaxNamenLaenge)
        name.resize(MaxNamenLaenge);
    if (!PruefeNamen(wert, name, Objekte_, Messages_))
        return false;
    // UebertrageNamen takes the old name from wert.Name, so it has to run before the assignment
    // below.
    if (name != wert.Name)
        UebertrageNamen(wert, wert.Name, name);

    wert.Name = name;
    wert.IstTabelle = true;
    wert.TabXMin = XMin;
    wert.TabXMax = XMax;
    wert.TabYMin = YMin;
    wert.TabYMax = YMax;
    wert.Gleichung = "Tabelle(" + XBeschriftung + ")";
    wert.Definiert = true;
    wert.Tabelle = Punkte;
    // After storing, the editor counts as unchanged again.
    Geaendert_ = false;
    return true;
}

} // namespace vorlenz
