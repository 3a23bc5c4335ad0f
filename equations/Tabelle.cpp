#include "equations/Tabelle.h"

namespace vorlenz {

double TabellenWert(const TPunktListe& Punkte, double X)
{
    // A table without points cannot come from the editor, only from a damaged file; it must not
    // fail, so it reads as the constant 0.
    if (Punkte.empty())
        return 0.0;
    const std::size_t n = Punkte.size();
    std::size_t i = 0;
    while (i < n && !(Punkte[i].X > X))
        ++i;
    if (i == n)
        i = n - 1;
    if (i == 0)
        return Punkte[0].Y;
    if (X > Punkte[n - 1].X)
        return Punkte[n - 1].Y;
    const TPunkt& A = Punkte[i - 1];
    const TPunkt& B = Punkte[i];
    const double Nenner = A.X - B.X;
    // Only when the last two points share their x and X equals it; the last point wins.
    if (Nenner == 0.0)
        return Punkte[n - 1].Y;
    return A.Y + (X - A.X) * (A.Y - B.Y) / Nenner;
}

} // namespace vorlenz
