#pragma once
// The program's help system. The help file is a separate document; until a help window exists the
// service keeps the requests and shows nothing.

#include "platform/Help.h"

#include <string>
#include <vector>

namespace platform {

class QtHelpService : public HelpService {
public:
    struct Anfrage {
        unsigned Command = 0;
        unsigned long Data = 0;
        std::string Key;
    };

    std::string HelpFile; // name of the help file, without a path
    std::vector<Anfrage> Anfragen;

    void HelpCommand(unsigned command, unsigned long data, const std::string& key = {}) override;
};

} // namespace platform
