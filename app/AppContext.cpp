#include "app/AppContext.h"

namespace vorlenz {

AppContext::AppContext(platform::MessageService& messages, platform::HelpService& help, platform::RandomSource& random)
    : Messages(messages), Help(help), Random(random)
{
}

AppContext::~AppContext() = default;

} // namespace vorlenz
