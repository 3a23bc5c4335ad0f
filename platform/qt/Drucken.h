#pragma once
// Printing a window: what it shows goes onto the printer's pages, under a title line with the page
// number. A picture is scaled to fit the page, a table runs over as many pages as it needs with
// its header row at the top of each, lines of text follow one another and wrap at the page edge.
// Every window that can be printed gives its contents as a Druckvorlage.

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <variant>
#include <vector>

class QPrinter;
class QWidget;

namespace platform {

struct DruckTabelle {
    QStringList Kopf;
    int Zeilen = 0;
    // The text of a data cell; zeile counts from 0, below the header.
    std::function<QString(int zeile, int spalte)> Zelle;
    // Per column the widest text it holds, which sets the column's width; without it every cell
    // is measured.
    QStringList Breiteste;
};

struct Druckvorlage {
    // The document's name and the first line of every page.
    QString Titel;
    std::variant<QImage, DruckTabelle, QStringList> Inhalt;
};

// A window whose contents can be printed.
class Druckbar {
public:
    virtual ~Druckbar() = default;
    virtual Druckvorlage Druckinhalt() = 0;
};

// The printer of the program, at the printer's own resolution.
std::unique_ptr<QPrinter> NeuerDrucker();

// Prints the pages; false when the printer could not start or reported an error (for example a
// PDF file that cannot be written).
bool Drucke(const Druckvorlage& vorlage, QPrinter& drucker);

// Shows the pages in the print preview; its print button asks for the printer and prints there.
// `fehler` is called when that printing fails.
void Druckvorschau(const Druckvorlage& vorlage, QPrinter& drucker, QWidget* eltern,
                   const std::function<void()>& fehler);

} // namespace platform
