#pragma once
// The model information: a free descriptive text that belongs to the model and travels at the
// end of its file. Lines are kept as UTF-8 so that no character the user typed is lost; the file
// stores a line with characters outside ASCII as a UTF-8 string.

#include <string>
#include <vector>

namespace platform {
class TWriter;
class TReader;
} // namespace platform

namespace vorlenz {

class ModellInfo {
public:
    // The lines, UTF-8, without line-break characters.
    std::vector<std::string> Zeilen;

    void Leere() { Zeilen.clear(); }

    // Sets the lines from one text; "\r\n", "\n" and "\r" separate lines. An empty text has no lines.
    void SetzeText(const std::string& utf8Text);
    // The lines joined with "\n".
    std::string Text() const;

    // The number of lines as a tagged float, then each line as a tagged string.
    void Speichere(platform::TWriter& writer) const;

    // Empties the lines, then reads the count (a float, rounded to the nearest integer) and that
    // many strings. A read error ends the block quietly and keeps the lines read so far, so a file
    // that ends after the numerical settings still loads. Never throws.
    void Lade(platform::TReader& reader);
};

} // namespace vorlenz
