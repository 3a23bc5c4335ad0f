// The text model format: equations "name = expression ~ units ~ comment |", a stock written as
// INTEG(rate, start), lookups "name([(x0,y0)-(x1,y1)],(x,y),...)", the time settings as the
// variables INITIAL TIME, FINAL TIME, TIME STEP and SAVEPER, and behind the equations a sketch
// whose lines place the variables.

#include "exchange/Leser.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>

namespace vorlenz::exchange {

namespace {

// Marks where the equations end and the sketch begins; LiesMdl searches for it once and hands
// everything from it onward to LiesSkizze.
const std::string_view SkizzenMarke = "\\\\\\---///";

// Strips blanks, tabs and line breaks from both ends; text made only of these gives an empty
// string instead of a substring built from npos positions.
std::string Trimme(std::string_view s)
{
    const auto a = s.find_first_not_of(" \t\r\n");
    if (a == std::string_view::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(a, e - a + 1));
}

// Joins continued lines and turns every run of white space into one blank.
std::string Zusammenziehen(std::string_view s)
{
    // Leading and trailing white space vanish because a blank is only written before the next
    // visible character and never into an empty result: "  a" followed by a continued line "  b "
    // becomes "a b".
    std::string r;
    bool leer = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        // A backslash directly before a line break is a continuation: it becomes white space and
        // the break character is skipped, so the two lines join with one blank; with CR LF the
        // remaining LF is absorbed by the same white space run.
        if (c == '\\' && i + 1 < s.size() && (s[i + 1] == '\n' || s[i + 1] == '\r')) {
            c = ' ';
            ++i;
        }
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            leer = true;
            continue;
        }
        if (leer && !r.empty())
            r.push_back(' ');
        leer = false;
        r.push_back(c);
    }
    return r;
}

// Splits at the separators that stand outside quoted names.
std::vector<std::string_view> Teile(std::string_view s, char Trenner)
{
    // The result always holds at least one part, even for empty input, which LiesMdl relies on
    // when it takes front() of the split at "~". A quote toggles the quoted state, so separators
    // inside "..." stay part of the name.
    std::vector<std::string_view> r;
    bool zitat = false;
    std::size_t a = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '"')
            zitat = !zitat;
        else if (s[i] == Trenner && !zitat) {
            r.push_back(s.substr(a, i - a));
            a = i + 1;
        }
    }
    r.push_back(s.substr(a));
    return r;
}

// The position of the first "=" that stands outside quotes and is no part of "<=", ">=", "==".
std::size_t Gleichheitszeichen(std::string_view s)
{
    // Quotes toggle as in Teile, so an "=" inside a quoted name is passed over; npos means the
    // text has no "=" outside quotes.
    bool zitat = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '"')
            zitat = !zitat;
        if (zitat || s[i] != '=')
            continue;
        return i;
    }
    return std::string_view::npos;
}

// Removes one pair of enclosing quotes only; a name without both is returned unchanged, and
// anything inside is kept as it is.
std::string OhneZitat(std::string s)
{
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"')
        return s.substr(1, s.size() - 2);
    return s;
}

// Compares name keys, so "INITIAL TIME" in the file matches as "initial_time".
bool IstSteuerung(const std::string& Schluessel)
{
    return Schluessel == "initial_time" || Schluessel == "final_time" || Schluessel == "time_step" ||
           Schluessel == "saveper";
}

// Runs after all equations because it looks names up in M.Variablen; the pointers in nachName stay
// valid since the vector is no longer resized while the sketch is read.
void LiesSkizze(std::string_view Skizze, TQuellModell& M)
{
    std::map<std::string, TQuellVariable*> nachName;
    for (TQuellVariable& q : M.Variablen)
        nachName[NamensSchluessel(q.Name)] = &q;
    std::map<std::string, std::string> nachNummer; // sketch number -> name key
    std::size_t a = 0;
    while (a < Skizze.size()) {
        auto e = Skizze.find('\n', a);
        if (e == std::string_view::npos)
            e = Skizze.size();
        const std::string zeile = Trimme(Skizze.substr(a, e - a));
        a = e + 1;
        // A line "10,n,name,x,y,..." places symbol n: every number is recorded, but only the first
        // symbol of a known variable with finite coordinates below 1e7 in size sets its place, so
        // later copies of the same variable are ignored.
        if (zeile.rfind("10,", 0) == 0) {
            const auto f = Teile(zeile, ',');
            if (f.size() < 5)
                continue;
            const std::string schluessel = NamensSchluessel(OhneZitat(Trimme(f[2])));
            nachNummer[std::string(f[1])] = schluessel;
            const auto it = nachName.find(schluessel);
            if (it == nachName.end() || it->second->Ort)
                continue;
            const double x = std::strtod(std::string(f[3]).c_str(), nullptr);
            const double y = std::strtod(std::string(f[4]).c_str(), nullptr);
            if (std::isfinite(x) && std::isfinite(y) && std::abs(x) < 1e7 && std::abs(y) < 1e7)
                it->second->Ort = TOrt{x, y};
        } else if (zeile.rfind("1,", 0) == 0) {
            const auto f = Teile(zeile, ',');
            if (f.size() < 4)
                continue;
            const auto von = nachNummer.find(std::string(f[2]));
            const auto nach = nachNummer.find(std::string(f[3]));
            if (von != nachNummer.end() && nach != nachNummer.end())
                M.Pfeile.emplace_back(von->second, nach->second);
        }
    }
}

// Resolves a time setting: if its whole text is a finite number, that is the value; otherwise the
// text is taken as the name of another setting and followed, at most five lookups deep, so TIME
// STEP = SAVEPER with SAVEPER = 0.25 yields 0.25. Text such as "1e999" reads as infinity and fails
// without a further lookup.
bool Steuerwert(const std::map<std::string, std::string>& Steuerung, const std::string& Schluessel, double& Wert,
                int Tiefe = 0)
{
    const auto it = Steuerung.find(Schluessel);
    if (it == Steuerung.end() || Tiefe > 4)
        return false;
    char* ende = nullptr;
    Wert = std::strtod(it->second.c_str(), &ende);
    if (ende == it->second.c_str() + it->second.size() && !it->second.empty())
        return std::isfinite(Wert);
    return Steuerwert(Steuerung, NamensSchluessel(it->second), Wert, Tiefe + 1);
}

} // namespace

bool LiesMdl(std::string_view Inhalt, TQuellModell& M, std::string& Fehler)
{
    // Starts from an empty model so nothing of an earlier read remains, then drops a leading
    // "{UTF-8}" tag of seven characters.
    M = TQuellModell{};
    M.Dialekt = TDialekt::Mdl;
    if (Inhalt.rfind("{UTF-8}", 0) == 0)
        Inhalt.remove_prefix(7);
    const auto marke = Inhalt.find(SkizzenMarke);
    const std::string_view gleichungen = Inhalt.substr(0, marke);
    const std::string_view skizze = marke == std::string_view::npos ? std::string_view{} : Inhalt.substr(marke);
    // Only the equation part is checked for macros; the text after the sketch marker is not.
    if (gleichungen.find(":MACRO:") != std::string_view::npos) {
        Fehler = "Makros (:MACRO:) werden nicht unterstützt.";
        return false;
    }
    std::map<std::string, std::string> steuerung;
    // Each "|" ends one entry; only the text before the first "~" is the equation, so units and
    // comment are dropped. Entries that are empty after joining or start with "*" are skipped.
    for (std::string_view eintrag : Teile(gleichungen, '|')) {
        const std::string_view gleichung = Teile(eintrag, '~').front();
        const std::string text = Zusammenziehen(gleichung);
        if (text.empty() || text[0] == '*')
            continue;
        const std::size_t gl = Gleichheitszeichen(text);
        std::string links = Trimme(std::string_view(text).substr(0, gl == std::string::npos ? text.size() : gl));
        // "name[sub]" uses a subscript, "sub: a, b" defines one; a lookup's range also has brackets.
        const auto eckig = links.find('[');
        // The first case catches a "[" before any "(": "pop[region]" has no "(", so find gives
        // npos and the check fires, while in "tab([(0,0)-(1,1)],...)" the "(" at 3 precedes the
        // "[" at 4. The second case catches a definition such as "region: north, south".
        if ((eckig != std::string::npos && eckig < links.find('(')) ||
            (gl == std::string::npos && links.find(':') != std::string::npos && links.find('(') == std::string::npos)) {
            Fehler = "Felder (Subskripte) werden nicht unterstützt (\"" + Trimme(links.substr(0, links.find('['))) + "\").";
            return false;
        }
        TQuellVariable q;
        // A lookup: "name(table)" without "=".
        const auto klammer = links.find('(');
        // For "tab([(0,0)-(1,1)],(0,0),(1,1))" the "(" is at 3, and the text between it and the
        // final ")" goes to LiesTabelle.
        if (gl == std::string::npos && klammer != std::string::npos && links.back() == ')') {
            q.Name = OhneZitat(Trimme(links.substr(0, klammer)));
            q.Grafik = std::make_shared<TGrafik>();
            if (!LiesTabelle(std::string_view(links).substr(klammer + 1, links.size() - klammer - 2), *q.Grafik)) {
                Fehler = "Fehlerhafte Tabelle \"" + q.Name + "\".";
                return false;
            }
            M.Variablen.push_back(std::move(q));
            continue;
        }
        // Any other entry without "=" is refused, as is ":=" below; an empty right side after "="
        // is refused as well, but only after the time settings have been taken out.
        if (gl == std::string::npos) {
            Fehler = "Daten aus anderen Dateien werden nicht unterstützt (Variable \"" + OhneZitat(links) + "\").";
            return false;
        }
        if (gl > 0 && text[gl - 1] == ':') {
            Fehler = "Daten aus anderen Dateien werden nicht unterstützt (Variable \"" +
                     OhneZitat(Trimme(links.substr(0, links.size() - 1))) + "\").";
            return false;
        }
        std::string rechts = Trimme(std::string_view(text).substr(gl + 1));
        if (!rechts.empty() && rechts[0] == '=') // "==" marks a constant that a run must not change
            rechts = Trimme(std::string_view(rechts).substr(1));
        q.Name = OhneZitat(links);
        if (q.Name.empty()) {
            Fehler = "Eine Gleichung ohne Namen kann nicht importiert werden.";
            return false;
        }
        const std::string schluessel = NamensSchluessel(q.Name);
        // Time settings go into steuerung by key and never become variables; they are resolved
        // after the loop, so their order in the file does not matter.
        if (IstSteuerung(schluessel)) {
            steuerung[schluessel] = rechts;
            continue;
        }
        if (rechts.empty()) {
            Fehler = "Daten aus anderen Dateien werden nicht unterstützt (Variable \"" + q.Name + "\").";
            return false;
        }
        TLeseFehler lf;
        q.Gleichung = rechts;
        q.Ausdruck = LiesAusdruck(rechts, TDialekt::Mdl, lf);
        if (!q.Ausdruck) {
            Fehler = "Die Gleichung von \"" + q.Name + "\" kann nicht gelesen werden: " + lf.Text + ".";
            return false;
        }
        // INTEG(rate, start) turns the variable into a stock: the first argument becomes Rate and
        // the second replaces Ausdruck as the start value.
        if (q.Ausdruck->Art == TAusdruck::TArt::Aufruf && q.Ausdruck->Text == "INTEG") {
            if (q.Ausdruck->Kinder.size() != 2) {
                Fehler = "INTEG braucht zwei Argumente (Variable \"" + q.Name + "\").";
                return false;
            }
            q.Art = TQuellVariable::TArt::Bestand;
            q.Rate = std::move(q.Ausdruck->Kinder[0]);
            q.Ausdruck = std::move(q.Ausdruck->Kinder[1]);
        }
        M.Variablen.push_back(std::move(q));
    }
    // INITIAL TIME, FINAL TIME and TIME STEP must all resolve while SAVEPER may be missing; on
    // failure the model stays partly filled.
    if (!Steuerwert(steuerung, "initial_time", M.Start) || !Steuerwert(steuerung, "final_time", M.Stop) ||
        !Steuerwert(steuerung, "time_step", M.Dt)) {
        Fehler = "Die Zeitangaben INITIAL TIME, FINAL TIME und TIME STEP fehlen oder sind keine Zahlen.";
        return false;
    }
    LiesSkizze(skizze, M);
    return true;
}

} // namespace vorlenz::exchange
