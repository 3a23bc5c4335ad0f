// libFuzzer target: any bytes as a model of another tool (xmile). The import either ends with a
// message and an empty model, or builds a model whose every equation compiles (the import checks
// that itself) and that exports again.
//
// Build as fuzz/model_reader.cpp describes, target fuzz_exchange_xmile; a start corpus is
// tests/data/interop.

#include "exchange/Export.h"
#include "exchange/Import.h"
#include "model/ObjektListe.h"
#include "platform/Messages.h"
#include "platform/NullCanvas.h"
#include "simulation/NumerikSettings.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

class Stumm : public platform::MessageService {
public:
    platform::TModalResult MessageDlg(const std::string&, platform::TMsgDlgType, platform::TMsgDlgButtons) override
    {
        std::abort(); // building an imported model must never need a message box
    }
    void SystemMessageBox(const std::string&, const std::string&) override { std::abort(); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    platform::NullCanvas canvas;
    Stumm meldungen;
    vorlenz::tObjektListe liste(canvas, meldungen);
    vorlenz::NumerikSettings numerik;
    vorlenz::exchange::TImport import;
    std::string fehler;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!vorlenz::exchange::ImportiereText(text, vorlenz::exchange::TFormat::Xmile, liste, numerik, import, fehler)) {
        if (liste.Count() != 0 || fehler.empty())
            std::abort();
        return 0;
    }
    std::string xml;
    if (!vorlenz::exchange::ExportiereXmile(liste, numerik, import.Namen, "f", xml, fehler))
        std::abort();
    return 0;
}
