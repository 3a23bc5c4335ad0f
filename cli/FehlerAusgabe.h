#pragma once
// The message service of the commands that only load a model: internal errors while loading go to
// standard error, and nothing is asked.

#include "platform/Messages.h"

#include <ostream>
#include <string>

namespace vorlenz::cli {

class FehlerAusgabe : public platform::MessageService {
public:
    explicit FehlerAusgabe(std::ostream& err) : err_(err) {}
    platform::TModalResult MessageDlg(const std::string& text, platform::TMsgDlgType, platform::TMsgDlgButtons) override
    {
        err_ << text << '\n';
        return platform::TModalResult::mrOk;
    }
    void SystemMessageBox(const std::string& text, const std::string& caption) override
    {
        err_ << caption << ": " << text << '\n';
    }

private:
    std::ostream& err_;
};

} // namespace vorlenz::cli
