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

    // Every way of closing (OK, "Abbruch", Escape, the close box) ends here and takes the fields over.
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
    void FormCloseQuery();

    NumerikSettings& Settings;
    platform::MessageService& Messages;
    platform::HelpService* Help;
};

} // namespace vorlenz
