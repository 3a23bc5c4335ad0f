/*
 * Checks how MenuMerge combines the frame's grouped menus with the menus a child widget offers. A
 * child menu replaces every frame menu of its group, a new group is placed in order of its number,
 * and merging with null brings back the frame's own menus. The fixture gives the main window six
 * grouped menus, hands them to MenuMerge through SetzeEigeneMenus before any merge, and reads back
 * the menu bar's action texts. The tests drive merging directly with Verschmelze, let it follow
 * the MDI area's active sub-window, and check that a child's menus survive being unmerged and
 * merged again.
 */
#include "platform/qt/MenuMerge.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace platform {
namespace {

// A child window with menus of its own.
class Kind : public QWidget, public MergedMenus {
public:
    // Pushed in the order Neu is called, which is the order the child's menus of one group appear
    // in the bar.
    std::vector<GruppenMenu> Menus;
    // Returns the vector by value, so the merge works on a copy of the list and the child keeps
    // its own.
    std::vector<GruppenMenu> MergedMenuList() const override { return Menus; }
    QMenu* Neu(int gruppe, const char* titel)
    {
        // Parented to the child, so the menu lives as long as the Kind and not as long as the
        // frame.
        auto* m = new QMenu(QString::fromUtf8(titel), this);
        Menus.push_back({gruppe, m});
        return m;
    }
};

class MenuMergeTest : public ::testing::Test {
protected:
    QMainWindow Rahmen;
    QMdiArea* Mdi = new QMdiArea(&Rahmen);
    std::vector<GruppenMenu> Eigene;
    std::unique_ptr<MenuMerge> Merge;

    void SetUp() override
    {
        Rahmen.setCentralWidget(Mdi);
        // Simulation and Ausgabe share group 2, so one child menu of group 2 must drop both of
        // them.
        const std::pair<int, const char*> menus[] = {{0, "&Datei"},   {1, "&Bearbeiten"}, {2, "&Simulation"},
                                                     {2, "&Ausgabe"}, {8, "&Fenster"},    {9, "&Hilfe"}};
        for (const auto& [gruppe, titel] : menus)
            Eigene.push_back({gruppe, new QMenu(QString::fromUtf8(titel), &Rahmen)});
        // The own menus are set right after construction so that every Verschmelze in the tests
        // has the frame's list to start from.
        Merge = std::make_unique<MenuMerge>(*Rahmen.menuBar());
        Merge->SetzeEigeneMenus(Eigene);
    }

    // A menu bar holds one action per menu, whose text is the menu title, so this list is the
    // visible menu order.
    QStringList Titel() const
    {
        QStringList t;
        for (QAction* a : Rahmen.menuBar()->actions())
            t << a->text();
        return t;
    }
};

const QStringList Rahmenmenus{"&Datei", "&Bearbeiten", "&Simulation", "&Ausgabe", "&Fenster", "&Hilfe"};

TEST_F(MenuMergeTest, SameGroupReplacesNewGroupJoins)
{
    struct Row {
        std::vector<std::pair<int, const char*>> Kindmenus;
        QStringList Erwartet;
    };
    // Each row gives a child's menus and the bar expected afterwards; for example group 5 lands
    // between group 2 and group 8, and group 10 after group 9.
    const Row rows[] = {
        {{}, Rahmenmenus},
        {{{1, "&Bearbeiten (Editor)"}},
         {"&Datei", "&Bearbeiten (Editor)", "&Simulation", "&Ausgabe", "&Fenster", "&Hilfe"}},
        {{{5, "&Graphik"}}, {"&Datei", "&Bearbeiten", "&Simulation", "&Ausgabe", "&Graphik", "&Fenster", "&Hilfe"}},
        // One child menu of a group replaces every frame menu of that group.
        {{{2, "&Rechnen"}}, {"&Datei", "&Bearbeiten", "&Rechnen", "&Fenster", "&Hilfe"}},
        {{{5, "&Graphik"}, {5, "&Skalierung"}, {10, "&Extra"}},
         {"&Datei", "&Bearbeiten", "&Simulation", "&Ausgabe", "&Graphik", "&Skalierung", "&Fenster", "&Hilfe",
          "&Extra"}},
    };
    for (const Row& r : rows) {
        Kind kind;
        for (const auto& [gruppe, titel] : r.Kindmenus)
            kind.Neu(gruppe, titel);
        Merge->Verschmelze(&kind);
        EXPECT_EQ(Titel(), r.Erwartet);
        // Unmerged before the Kind goes out of scope at the end of the iteration, and this also
        // checks that the frame's menus come back each time.
        Merge->Verschmelze(nullptr);
        EXPECT_EQ(Titel(), Rahmenmenus);
    }
}

TEST_F(MenuMergeTest, FollowsTheActiveChildWindow)
{
    // From here on the active sub-window, not a Verschmelze call, decides which child's menus are
    // merged.
    Merge->FolgeAktivemFenster(*Mdi);
    auto* editor = new Kind;
    editor->Neu(1, "&Bearbeiten (Editor)");
    auto* diagramm = new Kind;
    diagramm->Neu(5, "&Graphik");
    QMdiSubWindow* e = Mdi->addSubWindow(editor);
    QMdiSubWindow* d = Mdi->addSubWindow(diagramm);
    Rahmen.show();
    e->show();
    d->show();

    Mdi->setActiveSubWindow(e);
    EXPECT_EQ(Titel(), (QStringList{"&Datei", "&Bearbeiten (Editor)", "&Simulation", "&Ausgabe", "&Fenster", "&Hilfe"}));
    Mdi->setActiveSubWindow(d);
    EXPECT_EQ(Titel(), (QStringList{"&Datei", "&Bearbeiten", "&Simulation", "&Ausgabe", "&Graphik", "&Fenster", "&Hilfe"}));

    // A child without menus of its own, and a closed diagram, leave the frame's menus.
    auto* schlicht = new QWidget;
    // A plain QWidget is not a MergedMenus, so activating it must leave only the frame's menus.
    QMdiSubWindow* s = Mdi->addSubWindow(schlicht);
    s->show();
    Mdi->setActiveSubWindow(s);
    EXPECT_EQ(Titel(), Rahmenmenus);
    Mdi->setActiveSubWindow(d);
    // With WA_DeleteOnClose, close destroys the diagram while it is the merged child, and the bar
    // must still end up with the frame's menus.
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->close();
    Mdi->setActiveSubWindow(nullptr);
    EXPECT_EQ(Titel(), Rahmenmenus);
}

TEST_F(MenuMergeTest, MenusOfAChildAreNotDeletedByTheFrame)
{
    Kind kind;
    QMenu* graphik = kind.Neu(5, "&Graphik");
    Merge->Verschmelze(&kind);
    Merge->Verschmelze(nullptr);
    // Merging again after an unmerge only works if the frame did not delete the child's menu;
    // reading its title below uses the same object.
    Merge->Verschmelze(&kind);
    EXPECT_EQ(graphik->title(), QStringLiteral("&Graphik"));
    EXPECT_TRUE(Titel().contains(QStringLiteral("&Graphik")));
}

} // namespace
} // namespace platform
