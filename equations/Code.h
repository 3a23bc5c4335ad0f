#pragma once
// The compiled form of one equation. Model objects hold it by value in `Code` and `StartCode`;
// its layout is private to the equation engine (see equations/Parser.h for compiling and
// evaluating). A code is evaluated by the parser that compiled it and must not outlive it.

#include <memory>
#include <vector>

namespace vorlenz {

namespace detail {
struct TProgramm;
}
struct TEinfacheForm;
struct TVerzoegerung;

class TCode {
public:
    TCode() noexcept;
    ~TCode();
    TCode(TCode&& Anderer) noexcept;
    TCode& operator=(TCode&& Anderer) noexcept;
    TCode(const TCode&) = delete;
    TCode& operator=(const TCode&) = delete;

    // True when no compiled equation is held (default state, after a failed compilation, or
    // after Loesche).
    bool Leer() const noexcept { return !Programm; }
    explicit operator bool() const noexcept { return !Leer(); }

    // Releases the compiled form. The point and history lists it refers to are not touched:
    // they belong to model objects.
    void Loesche() noexcept;

private:
    friend class TParser;
    friend class TDurchgang;
    friend bool EinfacheForm(const TCode& C, TEinfacheForm& F);
    friend void Verzoegerungen(const TCode& C, std::vector<TVerzoegerung>& Ziel);
    friend void GeleseneWerte(const TCode& C, std::vector<const double*>& Ziel);
    explicit TCode(std::unique_ptr<detail::TProgramm> P) noexcept;
    std::unique_ptr<detail::TProgramm> Programm;
};

// Appends the addresses of the variables C reads (none for an empty code) to Ziel, in the order
// they appear, repeated where they repeat.
void GeleseneWerte(const TCode& C, std::vector<const double*>& Ziel);

} // namespace vorlenz
