#pragma once
// An evaluation pass as a few loops instead of one dispatch per equation.
//
// Large models repeat the same few equation shapes many times (a population model per region, a
// chain of stages). When every equation of a pass is a single operation on leaves (see
// TEinfacheForm) and none reads a value the pass computes at or after its own place, the pass can
// be evaluated level by level: the equations that depend only on stocks first, then those that
// read only those, and so on. Within a level, the equations of one shape form a group whose
// results lie side by side in the run's value array and are computed by one loop over two doubles
// at a time. Operands that lie side by side in the same order are read in place, others are
// gathered first.
//
// The groups compute the same bits as the pass in its own order. They do not reproduce its
// errors: when a group meets a result (or a divisor) that is not finite, Rechne returns false and
// the caller evaluates the whole pass again in its own order, which then finds the first error
// as it always did. The equations taken here call no function and have no side effect, so
// evaluating them twice gives the same results.
//
// Use:
//   TGruppendurchgang G;
//   if (G.Analysiere(Codes, AnzahlBestaende, Quelle)) {
//       lay the run's array out by G.Lage(); G.Baue(W);
//       per pass: if (!G.Rechne()) -> evaluate the pass the exact way
//   }

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vorlenz {

class TCode;

class TGruppendurchgang {
public:
    TGruppendurchgang();
    ~TGruppendurchgang();
    // A copy is analysed like the original; it computes nothing before its own Baue.
    TGruppendurchgang(const TGruppendurchgang&);
    TGruppendurchgang& operator=(const TGruppendurchgang&) = delete;

    // Objects are numbered 0 .. r-1 for the codes of the pass (in their evaluation order) and
    // r .. r+m-1 for the m stocks. Quelle gives the object an operand address belongs to, or -1
    // for an address outside the run (a constant such as DT or the time). False when the pass
    // cannot be run in groups.
    bool Analysiere(const std::vector<const TCode*>& Codes, std::size_t AnzahlBestaende,
                    const std::function<std::ptrdiff_t(const double*)>& Quelle);

    // After Analysiere: the slot of every object in the run's array. The results of the pass come
    // first (slots 0 .. r-1), group after group, then the stocks (r .. r+m-1), ordered so that the
    // groups find as many operands as possible side by side.
    const std::vector<std::uint32_t>& Lage() const { return Lage_; }

    // Builds the loops over W, which holds the objects at the slots of Lage() and must stay in
    // place while Rechne is used. Operands outside the run are read where Aussen says (empty: at
    // their own address).
    void Baue(double* W, const std::function<const double*(const double*)>& Aussen = {});

    // The code with index i (a plain number) stores Wert from now on; false, and nothing
    // changed, for any other code.
    bool SetzeZahl(std::size_t i, double Wert);

    // One pass. False when some result or divisor was not finite; the slots of the pass then hold
    // partial results.
    bool Rechne();

private:
    struct TGruppe;
    std::vector<TGruppe> Gruppen_;
    std::vector<std::uint32_t> Lage_;
    std::vector<std::ptrdiff_t> OperandA_, OperandB_; // object ids per code, -1: none or outside
    std::vector<const double*> AdresseA_, AdresseB_; // the original addresses
    std::size_t AnzahlCodes_ = 0;
};

} // namespace vorlenz
