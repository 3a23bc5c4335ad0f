#pragma once
// The scaling dialog of the diagram windows: per axis automatic or a fixed range (minimum and
// maximum), linear or logarithmic.

#include "output/AxisRange.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace platform {
class MessageService;
}

namespace vorlenz {

namespace SkalierungText {
inline constexpr const char* KeineZahl = "Bitte geben Sie für Minimum und Maximum Zahlen ein.";
inline constexpr const char* MinNichtKleiner = "Das Minimum muss kleiner als das Maximum sein.";
inline constexpr const char* LogPositiv = "Eine logarithmische Achse braucht ein Minimum größer als 0.";
} // namespace SkalierungText

class TSkalierungDlg : public QDialog {
    Q_OBJECT
public:
    struct Achse {
        AxisRange Bereich;
        bool Log = false;
    };

    TSkalierungDlg(platform::MessageService& meldungen, QWidget* parent = nullptr);

    // Fills the fields; an automatic axis shows the range it has now as the proposal.
    void Setze(const Achse& x, const Achse& y);
    Achse X() const { return XWert; }
    Achse Y() const { return YWert; }

    // OK: the fields are read and checked; a field that cannot be shown keeps the dialog open with
    // a message.
    void accept() override;

    struct Felder {
        QRadioButton* Automatisch = nullptr;
        QRadioButton* Fest = nullptr;
        QLineEdit* Minimum = nullptr;
        QLineEdit* Maximum = nullptr;
        QCheckBox* Logarithmisch = nullptr;
    };
    Felder XFelder;
    Felder YFelder;

private:
    QWidget* Gruppe(const QString& titel, Felder& felder);
    bool Lies(const Felder& felder, Achse& achse);

    platform::MessageService& Meldungen;
    Achse XWert;
    Achse YWert;
};

} // namespace vorlenz
