// From a source model to this program's objects.
//
// The source tools compute every auxiliary and flow in dependency order in each step. Here the
// values are computed before the flows, so a value that reads a flow would see it one pass late;
// such a flow (and every flow it reads) is computed as a value under its own name, and a flow of
// its own carries that value through the pipe. Built-ins with a state become stocks and flows,
// equations longer than the language reads or with more than ten inputs are split into helper
// values, and a start value is written out in terms of parameters and stocks, because start
// values are computed before any value with inputs.

#include "exchange/Import.h"

#include "exchange/Leser.h"

#include "editor/Modelleditor.h"
#include "equations/Parser.h"
#include "model/ObjektListe.h"
#include "platform/Messages.h"
#include "platform/Random.h"
#include "platform/Win1252.h"
#include "simulation/NumerikSettings.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>

namespace vorlenz::exchange {

namespace {

// The language reads 256 characters; a few are kept free so that no text ends at the edge.
constexpr std::size_t Grenze = 250;
// The most inputs one translated equation may read before the translation splits it. Relais also
// uses it as the most readers one object keeps; further readers are moved to a copy.
constexpr std::size_t MaxEingaben = 10;
// How deep NameText may write start values into one another. A deeper chain ends the build with
// the message that the start values depend on each other in a circle.
constexpr int MaxInlineTiefe = 60;

// A message service that answers every dialog with OK and drops system boxes. The parsers built
// here, for checking translated equations and for listing the built-in names, therefore show
// nothing to the user.
class TStilleMeldungen : public platform::MessageService {
public:
    platform::TModalResult MessageDlg(const std::string&, platform::TMsgDlgType, platform::TMsgDlgButtons) override
    {
        return platform::TModalResult::mrOk;
    }
    void SystemMessageBox(const std::string&, const std::string&) override {}
};

// One object of the model being built. All of them live in Z_ and refer to each other by index:
// Eingaben holds the indices an equation reads, Zu and Ab the flows into and out of a stock.
// Besitzer is the object whose translation added this one, or -1 for an object of a source
// variable; names and placement follow it.
struct TZiel {
    enum class TArt { Bestand, Fluss, Wert };
    TArt Art = TArt::Wert;
    std::string Name;     // Windows-1252
    std::string Original; // UTF-8; empty for what the import adds
    std::string Gleichung;
    std::set<int> Eingaben;
    std::shared_ptr<TGrafik> Tabelle;
    int Quelle = -1; // flows: the stock at either end, -1 a cloud
    int Senke = -1;
    std::vector<int> Zu, Ab;
    std::set<int> StartBestaende; // stocks: the stocks the start value reads
    std::optional<TOrt> Ort, RohrAnfang, RohrEnde;
    int Besitzer = -1;
};

// A piece of translated equation text, with its precedence level and the Z_ indices it reads. The
// level lets Klammer decide whether the text needs parentheses where it is used.
struct TText {
    std::string S;
    int Stufe = 3; // 0 sum, 1 product, 2 power, 3 factor
    std::set<int> Refs;
};

// Parentheses are added only when t binds more loosely than its place needs, and the result then
// counts as a factor. Example: "a+b" (level 0) as the right operand of "*" needs level 2, so it
// becomes "(a+b)" with level 3.
TText Klammer(TText t, int Mindestens)
{
    if (t.Stufe >= Mindestens)
        return t;
    t.S = "(" + t.S + ")";
    t.Stufe = 3;
    return t;
}

// A number as the language reads it: digit by digit, the fraction by tenths, then the exponent.
double WieDieSpracheLiest(const std::string& s)
{
    // Reads the text the way the language does, so that ZahlText can test whether a text gives
    // back exactly v. Building the value digit by digit can round differently from strtod.
    // Example: "2.5E3" gives 2 from the integer digits, 2.5 after the fraction, and 2500 after the
    // exponent.
    double v = 0;
    std::size_t i = 0;
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i)
        v = v * 10 + (s[i] - '0');
    if (i < s.size() && s[i] == '.') {
        double w = 0.1;
        for (++i; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {
            v += (s[i] - '0') * w;
            w /= 10;
        }
    }
    if (i < s.size() && s[i] == 'E') {
        const bool minus = i + 1 < s.size() && s[i + 1] == '-';
        // The exponent's digits are read without their sign, and the sign picks between dividing
        // and multiplying. "E-3" therefore divides by 10^3 instead of multiplying by 10^-3.
        const double e = std::abs(std::atof(s.c_str() + i + 1));
        v = minus ? v / std::pow(10.0, e) : v * std::pow(10.0, e);
    }
    return v;
}

// The shortest text the language reads as v, or else the shortest that names v exactly.
std::string ZahlText(double v)
{
    // Holds the first text that strtod reads as exactly v. It is returned only when no text of 1
    // to 17 significant digits reads back exactly by the language's rule.
    std::string erster;
    for (int stellen = 1; stellen <= 17; ++stellen) {
        char puffer[40];
        std::snprintf(puffer, sizeof puffer, "%.*g", stellen, v);
        std::string s = puffer;
        // printf writes exponents as "e+05" or "e-07". They are rewritten with a capital E and no
        // sign or leading zeros, so "1.5e-07" becomes "1.5E-7".
        if (const auto e = s.find('e'); e != std::string::npos)
            s = s.substr(0, e) + "E" + std::to_string(std::atoi(s.c_str() + e + 1));
        // Shorter texts are tried first, so the first text that reads back exactly is also the
        // shortest one.
        if (WieDieSpracheLiest(s) == v)
            return s;
        if (erster.empty() && std::strtod(puffer, nullptr) == v)
            erster = s;
    }
    return erster;
}

// Start translates a stock's start value. In Start mode nothing is split into helpers, built-ins
// with a state give their starting value, and values with inputs are written out in place. Normal
// translates the equation computed in each step.
enum class TModus { Normal, Start };

using TK = TAusdruck::TArt;

// N, V, O, Sym, B, W and F build small expression trees that the translation passes back through
// Text. V points at an existing node instead of copying it, so one source subexpression can appear
// several times in a built tree. The node V points at must live at least as long as the tree.
TAusdruckZeiger N(double z)
{
    auto k = std::make_unique<TAusdruck>();
    k->Art = TK::Zahl;
    k->Zahl = z;
    return k;
}
TAusdruckZeiger V(const TAusdruck& a)
{
    auto k = std::make_unique<TAusdruck>();
    k->Art = TK::Verweis;
    k->Ziel = &a;
    return k;
}
TAusdruckZeiger O(int Index)
{
    auto k = std::make_unique<TAusdruck>();
    k->Art = TK::Objekt;
    k->Index = Index;
    return k;
}
// NameText checks for the "\x01" prefix and skips the lookup of source variables. A source
// variable whose name matches the key therefore cannot take the place of the time quantity.
TAusdruckZeiger Sym(const char* Name) // a time quantity: "\x01" followed by its key
{
    auto k = std::make_unique<TAusdruck>();
    k->Art = TK::Name;
    k->Text = std::string("\x01") + Name;
    return k;
}
TAusdruckZeiger B(const char* Op, TAusdruckZeiger l, TAusdruckZeiger r)
{
    auto k = std::make_unique<TAusdruck>();
    k->Art = TK::Binaer;
    k->Text = Op;
    k->Kinder.push_back(std::move(l));
    k->Kinder.push_back(std::move(r));
    return k;
}
TAusdruckZeiger W(TAusdruckZeiger c, TAusdruckZeiger a, TAusdruckZeiger b)
{
    auto k = std::make_unique<TAusdruck>();
    k->Art = TK::Wenn;
    k->Kinder.push_back(std::move(c));
    k->Kinder.push_back(std::move(a));
    k->Kinder.push_back(std::move(b));
    return k;
}
TAusdruckZeiger F(const char* Name, std::vector<TAusdruckZeiger> Args)
{
    auto k = std::make_unique<TAusdruck>();
    k->Art = TK::Aufruf;
    k->Text = Name;
    k->Kinder = std::move(Args);
    return k;
}
// Collects the move-only pointers into a vector, which a braced initializer list cannot do because
// it only copies.
template <class... T>
std::vector<TAusdruckZeiger> Args(T... a)
{
    std::vector<TAusdruckZeiger> v;
    (v.push_back(std::move(a)), ...);
    return v;
}

// Follows references to the node they point at, so that checks on a node's kind also work through
// V.
const TAusdruck& Aufgeloest(const TAusdruck& a)
{
    const TAusdruck* p = &a;
    while (p->Art == TK::Verweis)
        p = p->Ziel;
    return *p;
}

bool IstVergleich(const std::string& op)
{
    return op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=";
}

// Thrown by Abbruch to end the whole build with a message. BaueModell catches it, empties the
// object list and resets the result.
struct TAbbruch {
    std::string Text;
};

// Baue runs the steps in a fixed order. It reads the equations, decides which flows are computed
// as values, translates every source variable, then connects flows to stocks and moves extra
// readers to copies. After that it orders, checks, places and finally creates the objects. Z_
// grows during translation as helper objects are added.
class TAufbau {
public:
    // Parser_ is built from Meldungen_ and Zufall_. They are declared before it, so they are
    // already constructed when Parser_ is.
    TAufbau(TQuellModell& Q, TImport& E) : Q_(Q), E_(E), Parser_(Meldungen_, Zufall_) {}

    void Baue(tObjektListe& Liste, NumerikSettings& Numerik);

private:
    TQuellModell& Q_;
    TImport& E_;
    TStilleMeldungen Meldungen_;
    platform::RandomSource Zufall_{1};
    TParser Parser_;
    std::vector<TZiel> Z_;
    // Keyed by NamensSchluessel, so a name used in an equation finds its variable by the same rule
    // that LiesGleichungen used to reject duplicates.
    std::map<std::string, int> Index_; // source name key -> source index
    std::vector<int> ZielVon_;         // source index -> its object
    // Per source variable: true for a flow that must be computed as a value, as decided in
    // BestimmeFluesse.
    std::vector<bool> MussWert_;
    std::vector<int> Rohr_;            // source index -> the flow that carries a flow computed as value
    // The upper-case names already given out. Together with the built-in names they make
    // GueltigerName choose a new name when names differ only in case.
    std::set<std::string> Vergeben_;
    // How often each kind of expansion happened, counted by Melde and listed in the report at the
    // end of Baue.
    std::map<std::string, int> Erweiterungen_;
    std::vector<std::array<std::optional<platform::TPoint>, 2>> Wolken_; // flows: the clouds' places
    std::string Variable_; // the source variable being translated, for messages
    // How deep NameText is at the moment in writing start values into one another; it is compared
    // with MaxInlineTiefe.
    int Inline_ = 0;

    // Never returns: the build ends at the matching catch in BaueModell.
    [[noreturn]] void Abbruch(const std::string& Text) { throw TAbbruch{Text}; }

    // Appends an object whose name comes from GueltigerName and returns its index. Appending can
    // move the elements of Z_, so a reference into Z_ does not stay valid across a call that may
    // reach Neu.
    int Neu(TZiel::TArt Art, const std::string& Basis, int Besitzer)
    {
        TZiel z;
        z.Art = Art;
        z.Name = GueltigerName(Basis, Vergeben_);
        z.Besitzer = Besitzer;
        Z_.push_back(std::move(z));
        return static_cast<int>(Z_.size()) - 1;
    }
    std::string Utf8Name(int i) const { return platform::Win1252ToUtf8(Z_[i].Name); }
    void Melde(const std::string& Was) { ++Erweiterungen_[Was]; }

    // Returns -1 when no source variable has the key of Name.
    int Quelle(const std::string& Name) const
    {
        const auto it = Index_.find(NamensSchluessel(Name));
        return it == Index_.end() ? -1 : it->second;
    }
    // A table with no equation of its own, used only by calling its name with an argument. Baue
    // gives such a variable no object.
    bool IstTabellenVariable(int q) const
    {
        return q >= 0 && Q_.Variablen[q].Grafik && !Q_.Variablen[q].Ausdruck;
    }

    void LiesGleichungen();
    void BestimmeFluesse();
    void Verbinde();
    void SortiereBestaende(std::vector<int>& Folge);
    std::vector<int> Topologisch(TZiel::TArt Art);
    void Relais();
    void PruefeUebersetzbar();
    void Lege(std::vector<platform::TPoint>& Orte);
    void Erzeuge(tObjektListe& Liste, const std::vector<int>& Folge, const std::vector<platform::TPoint>& Orte);

    // ---- translation of equations ----
    TText Text(const TAusdruck& a, int Besitzer, TModus M);
    TText Fertig(TText t, int Besitzer, TModus M, std::size_t Laenge = Grenze);
    TText Hebe(TText t, int Besitzer);
    TText Verbinde2(const std::string& Op, TText l, TText r, int Besitzer, TModus M);
    TText Aufruf(const std::string& Name, std::vector<TText> Args, int Besitzer, TModus M);
    TText Bedingung01(const TAusdruck& c, int Besitzer, TModus M);
    TText Wenn(const TAusdruck& c, TText a, TText b, int Besitzer, TModus M);
    TText NameText(const TAusdruck& a, int Besitzer, TModus M);
    TText Funktion(const TAusdruck& a, int Besitzer, TModus M);
    TText Tabelle(const TGrafik& G, const TAusdruck& x, int Besitzer, TModus M, const std::string& Basis);
    TText TabellenObjekt(const TGrafik& G, TText x, int Besitzer, const std::string& Basis, int Ziel = -1);
    TText Glaettung(const TAusdruck& x, const TAusdruck& T, const TAusdruck* Init, int n, int Besitzer, TModus M);
    TText Verzoegerung(const TAusdruck& x, const TAusdruck& T, const TAusdruck* Init, int n, int Besitzer, TModus M);
    TText Trend(const TAusdruck& x, const TAusdruck& T, const TAusdruck* Init, int Besitzer, TModus M);
    TText Anfangswert(const TAusdruck& x, int Besitzer, TModus M);
    int Fluss(const std::string& Basis, int Besitzer, int Von, int Nach);
};

// ---------------------------------------------------------------------------------------------

TText TAufbau::Hebe(TText t, int Besitzer)
{
    // Moves t into a new helper object named after the owner with "_T" and returns a text that
    // only names it. The helper is a flow only when the owner is a flow and t reads a flow.
    // Otherwise it is a value, and Topologisch ends the build if a value reads a flow.
    bool liestFluss = false;
    for (int r : t.Refs)
        liestFluss = liestFluss || Z_[r].Art == TZiel::TArt::Fluss;
    const bool alsFluss = liestFluss && Z_[Besitzer].Art == TZiel::TArt::Fluss;
    const int h = Neu(alsFluss ? TZiel::TArt::Fluss : TZiel::TArt::Wert, Z_[Besitzer].Name + "_T", Besitzer);
    Z_[h].Gleichung = t.S;
    Z_[h].Eingaben = t.Refs;
    Melde("Hilfsgrößen für lange Gleichungen");
    return TText{Z_[h].Name, 3, {h}};
}

// A text for Besitzer that fits: too long or too many inputs, and the caller splits it.
TText TAufbau::Fertig(TText t, int, TModus M, std::size_t Laenge)
{
    // Only start values are checked here. Start texts are never split, so a start value that is
    // too long ends the build. The callers split normal texts before they get here.
    if (M == TModus::Start && t.S.size() > Laenge)
        Abbruch("Der Startwert von \"" + Variable_ + "\" ist zu lang für eine Gleichung.");
    return t;
}

TText TAufbau::Verbinde2(const std::string& Op, TText l, TText r, int Besitzer, TModus M)
{
    // Each round joins the two operands. If the result is longer than Grenze or reads more than
    // MaxEingaben inputs, the larger operand is moved into a helper and the round repeats.
    // Example: l reads 7 inputs and r reads 5, together 12; l becomes a helper with 1 input, and 6
    // inputs fit.
    for (;;) {
        TText e;
        if (Op == "+" || Op == "-") {
            // Left of + or - a sum may stand as it is, but on the right it needs parentheses, so
            // a-(b+c) keeps its meaning. With "^" the left side must be a single factor and the
            // right side may be a power.
            l = Klammer(std::move(l), 0);
            r = Klammer(std::move(r), 1);
            e.Stufe = 0;
        } else if (Op == "*" || Op == "/") {
            l = Klammer(std::move(l), 1);
            r = Klammer(std::move(r), 2);
            e.Stufe = 1;
        } else { // "^"
            l = Klammer(std::move(l), 3);
            r = Klammer(std::move(r), 2);
            e.Stufe = 2;
        }
        e.S = l.S + Op + r.S;
        e.Refs = l.Refs;
        e.Refs.insert(r.Refs.begin(), r.Refs.end());
        if (M == TModus::Start || (e.S.size() <= Grenze && e.Refs.size() <= MaxEingaben))
            return Fertig(std::move(e), Besitzer, M);
        // When the text is too long, "larger" means the longer text; otherwise it means the
        // operand with more inputs. On a tie the left operand is chosen.
        TText& groesser = (e.S.size() > Grenze ? l.S.size() >= r.S.size() : l.Refs.size() >= r.Refs.size()) ? l : r;
        // Lifting an operand this small would not bring the text under the limits, so the loop
        // stops with an error instead of going on.
        if (groesser.Refs.size() <= 1 && groesser.S.size() <= 40)
            Abbruch("Die Gleichung von \"" + Variable_ + "\" lässt sich nicht teilen.");
        groesser = Hebe(std::move(groesser), Besitzer);
    }
}

// Arguments are separated by ";" in this language. The split loop is the same as in Verbinde2: it
// lifts the argument with the longest text, or with the most inputs, and the first one wins a tie.
TText TAufbau::Aufruf(const std::string& Name, std::vector<TText> A, int Besitzer, TModus M)
{
    for (;;) {
        TText e;
        e.S = Name + "(";
        for (std::size_t i = 0; i < A.size(); ++i) {
            if (i)
                e.S += ";";
            e.S += A[i].S;
            e.Refs.insert(A[i].Refs.begin(), A[i].Refs.end());
        }
        e.S += ")";
        if (M == TModus::Start || (e.S.size() <= Grenze && e.Refs.size() <= MaxEingaben))
            return Fertig(std::move(e), Besitzer, M);
        std::size_t g = 0;
        for (std::size_t i = 1; i < A.size(); ++i)
            if (e.S.size() > Grenze ? A[i].S.size() > A[g].S.size() : A[i].Refs.size() > A[g].Refs.size())
                g = i;
        if (A[g].Refs.size() <= 1 && A[g].S.size() <= 40)
            Abbruch("Die Gleichung von \"" + Variable_ + "\" lässt sich nicht teilen.");
        A[g] = Hebe(std::move(A[g]), Besitzer);
    }
}

// Turns a condition into a number 0 or 1: AND becomes a product, OR a MAX and NOT one minus the
// value. Any other condition becomes WENN(...;1;0). Example: a>1 AND b<2 gives
// WENN(a>1;1;0)*WENN(b<2;1;0).
TText TAufbau::Bedingung01(const TAusdruck& c0, int Besitzer, TModus M)
{
    const TAusdruck& c = Aufgeloest(c0);
    if (c.Art == TK::Binaer && (c.Text == "AND" || c.Text == "OR")) {
        TText l = Bedingung01(*c.Kinder[0], Besitzer, M);
        TText r = Bedingung01(*c.Kinder[1], Besitzer, M);
        if (c.Text == "AND")
            return Verbinde2("*", std::move(l), std::move(r), Besitzer, M);
        return Aufruf("MAX", {std::move(l), std::move(r)}, Besitzer, M);
    }
    if (c.Art == TK::Nicht)
        return Verbinde2("-", TText{"1", 3, {}}, Bedingung01(*c.Kinder[0], Besitzer, M), Besitzer, M);
    return Wenn(c, TText{"1", 3, {}}, TText{"0", 3, {}}, Besitzer, M);
}

// A comparison keeps its operator. AND, OR and NOT are first turned into 0/1 and compared with <>
// 0. Any other expression counts as true when it is not 0.
TText TAufbau::Wenn(const TAusdruck& c0, TText a, TText b, int Besitzer, TModus M)
{
    const TAusdruck& c = Aufgeloest(c0);
    TText l, r;
    std::string op;
    if (c.Art == TK::Binaer && IstVergleich(c.Text)) {
        l = Text(*c.Kinder[0], Besitzer, M);
        r = Text(*c.Kinder[1], Besitzer, M);
        op = c.Text;
    } else if ((c.Art == TK::Binaer && (c.Text == "AND" || c.Text == "OR")) || c.Art == TK::Nicht) {
        l = Bedingung01(c, Besitzer, M);
        r = TText{"0", 3, {}};
        op = "<>";
    } else {
        l = Text(c, Besitzer, M);
        r = TText{"0", 3, {}};
        op = "<>";
    }
    // The condition's two operands are single factors in this language.
    std::vector<TText> teile{Klammer(std::move(l), 3), Klammer(std::move(r), 3), std::move(a), std::move(b)};
    // The same split loop as in Aufruf, over the two operands of the comparison and the two
    // branches.
    for (;;) {
        TText e;
        e.S = "WENN(" + teile[0].S + op + teile[1].S + ";" + teile[2].S + ";" + teile[3].S + ")";
        for (const TText& t : teile)
            e.Refs.insert(t.Refs.begin(), t.Refs.end());
        if (M == TModus::Start || (e.S.size() <= Grenze && e.Refs.size() <= MaxEingaben))
            return Fertig(std::move(e), Besitzer, M);
        std::size_t g = 0;
        for (std::size_t i = 1; i < teile.size(); ++i)
            if (e.S.size() > Grenze ? teile[i].S.size() > teile[g].S.size() : teile[i].Refs.size() > teile[g].Refs.size())
                g = i;
        if (teile[g].Refs.size() <= 1 && teile[g].S.size() <= 40)
            Abbruch("Die Gleichung von \"" + Variable_ + "\" lässt sich nicht teilen.");
        teile[g] = Hebe(std::move(teile[g]), Besitzer);
    }
}

// Time quantities made by Sym carry the "\x01" prefix and skip the source lookup. A name with no
// source variable may still be one of these: the time, the step length, the start time, the stop
// time, pi, or e in XMILE only. Anything else ends the build.
TText TAufbau::NameText(const TAusdruck& a, int Besitzer, TModus M)
{
    std::string schluessel = a.Text.rfind('\x01', 0) == 0 ? a.Text.substr(1) : NamensSchluessel(a.Text);
    const int q = a.Text.rfind('\x01', 0) == 0 ? -1 : Quelle(a.Text);
    if (q < 0) {
        if (schluessel == "time")
            return {"ZEIT", 3, {}};
        if (schluessel == "dt" || schluessel == "time_step" || schluessel == "saveper")
            return {"DT", 3, {}};
        // The start and stop time become numbers through the number path, so negative values and
        // values out of range are written the same way as any other number.
        if (schluessel == "starttime" || schluessel == "initial_time" || schluessel == "start_time")
            return Text(*N(Q_.Start), Besitzer, M);
        if (schluessel == "stoptime" || schluessel == "final_time" || schluessel == "stop_time")
            return Text(*N(Q_.Stop), Besitzer, M);
        if (schluessel == "pi")
            return {"PI", 3, {}};
        if (schluessel == "e" && Q_.Dialekt == TDialekt::Xmile)
            return Text(*N(std::exp(1.0)), Besitzer, M);
        Abbruch("Unbekannte Variable \"" + a.Text + "\" in der Gleichung von \"" + Variable_ + "\".");
    }
    if (IstTabellenVariable(q))
        Abbruch("Die Tabelle \"" + a.Text + "\" wird ohne Argument benutzt (Variable \"" + Variable_ + "\").");
    const int z = ZielVon_[q];
    const TQuellVariable& v = Q_.Variablen[q];
    // In Start mode, a non-stock variable with inputs is written out by translating its own
    // equation in place. Stocks stay as names, and variables with no inputs stay as names too.
    if (M == TModus::Start && v.Art != TQuellVariable::TArt::Bestand && !Z_[z].Eingaben.empty()) {
        // Computed before this start value in the source; here written out in its place.
        if (++Inline_ > MaxInlineTiefe)
            Abbruch("Die Startwerte von \"" + Variable_ + "\" hängen im Kreis voneinander ab.");
        if (v.Grafik)
            Abbruch("Der Startwert von \"" + Variable_ + "\" benutzt die Tabelle \"" + v.Name +
                    "\"; das wird nicht unterstützt.");
        TText t = Text(*v.Ausdruck, Besitzer, M);
        --Inline_;
        // A non-negative variable gets MAX(0;...) in its written-out form, just as Baue does for
        // its equation in each step.
        if (v.NichtNegativ)
            t = Aufruf("MAX", {TText{"0", 3, {}}, std::move(t)}, Besitzer, M);
        // Put in parentheses because it stands where a single name would stand in the surrounding
        // text.
        return Klammer(std::move(t), 3);
    }
    // SortiereBestaende uses this to compute the stocks this start value reads before it.
    if (M == TModus::Start && v.Art == TQuellVariable::TArt::Bestand)
        Z_[Besitzer].StartBestaende.insert(z);
    return {Z_[z].Name, 3, {z}};
}

TText TAufbau::Text(const TAusdruck& a, int Besitzer, TModus M)
{
    switch (a.Art) {
    case TK::Verweis:
        return Text(*a.Ziel, Besitzer, M);
    case TK::Objekt:
        // A built tree refers to an object directly by index. In Start mode, a stock that reads a
        // stock records it for the start order.
        if (M == TModus::Start && Z_[Besitzer].Art == TZiel::TArt::Bestand && Z_[a.Index].Art == TZiel::TArt::Bestand)
            Z_[Besitzer].StartBestaende.insert(a.Index);
        return {Z_[a.Index].Name, 3, {a.Index}};
    case TK::Zahl: {
        const double v = a.Zahl;
        // A negative number becomes "-" in front of its absolute value as a factor.
        if (v < 0)
            return {"-" + Klammer(Text(*N(-v), Besitzer, M), 3).S, 3, {}};
        const double m = std::abs(v);
        // Zero and numbers from 1e-30 to 1e30 are written directly; anything else goes through the
        // product path below.
        if (m == 0 || (m >= 1e-30 && m <= 1e30))
            return {ZahlText(v), 3, {}};
        // Beyond the language's number range: a product or quotient of readable numbers.
        const int e = static_cast<int>(std::floor(std::log10(m)));
        // Example: 5e35 has e=35 and becomes 500000*1E30; 2e-40 becomes 2E-10/1E30. A factor that
        // is still out of range is split again by the recursive call.
        const int teil = e > 0 ? 30 : -30;
        return Text(*B(e > 0 ? "*" : "/", N(m / std::pow(10.0, teil)), N(1e30)), Besitzer, M);
    }
    case TK::Name:
        return NameText(a, Besitzer, M);
    case TK::Minus: {
        TText t = Text(*a.Kinder[0], Besitzer, M);
        // Any operand that is not a single factor ends up in parentheses, so -(a+b) and -(a^2)
        // keep their meaning.
        if (t.Stufe == 2)
            t = Klammer(std::move(t), 3);
        t = Klammer(std::move(t), 3);
        t.S = "-" + t.S;
        return t;
    }
    case TK::Nicht:
        return Bedingung01(a, Besitzer, M);
    case TK::Binaer: {
        const std::string& op = a.Text;
        // As a number, a comparison, AND or OR is 0 or 1.
        if (IstVergleich(op) || op == "AND" || op == "OR")
            return Bedingung01(a, Besitzer, M);
        // MOD is handled by the MODULO rule in Funktion.
        if (op == "MOD")
            return Text(*F("MODULO", Args(V(*a.Kinder[0]), V(*a.Kinder[1]))), Besitzer, M);
        // Resolved so that a number exponent is recognised even when it sits behind a reference;
        // the same node is then translated as the right operand.
        const TAusdruck& r = Aufgeloest(*a.Kinder[1]);
        if (op == "^" && r.Art == TK::Zahl) {
            // Small whole powers as products: the language's power needs a positive base.
            if (r.Zahl == 1)
                return Text(*a.Kinder[0], Besitzer, M);
            // Example: x^3 becomes x*x*x, and (a+b)^2 becomes (a+b)*(a+b). The text of the base is
            // repeated, but its inputs are counted once.
            if (r.Zahl == 2 || r.Zahl == 3) {
                TText b = Text(*a.Kinder[0], Besitzer, M);
                TText p = Verbinde2("*", b, b, Besitzer, M);
                return r.Zahl == 2 ? p : Verbinde2("*", std::move(p), b, Besitzer, M);
            }
            if (r.Zahl == 0.5)
                return Aufruf("SQRT", {Text(*a.Kinder[0], Besitzer, M)}, Besitzer, M);
        }
        // r is the resolved right child, so it translates to the same text as the child itself.
        return Verbinde2(op, Text(*a.Kinder[0], Besitzer, M), Text(r, Besitzer, M), Besitzer, M);
    }
    case TK::Wenn:
        return Wenn(*a.Kinder[0], Text(*a.Kinder[1], Besitzer, M), Text(*a.Kinder[2], Besitzer, M), Besitzer, M);
    case TK::Tabelle:
        // A table written in the equation itself gets its own object, named after the owner with
        // "_Tab".
        return Tabelle(*a.Grafik, *a.Kinder[0], Besitzer, M, Z_[Besitzer].Name + "_Tab");
    case TK::Aufruf:
        return Funktion(a, Besitzer, M);
    }
    Abbruch("Interner Fehler beim Übersetzen.");
}

TText TAufbau::TabellenObjekt(const TGrafik& G, TText x, int Besitzer, const std::string& Basis, int Ziel)
{
    const int t = Ziel >= 0 ? Ziel : Neu(TZiel::TArt::Wert, Basis, Besitzer);
    // The table's equation must read a single name. Any other argument is moved into a helper
    // owned by the table object.
    if (!(x.Refs.size() == 1 && x.S == Z_[*x.Refs.begin()].Name))
        x = Hebe(std::move(x), t);
    auto g = std::make_shared<TGrafik>(G);
    // Example: X 0,1,2 and Y 5,6,7 become X 0,1,1,2,2 and Y 5,5,6,6,7. The point doubled at each x
    // makes a vertical step.
    if (G.Form == TGrafik::TForm::Diskret) {
        // Steps: each y holds up to the next x, where the next y takes over.
        g->X.clear();
        g->Y.clear();
        for (std::size_t i = 0; i < G.X.size(); ++i) {
            if (i > 0) {
                g->X.push_back(G.X[i]);
                g->Y.push_back(G.Y[i - 1]);
            }
            g->X.push_back(G.X[i]);
            g->Y.push_back(G.Y[i]);
        }
    }
    Z_[t].Tabelle = std::move(g);
    Z_[t].Gleichung = "Tabelle(" + x.S + ")";
    Z_[t].Eingaben = x.Refs;
    return {Z_[t].Name, 3, {t}};
}

TText TAufbau::Tabelle(const TGrafik& G, const TAusdruck& x, int Besitzer, TModus M, const std::string& Basis)
{
    // A table is not possible in a start value, which is computed before any value with inputs.
    if (M == TModus::Start)
        Abbruch("Der Startwert von \"" + Variable_ + "\" benutzt eine Tabelle; das wird nicht unterstützt.");
    TText tab = TabellenObjekt(G, Text(x, Besitzer, M), Besitzer, Basis);
    // Only an extrapolating table with at least two points gets the line beyond its ends; any
    // other table is returned as it is.
    if (G.Form != TGrafik::TForm::Extrapolieren || G.X.size() < 2)
        return tab;
    // Beyond the ends the line through the last two points goes on.
    const std::size_t n = G.X.size();
    // Slopes of the first and the last segment. Two points with the same x give slope 0, so there
    // is no division by zero.
    const double s0 = G.X[1] != G.X[0] ? (G.Y[1] - G.Y[0]) / (G.X[1] - G.X[0]) : 0;
    const double sn = G.X[n - 1] != G.X[n - 2] ? (G.Y[n - 1] - G.Y[n - 2]) / (G.X[n - 1] - G.X[n - 2]) : 0;
    const int t = *tab.Refs.begin();
    // Below the first x the result is y0+(x-x0)*s0, above the last x it is yn+(x-xn)*sn, and in
    // between it is the table object. Example: points (0,0) and (10,5) give s0=0.5, so x=-4 gives
    // -2. The argument x is translated again in every place where V(x) appears.
    auto e = W(B("<", V(x), N(G.X[0])), B("+", N(G.Y[0]), B("*", B("-", V(x), N(G.X[0])), N(s0))),
               W(B(">", V(x), N(G.X[n - 1])), B("+", N(G.Y[n - 1]), B("*", B("-", V(x), N(G.X[n - 1])), N(sn))), O(t)));
    return Text(*e, Besitzer, M);
}

// Creates a flow from stock Von to stock Nach, where -1 is a cloud, and records it in the stocks'
// Ab and Zu lists.
int TAufbau::Fluss(const std::string& Basis, int Besitzer, int Von, int Nach)
{
    const int f = Neu(TZiel::TArt::Fluss, Basis, Besitzer);
    Z_[f].Quelle = Von;
    Z_[f].Senke = Nach;
    if (Von >= 0)
        Z_[Von].Ab.push_back(f);
    if (Nach >= 0)
        Z_[Nach].Zu.push_back(f);
    return f;
}

namespace {
// Moves the text into the object's equation and its references into the object's inputs.
void Setze(TZiel& z, TText t)
{
    z.Gleichung = std::move(t.S);
    z.Eingaben = std::move(t.Refs);
}
} // namespace

TText TAufbau::Glaettung(const TAusdruck& x, const TAusdruck& T, const TAusdruck* Init, int n, int Besitzer, TModus M)
{
    // In Start mode the smoothing simply starts at Init, or at x when there is no Init.
    if (M == TModus::Start)
        return Text(Init ? *Init : x, Besitzer, M);
    Melde("Glättungen (SMOOTH) als Bestände und Flüsse");
    // Each stage reads the one before it: the first stage reads x, and every later stage reads the
    // previous stock.
    TAusdruckZeiger vorher = V(x);
    int s = -1;
    for (int i = 0; i < n; ++i) {
        s = Neu(TZiel::TArt::Bestand, Z_[Besitzer].Name + "_Glatt", Besitzer);
        // Each stock starts at Init or x, and a stock that this start value reads is ordered
        // before it.
        Z_[s].Gleichung = Text(Init ? *Init : x, s, TModus::Start).S;
        const int f = Fluss(Z_[s].Name + "_Zu", s, -1, s);
        // Each stock moves toward its input with time T/n. Example: n=3 and T=6 give rates
        // (x-s1)/(6/3), (s1-s2)/(6/3) and (s2-s3)/(6/3). The result is the last stock.
        auto rate = B("/", B("-", std::move(vorher), O(s)), n == 1 ? V(T) : B("/", V(T), N(n)));
        TText t = Text(*rate, f, TModus::Normal);
        Setze(Z_[f], std::move(t));
        // The next stage reads the stock that was just made.
        vorher = O(s);
    }
    return Text(*O(s), Besitzer, M);
}

TText TAufbau::Verzoegerung(const TAusdruck& x, const TAusdruck& T, const TAusdruck* Init, int n, int Besitzer, TModus M)
{
    // In Start mode the delayed value is Init, or x when there is no Init.
    if (M == TModus::Start)
        return Text(Init ? *Init : x, Besitzer, M);
    Melde("Verzögerungen (DELAY) als Bestände und Flüsse");
    auto stufe = [&] { return n == 1 ? V(T) : B("/", V(T), N(n)); };
    int vorher = -1;
    for (int i = 0; i < n; ++i) {
        const int s = Neu(TZiel::TArt::Bestand, Z_[Besitzer].Name + "_Verz", Besitzer);
        // Stock content (Init or x)*(T/n), so that at the start its outflow, content/(T/n), equals
        // Init or x.
        Z_[s].Gleichung = Text(*B("*", V(Init ? *Init : x), stufe()), s, TModus::Start).S;
        // The first stage takes x from a cloud; each later stage takes its inflow from the
        // previous stock, with that stock's content over T/n.
        const int f = Fluss(Z_[s].Name + "_Zu", s, vorher, s);
        Setze(Z_[f], vorher < 0 ? Text(x, f, TModus::Normal) : Text(*B("/", O(vorher), stufe()), f, TModus::Normal));
        vorher = s;
    }
    // The last stock drains into a cloud at content/(T/n).
    const int f = Fluss(Z_[vorher].Name + "_Ab", vorher, vorher, -1);
    Setze(Z_[f], Text(*B("/", O(vorher), stufe()), f, TModus::Normal));
    // The result is the last stage's outflow rate, computed again for the owner rather than read
    // from the outflow.
    return Text(*B("/", O(vorher), stufe()), Besitzer, M);
}

// Stock s follows x with time T. The result (x-s)/(s*T) is the fractional trend. With Init the
// stock starts at x/(1+Init*T), so the trend starts at Init. Example: x=30, Init=0.1, T=5 give
// s=20 and (30-20)/(20*5)=0.1.
TText TAufbau::Trend(const TAusdruck& x, const TAusdruck& T, const TAusdruck* Init, int Besitzer, TModus M)
{
    if (M == TModus::Start)
        return Init ? Text(*Init, Besitzer, M) : TText{"0", 3, {}};
    Melde("Trends (TREND) als Bestände und Flüsse");
    const int s = Neu(TZiel::TArt::Bestand, Z_[Besitzer].Name + "_Mittel", Besitzer);
    auto start = Init ? B("/", V(x), B("+", N(1), B("*", V(*Init), V(T)))) : V(x);
    Z_[s].Gleichung = Text(*start, s, TModus::Start).S;
    const int f = Fluss(Z_[s].Name + "_Zu", s, -1, s);
    Setze(Z_[f], Text(*B("/", B("-", V(x), O(s)), V(T)), f, TModus::Normal));
    return Text(*B("/", B("-", V(x), O(s)), B("*", O(s), V(T))), Besitzer, M);
}

// The start value is held in a stock with no flows, so it keeps that value for the whole run. In
// Start mode the argument is simply translated.
TText TAufbau::Anfangswert(const TAusdruck& x, int Besitzer, TModus M)
{
    if (M == TModus::Start)
        return Text(x, Besitzer, M);
    Melde("Anfangswerte (INITIAL) als Bestände");
    const int s = Neu(TZiel::TArt::Bestand, Z_[Besitzer].Name + "_Anfang", Besitzer);
    Z_[s].Gleichung = Text(x, s, TModus::Start).S;
    return Text(*O(s), Besitzer, M);
}

TText TAufbau::Funktion(const TAusdruck& a, int Besitzer, TModus M)
{
    const std::string& f = a.Text;
    const std::size_t n = a.Kinder.size();
    auto arg = [&](std::size_t i) -> const TAusdruck& { return *a.Kinder[i]; };
    // Ends the build when the number of arguments lies outside the range from von to bis.
    auto stellen = [&](std::size_t von, std::size_t bis) {
        if (n < von || n > bis)
            Abbruch("Die Funktion " + f + " hat die falsche Zahl von Argumenten (Variable \"" + Variable_ + "\").");
    };
    auto t = [&](const TAusdruck& x) { return Text(x, Besitzer, M); };

    // A source variable that has a table can be called by its name with one argument.
    if (const int q = Quelle(f); q >= 0 && Q_.Variablen[q].Grafik) {
        stellen(1, 1);
        return Tabelle(*Q_.Variablen[q].Grafik, arg(0), Besitzer, M, Q_.Variablen[q].Name);
    }
    // The first argument must name a table variable. LOOKUP EXTRAPOLATE works on a copy of the
    // table marked as extrapolating.
    if (f == "LOOKUP" || f == "LOOKUP EXTRAPOLATE") {
        stellen(2, 2);
        const TAusdruck& tab = Aufgeloest(arg(0));
        const int q = tab.Art == TK::Name ? Quelle(tab.Text) : -1;
        if (q < 0 || !Q_.Variablen[q].Grafik)
            Abbruch("Das erste Argument von " + f + " ist keine Tabelle (Variable \"" + Variable_ + "\").");
        TGrafik g = *Q_.Variablen[q].Grafik;
        if (f == "LOOKUP EXTRAPOLATE")
            g.Form = TGrafik::TForm::Extrapolieren;
        return Tabelle(g, arg(1), Besitzer, M, Q_.Variablen[q].Name);
    }
    // One-argument functions that exist here with the same meaning; INTEGER becomes INT.
    static const std::map<std::string, std::string> direkt = {
        {"ABS", "ABS"}, {"EXP", "EXP"}, {"LN", "LN"}, {"SQRT", "SQRT"}, {"SIN", "SIN"}, {"COS", "COS"},
        {"TAN", "TAN"}, {"ARCTAN", "ARCTAN"}, {"SIGN", "SIGN"}, {"INTEGER", "INT"}, {"SINH", "SINH"},
        {"COSH", "COSH"}, {"TANH", "TANH"}};
    if (const auto it = direkt.find(f); it != direkt.end() && !(f == "INT" && Q_.Dialekt == TDialekt::Xmile)) {
        stellen(1, 1);
        return Aufruf(it->second, {t(arg(0))}, Besitzer, M);
    }
    // MDL keeps INT. Otherwise the result is INTEGER(x), minus 1 when x is below it, and INTEGER
    // comes back through the table above as INT. Example: x=-2.5 gives INT -2, and since -2.5 < -2
    // the result is -3.
    if (f == "INT") {
        stellen(1, 1);
        if (Q_.Dialekt == TDialekt::Mdl)
            return Aufruf("INT", {t(arg(0))}, Besitzer, M);
        // The exchange format rounds down; INT of this language cuts towards zero.
        return t(*B("-", F("INTEGER", Args(V(arg(0)))), W(B("<", V(arg(0)), F("INTEGER", Args(V(arg(0))))), N(1), N(0))));
    }
    // The base-10 logarithm as LN(x)/LN(10).
    if (f == "LOG10") {
        stellen(1, 1);
        return Verbinde2("/", Aufruf("LN", {t(arg(0))}, Besitzer, M), TText{"LN(10)", 3, {}}, Besitzer, M);
    }
    // Translates 2*ARCTAN(x/(1+SQRT(1-x*x))). At x=1 this is 2*ARCTAN(1), which is pi/2.
    if (f == "ARCSIN") {
        stellen(1, 1);
        // Half-angle form: finite also at -1 and 1.
        auto wurzel = F("SQRT", Args(B("-", N(1), B("*", V(arg(0)), V(arg(0))))));
        return t(*B("*", N(2), F("ARCTAN", Args(B("/", V(arg(0)), B("+", N(1), std::move(wurzel)))))));
    }
    // ARCCOS(x) is pi/2-ARCSIN(x), and ARCSIN goes through the rule above.
    if (f == "ARCCOS") {
        stellen(1, 1);
        return t(*B("-", B("/", Sym("pi"), N(2)), F("ARCSIN", Args(V(arg(0))))));
    }
    // Several arguments are folded into pairs from the left: MAX(a;b;c) becomes MAX(MAX(a;b);c).
    if (f == "MIN" || f == "MAX") {
        if (n < 2)
            Abbruch("Die Funktion " + f + " mit einem Argument braucht Felder; das wird nicht unterstützt (Variable \"" +
                    Variable_ + "\").");
        TText e = t(arg(0));
        for (std::size_t i = 1; i < n; ++i)
            e = Aufruf(f, {std::move(e), t(arg(i))}, Besitzer, M);
        return e;
    }
    // Translates a-b*floor(a/b), with floor built as in INT. Each use of a/b is a separate tree
    // because a node owns its children. Example: a=-7, b=3: INTEGER(-2.33) is -2, -2.33 is below
    // it, so floor is -3 and the result is -7+9=2.
    if (f == "MODULO") {
        stellen(2, 2);
        auto q = B("/", V(arg(0)), V(arg(1)));
        auto q2 = B("/", V(arg(0)), V(arg(1)));
        auto q3 = B("/", V(arg(0)), V(arg(1)));
        auto unten = B("-", F("INTEGER", Args(std::move(q))), W(B("<", std::move(q2), F("INTEGER", Args(std::move(q3)))), N(1), N(0)));
        return t(*B("-", V(arg(0)), B("*", V(arg(1)), std::move(unten))));
    }
    // Where the divisor is 0, XIDZ gives its third argument, ZIDZ gives 0, and SAFEDIV gives its
    // third argument if there is one, else 0.
    if (f == "XIDZ" || f == "ZIDZ" || f == "SAFEDIV") {
        f == "ZIDZ" ? stellen(2, 2) : f == "XIDZ" ? stellen(3, 3) : stellen(2, 3);
        return t(*W(B("=", V(arg(1)), N(0)), n == 3 ? V(arg(2)) : N(0), B("/", V(arg(0)), V(arg(1)))));
    }
    // The time is tested at the middle of the step. Example: STEP(5;10) with dt=1 is 0 at time 9
    // (9.5 is not above 10) and 5 from time 10 on (10.5 is above 10).
    auto halbSchritt = [] { return B("+", Sym("time"), B("/", Sym("dt"), N(2))); };
    if (f == "STEP") {
        stellen(2, 2);
        return t(*W(B(">", halbSchritt(), V(arg(1))), V(arg(0)), N(0)));
    }
    if (f == "RAMP") {
        stellen(2, 3);
        TText r = Aufruf("RAMP", {t(arg(0)), t(arg(1))}, Besitzer, M);
        if (n == 2)
            return r;
        return Verbinde2("-", std::move(r), Aufruf("RAMP", {t(arg(0)), t(arg(2))}, Besitzer, M), Besitzer, M);
    }
    // MDL's PULSE(start;width) is 1 while time+dt/2 lies between start and start+MAX(width;dt).
    // Example: start 3, width 0, dt 0.5: at time 3, 3.25 lies between 3 and 3.5, so the value is
    // 1; at time 3.5, 3.75 does not, so the value is 0 again.
    if (f == "PULSE" && Q_.Dialekt == TDialekt::Mdl) {
        stellen(2, 2);
        Melde("PULSE mit seiner Zeitlogik");
        return t(*W(B("AND", B(">", halbSchritt(), V(arg(0))),
                      B("<", halbSchritt(), B("+", V(arg(0)), F("MAX", Args(V(arg(1)), Sym("dt")))))),
                    N(1), N(0)));
    }
    // PULSE(amount;first;interval) has height amount/dt in a pulse step. With no interval, or an
    // interval of 0, only the step holding first counts. Example: amount 10, first 2, dt 0.25 give
    // 40 at time 2 (2.125 > 2 and 1.875 < 2), so a stock receives 40*0.25=10.
    if (f == "PULSE") {
        stellen(2, 3);
        Melde("PULSE mit seiner Zeitlogik");
        auto hoehe = B("/", V(arg(0)), Sym("dt"));
        auto ab = B(">", halbSchritt(), V(arg(1)));
        if (n == 2 || (Aufgeloest(arg(2)).Art == TK::Zahl && Aufgeloest(arg(2)).Zahl == 0))
            return t(*W(B("AND", std::move(ab), B("<", B("-", Sym("time"), B("/", Sym("dt"), N(2))), V(arg(1)))),
                        std::move(hoehe), N(0)));
        // A repeated pulse fires in each step where time+dt/2 lies less than dt past a multiple of
        // the interval after first.
        auto rest = F("MODULO", Args(B("-", halbSchritt(), V(arg(1))), V(arg(2))));
        return t(*W(B("AND", std::move(ab), B("<", std::move(rest), Sym("dt"))), std::move(hoehe), N(0)));
    }
    // PULSE TRAIN(start;width;interval;end) is 1 after start and before end. Within that time it
    // is 1 only in the first MAX(width;dt) of each interval.
    if (f == "PULSE TRAIN") {
        stellen(4, 4);
        Melde("PULSE TRAIN mit seiner Zeitlogik");
        auto rest = F("MODULO", Args(B("-", halbSchritt(), V(arg(0))), V(arg(2))));
        auto bed = B("AND", B("AND", B(">", halbSchritt(), V(arg(0))), B("<", B("-", Sym("time"), B("/", Sym("dt"), N(2))), V(arg(3)))),
                     B("<", std::move(rest), F("MAX", Args(V(arg(1)), Sym("dt")))));
        return t(*W(std::move(bed), N(1), N(0)));
    }
    if (f == "SMOOTH" || f == "SMTH1") {
        stellen(2, 3);
        return Glaettung(arg(0), arg(1), n == 3 ? &arg(2) : nullptr, 1, Besitzer, M);
    }
    if (f == "SMOOTHI") {
        stellen(3, 3);
        return Glaettung(arg(0), arg(1), &arg(2), 1, Besitzer, M);
    }
    if (f == "SMOOTH3" || f == "SMTH3") {
        stellen(2, 3);
        return Glaettung(arg(0), arg(1), n == 3 ? &arg(2) : nullptr, 3, Besitzer, M);
    }
    if (f == "SMOOTH3I") {
        stellen(3, 3);
        return Glaettung(arg(0), arg(1), &arg(2), 3, Besitzer, M);
    }
    // The order decides how many stocks are built, so it must be a literal whole number from 1 to
    // 50.
    auto ordnung = [&](const TAusdruck& k) {
        const TAusdruck& z = Aufgeloest(k);
        if (z.Art != TK::Zahl || z.Zahl < 1 || z.Zahl > 50 || z.Zahl != std::floor(z.Zahl))
            Abbruch("Die Ordnung von " + f + " muss eine ganze Zahl von 1 bis 50 sein (Variable \"" + Variable_ + "\").");
        return static_cast<int>(z.Zahl);
    };
    if (f == "SMTHN" || f == "SMOOTHN") {
        stellen(3, 4);
        return Glaettung(arg(0), arg(1), n == 4 ? &arg(3) : nullptr, ordnung(arg(2)), Besitzer, M);
    }
    if (f == "DELAY1" || f == "DELAY3") {
        stellen(2, 3);
        return Verzoegerung(arg(0), arg(1), n == 3 ? &arg(2) : nullptr, f == "DELAY1" ? 1 : 3, Besitzer, M);
    }
    if (f == "DELAY1I" || f == "DELAY3I") {
        stellen(3, 3);
        return Verzoegerung(arg(0), arg(1), &arg(2), f == "DELAY1I" ? 1 : 3, Besitzer, M);
    }
    if (f == "DELAYN") {
        stellen(3, 4);
        return Verzoegerung(arg(0), arg(1), n == 4 ? &arg(3) : nullptr, ordnung(arg(2)), Besitzer, M);
    }
    // Both become ALTERWERT(x;delay;start), and in Start mode the result is the start argument, or
    // x. The first argument is made a single name, so that ALTERWERT reads the history of one
    // object.
    if (f == "DELAY FIXED" || f == "DELAY") {
        f == "DELAY FIXED" ? stellen(3, 3) : stellen(2, 3);
        if (M == TModus::Start)
            return t(n == 3 ? arg(2) : arg(0));
        Melde("feste Verzögerungen über ALTERWERT");
        TText x = t(arg(0));
        if (!(x.Refs.size() == 1 && x.S == Z_[*x.Refs.begin()].Name))
            x = Hebe(std::move(x), Besitzer);
        // Without a start argument, the start value of x is held in an INITIAL stock.
        TText anfang = n == 3 ? t(arg(2)) : Anfangswert(arg(0), Besitzer, M);
        return Aufruf("ALTERWERT", {std::move(x), t(arg(1)), Klammer(std::move(anfang), 3)}, Besitzer, M);
    }
    if (f == "TREND") {
        stellen(2, 3);
        return Trend(arg(0), arg(1), n == 3 ? &arg(2) : nullptr, Besitzer, M);
    }
    // Translates x*(1+TREND(x;T;Init or 0)*horizon), and TREND goes back through the rule above.
    if (f == "FORECAST" || f == "FORCST") {
        stellen(3, 4);
        auto trend = F("TREND", Args(V(arg(0)), V(arg(1)), n == 4 ? V(arg(3)) : N(0)));
        return t(*B("*", V(arg(0)), B("+", N(1), B("*", std::move(trend), V(arg(2))))));
    }
    // RANDOM(min;max) becomes min+(max-min)*NOISE(1).
    if (f == "RANDOM") {
        stellen(2, 2);
        return t(*B("+", V(arg(0)), B("*", B("-", V(arg(1)), V(arg(0))), F("NOISE", Args(N(1))))));
    }
    if (f == "NOISE") {
        stellen(1, 1);
        return Aufruf("NOISE", {t(arg(0))}, Besitzer, M);
    }
    if (f == "INITIAL" || f == "INIT") {
        stellen(1, 1);
        return Anfangswert(arg(0), Besitzer, M);
    }
    // In Start mode the second argument is used; in every step the first.
    if (f == "ACTIVE INITIAL") {
        stellen(2, 2);
        return t(M == TModus::Start ? arg(1) : arg(0));
    }
    // Stock s starts at WENN(cond;x;init). While cond holds, its inflow (x-s)/dt brings it to x
    // within one Euler step. The result reads x directly while cond holds, and otherwise the
    // stock.
    if (f == "SAMPLE IF TRUE") {
        stellen(3, 3);
        if (M == TModus::Start)
            return t(*W(V(arg(0)), V(arg(1)), V(arg(2))));
        Melde("SAMPLE IF TRUE als Bestand und Fluss");
        const int s = Neu(TZiel::TArt::Bestand, Z_[Besitzer].Name + "_Probe", Besitzer);
        Z_[s].Gleichung = Text(*W(V(arg(0)), V(arg(1)), V(arg(2))), s, TModus::Start).S;
        const int fl = Fluss(Z_[s].Name + "_Zu", s, -1, s);
        Setze(Z_[fl], Text(*W(V(arg(0)), B("/", B("-", V(arg(1)), O(s)), Sym("dt")), N(0)), fl, TModus::Normal));
        return t(*W(V(arg(0)), V(arg(1)), O(s)));
    }
    // Functions that read other files are refused with their own message; any other unknown
    // function gets a general one.
    if (f.rfind("GET ", 0) == 0 || f.find("DATA") != std::string::npos)
        Abbruch("Daten aus anderen Dateien werden nicht unterstützt (" + f + " in \"" + Variable_ + "\").");
    Abbruch("Die Funktion " + f + " wird nicht unterstützt (Variable \"" + Variable_ + "\").");
}

// ---------------------------------------------------------------------------------------------

namespace {

// One connection of a stock to a flow: either a named source flow, or a term of its net rate that
// gets a flow of its own.
struct TNutzung {
    int Bestand = -1;          // source index of the stock
    int Vorzeichen = 1;        // +1 inflow, -1 outflow
    int Fluss = -1;            // source index of the flow, or -1 for a term of its own
    const TAusdruck* Term = nullptr;
};

// Collects names and also the names of called functions, so a table variable used as a function
// counts as read.
void SammleNamen(const TAusdruck& a, const std::function<void(const std::string&)>& Name)
{
    if (a.Art == TK::Name)
        Name(a.Text);
    if (a.Art == TK::Aufruf)
        Name(a.Text);
    for (const auto& k : a.Kinder)
        SammleNamen(*k, Name);
}

// The signed terms of a net rate: a + b - (c - d) gives +a, +b, -c, +d.
void Terme(const TAusdruck& a, int Vorzeichen, std::vector<std::pair<int, const TAusdruck*>>& Ziel)
{
    // Only +, - and unary minus are split; any other node, such as a*b, is one term with the
    // current sign.
    if (a.Art == TK::Binaer && (a.Text == "+" || a.Text == "-")) {
        Terme(*a.Kinder[0], Vorzeichen, Ziel);
        Terme(*a.Kinder[1], a.Text == "+" ? Vorzeichen : -Vorzeichen, Ziel);
        return;
    }
    if (a.Art == TK::Minus) {
        Terme(*a.Kinder[0], -Vorzeichen, Ziel);
        return;
    }
    Ziel.emplace_back(Vorzeichen, &a);
}

// Replaces every whole identifier Alt in Text by Neu.
std::string ErsetzeBezeichner(const std::string& Text, const std::string& Alt, const std::string& Neu)
{
    // Letters, digits, "_" and bytes from 0xC0 up belong to an identifier, which covers the
    // umlauts of Windows-1252. Example: replacing x by x_K turns "x+xy*x" into "x_K+xy*x_K".
    auto zeichen = [](unsigned char c) { return std::isalnum(c) || c == '_' || c >= 0xC0; };
    std::string r;
    std::size_t i = 0;
    while (i < Text.size()) {
        if (!zeichen(static_cast<unsigned char>(Text[i]))) {
            r.push_back(Text[i++]);
            continue;
        }
        std::size_t e = i;
        while (e < Text.size() && zeichen(static_cast<unsigned char>(Text[e])))
            ++e;
        const std::string wort = Text.substr(i, e - i);
        r += wort == Alt ? Neu : wort;
        i = e;
    }
    return r;
}

} // namespace

// Refuses a dt that is not positive, a start or stop time that is not finite, and more than 1e9
// steps.
void TAufbau::Baue(tObjektListe& Liste, NumerikSettings& Numerik)
{
    if (!(Q_.Dt > 0) || !std::isfinite(Q_.Start) || !std::isfinite(Q_.Stop))
        Abbruch("Die Zeitangaben des Modells sind ungültig (dt muss größer als 0 sein).");
    if ((Q_.Stop - Q_.Start) / Q_.Dt > 1e9)
        Abbruch("Das Modell hat zu viele Zeitschritte.");
    LiesGleichungen();

    // Objects of the source variables, named in source order.
    BestimmeFluesse();
    // Table variables keep -1 here, because they get no object.
    ZielVon_.assign(Q_.Variablen.size(), -1);
    Rohr_.assign(Q_.Variablen.size(), -1);
    for (std::size_t q = 0; q < Q_.Variablen.size(); ++q) {
        const TQuellVariable& v = Q_.Variablen[q];
        if (IstTabellenVariable(static_cast<int>(q)))
            continue;
        TZiel::TArt art = TZiel::TArt::Wert;
        if (v.Art == TQuellVariable::TArt::Bestand)
            art = TZiel::TArt::Bestand;
        else if (v.Art == TQuellVariable::TArt::Fluss && !MussWert_[q])
            art = TZiel::TArt::Fluss;
        // Objects are created in source order, so when two names come out the same, the earlier
        // variable keeps the plain name.
        const int z = Neu(art, v.Name, -1);
        Z_[z].Original = v.Name;
        Z_[z].Ort = v.Ort;
        Z_[z].RohrAnfang = v.RohrAnfang;
        Z_[z].RohrEnde = v.RohrEnde;
        ZielVon_[q] = z;
    }
    for (std::size_t q = 0; q < Q_.Variablen.size(); ++q) {
        const TQuellVariable& v = Q_.Variablen[q];
        const int z = ZielVon_[q];
        if (z < 0)
            continue;
        Variable_ = v.Name;
        if (v.Art == TQuellVariable::TArt::Bestand) {
            // All stocks' start values are translated in Start mode. A stock without an equation
            // starts at 0.
            Z_[z].Gleichung = v.Ausdruck ? Text(*v.Ausdruck, z, TModus::Start).S : "0";
            continue;
        }
        // A plain table on a value stays on the variable's own object. A flow with a table, or an
        // extrapolating one, reads a "_Tab" helper or the extrapolation formula.
        if (v.Grafik) {
            if (Z_[z].Art == TZiel::TArt::Wert && v.Grafik->Form != TGrafik::TForm::Extrapolieren)
                TabellenObjekt(*v.Grafik, Text(*v.Ausdruck, z, TModus::Normal), z, "", z);
            else
                Setze(Z_[z], Tabelle(*v.Grafik, *v.Ausdruck, z, TModus::Normal, v.Name + "_Tab"));
            continue;
        }
        // Every other variable is translated in Normal mode, and a non-negative one gets
        // MAX(0;...).
        TText t = Text(*v.Ausdruck, z, TModus::Normal);
        if (v.NichtNegativ)
            t = Aufruf("MAX", {TText{"0", 3, {}}, std::move(t)}, z, TModus::Normal);
        Setze(Z_[z], std::move(t));
    }
    // Verbinde adds flows and pipes, and Relais can change equations. The order comes after both:
    // stocks by their start values, then values, then flows, each kind in an order where inputs
    // come first.
    Verbinde();
    Relais();
    std::vector<int> folge;
    SortiereBestaende(folge);
    for (TZiel::TArt art : {TZiel::TArt::Wert, TZiel::TArt::Fluss})
        for (int i : Topologisch(art))
            folge.push_back(i);
    PruefeUebersetzbar();
    std::vector<platform::TPoint> orte;
    Lege(orte);
    Erzeuge(Liste, folge, orte);

    Numerik.Startzeit = Q_.Start;
    Numerik.Endzeit = Q_.Stop;
    Numerik.Zeitintervall = Q_.Dt;
    Numerik.Euler = !Q_.RungeKutta;
    E_.RungeKutta = Q_.RungeKutta;
    // Counts the source names that no longer match once the new name is converted back to UTF-8.
    int umbenannt = 0;
    for (std::size_t q = 0; q < Q_.Variablen.size(); ++q) {
        const int z = ZielVon_[q];
        if (z < 0)
            continue;
        E_.Namen.push_back({Z_[z].Name, Q_.Variablen[q].Name});
        if (platform::Win1252ToUtf8(Z_[z].Name) != Q_.Variablen[q].Name)
            ++umbenannt;
    }
    int bestaende = 0, fluesse = 0, werte = 0;
    // Counts every object, helpers included.
    for (const TZiel& z : Z_)
        (z.Art == TZiel::TArt::Bestand ? bestaende : z.Art == TZiel::TArt::Fluss ? fluesse : werte)++;
    E_.Bericht.push_back(std::to_string(E_.Namen.size()) + " Variablen übernommen; das Modell hat " +
                         std::to_string(bestaende) + " Bestände, " + std::to_string(fluesse) + " Flüsse und " +
                         std::to_string(werte) + " Werte.");
    if (umbenannt > 0)
        E_.Bericht.push_back(std::to_string(umbenannt) +
                             " Namen an die Namensregeln angepasst; die Originalnamen bleiben im Modell gespeichert.");
    std::string alsWert;
    for (std::size_t q = 0; q < Q_.Variablen.size(); ++q)
        if (MussWert_[q])
            alsWert += (alsWert.empty() ? "" : ", ") + Q_.Variablen[q].Name;
    if (!alsWert.empty())
        E_.Bericht.push_back("Als Wert berechnet, damit Werte sie im selben Schritt sehen: " + alsWert + ".");
    for (const auto& [was, anzahl] : Erweiterungen_)
        E_.Bericht.push_back(was + ": " + std::to_string(anzahl) + "-mal.");
}

// Fills Index_ and rejects empty and duplicate keys. In XMILE it parses each equation that has no
// expression yet. A blank equation of a stock without a table becomes "0"; any other blank
// equation is left without an expression.
void TAufbau::LiesGleichungen()
{
    for (std::size_t q = 0; q < Q_.Variablen.size(); ++q) {
        TQuellVariable& v = Q_.Variablen[q];
        const std::string schluessel = NamensSchluessel(v.Name);
        if (schluessel.empty())
            Abbruch("Eine Variable hat keinen gültigen Namen.");
        // Names are compared by key, so two names with the same key count as the same name.
        if (!Index_.emplace(schluessel, static_cast<int>(q)).second)
            Abbruch("Der Name \"" + v.Name + "\" kommt im Modell mehrfach vor.");
        if (v.Ausdruck || Q_.Dialekt != TDialekt::Xmile)
            continue;
        if (v.Gleichung.find_first_not_of(" \t\r\n") == std::string::npos) {
            if (!v.Grafik && v.Art == TQuellVariable::TArt::Bestand)
                v.Gleichung = "0";
            else
                continue;
        }
        TLeseFehler f;
        v.Ausdruck = LiesAusdruck(v.Gleichung, TDialekt::Xmile, f);
        if (!v.Ausdruck)
            Abbruch("Die Gleichung von \"" + v.Name + "\" kann nicht gelesen werden: " + f.Text + ".");
    }
    // Checked after all equations are read, so every stock is checked.
    for (const TQuellVariable& v : Q_.Variablen)
        if (v.Art == TQuellVariable::TArt::Bestand && v.Grafik)
            Abbruch("Ein Bestand mit Tabelle wird nicht unterstützt (\"" + v.Name + "\").");
}

// MDL marks no flows. A plain name in a stock's net rate that names an auxiliary without a table
// becomes a flow. Example: in "births-deaths*2", births becomes a flow, while deaths*2 stays a
// term.
void TAufbau::BestimmeFluesse()
{
    const std::size_t n = Q_.Variablen.size();
    if (Q_.Dialekt == TDialekt::Mdl) {
        // A plain name in a stock's net rate is a flow of that stock.
        for (TQuellVariable& v : Q_.Variablen) {
            if (v.Art != TQuellVariable::TArt::Bestand || !v.Rate)
                continue;
            std::vector<std::pair<int, const TAusdruck*>> terme;
            Terme(*v.Rate, 1, terme);
            for (const auto& [vz, term] : terme) {
                const int q = term->Art == TK::Name ? Quelle(term->Text) : -1;
                if (q >= 0 && Q_.Variablen[q].Art == TQuellVariable::TArt::Hilfsgroesse && !Q_.Variablen[q].Grafik)
                    Q_.Variablen[q].Art = TQuellVariable::TArt::Fluss;
            }
        }
    }
    // liest holds, for each non-stock, the source variables its equation names or calls.
    MussWert_.assign(n, false);
    std::vector<std::set<int>> liest(n);
    for (std::size_t q = 0; q < n; ++q)
        if (Q_.Variablen[q].Ausdruck && Q_.Variablen[q].Art != TQuellVariable::TArt::Bestand)
            SammleNamen(*Q_.Variablen[q].Ausdruck, [&](const std::string& name) {
                const int r = Quelle(name);
                if (r >= 0)
                    liest[q].insert(r);
            });
    auto istFluss = [&](int q) { return Q_.Variablen[q].Art == TQuellVariable::TArt::Fluss; };
    // A value that reads a flow, or a flow whose input feeds a table, needs the flow as a value.
    for (std::size_t q = 0; q < n; ++q) {
        // The reader counts as computed among the values if it is not a flow, or if it has a
        // table, whose argument is moved into a value helper.
        const bool wertSeite = !istFluss(static_cast<int>(q)) || Q_.Variablen[q].Grafik;
        if (Q_.Variablen[q].Art == TQuellVariable::TArt::Bestand)
            continue;
        for (int r : liest[q])
            if (istFluss(r) && (wertSeite || IstTabellenVariable(r)))
                MussWert_[r] = true;
    }
    // Repeats until nothing changes, because a flow computed as a value must also read its flows
    // as values. Example: value v reads flow f1, which reads flow f2; the first pass marks f1 and
    // this loop marks f2.
    for (bool weiter = true; weiter;) {
        weiter = false;
        for (std::size_t q = 0; q < n; ++q)
            if (MussWert_[q])
                for (int r : liest[q])
                    if (istFluss(r) && !MussWert_[r])
                        MussWert_[r] = weiter = true;
    }
}

void TAufbau::Verbinde()
{
    // First all uses of all stocks are collected, then each is attached. Named inflows and
    // outflows must exist and be neither a stock nor a table.
    std::vector<TNutzung> nutzungen;
    for (std::size_t q = 0; q < Q_.Variablen.size(); ++q) {
        const TQuellVariable& v = Q_.Variablen[q];
        if (v.Art != TQuellVariable::TArt::Bestand)
            continue;
        Variable_ = v.Name;
        auto flussName = [&](const std::string& name, int vz) {
            const int f = Quelle(name);
            if (f < 0)
                Abbruch("Der Fluss \"" + name + "\" des Bestands \"" + v.Name + "\" fehlt im Modell.");
            if (Q_.Variablen[f].Art == TQuellVariable::TArt::Bestand || IstTabellenVariable(f))
                Abbruch("\"" + name + "\" ist kein Fluss (Bestand \"" + v.Name + "\").");
            // Named inflows and outflows become uses of that source flow, with their sign.
            nutzungen.push_back({static_cast<int>(q), vz, f, nullptr});
        };
        for (const std::string& z : v.Zufluesse)
            flussName(z, 1);
        for (const std::string& a : v.Abfluesse)
            flussName(a, -1);
        if (!v.Rate)
            continue;
        std::vector<std::pair<int, const TAusdruck*>> terme;
        Terme(*v.Rate, 1, terme);
        for (const auto& [vz, term] : terme) {
            // A term that names a flow uses that flow; any other term gets its own "_Zufluss" or
            // "_Abfluss" flow with the term as its equation.
            const int f = term->Art == TK::Name ? Quelle(term->Text) : -1;
            if (f >= 0 && Q_.Variablen[f].Art == TQuellVariable::TArt::Fluss)
                nutzungen.push_back({static_cast<int>(q), vz, f, nullptr});
            else
                nutzungen.push_back({static_cast<int>(q), vz, -1, term});
        }
    }
    std::set<std::pair<int, int>> belegt; // (flow, end): 0 source, 1 target
    for (const TNutzung& n : nutzungen) {
        const int b = ZielVon_[n.Bestand];
        Variable_ = Q_.Variablen[n.Bestand].Name;
        if (n.Fluss < 0) {
            const int f = Fluss(Z_[b].Name + (n.Vorzeichen > 0 ? "_Zufluss" : "_Abfluss"), b, n.Vorzeichen > 0 ? -1 : b,
                                n.Vorzeichen > 0 ? b : -1);
            Setze(Z_[f], Text(*n.Term, f, TModus::Normal));
            continue;
        }
        int f = ZielVon_[n.Fluss];
        // A flow computed as a value gets one pipe flow "_Fluss" that reads it. The pipe is made
        // on the first use, and later uses share it.
        if (MussWert_[n.Fluss]) {
            if (Rohr_[n.Fluss] < 0) {
                const int r = Neu(TZiel::TArt::Fluss, Z_[f].Name + "_Fluss", f);
                Z_[r].Gleichung = Z_[f].Name;
                Z_[r].Eingaben = {f};
                Z_[r].RohrAnfang = Z_[f].RohrAnfang;
                Z_[r].RohrEnde = Z_[f].RohrEnde;
                Z_[r].Ort = Z_[f].Ort;
                // The pipe takes over the diagram place of the valve, so Lege places the value
                // elsewhere.
                Z_[f].Ort.reset();
                Rohr_[n.Fluss] = r;
            }
            f = Rohr_[n.Fluss];
        }
        const std::pair<int, int> ende{f, n.Vorzeichen > 0 ? 1 : 0};
        // Each flow has one source end and one target end. The first stock on an end takes it.
        // Example: a flow that is an inflow of both A and B feeds A, and B gets "_2", a copy from
        // a cloud that reads the flow.
        if (belegt.insert(ende).second) {
            (n.Vorzeichen > 0 ? Z_[f].Senke : Z_[f].Quelle) = b;
            (n.Vorzeichen > 0 ? Z_[b].Zu : Z_[b].Ab).push_back(f);
            continue;
        }
        // A flow at more stocks than a pipe has ends: a copy for each further one.
        const int k = Fluss(Z_[f].Name + "_2", b, n.Vorzeichen > 0 ? -1 : b, n.Vorzeichen > 0 ? b : -1);
        // The copy reads the flow by name.
        Z_[k].Gleichung = Z_[f].Name;
        Z_[k].Eingaben = {f};
    }
    // A stock with more than five inflows, or more than five outflows, ends the build.
    for (const TZiel& z : Z_)
        if (z.Art == TZiel::TArt::Bestand && (z.Zu.size() > 5 || z.Ab.size() > 5))
            Abbruch("Der Bestand \"" + platform::Win1252ToUtf8(z.Name) +
                    "\" hat mehr als fünf Zu- oder Abflüsse; das wird nicht unterstützt.");
}

// Keeps each object at no more than MaxEingaben readers. Readers beyond that are moved to a copy
// "_K", which reads the object, and every equation that moves is renamed to read the copy.
void TAufbau::Relais()
{
    // Who reads each target, in order, kept up to date as copies take readers over (asking every
    // target about every other took a model of thousands of variables seconds).
    std::vector<std::vector<int>> leser(Z_.size());
    // Self-reads and indices outside Z_ are left out of the reader lists.
    for (std::size_t t = 0; t < Z_.size(); ++t)
        for (const int e : Z_[t].Eingaben)
            if (e != static_cast<int>(t) && e >= 0 && static_cast<std::size_t>(e) < Z_.size())
                leser[static_cast<std::size_t>(e)].push_back(static_cast<int>(t));
    for (std::size_t x = 0; x < Z_.size(); ++x) {
        // Fluss and Neu grow Z_, so the reader lists are resized to match before they are used.
        leser.resize(Z_.size());
        // Moved out, so the list of x stays empty afterwards; it is not needed again.
        const std::vector<int> nutzer = std::move(leser[x]);
        // Each new copy gets an index beyond the current x, and the loop reaches it later, so a
        // copy with too many readers is split again.
        if (nutzer.size() <= MaxEingaben)
            continue;
        // Ten arrows leave an object at most: the others read a copy.
        const bool fluss = Z_[x].Art == TZiel::TArt::Fluss;
        // The copy of a flow is a flow with clouds at both ends, so a flow that reads it is still
        // a flow that reads a flow.
        const int r = fluss ? Fluss(Z_[x].Name + "_K", static_cast<int>(x), -1, -1)
                            : Neu(TZiel::TArt::Wert, Z_[x].Name + "_K", static_cast<int>(x));
        Z_[r].Gleichung = Z_[x].Name;
        Z_[r].Eingaben = {static_cast<int>(x)};
        leser.resize(Z_.size());
        // Readers from the tenth on move, so x keeps nine readers plus the copy. Example: 25
        // readers leave 9 on x and 16 on the copy, which is split again in a later round.
        for (std::size_t i = MaxEingaben - 1; i < nutzer.size(); ++i) {
            TZiel& t = Z_[nutzer[i]];
            t.Gleichung = ErsetzeBezeichner(t.Gleichung, Z_[x].Name, Z_[r].Name);
            t.Eingaben.erase(static_cast<int>(x));
            t.Eingaben.insert(r);
            leser[static_cast<std::size_t>(r)].push_back(nutzer[i]);
            // Renaming can make a reader's equation longer than the 255 characters that are
            // checked.
            if (t.Gleichung.size() > 255)
                Abbruch("Die Gleichung von \"" + platform::Win1252ToUtf8(t.Name) + "\" wird zu lang.");
        }
    }
}

// A depth-first walk over StartBestaende puts each stock after the stocks its start value reads. A
// stock that reads itself is skipped. A circle, or a depth over 10000, ends the build.
void TAufbau::SortiereBestaende(std::vector<int>& Folge)
{
    std::vector<int> zustand(Z_.size(), 0);
    // State per object: 0 not seen, 1 on the current path, 2 done.
    std::function<void(int, int)> besuche = [&](int i, int tiefe) {
        if (zustand[i] == 2)
            return;
        if (zustand[i] == 1 || tiefe > 10000)
            Abbruch("Die Startwerte von \"" + Utf8Name(i) + "\" und anderen Beständen hängen im Kreis voneinander ab.");
        zustand[i] = 1;
        for (int s : Z_[i].StartBestaende)
            if (s != i)
                besuche(s, tiefe + 1);
        zustand[i] = 2;
        Folge.push_back(i);
    };
    for (std::size_t i = 0; i < Z_.size(); ++i)
        if (Z_[i].Art == TZiel::TArt::Bestand)
            besuche(static_cast<int>(i), 0);
}

// Orders the objects of one kind so that each comes after the objects of the same kind it reads.
// Inputs of another kind do not count here. A value that reads a flow, or an object that reads
// itself, ends the build.
std::vector<int> TAufbau::Topologisch(TZiel::TArt Art)
{
    std::vector<int> folge;
    std::vector<int> offen(Z_.size(), 0);
    std::vector<std::vector<int>> nutzer(Z_.size());
    for (std::size_t i = 0; i < Z_.size(); ++i) {
        if (Z_[i].Art != Art)
            continue;
        for (int e : Z_[i].Eingaben) {
            if (Art == TZiel::TArt::Wert && Z_[e].Art == TZiel::TArt::Fluss)
                Abbruch("Interner Fehler: der Wert \"" + Utf8Name(static_cast<int>(i)) + "\" liest einen Fluss.");
            if (Z_[e].Art == Art && e != static_cast<int>(i)) {
                ++offen[i];
                nutzer[e].push_back(static_cast<int>(i));
            } else if (e == static_cast<int>(i)) {
                Abbruch("\"" + Utf8Name(e) + "\" hängt von sich selbst ab.");
            }
        }
    }
    std::vector<int> bereit;
    // Filled from the back, so the first pop takes the lowest ready index.
    for (std::size_t i = Z_.size(); i-- > 0;)
        if (Z_[i].Art == Art && offen[i] == 0)
            bereit.push_back(static_cast<int>(i));
    while (!bereit.empty()) {
        const int i = bereit.back();
        bereit.pop_back();
        folge.push_back(i);
        for (int n : nutzer[i])
            if (--offen[n] == 0)
                bereit.push_back(n);
    }
    // Objects with unmet inputs left over lie on a cycle.
    for (std::size_t i = 0; i < Z_.size(); ++i)
        if (Z_[i].Art == Art && offen[i] > 0)
            Abbruch("Das Modell enthält Zirkelbezüge (unter anderem bei \"" + Utf8Name(static_cast<int>(i)) + "\").");
    return folge;
}

// Compiles every equation with a parser that knows all object names, to find a translated text
// that the language cannot read before any object exists.
void TAufbau::PruefeUebersetzbar()
{
    std::vector<double> werte(Z_.size());
    Parser_.LoescheVariablen();
    // Each name gets a slot in werte, which lives until the variables are cleared at the end.
    for (std::size_t i = 0; i < Z_.size(); ++i)
        Parser_.DeklariereVariable(Z_[i].Name, &werte[i], nullptr, nullptr);
    for (const TZiel& z : Z_) {
        TPunktListe punkte;
        if (z.Tabelle)
            for (std::size_t k = 0; k < z.Tabelle->X.size(); ++k)
                punkte.push_back({z.Tabelle->X[k], z.Tabelle->Y[k]});
        if (z.Gleichung.size() > 255)
            Abbruch("Die Gleichung von \"" + platform::Win1252ToUtf8(z.Name) + "\" ist zu lang.");
        // A table object is compiled together with its points.
        TCode c = Parser_.Uebersetze(z.Gleichung, z.Tabelle ? &punkte : nullptr);
        if (Parser_.Fehler)
            Abbruch("Interner Fehler: die übersetzte Gleichung von \"" + platform::Win1252ToUtf8(z.Name) + "\" (" +
                    platform::Win1252ToUtf8(z.Gleichung) + ") ist fehlerhaft: " + Parser_.FehlerText());
    }
    Parser_.LoescheVariablen();
}

namespace {

// Positions and sizes in whole pixels.
struct TBox {
    int X, Y, W, H; // centre and half sizes
};

// Strict comparisons, so boxes that only touch do not overlap.
bool Ueberlappt(const TBox& a, const TBox& b)
{
    return std::abs(a.X - b.X) < a.W + b.W && std::abs(a.Y - b.Y) < a.H + b.H;
}

// The boxes placed so far. A model of thousands of objects without a diagram asks thousands of
// times for a free place, and once the drawing area is full every search goes through all its
// candidates: the boxes are found by the cells of a grid their centres lie in, and a search goes
// on where the last one for the same box and place stopped (a place once taken stays taken, so
// everything tried before is still not free). The places found are those of a search from the
// start against every box.
class TBelegung {
public:
    // Puts the box in the cell that holds its centre. The largest half sizes grow, so Frei knows
    // how far to search.
    void Belege(TBox b)
    {
        const auto i = static_cast<std::uint32_t>(Boxen_.size());
        Boxen_.push_back(b);
        GroessteW_ = std::max(GroessteW_, b.W);
        GroessteH_ = std::max(GroessteH_, b.H);
        // Only the centre's cell holds the box; Frei widens its search by the largest half sizes.
        Zellen_[Schluessel(Feld(b.X), Feld(b.Y))].push_back(i);
    }
    bool Frei(const TBox& b) const
    {
        // A box must keep 10 pixels from each edge of the drawing area.
        if (b.X - b.W < 10 || b.Y - b.H < 10 || b.X + b.W > ModellBreite - 10 || b.Y + b.H > ModellHoehe - 10)
            return false;
        // A box overlapping b has its centre less than b's and the largest half size away.
        const std::int64_t x0 = Feld(std::int64_t{b.X} - b.W - GroessteW_), x1 = Feld(std::int64_t{b.X} + b.W + GroessteW_);
        const std::int64_t y0 = Feld(std::int64_t{b.Y} - b.H - GroessteH_), y1 = Feld(std::int64_t{b.Y} + b.H + GroessteH_);
        // Every cell whose boxes could reach b is tested.
        for (std::int64_t y = y0; y <= y1; ++y)
            for (std::int64_t x = x0; x <= x1; ++x) {
                const auto z = Zellen_.find(Schluessel(x, y));
                if (z != Zellen_.end() &&
                    std::any_of(z->second.begin(), z->second.end(), [&](std::uint32_t i) { return Ueberlappt(b, Boxen_[i]); }))
                    return false;
            }
        return true;
    }
    // The free place nearest to Wunsch on rings of growing distance (each ring row by row); Wunsch
    // itself when the area is full.
    platform::TPoint Platz(platform::TPoint Wunsch, int W, int H, int Schritt = 20)
    {
        // A search for the same place, size and step goes on from where the last one stopped. Ring
        // r has 8r places (ring 0 has one), so with step 20 the search reaches at most 79*20=1580
        // pixels.
        TStand& S = Suchen_[{Wunsch.X, Wunsch.Y, W, H, Schritt}];
        for (; S.Ring < 80; ++S.Ring, S.Stelle = 0)
            for (const int n = S.Ring == 0 ? 1 : 8 * S.Ring; S.Stelle < n; ++S.Stelle) {
                const auto [dx, dy] = AufDemRing(S.Ring, S.Stelle);
                const TBox b{Wunsch.X + dx * Schritt, Wunsch.Y + dy * Schritt, W, H};
                if (Frei(b)) {
                    Belege(b);
                    return {b.X, b.Y};
                }
            }
        Belege({Wunsch.X, Wunsch.Y, W, H});
        return Wunsch;
    }
    // The first free place in reading order.
    platform::TPoint Raster(int W, int H, int SchrittX, int SchrittY)
    {
        // Begins at (50,40), and the stored place moves on with every call for the same key.
        platform::TPoint& S = Raster_.try_emplace({W, H, SchrittX, SchrittY}, platform::TPoint{50, 40}).first->second;
        for (; S.Y < ModellHoehe - 30; S.Y += SchrittY, S.X = 50)
            for (; S.X < ModellBreite - 30; S.X += SchrittX)
                if (Frei({S.X, S.Y, W, H})) {
                    Belege({S.X, S.Y, W, H});
                    return S;
                }
        // When the grid is full, the search goes around the middle of the area.
        return Platz({ModellBreite / 2, ModellHoehe / 2}, W, H);
    }

private:
    static constexpr int Zellgroesse = 64;
    // Rounds down also for negative values: -1 and -64 fall in cell -1, and -65 in cell -2.
    static std::int64_t Feld(std::int64_t v) { return v >= 0 ? v / Zellgroesse : -((-v + Zellgroesse - 1) / Zellgroesse); }
    // The row goes in the high 32 bits and the column in the low 32 bits.
    static std::int64_t Schluessel(std::int64_t x, std::int64_t y) { return (y << 32) ^ (x & 0xFFFFFFFF); }
    // The k-th place on ring r around (0, 0) in the order of rows from the top, each from the
    // left: the whole top row, then the left and right end of each row between, the whole bottom row.
    static std::pair<int, int> AufDemRing(int r, int k)
    {
        // Example for ring 1: places 0 to 2 are (-1,-1), (0,-1), (1,-1); 3 and 4 are (-1,0),
        // (1,0); and 5 to 7 are (-1,1), (0,1), (1,1).
        if (r == 0)
            return {0, 0};
        if (k < 2 * r + 1)
            return {-r + k, -r};
        k -= 2 * r + 1;
        if (k < 2 * (2 * r - 1))
            return {k % 2 == 0 ? -r : r, -r + 1 + k / 2};
        return {-r + (k - 2 * (2 * r - 1)), r};
    }
    // How far a search of Platz got: the ring and the place on it.
    struct TStand {
        int Ring = 0;
        int Stelle = 0;
    };

    std::vector<TBox> Boxen_;
    int GroessteW_ = 0, GroessteH_ = 0;
    std::unordered_map<std::int64_t, std::vector<std::uint32_t>> Zellen_;
    std::map<std::array<int, 5>, TStand> Suchen_;
    std::map<std::array<int, 4>, platform::TPoint> Raster_; // the place Raster tries next
};

// Half sizes of the boxes that Lege reserves for stocks, values, clouds and valves.
constexpr int BestandW = 34, BestandH = 24, WertW = 30, WertH = 22, WolkeW = 18, WolkeH = 14, VentilW = 28, VentilH = 24;

} // namespace

// Objects with a source place go first. Then stocks without a place, then flows with their valves
// and clouds, and values last. Each step avoids the boxes taken before it.
void TAufbau::Lege(std::vector<platform::TPoint>& Orte)
{
    Orte.assign(Z_.size(), {INT_MIN, INT_MIN});
    Wolken_.assign(Z_.size(), {});
    // The source's diagram, moved into the drawing area and shrunk when it is larger.
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    auto nimm = [&](const std::optional<TOrt>& o) {
        if (!o)
            return;
        minX = std::min(minX, o->X);
        minY = std::min(minY, o->Y);
        maxX = std::max(maxX, o->X);
        maxY = std::max(maxY, o->Y);
    };
    for (const TZiel& z : Z_) {
        nimm(z.Ort);
        nimm(z.RohrAnfang);
        nimm(z.RohrEnde);
    }
    // The scale only shrinks, never enlarges, and leaves 60 pixels of margin on each side. A range
    // of zero counts as 1.
    const double massstab =
        std::min({1.0, (ModellBreite - 120) / std::max(1.0, maxX - minX), (ModellHoehe - 120) / std::max(1.0, maxY - minY)});
    // A diagram that fits the area already keeps its places exactly.
    const bool passt = minX >= 20 && minY >= 20 && maxX <= ModellBreite - 20 && maxY <= ModellHoehe - 20;
    // A diagram that does not fit is shifted to a 60-pixel margin and scaled.
    const double randX = passt ? minX : 60, randY = passt ? minY : 60;
    auto abbilde = [&](const TOrt& o) {
        return platform::TPoint{static_cast<std::int32_t>(std::lround(randX + (o.X - minX) * (passt ? 1 : massstab))),
                                static_cast<std::int32_t>(std::lround(randY + (o.Y - minY) * (passt ? 1 : massstab)))};
    };
    // INT_MIN marks an object that is not placed yet; -1 is a missing owner.
    auto gelegt = [&](int i) { return i >= 0 && Orte[i].X != INT_MIN; };
    TBelegung belegung;
    for (std::size_t i = 0; i < Z_.size(); ++i) {
        const TZiel& z = Z_[i];
        if (z.Art == TZiel::TArt::Fluss || !z.Ort)
            continue;
        Orte[i] = abbilde(*z.Ort);
        belegung.Belege(z.Art == TZiel::TArt::Bestand ? TBox{Orte[i].X, Orte[i].Y, BestandW, BestandH}
                                                     : TBox{Orte[i].X, Orte[i].Y, WertW, WertH});
    }
    // Stocks added by translation go 90 pixels below their owner; others go in the first free grid
    // place.
    for (std::size_t i = 0; i < Z_.size(); ++i) {
        const TZiel& z = Z_[i];
        if (z.Art != TZiel::TArt::Bestand || gelegt(static_cast<int>(i)))
            continue;
        Orte[i] = gelegt(z.Besitzer) ? belegung.Platz({Orte[z.Besitzer].X, Orte[z.Besitzer].Y + 90}, BestandW, BestandH)
                                     : belegung.Raster(BestandW + 60, BestandH + 40, 60, 40);
    }
    for (std::size_t i = 0; i < Z_.size(); ++i) {
        const TZiel& z = Z_[i];
        if (z.Art != TZiel::TArt::Fluss)
            continue;
        std::optional<platform::TPoint> ventil;
        if (z.Ort)
            ventil = abbilde(*z.Ort);
        platform::TPoint a, b;
        if (z.Quelle >= 0)
            a = Orte[z.Quelle];
        if (z.Senke >= 0)
            b = Orte[z.Senke];
        // A flow between two clouds gets its clouds 60 pixels to each side of its valve, or of a
        // grid place.
        if (z.Quelle < 0 && z.Senke < 0) {
            const platform::TPoint m = ventil ? *ventil : belegung.Raster(90, VentilH, 60, 40);
            Wolken_[i][0] = platform::TPoint{m.X - 60, m.Y};
            Wolken_[i][1] = platform::TPoint{m.X + 60, m.Y};
            a = *Wolken_[i][0];
            b = *Wolken_[i][1];
        }
        // The source cloud goes at the source's pipe start if there is one. Otherwise it is the
        // stock mirrored across the valve, or 120 pixels left of the stock. Example: stock
        // (300,200) and valve (240,200) give (180,200).
        if (z.Quelle < 0 && z.Senke >= 0) {
            platform::TPoint w{b.X - 120, b.Y};
            if (z.RohrAnfang)
                w = abbilde(*z.RohrAnfang);
            else if (ventil)
                w = {2 * ventil->X - b.X, 2 * ventil->Y - b.Y};
            if (!z.RohrAnfang)
                w = belegung.Platz(w, WolkeW, WolkeH);
            Wolken_[i][0] = a = w;
        }
        // The same for the target cloud, 120 pixels to the right of the source stock by default.
        if (z.Senke < 0 && z.Quelle >= 0) {
            platform::TPoint w{a.X + 120, a.Y};
            if (z.RohrEnde)
                w = abbilde(*z.RohrEnde);
            else if (ventil)
                w = {2 * ventil->X - a.X, 2 * ventil->Y - a.Y};
            if (!z.RohrEnde)
                w = belegung.Platz(w, WolkeW, WolkeH);
            Wolken_[i][1] = b = w;
        }
        // The valve's box lies halfway between the ends, 10 pixels lower.
        belegung.Belege({(a.X + b.X) / 2, (a.Y + b.Y) / 2 + 10, VentilW, VentilH});
    }
    // Values come last, so they are placed around the stocks, clouds and valves.
    for (std::size_t i = 0; i < Z_.size(); ++i) {
        const TZiel& z = Z_[i];
        if (z.Art != TZiel::TArt::Wert || gelegt(static_cast<int>(i)))
            continue;
        Orte[i] = gelegt(z.Besitzer) ? belegung.Platz({Orte[z.Besitzer].X + 70, Orte[z.Besitzer].Y + 50}, WertW, WertH)
                                     : belegung.Raster(WertW + 20, WertH + 16, 40, 30);
    }
}

// Creates the objects in Folge order, where stocks come before flows, so a flow's stocks already
// exist when it is attached. Arrows are added last for every input, except self-reads and the
// inputs of stocks.
void TAufbau::Erzeuge(tObjektListe& Liste, const std::vector<int>& Folge, const std::vector<platform::TPoint>& Orte)
{
    std::vector<TSimuObjekt*> objekt(Z_.size(), nullptr);
    for (int i : Folge) {
        const TZiel& z = Z_[i];
        if (z.Art == TZiel::TArt::Bestand) {
            auto o = std::make_unique<TZustandObjekt>();
            o->Init(Orte[i], z.Name);
            o->Gleichung = z.Gleichung;
            o->Definiert = true;
            objekt[i] = Liste.Add(std::move(o));
        } else if (z.Art == TZiel::TArt::Wert) {
            auto o = std::make_unique<TWertObjekt>();
            o->Init(Orte[i].X, Orte[i].Y, z.Name);
            o->Gleichung = z.Gleichung;
            o->Definiert = true;
            if (z.Tabelle) {
                o->IstTabelle = true;
                o->TabXMin = z.Tabelle->XMin;
                o->TabXMax = z.Tabelle->XMax;
                o->TabYMin = z.Tabelle->YMin;
                o->TabYMax = z.Tabelle->YMax;
                for (std::size_t k = 0; k < z.Tabelle->X.size(); ++k)
                    o->Tabelle.push_back({z.Tabelle->X[k], z.Tabelle->Y[k]});
            }
            objekt[i] = Liste.Add(std::move(o));
        } else {
            // A flow end at -1 gets a new cloud.
            TSimuObjekt* ende[2] = {z.Quelle >= 0 ? objekt[z.Quelle] : nullptr, z.Senke >= 0 ? objekt[z.Senke] : nullptr};
            TWolkeObjekt* wolke[2] = {nullptr, nullptr};
            for (int k = 0; k < 2; ++k) {
                if (ende[k])
                    continue;
                auto w = std::make_unique<TWolkeObjekt>();
                // The cloud's place comes from Lege, with (60,60) used when none was stored.
                const platform::TPoint p = Wolken_[i][k].value_or(platform::TPoint{60, 60});
                w->Init(p.X, p.Y);
                ende[k] = wolke[k] = Liste.Add(std::move(w));
            }
            auto o = std::make_unique<TVentilObjekt>();
            // Init gets the valve's two ends, and failing to attach it ends the build.
            if (!o->Init(0, 0, z.Name, ende[0], ende[1]))
                Abbruch("Der Fluss \"" + Utf8Name(i) + "\" lässt sich nicht anschließen.");
            o->Gleichung = z.Gleichung;
            o->Definiert = true;
            TVentilObjekt* v = Liste.Add(std::move(o));
            // The new clouds are told their valve once it is in the list.
            for (TWolkeObjekt* w : wolke)
                if (w)
                    w->SetVentil(v);
            objekt[i] = v;
        }
    }
    for (int i : Folge)
        for (int e : Z_[i].Eingaben) {
            if (e == i || Z_[i].Art == TZiel::TArt::Bestand)
                continue;
            auto p = std::make_unique<TWirkPfeilObjekt>();
            if (!p->Init(objekt[e], objekt[i]))
                Abbruch("Zu viele Wirkpfeile an \"" + Utf8Name(i) + "\".");
            Liste.Add(std::move(p));
        }
}

} // namespace

// ---------------------------------------------------------------------------------------------

namespace {
// The names of the language's built-ins in upper case: a variable named like one could never be read.
const std::set<std::string>& EingebauteNamen()
{
    // Built once from the identifier list of a parser, in upper case, for comparison with taken
    // names.
    static const std::set<std::string> namen = [] {
        TStilleMeldungen meldungen;
        platform::RandomSource zufall(1);
        TParser parser(meldungen, zufall);
        std::set<std::string> n;
        for (const auto& b : parser.Bezeichnerliste())
            n.insert(GrossSchreiben(b->Name));
        return n;
    }();
    return namen;
}
} // namespace

// ASCII letters and digits are kept, German umlauts and ß become single Windows-1252 bytes, and
// other accented letters become their base letter. Any other run of characters becomes one "_".
// Example: "Birth rate (per year)" becomes "Birth_rate_per_year", and "2nd" becomes "N2nd". A name
// already taken, ignoring case, or a built-in name gets "_2", "_3" and so on.
std::string GueltigerName(std::string_view Original, std::set<std::string>& Vergeben)
{
    std::string n;
    std::size_t pos = 0;
    while (pos < Original.size()) {
        char32_t cp = 0;
        // An invalid UTF-8 byte is skipped and counts as a separator.
        if (!platform::DecodeUtf8(Original, pos, cp)) {
            ++pos;
            cp = '_';
        }
        if ((cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') || (cp >= '0' && cp <= '9')) {
            n.push_back(static_cast<char>(cp));
            continue;
        }
        switch (cp) {
        // These code points lie below 256, so the single byte is the same character in
        // Windows-1252.
        case U'ä': case U'ö': case U'ü': case U'Ä': case U'Ö': case U'Ü': case U'ß':
            n.push_back(static_cast<char>(static_cast<unsigned char>(cp)));
            continue;
        default:
            break;
        }
        // Two parallel strings: the letter at position k in von becomes the letter at position k
        // in nach.
        static const std::u32string von = U"àáâãåçèéêëìíîïñòóôõøùúûýÿÀÁÂÃÅÇÈÉÊËÌÍÎÏÑÒÓÔÕØÙÚÛÝ";
        static const std::string nach = "aaaaaceeeeiiiinooooouuuyyAAAAACEEEEIIIINOOOOOUUUY";
        if (const auto k = von.find(cp); k != std::u32string::npos) {
            n.push_back(nach[k]);
            continue;
        }
        // A separator is added only after text that does not already end in "_", so a name never
        // starts with "_".
        if (!n.empty() && n.back() != '_')
            n.push_back('_');
    }
    while (!n.empty() && n.back() == '_')
        n.pop_back();
    if (n.empty())
        n = "Variable";
    // A name that does not start with a letter gets "N" in front.
    const unsigned char erstes = static_cast<unsigned char>(n[0]);
    if (!(std::isalpha(erstes) || erstes >= 0xC0))
        n = "N" + n;
    // Cut to the allowed length, and any "_" at the new end is dropped.
    if (n.size() > MaxNamenLaenge)
        n.resize(MaxNamenLaenge);
    while (!n.empty() && n.back() == '_')
        n.pop_back();
    std::string kandidat = n;
    auto vergeben = [&](const std::string& k) {
        const std::string g = GrossSchreiben(k);
        return Vergeben.count(g) > 0 || EingebauteNamen().count(g) > 0;
    };
    // The suffix replaces the end of the name where needed, so the name stays within
    // MaxNamenLaenge. Example: a name of full length ends in "_2" instead of its last two
    // characters.
    for (int k = 2; vergeben(kandidat); ++k) {
        const std::string endung = "_" + std::to_string(k);
        kandidat = n.substr(0, std::min(n.size(), MaxNamenLaenge - endung.size())) + endung;
    }
    Vergeben.insert(GrossSchreiben(kandidat));
    return kandidat;
}

// The extension is compared case-insensitively; a path without a dot has no format.
TFormat FormatVon(const std::string& Pfad)
{
    const auto punkt = Pfad.find_last_of('.');
    if (punkt == std::string::npos)
        return TFormat::Keines;
    std::string ext = Pfad.substr(punkt + 1);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "xmile" || ext == "stmx" || ext == "itmx" || ext == "xml")
        return TFormat::Xmile;
    if (ext == "mdl")
        return TFormat::Mdl;
    return TFormat::Keines;
}

// Works on a copy of the numeric settings, so the caller's settings change only when the build
// succeeds. On any failure the list is emptied, the result is reset and Fehler holds the message.
bool BaueModell(TQuellModell& Quelle, tObjektListe& Liste, NumerikSettings& Numerik, TImport& Ergebnis,
                std::string& Fehler)
{
    Ergebnis = TImport{};
    try {
        NumerikSettings n = Numerik;
        TAufbau(Quelle, Ergebnis).Baue(Liste, n);
        Numerik = n;
        return true;
    } catch (const TAbbruch& a) {
        Fehler = a.Text;
    } catch (const std::bad_alloc&) {
        Fehler = "Nicht genügend Speicher für das Modell.";
    } catch (const TInternerFehler& e) {
        Fehler = std::string("Interner Fehler: ") + e.what();
    }
    Liste.LoescheAlle();
    Ergebnis = TImport{};
    return false;
}

// Picks the reader for the format. A reader error or a lack of memory returns false before any
// object is built.
bool ImportiereText(std::string_view Inhalt, TFormat Format, tObjektListe& Liste, NumerikSettings& Numerik,
                    TImport& Ergebnis, std::string& Fehler)
{
    TQuellModell q;
    bool ok = false;
    try {
        ok = Format == TFormat::Mdl ? LiesMdl(Inhalt, q, Fehler) : LiesXmile(Inhalt, q, Fehler);
    } catch (const std::bad_alloc&) {
        Fehler = "Nicht genügend Speicher für das Modell.";
        ok = false;
    }
    return ok && BaueModell(q, Liste, Numerik, Ergebnis, Fehler);
}

// Reads the whole file in 64 KiB blocks and refuses a file over 64 MiB.
bool ImportiereDatei(const std::string& Pfad, tObjektListe& Liste, NumerikSettings& Numerik, TImport& Ergebnis,
                     std::string& Fehler)
{
    const TFormat format = FormatVon(Pfad);
    if (format == TFormat::Keines) {
        Fehler = "Unbekanntes Dateiformat: " + Pfad;
        return false;
    }
    std::ifstream in(Pfad, std::ios::binary);
    if (!in) {
        Fehler = "Datei kann nicht geöffnet werden!";
        return false;
    }
    constexpr std::size_t Hoechstens = 64u << 20;
    std::string inhalt;
    char puffer[65536];
    // read fails on the last, partial block, but gcount is still positive, so that block is
    // appended too.
    while (in.read(puffer, sizeof puffer) || in.gcount() > 0) {
        inhalt.append(puffer, static_cast<std::size_t>(in.gcount()));
        if (inhalt.size() > Hoechstens) {
            Fehler = "Die Datei ist zu groß für ein Modell.";
            return false;
        }
    }
    return ImportiereText(inhalt, format, Liste, Numerik, Ergebnis, Fehler);
}

} // namespace vorlenz::exchange
