#pragma once
// The table-function editor without a window: eleven points with equally spaced inputs whose
// outputs are set by clicking into a grid as percentages of the output range. The window
// (editor/ui/TabEditForm) shows the texts and forwards clicks and keys.
//
// While the window is open the table lives in the two row lists as text, formatted with two
// decimals and the decimal comma; storing reads them back.

#include <array>
#include <string>
#include <vector>

namespace platform {
class Canvas;
class MessageService;
} // namespace platform

namespace vorlenz {

class tObjektListe;
class TWertObjekt;

inline constexpr const char* TextFehlerhafteZahl =
    "Fehlerhafte Zahleneingabe im Textfeld.\n\rDezimalzahlen werden mit Komma eingegeben!";
// OK on a window whose value was deleted from the model meanwhile (the window is not modal when
// the object dialog opens it).
inline constexpr const char* TextWertNichtMehrDa =
    "Der Wert ist nicht mehr im Modell vorhanden.\n\rDie Tabelle wurde nicht gespeichert.";

inline constexpr int TabellenPunkte = 11;

class TTabEditKern {
public:
    // Both must outlive the editor.
    TTabEditKern(tObjektListe& objekte, platform::MessageService& messages);

    // Loads a value (it belongs to the object list).
    void SetzeObjekt(TWertObjekt& wert);
    TWertObjekt* Objekt() const { return Objekt_; }
    // Forgets the value, so that nothing is shown or stored until the next SetzeObjekt.
    void VergissObjekt() { Objekt_ = nullptr; }
    // Whether the value is still in the model, so storing into it is safe.
    bool ObjektVorhanden() const;

    // A number as the editor shows it: fixed, two decimals, decimal comma.
    static std::string Zahl(double wert);

    int Bildbreite() const { return 10 * Spaltenbreite; }
    int Bildhoehe() const { return 10 * Zeilenhoehe; }

    // FormPaint: white, then grid and curve, on a canvas of Bildbreite x Bildhoehe.
    void Zeichne(platform::Canvas& c) const;
    void ZeichneGitter(platform::Canvas& c) const;
    void ZeichneKurve(platform::Canvas& c) const;

    // A press at (x, y) of the picture sets the height of the nearest column; returns its index.
    int Klick(int x, int y);
    // Output row i from its height and the bounds read from the texts of y_min and y_max.
    bool AktualisiereAusgang(int i, const std::string& yMinText, const std::string& yMaxText);
    // Reads the four bounds in the order XMin, XMax, YMin, YMax and recomputes both lists. A text
    // that is no number shows the decimal-comma message; the bounds read before it keep their new
    // values and the lists stay as they were.
    bool CalculateAll(const std::string& xMinText, const std::string& xMaxText, const std::string& yMinText,
                      const std::string& yMaxText);

    // OK: the name (UTF-8, cut to 32 characters) must pass the name rules of the object dialog,
    // and a new name is carried into the equations that use the old one. Then the value gets the
    // table, the bounds, "Tabelle(" input ")" and Definiert, and the lists are emptied. Returns
    // whether the window may close: false, with the message shown, when the name is refused. A
    // value that is no longer in the model gets nothing; the message says so and the window closes.
    bool Speichere(const std::string& nameUtf8);

    // ---- state ----
    int Spaltenbreite = 28;
    int Zeilenhoehe = 23;
    // Height of each point in percent of the output range: 0 = YMin, 100 = YMax.
    std::array<int, TabellenPunkte> Hoehen{};
    double XMin = 0;
    double XMax = 10;
    double YMin = 0;
    double YMax = 10;
    std::string XBeschriftung = "Zeit"; // Windows-1252
    // The rows of the two lists (empty after storing).
    std::vector<std::string> Eingaenge;
    std::vector<std::string> Ausgaenge;

private:
    bool LiesGrenze(const std::string& text, double& wert);
    std::string Ausgang(int i) const;

    tObjektListe& Objekte_;
    platform::MessageService& Messages_;
    TWertObjekt* Objekt_ = nullptr;
};

} // namespace vorlenz
