#pragma once
// A table view whose first column stays in place when the table scrolls to the right: a second
// view showing only that column lies over the first column and scrolls vertically with the table.

#include <QTableView>

namespace vorlenz {

class FrozenColumnTableView : public QTableView {
    Q_OBJECT
public:
    explicit FrozenColumnTableView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    // The view over the first column (for tests).
    QTableView* FrozenView() const { return Frozen; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

private:
    void UpdateColumns();
    void UpdateGeometry();

    QTableView* Frozen = nullptr;
};

} // namespace vorlenz
