/*
 * Decides which menus the frame's bar shows and keeps the bar in step with the active child
 * window. VerschmolzeneMenus computes the merged list from two group-tagged lists; MenuMerge
 * stores the frame's own menus, asks a child (through its widget, when that implements
 * MergedMenus) for its menus and rebuilds the bar's actions from the result. FolgeAktivemFenster
 * keeps one connection to the area's activation signal, replaced on each call and dropped in the
 * destructor.
 */
#include "platform/qt/MenuMerge.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

namespace platform {

std::vector<QMenu*> VerschmolzeneMenus(const std::vector<GruppenMenu>& eigene,
                                       const std::vector<GruppenMenu>& kind)
{
    // True when the child has any menu in the given group; used to drop every frame menu of that
    // group.
    auto kindHat = [&kind](int gruppe) {
        return std::any_of(kind.begin(), kind.end(), [gruppe](const GruppenMenu& m) { return m.Gruppe == gruppe; });
    };
    std::vector<GruppenMenu> alle;
    // Null menus are skipped on both sides, so a provider may leave slots empty.
    for (const GruppenMenu& m : eigene)
        if (m.Menu && !kindHat(m.Gruppe))
            alle.push_back(m);
    for (const GruppenMenu& m : kind)
        if (m.Menu)
            alle.push_back(m);
    // A stable sort keeps each side's own order within a group. Example: frame {0 Datei, 1
    // Bearbeiten, 3 Hilfe} and child {1 Tabelle, 2 Ansicht} give Datei, Tabelle, Ansicht, Hilfe.
    std::stable_sort(alle.begin(), alle.end(),
                     [](const GruppenMenu& a, const GruppenMenu& b) { return a.Gruppe < b.Gruppe; });
    std::vector<QMenu*> menus;
    menus.reserve(alle.size());
    for (const GruppenMenu& m : alle)
        menus.push_back(m.Menu);
    return menus;
}

MenuMerge::MenuMerge(QMenuBar& bar) : Bar(bar) {}

MenuMerge::~MenuMerge()
{
    QObject::disconnect(Verbindung);
}

void MenuMerge::SetzeEigeneMenus(std::vector<GruppenMenu> eigene)
{
    Eigene = std::move(eigene);
    // Until a child is merged, the bar shows the frame's menus alone.
    Verschmelze(nullptr);
}

void MenuMerge::Verschmelze(const MergedMenus* kind)
{
    Zeige(VerschmolzeneMenus(Eigene, kind ? kind->MergedMenuList() : std::vector<GruppenMenu>{}));
}

void MenuMerge::Zeige(const std::vector<QMenu*>& menus)
{
    // Only take the actions off the bar: the menus belong to the frame or to a child window.
    const QList<QAction*> bisher = Bar.actions();
    // The action list is copied before the loop, because removeAction changes the bar's list.
    for (QAction* a : bisher)
        Bar.removeAction(a);
    for (QMenu* m : menus)
        Bar.addAction(m->menuAction());
}

const MergedMenus* MenuMerge::MenusVon(const QMdiSubWindow* fenster)
{
    if (!fenster)
        return nullptr;
    // A widget that does not implement MergedMenus yields nullptr, which merges nothing.
    return dynamic_cast<const MergedMenus*>(fenster->widget());
}

void MenuMerge::FolgeAktivemFenster(QMdiArea& area)
{
    QObject::disconnect(Verbindung);
    // With the bar as context object the connection also ends when the bar is destroyed.
    Verbindung = QObject::connect(&area, &QMdiArea::subWindowActivated, &Bar,
                     [this](QMdiSubWindow* fenster) { Verschmelze(MenusVon(fenster)); });
    // Merges once at once, since the signal only fires on the next change of the active child.
    Verschmelze(MenusVon(area.activeSubWindow()));
}

} // namespace platform
