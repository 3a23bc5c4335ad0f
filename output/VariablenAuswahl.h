#pragma once
// The behaviour shared by the three variable selection dialogs of the output windows (time
// diagram, phase diagram, table): a source list of the model's variable names, a destination
// list of the chosen ones in order, four move buttons with their enabled states, the limit on the
// number of chosen names and the check when the dialog is closed with OK.
//
// The Qt dialogs only mirror these two lists and forward the button presses, so every rule of the
// family can be tested without a window.

#include <cstddef>
#include <string>
#include <vector>

namespace platform {
class MessageService;
}

namespace vorlenz {

class tObjektListe;

enum class TAuswahlArt {
    Zeitkurve, // up to 4 names; a name that does not fit is reported
    Phasen,    // up to 2 names, silently; OK needs exactly 2
    Tabelle,   // no limit
};

namespace AuswahlText {
inline constexpr const char* NurVierGraphen = "Nur 4 Ausgabegraphen möglich!";
inline constexpr const char* GenauZwei = "Für Phasendiagramme müssen genau 2 Parameter ausgewählt werden!";
} // namespace AuswahlText

struct TAuswahlEintrag {
    std::string Name; // Windows-1252, as the model object's name
    bool Markiert = false;
};

using TAuswahlListe = std::vector<TAuswahlEintrag>;

enum class TAuswahlFokus { Quelle, Ziel };

class TVariablenAuswahl {
public:
    TVariablenAuswahl(TAuswahlArt art, platform::MessageService& meldungen);

    TAuswahlArt Art() const { return Art_; }
    // Most names the destination may hold; SIZE_MAX for the table dialog.
    std::size_t Grenze() const;

    TAuswahlListe SrcList;
    TAuswahlListe DstList;

    // Enabled states of ">", ">>", "<" and "<<".
    bool IncludeBtn = true;
    bool IncAllBtn = true;
    bool ExcludeBtn = false;
    bool ExAllBtn = false;

    // The list that last got the focus through a move.
    TAuswahlFokus Fokus = TAuswahlFokus::Quelle;

    // Empties both lists and offers the stocks, then the values and flows, each in model order;
    // selects the first source entry.
    void Fuelle(const tObjektListe& liste);

    // ">" and "<": move the selected entries, visiting the list from its end (so several entries
    // arrive in reverse order); ">" stops at the limit.
    void IncludeBtnClick();
    void ExcludeBtnClick();
    // ">>" and "<<": move every entry in order. Each of the four does nothing while its button is
    // disabled.
    void IncAllBtnClick();
    void ExAllBtnClick();

    void SetButtons();

    // The check of OK: false (after the message) when the dialog must stay open.
    bool PruefeSchliessen();

    // The destination's names in order.
    std::vector<std::string> ZielNamen() const;

private:
    void MoveSelected(TAuswahlListe& von, TAuswahlListe& nach, bool mitGrenze);
    void MoveAll(TAuswahlListe& von, TAuswahlListe& nach);
    static void SetItem(TAuswahlListe& liste, std::ptrdiff_t index);

    TAuswahlArt Art_;
    platform::MessageService& Meldungen;
};

} // namespace vorlenz
