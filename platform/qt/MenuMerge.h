#pragma once
// Menu merging of a multiple-document frame: while a child window is active, its menus take part
// in the frame's menu bar. Every menu carries a group index. A child menu whose group the frame
// also has replaces all of the frame's menus of that group; a child menu of a new group joins the
// bar. The bar shows the menus ordered by group index.

#include <QMetaObject>

#include <vector>

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMenuBar;

namespace platform {

struct GruppenMenu {
    int Gruppe = 0;
    QMenu* Menu = nullptr;
};

// Implemented by child windows that bring menus of their own. The menus stay owned by the child;
// the frame only shows them while the child is active.
class MergedMenus {
public:
    virtual ~MergedMenus() = default;
    virtual std::vector<GruppenMenu> MergedMenuList() const = 0;
};

// The menus the bar shows for the frame's own menus and those of the active child.
std::vector<QMenu*> VerschmolzeneMenus(const std::vector<GruppenMenu>& eigene,
                                       const std::vector<GruppenMenu>& kind);

class MenuMerge {
public:
    // The bar must outlive this object.
    explicit MenuMerge(QMenuBar& bar);
    ~MenuMerge();
    MenuMerge(const MenuMerge&) = delete;
    MenuMerge& operator=(const MenuMerge&) = delete;

    // The frame's own menus in their order; shows them.
    void SetzeEigeneMenus(std::vector<GruppenMenu> eigene);

    // Shows the frame's menus merged with those of `kind` (none: the frame's menus alone).
    void Verschmelze(const MergedMenus* kind);

    // Merges with whichever child of `area` is active, now and whenever the active child changes.
    void FolgeAktivemFenster(QMdiArea& area);

    // The child window's widget as a menu provider, or nullptr.
    static const MergedMenus* MenusVon(const QMdiSubWindow* fenster);

private:
    void Zeige(const std::vector<QMenu*>& menus);

    QMenuBar& Bar;
    std::vector<GruppenMenu> Eigene;
    QMetaObject::Connection Verbindung;
};

} // namespace platform
