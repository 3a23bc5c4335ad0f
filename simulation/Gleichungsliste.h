#pragma once
// The equations listing: the model as text, one line per difference equation, start value, flow,
// parameter and intermediate value, under four headings. The listing window shows these lines;
// vorlenz-cli prints them.
//
// Line texts are Windows-1252 bytes like the names and equations they are made of (the headings
// too), so the caller converts each line once for display.

#include <string>
#include <vector>

namespace vorlenz {

class tObjektListe;
class TSimuObjekt;

struct TGleichungsZeile {
    std::string Text;
    // The object the line stands for; nullptr for headings, spacers and a stock's difference
    // equation.
    TSimuObjekt* Objekt = nullptr;
};

// The listing of the model in list order.
std::vector<TGleichungsZeile> ErstelleGleichungsliste(const tObjektListe& Liste);

// The line of one object as the listing shows it: for a stock its start-value line, for a flow or
// value "      name = text". Used to rebuild a line after its object was edited.
std::string ObjektZeile(const TSimuObjekt& Objekt);

// A stock's difference equation line, e.g. "      Bestand.neu = Bestand.alt + dt*(Zu-Ab)".
std::string DifferenzenZeile(const TSimuObjekt& Bestand);

} // namespace vorlenz
