#pragma once
// The picture module's two commands, called through its table in Modul.cpp.

#include "cli/BildModul.h"

#include <iosfwd>

namespace vorlenz::cli {

int ZeichneModell(const TRenderAuftrag& auftrag, std::ostream& err);
int ZeichneDiagramm(const TPlotAuftrag& auftrag, std::ostream& err);

} // namespace vorlenz::cli
