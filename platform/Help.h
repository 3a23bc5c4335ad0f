#pragma once
// The application's help command: a command code, a number and, for the keyword search, a key.

#include <string>

namespace platform {

constexpr unsigned HELP_CONTENTS = 3;
constexpr unsigned HELP_HELPONHELP = 4;
constexpr unsigned HELP_PARTIALKEY = 261;

class HelpService {
public:
    virtual ~HelpService() = default;
    virtual void HelpCommand(unsigned command, unsigned long data, const std::string& key = {}) = 0;
};

} // namespace platform
