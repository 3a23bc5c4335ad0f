// The object list: list operations, drawing passes, hit search, selection, moving and deleting.

#include "ModellFixture.h"

#include <stdexcept>

namespace vorlenz::testing {
namespace {

using platform::TPoint;
using platform::TRect;

class ObjektListe : public ModellFixture {
protected:
    // Counts the calls recorded on C under one operation name; C keeps recording across a test
    // unless cleared, so the count is cumulative, which the repeated-selection test relies on.
    std::size_t Anzahl(const std::string& op) const { return C.CallsOf(op).size(); }
};

// ---- the list itself --------------------------------------------------------------------------

TEST_F(ObjektListe, ListenoperationenUndIndexDerObjekte)
{
    TWertObjekt* a = Wert(0, 0, "a");
    TWertObjekt* b = Wert(0, 0, "b");
    // Each fixture helper appends to Liste, so a sits at 0 and b at 1, and an object's own
    // ListenIndex agrees with IndexOf.
    EXPECT_EQ(Liste.Count(), 2);
    EXPECT_EQ(Liste.IndexOf(b), 1);
    EXPECT_EQ(b->ListenIndex(), 1);

    auto c = std::make_unique<TWertObjekt>();
    c->Init(0, 0, "c");
    TWertObjekt* cp = c.get();
    // An object not yet in any list reports -1.
    EXPECT_EQ(cp->ListenIndex(), -1);
    // Inserting at 0 shifts the existing objects up: a goes from 0 to 1 and b from 1 to 2, and the
    // new object's index becomes 0.
    Liste.Insert(0, std::move(c));
    EXPECT_EQ(cp->ListenIndex(), 0);
    EXPECT_EQ(a->ListenIndex(), 1);

    // The order before the swap is c, a, b; exchanging 0 and 2 gives b, a, c.
    Liste.Tausche(0, 2);
    EXPECT_EQ(Liste.HoleObjekt(0), b);
    EXPECT_EQ(Liste.HoleObjekt(2), cp);

    // Removing index 1 takes a out and leaves b, c; IndexOf then no longer finds that pointer and
    // returns -1.
    Liste.Delete(1);
    EXPECT_EQ(Liste.Count(), 2);
    EXPECT_EQ(Liste.IndexOf(a), -1);

    // With two objects left only 0 and 1 are valid, and every access, deletion or swap past either
    // end throws std::out_of_range, including a swap where just one of the two indices is bad.
    EXPECT_THROW(Liste.HoleObjekt(2), std::out_of_range);
    EXPECT_THROW(Liste.HoleObjekt(-1), std::out_of_range);
    EXPECT_THROW(Liste.Delete(5), std::out_of_range);
    EXPECT_THROW(Liste.Tausche(0, 2), std::out_of_range);
}

TEST_F(ObjektListe, StabilesSortierenNachArt)
{
    TZustandObjekt* s = Bestand(0, 0, "s");
    TWertObjekt* w1 = Wert(0, 0, "w1");
    TWolkeObjekt* c = Wolke(0, 0);
    TWertObjekt* w2 = Wert(0, 0, "w2");
    // Sorting by Art puts the cloud first, both values next and the stock last; w1 stays ahead of
    // w2 as inserted, and ListenIndex is renumbered to match the new places.
    Liste.SortiereStabilNach([](const TSimuObjekt& x) { return x.Art; });
    EXPECT_EQ(Liste.HoleObjekt(0), c);
    EXPECT_EQ(Liste.HoleObjekt(1), w1);
    EXPECT_EQ(Liste.HoleObjekt(2), w2);
    EXPECT_EQ(Liste.HoleObjekt(3), s);
    EXPECT_EQ(s->ListenIndex(), 3);
}

TEST_F(ObjektListe, LoescheAlleLeertDieListe)
{
    TZustandObjekt* s = Bestand(100, 100);
    Fluss(s, Wolke(300, 100));
    // The stock, its flow and the cloud all go in one call, and nothing is drawn or erased on the
    // canvas.
    Liste.LoescheAlle();
    EXPECT_EQ(Liste.Count(), 0);
    EXPECT_TRUE(C.Calls.empty()) << "clearing draws nothing";
}

// ---- drawing ----------------------------------------------------------------------------------

TEST_F(ObjektListe, ZeichneAlleLegtPfeileZuletztUndMarkiertAusgewaehlte)
{
    TWertObjekt* a = Wert(100, 100, "a");
    TWertObjekt* b = Wert(200, 100, "b");
    Pfeil(a, b)->SetzeAuswahl();
    TZustandObjekt* s = Bestand(300, 300, "s");
    s->SetzeAuswahl();

    // The stock was added after the arrow yet is drawn before it, because arrows come after all
    // other objects; each selected object's marks follow right after its own strokes.
    Liste.ZeichneAlle();

    // Text output is left out, so only strokes are compared.
    std::vector<std::string> ops;
    for (const auto& call : C.Calls)
        if (call.Op != "TextOut")
            ops.push_back(call.Op);
    // An arrow's marks are two rectangles and two lines with no focus rectangle, unlike the
    // stock's four corner rectangles and focus rectangle.
    const std::vector<std::string> erwartet = {
        "Ellipse", "Ellipse",                                                  // the values
        "Rectangle",                                                           // the stock
        "Rectangle", "Rectangle", "Rectangle", "Rectangle", "DrawFocusRect",   // its marks
        "Polyline", "Polyline",                                                // the arrow: head, curve
        "Rectangle", "Rectangle", "LineTo", "LineTo",                          // its marks
    };
    EXPECT_EQ(ops, erwartet);
}

// ---- hit search -------------------------------------------------------------------------------

TEST_F(ObjektListe, FindeObjektLiefertDasLetzteGetroffene)
{
    TWertObjekt* unten = Wert(100, 100, "u");
    TWertObjekt* oben = Wert(105, 100, "o");
    TSimuObjekt* gefunden = nullptr;
    // At x 102 both values are within 12 of the point (2 and 3 away), so the one later in the
    // list, o, is returned.
    EXPECT_TRUE(Liste.FindeObjekt(102, 100, gefunden));
    EXPECT_EQ(gefunden, oben);
    // At x 90, u is 10 away but o is 15 away, beyond the 12 a value's hit area reaches, so only u
    // matches.
    EXPECT_TRUE(Liste.FindeObjekt(90, 100, gefunden));
    EXPECT_EQ(gefunden, unten);

    TSimuObjekt* unberuehrt = unten;
    // A miss returns false and leaves the out parameter as it was.
    EXPECT_FALSE(Liste.FindeObjekt(500, 500, unberuehrt));
    EXPECT_EQ(unberuehrt, unten) << "Objekt is written only on a hit";
}

TEST_F(ObjektListe, WolkenWerdenNieGefunden)
{
    Wolke(100, 100);
    TSimuObjekt* gefunden = nullptr;
    // A cloud is not found even at its own centre.
    EXPECT_FALSE(Liste.FindeObjekt(100, 100, gefunden));
}

// ---- selection --------------------------------------------------------------------------------

TEST_F(ObjektListe, MarkiereImRechteckHalboffenUndNurModellvariablen)
{
    TWertObjekt* innen = Wert(10, 10, "innen");
    TWertObjekt* ecke = Wert(0, 0, "ecke");
    TWertObjekt* rechts = Wert(100, 50, "rechts");
    TWertObjekt* unten = Wert(50, 100, "unten");
    TWolkeObjekt* wolke = Wolke(20, 20);
    TZustandObjekt* s = Bestand(60, 60, "s");
    TWirkPfeilObjekt* p = Pfeil(innen, s);

    // In this rectangle Left exceeds Right and Top exceeds Bottom, so no position can lie inside
    // it.
    Liste.MarkiereImRechteck(TRect{100, 100, 0, 0});
    EXPECT_FALSE(innen->Ausgewaehlt) << "a band from lower right to upper left selects nothing";

    // Membership is judged by position in a half-open rectangle: ecke at (0,0) is in, while rechts
    // at x 100 and unten at y 100 are out. Clouds and arrows are not selected this way even when
    // they lie inside.
    Liste.MarkiereImRechteck(TRect{0, 0, 100, 100});
    EXPECT_TRUE(innen->Ausgewaehlt);
    EXPECT_TRUE(ecke->Ausgewaehlt);
    EXPECT_TRUE(s->Ausgewaehlt);
    EXPECT_FALSE(rechts->Ausgewaehlt);
    EXPECT_FALSE(unten->Ausgewaehlt);
    EXPECT_FALSE(wolke->Ausgewaehlt);
    EXPECT_FALSE(p->Ausgewaehlt);
    // One focus rectangle is drawn per newly selected object: innen, ecke and s.
    EXPECT_EQ(Anzahl("DrawFocusRect"), 3u);

    Liste.MarkiereImRechteck(TRect{0, 0, 100, 100});
    EXPECT_EQ(Anzahl("DrawFocusRect"), 3u) << "marks of selected objects are not drawn again";
}

TEST_F(ObjektListe, MarkiereAlleUndLoescheAlleMarkierungen)
{
    TWertObjekt* a = Wert(10, 10, "a");
    TZustandObjekt* s = Bestand(60, 60, "s");
    TWolkeObjekt* w = Wolke(200, 60);
    TVentilObjekt* v = Fluss(s, w);
    TWirkPfeilObjekt* p = Pfeil(a, s);
    a->SetzeAuswahl();

    // Selecting all covers stocks, flows and values but not clouds or arrows; a is already
    // selected, so only s and v get fresh marks.
    Liste.MarkiereAlle();
    EXPECT_TRUE(s->Ausgewaehlt && v->Ausgewaehlt && a->Ausgewaehlt);
    EXPECT_FALSE(w->Ausgewaehlt);
    EXPECT_FALSE(p->Ausgewaehlt);
    EXPECT_EQ(Anzahl("DrawFocusRect"), 2u) << "only the newly selected get marks";

    p->SetzeAuswahl();
    C.Clear();
    // Clearing the selection draws each selected object's marks once more: focus rectangles for a,
    // s and v, and the two lines of arrow p.
    Liste.LoescheAlleMarkierungen();
    for (int i = 0; i < Liste.Count(); ++i)
        EXPECT_FALSE(Liste.HoleObjekt(i)->Ausgewaehlt);
    EXPECT_EQ(Anzahl("DrawFocusRect"), 3u);
    EXPECT_EQ(Anzahl("LineTo"), 2u) << "the arrow's dotted lines";
}

TEST_F(ObjektListe, MarkierteGrenzen)
{
    // With nothing selected, the start values 30000 and -30000 come back with the margins applied,
    // giving a rectangle whose Left exceeds its Right.
    EXPECT_EQ(Liste.MarkierteGrenzen(), (TRect{30000 - 17, 30000 - 14, -30000 + 17, -30000 + 14}));
    Wert(100, 200, "a")->SetzeAuswahl();
    Wert(50, 300, "b")->SetzeAuswahl();
    Bestand(400, 10, "s");
    // Only selected objects count. Left is the smallest x, 50, less 17; Top is the smallest y,
    // 200, less 14; Right is the largest x, 100, plus 17; Bottom is the largest y, 300, plus 14.
    // The unselected stock at (400,10) is ignored.
    EXPECT_EQ(Liste.MarkierteGrenzen(), (TRect{50 - 17, 200 - 14, 100 + 17, 300 + 14}));
}

// ---- moving -----------------------------------------------------------------------------------

TEST_F(ObjektListe, VerschiebeMarkierteOhneAuswahlBewegtNichts)
{
    TWertObjekt* a = Wert(100, 100);
    // With no selection the call reports false and leaves every position unchanged.
    EXPECT_FALSE(Liste.VerschiebeMarkierte(10, 10));
    EXPECT_EQ(a->Position, (TPoint{100, 100}));
}

TEST_F(ObjektListe, VerschiebeMarkierteBewegtAuswahlUndPfeilenden)
{
    TWertObjekt* a = Wert(100, 100, "a");
    TWertObjekt* b = Wert(300, 100, "b");
    TWirkPfeilObjekt* p = Pfeil(a, b);
    const auto vorher = p->Punkte;
    a->SetzeAuswahl();
    EXPECT_TRUE(Liste.VerschiebeMarkierte(10, -5));
    // The position moves by (10,-5) from (100,100), and the frame stays 11 to either side of it,
    // so 110-11 = 99 and 95+11 = 106.
    EXPECT_EQ(a->Position, (TPoint{110, 95}));
    EXPECT_EQ(a->Rahmen, (TRect{99, 84, 121, 106}));
    EXPECT_EQ(b->Position, (TPoint{300, 100}));
    // The arrow's first two points follow the moved value a, while points 3 and 5 keep their place
    // beside the unselected b.
    EXPECT_EQ(p->Punkte[0], (TPoint{vorher[0].X + 10, vorher[0].Y - 5}));
    EXPECT_EQ(p->Punkte[1], (TPoint{vorher[1].X + 10, vorher[1].Y - 5}));
    EXPECT_EQ(p->Punkte[3], vorher[3]);
    EXPECT_EQ(p->Punkte[5], vorher[5]);
}

TEST_F(ObjektListe, FlussZwischenZweiMarkiertenBestaendenWandertEinmal)
{
    TZustandObjekt* q = Bestand(100, 100, "q");
    TZustandObjekt* z = Bestand(300, 100, "z");
    TVentilObjekt* v = Fluss(q, z);
    TZustandObjekt* selbst = Bestand(500, 300, "selbst");
    TVentilObjekt* schleife = Fluss(selbst, selbst);
    ASSERT_TRUE(v && schleife);
    q->SetzeAuswahl();
    z->SetzeAuswahl();
    selbst->SetzeAuswahl();

    Liste.VerschiebeMarkierte(40, 30);
    // The valve started midway at (200,100). Moving both stocks shifts it by (40,30) once, not
    // once per stock, and Position stays 16 below the valve point.
    EXPECT_EQ(v->VentilPunkt, (TPoint{240, 130}));
    EXPECT_EQ(v->Position, (TPoint{240, 146}));
    // The loop from selbst back to itself is checked too; its valve row ends at 330 after the
    // 30-pixel shift.
    EXPECT_EQ(schleife->VentilPunkt.Y, 330);
}

// ---- deleting ---------------------------------------------------------------------------------

TEST_F(ObjektListe, ZweitesMarkiertesSchonVonDerKaskadeGeloescht)
{
    TZustandObjekt* s = Bestand(300, 100, "s");
    TVentilObjekt* v = FlussVonWolke(100, 100, s);
    TWertObjekt* bleibt = Wert(0, 0, "bleibt");
    s->SetzeAuswahl();
    v->SetzeAuswahl();

    // Deleting s takes its flow v and v's source cloud with it, so v, though selected, is already
    // gone when its turn comes. Only bleibt remains, and no message is shown.
    Liste.LoescheMarkierte();
    ASSERT_EQ(Liste.Count(), 1);
    EXPECT_EQ(Liste.HoleObjekt(0), bleibt);
    EXPECT_EQ(Anzahl("DrawFocusRect"), 1u) << "the flow is skipped in the first pass";
    EXPECT_TRUE(M.Shown.empty());
}

TEST_F(ObjektListe, VerwaisteVerweiseEinerBeschaedigtenDateiGehenMit)
{
    // A flow into a stock that does not record it, as only a damaged file can hold.
    TZustandObjekt* s = Bestand(300, 100, "s");
    TWolkeObjekt* w = Wolke(100, 100);
    auto v = std::make_unique<TVentilObjekt>();
    // The flow is built by hand from cloud w into s. Then s forgets it and w is pointed at it, so
    // only the flow and the cloud record the link.
    v->Init(0, 0, "v", w, s);
    s->LoescheZuFluss(v.get(), M);
    w->SetVentil(v.get());
    Liste.Add(std::move(v));
    TWertObjekt* leser = Wert(0, 0, "leser");
    leser->VerbindeEingang(s); // and an entry naming a non-arrow
    M.Shown.clear();

    s->SetzeAuswahl();
    // Deleting s still removes the flow and its cloud even though s no longer lists the flow, and
    // no entry naming the removed stock is left, so every remaining reference points into the
    // list.
    Liste.LoescheMarkierte();
    ASSERT_EQ(Liste.Count(), 1);
    EXPECT_EQ(Liste.HoleObjekt(0), leser);
    EXPECT_TRUE(AlleVerweiseInListe());
}

// ---- queries ----------------------------------------------------------------------------------

TEST_F(ObjektListe, NameVorhandenVergleichtNurAsciiBuchstabenOhneGrossKlein)
{
    EXPECT_FALSE(Liste.NameVorhanden("wirkpfeil"));
    Bestand(0, 0, "Bev\xF6lkerung"); // ö
    // ASCII letters match in either case and the name must match in full; the non-ASCII byte is
    // compared as it is.
    EXPECT_TRUE(Liste.NameVorhanden("bev\xF6LKERUNG"));
    EXPECT_FALSE(Liste.NameVorhanden("BEV\xD6LKERUNG")) << "Ö and ö differ";
    EXPECT_FALSE(Liste.NameVorhanden("Bev\xF6lkerungen"));
    EXPECT_FALSE(Liste.NameVorhanden("yyy"));

    Wert(0, 0, "w")->Definiert = true;
    // Index 0 is the stock and index 1 the value w, so the arrow joins those two.
    Pfeil(Liste.HoleObjekt(0), Liste.HoleObjekt(1));
    Wolke(0, 0);
    // Once a value, an arrow and a cloud are present, these two names are reported as well, so
    // names held by those objects take part in the search.
    EXPECT_TRUE(Liste.NameVorhanden("wirkpfeil"));
    EXPECT_TRUE(Liste.NameVorhanden("yyy"));
}

TEST_F(ObjektListe, PruefeVollstaendigkeit)
{
    // An empty list gives Leer.
    EXPECT_EQ(Liste.PruefeVollstaendigkeit(), TVollstaendigkeit::Leer());
    TWertObjekt* a = Wert(0, 0, "a");
    TWertObjekt* b = Wert(0, 0, "b");
    Wolke(0, 0);
    // The index returned is that of the first undefined object, here a at 0; the cloud at index 2
    // is never reported.
    EXPECT_EQ(Liste.PruefeVollstaendigkeit(), TVollstaendigkeit::Unvollstaendig(0));
    a->Definiert = true;
    // With a defined, the first undefined object is b at 1.
    EXPECT_EQ(Liste.PruefeVollstaendigkeit(), TVollstaendigkeit::Unvollstaendig(1));
    b->Definiert = true;
    EXPECT_EQ(Liste.PruefeVollstaendigkeit(), TVollstaendigkeit::Vollstaendig());
    TZustandObjekt* s = Bestand(0, 0, "s");
    EXPECT_EQ(Liste.PruefeVollstaendigkeit(), TVollstaendigkeit::Unvollstaendig(3)) << "the last one";
    s->Definiert = true;
    EXPECT_EQ(Liste.PruefeVollstaendigkeit().Ergebnis, TVollstaendigkeit::TErgebnis::Vollstaendig);
}

} // namespace
} // namespace vorlenz::testing
