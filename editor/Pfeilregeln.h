#pragma once
// Which influence arrows the editor draws: an arrow carries the value of one model variable into
// the equation of another, so it must run between two different stocks, flows or values and may
// not repeat an arrow already there. A model read from a file may hold arrows these rules refuse;
// it keeps them.

#include <string>

namespace vorlenz {

class tObjektListe;
class TSimuObjekt;

enum class TPfeilBefund { Erlaubt, QuelleOhneWert, ZielOhneGleichung, AufSichSelbst, Doppelt };

// Whether `quelle` can be the start of a new arrow (it has a value an equation can use).
TPfeilBefund PruefePfeilAnfang(const TSimuObjekt& quelle);
// Whether an arrow from `quelle` to `ziel` may be added to the model.
TPfeilBefund PruefeNeuenPfeil(const TSimuObjekt& quelle, const TSimuObjekt& ziel, const tObjektListe& liste);

// The message for a refusal (UTF-8); empty for Erlaubt.
std::string TextPfeilBefund(TPfeilBefund befund);

} // namespace vorlenz
