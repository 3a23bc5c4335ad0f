/*
 * Builds the help window: a search row above a splitter that holds the contents list and the HTML
 * help text. Each contents entry carries its anchor as item data, which both item signals and
 * ZeigeAbschnitt use to scroll the browser there. Searching starts at the browser's current
 * cursor, so repeated Suche calls with the same text step through the occurrences. The status
 * label beside the field is cleared on each search and whenever the user edits the field.
 * ZeigeFuer first makes sure a native window exists, because the transient parent is set on that
 * window.
 */
#include "platform/qt/HelpWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QWindow>

namespace platform {

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Vorlenz-Hilfe"));
    // An open help window must not keep the program running once its main window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(900, 650);

    Suchfeld_ = new QLineEdit(this);
    Suchfeld_->setObjectName(QStringLiteral("Suchfeld"));
    Suchfeld_->setPlaceholderText(QStringLiteral("Suchbegriff"));
    Suchfeld_->setClearButtonEnabled(true);
    auto* Weiter = new QPushButton(QStringLiteral("&Weitersuchen"), this);
    Status_ = new QLabel(this);
    auto* Suchzeile = new QHBoxLayout;
    Suchzeile->addWidget(new QLabel(QStringLiteral("&Suchen:"), this));
    Suchzeile->addWidget(Suchfeld_, 1);
    Suchzeile->addWidget(Weiter);
    Suchzeile->addWidget(Status_);
    // The first widget in the row is the "&Suchen:" label; making the find field its buddy lets
    // the label's Alt shortcut focus the field.
    static_cast<QLabel*>(Suchzeile->itemAt(0)->widget())->setBuddy(Suchfeld_);

    Inhalt_ = new QListWidget(this);
    Inhalt_->setObjectName(QStringLiteral("Inhalt"));
    for (const HilfeAbschnitt& a : HilfeAbschnitte()) {
        auto* Eintrag = new QListWidgetItem(QString::fromUtf8(a.Titel), Inhalt_);
        // Storing the anchor in Qt::UserRole lets a click scroll to the section without looking it
        // up in HilfeAbschnitte again.
        Eintrag->setData(Qt::UserRole, QString::fromUtf8(a.Anker));
    }

    Text_ = new QTextBrowser(this);
    Text_->setObjectName(QStringLiteral("Hilfetext"));
    // Links in the help text are handled inside the browser instead of being passed to the
    // desktop.
    Text_->setOpenExternalLinks(false);
    Text_->setHtml(QString::fromUtf8(HilfeHtml()));

    auto* Teiler = new QSplitter(this);
    Teiler->addWidget(Inhalt_);
    Teiler->addWidget(Text_);
    Teiler->setStretchFactor(1, 1);
    Teiler->setSizes({220, 680});

    auto* Aussen = new QVBoxLayout(this);
    Aussen->addLayout(Suchzeile);
    Aussen->addWidget(Teiler, 1);

    // Activation and a single click are connected separately, so both the keyboard and a plain
    // click on an entry scroll the text.
    connect(Inhalt_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* e) { Text_->scrollToAnchor(e->data(Qt::UserRole).toString()); });
    connect(Inhalt_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* e) { Text_->scrollToAnchor(e->data(Qt::UserRole).toString()); });
    connect(Suchfeld_, &QLineEdit::returnPressed, this, [this] { Suche(Suchfeld_->text()); });
    connect(Weiter, &QPushButton::clicked, this, [this] { Suche(Suchfeld_->text()); });
    // Removes a "Nicht gefunden" note as soon as the user types, so it never refers to an older
    // search term.
    connect(Suchfeld_, &QLineEdit::textEdited, Status_, &QLabel::clear);
}

void HelpWindow::ZeigeAbschnitt(const QString& anker)
{
    // Every row whose anchor matches is made current in turn, so with duplicate anchors the last
    // one stays selected; an unknown anchor leaves the selection as it was.
    for (int i = 0; i < Inhalt_->count(); ++i)
        if (Inhalt_->item(i)->data(Qt::UserRole).toString() == anker)
            Inhalt_->setCurrentRow(i);
    // Scrolling to the very top for the contents, so that the title is visible as well.
    if (anker == QLatin1String(HilfeAnkerInhalt)) {
        Text_->moveCursor(QTextCursor::Start);
        Text_->ensureCursorVisible();
    }
    Text_->scrollToAnchor(anker);
}

bool HelpWindow::Suche(const QString& text)
{
    // setText does not emit textEdited, so the status is cleared by hand on the next line.
    if (Suchfeld_->text() != text)
        Suchfeld_->setText(text);
    Status_->clear();
    if (text.isEmpty()) {
        FokusAufSuche();
        return false;
    }
    // QTextBrowser::find searches forward from the current cursor and selects the match, so
    // calling again with the same text moves on to the next occurrence.
    if (Text_->find(text))
        return true;
    // Not below the cursor: once more from the top.
    const QTextCursor Vorher = Text_->textCursor();
    Text_->moveCursor(QTextCursor::Start);
    if (Text_->find(text))
        return true;
    // Restoring the cursor keeps the previous selection and scroll position when the text does not
    // occur.
    Text_->setTextCursor(Vorher);
    Status_->setText(QStringLiteral("Nicht gefunden"));
    return false;
}

void HelpWindow::ZeigeFuer(QWidget* dialog)
{
    // windowHandle() is null until the native window exists; creating it here lets the transient
    // parent be set before the first show.
    if (!windowHandle())
        create();
    // A modal dialog blocks every window except those that stand on it.
    windowHandle()->setTransientParent(dialog ? dialog->window()->windowHandle() : nullptr);
    // A null dialog clears the transient parent, so a window that belonged to a closed dialog
    // stands alone again.
    show();
    raise();
    activateWindow();
}

void HelpWindow::FokusAufSuche()
{
    Suchfeld_->setFocus();
    Suchfeld_->selectAll();
}

} // namespace platform
