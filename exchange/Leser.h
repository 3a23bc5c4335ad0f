#pragma once
// Readers of the two exchange formats into a TQuellModell. Neither trusts its input: every
// failure ends in a German message naming what could not be read, never in a crash.

#include "exchange/Quellmodell.h"

#include <string>
#include <string_view>

namespace vorlenz::exchange {

// The XML exchange format (.xmile, .stmx, .itmx). False and a message on failure.
bool LiesXmile(std::string_view Inhalt, TQuellModell& Modell, std::string& Fehler);

// The text model format (.mdl). False and a message on failure.
bool LiesMdl(std::string_view Inhalt, TQuellModell& Modell, std::string& Fehler);

} // namespace vorlenz::exchange
