// libFuzzer target: any bytes as a model of another tool (xmile); the checks are in
// ImportPruefung.h.
//
// Build as fuzz/model_reader.cpp describes, target fuzz_exchange_xmile; a start corpus is
// tests/data/interop.

#include "ImportPruefung.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return PruefeImport(data, size, vorlenz::exchange::TFormat::Xmile);
}
