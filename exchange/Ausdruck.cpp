/*
 * Parses formula text in the Mdl or Xmile dialect into a tree of TAusdruck nodes, and reads lookup
 * tables into TGrafik. LiesAusdruck builds a TLeser, which keeps exactly one token of lookahead in
 * Tok_ and descends through precedence levels from OR down to numbers, names, calls and
 * parentheses. Each parse step returns a node or nullptr. The first error message goes into the
 * caller's TLeseFehler, and later ones are ignored. A WITH LOOKUP call hands its raw table text to
 * LiesTabelle. NamensSchluessel turns a variable name into a comparison key.
 */
#include "exchange/Ausdruck.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace vorlenz::exchange {

namespace {

// Deeper nesting than this is no model anybody writes; refusing it keeps the reader's stack small.
constexpr int MaxTiefe = 100;

// Bytes of 0x80 and above count as letters, so multi-byte UTF-8 characters stay inside a name.
bool IstNamensAnfang(unsigned char c)
{
    return std::isalpha(c) || c == '_' || c == '$' || c >= 0x80;
}

// In Mdl, names may contain spaces, apostrophes and ampersands, so "birth rate" is read as one
// Name token.
bool IstNamensZeichen(unsigned char c, TDialekt d)
{
    return IstNamensAnfang(c) || std::isdigit(c) || (d == TDialekt::Mdl && (c == ' ' || c == '\'' || c == '&'));
}

// Uppercases the text and collapses each run of space, underscore or tab into one space, dropping
// leading and trailing runs: "_with__lookup " becomes "WITH LOOKUP".
std::string Gross(std::string_view s)
{
    std::string r;
    bool blank = false;
    for (const unsigned char c : s) {
        if (c == ' ' || c == '_' || c == '\t') {
            blank = !r.empty();
            continue;
        }
        if (blank)
            r.push_back(' ');
        blank = false;
        r.push_back(static_cast<char>(std::toupper(c)));
    }
    return r;
}

// Anfang is the zero-based offset where the token starts, used in error positions. Fehler marks an
// unknown character, an unterminated quote or a number that is not finite.
struct TToken {
    enum class TArt { Ende, Zahl, Name, Zitat, Operator, Auf, Zu, Komma, Fehler };
    TArt Art = TArt::Ende;
    std::string Text;
    double Zahl = 0;
    std::size_t Anfang = 0;
};

class TLeser {
public:
    // Reads the first token here, so Tok_ is valid before any parse method looks at it.
    TLeser(std::string_view Text, TDialekt Dialekt, TLeseFehler& Fehler)
        : T_(Text), D_(Dialekt), F_(Fehler)
    {
        Weiter();
    }

    // Succeeds only if the expression uses the whole text; leftover input is reported at a
    // one-based position.
    TAusdruckZeiger Ganz()
    {
        auto a = Ausdruck();
        if (a && Tok_.Art != TToken::TArt::Ende)
            return Fehler("unerwartetes Zeichen an Stelle " + std::to_string(Tok_.Anfang + 1));
        return a;
    }

private:
    std::string_view T_;
    TDialekt D_;
    TLeseFehler& F_;
    std::size_t P_ = 0;
    TToken Tok_;
    // Incremented through TTiefe in Ausdruck and Vorzeichen, the two places every recursion passes
    // through.
    int Tiefe_ = 0;

    // Only the first message is kept, so the innermost failure survives while the callers
    // unwinding above it also call this. A caller that passes a TLeseFehler with text already in
    // it therefore never sees the new message.
    TAusdruckZeiger Fehler(const std::string& Text)
    {
        if (F_.Text.empty())
            F_.Text = Text;
        return nullptr;
    }

    // Operator tokens compare exactly. Name tokens match only the six keywords,
    // case-insensitively, so "and" counts as AND but a name like "x" never matches. Op must be
    // given in uppercase.
    bool Ist(std::string_view Op) const
    {
        if (Tok_.Art == TToken::TArt::Operator)
            return Tok_.Text == Op;
        return Tok_.Art == TToken::TArt::Name && Gross(Tok_.Text) == Op &&
               (Op == "AND" || Op == "OR" || Op == "NOT" || Op == "MOD" || Op == "THEN" || Op == "ELSE");
    }

    // Braces enclose comments; an unclosed brace swallows the rest of the text.
    void UeberspringeLeer()
    {
        for (;;) {
            while (P_ < T_.size() && std::isspace(static_cast<unsigned char>(T_[P_])))
                ++P_;
            if (P_ < T_.size() && T_[P_] == '{') {
                const auto e = T_.find('}', P_);
                P_ = e == std::string_view::npos ? T_.size() : e + 1;
                continue;
            }
            return;
        }
    }

    void Weiter()
    {
        UeberspringeLeer();
        // Reset on every call so that Text and Zahl never carry over from the previous token.
        Tok_ = TToken{};
        Tok_.Anfang = P_;
        if (P_ >= T_.size())
            return;
        const unsigned char c = static_cast<unsigned char>(T_[P_]);
        // A dot followed by a digit also starts a number, so ".5" is read as 0.5.
        if (std::isdigit(c) || (c == '.' && P_ + 1 < T_.size() && std::isdigit(static_cast<unsigned char>(T_[P_ + 1]))))
            return LiesZahl();
        if (c == '"')
            return LiesZitat();
        if (IstNamensAnfang(c)) {
            const std::size_t a = P_;
            while (P_ < T_.size() && IstNamensZeichen(static_cast<unsigned char>(T_[P_]), D_))
                ++P_;
            std::size_t e = P_;
            // The Mdl name loop also swallows spaces in front of an operator; trimming turns "a b
            // + c" into the Name "a b" rather than "a b ".
            while (e > a && T_[e - 1] == ' ')
                --e;
            Tok_.Art = TToken::TArt::Name;
            Tok_.Text = std::string(T_.substr(a, e - a));
            return;
        }
        // The character is consumed before the switch, so after any token P_ points just past it.
        ++P_;
        switch (c) {
        case '(':
            Tok_.Art = TToken::TArt::Auf;
            return;
        case ')':
            Tok_.Art = TToken::TArt::Zu;
            return;
        case ',':
            Tok_.Art = TToken::TArt::Komma;
            return;
        case '+': case '-': case '*': case '/': case '^': case '=':
            Tok_.Art = TToken::TArt::Operator;
            Tok_.Text = std::string(1, static_cast<char>(c));
            return;
        case '<': case '>': {
            Tok_.Art = TToken::TArt::Operator;
            Tok_.Text = std::string(1, static_cast<char>(c));
            // Builds "<=", ">=" and "<>"; "><" stays two tokens.
            if (P_ < T_.size() && (T_[P_] == '=' || (c == '<' && T_[P_] == '>')))
                Tok_.Text.push_back(T_[P_++]);
            return;
        }
        case ':':
            for (std::string_view op : {":AND:", ":OR:", ":NOT:"}) {
                // P_ is already past the colon, hence the start at P_-1. The match ignores case,
                // so ":and:" yields the operator "AND".
                if (Gross(T_.substr(P_ - 1, op.size())) == op) {
                    P_ += op.size() - 1;
                    Tok_.Art = TToken::TArt::Operator;
                    Tok_.Text = std::string(op.substr(1, op.size() - 2));
                    return;
                }
            }
            // A colon that starts none of the three words becomes a Fehler token.
            break;
        default:
            break;
        }
        Tok_.Art = TToken::TArt::Fehler;
    }

    void LiesZahl()
    {
        const std::size_t a = P_;
        auto ziffern = [&] {
            while (P_ < T_.size() && std::isdigit(static_cast<unsigned char>(T_[P_])))
                ++P_;
        };
        ziffern();
        if (P_ < T_.size() && T_[P_] == '.') {
            ++P_;
            ziffern();
        }
        // The exponent is taken only if a digit follows, so in "2e" the number is 2 and "e" starts
        // the next token.
        if (P_ < T_.size() && (T_[P_] == 'e' || T_[P_] == 'E')) {
            std::size_t q = P_ + 1;
            if (q < T_.size() && (T_[q] == '+' || T_[q] == '-'))
                ++q;
            if (q < T_.size() && std::isdigit(static_cast<unsigned char>(T_[q]))) {
                P_ = q;
                ziffern();
            }
        }
        const std::string s(T_.substr(a, P_ - a));
        Tok_.Zahl = std::strtod(s.c_str(), nullptr);
        // An overflow such as "1e999" gives infinity and is turned into a Fehler token.
        Tok_.Art = std::isfinite(Tok_.Zahl) ? TToken::TArt::Zahl : TToken::TArt::Fehler;
        Tok_.Text = s;
    }

    void LiesZitat()
    {
        std::string s;
        ++P_;
        while (P_ < T_.size() && T_[P_] != '"') {
            // A backslash takes the next character literally and is itself dropped.
            if (T_[P_] == '\\' && P_ + 1 < T_.size())
                ++P_;
            s.push_back(T_[P_++]);
        }
        // A quote without its closing mark becomes a Fehler token.
        if (P_ >= T_.size()) {
            Tok_.Art = TToken::TArt::Fehler;
            return;
        }
        ++P_;
        Tok_.Art = TToken::TArt::Zitat;
        Tok_.Text = s;
    }

    static TAusdruckZeiger Knoten(TAusdruck::TArt Art, std::string Text = {})
    {
        auto k = std::make_unique<TAusdruck>();
        k->Art = Art;
        k->Text = std::move(Text);
        return k;
    }

    static TAusdruckZeiger Binaer(std::string Op, TAusdruckZeiger l, TAusdruckZeiger r)
    {
        auto k = Knoten(TAusdruck::TArt::Binaer, std::move(Op));
        k->Kinder.push_back(std::move(l));
        k->Kinder.push_back(std::move(r));
        return k;
    }

    // Raises the depth on entry and lowers it when the scope ends, so every early return restores
    // the count.
    struct TTiefe {
        explicit TTiefe(int& t) : T(t) { ++T; }
        ~TTiefe() { --T; }
        int& T;
    };

    // Ausdruck = Und {"OR" Und}
    TAusdruckZeiger Ausdruck()
    {
        TTiefe tiefe(Tiefe_);
        if (Tiefe_ > MaxTiefe)
            return Fehler("zu tief verschachtelt");
        // Xmile IF is recognised only where an Ausdruck begins: the whole text, inside
        // parentheses, an argument or a branch. Each branch is a full Ausdruck, so "IF a THEN 1
        // ELSE 2 + 3" gives the else branch 2+3.
        if (D_ == TDialekt::Xmile && Tok_.Art == TToken::TArt::Name && Gross(Tok_.Text) == "IF") {
            Weiter();
            auto b = Ausdruck();
            if (!b || !Ist("THEN"))
                return Fehler("THEN fehlt");
            Weiter();
            auto d = Ausdruck();
            if (!d || !Ist("ELSE"))
                return Fehler("ELSE fehlt");
            Weiter();
            auto s = Ausdruck();
            if (!s)
                return nullptr;
            // Children are condition, then-branch and else-branch, the same layout Aufruf gives IF
            // THEN ELSE.
            auto k = Knoten(TAusdruck::TArt::Wenn);
            k->Kinder.push_back(std::move(b));
            k->Kinder.push_back(std::move(d));
            k->Kinder.push_back(std::move(s));
            return k;
        }
        auto l = Und();
        while (l && Ist("OR")) {
            Weiter();
            auto r = Und();
            if (!r)
                return nullptr;
            // The loop builds left-nested nodes, so "a OR b OR c" becomes (a OR b) OR c.
            l = Binaer("OR", std::move(l), std::move(r));
        }
        return l;
    }

    // Und = Vergleich {"AND" Vergleich}
    TAusdruckZeiger Und()
    {
        auto l = Vergleich();
        while (l && Ist("AND")) {
            Weiter();
            auto r = Vergleich();
            if (!r)
                return nullptr;
            l = Binaer("AND", std::move(l), std::move(r));
        }
        return l;
    }

    // Vergleich = Summe {("=" | "<>" | "<" | ">" | "<=" | ">=") Summe}
    TAusdruckZeiger Vergleich()
    {
        auto l = Summe();
        // Operator text is never empty, so reading [0] is in range. Comparisons chain to the left:
        // "a<b<c" is (a<b)<c.
        while (l && Tok_.Art == TToken::TArt::Operator &&
               (Tok_.Text == "=" || Tok_.Text[0] == '<' || Tok_.Text[0] == '>')) {
            std::string op = Tok_.Text;
            Weiter();
            auto r = Summe();
            if (!r)
                return nullptr;
            l = Binaer(op, std::move(l), std::move(r));
        }
        return l;
    }

    // Summe = Produkt {("+" | "-") Produkt}
    TAusdruckZeiger Summe()
    {
        auto l = Produkt();
        while (l && (Ist("+") || Ist("-"))) {
            std::string op = Tok_.Text;
            Weiter();
            auto r = Produkt();
            if (!r)
                return nullptr;
            // Left-nested: "8-3-2" becomes (8-3)-2, which is 3.
            l = Binaer(op, std::move(l), std::move(r));
        }
        return l;
    }

    // Produkt = Vorzeichen {("*" | "/" | "MOD") Vorzeichen}
    TAusdruckZeiger Produkt()
    {
        auto l = Vorzeichen();
        // Ist accepts the name MOD in any dialect, so the dialect test is what keeps MOD an
        // ordinary name in Mdl.
        while (l && (Ist("*") || Ist("/") || (D_ == TDialekt::Xmile && Ist("MOD")))) {
            // A keyword token may be written "mod", so its text is replaced by the uppercase form.
            std::string op = Ist("MOD") ? "MOD" : Tok_.Text;
            Weiter();
            auto r = Vorzeichen();
            if (!r)
                return nullptr;
            l = Binaer(op, std::move(l), std::move(r));
        }
        return l;
    }

    // Vorzeichen = ("-" | "+" | "NOT") Vorzeichen | Potenz
    TAusdruckZeiger Vorzeichen()
    {
        TTiefe tiefe(Tiefe_);
        if (Tiefe_ > MaxTiefe)
            return Fehler("zu tief verschachtelt");
        // A unary plus produces no node.
        if (Ist("+")) {
            Weiter();
            return Vorzeichen();
        }
        if (Ist("-") || Ist("NOT")) {
            // The kind is taken before Weiter, since Ist looks only at the current token.
            auto k = Knoten(Ist("-") ? TAusdruck::TArt::Minus : TAusdruck::TArt::Nicht);
            Weiter();
            auto a = Vorzeichen();
            if (!a)
                return nullptr;
            k->Kinder.push_back(std::move(a));
            return k;
        }
        return Potenz();
    }

    // Potenz = Grundform ["^" Vorzeichen]
    TAusdruckZeiger Potenz()
    {
        // The right side is a Vorzeichen, so "2^-1" is allowed and powers group to the right:
        // "2^3^2" is 2^(3^2), which is 512. A leading minus binds looser: "-2^2" is Minus(2^2),
        // which is -4.
        auto l = Grundform();
        if (l && Ist("^")) {
            Weiter();
            auto r = Vorzeichen();
            if (!r)
                return nullptr;
            l = Binaer("^", std::move(l), std::move(r));
        }
        return l;
    }

    // Grundform = Zahl | Name | Name "(" [Ausdruck {"," Ausdruck}] ")" | "(" Ausdruck ")"
    TAusdruckZeiger Grundform()
    {
        switch (Tok_.Art) {
        case TToken::TArt::Zahl: {
            auto k = Knoten(TAusdruck::TArt::Zahl);
            k->Zahl = Tok_.Zahl;
            Weiter();
            return k;
        }
        case TToken::TArt::Auf: {
            Weiter();
            auto a = Ausdruck();
            if (!a)
                return nullptr;
            if (Tok_.Art != TToken::TArt::Zu)
                return Fehler("\")\" fehlt");
            Weiter();
            return a;
        }
        case TToken::TArt::Name:
        case TToken::TArt::Zitat: {
            const std::string name = Tok_.Text;
            const bool zitat = Tok_.Art == TToken::TArt::Zitat;
            // Looks one token ahead for "(". A bare name keeps its text unchanged. An unquoted
            // call name is normalised by Gross, so "if_then_else(" calls "IF THEN ELSE".
            Weiter();
            if (Tok_.Art != TToken::TArt::Auf)
                return Knoten(TAusdruck::TArt::Name, name);
            return Aufruf(zitat ? name : Gross(name));
        }
        case TToken::TArt::Ende:
            return Fehler("Ausdruck unvollständig");
        default:
            return Fehler("unerwartetes Zeichen an Stelle " + std::to_string(Tok_.Anfang + 1));
        }
    }

    // Entered with Tok_ on the opening parenthesis; Weiter then consumes it.
    TAusdruckZeiger Aufruf(const std::string& Name)
    {
        if (Name == "WITH LOOKUP")
            return MitTabelle();
        if (Name.rfind("GET ", 0) == 0)
            return Fehler("Daten aus anderen Dateien werden nicht unterstützt (" + Name + ")");
        auto k = Knoten(TAusdruck::TArt::Aufruf, Name);
        Weiter();
        // An empty argument list such as "PI()" gives a call with no children.
        if (Tok_.Art != TToken::TArt::Zu) {
            for (;;) {
                auto a = Ausdruck();
                if (!a)
                    return nullptr;
                k->Kinder.push_back(std::move(a));
                if (Tok_.Art != TToken::TArt::Komma)
                    break;
                Weiter();
            }
        }
        if (Tok_.Art != TToken::TArt::Zu)
            return Fehler("\")\" fehlt nach den Argumenten von " + Name);
        Weiter();
        if (Name == "IF THEN ELSE") {
            if (k->Kinder.size() != 3)
                return Fehler("IF THEN ELSE braucht drei Argumente");
            // A three-argument IF THEN ELSE becomes a Wenn node.
            k->Art = TAusdruck::TArt::Wenn;
            k->Text.clear();
        }
        return k;
    }

    // WITH LOOKUP(Eingabe, (Tabelle))
    TAusdruckZeiger MitTabelle()
    {
        // Because of the lookahead, once the input expression and its comma are read, P_ sits just
        // after that comma.
        Weiter();
        auto x = Ausdruck();
        if (!x)
            return nullptr;
        if (Tok_.Art != TToken::TArt::Komma)
            return Fehler("Tabelle fehlt in WITH LOOKUP");
        // The table is read from the raw text up to the parenthesis that closes the call.
        int offen = 1;
        std::size_t e = P_;
        // When this loop ends, e is one past the closing parenthesis of the call. In "WITH
        // LOOKUP(t, ((0,0),(1,2)))" the raw table is "((0,0),(1,2))", and the outer parentheses
        // are then stripped.
        for (; e < T_.size() && offen > 0; ++e) {
            if (T_[e] == '(')
                ++offen;
            else if (T_[e] == ')')
                --offen;
        }
        if (offen != 0)
            return Fehler("\")\" fehlt in WITH LOOKUP");
        auto g = std::make_shared<TGrafik>();
        std::string_view tab = T_.substr(P_, e - 1 - P_);
        while (!tab.empty() && std::isspace(static_cast<unsigned char>(tab.front())))
            tab.remove_prefix(1);
        while (!tab.empty() && std::isspace(static_cast<unsigned char>(tab.back())))
            tab.remove_suffix(1);
        if (tab.size() >= 2 && tab.front() == '(' && tab.back() == ')')
            tab = tab.substr(1, tab.size() - 2);
        if (!LiesTabelle(tab, *g))
            return Fehler("fehlerhafte Tabelle in WITH LOOKUP");
        // The lexer resumes just after the call's closing parenthesis.
        P_ = e;
        Weiter();
        auto t = Knoten(TAusdruck::TArt::Tabelle);
        t->Grafik = std::move(g);
        // The only child is the input expression; the points live in the shared Grafik.
        t->Kinder.push_back(std::move(x));
        return t;
    }
};

} // namespace

TAusdruckZeiger LiesAusdruck(std::string_view Text, TDialekt Dialekt, TLeseFehler& Fehler)
{
    TLeser l(Text, Dialekt, Fehler);
    auto a = l.Ganz();
    // Makes sure the text is never empty when the result is null.
    if (!a && Fehler.Text.empty())
        Fehler.Text = "kein gültiger Ausdruck";
    return a;
}

// Drops double quotes and lowercases. Spaces, underscores, tabs, CR, LF and the two characters
// "\n" count as separators; each run of them becomes one underscore, except at either end. So
// "\"Birth  Rate\"" and "Birth_Rate" both give "birth_rate".
std::string NamensSchluessel(std::string_view Name)
{
    std::string r;
    bool trenner = false;
    for (std::size_t i = 0; i < Name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(Name[i]);
        if (c == '"')
            continue;
        if (c == ' ' || c == '_' || c == '\t' || c == '\n' || c == '\r' ||
            (c == '\\' && i + 1 < Name.size() && Name[i + 1] == 'n')) {
            if (c == '\\')
                ++i;
            trenner = !r.empty();
            continue;
        }
        if (trenner)
            r.push_back('_');
        trenner = false;
        r.push_back(static_cast<char>(std::tolower(c)));
    }
    return r;
}

// Accepts an optional "[(xmin,ymin)-(xmax,ymax), extra pairs]," followed by comma-separated
// "(x,y)" pairs, and the pairs must use up the whole text. On false, Grafik may hold partly read
// points.
bool LiesTabelle(std::string_view Text, TGrafik& Grafik)
{
    std::size_t p = 0;
    auto leer = [&] {
        while (p < Text.size() && std::isspace(static_cast<unsigned char>(Text[p])))
            ++p;
    };
    auto zahl = [&](double& z) {
        leer();
        const std::size_t a = p;
        // The scan is loose, but strtod must consume all of it, so "1-2" is rejected rather than
        // read as 1.
        while (p < Text.size() && (std::isdigit(static_cast<unsigned char>(Text[p])) || Text[p] == '.' ||
                                   Text[p] == '-' || Text[p] == '+' || Text[p] == 'e' || Text[p] == 'E'))
            ++p;
        const std::string s(Text.substr(a, p - a));
        char* ende = nullptr;
        z = std::strtod(s.c_str(), &ende);
        return !s.empty() && ende == s.c_str() + s.size() && std::isfinite(z);
    };
    auto zeichen = [&](char c) {
        leer();
        if (p < Text.size() && Text[p] == c) {
            ++p;
            return true;
        }
        return false;
    };
    auto paar = [&](double& x, double& y) { return zeichen('(') && zahl(x) && zeichen(',') && zahl(y) && zeichen(')'); };
    // Cleared first so that earlier contents never mix with the new table.
    Grafik = TGrafik{};
    leer();
    bool bereich = false;
    if (zeichen('[')) {
        if (!paar(Grafik.XMin, Grafik.YMin) || !zeichen('-') || !paar(Grafik.XMax, Grafik.YMax))
            return false;
        // Some files list further reference lines inside the range brackets.
        while (zeichen(',')) {
            double x = 0, y = 0;
            // These extra pairs must parse correctly, but they are discarded.
            if (!paar(x, y))
                return false;
        }
        if (!zeichen(']'))
            return false;
        bereich = true;
        if (!zeichen(','))
            return false;
    }
    do {
        double x = 0, y = 0;
        if (!paar(x, y))
            return false;
        Grafik.X.push_back(x);
        Grafik.Y.push_back(y);
        // Caps the point count at 100000.
        if (Grafik.X.size() > 100000)
            return false;
    } while (zeichen(','));
    leer();
    if (p != Text.size() || Grafik.X.empty())
        return false;
    // Without a range, x comes from the first and last points and y from their minimum and
    // maximum: (0,5),(1,2),(3,7) gives x from 0 to 3 and y from 2 to 7.
    if (!bereich) {
        Grafik.XMin = Grafik.X.front();
        Grafik.XMax = Grafik.X.back();
        Grafik.YMin = Grafik.YMax = Grafik.Y.front();
        for (double y : Grafik.Y) {
            Grafik.YMin = std::min(Grafik.YMin, y);
            Grafik.YMax = std::max(Grafik.YMax, y);
        }
    }
    return true;
}

} // namespace vorlenz::exchange
