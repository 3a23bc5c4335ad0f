// Model objects: Init geometry, names, connections with their limits, the deletion cascade and the
// class registry.

#include "ModellFixture.h"

#include <string>

namespace vorlenz::testing {
namespace {

using platform::TPoint;
using platform::TRect;

// Init sets the frame from the position and the class's size: a stock is 32 by 22, so (100, 50)
// gives 84..116 and 39..61.
TEST(ModellObjekt, InitGibtJederKlasseArtGroesseUndRahmen)
{
    TZustandObjekt s;
    s.Init(TPoint{100, 50}, "S");
    TWertObjekt w;
    w.Init(100, 100, "W");
    TWolkeObjekt c;
    c.Init(100, 200);
    // A negative position needs no clamping: (-5, -5) gives -21..11 and -16..6.
    TZustandObjekt negativ;
    negativ.Init(TPoint{-5, -5}, "N");

    struct Zeile {
        const TSimuObjekt& o;
        std::int32_t art, breite, hoehe;
        TRect rahmen;
        bool definiert;
        std::string name;
    };
    // A cloud is defined from the start and takes its name from Init, unlike stocks and values,
    // which start undefined.
    const Zeile zeilen[] = {
        {s, ArtZustand, 32, 22, TRect{84, 39, 116, 61}, false, "S"},
        {w, ArtWert, 22, 22, TRect{89, 89, 111, 111}, false, "W"},
        {c, ArtWolke, 18, 18, TRect{91, 191, 109, 209}, true, "YYY"},
        {negativ, ArtZustand, 32, 22, TRect{-21, -16, 11, 6}, false, "N"},
    };
    for (const auto& z : zeilen) {
        SCOPED_TRACE(z.name);
        EXPECT_EQ(z.o.Art, z.art);
        EXPECT_EQ(z.o.Breite, z.breite);
        EXPECT_EQ(z.o.Hoehe, z.hoehe);
        EXPECT_EQ(z.o.Rahmen, z.rahmen);
        EXPECT_EQ(z.o.Definiert, z.definiert);
        EXPECT_EQ(z.o.Name, z.name);
        EXPECT_FALSE(z.o.Ausgewaehlt);
        EXPECT_FALSE(z.o.Geloescht);
        EXPECT_EQ(z.o.Gleichung, "");
        EXPECT_EQ(z.o.AnzahlEingaenge, 0);
        EXPECT_EQ(z.o.AnzahlAusgaenge, 0);
    }
    EXPECT_FALSE(w.IstTabelle);
    EXPECT_EQ(w.TabXMin, 0);
    EXPECT_EQ(w.TabXMax, 10);
    EXPECT_EQ(w.TabYMin, 0);
    EXPECT_EQ(w.TabYMax, 10);
    EXPECT_EQ(c.VentilIndex, -1);
    EXPECT_EQ(c.Ventil, nullptr);
}

// Names are cut to 32 bytes, counting bytes rather than characters.
TEST(ModellObjekt, NamenWerdenAuf32ZeichenGekuerzt)
{
    const std::string vierzig(40, 'x');
    TWertObjekt w;
    w.Init(0, 0, vierzig);
    EXPECT_EQ(w.Name, std::string(32, 'x'));
    // 0xF6 is one byte, so the name keeps its first 32 bytes with that byte as the second.
    w.SetzeNamen("B\xF6" + vierzig); // 8-bit characters count as one each
    EXPECT_EQ(w.Name.size(), 32u);
    EXPECT_EQ(w.Name.substr(0, 2), "B\xF6");
    w.SetzeNamen("kurz");
    EXPECT_EQ(w.Name, "kurz");
}

// Selection and position work without a canvas or list, so they are testable on a bare object.
TEST(ModellObjekt, AuswahlUndPositionOhneZeichnen)
{
    TWertObjekt w;
    w.Init(50, 60, "W");
    w.SetzeAuswahl();
    EXPECT_TRUE(w.Ausgewaehlt);
    w.LoescheAuswahl();
    EXPECT_FALSE(w.Ausgewaehlt);
    // The 22 by 22 box around (50, 60) gives 39..61 and 49..71.
    EXPECT_EQ(w.GetPosition(), (TRect{39, 49, 61, 71}));
    // Hit testing is half open: the top-left corner (39, 49) hits, while x 61 on the right edge
    // and y 71 on the bottom edge miss.
    EXPECT_EQ(w.GetObjekt(39, 49), &w);
    EXPECT_EQ(w.GetObjekt(61, 60), nullptr);
    EXPECT_EQ(w.GetObjekt(50, 71), nullptr);
}

// Objects from the registry are not initialised, so Art is 0 and the name is empty until Init or
// loading fills them.
TEST(ModellObjekt, RegistrierteKlassenErzeugenNullobjekte)
{
    for (std::string_view name : ModellKlassen) {
        SCOPED_TRACE(std::string(name));
        auto o = ErzeugeModellObjekt(name);
        if (name == "TSimuObjekt") {
            EXPECT_EQ(o, nullptr) << "the abstract base cannot stand in a model";
            continue;
        }
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->KlassenName(), name);
        EXPECT_EQ(o->Art, 0);
        EXPECT_EQ(o->Name, "");
        EXPECT_EQ(o->AnzahlEingaenge, 0);
    }
    EXPECT_EQ(ErzeugeModellObjekt("TKreis"), nullptr);
    // The lookup is case-sensitive: a lower-case class name is unknown.
    EXPECT_EQ(ErzeugeModellObjekt("twertobjekt"), nullptr);
}

// ---- flows ------------------------------------------------------------------------------------

class FlussInit : public ModellFixture {};

// The valve's X is the truncated mean of the ends' X. When one end is a cloud, Y is the cloud's Y,
// otherwise the truncated mean.
TEST_F(FlussInit, VentilSitztZwischenDenEndenUndAufWolkenhoehe)
{
    struct Zeile {
        const char* was;
        bool quelleWolke;
        TPoint q;
        bool zielWolke;
        TPoint z;
        TPoint ventilPunkt;
    };
    // Stock to stock gives (100 + 301) / 2 = 200 and (100 + 151) / 2 = 125; the last row gives
    // -101 / 2 = -50 where floor would give -51.
    const Zeile zeilen[] = {
        {"cloud to stock", true, {100, 200}, false, {300, 150}, {200, 200}},
        {"stock to cloud", false, {300, 150}, true, {100, 200}, {200, 200}},
        {"stock to stock", false, {100, 100}, false, {301, 151}, {200, 125}},
        {"negative sum truncates towards zero", true, {-101, 0}, false, {0, 7}, {-50, 0}},
    };
    for (const auto& z : zeilen) {
        SCOPED_TRACE(z.was);
        TSimuObjekt* q = z.quelleWolke ? static_cast<TSimuObjekt*>(Wolke(z.q.X, z.q.Y)) : Bestand(z.q.X, z.q.Y);
        TSimuObjekt* ziel = z.zielWolke ? static_cast<TSimuObjekt*>(Wolke(z.z.X, z.z.Y)) : Bestand(z.z.X, z.z.Y);
        TVentilObjekt* v = Fluss(q, ziel);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->Art, ArtVentil);
        EXPECT_EQ(v->VentilPunkt, z.ventilPunkt);
        // The flow's position sits 16 below the valve point; its frame spans X plus or minus 20
        // and Y + 1 to Y + 31.
        EXPECT_EQ(v->Position, (TPoint{z.ventilPunkt.X, z.ventilPunkt.Y + 16}));
        EXPECT_EQ(v->Rahmen, (TRect{z.ventilPunkt.X - 20, z.ventilPunkt.Y + 1, z.ventilPunkt.X + 20,
                                    z.ventilPunkt.Y + 31}));
        EXPECT_EQ(v->Breite, 40);
        EXPECT_EQ(v->Hoehe, 30);
        EXPECT_EQ(v->Quelle, q);
        EXPECT_EQ(v->Ziel, ziel);
    }
}

TEST_F(FlussInit, BestaendeVermerkenIhreFluesseWolkenIhrVentil)
{
    TZustandObjekt* a = Bestand(100, 100);
    TZustandObjekt* b = Bestand(300, 100);
    TVentilObjekt* v = Fluss(a, b);
    TWolkeObjekt* w = Wolke(400, 100);
    TVentilObjekt* raus = Fluss(b, w);
    ASSERT_TRUE(v && raus);
    EXPECT_EQ(a->AnzahlAbfluesse, 1);
    EXPECT_EQ(a->Abfluesse[0].Objekt, v);
    EXPECT_EQ(b->AnzahlZufluesse, 1);
    EXPECT_EQ(b->Zufluesse[0].Objekt, v);
    EXPECT_EQ(b->AnzahlAbfluesse, 1);
    EXPECT_EQ(w->Ventil, raus);
    // The cloud's VentilIndex equals the list index of the flow it holds.
    EXPECT_EQ(w->VentilIndex, Liste.IndexOf(raus));
    // The flow was not in the list yet when the stocks recorded it.
    EXPECT_EQ(a->Abfluesse[0].Index, -1);
}

TEST_F(FlussInit, FlussInDenselbenBestandBelegtZuUndAbfluss)
{
    TZustandObjekt* s = Bestand(100, 100);
    // A flow from a stock into itself uses one inflow and one outflow slot, and both ends give the
    // same valve point.
    TVentilObjekt* v = Fluss(s, s);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(s->AnzahlZufluesse, 1);
    EXPECT_EQ(s->AnzahlAbfluesse, 1);
    EXPECT_EQ(v->VentilPunkt, (TPoint{100, 100}));
}

// ---- connection limits ------------------------------------------------------------------------

class Verbindungsgrenzen : public ModellFixture {};

// An object takes at most 10 incoming arrows; PasstVerbindung lets a caller ask before building
// one.
TEST_F(Verbindungsgrenzen, ElfterEingangWirdAbgelehntOhneHalbeVerbindung)
{
    TWertObjekt* ziel = Wert(500, 500);
    for (int i = 0; i < 10; ++i)
        ASSERT_NE(Pfeil(Wert(10 * i, 0), ziel), nullptr) << i;
    TWertObjekt* elfte = Wert(300, 0);
    EXPECT_FALSE(TWirkPfeilObjekt::PasstVerbindung(*elfte, *ziel));

    TWirkPfeilObjekt a;
    // A refused Init must leave both ends unchanged and the arrow without a source, so no half
    // connection remains.
    EXPECT_FALSE(a.Init(elfte, ziel));
    EXPECT_EQ(ziel->AnzahlEingaenge, 10);
    EXPECT_EQ(elfte->AnzahlAusgaenge, 0) << "the source must not record a refused arrow";
    EXPECT_EQ(a.Quelle, nullptr);
}

// The source side has the same limit of 10 outgoing arrows.
TEST_F(Verbindungsgrenzen, ElfterAusgangWirdAbgelehnt)
{
    TWertObjekt* quelle = Wert(0, 0);
    for (int i = 0; i < 10; ++i)
        ASSERT_NE(Pfeil(quelle, Wert(10 * i, 100)), nullptr);
    TWertObjekt* ziel = Wert(0, 300);
    EXPECT_EQ(Pfeil(quelle, ziel), nullptr);
    EXPECT_EQ(ziel->AnzahlEingaenge, 0);
    EXPECT_EQ(quelle->AnzahlAusgaenge, 10);
}

// An arrow from an object to itself needs both a free input and a free output; w's ten outputs
// refuse it even with no inputs used.
TEST_F(Verbindungsgrenzen, PfeilAufSichSelbstBrauchtEingangUndAusgang)
{
    TWertObjekt* w = Wert(100, 100);
    for (int i = 0; i < 10; ++i)
        ASSERT_NE(Pfeil(w, Wert(10 * i, 300)), nullptr);
    EXPECT_FALSE(TWirkPfeilObjekt::PasstVerbindung(*w, *w));
    EXPECT_EQ(Pfeil(w, w), nullptr);
    EXPECT_EQ(w->AnzahlEingaenge, 0);
}

// A stock takes at most 5 inflows and 5 outflows; a refused flow is not added to the list.
TEST_F(Verbindungsgrenzen, SechsterZuflussUndAbflussWerdenAbgelehnt)
{
    TZustandObjekt* s = Bestand(300, 300);
    TZustandObjekt* andere = Bestand(600, 300);
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(FlussVonWolke(10, 20 * i, s), nullptr);
        ASSERT_NE(Fluss(s, Wolke(700, 20 * i)), nullptr);
    }
    EXPECT_FALSE(TVentilObjekt::PasstVerbindung(*andere, *s));
    EXPECT_FALSE(TVentilObjekt::PasstVerbindung(*s, *andere));
    const int vorher = Liste.Count();
    EXPECT_EQ(Fluss(andere, s), nullptr);
    EXPECT_EQ(Fluss(s, andere), nullptr);
    EXPECT_EQ(Liste.Count(), vorher);
    EXPECT_EQ(s->AnzahlZufluesse, 5);
    EXPECT_EQ(s->AnzahlAbfluesse, 5);
    EXPECT_EQ(andere->AnzahlAbfluesse, 0) << "the other end must not record a refused flow";
    EXPECT_EQ(andere->AnzahlZufluesse, 0);
    // A cloud at the far end takes no flow entries: from a cloud into a full stock is refused too.
    TWolkeObjekt w;
    w.Init(0, 0);
    EXPECT_FALSE(TVentilObjekt::PasstVerbindung(w, *s));
    EXPECT_TRUE(TVentilObjekt::PasstVerbindung(w, *andere));
}

// The Verbinde methods report a full array by returning false and accept any object kind, here a
// value as an outflow.
TEST_F(Verbindungsgrenzen, VerbindeMeldetVolleListe)
{
    TZustandObjekt* s = Bestand(0, 0);
    TWertObjekt* w = Wert(0, 0);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(s->VerbindeEingang(w));
    EXPECT_FALSE(s->VerbindeEingang(w));
    EXPECT_FALSE(s->HatFreienEingang());
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(s->VerbindeAbfluss(w));
    EXPECT_FALSE(s->VerbindeAbfluss(w));
    EXPECT_EQ(s->AnzahlAbfluesse, 5);
    EXPECT_TRUE(M.Shown.empty()) << "a full array gives no message";
}

// ---- removing connections ---------------------------------------------------------------------

class Verbindungen : public ModellFixture {};

// Removing an entry shifts the later ones down by one and lowers the count.
TEST_F(Verbindungen, EntfernenRuecktDieSpaeterenEintraegeNach)
{
    TWertObjekt* ziel = Wert(0, 0);
    TWertObjekt* e1 = Wert(1, 0);
    TWertObjekt* e2 = Wert(2, 0);
    TWertObjekt* e3 = Wert(3, 0);
    for (TSimuObjekt* e : {e1, e2, e3})
        ziel->VerbindeEingang(e);
    // Entry Index holds the list index: ziel is 0, so e1, e2 and e3 are 1, 2 and 3.
    EXPECT_EQ(ziel->Eingaenge[1].Index, 2);

    ziel->LoescheEingang(e2, M);
    EXPECT_EQ(ziel->AnzahlEingaenge, 2);
    EXPECT_EQ(ziel->Eingaenge[0].Objekt, e1);
    EXPECT_EQ(ziel->Eingaenge[0].Index, 1);
    EXPECT_EQ(ziel->Eingaenge[1].Objekt, e3);
    EXPECT_EQ(ziel->Eingaenge[1].Index, 3);
    // The old last slot is not cleared; only entries below the count are meaningful.
    EXPECT_EQ(ziel->Eingaenge[2].Objekt, e3) << "the entry behind the count keeps its content";
    EXPECT_TRUE(M.Shown.empty());
}

// With duplicate entries, removal takes the last match: a, b, a loses its second a, leaving a, b.
TEST_F(Verbindungen, VonMehrfachenEintraegenGehtDerLetzte)
{
    TWertObjekt* o = Wert(0, 0);
    TWertObjekt* a = Wert(1, 0);
    TWertObjekt* b = Wert(2, 0);
    for (TSimuObjekt* e : {a, b, a})
        o->VerbindeAusgang(e);
    o->LoescheAusgang(a, M);
    EXPECT_EQ(o->AnzahlAusgaenge, 2);
    EXPECT_EQ(o->Ausgaenge[0].Objekt, a);
    EXPECT_EQ(o->Ausgaenge[1].Objekt, b);
}

// Removing an entry that is not there shows a system message and changes nothing; the caption
// names the class that owns the array.
TEST_F(Verbindungen, FehlenderEintragMeldetInternenFehler)
{
    TZustandObjekt* s = Bestand(0, 0);
    TWertObjekt* w = Wert(0, 0);
    TWertObjekt* fremd = Wert(1, 1);
    s->VerbindeEingang(w);
    s->VerbindeZufluss(w);

    s->LoescheEingang(fremd, M);
    // s has no outputs at all and w is only an inflow, so these two removals also miss.
    s->LoescheAusgang(w, M);
    s->LoescheZuFluss(fremd, M);
    s->LoescheAbfluss(w, M);

    ASSERT_EQ(M.Shown.size(), 4u);
    const char* captions[] = {"SimuObjekt", "SimuObjekt", "ZustandObjekt", "ZustandObjekt"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(M.Shown[i].System);
        EXPECT_EQ(M.Shown[i].Text, "Interner Fehler");
        EXPECT_EQ(M.Shown[i].Caption, captions[i]);
    }
    EXPECT_EQ(s->AnzahlEingaenge, 1);
    EXPECT_EQ(s->AnzahlZufluesse, 1);
}

// ---- deletion cascade -------------------------------------------------------------------------

class Loeschkaskade : public ModellFixture {};

// Deleting a stock takes its flows, the clouds at their far ends and the arrows into it, but not
// the stocks at the other ends.
TEST_F(Loeschkaskade, BestandNimmtFluessePfeileUndFerneWolkenMit)
{
    TZustandObjekt* s = Bestand(300, 300, "S");
    TZustandObjekt* a = Bestand(100, 300, "A");
    TZustandObjekt* b = Bestand(500, 300, "B");
    ASSERT_NE(FlussVonWolke(100, 100, s), nullptr);
    ASSERT_NE(FlussVonWolke(100, 500, s), nullptr);
    ASSERT_NE(Fluss(a, s), nullptr);
    ASSERT_NE(Fluss(s, Wolke(500, 100)), nullptr);
    ASSERT_NE(Fluss(s, b), nullptr);
    TWertObjekt* werte[4];
    for (int i = 0; i < 4; ++i) {
        werte[i] = Wert(200 + 30 * i, 450, "V" + std::to_string(i));
        werte[i]->Definiert = true;
        ASSERT_NE(Pfeil(werte[i], s), nullptr);
    }
    // 3 stocks, 3 clouds, 5 flows, 4 values and 4 arrows make 19.
    ASSERT_EQ(Liste.Count(), 3 + 3 + 5 + 4 + 4);

    s->SetzeAuswahl();
    Liste.LoescheMarkierte();

    EXPECT_EQ(Liste.Count(), 6) << "A, B and the four values stay";
    EXPECT_TRUE(AlleVerweiseInListe());
    EXPECT_EQ(a->AnzahlAbfluesse, 0);
    EXPECT_EQ(b->AnzahlZufluesse, 0);
    for (TWertObjekt* w : werte) {
        EXPECT_EQ(w->AnzahlAusgaenge, 0);
        // The values were only sources of the deleted arrows, so they keep Definiert.
        EXPECT_TRUE(w->Definiert) << "only the target of a deleted arrow loses its definition";
    }
    EXPECT_TRUE(M.Shown.empty());
}

// Deleting an arrow clears Definiert on its target, since its equation may now name a missing
// input.
TEST_F(Loeschkaskade, PfeilLoeschenMachtZielUnvollstaendig)
{
    TWertObjekt* q = Wert(100, 100, "Q");
    TWertObjekt* z = Wert(200, 100, "Z");
    TWirkPfeilObjekt* p = Pfeil(q, z);
    ASSERT_NE(p, nullptr);
    z->Definiert = true;
    p->SetzeAuswahl();
    Liste.LoescheMarkierte();
    EXPECT_EQ(Liste.Count(), 2);
    EXPECT_FALSE(z->Definiert);
    EXPECT_EQ(z->AnzahlEingaenge, 0);
    EXPECT_EQ(q->AnzahlAusgaenge, 0);
}

// Deleting a flow takes both of its clouds and the arrow reading from it, leaving only the reader.
TEST_F(Loeschkaskade, FlussNimmtBeideWolkenMit)
{
    TWolkeObjekt* w1 = Wolke(100, 100);
    TWolkeObjekt* w2 = Wolke(300, 100);
    TVentilObjekt* v = Fluss(w1, w2);
    ASSERT_NE(v, nullptr);
    TWertObjekt* leser = Wert(200, 300);
    ASSERT_NE(Pfeil(v, leser), nullptr);
    v->SetzeAuswahl();
    Liste.LoescheMarkierte();
    ASSERT_EQ(Liste.Count(), 1);
    EXPECT_EQ(Liste.HoleObjekt(0), leser);
    EXPECT_EQ(leser->AnzahlEingaenge, 0);
}

// Loesche marks objects Geloescht; removal from the list happens later in LoescheMarkierte.
TEST_F(Loeschkaskade, WertNimmtPfeileInBeideRichtungenMit)
{
    TWertObjekt* a = Wert(0, 0, "A");
    TWertObjekt* w = Wert(100, 0, "W");
    TZustandObjekt* s = Bestand(200, 0, "S");
    ASSERT_NE(Pfeil(a, w), nullptr);
    ASSERT_NE(Pfeil(w, s), nullptr);
    // The self arrow shows the cascade ending although w is both source and target.
    ASSERT_NE(Pfeil(w, w), nullptr);
    w->Loesche(C, M);
    EXPECT_TRUE(w->Geloescht);
    for (int i = 0; i < Liste.Count(); ++i) {
        if (Liste.HoleObjekt(i)->Art == ArtWirkpfeil) {
            EXPECT_TRUE(Liste.HoleObjekt(i)->Geloescht);
        }
    }
    EXPECT_EQ(a->AnzahlAusgaenge, 0);
    EXPECT_EQ(s->AnzahlEingaenge, 0);
    EXPECT_TRUE(M.Shown.empty());
}

// A second Loesche on a deleted object must neither draw nor remove connections again.
TEST_F(Loeschkaskade, ZweitesLoeschenTutNichts)
{
    TWertObjekt* a = Wert(0, 0);
    TWertObjekt* b = Wert(100, 0);
    TWirkPfeilObjekt* p = Pfeil(a, b);
    p->Loesche(C, M);
    const auto aufrufe = C.Calls.size();
    p->Loesche(C, M);
    EXPECT_EQ(C.Calls.size(), aufrufe);
    EXPECT_TRUE(M.Shown.empty()) << "the connections are removed once only";
}

TEST_F(Loeschkaskade, PfeileAnEinemPfeilGehenMitIhm)
{
    // The editor finds arrows under the mouse, so an arrow can start or end at another arrow.
    TWertObjekt* a = Wert(0, 0, "a");
    TWertObjekt* b = Wert(200, 0, "b");
    TWertObjekt* c = Wert(100, 200, "c");
    TWirkPfeilObjekt* ab = Pfeil(a, b);
    TWirkPfeilObjekt* vonPfeil = Pfeil(ab, c);
    TWirkPfeilObjekt* aufPfeil = Pfeil(c, ab);
    ASSERT_TRUE(vonPfeil && aufPfeil);
    c->Definiert = true;

    // Deleting ab takes both arrows attached to it; the count of 3 left is a, b and c.
    ab->Loesche(C, M);
    EXPECT_TRUE(vonPfeil->Geloescht);
    EXPECT_TRUE(aufPfeil->Geloescht);
    Liste.LoescheMarkierte();
    EXPECT_EQ(Liste.Count(), 3);
    EXPECT_TRUE(AlleVerweiseInListe());
    EXPECT_EQ(c->AnzahlEingaenge, 0);
    EXPECT_EQ(c->AnzahlAusgaenge, 0);
    EXPECT_TRUE(M.Shown.empty());
}

// Only objects with an equation lose Definiert; an arrow as target keeps it.
TEST_F(Loeschkaskade, PfeilAlsZielBleibtVollstaendig)
{
    TWertObjekt* a = Wert(0, 0, "a");
    TWirkPfeilObjekt* ab = Pfeil(a, Wert(200, 0, "b"));
    TWirkPfeilObjekt* aufPfeil = Pfeil(Wert(100, 200, "c"), ab);
    aufPfeil->SetzeAuswahl();
    Liste.LoescheMarkierte();
    EXPECT_TRUE(ab->Definiert) << "an arrow has no equation that could become incomplete";
}

TEST_F(Loeschkaskade, ZyklischeVerweiseEinerBeschaedigtenDateiEnden)
{
    // Connection entries should hold arrows only; a damaged file can make a value its own input.
    TWertObjekt* w = Wert(0, 0);
    // w lists itself as both input and output, so deletion must stop instead of recursing without
    // end.
    w->VerbindeEingang(w);
    w->VerbindeAusgang(w);
    w->Loesche(C, M);
    EXPECT_TRUE(w->Geloescht);
}

} // namespace
} // namespace vorlenz::testing
