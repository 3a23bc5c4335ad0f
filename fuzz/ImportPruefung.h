#pragma once
// What both import fuzz targets check: any bytes as a model of another tool either end with a
// message and an empty model, or build a model whose every equation compiles (the import checks
// that itself) and that exports again.

#include "exchange/Export.h"
#include "exchange/Import.h"
#include "model/ObjektListe.h"
#include "platform/Messages.h"
#include "platform/NullCanvas.h"
#include "simulation/NumerikSettings.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace fuzz {

class Stumm : public platform::MessageService {
public:
    platform::TModalResult MessageDlg(const std::string&, platform::TMsgDlgType, platform::TMsgDlgButtons) override
    {
        std::abort(); // building an imported model must never need a message box
    }
    void SystemMessageBox(const std::string&, const std::string&) override { std::abort(); }
};

} // namespace fuzz

// Imports the bytes as a model of `format` and checks the outcome; aborts on a broken promise.
inline int PruefeImport(const std::uint8_t* data, std::size_t size, vorlenz::exchange::TFormat format)
{
    platform::NullCanvas canvas;
    fuzz::Stumm meldungen;
    vorlenz::tObjektListe liste(canvas, meldungen);
    vorlenz::NumerikSettings numerik;
    vorlenz::exchange::TImport import;
    std::string fehler;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!vorlenz::exchange::ImportiereText(text, format, liste, numerik, import, fehler)) {
        if (liste.Count() != 0 || fehler.empty())
            std::abort();
        return 0;
    }
    std::string xml;
    if (!vorlenz::exchange::ExportiereXmile(liste, numerik, import.Namen, "f", xml, fehler))
        std::abort();
    return 0;
}
