#pragma once
// The names a model's variables had in the tool it was imported from. They travel behind the
// model information at the very end of the model file, where a reader that does not know them
// stops before: it reads the information's line count and lines and never looks further. A model
// without such names writes nothing there, so its file stays byte for byte as before.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {
class TReader;
class TWriter;
} // namespace platform

namespace vorlenz {

struct TOriginalname {
    std::string Name;     // the object's name (Windows-1252)
    std::string Original; // the name in the source tool (UTF-8)
    friend bool operator==(const TOriginalname&, const TOriginalname&) = default;
};

using TOriginalnamen = std::vector<TOriginalname>;

// The block's marker, a tagged string no older file holds at this place.
inline constexpr const char* OriginalnamenKennung = "VorlenzOriginalnamen1";

// Nothing for an empty table; otherwise the marker, the count and the pairs as tagged strings.
void SpeichereOriginalnamen(const TOriginalnamen& Namen, platform::TWriter& Writer);

// Reads the block if one follows; a file that ends, holds something else or breaks off inside
// the block leaves the table empty. Never throws a read error.
void LadeOriginalnamen(TOriginalnamen& Namen, platform::TReader& Reader);

// The original name of the object named Name, or Name itself (converted to UTF-8) when it has none.
std::string AnzeigeName(const TOriginalnamen& Namen, const std::string& Name);

// AnzeigeName for many names of one model: the table made once and looked up by name (an
// imported model of thousands of variables has as many original names). Namen must outlive it
// and stay unchanged.
class TAnzeigeNamen {
public:
    explicit TAnzeigeNamen(const TOriginalnamen& Namen);
    std::string operator()(const std::string& Name) const;

private:
    std::unordered_map<std::string_view, const std::string*> Original_;
};

} // namespace vorlenz
