#pragma once
// "Simulation > Sensitivität...": the dialog that chooses parameters with their ranges, the number
// of runs and the variables; the runs on all cores; and the window that shows their spread as
// median and 50 % / 95 % bands in a time diagram and as percentiles in a table.

#include "batch/Bands.h"
#include "batch/Sampling.h"

#include <QDialog>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QListWidget;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace vorlenz {
class AppContext;
}

namespace vorlenz::batch::ui {

enum class Verfahren { Gitter, Zufall };

// What the dialog chose. The axes carry the names a user sees (UTF-8) for messages; Ziele and
// Variablen the model's names (Windows-1252).
struct Auswahl {
    Verfahren Art = Verfahren::Zufall;
    std::vector<GridAxis> Gitter;
    std::vector<RandomAxis> Zufall;
    std::uint64_t Laeufe = 100;
    std::vector<std::string> Ziele;     // the model names of the axes, in their order
    std::vector<std::string> Variablen; // the variables to show
};

class SensitivitaetDlg : public QDialog {
    Q_OBJECT
public:
    SensitivitaetDlg(QWidget* parent, AppContext& Ctx);
    // The choice, or the first problem in it as a German sentence.
    std::optional<Auswahl> Lies(std::string& Fehler) const;

    QTableWidget* Parameter = nullptr;
    QListWidget* Variablen = nullptr;
    QRadioButton* GitterKnopf = nullptr;
    QRadioButton* ZufallKnopf = nullptr;
    QSpinBox* Laeufe = nullptr;

private:
    void Pruefen();
    void ArtGeaendert();
    std::vector<std::string> Namen_; // the rows' model names
};

// Asks with the dialog; nothing when it was cancelled.
std::optional<Auswahl> FrageSensitivitaet(QWidget* parent, AppContext& Ctx);

// The time diagram of the bands: per variable a 95 % band, a 50 % band over it and the median.
class BandDiagramm : public QWidget {
    Q_OBJECT
public:
    BandDiagramm(Bands B, std::vector<std::string> Namen, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Bands B_;
    std::vector<std::string> Namen_; // UTF-8
};

// The window with the diagram above and the table of percentiles below.
class SensitivitaetForm : public QWidget {
    Q_OBJECT
public:
    SensitivitaetForm(Bands B, std::vector<std::string> Namen, std::uint64_t Laeufe, QWidget* parent = nullptr);
    BandDiagramm* Diagramm = nullptr;
    QTableWidget* Tabelle = nullptr;
};

// The most values (runs x time points x variables) the bands are computed from: 400 MB.
inline constexpr std::uint64_t MaxBandWerte = 50'000'000;

// Runs the choice on all cores while the caller's window stays responsive: Fortschritt gets the
// share of runs done, Halt is asked some 25 times a second and true leaves the runs not started.
// Returns the window of the results, or nullptr after a message when nothing could run.
SensitivitaetForm* RechneSensitivitaet(AppContext& Ctx, const Auswahl& A, const std::function<void(int)>& Fortschritt,
                                       const std::function<bool()>& Halt);

} // namespace vorlenz::batch::ui
