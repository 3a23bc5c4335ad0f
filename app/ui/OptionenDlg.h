#pragma once
// The options dialog: one page of program settings, which holds none yet. It stores and changes
// nothing.

#include <QDialog>

namespace platform {
class HelpService;
}

namespace vorlenz {

class TOptionenDlg : public QDialog {
    Q_OBJECT
public:
    // `help` may be null: the help button then does nothing.
    explicit TOptionenDlg(platform::HelpService* help, QWidget* parent = nullptr);
};

} // namespace vorlenz
