// libFuzzer target: any bytes as a model file. A file either fails with the read error or loads a
// model that is consistent: it saves, the saved bytes load again and save to the same bytes, and
// it draws and deletes without an internal error.
//
// Build (clang):
//   CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DVORLENZ_FUZZ=ON -DVORLENZ_WITH_UI=OFF \
//     -DVORLENZ_BENCHMARKS=OFF -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined
//   cmake --build build-fuzz --target fuzz_model_reader
//   build-fuzz/fuzz_model_reader -max_total_time=60 CORPUS_DIR tests/data/golden

#include "app/FileCommands.h"
#include "model/ObjektListe.h"
#include "model/SimuObjekt.h"
#include "platform/Canvas.h"
#include "platform/Messages.h"
#include "platform/NullCanvas.h"
#include "platform/ObjectStream.h"
#include "simulation/NumerikSettings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// An internal error after a successful load means the reader let an inconsistent model through.
class InternerFehlerBricht : public platform::MessageService {
public:
    platform::TModalResult MessageDlg(const std::string&, platform::TMsgDlgType, platform::TMsgDlgButtons) override
    {
        return platform::TModalResult::mrOk;
    }
    void SystemMessageBox(const std::string& text, const std::string& caption) override
    {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        std::abort();
    }
};

std::vector<std::uint8_t> Speichere(vorlenz::tObjektListe& liste, const vorlenz::NumerikSettings& numerik,
                                    const std::vector<std::string>& info)
{
    platform::TWriter w;
    vorlenz::SchreibeModell(w, liste, numerik, info);
    return w.TakeBytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    platform::NullCanvas canvas;
    InternerFehlerBricht meldungen;
    vorlenz::tObjektListe liste(canvas, meldungen);
    vorlenz::NumerikSettings numerik;
    std::vector<std::string> info;
    platform::TReader reader(data, size);
    if (vorlenz::LeseModell(reader, liste, numerik, info) != vorlenz::TLadeFehler::Keiner)
        return 0;

    const std::vector<std::uint8_t> erst = Speichere(liste, numerik, info);
    vorlenz::tObjektListe wieder(canvas, meldungen);
    vorlenz::NumerikSettings numerik2;
    std::vector<std::string> info2;
    platform::TReader reader2(erst);
    if (vorlenz::LeseModell(reader2, wieder, numerik2, info2) != vorlenz::TLadeFehler::Keiner)
        std::abort();
    if (Speichere(wieder, numerik2, info2) != erst)
        std::abort();

    liste.ZeichneAlle();
    liste.MarkiereAlle();
    liste.LoescheMarkierte();
    if (!liste.Leer())
        std::abort();
    return 0;
}
