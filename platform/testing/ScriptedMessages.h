#pragma once
// Message service for tests: records every box and answers from a queue of scripted answers.

#include "platform/Help.h"
#include "platform/Messages.h"

#include <deque>
#include <string>
#include <vector>

namespace platform::testing {

struct ShownMessage {
    std::string Text;
    TMsgDlgType Type = TMsgDlgType::mtInformation;
    TMsgDlgButtons Buttons = 0;
    std::string Caption; // system message boxes only
    bool System = false;
};

class ScriptedMessages : public MessageService {
public:
    std::vector<ShownMessage> Shown;
    std::deque<TModalResult> Answers;

    // Queues the answer for the next MessageDlg call.
    void Answer(TModalResult result) { Answers.push_back(result); }

    // Without a scripted answer the box is answered with OK when offered, otherwise Yes, so a
    // test that does not care about a message keeps going.
    TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons) override;
    void SystemMessageBox(const std::string& text, const std::string& caption) override;

    std::vector<std::string> Texts() const;
};

struct HelpRequest {
    unsigned Command = 0;
    unsigned long Data = 0;
    std::string Key;
};

class RecordingHelp : public HelpService {
public:
    std::vector<HelpRequest> Requests;
    void HelpCommand(unsigned command, unsigned long data, const std::string& key = {}) override
    {
        Requests.push_back(HelpRequest{command, data, key});
    }
};

} // namespace platform::testing
