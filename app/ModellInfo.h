#pragma once
// The model information: a free descriptive text that belongs to the model and travels at the
// end of its file. Its lines are kept as UTF-8 (AppContext::ModellInfo) so that no character the
// user typed is lost; the file stores a line with characters outside ASCII as a UTF-8 string.

#include <string>
#include <vector>

namespace platform {
class TWriter;
class TReader;
} // namespace platform

namespace vorlenz {

// The number of lines as a tagged float, then each line as a tagged string.
void SpeichereModellInfo(const std::vector<std::string>& zeilen, platform::TWriter& writer);

// Empties the lines, then reads the count (a float, rounded to the nearest integer) and that many
// strings. A read error ends the block quietly and keeps the lines read so far, so a file that
// ends after the numerical settings still loads. Never throws a read error.
void LadeModellInfo(std::vector<std::string>& zeilen, platform::TReader& reader);

// Lines from one text; "\r\n", "\n" and "\r" end a line. A line break at the very end adds no
// empty line; an empty text has no lines.
std::vector<std::string> ZeilenAusText(const std::string& utf8Text);
// The lines joined with "\n".
std::string TextAusZeilen(const std::vector<std::string>& zeilen);

} // namespace vorlenz
