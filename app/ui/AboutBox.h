#pragma once
// The about box: program name, version and purpose.

#include <QDialog>

namespace vorlenz {

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
};

} // namespace vorlenz
