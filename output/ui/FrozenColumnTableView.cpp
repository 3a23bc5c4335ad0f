/*
 * Keeps the first column of a table in view while the other columns scroll sideways, by laying a
 * second borderless QTableView over the left edge of this one. Both views share one model and one
 * selection model. Header resize signals copy column 0's width and the row heights to the overlay,
 * and the two vertical scroll bars drive each other so rows stay aligned. setModel hands the model
 * to both views, UpdateColumns leaves only column 0 visible in the overlay, and UpdateGeometry
 * places it.
 */
#include "output/ui/FrozenColumnTableView.h"

#include <QHeaderView>
#include <QScrollBar>

namespace vorlenz {

FrozenColumnTableView::FrozenColumnTableView(QWidget* parent) : QTableView(parent)
{
    Frozen = new QTableView(this);
    Frozen->setFocusPolicy(Qt::NoFocus);
    Frozen->verticalHeader()->hide();
    Frozen->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Frozen->setVerticalScrollMode(ScrollPerPixel);
    Frozen->setEditTriggers(NoEditTriggers);
    Frozen->setStyleSheet(QStringLiteral("QTableView { border: none; }"));
    // Putting the viewport under the overlay makes the main view's column 0 scroll away beneath
    // the overlay instead of over it.
    viewport()->stackUnder(Frozen);
    setHorizontalScrollMode(ScrollPerPixel);
    // Both views scroll per pixel, so one scroll bar value means the same offset in each;
    // otherwise the overlay's rows would jump against the table's.
    setVerticalScrollMode(ScrollPerPixel);

    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (logical == 0) {
            Frozen->setColumnWidth(0, size);
            UpdateGeometry();
        }
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int logical, int, int size) { Frozen->setRowHeight(logical, size); });
    // The two connections mirror each other; setValue with an unchanged value emits no
    // valueChanged, so the echo stops after one round.
    connect(Frozen->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, Frozen->verticalScrollBar(),
            &QAbstractSlider::setValue);
}

void FrozenColumnTableView::setModel(QAbstractItemModel* model)
{
    QTableView::setModel(model);
    Frozen->setModel(model);
    // This must come after QTableView::setModel, which makes the selection model for the new
    // model; sharing it lets a click in the overlay select the same cell in the table.
    Frozen->setSelectionModel(selectionModel());
    Frozen->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    Frozen->horizontalHeader()->setDefaultSectionSize(horizontalHeader()->defaultSectionSize());
    Frozen->setGridStyle(gridStyle());
    Frozen->setFont(font());
    if (model) {
        connect(model, &QAbstractItemModel::modelReset, this, &FrozenColumnTableView::UpdateColumns);
        connect(model, &QAbstractItemModel::columnsInserted, this, &FrozenColumnTableView::UpdateColumns);
    }
    UpdateColumns();
}

void FrozenColumnTableView::UpdateColumns()
{
    if (!model())
        return;
    Frozen->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    // Every column from 1 up is hidden in the overlay; a model reset or inserted columns run this
    // again, so new columns are hidden too.
    for (int c = 1; c < model()->columnCount(); ++c)
        Frozen->setColumnHidden(c, true);
    Frozen->setColumnHidden(0, false);
    Frozen->setColumnWidth(0, columnWidth(0));
    UpdateGeometry();
    Frozen->show();
}

void FrozenColumnTableView::UpdateGeometry()
{
    const int links = verticalHeader()->isVisible() ? verticalHeader()->width() : 0;
    // The overlay starts right of the vertical header and inside the frame, is as wide as column
    // 0, and is as tall as viewport plus horizontal header so its header hides the first section.
    // For example, frame 1 and header 40 wide put it at x 41.
    Frozen->setGeometry(links + frameWidth(), frameWidth(), columnWidth(0),
                        viewport()->height() + horizontalHeader()->height());
}

void FrozenColumnTableView::resizeEvent(QResizeEvent* e)
{
    QTableView::resizeEvent(e);
    UpdateGeometry();
}

// Moving the cursor left past the frozen column scrolls the hidden part into view.
QModelIndex FrozenColumnTableView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = QTableView::moveCursor(cursorAction, modifiers);
    // If the new cell's left edge lies under the overlay, the view scrolls back by the overlap.
    // Example: value 300, cell at x 50, column 0 is 80 wide, so 300 + 50 - 80 = 270, and the cell
    // then starts at x 80.
    if (cursorAction == MoveLeft && current.column() > 0 &&
        visualRect(current).topLeft().x() < Frozen->columnWidth(0)) {
        const int neu = horizontalScrollBar()->value() + visualRect(current).topLeft().x() - Frozen->columnWidth(0);
        horizontalScrollBar()->setValue(neu);
    }
    return current;
}

void FrozenColumnTableView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // Cells of column 0 are always shown by the overlay, so scrolling to them is skipped rather
    // than moving the other columns sideways.
    if (index.column() > 0)
        QTableView::scrollTo(index, hint);
}

} // namespace vorlenz
