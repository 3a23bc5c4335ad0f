#pragma once
// The modified mark of the model: whether it differs from what its file holds. Changes are
// reported through MeldeAenderung (app/Aenderungen.h), which records them for undo and sets this
// mark; saving, opening and a new model clear it. Whoever shows or protects unsaved work (the
// window title, the recovery copy) follows the mark here.

#include <functional>
#include <vector>

namespace vorlenz {

enum class TMarke { Unveraendert, Geaendert };

class TAenderungsmarke {
public:
    using Folger = std::function<void(TMarke marke)>;

    void SetzeGeaendert() { Setze(TMarke::Geaendert); }
    // Also after a save or an open that leaves the mark as it was: the model's file may have
    // changed, and followers show its name.
    void SetzeUnveraendert() { Setze(TMarke::Unveraendert); }
    void Setze(TMarke marke);

    bool Geaendert() const { return Marke == TMarke::Geaendert; }

    // `folger` is called after every setting of the mark. The returned number ends the following
    // (Beende), which a follower that goes before the model must do.
    int Folge(Folger folger);
    void Beende(int folgerNummer);

private:
    struct Eintrag {
        int Nummer;
        Folger Aufruf;
    };
    TMarke Marke = TMarke::Unveraendert;
    int LetzteNummer = 0;
    std::vector<Eintrag> FolgerListe;
};

} // namespace vorlenz
