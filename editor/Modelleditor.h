#pragma once
// The gestures of the model editor, free of any window system: presses, moves and releases on the
// drawing area create stocks, values, flows and influence arrows, select and move objects, bend
// arrows and start renaming. The window (editor/ui) forwards its events here and provides what only
// a window can do through ModelleditorHost.
//
// Drawing goes straight to the canvas that holds the picture of the drawing area. Previews and
// marks are drawn by inversion and erased by drawing them again, so the canvas must keep its pixels
// between events; the window only shows them.

#include "platform/Canvas.h"
#include "platform/Messages.h"
#include "editor/Repaint.h"
#include "editor/Zwischenablage.h"
#include "platform/Types.h"
#include "model/ObjektListe.h"

#include <array>
#include <optional>

#include <cstddef>
#include <string>

namespace vorlenz {

class tObjektListe;
class TSimuObjekt;
class TWirkPfeilObjekt;
class ObjektEditorHost;
enum class TPfeilBefund;

// Smallest size of the drawing area in pixels; it grows with the model.
inline constexpr int ModellBreite = 800;
inline constexpr int ModellHoehe = 1200;
// Room the drawing area keeps right of and below the model's outermost object.
inline constexpr int FlaechenRand = 200;

enum class TMausTaste { mbLeft, mbRight, mbMiddle };

// Shift state of a mouse event as bit flags.
enum TShiftFlag : unsigned { ssShift = 1u, ssAlt = 2u, ssCtrl = 4u };
using TShiftState = unsigned;

enum class TEditorCursor { crDefault, crHandPoint, crCross };
enum class TEditorPopup { PopupObjekt, PopupBearbeiten };

// Tool codes of the five tool buttons.
enum TWerkzeug : int {
    WerkzeugNormal = 0,
    WerkzeugZustand = 1,
    WerkzeugParameter = 2,
    WerkzeugWirkungspfeil = 3,
    WerkzeugZustandsaenderung = 4,
};

// What the editor window provides to the gestures.
class ModelleditorHost {
public:
    virtual ~ModelleditorHost() = default;
    virtual void SetzeCursor(TEditorCursor cursor) = 0;
    // Opens a popup menu at the point of the drawing area where the right button was pressed.
    virtual void ZeigePopup(TEditorPopup popup, platform::TPoint punkt) = 0;
    // The canvas has new pixels that the screen should show.
    virtual void ZeichenflaecheGeaendert() = 0;
    // A press other than with the right button counts as a change of the model.
    virtual void SetzeModellGeaendert() = 0;
    // The tool changed without a tool button being clicked (it falls back to normal).
    virtual void WerkzeugGewechselt(int werkzeug) = 0;
    // The part of the drawing area the window shows now; none when it shows all of it. The rest
    // of the picture is drawn when it comes into view (TModelleditorKern::ZeigeBereich).
    virtual std::optional<platform::TRect> SichtbarerBereich() const { return std::nullopt; }
    // The in-place name field: shown over the rectangle r of the drawing area with the text
    // selected and the focus in it, hidden again, and its text (UTF-8).
    virtual void ZeigeNamenfeld(const platform::TRect& r, const std::string& textUtf8) = 0;
    virtual void VersteckeNamenfeld() = 0;
    virtual std::string NamenfeldText() const = 0;
    // The main window's simulation start and model information commands.
    virtual void Starten() = 0;
    virtual void Modellinfo() = 0;
    // The model changed through `aktion` (recorded for undo, marks the model modified).
    virtual void ModellVeraendert(const std::string& /*aktion*/) {}
    // The selection, the model or the history may have changed: commands that depend on them
    // follow (enabled menu entries and buttons).
    virtual void BefehleAktualisieren() {}
};

// The rectangle of everything the model draws: symbols, name labels (measured on `messen`), arrows.
// An empty model gives the empty rectangle at the origin.
platform::TRect ModellGrenzen(const tObjektListe& objekte, platform::Canvas& messen);
// Its right and bottom edges.
platform::TPoint ModellAusdehnung(const tObjektListe& objekte, platform::Canvas& messen);

class TModelleditorKern {
public:
    TModelleditorKern(tObjektListe& objekte, platform::Canvas& canvas, platform::MessageService& messages,
                      ModelleditorHost& host);
    ~TModelleditorKern();
    TModelleditorKern(const TModelleditorKern&) = delete;
    TModelleditorKern& operator=(const TModelleditorKern&) = delete;

    // The dialogs that a double click or "Bearbeiten" opens; without one, nothing opens.
    void SetzeObjektDialog(ObjektEditorHost* dialog) { ObjektDialog = dialog; }
    void SetzeTabellenEditor(ObjektEditorHost* editor) { TabellenEditor = editor; }

    // When set (the default), every gesture that changed the model or the selection ends with a
    // full repaint, because symbols drawn one after another where they overlap do not come out
    // as the repaint, which draws arrows last, would draw them.
    bool NeuzeichnenNachGeste = true;

    void WerkzeugClick(int werkzeug);
    void MouseDown(TMausTaste taste, TShiftState shift, int x, int y);
    void MouseMove(TShiftState shift, int x, int y);
    void MouseUp(TMausTaste taste, TShiftState shift, int x, int y);
    void DblClick();
    // Draws the whole drawing area afresh: white background, every object, and the preview of a
    // gesture under way. On a canvas that can clip, only the visible part is drawn now and the
    // rest when it is shown (ZeigeBereich).
    void Paint();
    // Brings the part `r` of the picture up to date before the window shows it.
    void ZeigeBereich(const platform::TRect& r);
    // The size of the drawing area that Paint fills.
    void SetzeGroesse(int breite, int hoehe);
    // The size the drawing area needs for the model: FlaechenRand beyond its outermost object,
    // at least ModellBreite x ModellHoehe.
    platform::TPoint BenoetigteGroesse() const;

    void LoeschenClick();
    void Loeschen1Click() { LoeschenClick(); }
    void Allesauswaehlen1Click();
    void Neuzeichnen1Click();
    void Bearbeiten2Click();
    void Namenaendern1Click();
    void EditNameExit();
    // Enter (13) closes the name field; every other key is left to the field.
    void EditNameKeyPress(char& key);
    void Starten1Click();
    void Info1Click();
    // Ends a gesture whose release never arrived, without finishing it, and repaints.
    void GesteAbbrechen();
    // After the main window replaced or emptied the model (new, open): drops whatever refers to
    // the old objects and repaints.
    void ModellErsetzt();

    // ---- clipboard and keyboard ----
    // The selected objects as the clipboard takes them (KopiereAuswahl); empty when nothing is selected.
    TAblage Kopieren();
    // Copies, then deletes what was copied.
    TAblage Ausschneiden();
    // Pastes `ablage` (FuegeEin) beside the originals or centred on `punkt`; the pasted objects are selected.
    void Einfuegen(const TAblage& ablage, std::optional<platform::TPoint> punkt = std::nullopt);
    // Escape: ends a gesture without finishing it (a bent control point goes back), closes the
    // name field without renaming, and returns to the normal tool.
    void Abbrechen();
    // Moves the selection by (dx, dy) (the arrow keys), stopping at the left and top edges.
    void VerschiebeAuswahl(int dx, int dy);
    bool EtwasAusgewaehlt() const;

    // "namenlos_" and the counter; the counter grows by one with every call.
    std::string NeuerName();

    int Werkzeug() const { return FWerkzeug; }
    int NamenZaehler() const { return FNamenZaehler; }
    bool NamenBearbeiten() const { return FNamenBearbeiten; }
    bool GesteLaeuft() const { return MausGedrueckt; }
    TSimuObjekt* UmbenanntesObjekt() const { return FUmbenanntesObjekt; }
    platform::TPoint LetzterKlick() const { return FLetzterKlick; }

private:
    // Draws afresh what changed since the picture was last brought up to date: on a canvas that
    // can clip only the damaged part, otherwise everything.
    void Invalidate();
    // Draws the part `bereich` afresh, clipped, with the preview of a gesture under way.
    void ZeichneBereich(const platform::TRect& bereich, tObjektListe::TAusgelassenePfeile pfeile);
    platform::TRect Flaeche() const { return platform::TRect{0, 0, FBreite, FHoehe}; }
    void ZeichneVorschau();
    void ZeichnePfeilVorschau();
    void ZeichneFlussVorschau();
    void DrueckeNormal(TShiftState shift, int x, int y);
    void DrueckeZustand(int x, int y);
    void DrueckeWert(int x, int y);
    void DrueckePfeil(int x, int y);
    void DrueckeFluss(int x, int y);
    void LasseFlussLos(int x, int y);
    void LassePfeilLos(int x, int y);
    void Fertig(TShiftState shift);
    TSimuObjekt* ObjektBei(int x, int y);
    // The shift that keeps the selection's bounds clear of the left and top edges.
    platform::TPoint BegrenzteVerschiebung(int dx, int dy) const;
    void ZeichneVerschieberahmen();
    void LoescheMarkierungen();
    // Ends a gesture without finishing it. Its preview is erased unless a repaint of everything
    // follows (the objects it refers to may be gone).
    enum class TVorschau { Loeschen, Lassen };
    void BrecheGesteAb(TVorschau vorschau = TVorschau::Loeschen);
    void BrecheNamenBearbeitenAb();
    void ZeigeGrenzeErreicht(const char* text);
    // Reports the change of the gesture under way, if it made one, and lets the commands follow.
    void MeldeGeste();
    bool LehnePfeilAb(TPfeilBefund befund);

    tObjektListe& Objekte;
    // The picture of the drawing area. Gestures draw through Aufzeichnung, which notes where, when
    // the picture can be repainted in parts; otherwise straight onto it.
    platform::Canvas& Bild;
    DamageRecordingCanvas Aufzeichnung;
    platform::Canvas& Canvas;
    // What the picture shows of each object, and which of its tiles are up to date.
    PictureRecord Gezeigt;
    TileValidity Kacheln;
    platform::MessageService& Messages;
    ModelleditorHost& Host;
    ObjektEditorHost* ObjektDialog = nullptr;
    ObjektEditorHost* TabellenEditor = nullptr;

    int FWerkzeug = WerkzeugNormal;
    bool MausGedrueckt = false;
    TMausTaste GestenTaste = TMausTaste::mbLeft;
    bool GesteAenderte = false;
    // What the gesture under way changed in the model (empty: nothing), reported when it ends.
    std::string Aenderung;
    bool Aufziehen = false;
    bool Verschieben = false;
    bool PfeilZiehen = false;
    bool BezierPunkt1Ziehen = false;
    bool BezierPunkt2Ziehen = false;
    bool FlussZiehen = false;
    bool FlussVonWolke = false;
    bool FNamenBearbeiten = false;
    platform::TPoint FLetzterKlick;
    TSimuObjekt* QuellObjekt = nullptr;
    TSimuObjekt* ZielObjekt = nullptr;
    platform::TPoint Quellmitte;
    platform::TPoint Startpunkt;
    platform::TPoint Endpunkt;
    platform::TPoint Mauspunkt;
    platform::TPoint VorschauVentil;
    platform::TRect Auswahlrahmen;
    platform::TRect Verschieberahmen;
    platform::TPoint Verschiebeursprung;
    platform::TPoint VerschiebeLetzter;
    // The press of the normal tool landed on an object that is now selected: the next move drags
    // the selection, wherever it goes.
    bool DruckAufAuswahl = false;
    platform::TPoint Druckpunkt;
    platform::TRect VerschiebeGrenzen; // MarkierteGrenzen when the drag began
    std::array<platform::TPoint, 6> BezierVorher{};
    TWirkPfeilObjekt* BezierPfeil = nullptr;
    TSimuObjekt* FUmbenanntesObjekt = nullptr;
    int FNamenZaehler = 1;
    int FBreite = ModellBreite;
    int FHoehe = ModellHoehe;
};

// Message when a stock or an object has no room for one more connection.
inline constexpr const char* TextFlussGrenze =
    "Ein Zustand kann höchstens 5 Zuflüsse und 5 Abflüsse haben.\n\r"
    "Die Zustandsänderung wurde nicht angelegt.";
inline constexpr const char* TextPfeilGrenze =
    "Ein Objekt kann höchstens 10 Wirkungspfeile aussenden und 10 empfangen.\n\r"
    "Der Wirkungspfeil wurde nicht angelegt.";

} // namespace vorlenz
