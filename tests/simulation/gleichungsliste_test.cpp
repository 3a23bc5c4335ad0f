/*
 * Checks the equation listing that ErstelleGleichungsliste builds from a test model's object list.
 * The listing has four headed sections: stocks, flows, parameters and intermediate values, with a
 * spacer line between sections. Each line pairs its text with an object pointer. Headings, spacers
 * and a stock's difference line carry nullptr, while a stock's start-value line and every flow,
 * parameter and intermediate line point to their object. ObjektZeile and DifferenzenZeile give
 * single lines for one object.
 */
#include "tests/simulation/TestModell.h"

#include "simulation/Gleichungsliste.h"

#include <gtest/gtest.h>

using namespace vorlenz;
using namespace vorlenz::testing;

namespace {

// Reduces the lines to their texts, so a whole listing can be compared in one expectation; the
// object pointers are checked on their own.
std::vector<std::string> Texte(const std::vector<TGleichungsZeile>& Zeilen)
{
    std::vector<std::string> t;
    for (const auto& z : Zeilen)
        t.push_back(z.Text);
    return t;
}

TEST(Gleichungsliste, EmptyModelGivesHeadingsAndSpacers)
{
    TTestModell M;
    const auto Zeilen = ErstelleGleichungsliste(M.Liste);
    // With no objects, every section stays empty. The spacer after the flow section is one blank,
    // the others are two.
    EXPECT_EQ(Texte(Zeilen), (std::vector<std::string>{" Zustandsgleichungen ", "  ", " Zustands\xE4nderungen ", " ",
                                                       " Parameter ", "  ", " Zwischenwerte "}));
    for (const auto& z : Zeilen)
        EXPECT_EQ(z.Objekt, nullptr);
}

TEST(Gleichungsliste, ListsStocksFlowsParametersAndIntermediateValues)
{
    TTestModell M;
    TZustandObjekt* B = M.Bestand("Bestand", "100");
    TVentilObjekt* Zugang = M.Ventil("Zugang", "5", nullptr, B);
    // Inflows appear in the difference line in the order the flows were created, joined by '+'.
    // Here that gives "(Zugang+Geburten-Abgang)".
    TVentilObjekt* Geburten = M.Ventil("Geburten", "Bestand * Rate", nullptr, B);
    TVentilObjekt* Abgang = M.Ventil("Abgang", "3", B, nullptr);
    TWertObjekt* Rate = M.Wert("Rate", "0,1");
    TWertObjekt* Wachstum = M.Wert("Wachstum", "Tabelle(Bestand)");
    Wachstum->IstTabelle = true;
    M.Pfeil(B, Wachstum);
    M.Pfeil(Rate, Geburten);
    TZustandObjekt* Nur = M.Bestand("Nur", "0");
    TVentilObjekt* Weg = M.Ventil("Weg", "1", Nur, nullptr);
    // A stock with no flows still gets a difference line, with empty parentheses.
    TZustandObjekt* Ohne = M.Bestand("Ohne", "7");

    const auto Zeilen = ErstelleGleichungsliste(M.Liste);
    EXPECT_EQ(Texte(Zeilen), (std::vector<std::string>{
                                 " Zustandsgleichungen ",
                                 "      Bestand.neu = Bestand.alt + dt*(Zugang+Geburten-Abgang)",
                                 "          Startwert Bestand = 100",
                                 "      Nur.neu = Nur.alt + dt*(-Weg)",
                                 "          Startwert Nur = 0",
                                 "      Ohne.neu = Ohne.alt + dt*()",
                                 "          Startwert Ohne = 7",
                                 "  ",
                                 " Zustands\xE4nderungen ",
                                 "      Zugang = 5",
                                 "      Geburten = Bestand * Rate",
                                 "      Abgang = 3",
                                 "      Weg = 1",
                                 " ",
                                 " Parameter ",
                                 "      Rate = 0,1",
                                 "  ",
                                 " Zwischenwerte ",
                                 "      Wachstum = Tabelle(Bestand)",
                             }));
    // The difference line of each stock maps to nullptr, and the start-value line right after it
    // maps to the stock. Section lines map to nullptr as well.
    const std::vector<const TSimuObjekt*> Objekte = {nullptr, nullptr, B,      nullptr,  Nur,     nullptr, Ohne,
                                                     nullptr, nullptr, Zugang, Geburten, Abgang,  Weg,     nullptr,
                                                     nullptr, Rate,    nullptr, nullptr, Wachstum};
    ASSERT_EQ(Zeilen.size(), Objekte.size());
    for (std::size_t i = 0; i < Zeilen.size(); ++i)
        EXPECT_EQ(Zeilen[i].Objekt, Objekte[i]) << i;
    // For a stock, ObjektZeile gives the start-value line. For a value, it gives its equation
    // line, the same text as in the listing.
    EXPECT_EQ(ObjektZeile(*B), "          Startwert Bestand = 100");
    EXPECT_EQ(ObjektZeile(*Rate), "      Rate = 0,1");
}

TEST(Gleichungsliste, StockWithTwoInflowsAndNoOutflow)
{
    TTestModell M;
    TZustandObjekt* S = M.Bestand("S", "1");
    M.Ventil("A", "1", nullptr, S);
    M.Ventil("B", "1", nullptr, S);
    // Two inflows and no outflow give "A+B" with no minus term.
    EXPECT_EQ(DifferenzenZeile(*S), "      S.neu = S.alt + dt*(A+B)");
}

} // namespace
