/*
 * Builds the modal object dialog at fixed pixel positions and turns keypad presses, list clicks
 * and pastes into edits of a one-line equation field. SetzeObjekt hands the object to the
 * TObjektPruefung member, and ShowModal shows the dialog only if that member took it. Each
 * non-spontaneous show centres the window and FormActivate reloads the usable names, the name and
 * the equation. Every close passes through done: OK asks the checker and stays open on a refusal,
 * any other close calls Abbrechen, and NachSchliessen runs after the window has closed.
 */
#include "editor/ui/ObjektDialog.h"

#include "editor/ui/TabEditForm.h"
#include "model/ObjektListe.h"
#include "model/SimuObjekt.h"
#include "platform/Help.h"
#include "platform/qt/QtText.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTextCursor>

#include <algorithm>

namespace vorlenz {

namespace {

// adjustSize fits the label to its text, since only a position is given here.
QLabel* Beschriftung(const QString& text, const char* name, int x, int y, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(x, y);
    label->adjustSize();
    return label;
}

// With autoDefault off, a button that has the focus does not take over Enter, so Enter stays with
// the single button made default.
QPushButton* Knopf(const QString& text, const char* name, QRect r, QWidget* parent)
{
    auto* knopf = new QPushButton(text, parent);
    knopf->setObjectName(QString::fromLatin1(name));
    knopf->setGeometry(r);
    knopf->setAutoDefault(false);
    return knopf;
}

// An equation is one line: Enter confirms the dialog and line breaks that come with pasted text
// become blanks, so that no invisible character ends up in the model.
class TGleichungsfeld : public QPlainTextEdit {
public:
    // The callback runs on Return or Enter instead of a line break being inserted.
    TGleichungsfeld(std::function<void()> bestaetigen, QWidget* parent)
        : QPlainTextEdit(parent), Bestaetigen(std::move(bestaetigen))
    {
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // Return comes from the main keyboard and Enter from the keypad. The key is accepted and
        // not passed on, so the base class never inserts a line break.
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            e->accept();
            Bestaetigen();
            return;
        }
        QPlainTextEdit::keyPressEvent(e);
    }
    // Paste and drop both come through here. Data without text inserts nothing, and text has its
    // line breaks turned into blanks first.
    void insertFromMimeData(const QMimeData* quelle) override
    {
        if (quelle && quelle->hasText())
            insertPlainText(OhneZeilenumbrueche(quelle->text()));
    }

private:
    std::function<void()> Bestaetigen;
};

} // namespace

// "\r\n" is replaced before the single characters, so a Windows line end becomes one blank and not
// two: "a\r\nb" gives "a b". After that each CR, LF, Unicode line or paragraph separator, vertical
// tab and form feed becomes one blank.
QString OhneZeilenumbrueche(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar umbruch : {QChar(u'\n'), QChar(u'\r'), QChar(0x2028), QChar(0x2029), QChar(u'\v'), QChar(u'\f')})
        text.replace(umbruch, QChar(u' '));
    return text;
}

// The static list is built on the first call and then shared by every caller. Its order is the
// order of ListBox2.
const std::vector<QString>& TObjektDialog::Funktionen()
{
    static const std::vector<QString> liste{
        QStringLiteral("Zeit"),     QStringLiteral("pi"),       QStringLiteral("e"),        QStringLiteral("sin()"),
        QStringLiteral("cos()"),    QStringLiteral("tan()"),    QStringLiteral("arctan()"), QStringLiteral("mod"),
        QStringLiteral("div"),      QStringLiteral("exp()"),    QStringLiteral("ln()"),     QStringLiteral("Quadrat()"),
        QStringLiteral("Wurzel()"), QStringLiteral("abs()"),    QStringLiteral("sign()"),   QStringLiteral("Wenn()"),
        QStringLiteral("Zufall()"), QStringLiteral("Impuls()"), QStringLiteral("Rampe()"),  QStringLiteral("Tabelle()"),
        QStringLiteral("int()")};
    return liste;
}

// The checker gets the object list, the parser and the message service. Every widget is placed in
// absolute pixels inside the fixed 472×281 window.
TObjektDialog::TObjektDialog(tObjektListe& objekte, TParser& parser, platform::MessageService& messages,
                             platform::HelpService* help, TTabellenEditoren* tabellen, QWidget* parent)
    : QDialog(parent), Objekte(objekte), Help(help), Tabellen(tabellen), Pruefung_(objekte, parser, messages)
{
    setObjectName(QStringLiteral("ObjektDialog"));
    setWindowTitle(QStringLiteral("Objekt-Dialog"));
    QFont schrift(QStringLiteral("MS Sans Serif"));
    schrift.setPixelSize(11);
    schrift.setBold(true);
    setFont(schrift);
    setFixedSize(472, 281);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(8, 8, 345, 265);

    Label1 = Beschriftung(QStringLiteral("Eingänge:"), "Label1", 16, 16, this);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(16, 32, 121, 121);
    Label4 = Beschriftung(QStringLiteral("Funktionen:"), "Label4", 256, 16, this);
    ListBox2 = new QListWidget(this);
    ListBox2->setObjectName(QStringLiteral("ListBox2"));
    ListBox2->setGeometry(248, 32, 97, 121);

    Label2 = Beschriftung(QStringLiteral("Name:"), "Label2", 16, 160, this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(16, 176, 329, 21);
    Label3 = Beschriftung(QStringLiteral("Eingabe:"), "Label3", 16, 200, this);
    // The lambda reads OKBtn only when Enter is pressed, and OKBtn is created further down before
    // that can happen.
    Memo1 = new TGleichungsfeld([this] { OKBtn->click(); }, this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(16, 216, 329, 49);
    Memo1->setTabChangesFocus(true);

    // The keypad sits between the two lists, starting at x = 144.
    ErzeugeTastenfeld();

    OKBtn = Knopf(QStringLiteral("OK"), "OKBtn", QRect(364, 8, 101, 27), this);
    OKBtn->setDefault(true);
    CancelBtn = Knopf(QStringLiteral("Abbruch"), "CancelBtn", QRect(364, 40, 101, 27), this);
    HelpBtn = Knopf(QStringLiteral("&Hilfe"), "HelpBtn", QRect(364, 72, 101, 27), this);
    TabFktBtn = Knopf(QStringLiteral("Tabellenfkt."), "TabFktBtn", QRect(368, 128, 97, 25), this);
    // The table button stays hidden until FormActivate decides from the current object.
    TabFktBtn->hide();
    ZeichenFrei = new QLabel(this);
    ZeichenFrei->setObjectName(QStringLiteral("ZeichenFrei"));
    ZeichenFrei->setGeometry(364, 236, 101, 30);
    ZeichenFrei->setWordWrap(true);
    // Called once here so the label has text before the first edit.
    ZeigeZeichenFrei();

    // FormCreate: the function list is filled once.
    for (const QString& f : Funktionen())
        ListBox2->addItem(f);

    // OK goes through accept and therefore through the overridden done, where the checks run.
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [this] {
        if (Help)
            Help->HelpCommand(platform::HELP_CONTENTS, 0);
    });
    connect(TabFktBtn, &QPushButton::clicked, this, &TObjektDialog::TabFktBtnClick);
    // textChanged also fires for the setPlainText in FormActivate, so the count follows each
    // loaded equation.
    connect(Memo1, &QPlainTextEdit::textChanged, this, &TObjektDialog::ZeigeZeichenFrei);
    connect(ListBox1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ListBox1Click(ListBox1->row(item)); });
    connect(ListBox2, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ListBox2Click(ListBox2->row(item)); });
}

// Each key sits at x = 144 + 24·Spalte, y = 16 + 24·Zeile. For example "0" (column 0, row 4) lands
// at (144, 112), and its width of 45 covers columns 0 and 1. Each button captures its text by
// value for its click handler.
void TObjektDialog::ErzeugeTastenfeld()
{
    QFont schrift = font();
    schrift.setPixelSize(9);
    schrift.setBold(true);
    struct Taste {
        const char* Name;
        const char* Aufschrift;
        const char* Text; // what the button inserts
        int Spalte;       // 0..3 in steps of 24 pixels from x = 144
        int Zeile;        // 0..5 in steps of 24 pixels from y = 16
        int Breite;
    };
    // The last row's ")" and "CE" insert nothing: they only give the equation the focus.
    static const Taste tasten[] = {
        {"BKlaAuf", "(", "(", 0, 0, 21}, {"BKlaZu", ")", ")", 1, 0, 21}, {"Bexo", "E", "E", 2, 0, 21},
        {"BPot", "^", "^", 3, 0, 21},    {"B7", "7", "7", 0, 1, 21},     {"B8", "8", "8", 1, 1, 21},
        {"B9", "9", "9", 2, 1, 21},      {"Bdiv", "/", "/", 3, 1, 21},   {"B4", "4", "4", 0, 2, 21},
        {"B5", "5", "5", 1, 2, 21},      {"B6", "6", "6", 2, 2, 21},     {"BMal", "*", "*", 3, 2, 21},
        {"B1", "1", "1", 0, 3, 21},      {"B2", "2", "2", 1, 3, 21},     {"B3", "3", "3", 2, 3, 21},
        {"BPlus", "+", "+", 3, 3, 21},   {"B0", "0", "0", 0, 4, 45},     {"BKomma", ",", ",", 2, 4, 21},
        {"Bminus", "-", "-", 3, 4, 21},  {"BCE", "CE", "", 0, 5, 21},    {"Bp", ")", "", 1, 5, 21},
        {"BBlank", "", " ", 2, 5, 45},
    };
    for (const Taste& t : tasten) {
        auto* knopf = Knopf(QString::fromUtf8(t.Aufschrift), t.Name,
                            QRect(144 + 24 * t.Spalte, 16 + 24 * t.Zeile, t.Breite, 21), this);
        knopf->setFont(schrift);
        // Keys never take the focus, so a click keeps the caret and selection of Memo1 where the
        // text should go.
        knopf->setFocusPolicy(Qt::NoFocus);
        const QString text = QString::fromUtf8(t.Text);
        Tasten.emplace_back(knopf, text);
        connect(knopf, &QPushButton::clicked, this, [this, text] { ButtonClick(text); });
    }
}

// An object missing from the list leaves the checker with null, so the following ShowModal returns
// at once. The caption changes only when ObjektDialogTitel gives a non-empty text; otherwise the
// previous caption stays.
void TObjektDialog::SetzeObjekt(TSimuObjekt& objekt)
{
    if (Objekte.IndexOf(&objekt) < 0) {
        Pruefung_.SetzeObjekt(nullptr);
        return;
    }
    Pruefung_.SetzeObjekt(&objekt);
    const std::string titel = ObjektDialogTitel(objekt);
    if (!titel.empty())
        setWindowTitle(QString::fromStdString(titel));
}

// exec blocks until done has closed the dialog.
void TObjektDialog::ShowModal()
{
    if (!Pruefung_.Objekt())
        return;
    exec();
}

// Spontaneous shows come from the window system, for example a restore, and must not reload the
// fields, because that would drop what was typed. The window is centred on the available area of
// its screen.
void TObjektDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    FormActivate();
    OKBtn->setFocus();
}

// Clearing first keeps repeated showings from piling up names. The list holds the names of the
// objects returned by Aktiviere.
void TObjektDialog::FormActivate()
{
    ListBox1->clear();
    TSimuObjekt* o = Pruefung_.Objekt();
    if (!o)
        return;
    for (TSimuObjekt* e : Pruefung_.Aktiviere())
        ListBox1->addItem(platform::FromModelText(e->Name));
    Edit1->setText(platform::FromModelText(o->Name));
    Memo1->setPlainText(platform::FromModelText(o->Gleichung));
    // Shown or hidden again on each showing, according to the current object.
    TabFktBtn->setVisible(TabellenKnopfSichtbar(*o));
}

void TObjektDialog::FormClose()
{
    ListBox1->clear();
}

// An empty text, from "CE" or the last row's ")", only moves the focus to the equation.
void TObjektDialog::ButtonClick(const QString& text)
{
    if (!text.isEmpty())
        Memo1->insertPlainText(text);
    Memo1->setFocus();
}

// A row with no item inserts nothing.
void TObjektDialog::ListBox1Click(int zeile)
{
    if (QListWidgetItem* item = ListBox1->item(zeile))
        ButtonClick(item->text());
}

void TObjektDialog::ListBox2Click(int zeile)
{
    if (QListWidgetItem* item = ListBox2->item(zeile))
        ButtonClick(item->text());
}

// bis is clamped to [0, length] and then von to [0, bis]. With length 10, von 12 and bis 15, both
// become 10, which leaves an empty selection at the end. The anchor is at von and the caret at
// bis.
void TObjektDialog::MarkiereGleichung(int von, int bis)
{
    const int laenge = static_cast<int>(Memo1->toPlainText().size());
    bis = std::clamp(bis, 0, laenge);
    von = std::clamp(von, 0, bis);
    QTextCursor cursor = Memo1->textCursor();
    cursor.setPosition(von);
    cursor.setPosition(bis, QTextCursor::KeepAnchor);
    Memo1->setTextCursor(cursor);
    Memo1->setFocus();
}

void TObjektDialog::ZeigeZeichenFrei()
{
    const int frei = FreieZeichen(Memo1->toPlainText().toStdString());
    ZeichenFrei->setText(QString::fromStdString(TextFreieZeichen(frei)));
    // A negative count turns the label red; otherwise the stylesheet is cleared back to the
    // default.
    ZeichenFrei->setStyleSheet(frei < 0 ? QStringLiteral("color: #c00000") : QString());
}

// accept, reject, Escape and the window's close button all end here. A refusal returns without
// calling QDialog::done, which keeps the dialog open. When Auswahl ≥ 0, the range
// AuswahlAnfang..Auswahl of the equation is selected for the user. Every result other than
// Accepted is passed on as Rejected, after Abbrechen.
void TObjektDialog::done(int r)
{
    if (r == QDialog::Accepted && Pruefung_.Objekt()) {
        const TPruefErgebnis e =
            Pruefung_.PruefeOk(Edit1->text().toStdString(), Memo1->toPlainText().toStdString());
        if (!e.Schliessen) {
            if (e.Auswahl >= 0)
                MarkiereGleichung(e.AuswahlAnfang, e.Auswahl);
            return;
        }
    }
    if (r != QDialog::Accepted)
        Pruefung_.Abbrechen();
    FormClose();
    QDialog::done(r == QDialog::Accepted ? QDialog::Accepted : QDialog::Rejected);
    if (NachSchliessen)
        NachSchliessen();
}

// The table editor takes over the value with the name typed here; the rest that was typed here is
// dropped, as with Cancel, since a table replaces the equation.
void TObjektDialog::TabFktBtnClick()
{
    // Only value objects get a table. The table window is shown without being modal, and then
    // reject closes this dialog through done, which runs Abbrechen and NachSchliessen.
    auto* wert = dynamic_cast<TWertObjekt*>(Pruefung_.Objekt());
    if (!Tabellen || !wert)
        return;
    TTabEditForm* fenster = Tabellen->NeuesFenster();
    fenster->SetzeObjekt(*wert);
    fenster->ObjectName->setText(Edit1->text());
    fenster->show();
    reject();
}

} // namespace vorlenz
