/*
 * Converts model text between Windows-1252 bytes and QString by way of UTF-8, using the Win1252
 * helpers in each direction.
 */
#include "platform/qt/QtText.h"

#include "platform/Win1252.h"

namespace platform {

QString FromModelText(const std::string& win1252) { return QString::fromStdString(Win1252ToUtf8(win1252)); }

bool ToModelText(const QString& text, std::string& out)
{
    const QByteArray utf8 = text.toUtf8();
    return Utf8ToWin1252(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())), out);
}

} // namespace platform
