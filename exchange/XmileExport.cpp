/*
 * Writes a model as an XMILE 1.0 document with pugixml. ExportiereXmile first gives every object
 * of positive Art its display name and fills a map from the upper-cased object name to the way
 * equations must refer to it. Each equation is then read by a TUmschreiber, a recursive descent
 * reader of this program's equation language that returns the same computation in XMILE syntax and
 * throws TExportFehler on anything it cannot translate. Variables, their diagram places, flow
 * pipes and influence arrows follow, and the document is serialised only when no equation failed.
 */
#include "exchange/Export.h"

#include "equations/Parser.h"
#include "model/ObjektListe.h"
#include "platform/Win1252.h"
#include "simulation/NumerikSettings.h"

#include <pugixml.hpp>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

namespace vorlenz::exchange {

namespace {

// Thrown from any depth of TUmschreiber and caught only in ExportiereXmile, so one untranslatable
// equation abandons the whole export.
struct TExportFehler {
    std::string Text;
};

// Seventeen significant digits let every double read back unchanged, e.g. 0.1 prints as
// 0.10000000000000001; the buffer holds the longest such text.
std::string Zahl(double v)
{
    char puffer[40];
    std::snprintf(puffer, sizeof puffer, "%.17g", v);
    return puffer;
}

// Reads an equation of this program's language (the grammar of its parser) and writes the same
// computation in the exchange format's syntax, every compound part in parentheses.
class TUmschreiber {
public:
    // The text is upper-cased, cut to at most Lesefenster characters and read one character ahead:
    // Lies() loads the first character into Z_, which every rule inspects before consuming. Namen_
    // is only referenced, so the map must outlive the object; upper-casing lets names match its
    // upper-cased keys.
    TUmschreiber(std::string_view Text, const std::map<std::string, std::string>& Namen, std::string Objekt)
        : T_(GrossSchreiben(Text.substr(0, std::min(Text.size(), Lesefenster)))), Namen_(Namen), Objekt_(std::move(Objekt))
    {
        Lies();
    }

    // The whole text must be one expression; anything left over, with Z_ not yet 0, is an error.
    std::string Ganz()
    {
        std::string e = Ausdruck();
        if (Z_ != 0)
            Fehler("unerwartetes Zeichen");
        return e;
    }
    // TABELLE(x): the argument's text, for a table-valued object.
    std::string TabellenArgument()
    {
        // Only the argument is translated here; the table's points are written separately as a gf
        // element. The argument is one factor, so a compound one needs its own parentheses, e.g.
        // TABELLE((A + B)).
        std::string name = Bezeichner();
        if (name != "TABELLE" && name != "XTBF")
            Fehler("Tabelle erwartet");
        Erwarte('(');
        std::string x = Faktor();
        Erwarte(')');
        return x;
    }

private:
    std::string T_;
    const std::map<std::string, std::string>& Namen_;
    std::string Objekt_;
    // P_ is the index of the next unread character, Z_ the current one, 0 once the text is used
    // up.
    std::size_t P_ = 0;
    char Z_ = 0;
    // Nesting depth of Ausdruck, checked against a limit of 200.
    int Tiefe_ = 0;

    // Names the object in the message so the user sees which equation stopped the export.
    [[noreturn]] void Fehler(const std::string& Was)
    {
        throw TExportFehler{"Die Gleichung von \"" + Objekt_ + "\" lässt sich nicht übertragen (" + Was + ")."};
    }
    // Moves to the next character, passing over brace comments entirely: in "A{x}+1" the character
    // after A is "+". A "{" without "}" stops the export.
    void Lies()
    {
        for (;;) {
            Z_ = P_ < T_.size() ? T_[P_++] : 0;
            if (Z_ != '{')
                return;
            const auto e = T_.find('}', P_);
            if (e == std::string::npos)
                Fehler("Kommentar nicht geschlossen");
            P_ = e + 1;
        }
    }
    // Only the blank counts as white space here.
    void Leer()
    {
        while (Z_ == ' ')
            Lies();
    }
    void Erwarte(char c)
    {
        Leer();
        if (Z_ != c)
            Fehler(std::string("\"") + c + "\" erwartet");
        Lies();
    }
    // Lower case letters need no test because the text is upper-cased; besides A to Z and the
    // underscore, four further byte values count as letters.
    static bool Buchstabe(char c)
    {
        const unsigned char u = static_cast<unsigned char>(c);
        return (u >= 'A' && u <= 'Z') || c == '_' || u == 0xC4 || u == 0xD6 || u == 0xDC || u == 0xDF;
    }
    // Returns an empty string when the current character is neither letter nor digit;
    // TabellenArgument then reports that a table was expected.
    std::string Bezeichner()
    {
        Leer();
        std::string s;
        while (Buchstabe(Z_) || std::isdigit(static_cast<unsigned char>(Z_))) {
            s.push_back(Z_);
            Lies();
        }
        return s;
    }
    // Expression = Term {("+" | "-") Term}
    std::string Ausdruck()
    {
        if (++Tiefe_ > 200)
            Fehler("zu tief verschachtelt");
        std::string l = Term();
        for (Leer(); Z_ == '+' || Z_ == '-'; Leer()) {
            const char op = Z_;
            Lies();
            l = "(" + l + " " + op + " " + Term() + ")";
        }
        --Tiefe_;
        return l;
    }
    // Term = Power {("*" | "/") Power}
    std::string Term()
    {
        std::string l = Potenz();
        for (Leer(); Z_ == '*' || Z_ == '/'; Leer()) {
            const char op = Z_;
            Lies();
            l = "(" + l + " " + op + " " + Potenz() + ")";
        }
        return l;
    }
    // Power = Factor ["^" Power]
    std::string Potenz()
    {
        std::string b = Faktor();
        Leer();
        if (Z_ != '^')
            return b;
        Lies();
        return "(" + b + " ^ " + Potenz() + ")";
    }
    std::string ZahlLesen()
    {
        // The language's own reading, so the exported number is the one a run uses.
        double v = 0;
        // Digits accumulate one by one, a "." or "," starts the fraction and "E" (also a written
        // "e", since the text is upper-cased) the exponent: "1,5E2" gives 1 + 0.5 = 1.5, times
        // 10^2 = 150, exported as "150".
        while (std::isdigit(static_cast<unsigned char>(Z_))) {
            v = v * 10 + (Z_ - '0');
            Lies();
        }
        if (Z_ == '.' || Z_ == ',') {
            Lies();
            double w = 0.1;
            while (std::isdigit(static_cast<unsigned char>(Z_))) {
                v += (Z_ - '0') * w;
                w /= 10;
                Lies();
            }
        }
        if (Z_ == 'E') {
            Lies();
            bool minus = false;
            if (Z_ == '-' || Z_ == '+') {
                minus = Z_ == '-';
                Lies();
            }
            double e = 0;
            while (std::isdigit(static_cast<unsigned char>(Z_))) {
                e = e * 10 + (Z_ - '0');
                Lies();
            }
            v = minus ? v / std::pow(10.0, e) : v * std::pow(10.0, e);
        }
        return Zahl(v);
    }
    // Reads exactly as many arguments as Faktoren has entries, separated by ";": true reads a
    // single factor, false a full expression. A missing or extra argument stops the export at the
    // expected ";" or ")".
    std::vector<std::string> Argumente(const std::vector<bool>& Faktoren)
    {
        Erwarte('(');
        std::vector<std::string> a;
        for (std::size_t i = 0; i < Faktoren.size(); ++i) {
            if (i)
                Erwarte(';');
            a.push_back(Faktoren[i] ? Faktor() : Ausdruck());
        }
        Erwarte(')');
        return a;
    }
    // Truncation toward zero built from INT of non-negative values only: for x = -2.5 the result
    // is -INT(2.5). The argument's text appears three times in the result.
    static std::string Ganzteil(const std::string& x)
    {
        return "(IF " + x + " < 0 THEN -INT(-" + x + ") ELSE INT(" + x + "))";
    }
    // Tries in order a number, a parenthesised expression, a unary minus and a name; a name is
    // then a function, a constant, or an object looked up in Namen_.
    std::string Faktor()
    {
        Leer();
        if (std::isdigit(static_cast<unsigned char>(Z_)))
            return ZahlLesen();
        if (Z_ == '(') {
            Lies();
            std::string e = Ausdruck();
            Erwarte(')');
            return e;
        }
        if (Z_ == '-') {
            Lies();
            return "(-" + Faktor() + ")";
        }
        if (!Buchstabe(Z_))
            Fehler("Ausdruck erwartet");
        const std::string n = Bezeichner();
        // Functions with one argument and a direct counterpart, including a German alias of SQRT.
        static const std::map<std::string, std::string> eins = {
            {"SIN", "SIN"}, {"COS", "COS"}, {"TAN", "TAN"}, {"ARCTAN", "ARCTAN"}, {"LN", "LN"},
            {"EXP", "EXP"}, {"SQRT", "SQRT"}, {"WURZEL", "SQRT"}, {"ABS", "ABS"}};
        if (const auto it = eins.find(n); it != eins.end())
            return it->second + "(" + Argumente({false})[0] + ")";
        // Functions without a counterpart are expanded in place by repeating the argument's text,
        // e.g. SQR(A) becomes "(A * A)".
        if (n == "SQR" || n == "QUADRAT") {
            const std::string x = Argumente({false})[0];
            return "(" + x + " * " + x + ")";
        }
        if (n == "SINH" || n == "COSH" || n == "TANH") {
            const std::string x = Argumente({false})[0];
            const std::string s = "((EXP(" + x + ") - EXP(-" + x + ")) / 2)";
            const std::string c = "((EXP(" + x + ") + EXP(-" + x + ")) / 2)";
            return n == "SINH" ? s : n == "COSH" ? c : "(" + s + " / " + c + ")";
        }
        if (n == "SIGN") {
            const std::string x = Argumente({false})[0];
            return "(IF " + x + " > 0 THEN 1 ELSE IF " + x + " < 0 THEN -1 ELSE 0)";
        }
        if (n == "NOISE" || n == "ZUFALL")
            return "(RANDOM(0, 1) * " + Argumente({false})[0] + ")";
        if (n == "INT")
            return Ganzteil(Argumente({false})[0]);
        if (n == "MAX" || n == "MIN") {
            const auto a = Argumente({false, false});
            return n + "(" + a[0] + ", " + a[1] + ")";
        }
        if (n == "RAMP" || n == "RAMPE") {
            const auto a = Argumente({false, false});
            return "RAMP(" + a[0] + ", " + a[1] + ")";
        }
        // Both operands are truncated first, then the quotient: MOD(-7; 3) gives q = trunc(-7 / 3)
        // = -2 and -7 - 3 * (-2) = -1, while DIV gives -2.
        if (n == "MOD" || n == "DIV") {
            const auto a = Argumente({false, false});
            const std::string A = Ganzteil(a[0]), B = Ganzteil(a[1]);
            const std::string q = Ganzteil("(" + A + " / " + B + ")");
            return n == "DIV" ? q : "(" + A + " - " + B + " * " + q + ")";
        }
        // All three arguments are single factors; the first is multiplied by DT in the output.
        if (n == "PULSE" || n == "IMPULS") {
            const auto a = Argumente({true, true, true});
            return "PULSE(" + a[0] + " * DT, " + a[1] + ", " + a[2] + ")";
        }
        // Chooses the first argument when the third is 0, the second otherwise.
        if (n == "SWITCH" || n == "FIFZE") {
            const auto a = Argumente({true, true, true});
            return "(IF " + a[2] + " = 0 THEN " + a[0] + " ELSE " + a[1] + ")";
        }
        // Chooses the first argument when the third is at least the fourth, the second otherwise.
        if (n == "CLIP" || n == "FIFGE") {
            const auto a = Argumente({true, true, true, true});
            return "(IF " + a[2] + " >= " + a[3] + " THEN " + a[0] + " ELSE " + a[1] + ")";
        }
        // The condition is factor, comparison, factor. A second character from "<", ">" or "=" is
        // appended to the first and the pair checked, so "<>" and ">=" pass but "=<" or ">>" stop
        // the export; "WENN(A >= 1; 2; 3)" becomes "(IF A >= 1 THEN 2 ELSE 3)".
        if (n == "WENN" || n == "IF") {
            Erwarte('(');
            const std::string l = Faktor();
            Leer();
            std::string op(1, Z_);
            if (Z_ != '<' && Z_ != '>' && Z_ != '=')
                Fehler("Vergleich erwartet");
            Lies();
            if (Z_ == '<' || Z_ == '>' || Z_ == '=') {
                op.push_back(Z_);
                Lies();
            }
            if (op != "=" && op != "<" && op != ">" && op != "<=" && op != ">=" && op != "<>")
                Fehler("Vergleich " + op);
            const std::string r = Faktor();
            Erwarte(';');
            const std::string a = Ausdruck();
            Erwarte(';');
            const std::string b = Ausdruck();
            Erwarte(')');
            return "(IF " + l + " " + op + " " + r + " THEN " + a + " ELSE " + b + ")";
        }
        // Translated to DELAY with its three arguments in the same order; only the middle one may
        // be a full expression.
        if (n == "ALTERWERT") {
            const auto a = Argumente({true, false, true});
            return "DELAY(" + a[0] + ", " + a[1] + ", " + a[2] + ")";
        }
        // A table reference is only accepted as the whole equation of a table object, where
        // TabellenArgument reads it.
        if (n == "TABELLE" || n == "XTBF")
            Fehler("Tabelle außerhalb eines Tabellenobjekts");
        if (n == "ZEIT")
            return "TIME";
        if (n == "DT")
            return "DT";
        if (n == "PI")
            return "PI";
        // E is Euler's number, written as EXP(1).
        if (n == "E")
            return "EXP(1)";
        // Built-in names are tested first, so this lookup only sees other identifiers; an unknown
        // one is reported with its text passed through Win1252ToUtf8.
        const auto it = Namen_.find(n);
        if (it == Namen_.end())
            Fehler("unbekannter Name " + platform::Win1252ToUtf8(n));
        return it->second;
    }
};

// A name as an equation refers to it: plain when it is a simple identifier, quoted otherwise.
std::string Verweis(const std::string& Name)
{
    // Simple means non-empty, not starting with a digit and made only of letters, digits or "_";
    // anything else is quoted, with a backslash before each quote or backslash, so the name Birth
    // rate is written as "Birth rate" in quotes.
    bool einfach = !Name.empty() && !std::isdigit(static_cast<unsigned char>(Name[0]));
    for (unsigned char c : Name)
        einfach = einfach && (std::isalnum(c) || c == '_');
    if (einfach)
        return Name;
    std::string s = "\"";
    for (char c : Name) {
        if (c == '"' || c == '\\')
            s.push_back('\\');
        s.push_back(c);
    }
    return s + "\"";
}

// Comma-separated with Zahl's full precision; an empty vector gives an empty string.
std::string Zahlenliste(const std::vector<double>& w)
{
    std::string s;
    for (double v : w)
        s += (s.empty() ? "" : ",") + Zahl(v);
    return s;
}

} // namespace

bool ExportiereXmile(const tObjektListe& Liste, const NumerikSettings& Numerik, const TOriginalnamen& Namen,
                     const std::string& Titel, std::string& Xml, std::string& Fehler)
{
    std::map<std::string, std::string> verweise; // upper-cased object name -> reference in equations
    // Display name per object, used in the name attributes; references in equations, flow lists
    // and connectors go through Verweis.
    std::map<const TSimuObjekt*, std::string> name;
    const TAnzeigeNamen anzeige(Namen);
    // Objects whose Art is 0 or below get no name and no reference. When two names agree
    // upper-cased, emplace keeps the first object's reference.
    for (std::int32_t i = 0; i < Liste.Count(); ++i) {
        const TSimuObjekt* o = Liste.HoleObjekt(i);
        if (o->Art <= 0)
            continue;
        name[o] = anzeige(o->Name);
        verweise.emplace(GrossSchreiben(o->Name), Verweis(name[o]));
    }
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = doc.append_child("xmile");
    root.append_attribute("version") = "1.0";
    root.append_attribute("xmlns") = "http://docs.oasis-open.org/xmile/ns/XMILE/v1.0";
    pugi::xml_node header = root.append_child("header");
    header.append_child("vendor").text() = "Vorlenz";
    header.append_child("name").text() = Titel.c_str();
    pugi::xml_node product = header.append_child("product");
    product.append_attribute("version") = "2";
    product.text() = "Vorlenz";
    pugi::xml_node sim = root.append_child("sim_specs");
    // The method follows the Euler flag, any other setting being exported as RK4; start, stop and
    // dt keep full precision through Zahl.
    sim.append_attribute("method") = Numerik.Euler ? "Euler" : "RK4";
    sim.append_child("start").text() = Zahl(Numerik.Startzeit).c_str();
    sim.append_child("stop").text() = Zahl(Numerik.Endzeit).c_str();
    sim.append_child("dt").text() = Zahl(Numerik.Zeitintervall).c_str();
    pugi::xml_node model = root.append_child("model");
    pugi::xml_node vars = model.append_child("variables");
    pugi::xml_node view = model.append_child("views").append_child("view");
    // Every TUmschreiber call sits inside this try, so at the first untranslatable equation Xml
    // stays unchanged and Fehler holds the message.
    try {
        for (std::int32_t i = 0; i < Liste.Count(); ++i) {
            const TSimuObjekt* o = Liste.HoleObjekt(i);
            const std::string& n = name[o];
            // A stock's inflows and outflows are each capped at MaxFluesse and referenced by their
            // display names.
            if (o->Art == ArtZustand) {
                const auto* z = static_cast<const TZustandObjekt*>(o);
                pugi::xml_node v = vars.append_child("stock");
                v.append_attribute("name") = n.c_str();
                v.append_child("eqn").text() = TUmschreiber(o->Gleichung, verweise, n).Ganz().c_str();
                for (std::int32_t k = 0; k < std::min(z->AnzahlZufluesse, MaxFluesse); ++k)
                    v.append_child("inflow").text() = Verweis(name[z->Zufluesse[k].Objekt]).c_str();
                for (std::int32_t k = 0; k < std::min(z->AnzahlAbfluesse, MaxFluesse); ++k)
                    v.append_child("outflow").text() = Verweis(name[z->Abfluesse[k].Objekt]).c_str();
            } else if (o->Art == ArtVentil) {
                pugi::xml_node v = vars.append_child("flow");
                v.append_attribute("name") = n.c_str();
                v.append_child("eqn").text() = TUmschreiber(o->Gleichung, verweise, n).Ganz().c_str();
            } else if (o->Art == ArtWert) {
                const auto* w = static_cast<const TWertObjekt*>(o);
                pugi::xml_node v = vars.append_child("aux");
                v.append_attribute("name") = n.c_str();
                // A table object with points exports only TABELLE's argument as its equation, plus
                // a continuous graphical function: points (0,1) and (2,3) give xpts "0,2" and ypts
                // "1,3". Without points the equation is translated like any other aux.
                if (w->IstTabelle && !w->Tabelle.empty()) {
                    v.append_child("eqn").text() = TUmschreiber(o->Gleichung, verweise, n).TabellenArgument().c_str();
                    pugi::xml_node gf = v.append_child("gf");
                    gf.append_attribute("type") = "continuous";
                    std::vector<double> x, y;
                    for (const TPunkt& p : w->Tabelle) {
                        x.push_back(p.X);
                        y.push_back(p.Y);
                    }
                    pugi::xml_node xs = gf.append_child("xscale");
                    xs.append_attribute("min") = Zahl(w->TabXMin).c_str();
                    xs.append_attribute("max") = Zahl(w->TabXMax).c_str();
                    pugi::xml_node ys = gf.append_child("yscale");
                    ys.append_attribute("min") = Zahl(w->TabYMin).c_str();
                    ys.append_attribute("max") = Zahl(w->TabYMax).c_str();
                    gf.append_child("xpts").text() = Zahlenliste(x).c_str();
                    gf.append_child("ypts").text() = Zahlenliste(y).c_str();
                } else {
                    v.append_child("eqn").text() = TUmschreiber(o->Gleichung, verweise, n).Ganz().c_str();
                }
            } else {
                // Objects of other kinds get neither a variable nor a place in the view.
                continue;
            }
            // Each exported variable also gets a view element of the same kind at the object's
            // position.
            pugi::xml_node s = view.append_child(o->Art == ArtZustand ? "stock" : o->Art == ArtVentil ? "flow" : "aux");
            s.append_attribute("name") = n.c_str();
            s.append_attribute("x") = o->Position.X;
            s.append_attribute("y") = o->Position.Y;
            // A flow's pipe points are the positions of its source and target objects; a missing
            // end adds no point, so a pipe may have one point or none.
            if (o->Art == ArtVentil) {
                const auto* f = static_cast<const TVentilObjekt*>(o);
                pugi::xml_node pts = s.append_child("pts");
                for (const TSimuObjekt* ende : {f->Quelle, f->Ziel}) {
                    if (!ende)
                        continue;
                    pugi::xml_node pt = pts.append_child("pt");
                    pt.append_attribute("x") = ende->Position.X;
                    pt.append_attribute("y") = ende->Position.Y;
                }
            }
        }
        // A second pass adds the influence arrows, only those whose two ends both have an entry in
        // name.
        for (std::int32_t i = 0; i < Liste.Count(); ++i) {
            const auto* p = dynamic_cast<const TWirkPfeilObjekt*>(Liste.HoleObjekt(i));
            if (!p || !p->Quelle || !p->Ziel || !name.count(p->Quelle) || !name.count(p->Ziel))
                continue;
            pugi::xml_node c = view.append_child("connector");
            c.append_child("from").text() = Verweis(name[p->Quelle]).c_str();
            c.append_child("to").text() = Verweis(name[p->Ziel]).c_str();
        }
    } catch (const TExportFehler& f) {
        Fehler = f.Text;
        return false;
    }
    // Serialised with two blanks of indentation, reached only when every variable was written.
    std::ostringstream out;
    doc.save(out, "  ");
    Xml = out.str();
    return true;
}

} // namespace vorlenz::exchange
