#pragma once
// The small dialog of "Weiterrechnen": up to which new end time the last run goes on. It proposes
// one, and OK takes only a number later than the last time point the run reached; otherwise the
// message shows and the dialog stays open with the field selected.

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class MessageService;
}

namespace vorlenz {

class TWeiterrechnenDlg : public QDialog {
    Q_OBJECT
public:
    TWeiterrechnenDlg(double startzeit, double letzteZeit, platform::MessageService& messages,
                      QWidget* parent = nullptr);

    void done(int result) override;

    // The end time taken with OK; none after a cancel.
    std::optional<double> NeuesEnde() const { return Ende; }

    QLabel* Hinweis = nullptr;
    QLineEdit* EditEndzeit = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    double LetzteZeit;
    platform::MessageService& Messages;
    std::optional<double> Ende;
};

} // namespace vorlenz
