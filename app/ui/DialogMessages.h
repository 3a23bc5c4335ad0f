#pragma once
// Message boxes of the program: the message service shown as QMessageBox with German button
// texts. Minimal form used until the platform layer provides its own Qt message service.

#include "platform/Messages.h"

class QWidget;

namespace vorlenz::ui {

class DialogMessages : public platform::MessageService {
public:
    // The boxes are centred over `fenster` when it is set and visible.
    void SetzeFenster(QWidget* fenster) { Fenster = fenster; }

    platform::TModalResult MessageDlg(const std::string& text, platform::TMsgDlgType type,
                                      platform::TMsgDlgButtons buttons) override;
    void SystemMessageBox(const std::string& text, const std::string& caption) override;

private:
    QWidget* Fenster = nullptr;
};

} // namespace vorlenz::ui
