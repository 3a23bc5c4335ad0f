#pragma once
// What a text must look like to be an object's name, and the replacement of an old name inside an
// equation when an object is renamed in the object dialog.
//
// Texts are Windows-1252 bytes, the encoding of model names.

#include <string>
#include <string_view>

namespace vorlenz {

class tObjektListe;
class TSimuObjekt;

// A name begins with a letter (A-Z, a-z, Ä, Ö, Ü, ä, ö, ü, ß) and holds only such letters, the
// digits 0-9 and "_". The empty text is no name. No length limit and no reserved words.
bool IstGueltigerName(std::string_view text);

// Whether the equations read both texts as the same identifier: they fold a-z and ä, ö, ü.
bool GleicherBezeichner(std::string_view a, std::string_view b);

// Whether the text names one of the language's own constants or functions (Zeit, DT, PI, E, SIN,
// TABELLE, ...) in any letter case. An object of that name could never be reached by an equation.
bool IstEingebauterName(std::string_view name);

// Whether some object of the model has a name that the equations cannot tell from `name`.
bool NameBelegt(const tObjektListe& liste, std::string_view name);

// What the name rules say to giving `objekt` the name `name` (Windows-1252, cut to 32 characters).
enum class TNamensBefund { Gueltig, Fehlerhaft, Vergeben, Eingebaut };
// The current name kept exactly passes (a file may hold names refused today); any other must be
// valid, not taken by any object (the object itself included, so a change of letter case alone is
// refused) and not a name of the language itself.
TNamensBefund PruefeNeuenNamen(const TSimuObjekt& objekt, const std::string& name, const tObjektListe& liste);

// The message for a refusal (UTF-8); empty for Gueltig.
std::string TextNamensBefund(TNamensBefund befund, const std::string& name);

// The object's equation with the single occurrence of `alt` replaced by `neu`. Nothing is changed
// and false returned when `alt` does not occur exactly once, or when the result would not fit in
// 255 characters; the search is a plain case-sensitive substring search that ignores identifier
// boundaries.
bool ErsetzeNamen(TSimuObjekt& objekt, const std::string& alt, const std::string& neu);
// The same rule on a plain text, for callers that hold the equation apart from its object.
bool ErsetzeNamen(std::string& gleichung, const std::string& alt, const std::string& neu);

// Messages of the name rules, shown by the callers as errors with an OK button.
inline constexpr const char* TextFehlerhafterName =
    "Fehlerhafter Name! Namen dürfen nur Buchstaben und Ziffern enthalten, keine Sonderzeichen und "
    "Leerzeichen.";
inline constexpr const char* TextNameVergeben = "Der Objektname ist bereits vergeben!";
// `name` is Windows-1252; the text is UTF-8.
std::string TextEingebauterName(const std::string& name);

} // namespace vorlenz
