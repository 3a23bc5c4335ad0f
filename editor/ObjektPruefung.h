#pragma once
// What the object dialog decides, free of any window: its caption, the names an equation may use,
// whether the table-function button shows, and the checks when the user presses OK (name rules,
// every input used, a test compile, carrying a new name into the equations that use the old one).
//
// The dialog (editor/ui/ObjektDialog) shows the texts; this class holds the object being edited and
// talks to the parser and the message service. Model text is Windows-1252; the texts typed in the
// dialog arrive as UTF-8 and a character Windows-1252 cannot hold is refused, never changed.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class MessageService;
}

namespace vorlenz {

class tObjektListe;
class TParser;
class TSimuObjekt;

inline constexpr const char* TextEingaengeVerwenden = "Es müssen alle Eingänge verwendet werden!";

// Refusal of an equation longer than a model text holds; `laenge` is its length in characters.
std::string TextGleichungZuLang(std::size_t laenge);
// Characters the equation field still holds (negative: that many too many), for a text as typed
// (UTF-8), and the line the dialog shows for it.
int FreieZeichen(std::string_view gleichungUtf8);
std::string TextFreieZeichen(int frei);

// Refusal of a character that a model text cannot hold; `zeichen` is the character as UTF-8.
std::string TextZeichenImNamen(const std::string& zeichen);
std::string TextZeichenInGleichung(const std::string& zeichen);

// The caption for the object's kind (UTF-8); empty for a kind that has none (a cloud).
std::string ObjektDialogTitel(const TSimuObjekt& objekt);

// The objects whose names the equation of `objekt` may use, in the order the input list shows
// them: for a stock every value without inputs in list order; for a value or a flow the sources of
// its input arrows, stocks first, then the others, each group in input order; nothing otherwise.
std::vector<TSimuObjekt*> ObjektEingaenge(const TSimuObjekt& objekt, const tObjektListe& liste);

// The table-function button shows for a value with at most one input.
bool TabellenKnopfSichtbar(const TSimuObjekt& objekt);

// The name rules for renaming `objekt` to `name` (Windows-1252, already cut to 32 characters), as
// PruefeNeuenNamen gives them. A refusal shows its message (error, OK) and returns false.
bool PruefeNamen(const TSimuObjekt& objekt, const std::string& name, const tObjektListe& liste,
                 platform::MessageService& messages);

// Raises a-z only, the comparison the input check uses.
std::string AsciiGross(std::string_view text);

// After `objekt` was renamed from `alt` to `neu`: every object one of its arrows leads to gets the
// old name replaced in its equation (ErsetzeNamen); where that fails its Definiert is cleared, as
// the equation still names the old name. Each target is treated once, however many arrows lead
// there.
void UebertrageNamen(TSimuObjekt& objekt, const std::string& alt, const std::string& neu);

// Position of the first character of a UTF-8 text that Windows-1252 cannot hold, counted in UTF-16
// units (as an edit field counts), with its length in bytes; npos when there is none.
struct TZeichenFund {
    std::size_t Utf16Position = std::string::npos;
    std::string Zeichen; // UTF-8
};
TZeichenFund FindeFremdesZeichen(std::string_view utf8);

// Outcome of the OK checks.
struct TPruefErgebnis {
    // The dialog may close: the object holds the new name and equation (or was an arrow).
    bool Schliessen = false;
    // When >= 0 the equation field gets the focus with its characters AuswahlAnfang up to Auswahl
    // selected (counted from 0, in UTF-16 units as the field counts).
    int Auswahl = -1;
    int AuswahlAnfang = 0;
};

class TObjektPruefung {
public:
    // All three must outlive the checker.
    TObjektPruefung(tObjektListe& objekte, TParser& parser, platform::MessageService& messages);

    // The object to edit; it belongs to the object list. nullptr: none.
    void SetzeObjekt(TSimuObjekt* objekt);
    TSimuObjekt* Objekt() const { return Objekt_; }

    // Activation: declares the names of the input list to the parser (after clearing what was
    // declared before) and returns the objects for the list.
    std::vector<TSimuObjekt*> Aktiviere();

    // The checks of OK with the name and equation as typed (UTF-8). Every refusal has shown its
    // message and leaves the object's Definiert cleared.
    TPruefErgebnis PruefeOk(const std::string& nameUtf8, const std::string& gleichungUtf8);
    // Cancel: the object is as it was before, its Definiert included, whatever OK refused meanwhile.
    void Abbrechen();

    // What OK read last (Windows-1252): the name cut to 32 characters and the equation.
    std::string EingabeName;
    std::string EingabeText;

private:
    TPruefErgebnis Ablehnen(const std::string& text, int auswahl = -1, int anfang = 0);
    bool AlleEingaengeVerwendet() const;
    bool UnveraendertBestaetigt() const;
    TPruefErgebnis Uebersetze();
    void Speichere();

    tObjektListe& Objekte_;
    TParser& Parser_;
    platform::MessageService& Messages_;
    TSimuObjekt* Objekt_ = nullptr;
    // The object's state when it was handed over.
    bool DefiniertVorher_ = false;
    std::string GleichungVorher_;
};

} // namespace vorlenz
