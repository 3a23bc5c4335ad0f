// The entry of the picture module: the table of its commands, looked up by vorlenz-cli.

#include "cli/qt/Befehle.h"

namespace {

const vorlenz::cli::TBildBefehle Befehle{vorlenz::cli::BildModulSchnittstelle, &vorlenz::cli::ZeichneModell,
                                         &vorlenz::cli::ZeichneDiagramm};

} // namespace

extern "C" __attribute__((visibility("default"))) const vorlenz::cli::TBildBefehle* vorlenz_cli_bildbefehle()
{
    return &Befehle;
}
