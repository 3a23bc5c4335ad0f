#pragma once
// The table output window: the time and the chosen variables' values at every time point of a run,
// one row per time point. The columns are fixed when the window is first shown; every run refills
// the rows from the top.

#include "output/ui/AusgabeUmgebung.h"
#include "simulation/Ausgabe.h"

#include <QAbstractTableModel>
#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QTableView;

namespace vorlenz {

class TSimuObjekt;
class TTabelleDlg;

// The grid's contents: column 0 the time, column i + 1 the variable SelectedNames[i]. Only the
// numbers are stored (with the decimals each row was written with) and formatted when shown, so a
// run of many time points costs a few doubles per row.
class TTabellenModell : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TTabellenModell(QObject* parent = nullptr);

    // Header texts: "Zeit", then the names (Windows-1252). Empties the rows.
    void SetzeSpalten(const std::vector<std::string>& namen);
    // Empties every data row and sets their number (negative counts as 0; at most a million).
    void SetzeZeilen(int anzahl);
    // Writes data row `zeile` (0-based); a row beyond the end is appended, up to a million rows.
    void SchreibeZeile(int zeile, double zeit, const std::vector<const TSimuObjekt*>& objekte, int nachkommastellen);

    int Spalten() const { return static_cast<int>(Kopf.size()); }
    int Zeilen() const { return AnzahlZeilen; }
    int GeschriebeneZeilen() const { return static_cast<int>(Zeiten.size()); }
    const std::string& KopfText(int spalte) const { return Kopf.at(static_cast<std::size_t>(spalte)); }
    // The text of a data cell as shown (empty for a cell not written).
    QString Text(int zeile, int spalte) const;
    // The number of a written data cell; false for an empty one.
    bool Zahl(int zeile, int spalte, double& wert, int& nachkommastellen) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<std::string> Kopf;
    int AnzahlZeilen = 0;
    // Written rows: time, decimals, and per variable column the value with a flag whether the
    // column's name matched an object.
    std::vector<double> Zeiten;
    std::vector<std::int8_t> Stellen;
    std::vector<double> Werte;
    std::vector<std::uint8_t> Gesetzt;
};

class TTabForm : public QWidget, public TAusgabeFenster {
    Q_OBJECT
public:
    // Shows the selection dialog at once; Cancel makes the window close itself as soon as control
    // returns to the event loop.
    explicit TTabForm(const TAusgabeUmgebung& umgebung, QWidget* parent = nullptr);
    ~TTabForm() override;

    // ---- output window protocol ----
    void InitWerte(std::int32_t anzahlZeitpunkte) override;
    void HoleWerte(double zeit) override;
    void ExitWerte(double minimum, double maximum) override;

    // ---- commands ----
    void Optionen2Click();
    // Puts the table (header and written rows, in the columns' shown order) on the clipboard as
    // tab-separated text.
    void Kopieren1Click();
    // Asks for a file and saves the table as CSV.
    void SpeichernClick();
    bool SpeichereCsv(const QString& pfad);

    // The table as text: tab-separated cells as shown, or CSV (";" and decimal comma without
    // grouping, UTF-8), each line ending in "\n".
    QString TabellenText() const;
    std::string CsvText() const;

    // The grid as the user sees it: row 0 is the header row, column 0 the time; `spalte` counts
    // in the shown order.
    int RowCount() const { return Modell->Zeilen() + 1; }
    int ColCount() const { return Modell->Spalten(); }
    QString Cells(int spalte, int zeile) const;

    bool Abgebrochen() const { return DialogAbgebrochen; }

    TTabelleDlg* SelectionDlg = nullptr;
    std::vector<std::string> SelectedNames;
    std::int32_t Decimals = 2;
    std::int32_t CurrentRow = 1;

    QTableView* Tabelle = nullptr;
    TTabellenModell* Modell = nullptr;
    QMenu* TabellenPopup = nullptr;
    QAction* Kopieren1 = nullptr;
    QAction* Optionen2 = nullptr;
    QAction* Drucken1 = nullptr;
    QAction* N1 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormCreate();
    void FixiereSpalten();
    void SchliesseNachAbbruch();
    // The visible columns in their shown order, as model columns.
    std::vector<int> SichtbareReihenfolge() const;

    TAusgabeUmgebung Umgebung;
    bool SpaltenFest = false;
    bool DialogAbgebrochen = false;
    // Per variable column the objects whose names equal its header, found at the run's start.
    std::vector<std::vector<const TSimuObjekt*>> Treffer;
    bool TrefferGueltig = false;
};

} // namespace vorlenz
