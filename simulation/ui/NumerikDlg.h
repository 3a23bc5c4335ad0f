#pragma once
// The numerical settings dialog: integration method, start time, end time and time step.
// Created once and shown modally by the main window's "Numerik" command; it edits the one
// NumerikSettings instance it is given.

#include <QDialog>

class QLineEdit;
class QRadioButton;
class QPushButton;

namespace platform {
class MessageService;
class HelpService;
} // namespace platform

namespace vorlenz {

struct NumerikSettings;

class TNumerikDlg : public QDialog {
    Q_OBJECT
public:
    // `help` may be null: the help button then does nothing.
    TNumerikDlg(NumerikSettings& settings, platform::MessageService& messages,
                platform::HelpService* help, QWidget* parent = nullptr);

    // OK takes the fields over only when every number reads; a bad one keeps the dialog open with
    // that field focused. Every other way of closing ("Abbruch", Escape, the close box) discards.
    void done(int result) override;

    QRadioButton* EulerBtn = nullptr;
    QRadioButton* RungeBtn = nullptr;
    QLineEdit* EditStartzeit = nullptr;
    QLineEdit* EditEndzeit = nullptr;
    QLineEdit* Editdt = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormActivate();
    // True when the fields were taken over; otherwise the user has been told and the bad field
    // has the focus.
    bool FormCloseQuery();

    NumerikSettings& Settings;
    platform::MessageService& Messages;
    platform::HelpService* Help;
};

} // namespace vorlenz
