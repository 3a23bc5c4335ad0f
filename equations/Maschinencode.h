#pragma once
// A pass program (Durchgang.h) translated to x86-64 machine code: every instruction becomes the
// scalar double operations it stands for, in the same order and rounded one by one (no
// reassociation, no fused multiply-add), the stack of the instruction loop lives in registers,
// and the built-in functions are called as the instruction loop calls them, with their side
// effects in the same order. It gives up at exactly the points where the program gives up, so a
// caller continues with the same object-by-object recovery and gets the same messages and bits.
//
// Where it cannot be had (another processor, a build without the code generator, executable
// memory refused, the environment variable VORLENZ_JIT=0, an instruction it does not translate,
// a stack deeper than its registers), Baue returns false and the caller keeps the program.

#include <cstddef>
#include <memory>

namespace vorlenz {

class TDurchgang;
class TParser;

class TMaschinendurchgang {
public:
    TMaschinendurchgang();
    ~TMaschinendurchgang();
    TMaschinendurchgang(const TMaschinendurchgang&) = delete;
    TMaschinendurchgang& operator=(const TMaschinendurchgang&) = delete;

    // Whether this build and processor translate at all and the environment allows it.
    static bool Verfuegbar();

    // Translates D for evaluation with P; D's targets and operands, the codes it came from and P
    // must stay in place while the translation is used. False: use D itself.
    bool Baue(const TDurchgang& D, TParser& P);

    // As TDurchgang::Rechne: the index of the object that gave up, or the number of objects.
    std::size_t Rechne(TParser& P);

    // The bytes of machine code and its numbers; 0 without a translation.
    std::size_t Groesse() const;

private:
    struct TCode;
    std::unique_ptr<TCode> Code_;
};

} // namespace vorlenz
