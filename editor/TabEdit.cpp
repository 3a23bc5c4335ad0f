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

namespace vorlenz {

namespace {

// Heights far outside 0..100 come only from a table whose points lie outside its own bounds; the
// limit keeps the pixel arithmetic of the curve inside the integer range.
constexpr int HoehenGrenze = 1'000'000;

int Prozent(double wert, double min, double max)
{
    if (max == min)
        return 0;
    const double p = (wert - min) / (max - min) * 100.0;
    if (std::isnan(p))
        return 0;
    return std::clamp(Runde(p), -HoehenGrenze, HoehenGrenze);
}

double LiesZeile(const std::string& text)
{
    double wert = 0;
    // The rows are the editor's own formatting; only a non-finite number from a damaged file
    // reads back as nothing, and then counts as 0.
    platform::TryStrToFloat(text, wert);
    return wert;
}

} // namespace

TTabEditKern::TTabEditKern(tObjektListe& objekte, platform::MessageService& messages)
    : Objekte_(objekte), Messages_(messages)
{
}

std::string TTabEditKern::Zahl(double wert)
{
    return platform::FloatToStrF(wert, platform::TFloatFormat::ffFixed, 6, 2);
}

bool TTabEditKern::ObjektVorhanden() const
{
    return Objekt_ && Objekte_.IndexOf(Objekt_) >= 0;
}

void TTabEditKern::SetzeObjekt(TWertObjekt& wert)
{
    Objekt_ = &wert;
    Spaltenbreite = 28;
    Zeilenhoehe = 23;
    Hoehen.fill(0);
    Eingaenge.clear();
    Ausgaenge.clear();
    XMin = wert.TabXMin;
    XMax = wert.TabXMax;
    YMin = wert.TabYMin;
    YMax = wert.TabYMax;

    XBeschriftung = "Zeit";
    if (wert.AnzahlEingaenge == 1)
        if (auto* pfeil = dynamic_cast<TWirkPfeilObjekt*>(wert.Eingaenge[0].Objekt); pfeil && pfeil->Quelle)
            XBeschriftung = pfeil->Quelle->Name;

    const std::size_t punkte = std::min<std::size_t>(wert.Tabelle.size(), TabellenPunkte);
    for (int i = 0; i < TabellenPunkte; ++i) {
        if (static_cast<std::size_t>(i) < punkte) {
            const TPunkt& p = wert.Tabelle[static_cast<std::size_t>(i)];
            Eingaenge.push_back(Zahl(p.X));
            Ausgaenge.push_back(Zahl(p.Y));
            Hoehen[static_cast<std::size_t>(i)] = Prozent(p.Y, YMin, YMax);
        } else {
            // A new table; also the rows a damaged file left without a point.
            Eingaenge.push_back(Zahl(i));
            Ausgaenge.push_back(Zahl(0));
        }
    }
}

void TTabEditKern::Zeichne(platform::Canvas& c) const
{
    c.Pen.Mode = platform::TPenMode::pmCopy;
    c.Brush.Style = platform::TBrushStyle::bsSolid;
    c.Brush.Color = platform::clWhite;
    c.FillRect(platform::TRect{0, 0, Bildbreite(), Bildhoehe()});
    ZeichneGitter(c);
    ZeichneKurve(c);
}

void TTabEditKern::ZeichneGitter(platform::Canvas& c) const
{
    c.Pen.Color = platform::clGreen;
    c.Pen.Style = platform::TPenStyle::psDot;
    c.Pen.Width = 1;
    for (int i = 1; i <= 9; ++i) {
        c.MoveTo(0, i * Zeilenhoehe);
        c.LineTo(Bildbreite(), i * Zeilenhoehe);
    }
    for (int i = 1; i <= 9; ++i) {
        c.MoveTo(i * Spaltenbreite, 0);
        c.LineTo(i * Spaltenbreite, Bildhoehe());
    }
}

void TTabEditKern::ZeichneKurve(platform::Canvas& c) const
{
    c.Pen.Color = platform::clBlue;
    c.Pen.Style = platform::TPenStyle::psSolid;
    c.Pen.Width = 1;
    const int h = Bildhoehe();
    std::vector<platform::TPoint> punkte;
    for (int i = 0; i < TabellenPunkte; ++i) {
        const double anteil = Hoehen[static_cast<std::size_t>(i)] / 100.0 * h;
        punkte.push_back(platform::TPoint{i * Spaltenbreite, h - Runde(anteil) - 1});
    }
    c.Polyline(punkte);
}

int TTabEditKern::Klick(int x, int y)
{
    const int i = std::clamp((x + Spaltenbreite / 2) / Spaltenbreite, 0, TabellenPunkte - 1);
    const int p = 100 - Runde(static_cast<double>(y) / Bildhoehe() * 100.0);
    Hoehen[static_cast<std::size_t>(i)] = std::clamp(p, 0, 100);
    return i;
}

std::string TTabEditKern::Ausgang(int i) const
{
    return Zahl(YMin + (YMax - YMin) * Hoehen[static_cast<std::size_t>(i)] / 100.0);
}

bool TTabEditKern::LiesGrenze(const std::string& text, double& wert)
{
    if (platform::TryStrToFloat(text, wert))
        return true;
    Messages_.MessageDlg(TextFehlerhafteZahl, platform::TMsgDlgType::mtError, platform::mbOK);
    return false;
}

bool TTabEditKern::AktualisiereAusgang(int i, const std::string& yMinText, const std::string& yMaxText)
{
    if (i < 0 || i >= TabellenPunkte || !LiesGrenze(yMinText, YMin) || !LiesGrenze(yMaxText, YMax))
        return false;
    if (Ausgaenge.size() == TabellenPunkte)
        Ausgaenge[static_cast<std::size_t>(i)] = Ausgang(i);
    return true;
}

bool TTabEditKern::CalculateAll(const std::string& xMinText, const std::string& xMaxText,
                                const std::string& yMinText, const std::string& yMaxText)
{
    if (!LiesGrenze(xMinText, XMin) || !LiesGrenze(xMaxText, XMax) || !LiesGrenze(yMinText, YMin) ||
        !LiesGrenze(yMaxText, YMax))
        return false;
    Eingaenge.clear();
    Ausgaenge.clear();
    for (int i = 0; i < TabellenPunkte; ++i) {
        Ausgaenge.push_back(Ausgang(i));
        Eingaenge.push_back(Zahl((XMax - XMin) * i / 10.0 + XMin));
    }
    return true;
}

bool TTabEditKern::Speichere(const std::string& nameUtf8)
{
    if (!ObjektVorhanden()) {
        Messages_.MessageDlg(TextWertNichtMehrDa, platform::TMsgDlgType::mtError, platform::mbOK);
        return true;
    }
    TWertObjekt& wert = *Objekt_;
    if (const TZeichenFund f = FindeFremdesZeichen(nameUtf8); f.Utf16Position != std::string::npos) {
        Messages_.MessageDlg(TextZeichenImNamen(f.Zeichen), platform::TMsgDlgType::mtError, platform::mbOK);
        return false;
    }
    std::string name;
    platform::Utf8ToWin1252(nameUtf8, name);
    if (name.size() > MaxNamenLaenge)
        name.resize(MaxNamenLaenge);
    if (!PruefeNamen(wert, name, Objekte_, Messages_))
        return false;
    if (name != wert.Name)
        UebertrageNamen(wert, wert.Name, name);

    wert.Name = name;
    wert.IstTabelle = true;
    wert.TabXMin = XMin;
    wert.TabXMax = XMax;
    wert.TabYMin = YMin;
    wert.TabYMax = YMax;
    wert.Gleichung = ("Tabelle(" + XBeschriftung + ")").substr(0, MaxGleichungLaenge);
    wert.Definiert = true;
    TPunktListe punkte;
    for (std::size_t i = 0; i < TabellenPunkte; ++i) {
        const double x = i < Eingaenge.size() ? LiesZeile(Eingaenge[i]) : 0.0;
        const double y = i < Ausgaenge.size() ? LiesZeile(Ausgaenge[i]) : 0.0;
        punkte.push_back(TPunkt{x, y});
    }
    wert.Tabelle = std::move(punkte);
    Eingaenge.clear();
    Ausgaenge.clear();
    return true;
}

} // namespace vorlenz
