/*
 * Saves and loads an optional section of name pairs behind a marker string and turns model names
 * into display text: the recorded original when there is one, otherwise the name converted from
 * Windows-1252 to UTF-8. Loading is all or nothing: a missing marker, an implausible count or any
 * read error leaves the list empty.
 */
#include "model/Originalnamen.h"

#include "platform/ObjectStream.h"
#include "platform/Win1252.h"

namespace vorlenz {

void SpeichereOriginalnamen(const TOriginalnamen& Namen, platform::TWriter& Writer)
{
    // An empty list writes not even the marker, which LadeOriginalnamen reads back as an empty
    // list.
    if (Namen.empty())
        return;
    Writer.WriteString(OriginalnamenKennung);
    Writer.WriteInteger(static_cast<std::int32_t>(Namen.size()));
    for (const TOriginalname& n : Namen) {
        Writer.WriteString(n.Name);
        Writer.WriteUtf8String(n.Original);
    }
}

void LadeOriginalnamen(TOriginalnamen& Namen, platform::TReader& Reader)
{
    Namen.clear();
    try {
        if (Reader.Remaining() == 0 || Reader.ReadString() != OriginalnamenKennung)
            return;
        const std::int32_t n = Reader.ReadInteger();
        // Every pair takes at least four bytes, so the rest of the file bounds the count.
        if (n < 0 || static_cast<std::size_t>(n) > Reader.Remaining() / 4)
            return;
        // Read into a local list so that a failure part way leaves Namen empty rather than
        // partial.
        TOriginalnamen gelesen;
        for (std::int32_t i = 0; i < n; ++i) {
            TOriginalname e;
            e.Name = Reader.ReadString();
            e.Original = Reader.ReadUtf8String();
            gelesen.push_back(std::move(e));
        }
        Namen = std::move(gelesen);
    } catch (const platform::EReadError&) {
        Namen.clear();
    }
}

// Builds a fresh map on every call; reuse a TAnzeigeNamen for many names.
std::string AnzeigeName(const TOriginalnamen& Namen, const std::string& Name) { return TAnzeigeNamen(Namen)(Name); }

TAnzeigeNamen::TAnzeigeNamen(const TOriginalnamen& Namen)
{
    Original_.reserve(Namen.size());
    for (const TOriginalname& n : Namen)
        Original_.emplace(n.Name, &n.Original); // the first of equal names, as AnzeigeName finds it
}

std::string TAnzeigeNamen::operator()(const std::string& Name) const
{
    if (Original_.empty())
        return platform::Win1252ToUtf8(Name);
    const auto it = Original_.find(Name);
    return it != Original_.end() ? *it->second : platform::Win1252ToUtf8(Name);
}

} // namespace vorlenz
