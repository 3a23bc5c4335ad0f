/*
 * Converts text between Windows-1252 bytes and UTF-8 and checks UTF-8, without any shared state.
 * One table covers the bytes 0x80..0x9F; every other byte has the code point of the same number,
 * so ByteToCodePoint and CodePointToByte are inverses over all 256 bytes. DecodeUtf8 is the one
 * strict decoder behind the three UTF-8 readers, each of which loops while pos is inside the text.
 * AppendUtf8 is the one encoder behind Win1252ToUtf8 and AppendUtf8CodePoint.
 */
#include "platform/Win1252.h"

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {

// Code points of the bytes 0x80..0x9F. The five bytes Windows-1252 leaves unassigned map to the
// C1 control with the same number, so every byte survives a round trip through Unicode.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t ByteToCodePoint(unsigned char c)
{
    // Example: byte 0x85 reads kHigh[5], while 0x41 and 0xE9 come back as the same numbers.
    if (c >= 0x80 && c < 0xA0) {
        return kHigh[c - 0x80];
    }
    return c;
}

bool CodePointToByte(char32_t cp, char& out)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        out = static_cast<char>(cp);
        return true;
    }
    // Linear search of the 32 entries. A code point found nowhere, such as U+0100, has no byte and
    // gives false with out untouched.
    for (unsigned i = 0; i < 32; ++i) {
        if (kHigh[i] == cp) {
            out = static_cast<char>(0x80 + i);
            return true;
        }
    }
    return false;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    // Does no validation. Callers pass only code points up to U+10FFFF with surrogates removed, so
    // the 4-byte form never needs more than 3 bits in its first byte.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

// Requires pos < text.size(), since the lead byte is read before any bounds check; every caller's
// loop keeps this.
bool DecodeUtf8(std::string_view text, std::size_t& pos, char32_t& cp)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char c = byte(pos);
    std::size_t len = 0;
    char32_t min = 0;
    if (c < 0x80) {
        cp = c;
        ++pos;
        return true;
    } else if (c >= 0xC2 && c <= 0xDF) {
        len = 2; cp = c & 0x1F; min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3; cp = c & 0x0F; min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4; cp = c & 0x07; min = 0x10000;
    } else {
        return false;
    }
    if (text.size() - pos < len) {
        return false;
    }
    for (std::size_t i = 1; i < len; ++i) {
        const unsigned char cc = byte(pos + i);
        if ((cc & 0xC0) != 0x80) {
            return false;
        }
        // Example: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9, which passes the check below because
        // 0xE9 >= 0x80.
        cp = (cp << 6) | (cc & 0x3F);
    }
    // min rejects overlong forms that the lead-byte test cannot see, such as E0 80 80, which
    // decodes to 0.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return false;
    }
    pos += len;
    return true;
}

void AppendUtf8CodePoint(std::string& out, char32_t cp)
{
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        cp = 0xFFFD;
    }
    AppendUtf8(out, cp);
}

bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string Win1252ToUtf8(std::string_view text)
{
    // Names and equations are mostly ASCII, which stays as it is.
    if (IsAscii(text))
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        AppendUtf8(out, ByteToCodePoint(static_cast<unsigned char>(c)));
    }
    return out;
}

bool Utf8ToWin1252(std::string_view text, std::string& out)
{
    out.clear();
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t cp = 0;
        char c = 0;
        if (!DecodeUtf8(text, pos, cp) || !CodePointToByte(cp, c)) {
            return false;
        }
        out += c;
    }
    return true;
}

std::string Utf8ToWin1252Lossy(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t cp = 0;
        char c = '?';
        if (!DecodeUtf8(text, pos, cp)) {
            // DecodeUtf8 leaves pos unchanged on failure, so without this step the loop would
            // never end.
            ++pos; // one "?" per byte that starts no valid sequence
        } else if (!CodePointToByte(cp, c)) {
            c = '?';
        }
        out += c;
    }
    return out;
}

std::string SanitizeUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        char32_t cp = 0;
        if (DecodeUtf8(text, pos, cp)) {
            out.append(text.substr(start, pos - start));
        } else {
            // A truncated sequence such as a final E2 82 yields one "?" per byte, because each
            // byte is tried again as a lead.
            out += '?';
            ++pos;
        }
    }
    return out;
}

} // namespace platform
