// The selection dialogs' shared behaviour: filling, the four moves with their limits and
// messages, button states and the phase dialog's close check.

#include "output/VariablenAuswahl.h"

#include "model/ObjektListe.h"
#include "model/SimuObjekt.h"
#include "platform/testing/RecordingCanvas.h"
#include "platform/testing/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace vorlenz {
namespace {

using platform::TMsgDlgType;
using Namen = std::vector<std::string>;

// Holds the model list that the dialog reads; Meldungen records every message the dialog shows, so
// tests can count them.
class AuswahlTest : public ::testing::Test {
protected:
    platform::testing::RecordingCanvas Canvas;
    platform::testing::ScriptedMessages Meldungen;
    tObjektListe Liste{Canvas, Meldungen};

    // Each helper offsets the new object's y by 40 per object already in the list, so positions
    // differ.
    void Bestand(const std::string& name)
    {
        auto o = std::make_unique<TZustandObjekt>();
        o->Init(platform::TPoint{100, 100 + 40 * Liste.Count()}, name);
        Liste.Add(std::move(o));
    }
    void Wert(const std::string& name)
    {
        auto o = std::make_unique<TWertObjekt>();
        o->Init(300, 100 + 40 * Liste.Count(), name);
        Liste.Add(std::move(o));
    }
    // The two clouds go into the list first because the valve's Init takes them as its ends; if
    // Init refuses, the ASSERT marks the test failed and leaves the valve out of the list.
    void Ventil(const std::string& name)
    {
        auto von = std::make_unique<TWolkeObjekt>();
        von->Init(400, 100 + 40 * Liste.Count());
        auto nach = std::make_unique<TWolkeObjekt>();
        nach->Init(600, 100 + 40 * Liste.Count());
        TSimuObjekt* v = Liste.Add(std::move(von));
        TSimuObjekt* n = Liste.Add(std::move(nach));
        auto o = std::make_unique<TVentilObjekt>();
        ASSERT_TRUE(o->Init(0, 0, name, v, n));
        Liste.Add(std::move(o));
    }
    // A model of the given values, filled into a dialog of the given kind.
    TVariablenAuswahl Dialog(TAuswahlArt art, std::initializer_list<const char*> werte)
    {
        for (const char* w : werte)
            Wert(w);
        TVariablenAuswahl a(art, Meldungen);
        a.Fuelle(Liste);
        return a;
    }

    static Namen NamenVon(const TAuswahlListe& l)
    {
        Namen n;
        for (const auto& e : l)
            n.push_back(e.Name);
        return n;
    }
    static Namen Markierte(const TAuswahlListe& l)
    {
        Namen n;
        for (const auto& e : l)
            if (e.Markiert)
                n.push_back(e.Name);
        return n;
    }
    // Clears every mark first, so an empty name list unmarks the whole list; names not found are
    // ignored.
    static void Markiere(TAuswahlListe& l, std::initializer_list<const char*> namen)
    {
        for (auto& e : l) {
            e.Markiert = false;
            for (const char* n : namen)
                if (e.Name == n)
                    e.Markiert = true;
        }
    }
};

TEST_F(AuswahlTest, FuellungStelltBestaendeVorWerteUndFluesseInModellreihenfolge)
{
    Wert("V");
    Bestand("A");
    Ventil("F");
    Bestand("B");
    Wert("W");
    // The stale destination entry shows that Fuelle empties the destination. The expected order
    // puts stocks A and B first, then the value and flow entries as they stand in the model. The
    // valve's two clouds do not appear, and only the first entry ends up marked.
    TVariablenAuswahl a(TAuswahlArt::Tabelle, Meldungen);
    a.DstList = {{"alt", true}};
    a.Fuelle(Liste);
    EXPECT_EQ(NamenVon(a.SrcList), (Namen{"A", "B", "V", "F", "W"}));
    EXPECT_TRUE(a.DstList.empty());
    EXPECT_EQ(Markierte(a.SrcList), (Namen{"A"}));
    EXPECT_EQ(a.Fokus, TAuswahlFokus::Quelle);
}

TEST_F(AuswahlTest, LeeresModellGibtLeereListenOhneMarkierung)
{
    // Every kind must leave all four buttons off, and moves on empty lists must add no names.
    for (TAuswahlArt art : {TAuswahlArt::Zeitkurve, TAuswahlArt::Phasen, TAuswahlArt::Tabelle}) {
        TVariablenAuswahl a(art, Meldungen);
        a.Fuelle(Liste);
        EXPECT_TRUE(a.SrcList.empty());
        EXPECT_FALSE(a.IncludeBtn);
        EXPECT_FALSE(a.IncAllBtn);
        EXPECT_FALSE(a.ExcludeBtn);
        EXPECT_FALSE(a.ExAllBtn);
        a.IncludeBtnClick();
        a.ExcludeBtnClick();
        EXPECT_TRUE(a.ZielNamen().empty());
    }
}

TEST_F(AuswahlTest, MehrereAufEinmalKommenInUmgekehrterReihenfolgeAn)
{
    auto a = Dialog(TAuswahlArt::Tabelle, {"A", "B", "C", "D"});
    Markiere(a.SrcList, {"B", "D"});
    a.IncludeBtnClick();
    EXPECT_EQ(a.ZielNamen(), (Namen{"D", "B"}));
    EXPECT_EQ(NamenVon(a.SrcList), (Namen{"A", "C"}));
    // The first selected entry was at index 1: that place is selected again.
    EXPECT_EQ(Markierte(a.SrcList), (Namen{"C"}));
    EXPECT_EQ(a.Fokus, TAuswahlFokus::Quelle);
    EXPECT_TRUE(Meldungen.Shown.empty());

    Markiere(a.DstList, {"D", "B"});
    // Moving back appends the entries, again reversed, to the end of the source instead of
    // restoring model order. Focus stays with the list the entries left.
    a.ExcludeBtnClick();
    EXPECT_EQ(NamenVon(a.SrcList), (Namen{"A", "C", "B", "D"}));
    EXPECT_TRUE(a.DstList.empty());
    EXPECT_EQ(a.Fokus, TAuswahlFokus::Ziel);
}

TEST_F(AuswahlTest, MarkierungNachDemZugBleibtInDerListe)
{
    struct Fall {
        std::initializer_list<const char*> markiert;
        Namen danach;
    };
    // Index beyond the end selects the last entry; nothing selected selects the first.
    const Fall faelle[] = {{{"C"}, {"B"}}, {{"A"}, {"B"}}, {{}, {"A"}}};
    // Marking C at index 2 leaves A, B, so index 2 falls past the end and B is marked. Marking A
    // leaves B, C, and index 0 marks B.
    for (const Fall& f : faelle) {
        // LoescheAlle empties the model, so each case starts with exactly A, B and C.
        Liste.LoescheAlle();
        auto a = Dialog(TAuswahlArt::Tabelle, {"A", "B", "C"});
        Markiere(a.SrcList, f.markiert);
        a.IncludeBtnClick();
        EXPECT_EQ(Markierte(a.SrcList), f.danach);
    }
}

TEST_F(AuswahlTest, ZeitdiagrammGrenzeMeldetJedenUeberzaehligenEintragEinmal)
{
    auto a = Dialog(TAuswahlArt::Zeitkurve, {"A", "B", "C", "D", "E", "F"});
    Markiere(a.SrcList, {"A", "B", "C"});
    a.IncludeBtnClick();
    ASSERT_EQ(a.ZielNamen(), (Namen{"C", "B", "A"}));
    // Three of the four places are taken, so only one more name fits.
    Markiere(a.SrcList, {"D", "E"});
    a.IncludeBtnClick();
    // The lower one fits; the one nearer the top stays behind with one message.
    EXPECT_EQ(a.ZielNamen(), (Namen{"C", "B", "A", "E"}));
    EXPECT_EQ(NamenVon(a.SrcList), (Namen{"D", "F"}));
    ASSERT_EQ(Meldungen.Shown.size(), 1u);
    EXPECT_EQ(Meldungen.Shown[0].Text, "Nur 4 Ausgabegraphen möglich!");
    EXPECT_EQ(Meldungen.Shown[0].Type, TMsgDlgType::mtInformation);
    EXPECT_EQ(Meldungen.Shown[0].Buttons, platform::mbOK);
    // With the limit reached, the single-move button turns off even though D and F remain.
    EXPECT_FALSE(a.IncludeBtn);
}

TEST_F(AuswahlTest, PhasendiagrammGrenzeLaesstStillZurueck)
{
    auto a = Dialog(TAuswahlArt::Phasen, {"A", "B", "C"});
    Markiere(a.SrcList, {"A"});
    a.IncludeBtnClick();
    Markiere(a.SrcList, {"B", "C"});
    // B and C arrive bottom-up, so C takes the second and last place and B stays behind.
    a.IncludeBtnClick();
    EXPECT_EQ(a.ZielNamen(), (Namen{"A", "C"}));
    EXPECT_EQ(NamenVon(a.SrcList), (Namen{"B"}));
    EXPECT_TRUE(Meldungen.Shown.empty());
}

TEST_F(AuswahlTest, TabelleOhneGrenze)
{
    auto a = Dialog(TAuswahlArt::Tabelle, {"A", "B", "C", "D", "E", "F"});
    // A table has no limit, and moving all keeps model order rather than reversing it.
    a.IncAllBtnClick();
    EXPECT_EQ(a.ZielNamen(), (Namen{"A", "B", "C", "D", "E", "F"}));
    EXPECT_TRUE(a.SrcList.empty());
    EXPECT_FALSE(a.IncludeBtn);
    EXPECT_FALSE(a.IncAllBtn);
    EXPECT_TRUE(a.ExcludeBtn);
    // Moving everything back leaves the source in A to F order, and focus again stays on the side
    // that was emptied.
    a.ExAllBtnClick();
    EXPECT_EQ(NamenVon(a.SrcList), (Namen{"A", "B", "C", "D", "E", "F"}));
    EXPECT_TRUE(Markierte(a.SrcList).empty()); // the emptied list has nothing left to select
    EXPECT_EQ(a.Fokus, TAuswahlFokus::Ziel);
}

TEST_F(AuswahlTest, AllesHinzufuegenNurWennAllesPasst)
{
    struct Fall {
        TAuswahlArt art;
        int gewaehlt;
        int werte;
        bool incAll;
        bool include;
    };
    // IncAll is on only when every remaining entry fits beside those already chosen. The time
    // diagram has 4 places, so 2 chosen with 3 left disables it, while 2 chosen with 2 left
    // enables it. Include stays on while any place is free.
    const Fall faelle[] = {
        {TAuswahlArt::Zeitkurve, 2, 5, false, true}, // 2 chosen, 3 left
        {TAuswahlArt::Zeitkurve, 2, 4, true, true},  // 2 chosen, 2 left
        {TAuswahlArt::Zeitkurve, 4, 5, false, false},
        {TAuswahlArt::Phasen, 1, 3, false, true},
        {TAuswahlArt::Phasen, 1, 2, true, true},
        {TAuswahlArt::Phasen, 2, 2, false, false},
        {TAuswahlArt::Tabelle, 3, 40, true, true},
    };
    const char* namen[] = {"A", "B", "C", "D", "E", "F", "G", "H"};
    for (const Fall& f : faelle) {
        Liste.LoescheAlle();
        // Each name gets its index appended, so even 40 values all have distinct names.
        for (int i = 0; i < f.werte; ++i)
            Wert(std::string(namen[i % 8]) + std::to_string(i));
        TVariablenAuswahl a(f.art, Meldungen);
        a.Fuelle(Liste);
        // Each pass marks only the first source entry and moves it, choosing names one at a time.
        for (int i = 0; i < f.gewaehlt; ++i) {
            Markiere(a.SrcList, {});
            a.SrcList.front().Markiert = true;
            a.IncludeBtnClick();
        }
        ASSERT_EQ(a.DstList.size(), static_cast<std::size_t>(f.gewaehlt));
        EXPECT_EQ(a.IncAllBtn, f.incAll) << f.gewaehlt << " of " << f.werte;
        EXPECT_EQ(a.IncludeBtn, f.include) << f.gewaehlt << " of " << f.werte;
        EXPECT_TRUE(a.ExcludeBtn);
        EXPECT_TRUE(a.ExAllBtn);
        // A click on IncAll while it is off must leave the destination as it was.
        a.IncAllBtnClick();
        EXPECT_EQ(a.DstList.size(), f.incAll ? static_cast<std::size_t>(f.werte) : static_cast<std::size_t>(f.gewaehlt));
    }
    EXPECT_TRUE(Meldungen.Shown.empty());
}

TEST_F(AuswahlTest, PhasendiagrammVerlangtGenauZweiNamen)
{
    for (int anzahl : {0, 1, 2}) {
        Liste.LoescheAlle();
        Meldungen.Shown.clear();
        auto a = Dialog(TAuswahlArt::Phasen, {"A", "B", "C"});
        for (int i = 0; i < anzahl; ++i) {
            Markiere(a.SrcList, {});
            a.SrcList.front().Markiert = true;
            a.IncludeBtnClick();
        }
        // PruefeSchliessen must not alter the chosen names, whether it accepts or refuses.
        const Namen vorher = a.ZielNamen();
        EXPECT_EQ(a.PruefeSchliessen(), anzahl == 2);
        EXPECT_EQ(a.ZielNamen(), vorher);
        if (anzahl == 2) {
            EXPECT_TRUE(Meldungen.Shown.empty());
            continue;
        }
        // Each refusal shows exactly one error; Meldungen is cleared per round so counts do not
        // pile up.
        ASSERT_EQ(Meldungen.Shown.size(), 1u);
        EXPECT_EQ(Meldungen.Shown[0].Text, "Für Phasendiagramme müssen genau 2 Parameter ausgewählt werden!");
        EXPECT_EQ(Meldungen.Shown[0].Type, TMsgDlgType::mtError);
    }
    // Three names cannot be reached through the buttons; a list holding them is refused as well.
    auto a = Dialog(TAuswahlArt::Phasen, {});
    a.DstList = {{"A", false}, {"B", false}, {"C", false}};
    EXPECT_FALSE(a.PruefeSchliessen());
    // Only the phase dialog checks the count; the other kinds accept even an empty destination.
    for (TAuswahlArt art : {TAuswahlArt::Zeitkurve, TAuswahlArt::Tabelle}) {
        TVariablenAuswahl b(art, Meldungen);
        EXPECT_TRUE(b.PruefeSchliessen());
    }
}

TEST_F(AuswahlTest, NeueFuellungLeertDasZielUndSetztKnoepfe)
{
    auto a = Dialog(TAuswahlArt::Tabelle, {"A", "B"});
    a.IncAllBtnClick();
    // Filling again puts both names back in the source and empties the destination, so the buttons
    // return to their start state: moves in on, moves out off.
    a.Fuelle(Liste);
    EXPECT_EQ(NamenVon(a.SrcList), (Namen{"A", "B"}));
    EXPECT_TRUE(a.DstList.empty());
    EXPECT_TRUE(a.IncludeBtn);
    EXPECT_TRUE(a.IncAllBtn);
    EXPECT_FALSE(a.ExcludeBtn);
    EXPECT_FALSE(a.ExAllBtn);
}

} // namespace
} // namespace vorlenz
