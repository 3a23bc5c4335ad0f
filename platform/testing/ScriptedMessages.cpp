/*
 * Records every box in Shown before answering it, so a test can check all texts afterwards; queued
 * answers are used in the order they were scripted, one per MessageDlg call.
 */
#include "platform/testing/ScriptedMessages.h"

namespace platform::testing {

TModalResult ScriptedMessages::MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons)
{
    Shown.push_back(ShownMessage{text, type, buttons, {}, false});
    if (!Answers.empty()) {
        TModalResult answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    // With the queue empty, a box offering both OK and Yes gets OK, and one offering neither gets
    // Cancel.
    if (buttons & mbOK)
        return TModalResult::mrOk;
    if (buttons & mbYes)
        return TModalResult::mrYes;
    return TModalResult::mrCancel;
}

void ScriptedMessages::SystemMessageBox(const std::string& text, const std::string& caption)
{
    // System boxes are recorded as errors with OK only and take no scripted answer, so the queue
    // is left for MessageDlg.
    Shown.push_back(ShownMessage{text, TMsgDlgType::mtError, mbOK, caption, true});
}

std::vector<std::string> ScriptedMessages::Texts() const
{
    std::vector<std::string> texts;
    for (const auto& m : Shown)
        texts.push_back(m.Text);
    return texts;
}

} // namespace platform::testing
