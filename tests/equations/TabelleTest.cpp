// Table functions: interpolation, clamping, and the compile path with a point list.

#include "ParserFixture.h"

#include "equations/Tabelle.h"

namespace vorlenz::testing {
namespace {

// Builds a point list in the order given, setting each point through Setze.
TPunktListe Punkte(std::initializer_list<std::pair<double, double>> Liste)
{
    TPunktListe Ergebnis;
    for (const auto& [X, Y] : Liste) {
        TPunkt Punkt;
        Punkt.Setze(X, Y);
        Ergebnis.push_back(Punkt);
    }
    return Ergebnis;
}

// Outside the x range the first or last y is kept; inside, values are linear. At 15, between (10,
// 100) and (20, 150), that is 100 + 0.5·50 = 125. One point gives its y everywhere and an empty
// list gives 0. For a repeated x = 10 the later point's y is expected, while 9 still interpolates
// to 90.
TEST(TabellenWertTest, InterpolatesAndClamps)
{
    const struct {
        TPunktListe Tabelle;
        double X;
        double Erwartet;
    } Faelle[] = {
        {Punkte({{0, 0}, {10, 100}, {20, 150}}), -5, 0},
        {Punkte({{0, 0}, {10, 100}, {20, 150}}), 0, 0},
        {Punkte({{0, 0}, {10, 100}, {20, 150}}), 5, 50},
        {Punkte({{0, 0}, {10, 100}, {20, 150}}), 10, 100},
        {Punkte({{0, 0}, {10, 100}, {20, 150}}), 15, 125},
        {Punkte({{0, 0}, {10, 100}, {20, 150}}), 20, 150},
        {Punkte({{0, 0}, {10, 100}, {20, 150}}), 30, 150},
        {Punkte({{3, 7}}), -100, 7},
        {Punkte({{3, 7}}), 3, 7},
        {Punkte({{3, 7}}), 100, 7},
        {Punkte({{0, 0}, {10, 100}, {10, 300}, {20, 150}}), 10, 300},
        {Punkte({{0, 0}, {10, 100}, {10, 300}, {20, 150}}), 9, 90},
        // the last two points share x and x equals it: the last point's y
        {Punkte({{0, 0}, {10, 100}, {10, 300}}), 10, 300},
        {Punkte({}), 5, 0},
        // descending x values follow the rules literally: the search stops at once
        {Punkte({{10, 1}, {0, 2}}), 5, 1},
    };
    for (const auto& F : Faelle)
        EXPECT_EQ(TabellenWert(F.Tabelle, F.X), F.Erwartet) << F.X;
}

TEST_F(ParserTest, TableCallWithAPointListRefersToTheList)
{
    TPunktListe Tabelle = Punkte({{0, 0}, {10, 100}, {20, 150}});
    // With a point list, the text refers to the list itself, so every later change to the list is
    // seen when the code is evaluated.
    TCode Code = P.Uebersetze("Tabelle(A)", &Tabelle);
    ASSERT_FALSE(Code.Leer());
    A = 15;
    EXPECT_EQ(P.Berechne(Code), 125);
    // The code sees the points the list holds at evaluation time.
    Tabelle[2].Setze(20, 300);
    // The last point is now (20, 300), so at 15 the value is 100 + 0.5·200 = 200.
    EXPECT_EQ(P.Berechne(Code), 200);
    Tabelle = Punkte({{0, 1}});
    EXPECT_EQ(P.Berechne(Code), 1);
    Tabelle.clear();
    EXPECT_EQ(P.Berechne(Code), 0);
    EXPECT_EQ(P.Rechenfehler, 0);

    EXPECT_EQ(Rechne("XTBF((A))", &Tabelle).Rechenfehler, 0);
    Tabelle = Punkte({{0, -1E300}, {1, 1E300}});
    A = 0.5;
    // Halfway between −1E300 and 1E300 the interpolation gives exactly 0.
    EXPECT_EQ(Rechne("TABELLE(A)", &Tabelle).Wert, 0);
    // The interpolation itself may overflow; that ends the evaluation like any overflow.
    Tabelle = Punkte({{0, -1.7E308}, {1, 1.7E308}});
    // 1.7E308 − (−1.7E308) exceeds the double range.
    EXPECT_EQ(Rechne("TABELLE(A)", &Tabelle).Rechenfehler, RechenfehlerUeberlauf);
}

TEST_F(ParserTest, TableCallWithAPointListMustEndTheText)
{
    TPunktListe Tabelle = Punkte({{0, 0}});
    const struct {
        const char* Text;
        std::uint8_t Syntaxfehler;
        std::int32_t Tokenanfang;
    } Faelle[] = {
        {"TABELLE(A) + 1", FehlerOperator, 12},
        {"TABELLE(A)()", FehlerOperator, 11},
        {"(TABELLE(A))", FehlerOperator, 12},
        {"TABELLE(A", FehlerKlammerZu, 9},
        {"TABELLE(A+1)", FehlerKlammerZu, 10},
    };
    for (const auto& F : Faelle) {
        const TErgebnis E = Rechne(F.Text, &Tabelle);
        EXPECT_FALSE(E.Uebersetzt) << F.Text;
        EXPECT_EQ(int(E.Syntaxfehler), int(F.Syntaxfehler)) << F.Text;
        EXPECT_EQ(E.Tokenanfang, F.Tokenanfang) << F.Text;
    }
    // A factor in front and a trailing comment are both accepted.
    EXPECT_EQ(Rechne("2*TABELLE(A)", &Tabelle).Syntaxfehler, 0);
    EXPECT_EQ(Rechne("TABELLE(A) {Kommentar}", &Tabelle).Syntaxfehler, 0);
}

TEST_F(ParserTest, TableCallWithoutAPointListTakesOnlyEmptyParentheses)
{
    // Without a list, the call takes empty parentheses and reads as 0. A point list written in the
    // text is refused with FehlerTabelle.
    const TErgebnis E = Rechne("TABELLE(A)() + 1");
    ASSERT_TRUE(E.Uebersetzt);
    EXPECT_EQ(E.Wert, 1) << "no points: the table reads as 0";
    EXPECT_EQ(Rechne("TABELLE(A)((0;0)(1;1))").Syntaxfehler, FehlerTabelle);
}

} // namespace
} // namespace vorlenz::testing
