#include "cli/BildModul.h"

#include "platform/DataFolder.h"

#include <dlfcn.h>

#include <filesystem>
#include <ostream>
#include <system_error>

#ifndef VORLENZ_CLI_MODULE_NAME
#define VORLENZ_CLI_MODULE_NAME "vorlenz-cli-pictures.so"
#endif
#ifndef VORLENZ_CLI_MODULE_INSTALLED_DIR
#define VORLENZ_CLI_MODULE_INSTALLED_DIR "../lib/vorlenz"
#endif

namespace vorlenz::cli {

const TBildBefehle* LadeBildModul(std::ostream& err)
{
    const std::string meldung = "vorlenz-cli: Das Zeichenmodul kann nicht geladen werden! ";
    // Relative to the executable only, so that neither the environment nor the working folder
    // decides which code runs; the build folder keeps the module beside the tool.
    const std::filesystem::path ordner = platform::ExecutableFolder();
    if (ordner.empty()) {
        err << meldung << "Der Ordner des Programms ist unbekannt.\n";
        return nullptr;
    }
    const std::filesystem::path kandidaten[] = {
        ordner / VORLENZ_CLI_MODULE_NAME,
        (ordner / VORLENZ_CLI_MODULE_INSTALLED_DIR / VORLENZ_CLI_MODULE_NAME).lexically_normal(),
    };
    for (const auto& pfad : kandidaten) {
        std::error_code fehler;
        if (!std::filesystem::exists(pfad, fehler))
            continue;
        void* modul = ::dlopen(pfad.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!modul) {
            err << meldung << ::dlerror() << '\n';
            return nullptr;
        }
        // The module stays loaded until the process ends: Qt's objects live that long.
        auto einstieg = reinterpret_cast<TBildModulEinstieg>(::dlsym(modul, BildModulEinstieg));
        const TBildBefehle* befehle = einstieg ? einstieg() : nullptr;
        if (!befehle || befehle->Schnittstelle != BildModulSchnittstelle) {
            err << meldung << pfad.string() << " gehört zu einer anderen Version von vorlenz-cli.\n";
            return nullptr;
        }
        return befehle;
    }
    err << meldung << "Es liegt weder in " << kandidaten[0].parent_path().string() << " noch in "
        << kandidaten[1].parent_path().string() << ".\n";
    return nullptr;
}

} // namespace vorlenz::cli

namespace vorlenz::cli {
namespace {

void SchreibeMeldung(void* kontext, const char* text, std::size_t laenge)
{
    static_cast<std::ostream*>(kontext)->write(text, static_cast<std::streamsize>(laenge));
}

} // namespace

TMeldungsziel MeldungenNach(std::ostream& err)
{
    return {&SchreibeMeldung, &err};
}

} // namespace vorlenz::cli
