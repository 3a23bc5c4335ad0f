#pragma once
// The variable selection dialogs of the output windows: TZeitkurveDlg (time diagram), TPhasenAuswahl
// (phase diagram) and TTabelleDlg (table). One implementation: the lists and buttons on the page
// "Variablen" mirror a TVariablenAuswahl, which holds every rule; the kinds differ in captions,
// limit and further pages.

#include "output/VariablenAuswahl.h"
#include "platform/Types.h"

#include <QDialog>

#include <array>
#include <string>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace platform {
class MessageService;
}

namespace vorlenz {

class tObjektListe;

class TAuswahlDlg : public QDialog {
    Q_OBJECT
public:
    ~TAuswahlDlg() override;

    TVariablenAuswahl& Auswahl() { return Logik; }
    const TVariablenAuswahl& Auswahl() const { return Logik; }

    // Refills both lists from the model (also done whenever the dialog is shown).
    void Fuelle();
    // The chosen names in order (Windows-1252).
    std::vector<std::string> ZielNamen() const { return Logik.ZielNamen(); }

    // Selects exactly the entries of a list with the given names (for the buttons to act on).
    void MarkiereQuelle(const std::vector<std::string>& namen);
    void MarkiereZiel(const std::vector<std::string>& namen);

    void IncludeBtnClick();
    void IncAllBtnClick();
    void ExcludeBtnClick();
    void ExAllBtnClick();

    // OK: closes unless the close check refuses.
    void accept() override;

    QWidget* ButtonPanel = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* SrcLabel = nullptr;
    QLabel* DstLabel = nullptr;
    QListWidget* SrcList = nullptr;
    QListWidget* DstList = nullptr;
    QToolButton* IncludeBtn = nullptr;
    QToolButton* IncAllBtn = nullptr;
    QToolButton* ExcludeBtn = nullptr;
    QToolButton* ExAllBtn = nullptr;

protected:
    TAuswahlDlg(TAuswahlArt art, const tObjektListe& liste, platform::MessageService& meldungen, QWidget* parent);
    void showEvent(QShowEvent* e) override;
    // Fixes the frame: a fixed dialog frame takes the given client size (or what the contents
    // need, if more); a resizable one starts at it.
    void SetzeGroesse(int breite, int hoehe, bool fest);

private:
    void LeseMarkierungen();
    void ZeigeListen();

    TVariablenAuswahl Logik;
    const tObjektListe& Liste;
};

// The two diagram dialogs: pages "Schaubild" (four curve colours) and "Achsenkreuz".
class TDiagrammAuswahlDlg : public TAuswahlDlg {
    Q_OBJECT
public:
    // Colour of curve k (1 to 4) as chosen in ColorBox k.
    platform::TColor Farbe(int k) const;
    void SetzeFarbe(int k, platform::TColor farbe);
    std::array<platform::TColor, 4> Farben() const;

    QWidget* TabSheet2 = nullptr;
    QWidget* TabSheet3 = nullptr;
    std::array<QComboBox*, 4> ColorBox{};
    std::array<QRadioButton*, 4> Skalierung{}; // "ungleich", "gleich", "automatisch", "manuell"

protected:
    TDiagrammAuswahlDlg(TAuswahlArt art, const tObjektListe& liste, platform::MessageService& meldungen,
                        QWidget* parent);
};

class TZeitkurveDlg : public TDiagrammAuswahlDlg {
    Q_OBJECT
public:
    TZeitkurveDlg(const tObjektListe& liste, platform::MessageService& meldungen, QWidget* parent = nullptr);
};

class TPhasenAuswahl : public TDiagrammAuswahlDlg {
    Q_OBJECT
public:
    TPhasenAuswahl(const tObjektListe& liste, platform::MessageService& meldungen, QWidget* parent = nullptr);
};

class TTabelleDlg : public TAuswahlDlg {
    Q_OBJECT
public:
    TTabelleDlg(const tObjektListe& liste, platform::MessageService& meldungen, QWidget* parent = nullptr);

    // Decimals of the table's values (0 to 10).
    int Nachkommastellen() const;

    QWidget* TabSheet2 = nullptr;
    QSpinBox* SpinEdit1 = nullptr;
};

} // namespace vorlenz
