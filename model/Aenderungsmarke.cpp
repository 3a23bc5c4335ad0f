#include "model/Aenderungsmarke.h"

#include <algorithm>

namespace vorlenz {

void TAenderungsmarke::Setze(TMarke marke)
{
    Marke = marke;
    // A copy, so that a follower may end its own or another's following while being called.
    const auto folger = FolgerListe;
    for (const auto& f : folger)
        f.Aufruf(Marke);
}

int TAenderungsmarke::Folge(Folger folger)
{
    FolgerListe.push_back({++LetzteNummer, std::move(folger)});
    return LetzteNummer;
}

void TAenderungsmarke::Beende(int folgerNummer)
{
    std::erase_if(FolgerListe, [folgerNummer](const Eintrag& e) { return e.Nummer == folgerNummer; });
}

} // namespace vorlenz
