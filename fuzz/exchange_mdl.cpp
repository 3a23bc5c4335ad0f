// libFuzzer target: any bytes as a model of another tool (mdl); the checks are in
// ImportPruefung.h.
//
// Build as fuzz/model_reader.cpp describes, target fuzz_exchange_mdl; a start corpus is
// tests/data/interop.

#include "ImportPruefung.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return PruefeImport(data, size, vorlenz::exchange::TFormat::Mdl);
}
