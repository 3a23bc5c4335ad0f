/*
 * Test doubles and a fixture drive TModelleditorKern without a real window. HostDouble stores or
 * counts every host callback the editor makes, and DialogDouble records the objects loaded into a
 * dialog and how often it was shown. EditorTest builds the object list, recording canvas, message
 * sink, host and editor from its own members, then registers the two dialog doubles. Its helpers
 * send whole left-button gestures through MouseDown, MouseMove and MouseUp and return the newest
 * object in the list.
 */
#pragma once
// A model editor core on a recording canvas with doubles for the window and the two dialogs.

#include "editor/Modelleditor.h"
#include "editor/ObjektEditorHost.h"
#include "model/ObjektListe.h"
#include "model/SimuObjekt.h"
#include "platform/testing/RecordingCanvas.h"
#include "platform/testing/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vorlenz::testing {

struct HostDouble : ModelleditorHost {
    // Holds the last cursor the editor asked for. It starts as crDefault, which is what tests see
    // before any call.
    TEditorCursor Cursor = TEditorCursor::crDefault;
    // Every popup request in call order, with the point it was requested at.
    std::vector<std::pair<TEditorPopup, platform::TPoint>> Popups;
    // Counts calls to ZeichenflaecheGeaendert.
    int Aktualisierungen = 0;
    // Counts calls to SetzeModellGeaendert.
    int ModellGeaendertGesetzt = 0;
    // Every tool number reported through WerkzeugGewechselt, in order; back() is the current tool
    // as the host sees it.
    std::vector<int> Werkzeugwechsel;
    bool NamenfeldSichtbar = false;
    platform::TRect NamenfeldRahmen;
    std::string Namenfeld; // UTF-8
    int GestartetAnzahl = 0;
    int ModellinfoAnzahl = 0;

    void SetzeCursor(TEditorCursor c) override { Cursor = c; }
    void ZeigePopup(TEditorPopup p, platform::TPoint pt) override { Popups.emplace_back(p, pt); }
    void ZeichenflaecheGeaendert() override { ++Aktualisierungen; }
    void SetzeModellGeaendert() override { ++ModellGeaendertGesetzt; }
    void WerkzeugGewechselt(int w) override { Werkzeugwechsel.push_back(w); }
    void ZeigeNamenfeld(const platform::TRect& r, const std::string& text) override
    {
        // Opening the field stores its frame and starting text. Tests later overwrite Namenfeld to
        // play the part of the user typing.
        NamenfeldSichtbar = true;
        NamenfeldRahmen = r;
        Namenfeld = text;
    }
    void VersteckeNamenfeld() override { NamenfeldSichtbar = false; }
    // The editor reads the edited name from here, so whatever a test puts into Namenfeld is what
    // Enter commits.
    std::string NamenfeldText() const override { return Namenfeld; }
    void Starten() override { ++GestartetAnzahl; }
    void Modellinfo() override { ++ModellinfoAnzahl; }
    // The part of the drawing area a window would show; none: all of it.
    std::optional<platform::TRect> Sichtbar;
    std::optional<platform::TRect> SichtbarerBereich() const override { return Sichtbar; }
};

struct DialogDouble : ObjektEditorHost {
    // Every object passed to SetzeObjekt, in order.
    std::vector<TSimuObjekt*> Geladen;
    // Counts ShowModal calls.
    int Gezeigt = 0;
    void SetzeObjekt(TSimuObjekt& o) override { Geladen.push_back(&o); }
    void ShowModal() override { ++Gezeigt; }
};

class EditorTest : public ::testing::Test {
protected:
    platform::testing::RecordingCanvas Canvas;
    platform::testing::ScriptedMessages Messages;
    // Objekte and Editor take references to the members declared before them, so this declaration
    // order must stay as it is.
    tObjektListe Objekte{Canvas, Messages};
    HostDouble Host;
    DialogDouble ObjektDialog;
    DialogDouble TabEditor;
    TModelleditorKern Editor{Objekte, Canvas, Messages, Host};

    EditorTest()
    {
        // Both dialogs are registered before any test runs; the double-click and Bearbeiten tests
        // depend on this.
        Editor.SetzeObjektDialog(&ObjektDialog);
        Editor.SetzeTabellenEditor(&TabEditor);
    }

    // A complete gesture with the left button: press, moves along the way, release.
    void Ziehe(platform::TPoint von, std::vector<platform::TPoint> weg, platform::TPoint nach, TShiftState beimDruecken = 0,
               TShiftState beimLoslassen = 0)
    {
        Editor.MouseDown(TMausTaste::mbLeft, beimDruecken, von.X, von.Y);
        for (auto p : weg)
            Editor.MouseMove(beimDruecken, p.X, p.Y);
        Editor.MouseMove(beimDruecken, nach.X, nach.Y);
        Editor.MouseUp(TMausTaste::mbLeft, beimLoslassen, nach.X, nach.Y);
    }
    // Press and release at one point with no move between them.
    void Klick(int x, int y, TShiftState shift = 0, TShiftState beimLoslassen = 0)
    {
        Editor.MouseDown(TMausTaste::mbLeft, shift, x, y);
        Editor.MouseUp(TMausTaste::mbLeft, beimLoslassen, x, y);
    }
    void MitWerkzeug(int werkzeug, int x, int y, TShiftState beimLoslassen = 0)
    {
        // The tool is chosen right before the click, so the click acts with that tool.
        Editor.WerkzeugClick(werkzeug);
        Klick(x, y, 0, beimLoslassen);
    }
    TZustandObjekt* NeuerZustand(int x, int y)
    {
        MitWerkzeug(WerkzeugZustand, x, y);
        // Takes the last object in the list; the cast yields nullptr if the click created no
        // stock.
        return dynamic_cast<TZustandObjekt*>(Objekte.HoleObjekt(Objekte.Count() - 1));
    }
    TWertObjekt* NeuerWert(int x, int y)
    {
        MitWerkzeug(WerkzeugParameter, x, y);
        return dynamic_cast<TWertObjekt*>(Objekte.HoleObjekt(Objekte.Count() - 1));
    }
    void Fluss(platform::TPoint von, platform::TPoint nach, TShiftState beimLoslassen = 0)
    {
        Editor.WerkzeugClick(WerkzeugZustandsaenderung);
        // No moves between press and release; only the final move to nach is sent.
        Ziehe(von, {}, nach, 0, beimLoslassen);
    }
    void Pfeil(platform::TPoint von, platform::TPoint nach, TShiftState beimLoslassen = 0)
    {
        Editor.WerkzeugClick(WerkzeugWirkungspfeil);
        Ziehe(von, {}, nach, 0, beimLoslassen);
    }
    std::vector<TSimuObjekt*> Alle() const
    {
        // A snapshot in list order; removing objects later does not change it.
        std::vector<TSimuObjekt*> v;
        for (std::int32_t i = 0; i < Objekte.Count(); ++i)
            v.push_back(Objekte.HoleObjekt(i));
        return v;
    }
    std::vector<std::string> Ausgewaehlte() const
    {
        // The names of the selected objects, in list order.
        std::vector<std::string> v;
        for (auto* o : Alle())
            if (o->Ausgewaehlt)
                v.push_back(o->Name);
        return v;
    }
    void KeinerAusgewaehlt()
    {
        // Clears the selection through the list directly, bypassing the editor and its host
        // callbacks.
        Objekte.LoescheAlleMarkierungen();
    }
};

} // namespace vorlenz::testing
