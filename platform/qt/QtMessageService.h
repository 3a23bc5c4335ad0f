#pragma once
// The message service of the program: QMessageBox with German buttons and titles.

#include "platform/Messages.h"

#include <QMessageBox>

#include <memory>
#include <string>

class QWidget;

namespace platform {

class QtMessageService : public MessageService {
public:
    // Boxes are owned by `parent` when given, otherwise by the visible active (modal) window.
    explicit QtMessageService(QWidget* parent = nullptr) : parent_(parent) {}

    TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons) override;
    void SystemMessageBox(const std::string& text, const std::string& caption) override;

    // The box MessageDlg shows, ready for exec(); and the answer its clicked button stands for.
    static std::unique_ptr<QMessageBox> BuildMessageBox(const std::string& text, TMsgDlgType type,
                                                        TMsgDlgButtons buttons, QWidget* parent = nullptr);
    static TModalResult ResultOf(const QMessageBox& box);

    // The texts keep their line breaks as "\n\r"; a box shows each such pair as one break.
    static QString DisplayText(const std::string& utf8);

private:
    QWidget* parent_;
};

} // namespace platform
