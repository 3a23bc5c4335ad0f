#include "equations/Code.h"

#include "equations/CodeIntern.h"

namespace vorlenz {

TCode::TCode() noexcept = default;
TCode::~TCode() = default;
TCode::TCode(TCode&& Anderer) noexcept = default;
TCode& TCode::operator=(TCode&& Anderer) noexcept = default;
TCode::TCode(std::unique_ptr<detail::TProgramm> P) noexcept : Programm(std::move(P)) {}

void TCode::Loesche() noexcept { Programm.reset(); }

} // namespace vorlenz
