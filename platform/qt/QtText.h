#pragma once
// Model text (Windows-1252 bytes) at the Qt boundary.

#include <QString>

#include <string>

namespace platform {

QString FromModelText(const std::string& win1252);

// False when the text holds a character Windows-1252 cannot represent; `out` is then unspecified.
bool ToModelText(const QString& text, std::string& out);

} // namespace platform
