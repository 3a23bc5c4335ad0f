#pragma once
// The built-in functions and constants of the equation language.

#include "equations/Parser.h"

namespace vorlenz {

// Registers the built-in set in its fixed order (each alias right after its main name), then
// PI and E. Called by the TParser constructor.
void RegistriereStandardfunktionen(TParser& P);

} // namespace vorlenz
