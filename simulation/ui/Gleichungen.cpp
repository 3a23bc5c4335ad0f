/*
 * Fills a list widget with the lines that ErstelleGleichungsliste builds from the object list, and
 * stores with each item the address of the object it stands for under a custom item role. A double
 * click or Enter reads that address back and checks that the object is still in the list. It then
 * hands the object to the TGleichungsBearbeiter: values marked as tables go to the table editor,
 * and other objects go to the object dialog, after which that one line's text is rebuilt from the
 * object. The printable content is the window title together with the lines as shown.
 */
#include "simulation/ui/Gleichungen.h"

#include "editor/ObjektEditorHost.h"
#include "model/ObjektListe.h"
#include "model/SimuObjekt.h"
#include "platform/qt/QtText.h"
#include "simulation/Gleichungsliste.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace vorlenz {

namespace {

// Role above Qt::UserRole under which each item keeps its line's object pointer as a quintptr;
// whatever pointer the line carries, null included, comes back unchanged in ObjektVon.
constexpr int ObjektRolle = Qt::UserRole + 1;
constexpr int Zeilenhoehe = 15;

// Lines of the listing's fixed height.
class TZeilenDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Keeps the style's width but forces every row to Zeilenhoehe pixels, so rows have one height
    // regardless of the font; together with setUniformItemSizes the view need not measure each
    // row.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), Zeilenhoehe};
    }
};

} // namespace

bool THostBearbeiter::BearbeiteObjekt(TSimuObjekt& objekt)
{
    // Without a dialog host nothing is shown, and false tells the listing not to rebuild the line.
    if (!ObjektDialog)
        return false;
    // The object is set before the modal showing, so the dialog opens on it.
    ObjektDialog->SetzeObjekt(objekt);
    ObjektDialog->ShowModal();
    return true;
}

void THostBearbeiter::BearbeiteTabelle(TWertObjekt& objekt)
{
    if (!TabellenEditor)
        return;
    TabellenEditor->SetzeObjekt(objekt);
    TabellenEditor->ShowModal();
}

TGleichungen::TGleichungen(tObjektListe& liste, TGleichungsBearbeiter* bearbeiter, QWidget* parent)
    : QWidget(parent), Liste(liste), Bearbeiter(bearbeiter)
{
    setWindowTitle(QStringLiteral("Gleichungen"));
    resize(435, 300);
    ListBox1 = new QListWidget(this);
    ListBox1->setFont(QFont(QStringLiteral("Arial"), 9));
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setUniformItemSizes(true);
    ListBox1->setItemDelegate(new TZeilenDelegate(ListBox1));
    // The filter lets Enter on the list act like a double click; see eventFilter.
    ListBox1->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ListBox1);
    // The clicked item is ignored: ListBox1DblClick works on the current row, which the double
    // click has already made current.
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { ListBox1DblClick(); });
    FormCreate();
}

void TGleichungen::FormCreate()
{
    ListBox1->clear();
    // Lines are appended in the order the list builder returns them; passing ListBox1 as parent
    // adds the item to the list.
    for (const TGleichungsZeile& z : ErstelleGleichungsliste(Liste)) {
        auto* item = new QListWidgetItem(platform::FromModelText(z.Text), ListBox1);
        item->setData(ObjektRolle, QVariant::fromValue(reinterpret_cast<quintptr>(z.Objekt)));
    }
}

TSimuObjekt* TGleichungen::ObjektVon(int zeile) const
{
    const QListWidgetItem* item = ListBox1->item(zeile);
    // A row out of range, such as -1 when nothing is current, gives no item and so nullptr.
    if (!item)
        return nullptr;
    return reinterpret_cast<TSimuObjekt*>(item->data(ObjektRolle).value<quintptr>());
}

platform::Druckvorlage TGleichungen::Druckinhalt()
{
    return {windowTitle(), Zeilen()};
}

QStringList TGleichungen::Zeilen() const
{
    QStringList zeilen;
    for (int i = 0; i < ListBox1->count(); ++i)
        zeilen << ListBox1->item(i)->text();
    return zeilen;
}

void TGleichungen::ListBox1DblClick()
{
    const int zeile = ListBox1->currentRow();
    TSimuObjekt* objekt = ObjektVon(zeile);
    if (!objekt || !Bearbeiter)
        return;
    // The listing is a snapshot: an object deleted since it was built is no longer edited.
    if (Liste.IndexOf(objekt) < 0)
        return;
    // A value marked as a table goes to the table editor, and its line is not rebuilt, because
    // BearbeiteTabelle returns no result to act on.
    if (auto* wert = dynamic_cast<TWertObjekt*>(objekt); wert && wert->IstTabelle) {
        Bearbeiter->BearbeiteTabelle(*wert);
        return;
    }
    // false means no dialog was shown, so the line keeps its text.
    if (!Bearbeiter->BearbeiteObjekt(*objekt))
        return;
    // The row is looked up again, and its text is rebuilt only from the edited object, leaving the
    // other lines of the snapshot as they were.
    if (QListWidgetItem* item = ListBox1->item(zeile))
        item->setText(platform::FromModelText(ObjektZeile(*objekt)));
}

bool TGleichungen::eventFilter(QObject* objekt, QEvent* e)
{
    if (objekt == ListBox1 && e->type() == QEvent::KeyPress) {
        const auto* taste = static_cast<QKeyEvent*>(e);
        // Both the main and the keypad Enter key trigger editing; returning true consumes the key,
        // so the list does not handle it further.
        if (taste->key() == Qt::Key_Return || taste->key() == Qt::Key_Enter) {
            ListBox1DblClick();
            return true;
        }
    }
    return QWidget::eventFilter(objekt, e);
}

} // namespace vorlenz
