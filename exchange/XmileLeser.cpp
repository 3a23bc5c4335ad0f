// The XML exchange format. The XML itself is parsed by pugixml, which expands no entities
// declared in a document type, so a hostile file cannot blow up in memory.

#include "exchange/Leser.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace vorlenz::exchange {

namespace {

// The element's name without a namespace prefix.
std::string_view Lokal(const pugi::xml_node& n)
{
    // Everything after the first colon is kept, so "stf:model" gives "model", and a name without a
    // colon comes back whole.
    std::string_view s = n.name();
    const auto d = s.find(':');
    return d == std::string_view::npos ? s : s.substr(d + 1);
}

// Returns the first element child whose local name matches, or pugixml's null node when none does;
// a null node answers every query with an empty value, so callers chain Kind(Kind(...)) and read
// child_value() without checking each step.
pugi::xml_node Kind(const pugi::xml_node& n, std::string_view Name)
{
    for (pugi::xml_node k : n.children())
        if (k.type() == pugi::node_element && Lokal(k) == Name)
            return k;
    return {};
}

// Succeeds only when the whole text, trimmed of blanks, tabs and line breaks, is one finite
// number: " 1e3 " gives 1000, while "", "1x" and "1e400" (infinity) fail.
bool Zahl(std::string_view Text, double& Wert)
{
    std::string s(Text);
    const auto a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos)
        return false;
    const auto e = s.find_last_not_of(" \t\r\n");
    s = s.substr(a, e - a + 1);
    char* ende = nullptr;
    Wert = std::strtod(s.c_str(), &ende);
    return ende == s.c_str() + s.size() && std::isfinite(Wert);
}

// Splits on commas and semicolons and requires every piece to be a number; the loop runs while a
// <= size, so the piece after the last separator is read too: "1;2,3" gives {1, 2, 3}, but empty
// text or "1,2," fails on its empty last piece, with ok false and the numbers read so far
// returned.
std::vector<double> Zahlen(std::string_view Text, bool& ok)
{
    std::vector<double> r;
    ok = true;
    std::size_t a = 0;
    while (a <= Text.size()) {
        auto e = Text.find_first_of(",;", a);
        if (e == std::string_view::npos)
            e = Text.size();
        double z = 0;
        if (!Zahl(Text.substr(a, e - a), z)) {
            ok = false;
            return r;
        }
        r.push_back(z);
        a = e + 1;
    }
    return r;
}

bool LiesGrafik(const pugi::xml_node& gf, TGrafik& g, const std::string& Name, std::string& Fehler)
{
    // A missing or unknown type falls back to a continuous table.
    const std::string_view typ = gf.attribute("type").as_string("continuous");
    g.Form = typ == "extrapolate" ? TGrafik::TForm::Extrapolieren
             : typ == "discrete"  ? TGrafik::TForm::Diskret
                                  : TGrafik::TForm::Stetig;
    bool ok = true;
    g.Y = Zahlen(Kind(gf, "ypts").child_value(), ok);
    // Between one and 100000 y values are required; at least one lets the lines below use
    // Y.front() and Y.size() - 1.
    if (!ok || g.Y.empty() || g.Y.size() > 100000) {
        Fehler = "Fehlerhafte Tabelle (ypts) der Variablen \"" + Name + "\".";
        return false;
    }
    const pugi::xml_node xs = Kind(gf, "xscale");
    const pugi::xml_node ys = Kind(gf, "yscale");
    g.XMin = xs.attribute("min").as_double(0);
    // Without an xscale the x range defaults to the indices 0 .. n-1 of the y values.
    g.XMax = xs.attribute("max").as_double(static_cast<double>(g.Y.size() - 1));
    if (const pugi::xml_node xp = Kind(gf, "xpts")) {
        g.X = Zahlen(xp.child_value(), ok);
        if (!ok || g.X.size() != g.Y.size()) {
            Fehler = "Fehlerhafte Tabelle (xpts) der Variablen \"" + Name + "\".";
            return false;
        }
        // With explicit xpts and no xscale, the range is the first and last x point as they stand,
        // without sorting.
        if (!xs) {
            g.XMin = g.X.front();
            g.XMax = g.X.back();
        }
    } else {
        // Spreads n points evenly over [XMin, XMax]: min 0, max 10 and three y values give x = 0,
        // 5, 10; a single point sits at XMin, which avoids dividing by n - 1 = 0.
        const std::size_t n = g.Y.size();
        for (std::size_t i = 0; i < n; ++i)
            g.X.push_back(n == 1 ? g.XMin : g.XMin + (g.XMax - g.XMin) * static_cast<double>(i) / static_cast<double>(n - 1));
    }
    // A yscale lacking an attribute falls back to the first y value; without any yscale the loop
    // below widens the range to the smallest and largest y.
    g.YMin = ys.attribute("min").as_double(g.Y.front());
    g.YMax = ys.attribute("max").as_double(g.Y.front());
    if (!ys)
        for (double y : g.Y) {
            g.YMin = std::min(g.YMin, y);
            g.YMax = std::max(g.YMax, y);
        }
    // Attribute values are not checked when read, so the final ranges are checked here for
    // infinity or NaN.
    if (!std::isfinite(g.XMin) || !std::isfinite(g.XMax) || !std::isfinite(g.YMin) || !std::isfinite(g.YMax)) {
        Fehler = "Fehlerhafte Tabelle der Variablen \"" + Name + "\".";
        return false;
    }
    return true;
}

// Reads the direct children of <variables> in document order; a null node has no children, so a
// model without <variables> yields no variables and succeeds. The first unsupported construct
// stops the import with its message in Fehler.
bool LiesVariablen(const pugi::xml_node& vars, TQuellModell& M, std::string& Fehler)
{
    for (pugi::xml_node v : vars.children()) {
        if (v.type() != pugi::node_element)
            continue;
        const std::string_view art = Lokal(v);
        const std::string name = v.attribute("name").as_string();
        if (art == "module") {
            Fehler = "Module werden nicht unterstützt (Modul \"" + name + "\").";
            return false;
        }
        // Groups are skipped, as is any element kind not matched below, without an error.
        if (art == "group")
            continue;
        TQuellVariable q;
        // A standalone <gf> element is taken as an auxiliary whose graph is the element itself, as
        // the choice of gf below shows.
        if (art == "stock")
            q.Art = TQuellVariable::TArt::Bestand;
        else if (art == "flow")
            q.Art = TQuellVariable::TArt::Fluss;
        else if (art == "aux" || art == "gf")
            q.Art = TQuellVariable::TArt::Hilfsgroesse;
        else
            continue;
        q.Name = name;
        // Only emptiness is rejected here; names are not compared with each other.
        if (q.Name.empty()) {
            Fehler = "Eine Variable ohne Namen kann nicht importiert werden.";
            return false;
        }
        if (Kind(v, "dimensions") || Kind(v, "element")) {
            Fehler = "Felder (Arrays) werden nicht unterstützt (Variable \"" + name + "\").";
            return false;
        }
        if (Kind(v, "conveyor") || Kind(v, "queue")) {
            Fehler = "Förderbänder und Warteschlangen werden nicht unterstützt (Variable \"" + name + "\").";
            return false;
        }
        q.Gleichung = Kind(v, "eqn").child_value();
        // Every child is scanned, so a stock can list several inflows and outflows, each kept in
        // document order.
        for (pugi::xml_node k : v.children()) {
            if (Lokal(k) == "inflow")
                q.Zufluesse.emplace_back(k.child_value());
            else if (Lokal(k) == "outflow")
                q.Abfluesse.emplace_back(k.child_value());
        }
        // The mere presence of <non_negative> sets the flag; its content is not read.
        q.NichtNegativ = static_cast<bool>(Kind(v, "non_negative"));
        const pugi::xml_node gf = art == "gf" ? v : Kind(v, "gf");
        if (gf) {
            q.Grafik = std::make_shared<TGrafik>();
            if (!LiesGrafik(gf, *q.Grafik, name, Fehler))
                return false;
        }
        // An equation of whitespace only counts as missing, but a graph alone is enough.
        if (q.Gleichung.find_first_not_of(" \t\r\n") == std::string::npos && !q.Grafik) {
            Fehler = "Die Variable \"" + name + "\" hat keine Gleichung.";
            return false;
        }
        M.Variablen.push_back(std::move(q));
    }
    return true;
}

void LiesAnsicht(const pugi::xml_node& view, TQuellModell& M)
{
    // The variables by the key of their names, each list in the variables' order: a view of
    // thousands of symbols would otherwise compare every symbol with every variable.
    std::unordered_map<std::string, std::vector<TQuellVariable*>> nachSchluessel;
    // Pointers into M.Variablen stay valid because the vector is not changed while the view is
    // read.
    for (TQuellVariable& q : M.Variablen)
        nachSchluessel[NamensSchluessel(q.Name)].push_back(&q);
    for (pugi::xml_node e : view.children()) {
        const std::string_view art = Lokal(e);
        // Connectors are recorded by the raw text of <from> and <to>, whether or not a variable of
        // that name exists.
        if (art == "connector") {
            M.Pfeile.emplace_back(Kind(e, "from").child_value(), Kind(e, "to").child_value());
            continue;
        }
        // Other symbol kinds, and symbols whose key matches no variable, are ignored.
        if (art != "stock" && art != "flow" && art != "aux")
            continue;
        const auto gleich = nachSchluessel.find(NamensSchluessel(e.attribute("name").as_string()));
        if (gleich == nachSchluessel.end())
            continue;
        // One symbol places every variable with its key that has no position yet, in list order; a
        // variable placed by an earlier symbol or view keeps its place.
        for (TQuellVariable* v : gleich->second) {
            TQuellVariable& q = *v;
            if (q.Ort)
                continue;
            const double x = e.attribute("x").as_double(NAN);
            const double y = e.attribute("y").as_double(NAN);
            // Coordinates must be finite and below 1e7 in magnitude; a rejected position leaves
            // Ort empty, so a later symbol with the same key may still place the variable.
            if (std::isfinite(x) && std::isfinite(y) && std::abs(x) < 1e7 && std::abs(y) < 1e7)
                q.Ort = TOrt{x, y};
            std::vector<TOrt> pts;
            for (pugi::xml_node p : Kind(e, "pts").children()) {
                const double px = p.attribute("x").as_double(NAN);
                const double py = p.attribute("y").as_double(NAN);
                if (std::isfinite(px) && std::isfinite(py) && std::abs(px) < 1e7 && std::abs(py) < 1e7)
                    pts.push_back({px, py});
            }
            // Only the first and last usable point of <pts> become the pipe's ends; bends between
            // them are dropped, and fewer than two points leave the pipe unset.
            if (pts.size() >= 2) {
                q.RohrAnfang = pts.front();
                q.RohrEnde = pts.back();
            }
        }
    }
}

} // namespace

// Parses the text, checks the root and the unsupported top-level constructs, reads timing and
// method, then the variables of the single model and finally its views; the first problem returns
// false with a message in Fehler.
bool LiesXmile(std::string_view Inhalt, TQuellModell& M, std::string& Fehler)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result r =
        doc.load_buffer(Inhalt.data(), Inhalt.size(), pugi::parse_default);
    if (!r) {
        // r.offset is the byte position where parsing stopped.
        Fehler = std::string("Die Datei ist kein gültiges XML (") + r.description() + " an Byte " +
                 std::to_string(r.offset) + ").";
        return false;
    }
    const pugi::xml_node root = doc.document_element();
    if (Lokal(root) != "xmile") {
        Fehler = "Die Datei ist kein XMILE-Modell (Wurzelelement <xmile> fehlt).";
        return false;
    }
    // M is reset only after the root check, so a file failing earlier leaves the caller's model
    // untouched, while later failures leave it partly filled.
    M = TQuellModell{};
    M.Dialekt = TDialekt::Xmile;
    M.Titel = Kind(Kind(root, "header"), "name").child_value();
    if (Kind(root, "macro")) {
        Fehler = std::string("Makros werden nicht unterstützt (Makro \"") +
                 Kind(root, "macro").attribute("name").as_string() + "\").";
        return false;
    }
    if (const pugi::xml_node dims = Kind(root, "dimensions"); dims && Kind(dims, "dim")) {
        Fehler = std::string("Felder (Arrays) werden nicht unterstützt (Dimension \"") +
                 Kind(dims, "dim").attribute("name").as_string() + "\").";
        return false;
    }
    const pugi::xml_node sim = Kind(root, "sim_specs");
    // A missing time element keeps the default of the reset model; a present but unreadable one is
    // an error.
    auto zeit = [&](const char* name, double& ziel) {
        const pugi::xml_node n = Kind(sim, name);
        if (!n)
            return true;
        double w = 0;
        if (!Zahl(n.child_value(), w)) {
            Fehler = std::string("Fehlerhafte Zeitangabe <") + name + "> in <sim_specs>.";
            return false;
        }
        // A reciprocal dt gives the step as 1/value: 4 becomes 0.25, and 0 stays 0 instead of
        // being divided.
        if (std::string_view(name) == "dt" && std::string_view(n.attribute("reciprocal").as_string()) == "true")
            w = w != 0 ? 1 / w : 0;
        ziel = w;
        return true;
    };
    if (!zeit("start", M.Start) || !zeit("stop", M.Stop) || !zeit("dt", M.Dt))
        return false;
    // The method defaults to Euler; after lowering, any name beginning with "rk", such as "RK4",
    // selects Runge-Kutta.
    std::string methode = sim.attribute("method").as_string("euler");
    for (char& c : methode)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    M.RungeKutta = methode.rfind("rk", 0) == 0;

    pugi::xml_node model;
    pugi::xml_node weiteres;
    // The first <model> is the one read; a second is remembered only to name it in the error
    // below.
    for (pugi::xml_node k : root.children())
        if (Lokal(k) == "model") {
            if (model && !weiteres)
                weiteres = k;
            if (!model)
                model = k;
        }
    if (!model) {
        Fehler = "Die Datei enthält kein Modell (<model> fehlt).";
        return false;
    }
    if (weiteres) {
        Fehler = std::string("Module werden nicht unterstützt (Modell \"") + weiteres.attribute("name").as_string() +
                 "\").";
        return false;
    }
    if (!LiesVariablen(Kind(model, "variables"), M, Fehler))
        return false;
    // Only <view> children are read, in turn, so positions from an earlier view take precedence.
    for (pugi::xml_node view : Kind(model, "views").children())
        if (Lokal(view) == "view")
            LiesAnsicht(view, M);
    return true;
}

} // namespace vorlenz::exchange
