#include "editor/Modelleditor.h"

#include "editor/Namensregeln.h"
#include "editor/ObjektEditorHost.h"
#include "editor/Pfeilregeln.h"
#include "geometry/GeoUtil.h"
#include "model/ObjektListe.h"
#include "model/SimuObjekt.h"
#include "platform/Win1252.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>

namespace vorlenz {

using platform::TPenMode;
using platform::TPoint;
using platform::TRect;

namespace {

TRect Quadrat(TPoint p, int r)
{
    return TRect{p.X - r, p.Y - r, p.X + r, p.Y + r};
}

} // namespace

TModelleditorKern::TModelleditorKern(tObjektListe& objekte, platform::Canvas& canvas,
                                     platform::MessageService& messages, ModelleditorHost& host)
    : Objekte(objekte), Bild(canvas), Aufzeichnung(canvas), Canvas(canvas.CanClip() ? Aufzeichnung : canvas),
      Messages(messages), Host(host)
{
    // The model draws on the editor's drawing area.
    Objekte.SetzeCanvas(Canvas);
    Kacheln.Reset(FBreite, FHoehe);
}

TModelleditorKern::~TModelleditorKern()
{
    // The recording canvas goes with the editor; the list keeps drawing on the picture.
    if (&Objekte.Canvas() == &Aufzeichnung)
        Objekte.SetzeCanvas(Bild);
}

std::string TModelleditorKern::NeuerName()
{
    // A model read from a file may hold default names already; a second object of the same name
    // would be unreachable for the equations, so taken numbers are passed over.
    for (;;) {
        std::string zahl = std::to_string(FNamenZaehler);
        if (zahl.size() > 5)
            zahl.resize(5);
        ++FNamenZaehler;
        std::string name = "namenlos_" + zahl;
        if (!NameBelegt(Objekte, name) || FNamenZaehler > 99999)
            return name;
    }
}

void TModelleditorKern::WerkzeugClick(int werkzeug)
{
    if (werkzeug < WerkzeugNormal || werkzeug > WerkzeugZustandsaenderung)
        return;
    FWerkzeug = werkzeug;
    switch (werkzeug) {
    case WerkzeugNormal:
        Host.SetzeCursor(TEditorCursor::crDefault);
        break;
    case WerkzeugParameter:
        Host.SetzeCursor(TEditorCursor::crCross);
        break;
    default:
        Host.SetzeCursor(TEditorCursor::crHandPoint);
        break;
    }
}

TSimuObjekt* TModelleditorKern::ObjektBei(int x, int y)
{
    TSimuObjekt* objekt = nullptr;
    if (!Objekte.FindeObjekt(x, y, objekt))
        return nullptr;
    return objekt;
}

bool TModelleditorKern::EtwasAusgewaehlt() const
{
    for (std::int32_t i = 0; i < Objekte.Count(); ++i)
        if (Objekte.HoleObjekt(i)->Ausgewaehlt)
            return true;
    return false;
}

void TModelleditorKern::LoescheMarkierungen()
{
    if (EtwasAusgewaehlt())
        GesteAenderte = true;
    Objekte.LoescheAlleMarkierungen();
}

// ---- press -------------------------------------------------------------------------------------

void TModelleditorKern::MouseDown(TMausTaste taste, TShiftState shift, int x, int y)
{
    // A second button pressed while a gesture runs would start another gesture over the first
    // one's previews; the first gesture ends with the release of its own button.
    if (MausGedrueckt)
        return;
    if (FNamenBearbeiten)
        EditNameExit();
    FLetzterKlick = TPoint{x, y};

    if (taste == TMausTaste::mbRight) {
        Host.ZeigePopup(ObjektBei(x, y) ? TEditorPopup::PopupObjekt : TEditorPopup::PopupBearbeiten, FLetzterKlick);
        return;
    }

    MausGedrueckt = true;
    DruckAufAuswahl = false;
    GestenTaste = taste;
    GesteAenderte = false;
    Host.SetzeModellGeaendert();
    switch (FWerkzeug) {
    case WerkzeugNormal:
        DrueckeNormal(shift, x, y);
        break;
    case WerkzeugZustand:
        DrueckeZustand(x, y);
        break;
    case WerkzeugParameter:
        DrueckeWert(x, y);
        break;
    case WerkzeugWirkungspfeil:
        DrueckePfeil(x, y);
        break;
    case WerkzeugZustandsaenderung:
        DrueckeFluss(x, y);
        break;
    default:
        break;
    }
    Host.ZeichenflaecheGeaendert();
}

void TModelleditorKern::DrueckeNormal(TShiftState shift, int x, int y)
{
    const bool mitShift = (shift & ssShift) != 0;
    TSimuObjekt* objekt = ObjektBei(x, y);
    Druckpunkt = TPoint{x, y};
    if (!objekt) {
        if (!mitShift)
            LoescheMarkierungen();
        Aufziehen = true;
        Auswahlrahmen = TRect{x, y, x, y};
        return;
    }
    if (!objekt->Ausgewaehlt) {
        if (!mitShift)
            LoescheMarkierungen();
        objekt->ZeichneMarkierung(Canvas);
        objekt->Ausgewaehlt = true;
        GesteAenderte = true;
        DruckAufAuswahl = true;
        return;
    }
    if (mitShift) {
        // Shift and a click on a selected object takes it out of the selection.
        objekt->ZeichneMarkierung(Canvas);
        objekt->Ausgewaehlt = false;
        GesteAenderte = true;
        return;
    }
    if (auto* pfeil = dynamic_cast<TWirkPfeilObjekt*>(objekt)) {
        if (pfeil->IstBezierPunkt1(x, y))
            BezierPunkt1Ziehen = true;
        if (pfeil->IstBezierPunkt2(x, y))
            BezierPunkt2Ziehen = true;
        BezierPfeil = pfeil;
        BezierVorher = pfeil->Punkte;
        if (BezierPunkt1Ziehen || BezierPunkt2Ziehen)
            return;
    }
    DruckAufAuswahl = true;
}

void TModelleditorKern::DrueckeZustand(int x, int y)
{
    LoescheMarkierungen();
    auto zustand = std::make_unique<TZustandObjekt>();
    zustand->Init(TPoint{x, y}, NeuerName());
    TZustandObjekt* z = Objekte.Add(std::move(zustand));
    z->Zeichne(Canvas);
    z->Ausgewaehlt = true;
    z->ZeichneMarkierung(Canvas);
    GesteAenderte = true;
    Aenderung = "Zustand anlegen";
    DruckAufAuswahl = true;
    Druckpunkt = TPoint{x, y};
}

void TModelleditorKern::DrueckeWert(int x, int y)
{
    LoescheMarkierungen();
    auto wert = std::make_unique<TWertObjekt>();
    wert->Init(x, y, NeuerName());
    wert->Zeichne(Canvas);
    wert->Ausgewaehlt = true;
    wert->ZeichneMarkierung(Canvas);
    Objekte.Add(std::move(wert));
    GesteAenderte = true;
    Aenderung = "Parameter anlegen";
    DruckAufAuswahl = true;
    Druckpunkt = TPoint{x, y};
}

void TModelleditorKern::DrueckePfeil(int x, int y)
{
    LoescheMarkierungen();
    TSimuObjekt* quelle = ObjektBei(x, y);
    if (!quelle || LehnePfeilAb(PruefePfeilAnfang(*quelle)))
        return;
    PfeilZiehen = true;
    QuellObjekt = quelle;
    Quellmitte = quelle->Position;
    Startpunkt = Randpunkt(Quellmitte, TPoint{x, y});
    Endpunkt = TPoint{x, y};
    Canvas.Pen.Mode = TPenMode::pmNotXor;
    ZeichnePfeilVorschau();
}

void TModelleditorKern::DrueckeFluss(int x, int y)
{
    LoescheMarkierungen();
    Canvas.Pen.Mode = TPenMode::pmNotXor;
    TSimuObjekt* objekt = ObjektBei(x, y);
    if (objekt && objekt->Art == ArtZustand) {
        FlussZiehen = true;
        FlussVonWolke = false;
        QuellObjekt = objekt;
        Startpunkt = objekt->Position;
        Mauspunkt = TPoint{x, y};
        VorschauVentil = objekt->Position;
        ZeichneFlussVorschau();
        return;
    }
    if (objekt) {
        FlussZiehen = false;
        return;
    }
    QuellObjekt = nullptr;
    Startpunkt = TPoint{x, y};
    Mauspunkt = TPoint{x, y};
    ZeichneWolke(Canvas, x, y);
    VorschauVentil = TPoint{x, y};
    FlussVonWolke = true;
    FlussZiehen = true;
    ZeichneFlussVorschau();
}

// ---- previews ----------------------------------------------------------------------------------

void TModelleditorKern::ZeichnePfeilVorschau()
{
    std::array<TPoint, 6> punkte{};
    punkte[0] = Startpunkt;
    punkte[5] = Endpunkt;
    const platform::TColor farbe = Canvas.Pen.Color;
    ZeichneGeradenPfeil(Canvas, punkte);
    // The preview routine leaves its blue pen behind; the symbols drawn next expect theirs.
    Canvas.Pen.Color = farbe;
}

// Valve and pipe of the flow being drawn; drawn twice they disappear.
void TModelleditorKern::ZeichneFlussVorschau()
{
    ZeichneVentil(Canvas, VorschauVentil.X, VorschauVentil.Y);
    if (FlussVonWolke)
        ZeichneRohrVonWolke(Canvas, Quadrat(Startpunkt, 5), TRect{Mauspunkt.X, Mauspunkt.Y, Mauspunkt.X, Mauspunkt.Y},
                            VorschauVentil);
    else if (QuellObjekt)
        ZeichneRohrZwischen(Canvas, QuellObjekt->Rahmen, Quadrat(Mauspunkt, 10), VorschauVentil);
}

// Everything a gesture under way shows on top of the model, drawn once more; used after the
// model was repainted in the middle of a gesture, so that erasing it later still works.
void TModelleditorKern::ZeichneVorschau()
{
    const TPenMode modus = Canvas.Pen.Mode;
    if (Verschieben)
        Canvas.DrawFocusRect(Verschieberahmen);
    else if (Aufziehen)
        Canvas.DrawFocusRect(Auswahlrahmen);
    if (PfeilZiehen) {
        Canvas.Pen.Mode = TPenMode::pmNotXor;
        ZeichnePfeilVorschau();
    }
    if (FlussZiehen) {
        Canvas.Pen.Mode = TPenMode::pmNotXor;
        if (FlussVonWolke)
            ZeichneWolke(Canvas, Startpunkt.X, Startpunkt.Y);
        ZeichneFlussVorschau();
    }
    Canvas.Pen.Mode = modus;
}

// ---- move --------------------------------------------------------------------------------------

void TModelleditorKern::MouseMove(TShiftState /*shift*/, int x, int y)
{
    bool gezeichnet = true;
    if (Verschieben) {
        Canvas.DrawFocusRect(Verschieberahmen);
        VerschiebeLetzter = TPoint{x, y};
        ZeichneVerschieberahmen();
    } else if (Aufziehen) {
        Canvas.DrawFocusRect(Auswahlrahmen);
        Auswahlrahmen.Right = x;
        Auswahlrahmen.Bottom = y;
        Canvas.DrawFocusRect(Auswahlrahmen);
    } else if (PfeilZiehen) {
        Canvas.Pen.Mode = TPenMode::pmNotXor;
        ZeichnePfeilVorschau();
        Endpunkt = TPoint{x, y};
        Startpunkt = Randpunkt(Quellmitte, Endpunkt);
        ZeichnePfeilVorschau();
    } else if ((BezierPunkt1Ziehen || BezierPunkt2Ziehen) && BezierPfeil) {
        BezierPfeil->ZeichneMarkierung(Canvas);
        if (BezierPunkt1Ziehen)
            BezierPfeil->VeraendereBezierPunkt1(TPoint{x, y});
        else
            BezierPfeil->VeraendereBezierPunkt2(TPoint{x, y});
        BezierPfeil->ZeichnePfeil(Canvas, BezierPfeil->Punkte, TWirkPfeilObjekt::PfeilNeuZeichnen);
        BezierPfeil->ZeichneMarkierung(Canvas);
        GesteAenderte = true;
        Aenderung = "Wirkungspfeil formen";
    } else if (MausGedrueckt) {
        TSimuObjekt* objekt = ObjektBei(x, y);
        if (DruckAufAuswahl || (objekt && objekt->Ausgewaehlt)) {
            // A drag that began on the selection follows the mouse from the press on, also when
            // the first move already lies beside the object.
            Verschiebeursprung = DruckAufAuswahl ? Druckpunkt : TPoint{x, y};
            DruckAufAuswahl = false;
            VerschiebeGrenzen = Objekte.MarkierteGrenzen();
            Verschieben = true;
            VerschiebeLetzter = TPoint{x, y};
            ZeichneVerschieberahmen();
        } else {
            gezeichnet = false;
        }
    } else {
        gezeichnet = false;
    }

    if (FlussZiehen) {
        Canvas.Pen.Mode = TPenMode::pmNotXor;
        ZeichneFlussVorschau();
        Mauspunkt = TPoint{x, y};
        if (FlussVonWolke)
            VorschauVentil = TPoint{(Startpunkt.X + x) / 2, Startpunkt.Y};
        else
            VorschauVentil = TPoint{(Startpunkt.X + x) / 2, (Startpunkt.Y + y) / 2};
        ZeichneFlussVorschau();
        gezeichnet = true;
    }

    if (FWerkzeug == WerkzeugNormal)
        Host.SetzeCursor(ObjektBei(x, y) ? TEditorCursor::crHandPoint : TEditorCursor::crDefault);
    if (gezeichnet)
        Host.ZeichenflaecheGeaendert();
}

// ---- release -----------------------------------------------------------------------------------

void TModelleditorKern::MouseUp(TMausTaste taste, TShiftState shift, int x, int y)
{
    if (!MausGedrueckt || taste != GestenTaste)
        return;
    MausGedrueckt = false;
    DruckAufAuswahl = false;

    if (FWerkzeug == WerkzeugNormal) {
        TSimuObjekt* objekt = ObjektBei(x, y);
        if (objekt && objekt->Ausgewaehlt && objekt->istNamen(Canvas, x, y)) {
            objekt->ZeichneMarkierung(Canvas);
            objekt->Ausgewaehlt = false;
            GesteAenderte = true;
            Namenaendern1Click();
        }
    }

    if (FlussZiehen)
        LasseFlussLos(x, y);

    if (Aufziehen) {
        Aufziehen = false;
        Canvas.DrawFocusRect(Auswahlrahmen);
        const bool vorher = EtwasAusgewaehlt();
        // A band dragged in any direction selects what it encloses.
        Objekte.MarkiereImRechteck(TRect{std::min(Auswahlrahmen.Left, Auswahlrahmen.Right),
                                         std::min(Auswahlrahmen.Top, Auswahlrahmen.Bottom),
                                         std::max(Auswahlrahmen.Left, Auswahlrahmen.Right),
                                         std::max(Auswahlrahmen.Top, Auswahlrahmen.Bottom)});
        if (vorher || EtwasAusgewaehlt())
            GesteAenderte = true;
    } else if (PfeilZiehen) {
        LassePfeilLos(x, y);
    } else if (BezierPunkt1Ziehen || BezierPunkt2Ziehen) {
        // Both flags end here: a control point left "held" would follow the mouse after release.
        BezierPunkt1Ziehen = false;
        BezierPunkt2Ziehen = false;
        BezierPfeil = nullptr;
    } else if (Verschieben) {
        Verschieben = false;
        Canvas.DrawFocusRect(Verschieberahmen);
        const TPoint d = BegrenzteVerschiebung(x - Verschiebeursprung.X, y - Verschiebeursprung.Y);
        if ((d.X != 0 || d.Y != 0) && Objekte.VerschiebeMarkierte(d.X, d.Y)) {
            GesteAenderte = true;
            Aenderung = "Verschieben";
            Invalidate();
        }
    }

    Fertig(shift);
}

TPoint TModelleditorKern::BegrenzteVerschiebung(int dx, int dy) const
{
    // Bounds that already lie past an edge (a model read from a file) may stay there, but go no
    // further.
    const TRect grenzen = Verschieben ? VerschiebeGrenzen : Objekte.MarkierteGrenzen();
    return TPoint{std::max(dx, std::min(0, -grenzen.Left)), std::max(dy, std::min(0, -grenzen.Top))};
}

// The focus rectangle of a drag at its current offset.
void TModelleditorKern::ZeichneVerschieberahmen()
{
    const TPoint d = BegrenzteVerschiebung(VerschiebeLetzter.X - Verschiebeursprung.X,
                                           VerschiebeLetzter.Y - Verschiebeursprung.Y);
    Verschieberahmen = TRect{VerschiebeGrenzen.Left + d.X, VerschiebeGrenzen.Top + d.Y, VerschiebeGrenzen.Right + d.X,
                             VerschiebeGrenzen.Bottom + d.Y};
    Canvas.DrawFocusRect(Verschieberahmen);
}

void TModelleditorKern::LasseFlussLos(int x, int y)
{
    FlussZiehen = false;
    Canvas.Pen.Mode = TPenMode::pmNotXor;
    ZeichneFlussVorschau();
    if (FlussVonWolke)
        ZeichneWolke(Canvas, Startpunkt.X, Startpunkt.Y);
    Mauspunkt = TPoint{x, y};
    TSimuObjekt* ziel = ObjektBei(x, y);
    if (ziel && ziel->Art != ArtZustand)
        ziel = nullptr;

    TSimuObjekt* quelle = FlussVonWolke ? nullptr : QuellObjekt;
    QuellObjekt = nullptr;
    if (!quelle && !ziel)
        return; // from empty space to empty space: nothing

    // The missing end becomes a cloud: at the press point for a flow from empty space, at the
    // release point for a flow into empty space.
    std::unique_ptr<TWolkeObjekt> wolke;
    if (!quelle || !ziel) {
        wolke = std::make_unique<TWolkeObjekt>();
        if (!quelle)
            wolke->Init(Startpunkt.X, Startpunkt.Y);
        else
            wolke->Init(x, y);
    }
    TSimuObjekt* von = quelle ? quelle : wolke.get();
    TSimuObjekt* nach = ziel ? ziel : wolke.get();
    if (!TVentilObjekt::PasstVerbindung(*von, *nach)) {
        ZeigeGrenzeErreicht(TextFlussGrenze);
        return;
    }
    auto ventil = std::make_unique<TVentilObjekt>();
    if (!ventil->Init(0, 0, NeuerName(), von, nach))
        return;
    // The new symbols go on in the normal mode: drawn inverting, the pixels that two strokes of
    // one symbol share (pipe end and arrowhead, valve stem and circle) would cancel out.
    Canvas.Pen.Mode = TPenMode::pmCopy;
    if (wolke) {
        wolke->SetVentil(ventil.get());
        wolke->Zeichne(Canvas);
    }
    ventil->Zeichne(Canvas);
    if (!quelle)
        Objekte.Add(std::move(wolke));
    Objekte.Add(std::move(ventil));
    if (wolke)
        Objekte.Add(std::move(wolke));
    GesteAenderte = true;
    Aenderung = "Zustandsänderung anlegen";
}

void TModelleditorKern::LassePfeilLos(int x, int y)
{
    Mauspunkt = TPoint{x, y};
    Canvas.Pen.Mode = TPenMode::pmNotXor;
    Endpunkt = TPoint{x, y};
    ZeichnePfeilVorschau();
    PfeilZiehen = false;
    Canvas.Pen.Mode = TPenMode::pmCopy;
    TSimuObjekt* quelle = QuellObjekt;
    QuellObjekt = nullptr;
    TSimuObjekt* ziel = ObjektBei(x, y);
    if (!ziel || !quelle || LehnePfeilAb(PruefeNeuenPfeil(*quelle, *ziel, Objekte)))
        return;
    if (!TWirkPfeilObjekt::PasstVerbindung(*quelle, *ziel)) {
        ZeigeGrenzeErreicht(TextPfeilGrenze);
        return;
    }
    ZielObjekt = ziel;
    ziel->Radiere(Canvas);
    auto pfeil = std::make_unique<TWirkPfeilObjekt>();
    if (!pfeil->Init(quelle, ziel)) {
        ziel->Zeichne(Canvas);
        return;
    }
    TWirkPfeilObjekt* a = Objekte.Add(std::move(pfeil));
    a->Ausgewaehlt = true;
    a->Zeichne(Canvas);
    Canvas.Pen.Mode = TPenMode::pmCopy; // Radiere left the inverting mode behind
    ziel->Zeichne(Canvas);
    a->ZeichneMarkierung(Canvas);
    GesteAenderte = true;
    Aenderung = "Wirkungspfeil anlegen";
}

// A refused arrow is reported like a full object; true when it was refused.
bool TModelleditorKern::LehnePfeilAb(TPfeilBefund befund)
{
    if (befund == TPfeilBefund::Erlaubt)
        return false;
    ZeigeGrenzeErreicht(TextPfeilBefund(befund).c_str());
    return true;
}

void TModelleditorKern::ZeigeGrenzeErreicht(const char* text)
{
    GesteAenderte = true; // the previews are gone; the message box may have covered the area
    Messages.MessageDlg(text, platform::TMsgDlgType::mtInformation, platform::mbOK);
}

// End of a handled release: the tool acts once unless Alt alone is held.
void TModelleditorKern::Fertig(TShiftState shift)
{
    if (GesteAenderte && NeuzeichnenNachGeste)
        Invalidate();
    GesteAenderte = false;
    if (shift != ssAlt) {
        FWerkzeug = WerkzeugNormal;
        Host.WerkzeugGewechselt(FWerkzeug);
    }
    Host.ZeichenflaecheGeaendert();
    MeldeGeste();
}

void TModelleditorKern::MeldeGeste()
{
    std::string aenderung;
    aenderung.swap(Aenderung);
    if (!aenderung.empty())
        Host.ModellVeraendert(aenderung);
    Host.BefehleAktualisieren();
}

// ---- double click and commands -------------------------------------------------------------------

void TModelleditorKern::DblClick()
{
    if (FNamenBearbeiten) {
        EditNameExit();
        return;
    }
    if (FWerkzeug != WerkzeugNormal)
        return;
    if (TSimuObjekt* objekt = ObjektBei(FLetzterKlick.X, FLetzterKlick.Y)) {
        auto* wert = dynamic_cast<TWertObjekt*>(objekt);
        ObjektEditorHost* dialog = (wert && wert->IstTabelle) ? TabellenEditor : ObjektDialog;
        if (dialog) {
            dialog->SetzeObjekt(*objekt);
            dialog->ShowModal();
            Aenderung = "Bearbeiten";
        }
    }
    BrecheGesteAb();
    Objekte.LoescheAlleMarkierungen();
    Invalidate();
    MeldeGeste();
}

void TModelleditorKern::Bearbeiten2Click()
{
    TSimuObjekt* objekt = ObjektBei(FLetzterKlick.X, FLetzterKlick.Y);
    if (!objekt || !ObjektDialog)
        return;
    ObjektDialog->SetzeObjekt(*objekt);
    ObjektDialog->ShowModal();
    Invalidate();
    Aenderung = "Bearbeiten";
    MeldeGeste();
}

void TModelleditorKern::LoeschenClick()
{
    BrecheGesteAb();
    BrecheNamenBearbeitenAb();
    Objekte.LoescheMarkierte();
    Invalidate();
    Aenderung = "Löschen";
    MeldeGeste();
}

void TModelleditorKern::Allesauswaehlen1Click()
{
    Objekte.MarkiereAlle();
    // Marks drawn on top of everything differ from a repaint's where symbols overlap.
    if (NeuzeichnenNachGeste)
        Invalidate();
    Host.ZeichenflaecheGeaendert();
    Host.BefehleAktualisieren();
}

void TModelleditorKern::Neuzeichnen1Click()
{
    Paint();
    Host.ZeichenflaecheGeaendert();
}

void TModelleditorKern::GesteAbbrechen()
{
    BrecheGesteAb();
    Invalidate();
    // What the press already made (a stock, a bent arrow) stays and is reported.
    MeldeGeste();
}

void TModelleditorKern::ModellErsetzt()
{
    BrecheGesteAb(TVorschau::Lassen);
    if (FNamenBearbeiten) {
        // The object under the name field has gone with the old model.
        FUmbenanntesObjekt = nullptr;
        FNamenBearbeiten = false;
        Host.VersteckeNamenfeld();
    }
    Aenderung.clear();
    Paint();
    Host.ZeichenflaecheGeaendert();
    Host.BefehleAktualisieren();
}

TAblage TModelleditorKern::Kopieren()
{
    return KopiereAuswahl(Objekte);
}

TAblage TModelleditorKern::Ausschneiden()
{
    TAblage ablage = KopiereAuswahl(Objekte);
    if (ablage.empty())
        return ablage;
    BrecheGesteAb();
    BrecheNamenBearbeitenAb();
    Objekte.LoescheMarkierte();
    Invalidate();
    Aenderung = "Ausschneiden";
    MeldeGeste();
    return ablage;
}

void TModelleditorKern::Einfuegen(const TAblage& ablage, std::optional<TPoint> punkt)
{
    BrecheGesteAb();
    BrecheNamenBearbeitenAb();
    if (FuegeEin(Objekte, ablage, punkt) == 0) {
        Invalidate();
        return;
    }
    Invalidate();
    Aenderung = "Einfügen";
    MeldeGeste();
}

void TModelleditorKern::Abbrechen()
{
    if (BezierPfeil && (BezierPunkt1Ziehen || BezierPunkt2Ziehen))
        BezierPfeil->Punkte = BezierVorher;
    BrecheGesteAb();
    BrecheNamenBearbeitenAb();
    if (FWerkzeug != WerkzeugNormal) {
        WerkzeugClick(WerkzeugNormal);
        Host.WerkzeugGewechselt(FWerkzeug);
    }
    // The repaint takes every preview and focus rectangle away.
    Invalidate();
    MeldeGeste();
}

void TModelleditorKern::VerschiebeAuswahl(int dx, int dy)
{
    if (MausGedrueckt || !EtwasAusgewaehlt())
        return;
    const TPoint d = BegrenzteVerschiebung(dx, dy);
    if (d.X == 0 && d.Y == 0)
        return;
    Objekte.VerschiebeMarkierte(d.X, d.Y);
    Invalidate();
    Aenderung = "Verschieben";
    MeldeGeste();
}

void TModelleditorKern::Starten1Click()
{
    Host.Starten();
}

void TModelleditorKern::Info1Click()
{
    Host.Modellinfo();
}

void TModelleditorKern::Paint()
{
    if (!Bild.CanClip()) {
        Objekte.ZeichneAllesNeu(Flaeche());
        // A gesture under way keeps its preview, so that its next move erases it cleanly.
        ZeichneVorschau();
        return;
    }
    Aufzeichnung.Take(); // all of it is drawn afresh
    Gezeigt.Take(Objekte, Bild);
    Kacheln.Reset(FBreite, FHoehe);
    const TRect sichtbar = Host.SichtbarerBereich().value_or(Flaeche());
    // Arrows outside the visible part still take their curves, so that hit tests find them where
    // they are now.
    ZeichneBereich(Kacheln.Claim(sichtbar), tObjektListe::TAusgelassenePfeile::KurveMerken);
}

void TModelleditorKern::ZeigeBereich(const TRect& r)
{
    if (Bild.CanClip())
        ZeichneBereich(Kacheln.Claim(r), tObjektListe::TAusgelassenePfeile::Lassen);
}

void TModelleditorKern::ZeichneBereich(const TRect& bereich, tObjektListe::TAusgelassenePfeile pfeile)
{
    const TRect r = Intersection(bereich, Flaeche());
    if (IsEmpty(r) && pfeile == tObjektListe::TAusgelassenePfeile::Lassen)
        return;
    DamageRecordingCanvas::Pause pause(Aufzeichnung);
    Canvas.SetClip(r);
    // As a repaint of everything: pen and brush to their defaults, the part white, the objects
    // that reach into it in their order, then the preview.
    Canvas.Pen = platform::TPen{};
    Canvas.Brush = platform::TBrush{};
    Canvas.FillRect(r);
    Objekte.ZeichneAlle(
        [&](TSimuObjekt& o, std::int32_t i) { return !IsEmpty(r) && Intersects(Gezeigt.Bounds(o, i, Bild), r); },
        pfeile);
    ZeichneVorschau();
    Canvas.SetClip(std::nullopt);
}

void TModelleditorKern::SetzeGroesse(int breite, int hoehe)
{
    FBreite = breite;
    FHoehe = hoehe;
}

TRect ModellGrenzen(const tObjektListe& objekte, platform::Canvas& messen)
{
    // A model read from a file may stand anywhere; the bounds stay within what a picture can hold.
    static constexpr std::int64_t Grenze = 8000;
    std::int64_t links = Grenze, oben = Grenze, rechts = 0, unten = 0;
    auto nimm = [&](std::int64_t l, std::int64_t o, std::int64_t r, std::int64_t u) {
        links = std::min(links, l);
        oben = std::min(oben, o);
        rechts = std::max(rechts, r);
        unten = std::max(unten, u);
    };
    for (std::int32_t i = 0; i < objekte.Count(); ++i) {
        TSimuObjekt& o = *objekte.HoleObjekt(i);
        if (const auto* pfeil = dynamic_cast<const TWirkPfeilObjekt*>(&o)) {
            for (std::size_t k : {0u, 1u, 3u, 5u}) // P2 and P4 are not used
                nimm(pfeil->Punkte[k].X, pfeil->Punkte[k].Y, pfeil->Punkte[k].X, pfeil->Punkte[k].Y);
            continue;
        }
        nimm(o.Rahmen.Left, o.Rahmen.Top, o.Rahmen.Right, o.Rahmen.Bottom);
        if (o.Art > 0) {
            const TRect name = o.getPositionNamen(messen);
            nimm(name.Left, name.Top, name.Right, name.Bottom);
        }
    }
    if (objekte.Leer())
        return TRect{0, 0, 0, 0};
    auto fest = [](std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, 0, Grenze)); };
    return TRect{fest(links), fest(oben), fest(rechts), fest(unten)};
}

TPoint ModellAusdehnung(const tObjektListe& objekte, platform::Canvas& messen)
{
    const TRect grenzen = ModellGrenzen(objekte, messen);
    return TPoint{grenzen.Right, grenzen.Bottom};
}

TPoint TModelleditorKern::BenoetigteGroesse() const
{
    const TPoint ausdehnung = ModellAusdehnung(Objekte, Canvas);
    return TPoint{std::max(ModellBreite, ausdehnung.X + FlaechenRand), std::max(ModellHoehe, ausdehnung.Y + FlaechenRand)};
}

void TModelleditorKern::Invalidate()
{
    if (!Bild.CanClip()) {
        Paint();
        Host.ZeichenflaecheGeaendert();
        return;
    }
    Damage schaden = Aufzeichnung.Take();
    schaden.Add(Gezeigt.Update(Objekte, Bild));
    if (schaden.Art == Damage::Kind::Region) {
        // A part larger than what the window shows costs less as a repaint that draws the rest
        // only when it comes into view.
        const TRect teil = Intersection(schaden.Region, Flaeche());
        const TRect sichtbar = Intersection(Host.SichtbarerBereich().value_or(Flaeche()), Flaeche());
        const auto flaeche = [](const TRect& r) { return std::int64_t{r.Right - r.Left} * (r.Bottom - r.Top); };
        if (flaeche(teil) > 2 * flaeche(sichtbar))
            schaden.AddWhole();
        else
            ZeichneBereich(teil, tObjektListe::TAusgelassenePfeile::Lassen);
    }
    if (schaden.Art == Damage::Kind::Whole)
        Paint();
    Host.ZeichenflaecheGeaendert();
}

void TModelleditorKern::BrecheGesteAb(TVorschau vorschau)
{
    // Without a repaint of everything to follow, the preview is taken away as it was drawn.
    if (vorschau == TVorschau::Loeschen && Bild.CanClip())
        ZeichneVorschau();
    MausGedrueckt = false;
    DruckAufAuswahl = false;
    Aufziehen = false;
    Verschieben = false;
    PfeilZiehen = false;
    BezierPunkt1Ziehen = false;
    BezierPunkt2Ziehen = false;
    FlussZiehen = false;
    FlussVonWolke = false;
    QuellObjekt = nullptr;
    BezierPfeil = nullptr;
}

void TModelleditorKern::BrecheNamenBearbeitenAb()
{
    if (!FNamenBearbeiten)
        return;
    if (FUmbenanntesObjekt && Objekte.IndexOf(FUmbenanntesObjekt) >= 0)
        FUmbenanntesObjekt->SchreibeNamen(Canvas);
    FUmbenanntesObjekt = nullptr;
    FNamenBearbeiten = false;
    Host.VersteckeNamenfeld();
}

// ---- renaming in place ---------------------------------------------------------------------------

void TModelleditorKern::Namenaendern1Click()
{
    TSimuObjekt* objekt = ObjektBei(FLetzterKlick.X, FLetzterKlick.Y);
    if (!objekt)
        return;
    if (FNamenBearbeiten && FUmbenanntesObjekt != objekt)
        BrecheNamenBearbeitenAb();
    FNamenBearbeiten = true;
    const TRect r = objekt->getPositionNamen(Canvas);
    Host.ZeigeNamenfeld(TRect{r.Left, r.Top, r.Left + (r.Right - r.Left + 3), r.Top + (r.Bottom - r.Top + 1)},
                        platform::Win1252ToUtf8(objekt->Name));
    FUmbenanntesObjekt = objekt;
    objekt->LoescheNamen(Canvas);
    Host.ZeichenflaecheGeaendert();
}

void TModelleditorKern::EditNameExit()
{
    if (!FNamenBearbeiten || !FUmbenanntesObjekt)
        return;
    // A character that Windows-1252 cannot hold becomes "?", which no name may contain.
    std::string text = platform::Utf8ToWin1252Lossy(Host.NamenfeldText());
    if (text.size() > MaxNamenLaenge)
        text.resize(MaxNamenLaenge);
    if (!IstGueltigerName(text)) {
        Messages.MessageDlg(TextFehlerhafterName, platform::TMsgDlgType::mtError, platform::mbOK);
        return;
    }
    TSimuObjekt* objekt = FUmbenanntesObjekt;
    // A change of letter case alone is no new name to the equations; it is dropped.
    if (GleicherBezeichner(text, objekt->Name)) {
        Host.VersteckeNamenfeld();
        FNamenBearbeiten = false;
        FUmbenanntesObjekt = nullptr;
        // The label alone would leave white where arrows ran under it.
        Invalidate();
        return;
    }
    if (const TNamensBefund befund = PruefeNeuenNamen(*objekt, text, Objekte); befund != TNamensBefund::Gueltig) {
        Messages.MessageDlg(TextNamensBefund(befund, text), platform::TMsgDlgType::mtError, platform::mbOK);
        return;
    }
    objekt->SetzeNamen(text);
    FNamenBearbeiten = false;
    FUmbenanntesObjekt = nullptr;
    objekt->SchreibeNamen(Canvas);
    Host.VersteckeNamenfeld();
    Invalidate();
    Host.ModellVeraendert("Umbenennen");
    Host.BefehleAktualisieren();
}

void TModelleditorKern::EditNameKeyPress(char& key)
{
    if (key == 13) {
        key = 0;
        EditNameExit();
    }
}

} // namespace vorlenz
