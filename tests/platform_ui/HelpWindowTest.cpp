/*
 * Checks the built-in help in three parts. The HTML from HilfeHtml must have an anchor for every
 * contents entry and every internal link, and must mention each function of the equation language.
 * HelpWindow must search forward through its text with wrap-around and must select contents
 * entries by anchor. QtHelpService must turn help commands into a shown window at the right place,
 * and it records every command in Anfragen, whether or not the command opens the window.
 */
#include "platform/qt/HelpWindow.h"
#include "platform/qt/QtHelpService.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTextBrowser>

#include <regex>
#include <set>
#include <string>

using namespace platform;

namespace {

TEST(HelpText, EveryContentsEntryAndEveryLinkHasItsAnchor)
{
    const std::string Html = HilfeHtml();
    std::set<std::string> Anker;
    // Collects the anchor name of every `<a name="...">` tag into a set, against which both the
    // contents sections and the internal links are checked.
    const std::regex Name(R"re(<a name="([^"]+)">)re");
    for (std::sregex_iterator i(Html.begin(), Html.end(), Name), e; i != e; ++i)
        Anker.insert((*i)[1]);
    for (const HilfeAbschnitt& a : HilfeAbschnitte())
        EXPECT_TRUE(Anker.count(a.Anker)) << a.Anker;
    // Only links within the page, those whose target starts with '#', are checked.
    const std::regex Verweis(R"re(href="#([^"]+)")re");
    for (std::sregex_iterator i(Html.begin(), Html.end(), Verweis), e; i != e; ++i)
        EXPECT_TRUE(Anker.count((*i)[1])) << (*i)[1];
    EXPECT_TRUE(Anker.count(HilfeAnkerInhalt));
    EXPECT_TRUE(Anker.count(HilfeAnkerHilfeBenutzen));
}

TEST(HelpText, NamesEveryFunctionOfTheEquationLanguage)
{
    const std::string Html = HilfeHtml();
    // Some entries carry a leading ", " and a trailing "<" or "(" to match one particular
    // spelling. The constant E is looked for as a whole table cell, since the single letter alone
    // would match almost anywhere.
    for (const char* f : {"SIN(", "COS(", "TAN(", "ARCTAN(", "SINH(", "COSH(", "TANH(", "LN(", "EXP(", "SQR(",
                          "QUADRAT(", "SQRT(", "WURZEL(", "ABS(", "SIGN(", "NOISE(x)", "ZUFALL(", "INT(", "MAX(",
                          "MIN(", ", RAMP<", "RAMPE(", "MOD(", "DIV(", ", PULSE<", "IMPULS(", ", SWITCH<", "FIFZE(",
                          ", CLIP<", "FIFGE(", "WENN(", ", IF<", ", XTBF<", "TABELLE(", "ALTERWERT(", "ZEIT", "DT",
                          "PI", "<td>E</td>"})
        EXPECT_NE(Html.find(f), std::string::npos) << f;
}

TEST(HelpWindowTest, FindGoesToTheNextPlaceAndWrapsAround)
{
    HelpWindow w;
    EXPECT_TRUE(w.Suche(QStringLiteral("Tabellenfunktion")));
    EXPECT_EQ(w.Text()->textCursor().selectedText(), QStringLiteral("Tabellenfunktion"));
    const int Erste = w.Text()->textCursor().position();
    EXPECT_TRUE(w.Suche(QStringLiteral("Tabellenfunktion")));
    EXPECT_GT(w.Text()->textCursor().position(), Erste);
    // Past the last place the search starts again at the top.
    int Vorher = w.Text()->textCursor().position();
    // Repeats the search until the cursor moves backwards, which marks the wrap to the top. The
    // limit of 100 stops the loop if it never wraps.
    for (int i = 0; i < 100 && w.Text()->textCursor().position() >= Vorher; ++i) {
        Vorher = w.Text()->textCursor().position();
        ASSERT_TRUE(w.Suche(QStringLiteral("Tabellenfunktion")));
    }
    EXPECT_EQ(w.Text()->textCursor().position(), Erste);
    EXPECT_TRUE(w.Suchstatus()->text().isEmpty());

    // A failed search sets the status text and keeps the previous selection, and an empty pattern
    // also fails.
    EXPECT_FALSE(w.Suche(QStringLiteral("gibtesnichtimtext")));
    EXPECT_EQ(w.Suchstatus()->text(), QStringLiteral("Nicht gefunden"));
    EXPECT_EQ(w.Text()->textCursor().position(), Erste); // the last find stays selected
    EXPECT_FALSE(w.Suche(QString()));
}

TEST(HelpWindowTest, ContentsListHoldsEverySection)
{
    HelpWindow w;
    ASSERT_EQ(w.Inhalt()->count(), static_cast<int>(HilfeAbschnitte().size()));
    // Sections are chosen by anchor name, while the list shows their titles.
    w.ZeigeAbschnitt(QStringLiteral("funktionen"));
    EXPECT_EQ(w.Inhalt()->currentItem()->text(), QStringLiteral("Funktionen"));
}

TEST(QtHelpServiceTest, MenuCommandsOpenTheWindowAtTheirPlace)
{
    QtHelpService s;
    // An unknown command opens no window but is still recorded.
    s.HelpCommand(12345, 0);
    EXPECT_EQ(s.Fenster(), nullptr);
    ASSERT_EQ(s.Anfragen.size(), 1u);

    s.HelpCommand(HELP_CONTENTS, 0);
    ASSERT_NE(s.Fenster(), nullptr);
    EXPECT_TRUE(s.Fenster()->isVisible());
    EXPECT_EQ(s.Fenster()->Inhalt()->currentItem()->text(), QStringLiteral("Inhalt"));

    s.HelpCommand(HELP_HELPONHELP, 0);
    EXPECT_EQ(s.Fenster()->Inhalt()->currentItem()->text(), QStringLiteral("Hilfe benutzen"));

    s.HelpCommand(HELP_PARTIALKEY, 0, "Zeitintervall");
    EXPECT_EQ(s.Fenster()->Suchfeld()->text(), QStringLiteral("Zeitintervall"));
    EXPECT_EQ(s.Fenster()->Text()->textCursor().selectedText(), QStringLiteral("Zeitintervall"));

    // An empty key leaves the search field as it was. Five commands have been given, so five are
    // recorded.
    s.HelpCommand(HELP_PARTIALKEY, 0, std::string());
    EXPECT_EQ(s.Fenster()->Suchfeld()->text(), QStringLiteral("Zeitintervall"));
    EXPECT_EQ(s.Anfragen.size(), 5u);
}

} // namespace
