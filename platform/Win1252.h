#pragma once
// Windows-1252 is the encoding of model names and equations (their rules depend on the byte
// values). Conversion to and from Unicode happens only at the user-interface boundary and in the
// file's UTF-8 strings.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Whether every byte is below 0x80: text that reads the same in Windows-1252 and UTF-8.
bool IsAscii(std::string_view text);

std::string Win1252ToUtf8(std::string_view text);

// Converts UTF-8 to Windows-1252. Returns false when the text holds a character Windows-1252
// cannot represent (or is not valid UTF-8); `out` is then unspecified.
bool Utf8ToWin1252(std::string_view text, std::string& out);

// As above, but a character that cannot be represented becomes "?". For display-only texts.
std::string Utf8ToWin1252Lossy(std::string_view text);

// Valid UTF-8 unchanged; every byte that starts no valid sequence becomes "?".
std::string SanitizeUtf8(std::string_view text);

// Decodes one character of UTF-8 at `pos` (strict: no overlong forms, surrogates or values above
// U+10FFFF). On success advances `pos` past it; on failure leaves `pos` unchanged.
bool DecodeUtf8(std::string_view text, std::size_t& pos, char32_t& cp);

// Appends `cp` as UTF-8; a surrogate or a value above U+10FFFF becomes U+FFFD.
void AppendUtf8CodePoint(std::string& out, char32_t cp);

} // namespace platform
