/*
 * Melde marks the model changed and calls every change follower with the kind of change; state
 * followers hear only the switch from unchanged to changed and every SetzeUnveraendert. Both lists
 * draw numbers from one counter, so Beende can remove a number from both.
 */
#include "model/Aenderungen.h"

#include <algorithm>

namespace vorlenz {

void TModellAenderungen::Melde(TAenderung art)
{
    const bool warUnveraendert = Stand == TModellStand::Unveraendert;
    Stand = TModellStand::Geaendert;
    if (warUnveraendert)
        MeldeStand();
    // A copy, so that a follower may end its own or another's following while being called.
    const auto folger = AenderungsFolger;
    for (const auto& f : folger)
        f.Aufruf(art);
}

void TModellAenderungen::SetzeUnveraendert()
{
    Stand = TModellStand::Unveraendert;
    MeldeStand();
}

int TModellAenderungen::FolgeAenderungen(Folger folger)
{
    // The pre-increment makes the first number 1.
    AenderungsFolger.push_back({++LetzteNummer, std::move(folger)});
    return LetzteNummer;
}

int TModellAenderungen::FolgeStand(StandFolger folger)
{
    StandFolgerListe.push_back({++LetzteNummer, std::move(folger)});
    return LetzteNummer;
}

void TModellAenderungen::Beende(int folgerNummer)
{
    auto gleich = [folgerNummer](const auto& e) { return e.Nummer == folgerNummer; };
    std::erase_if(AenderungsFolger, gleich);
    std::erase_if(StandFolgerListe, gleich);
}

void TModellAenderungen::MeldeStand()
{
    const auto folger = StandFolgerListe;
    for (const auto& f : folger)
        f.Aufruf(Stand);
}

} // namespace vorlenz
