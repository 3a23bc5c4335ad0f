// The pass program (in machine code and interpreted), with the run's values kept in arrays of its
// own, against the object-by-object evaluation on the objects' doubles: same messages, same values
// at every step, same final state, for models that fail at various steps and objects, with an
// output window of every step, of the last step only, or none. Models made of several copies of one structure run their pass in
// groups of equations of one shape.

#include "TestModell.h"

#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <cstdint>
#include <map>
#include <set>
#include <sstream>

namespace vorlenz::testing {
namespace {

struct TZeile {
    const char* Name;
    // "S name start" stock, "W name = equation" value, "T name = equation" table value with
    // points 0/0, 5/10, 10/-5, "F name from to = equation" flow ("-" for a cloud).
    std::vector<std::string> Objekte;
    double Ende = 8;
    double Dt = 1;
};

struct TLaufErgebnis {
    bool Fertig = false;
    std::vector<std::string> Meldungen;
    std::vector<std::vector<std::uint64_t>> Zeilen; // every variable's value after each step
    std::vector<std::uint64_t> Ende; // Wert, VorigerWert, NeuerWert and Zuwachs of every stock
    std::vector<std::uint64_t> EndeWerte; // Wert, VorigerWert, NeuerWert of every value and flow
};

// The copies 1 .. n of objects whose texts say # for the copy's number.
std::vector<std::string> Kopien(int n, std::initializer_list<std::string> Vorlage)
{
    std::vector<std::string> Objekte;
    for (int i = 1; i <= n; ++i) {
        for (std::string Zeile : Vorlage) {
            for (std::size_t p; (p = Zeile.find('#')) != std::string::npos;)
                Zeile.replace(p, 1, std::to_string(i));
            Objekte.push_back(Zeile);
        }
    }
    return Objekte;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// NurLetzter: the pass as in Ganz, with a window that keeps only the last step instead of one
// of every step.
enum class TArt { Einzeln, Ganz, GanzOhneFenster, GanzInterpretiert, NurLetzter };

struct TNurLetzterSchritt : TAufzeichnung {
    bool NurLetzterSchritt() const override { return true; }
};

std::vector<std::string> Woerter(const std::string& Text)
{
    std::vector<std::string> w;
    std::string Wort;
    for (char c : Text + " ") {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
            Wort += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        } else if (!Wort.empty()) {
            w.push_back(Wort);
            Wort.clear();
        }
    }
    return w;
}

TLaufErgebnis Laufe(const TZeile& Z, bool Euler, TArt Art_)
{
    TTestModell M;
    M.Simulator.GanzerDurchgang = Art_ != TArt::Einzeln;
    M.Simulator.Maschinencode = Art_ != TArt::GanzInterpretiert;
    TNurLetzterSchritt Letzter;
    if (Art_ == TArt::GanzOhneFenster || Art_ == TArt::NurLetzter)
        M.Ausgabe.Abmelden(M.Fenster);
    if (Art_ == TArt::NurLetzter)
        M.Ausgabe.Anmelden(Letzter);
    TAufzeichnung& Fenster = Art_ == TArt::NurLetzter ? Letzter : M.Fenster;
    std::map<std::string, TSimuObjekt*> Namen;
    std::vector<std::pair<TSimuObjekt*, std::string>> Gleichungen;
    for (const std::string& Zeile : Z.Objekte) {
        std::istringstream In(Zeile);
        std::string Art, Name, Von, Nach;
        In >> Art >> Name;
        if (Art == "F")
            In >> Von >> Nach;
        std::string Rest;
        std::getline(In, Rest);
        const std::string Gleichung = Rest.substr(Rest.find_first_not_of(" ="));
        TSimuObjekt* O = nullptr;
        if (Art == "S") {
            O = M.Bestand(Name, Gleichung);
        } else if (Art == "F") {
            auto* V = Von == "-" ? nullptr : static_cast<TZustandObjekt*>(Namen.at(Woerter(Von).at(0)));
            auto* N = Nach == "-" ? nullptr : static_cast<TZustandObjekt*>(Namen.at(Woerter(Nach).at(0)));
            O = M.Ventil(Name, Gleichung, V, N);
            Gleichungen.emplace_back(O, Gleichung);
        } else {
            TWertObjekt* W = M.Wert(Name, Gleichung);
            if (Art == "T") {
                W->IstTabelle = true;
                W->Tabelle = {{0, 0}, {5, 10}, {10, -5}};
            }
            O = W;
            Gleichungen.emplace_back(O, Gleichung);
        }
        Namen[Woerter(Name).at(0)] = O;
    }
    // Every name an equation uses is one of its inputs.
    for (const auto& [O, Gleichung] : Gleichungen) {
        std::set<TSimuObjekt*> Quellen;
        for (const std::string& w : Woerter(Gleichung))
            if (auto it = Namen.find(w); it != Namen.end() && it->second != O)
                Quellen.insert(it->second);
        for (TSimuObjekt* Q : Quellen)
            EXPECT_NE(M.Pfeil(Q, O), nullptr) << Z.Name;
    }
    for (std::int32_t i = 0; i < M.Liste.Count(); ++i)
        if (const TSimuObjekt* O = M.Liste.HoleObjekt(i); O->Art == ArtWert || O->Art == ArtVentil || O->Art == ArtZustand)
            Fenster.Spalten.push_back(O);
    M.Zeiten(0, Z.Ende, Z.Dt, Euler);

    TLaufErgebnis E;
    E.Fertig = M.Simulator.Simuliere();
    E.Meldungen = M.Meldungen.Texts();
    for (const auto& Zeile : Fenster.Zeilen) {
        E.Zeilen.emplace_back();
        for (double w : Zeile)
            E.Zeilen.back().push_back(std::bit_cast<std::uint64_t>(w));
    }
    for (std::int32_t i = 0; i < M.Liste.Count(); ++i) {
        const TSimuObjekt* O = M.Liste.HoleObjekt(i);
        const auto* S = dynamic_cast<const TZustandObjekt*>(O);
        for (double w : {O->Wert, O->VorigerWert, O->NeuerWert})
            (S ? E.Ende : E.EndeWerte).push_back(std::bit_cast<std::uint64_t>(w));
        if (S)
            for (double k : S->Zuwachs)
                E.Ende.push_back(std::bit_cast<std::uint64_t>(k));
    }
    return E;
}

// -s+(-s+(...(-s+ZEIT)...)): every level waits on the stack.
std::string Tief(int Ebenen)
{
    std::string Text;
    for (int i = 0; i < Ebenen; ++i)
        Text += "-s+(";
    return Text + "ZEIT" + std::string(static_cast<std::size_t>(Ebenen), ')');
}

const TZeile Zeilen[] = {
    {"division by zero in the middle of the pass",
     {"S s 1", "W a = ZEIT", "W b = 1/(a-3)", "W c = b*2+s", "F f - s = c*0,01"}},
    {"overflow of a growing stock's product",
     {"S s 2", "F f - s = s*s*1000", "W v = s*s", "W u = v+1"}, 12, 1},
    {"first error wins: division before logarithm",
     {"W d1 = 1/(ZEIT-2)", "W d2 = LN(2-ZEIT)", "S s 0", "F f - s = d1+d2"}},
    {"first error wins: logarithm before division",
     {"W d2 = LN(2-ZEIT)", "W d1 = 1/(ZEIT-2)", "S s 0", "F f - s = d1+d2"}},
    {"delay with history, then a range error",
     {"W x = ZEIT", "W y = ALTERWERT(x;2;7)", "W z = SQRT(3-ZEIT) + y", "S s 0", "F f s - = z"}},
    {"delays read stocks, one of which overflows",
     {"S s 10^300", "S u 1", "W y = ALTERWERT(s;2;2)", "W z = ALTERWERT(u;3;3)", "F f - s = y*ZEIT*10^5",
      "F g - u = z + u", "W v = s/10^300"}},
    {"conditionals with jumps in several objects",
     {"W a = WENN(ZEIT > 2; ZEIT*2; 5)", "W b = IF(a = 8; 1/(ZEIT-4); a-1)", "W c = WENN(b < 0; -b; b)",
      "S s 1", "F f s - = c + s/10"}},
    {"table function and a failing power",
     {"T t = TABELLE(ZEIT)", "W p = (t + 4)^0,5", "S s 1", "F f - s = p * t"}, 12, 1},
    {"functions: exponent overflow",
     {"S s 0", "F f - s = 1", "W e = EXP(s*300)", "W g = MAX(e; 2) * MIN(s; 3)"}},
    {"random draws before an error in the same equation",
     {"W r = NOISE(1) + 1/(ZEIT-5)", "W q = ZUFALL(2) * r", "S s 1", "F f - s = q"}},
    {"a flow reads a later flow's previous value",
     {"S s 1", "F f1 s - = f2 + 1", "F f2 - s = s/(4 - ZEIT)"}},
    {"deep stack, no error", {"S s 1", "F f - s = " + Tief(45)}},
    {"every fused shape, then a division by zero",
     {"S s 2", "S u 3", "W k = 4", "W a = s", "W b = u", "W c = s", "W m1 = s*u", "W m2 = s*0,5", "W p1 = s+u",
      "W p2 = s-u", "W p3 = s+1", "W p4 = s-1", "W d1 = s/4", "W d2 = s/u", "W d3 = 2-c", "W d4 = 2/u",
      "W k1 = 1 - c/1000", "W k2 = 0,1*c*u", "W e1 = (a+b)*b", "W e2 = (a+b)*2", "W e3 = (a*b)+b",
      "W e4 = (a*b)+2", "W e5 = (a*b)-b", "W e6 = (a*b)-2", "W e7 = 2-(a*b)", "W e8 = (a*b)/2",
      "W g1 = c+m1+m2+p1+p2+p3+p4+d1+d2", "W g2 = d3+d4+k1+k2+e1+e2+e3+e4+e5", "W g3 = e6+e7+e8+k+g1+g2",
      "W z = 1/(ZEIT-6)", "F f - s = g3/1000 + z", "F g u - = d2/100"}},
    {"non-finite divisor read from a value",
     {"S s 2", "F f - s = s*s*s", "W a = 1/s", "W b = 2/(s*10)"}, 12, 1},
    {"a value reads a flow, which the pass computes later",
     {"S s 1", "S u 2", "W a = f*2 + u", "F f - s = u/(5 - ZEIT)", "F g u s = a/10"}},
    {"rates of several inflows and of an outflow only",
     {"S s 1", "S u 1", "F f1 - s = 1", "F f2 - s = s/2", "F f3 u - = u/(6 - ZEIT)", "F f4 s - = f3"}},
    {"a stock's new value overflows while the pass stays finite",
     {"S s 10^300*10^7", "F f - s = s/2*ZEIT", "W v = s/10^300"}},
    {"the rate of an inflow and an outflow overflows",
     {"S u 10^300*10^7", "F g - u = u/2*ZEIT", "F h u - = 0-u/2*ZEIT", "W v = u/10^300"}},
    // Runge-Kutta: the second step starts at u = 2 (3), its second stage at 2,5 (4), where both
    // flows are huge and their rate is not finite.
    {"a later stage's rate of an inflow and an outflow overflows",
     {"S u 1", "S w 5", "F g - u = WENN(u > 2,25; 10^308; 1)", "F h u - = WENN(u > 2,25; 0-10^308; 0)",
      "F k - w = 1", "F l w - = 0,5"}},
    {"a later stage's rate of two inflows overflows",
     {"S u 1", "S w 5", "F g1 - u = WENN(u > 3,5; 10^308; 1)", "F g2 - u = WENN(u > 3,5; 10^308; 1)",
      "F k - w = 1"}},
    {"the rate of two inflows overflows, another stock's after it",
     {"S a 1", "F fa - a = 1", "S u 10^300*10^7", "F g1 - u = u/2*ZEIT", "F g2 - u = 1", "S w 3", "F h1 - w = 2",
      "F h2 w - = 1", "W v = u/10^300"}},
    // Copies of one structure: the pass runs in groups.
    {"groups: predator-prey pairs, no error",
     Kopien(6, {"S b# 100", "S r# 2#", "W beg# = b#*r#", "W fr# = 0,002*beg#", "W kap# = 1 - b#/1000",
                "F geb# - b# = 0,1*b#*kap#", "F gef# b# - = fr#", "F na# - r# = 0,2*fr#",
                "F tod# r# - = 0,05*r#"}), 30, 0.5},
    {"groups: every shape once per copy, then a division by zero in the third copy",
     Kopien(5, {"S s# 1#", "S u# 2", "W k# = 4", "W a# = s#", "W m1# = s#*u#", "W m2# = s#*0,5", "W p1# = s#+u#",
                "W p2# = s#-u#", "W p3# = s#+1", "W p4# = s#-1", "W d1# = s#/4", "W d2# = s#/u#", "W d3# = 2-a#",
                "W d4# = 2/u#", "W k1# = 1 - a#/1000", "W k2# = 0,1*a#*u#", "W t# = ZEIT-#",
                "W z# = #/t#", "F f# - s# = 0,001*m1#", "F g# u# - = 0,01*u#"}) +
         Kopien(1, {"S w 0", "F h - w = 1"})},
    // At time 4, a3 overflows, the first of its group to do so, but b1 comes before it in the
    // pass and overflows too.
    {"groups: a later copy overflows in its group, an earlier one's value after it in the same pass",
     {"S c1 5*10^304", "W a1 = c1*ZEIT", "W b1 = a1*1000", "S c2 1", "W a2 = c2*ZEIT", "W b2 = a2*2",
      "S c3 5*10^307", "W a3 = c3*ZEIT", "W b3 = a3*0,001", "S c4 2", "W a4 = c4*ZEIT", "W b4 = a4*3", "S c5 3",
      "W a5 = c5*ZEIT", "W b5 = a5*4"}},
    {"groups: two copies' rates overflow in the same stage",
     Kopien(2, {"S u# 1", "F g# - u# = u#*ZEIT", "F h# u# - = 0-u#", "W v# = u#*2", "S w# 2*10^307",
                "F gw# - w# = w#*ZEIT", "F hw# w# - = 0-w#", "W vw# = w#*2"}),
     8, 0.5},
    {"groups: a stock's new value overflows",
     Kopien(4, {"S u# 10^300*10^7", "F g# - u# = u#*ZEIT", "F h# u# - = 0,5*u#", "W v# = u#*2"})},
    {"groups: a value reads a flow the pass computes later",
     Kopien(4, {"S s# 1", "W a# = f#*2", "F f# - s# = s#/5", "F g# s# - = a#/(6-ZEIT)"})},
};

TEST(Durchgangsprogramm, AgreesWithObjectByObjectEvaluation)
{
    for (const TZeile& Z : Zeilen) {
        for (bool Euler : {true, false}) {
            const TLaufErgebnis Einzeln = Laufe(Z, Euler, TArt::Einzeln);
            const TLaufErgebnis Ganz = Laufe(Z, Euler, TArt::Ganz);
            const TLaufErgebnis OhneFenster = Laufe(Z, Euler, TArt::GanzOhneFenster);
            const TLaufErgebnis Interpretiert = Laufe(Z, Euler, TArt::GanzInterpretiert);
            const TLaufErgebnis Letzter = Laufe(Z, Euler, TArt::NurLetzter);
            SCOPED_TRACE(std::string(Z.Name) + (Euler ? " (Euler-Cauchy)" : " (Runge-Kutta)"));
            EXPECT_EQ(Interpretiert.Fertig, Einzeln.Fertig);
            EXPECT_EQ(Interpretiert.Meldungen, Einzeln.Meldungen);
            EXPECT_EQ(Interpretiert.Zeilen, Einzeln.Zeilen);
            EXPECT_EQ(Interpretiert.Ende, Einzeln.Ende);
            EXPECT_EQ(Ganz.Fertig, Einzeln.Fertig);
            EXPECT_EQ(Ganz.Meldungen, Einzeln.Meldungen);
            EXPECT_EQ(Ganz.Zeilen, Einzeln.Zeilen);
            EXPECT_EQ(Ganz.Ende, Einzeln.Ende);
            EXPECT_FALSE(Einzeln.Zeilen.empty()) << (Einzeln.Meldungen.empty() ? "" : Einzeln.Meldungen[0]);
            EXPECT_EQ(OhneFenster.Fertig, Einzeln.Fertig);
            EXPECT_EQ(OhneFenster.Meldungen, Einzeln.Meldungen);
            EXPECT_TRUE(OhneFenster.Zeilen.empty());
            EXPECT_EQ(OhneFenster.Ende, Einzeln.Ende);
            // A window of the last step receives the last row completed, also after a stop.
            EXPECT_EQ(Letzter.Fertig, Einzeln.Fertig);
            EXPECT_EQ(Letzter.Meldungen, Einzeln.Meldungen);
            ASSERT_EQ(Letzter.Zeilen.size(), Einzeln.Zeilen.empty() ? 0u : 1u);
            if (!Einzeln.Zeilen.empty()) {
                EXPECT_EQ(Letzter.Zeilen[0], Einzeln.Zeilen.back());
            }
            EXPECT_EQ(Letzter.Ende, Einzeln.Ende);
            // After an error in a grouped pass the failing value or flow and those after it keep
            // the groups' results; nothing reads them once the run has stopped.
            if (Einzeln.Fertig || std::string(Z.Name).rfind("groups:", 0) != 0) {
                EXPECT_EQ(Ganz.EndeWerte, Einzeln.EndeWerte);
                EXPECT_EQ(OhneFenster.EndeWerte, Einzeln.EndeWerte);
                EXPECT_EQ(Letzter.EndeWerte, Einzeln.EndeWerte);
            }
        }
    }
}

// A run whose end lies before its start makes no step and leaves every object at its start.
TEST(Durchgangsprogramm, GroupedRunWithoutStepsLeavesTheStartValues)
{
    const TZeile Z{"groups: no step", Kopien(4, {"S s# 1", "W k# = 5", "W a# = s#*k#", "F f# - s# = 0,001*a#"}),
                   -1, 1};
    for (bool Euler : {true, false}) {
        SCOPED_TRACE(Euler ? "Euler-Cauchy" : "Runge-Kutta");
        const TLaufErgebnis Einzeln = Laufe(Z, Euler, TArt::Einzeln);
        for (TArt Art : {TArt::Ganz, TArt::GanzOhneFenster}) {
            const TLaufErgebnis Ganz = Laufe(Z, Euler, Art);
            EXPECT_EQ(Ganz.Fertig, Einzeln.Fertig);
            EXPECT_EQ(Ganz.Meldungen, Einzeln.Meldungen);
            EXPECT_EQ(Ganz.Ende, Einzeln.Ende);
            EXPECT_EQ(Ganz.EndeWerte, Einzeln.EndeWerte);
        }
    }
}

// The rows above are meant to fail somewhere, except the deep stack and the rows without an error;
// a row that stops failing no longer tests the way out of the program.
TEST(Durchgangsprogramm, RowsFailAsIntended)
{
    for (const TZeile& Z : Zeilen) {
        const TLaufErgebnis E = Laufe(Z, true, TArt::Ganz);
        const bool Gelingt = std::string(Z.Name).rfind("deep stack", 0) == 0 ||
                             std::string(Z.Name).find("no error") != std::string::npos;
        EXPECT_EQ(E.Fertig, Gelingt) << Z.Name << ": " << (E.Meldungen.empty() ? "" : E.Meldungen[0])
                                     << " after " << E.Zeilen.size() << " steps";
        EXPECT_EQ(E.Meldungen.empty(), Gelingt) << Z.Name;
    }
}

} // namespace
} // namespace vorlenz::testing
