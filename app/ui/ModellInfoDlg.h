#pragma once
// The model information dialog: a free text describing the model. It edits the information lines
// of the current model (AppContext::ModellInfo); what the user typed is kept only on OK.

#include <QDialog>

#include <string>
#include <vector>

class QPlainTextEdit;
class QPushButton;

namespace platform {
class HelpService;
}

namespace vorlenz {

class TModellInfo : public QDialog {
    Q_OBJECT
public:
    // `help` may be null: the help button then does nothing.
    TModellInfo(std::vector<std::string>& zeilen, platform::HelpService* help, QWidget* parent = nullptr);

    void done(int result) override;

    QPlainTextEdit* RichEdit1 = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::vector<std::string>& Zeilen;
    platform::HelpService* Help;
};

} // namespace vorlenz
