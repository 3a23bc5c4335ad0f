#pragma once
// Copying and pasting model objects. What is copied is a small model of its own, written in the
// object section of the model file, so that it travels between models and between two running
// programs and is read back with all the checks a file gets.

#include "platform/Types.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorlenz {

class tObjektListe;

using TAblage = std::vector<std::uint8_t>;

// The selected stocks, values and flows of `liste` with the clouds of those flows and the
// influence arrows whose both ends are copied. A flow whose stock is not copied gets a cloud in
// the stock's place. Empty when nothing of that kind is selected.
TAblage KopiereAuswahl(tObjektListe& liste);

// Distance of pasted objects from the originals when no point is given.
inline constexpr int EinfuegeVersatz = 20;
// Closest that a pasted object's centre comes to the left and top edges of the drawing area.
inline constexpr int EinfuegeRand = 20;

// Appends the objects of `ablage` to `liste`, selected, with nothing else selected. A name the
// model already has (letter case of A-Z aside) gets a digit suffix, and equations among the pasted
// objects follow the new names. The objects land EinfuegeVersatz pixels right of and below where
// they were copied, or centred on `punkt`; never nearer the edges than EinfuegeRand. Returns the
// number of objects added: 0 for an empty or unreadable `ablage`, which changes nothing.
int FuegeEin(tObjektListe& liste, const TAblage& ablage, std::optional<platform::TPoint> punkt = std::nullopt);

// `name` made unique with a digit suffix: trailing digits are replaced by the smallest number
// from 1 on that gives a name `vergeben` does not know; cut so that it stays within the
// name length. `name` itself when it is free.
std::string FreierName(const std::string& name, const std::function<bool(const std::string&)>& vergeben);

} // namespace vorlenz
