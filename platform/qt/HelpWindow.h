#pragma once
// The program's help window: the German help text in a browser, a contents list beside it and a
// find field above it. QtHelpService opens it for the commands of the "&Hilfe" menu.

#include <QWidget>

#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QTextBrowser;

namespace platform {

// One entry of the contents list: the anchor in the help text and its title.
struct HilfeAbschnitt {
    const char* Anker;
    const char* Titel; // UTF-8
};

// The help text (HTML, UTF-8) and its sections in reading order.
const char* HilfeHtml();
const std::vector<HilfeAbschnitt>& HilfeAbschnitte();

// Anchors the help commands go to.
inline constexpr const char* HilfeAnkerInhalt = "inhalt";
inline constexpr const char* HilfeAnkerHilfeBenutzen = "hilfe";

class HelpWindow : public QWidget {
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the section with the anchor and selects it in the contents list.
    void ZeigeAbschnitt(const QString& anker);
    // Puts `text` into the find field and selects its next occurrence after the cursor, starting
    // again at the top when there is none below. Returns false (and says so beside the field)
    // when the text does not occur at all; an empty text only focuses the field.
    bool Suche(const QString& text);
    // Focuses the find field with its text selected.
    void FokusAufSuche();
    // Shows the window in front. While `dialog` (a modal dialog, or null) is open the window
    // belongs to it, so the dialog's modality leaves it usable; without one it stands alone.
    void ZeigeFuer(QWidget* dialog);

    QTextBrowser* Text() const { return Text_; }
    QListWidget* Inhalt() const { return Inhalt_; }
    QLineEdit* Suchfeld() const { return Suchfeld_; }
    QLabel* Suchstatus() const { return Status_; }

private:
    QTextBrowser* Text_ = nullptr;
    QListWidget* Inhalt_ = nullptr;
    QLineEdit* Suchfeld_ = nullptr;
    QLabel* Status_ = nullptr;
};

} // namespace platform
