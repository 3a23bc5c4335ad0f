#pragma once
// What a text must look like to be an object's name, and the replacement of an old name inside an
// equation when an object is renamed in the object dialog.
//
// Texts are Windows-1252 bytes, the encoding of model names.

#include <string>
#include <string_view>

namespace vorlenz {

class TSimuObjekt;

// A name begins with a letter (A-Z, a-z, Ä, Ö, Ü, ä, ö, ü, ß) and holds only such letters, the
// digits 0-9 and "_". The empty text is no name. No length limit and no reserved words.
bool IstGueltigerName(std::string_view text);

// The object's equation with the single occurrence of `alt` replaced by `neu` (cut to 255
// characters). Nothing is changed and false returned when `alt` does not occur exactly once; the
// search is a plain case-sensitive substring search that ignores identifier boundaries.
bool ErsetzeNamen(TSimuObjekt& objekt, const std::string& alt, const std::string& neu);
// The same rule on a plain text, for callers that hold the equation apart from its object.
bool ErsetzeNamen(std::string& gleichung, const std::string& alt, const std::string& neu);

// Messages of the name rules, shown by the callers as errors with an OK button.
inline constexpr const char* TextFehlerhafterName =
    "Fehlerhafter Name! Namen dürfen nur Buchstaben und Ziffern enthalten, keine Sonderzeichen und "
    "Leerzeichen.";
inline constexpr const char* TextNameVergeben = "Der Objektname ist bereits vergeben!";

} // namespace vorlenz
