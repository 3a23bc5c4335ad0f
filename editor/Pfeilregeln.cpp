/*
 * Checks a proposed influence arrow in a fixed order (source is a variable, target is a variable,
 * the two differ, no arrow already runs from source to target), so only the first broken rule is
 * reported. TextPfeilBefund turns that finding into the message the editor shows.
 */
#include "editor/Pfeilregeln.h"

#include "model/ObjektListe.h"
#include "model/SimuObjekt.h"

namespace vorlenz {

namespace {

// Stocks, flows and values are the model variables.
bool IstVariable(const TSimuObjekt& o)
{
    // Art above zero is the test for a variable, used alike for the start and the end of an arrow.
    return o.Art > 0;
}

bool PfeilVorhanden(const TSimuObjekt& quelle, const TSimuObjekt& ziel, const tObjektListe& liste)
{
    // Scans the whole list on every check. Only an arrow in the same direction counts, so an arrow
    // ziel to quelle does not stop quelle to ziel.
    for (std::int32_t i = 0; i < liste.Count(); ++i)
        if (auto* a = dynamic_cast<const TWirkPfeilObjekt*>(liste.HoleObjekt(i)); a && a->Quelle == &quelle &&
                                                                                  a->Ziel == &ziel)
            return true;
    return false;
}

} // namespace

TPfeilBefund PruefePfeilAnfang(const TSimuObjekt& quelle)
{
    return IstVariable(quelle) ? TPfeilBefund::Erlaubt : TPfeilBefund::QuelleOhneWert;
}

TPfeilBefund PruefeNeuenPfeil(const TSimuObjekt& quelle, const TSimuObjekt& ziel, const tObjektListe& liste)
{
    if (!IstVariable(quelle))
        return TPfeilBefund::QuelleOhneWert;
    if (!IstVariable(ziel))
        return TPfeilBefund::ZielOhneGleichung;
    // Compares addresses: two distinct objects with equal names still pass this step.
    if (&quelle == &ziel)
        return TPfeilBefund::AufSichSelbst;
    if (PfeilVorhanden(quelle, ziel, liste))
        return TPfeilBefund::Doppelt;
    return TPfeilBefund::Erlaubt;
}

std::string TextPfeilBefund(TPfeilBefund befund)
{
    const char* grund = nullptr;
    switch (befund) {
    case TPfeilBefund::Erlaubt: return {};
    case TPfeilBefund::QuelleOhneWert:
        grund = "Ein Wirkungspfeil geht von einem Zustand, einer Zustandsänderung oder einem Parameter aus.";
        break;
    case TPfeilBefund::ZielOhneGleichung:
        grund = "Ein Wirkungspfeil führt zu einem Zustand, einer Zustandsänderung oder einem Parameter.";
        break;
    case TPfeilBefund::AufSichSelbst:
        grund = "Ein Wirkungspfeil kann nicht zu dem Objekt zurückführen, von dem er ausgeht.";
        break;
    case TPfeilBefund::Doppelt:
        grund = "Zwischen diesen beiden Objekten gibt es schon einen Wirkungspfeil.";
        break;
    }
    // Every refusal gets the same second sentence after "\n\r", so the message states both the
    // rule and that nothing was added.
    return std::string(grund) + "\n\rDer Wirkungspfeil wurde nicht angelegt.";
}

} // namespace vorlenz
