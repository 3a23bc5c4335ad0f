#include "platform/qt/QtHelpService.h"

namespace platform {

void QtHelpService::HelpCommand(unsigned command, unsigned long data, const std::string& key)
{
    Anfragen.push_back(Anfrage{command, data, key});
}

} // namespace platform
