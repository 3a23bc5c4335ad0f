#pragma once
// The object dialog: name and equation of one stock, flow, value or influence arrow, with the
// names the equation may use, the built-in functions and a small keypad that types into the
// equation. One dialog is made at start-up and shown modally for every object; the checks of OK
// live in TObjektPruefung (editor/ObjektPruefung.h), this window only shows and forwards.

#include "editor/ObjektEditorHost.h"
#include "editor/ObjektPruefung.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace platform {
class HelpService;
class MessageService;
} // namespace platform

namespace vorlenz {

class tObjektListe;
class TParser;
class TTabellenEditoren;

// A text with every kind of line break turned into a blank, as pasted equations arrive.
QString OhneZeilenumbrueche(QString text);

class TObjektDialog : public QDialog, public ObjektEditorHost {
    Q_OBJECT
public:
    // The list, the parser and the services must outlive the dialog. `help` may be null: the help
    // button then does nothing; `tabellen` may be null: the table button then does nothing.
    TObjektDialog(tObjektListe& objekte, TParser& parser, platform::MessageService& messages,
                  platform::HelpService* help, TTabellenEditoren* tabellen, QWidget* parent = nullptr);

    // ---- ObjektEditorHost ----
    // Remembers the object and sets the caption from its kind. An object that is not in the model
    // (any more) is not taken: the dialog then does not show.
    void SetzeObjekt(TSimuObjekt& objekt) override;
    void ShowModal() override;

    // How the last showing ended: QDialog::Accepted after OK with passed checks.
    int LetztesErgebnis() const { return result(); }

    // Called whenever the dialog closed (the object may have changed, or lost its Definiert), and
    // after the table button, so that the model's picture can follow.
    std::function<void()> NachSchliessen;

    TObjektPruefung& Pruefung() { return Pruefung_; }
    // The keypad buttons with the texts they insert, in the order of their rows.
    const std::vector<std::pair<QPushButton*, QString>>& Tastenfeld() const { return Tasten; }

    // OK runs the checks and stays open on a refusal; every other way of closing is Cancel.
    void done(int r) override;

    // ---- events, named after their components ----
    void FormActivate();
    void FormClose();
    void ListBox1Click(int zeile);
    void ListBox2Click(int zeile);
    // Replaces the selection of Memo1 (at the caret when nothing is selected) and focuses it.
    void ButtonClick(const QString& text);
    void TabFktBtnClick();

    // ---- components, named as in the window's description ----
    QFrame* Bevel1 = nullptr;
    QLabel* Label1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QLabel* Label4 = nullptr;
    QListWidget* ListBox2 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLabel* Label3 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;
    QPushButton* TabFktBtn = nullptr;
    // How many more characters the equation may have; red when it has too many.
    QLabel* ZeichenFrei = nullptr;

    // The 21 entries of the function list, in order.
    static const std::vector<QString>& Funktionen();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void ErzeugeTastenfeld();
    void MarkiereGleichung(int von, int bis);
    void ZeigeZeichenFrei();

    tObjektListe& Objekte;
    platform::HelpService* Help;
    TTabellenEditoren* Tabellen;
    TObjektPruefung Pruefung_;
    std::vector<std::pair<QPushButton*, QString>> Tasten;
};

} // namespace vorlenz
