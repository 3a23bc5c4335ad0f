#pragma once
// The table output window: the time and the chosen variables' values at every time point of a run,
// one row per time point. The columns are fixed when the window is first shown (and again by
// "Optionen"); every run refills the rows from the top. A kept run stays beside it in columns of
// its own until it is removed.

#include "output/NameBinding.h"
#include "output/TableRows.h"
#include "output/ui/AusgabeUmgebung.h"
#include "platform/qt/Drucken.h"
#include "simulation/Ausgabe.h"

#include <QAbstractTableModel>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QTableView;
class QTimer;

namespace vorlenz {

class FrozenColumnTableView;
class TSimuObjekt;
class TTabelleDlg;

// The grid's contents: column 0 the time, column i + 1 the variable named by header i + 1, then,
// while a run is kept, its time and its variables. Only the numbers are stored (with the decimals
// each row was written with) and formatted when shown.
class TTabellenModell : public QAbstractTableModel {
    Q_OBJECT
public:
    // The most rows the grid lists: the view places rows by 32-bit pixel positions.
    static constexpr int MaxZeilen = 100000000;

    explicit TTabellenModell(QObject* parent = nullptr);

    // Header texts: "Zeit", then the names (Windows-1252). Empties the rows.
    void SetzeSpalten(const std::vector<std::string>& namen);
    // Renames the variable columns in place (same count), keeping the rows.
    void BenenneSpalten(const std::vector<std::string>& namen);
    // Empties every data row and sets their number (negative counts as 0, at most MaxZeilen).
    void SetzeZeilen(int anzahl);
    // Writes data row `zeile` (0-based); a null value leaves its cell empty. Rows beyond the
    // announced number are appended. The view learns of written rows through Aktualisiere.
    void SchreibeZeile(int zeile, double zeit, const std::vector<const double*>& werte, int nachkommastellen);
    // Drops the announced rows that were never written (a run that was stopped).
    void KuerzeAufGeschriebene();
    // Tells the views of the rows written since the last call; false when there were none.
    bool Aktualisiere();

    // The current run becomes the kept one (its columns follow the current ones); the next run
    // fills new rows. Without written rows nothing is kept.
    bool BehalteLauf();
    void EntferneLauf();
    bool HatBehaltenenLauf() const { return Behalten != nullptr; }

    int Spalten() const { return static_cast<int>(Kopf.size() + BehaltenKopf.size()); }
    int VariablenSpalten() const { return static_cast<int>(Kopf.size()) - 1; }
    int Zeilen() const;
    int GeschriebeneZeilen() const;
    std::string KopfText(int spalte) const;
    // The text of a data cell as shown (empty for a cell not written).
    QString Text(int zeile, int spalte) const;
    // The number of a written data cell; false for an empty one.
    bool Zahl(int zeile, int spalte, double& wert, int& nachkommastellen) const;
    // The widest text a column has shown so far (for the column width).
    QString BreitesterText(int spalte) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Umfang {
        double Groesste = 0; // largest magnitude written
        bool Negativ = false;
        int Stellen = 0;
    };
    void Merke(std::vector<Umfang>& umfang, std::size_t spalte, double wert, int stellen);

    std::vector<std::string> Kopf;
    int AnzahlZeilen = 0;
    int Gemeldet = 0; // rows the views know to be written
    std::shared_ptr<TableRows> Aktuell;
    std::vector<Umfang> AktuellUmfang;
    // The kept run: its rows (shared with Aktuell until the next run starts), headers and extents.
    std::shared_ptr<TableRows> Behalten;
    std::vector<std::string> BehaltenKopf;
    std::vector<Umfang> BehaltenUmfang;
};

class TTabForm : public QWidget, public TAusgabeFenster, public RunComparison, public platform::Druckbar {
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
    // Shows the dialog again; OK with chosen names makes them the table's columns.
    void Optionen2Click();
    // Puts the table (header and written rows, in the columns' shown order) on the clipboard as
    // tab-separated text; a long table shows its progress and can be cancelled.
    void Kopieren1Click();
    // Asks for a file and saves the table as CSV.
    void SpeichernClick();
    bool SpeichereCsv(const QString& pfad);
    // "Lauf behalten" and its removal.
    void BehalteLauf() override;
    void EntferneLauf() override;
    // The written rows in the columns as shown, with the header row.
    platform::Druckvorlage Druckinhalt() override;

    // The table as text: tab-separated cells as shown, or CSV (";", decimal comma, every number
    // with all the digits it needs to be read back exactly, UTF-8), each line ending in "\n".
    // Null when the user cancelled.
    QString TabellenText();
    std::string CsvText();

    // The grid as the user sees it: row 0 is the header row, column 0 the time; `spalte` counts
    // in the shown order.
    int RowCount() const { return Modell->Zeilen() + 1; }
    int ColCount() const { return Modell->Spalten(); }
    QString Cells(int spalte, int zeile) const;

    bool Abgebrochen() const { return DialogAbgebrochen; }

signals:
    // "Drucken" of the context menu: the program prints the window as "Datei > Drucken" does.
    void DruckenGewuenscht();

public:

    TTabelleDlg* SelectionDlg = nullptr;
    std::vector<std::string> SelectedNames;
    std::int32_t Decimals = 2;
    std::int32_t CurrentRow = 1;

    FrozenColumnTableView* Tabelle = nullptr;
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
    void UebernimmSpalten(const std::vector<std::string>& namen);
    void PasseSpaltenbreitenAn();
    void SchliesseNachAbbruch();
    // The visible columns in their shown order, as model columns.
    std::vector<int> SichtbareReihenfolge() const;
    // Calls zeile(z) for every written row; above a few ten thousand rows a progress dialog shows.
    // False when the user cancelled.
    bool FuerJedeZeile(const QString& titel, const std::function<void(int)>& zeile);

    TAusgabeUmgebung Umgebung;
    NameBinding Bindung;
    bool SpaltenFest = false;
    bool DialogAbgebrochen = false;
    // Per variable column the value of the object whose name equals its header, found at the
    // run's start; null where none does.
    std::vector<const double*> Werte;
    bool WerteGueltig = false;
    // Repaints the rows while a run fills them.
    QTimer* Anzeige = nullptr;
};

} // namespace vorlenz
