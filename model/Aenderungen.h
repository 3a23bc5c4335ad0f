#pragma once
// The one place through which every change of the model is reported: whatever changes objects,
// names, tables, the numerical settings or the model information calls Melde() once the change
// is made. That marks the model modified and tells everyone who follows changes (the window
// title, the recovery copy, the undo history) in the order they registered.

#include <functional>
#include <vector>

namespace vorlenz {

// What kind of change was made; followers may treat kinds differently (the undo history names its
// steps after them and does not record its own steps as new ones).
enum class TAenderung {
    Zeichnung,     // a gesture on the drawing area: object created, moved, arrow bent, flow drawn
    Name,          // a name changed in place on the drawing area
    Objekt,        // the object dialog took new values
    Tabelle,       // the table-function editor stored a table
    Loeschen,      // selected objects deleted (also "Ausschneiden")
    Einfuegen,     // objects pasted
    Numerik,       // numerical settings
    ModellInfo,    // model information text
    Rueckgaengig,  // undo or redo put an earlier state back
    Wiederhergestellt, // the model was loaded from a recovery copy after a crash
};

// Whether the model differs from what its file holds.
enum class TModellStand { Unveraendert, Geaendert };

class TModellAenderungen {
public:
    using Folger = std::function<void(TAenderung art)>;
    using StandFolger = std::function<void(TModellStand stand)>;

    // Reports a change that has been made to the model.
    void Melde(TAenderung art);

    // The model now matches its file (opened or saved) or is a new, empty one.
    void SetzeUnveraendert();

    bool Geaendert() const { return Stand == TModellStand::Geaendert; }
    TModellStand AktuellerStand() const { return Stand; }

    // `folger` is called after every reported change. The returned number ends the following
    // (Beende), which a follower that goes before the model must do.
    int FolgeAenderungen(Folger folger);
    // `folger` is called whenever the model becomes modified or unmodified (and after every
    // SetzeUnveraendert, since the model's file may have changed with it).
    int FolgeStand(StandFolger folger);
    void Beende(int folgerNummer);

private:
    void MeldeStand();

    template <class F>
    struct Eintrag {
        int Nummer;
        F Aufruf;
    };

    TModellStand Stand = TModellStand::Unveraendert;
    int LetzteNummer = 0;
    std::vector<Eintrag<Folger>> AenderungsFolger;
    std::vector<Eintrag<StandFolger>> StandFolgerListe;
};

} // namespace vorlenz
