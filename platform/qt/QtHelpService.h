#pragma once
// The program's help system: keeps every request and shows the help window (HelpWindow) at the
// place the command asks for.

#include "platform/Help.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

class HelpWindow;

class QtHelpService : public HelpService {
public:
    struct Anfrage {
        unsigned Command = 0;
        unsigned long Data = 0;
        std::string Key;
    };

    std::string HelpFile; // name of the help file, without a path
    std::vector<Anfrage> Anfragen;

    QtHelpService();
    ~QtHelpService() override;

    // HELP_CONTENTS: the contents; HELP_PARTIALKEY: the find field, searching for the key when
    // one is given; HELP_HELPONHELP: the section on using the help. Other commands are only kept.
    void HelpCommand(unsigned command, unsigned long data, const std::string& key = {}) override;

    // The help window once a command has shown it; null before.
    HelpWindow* Fenster() const { return Fenster_.get(); }

private:
    std::unique_ptr<HelpWindow> Fenster_;
};

} // namespace platform
