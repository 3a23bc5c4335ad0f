#pragma once
// The table-function editor without a window: the points of a value's table function, set by
// pressing and dragging in a grid or by typing them, with the bounds of the picture. The window
// (editor/ui/TabEditForm) shows the texts and forwards presses, moves and what was typed.
//
// The points are held as numbers and shown with two decimals and the decimal comma; a point that
// nobody touched is stored again exactly as it was read.

#include "equations/Tabelle.h"

#include <string>

namespace platform {
class Canvas;
class MessageService;
struct TPoint;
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
inline constexpr const char* TextXGrenzen = "Die untere Grenze der Eingänge muss kleiner als die obere sein.";
inline constexpr const char* TextYGrenzen = "Die untere Grenze der Ausgänge muss kleiner als die obere sein.";
inline constexpr const char* TextEingaengeAufsteigend =
    "Die Eingänge müssen von Zeile zu Zeile aufsteigen.\n\rDie Tabelle wurde nicht gespeichert.";

// Points of a new table, and how many a table may have.
inline constexpr int TabellenPunkte = 11;
inline constexpr int MinTabellenPunkte = 2;
inline constexpr int MaxTabellenPunkte = 101;

enum class TGrenze { XMin, XMax, YMin, YMax };
enum class TSpalte { Eingang, Ausgang };

class TTabEditKern {
public:
    // Both must outlive the editor.
    TTabEditKern(tObjektListe& objekte, platform::MessageService& messages);

    // Loads a value (it belongs to the object list): its points, or for a value without a table
    // eleven points evenly over the input range, all at the lower output bound.
    void SetzeObjekt(TWertObjekt& wert);
    TWertObjekt* Objekt() const { return Objekt_; }
    // Forgets the value, so that nothing is shown or stored until the next SetzeObjekt.
    void VergissObjekt() { Objekt_ = nullptr; }
    // Whether the value is still in the model, so storing into it is safe.
    bool ObjektVorhanden() const;
    // Whether anything was changed since loading.
    bool Geaendert() const { return Geaendert_; }

    // A number as the editor shows it: fixed, two decimals, decimal comma.
    static std::string Zahl(double wert);

    int Bildbreite() const { return 10 * Spaltenbreite; }
    int Bildhoehe() const { return 10 * Zeilenhoehe; }
    // Where point i stands in the picture.
    platform::TPoint Bildpunkt(int i) const;

    // White, then grid and curve, on a canvas of Bildbreite x Bildhoehe.
    void Zeichne(platform::Canvas& c) const;
    void ZeichneGitter(platform::Canvas& c) const;
    void ZeichneKurve(platform::Canvas& c) const;

    // A press at (x, y) of the picture takes the point whose column is nearest and gives it the
    // output at that height (in whole percent of the output range); returns its index. While the
    // button is held, Ziehe moves that point up and down; LasseLos lets it go.
    int Klick(int x, int y);
    void Ziehe(int y);
    void LasseLos() { Gegriffen_ = -1; }
    int Gegriffen() const { return Gegriffen_; }

    // A bound as typed into its field, taken when the field is left: it must be a number and
    // lie below (above) its partner; the points then keep their place in the picture, which means
    // their values follow the new range. A text equal to what the field showed changes nothing.
    // A refusal shows its message and returns false; nothing changes then.
    bool SetzeGrenze(TGrenze grenze, const std::string& text);
    // A value typed into row i; the same rules for numbers, without a range.
    bool SetzeWert(int i, TSpalte spalte, const std::string& text);
    // A new number of points (2 to 101), evenly over the input range, following the curve.
    void SetzeAnzahl(int anzahl);

    // OK with the bounds as the fields show them and the name (UTF-8, cut to 32 characters), which
    // must pass the name rules of the object dialog; a new name is carried into the equations that
    // use the old one. Then the value gets the points, the bounds, "Tabelle(" input ")" and
    // Definiert. Returns whether the window may close: false, with the message shown, on a refusal.
    // A value that is no longer in the model gets nothing; the message says so and the window closes.
    bool Speichere(const std::string& nameUtf8, const std::string& xMinText, const std::string& xMaxText,
                   const std::string& yMinText, const std::string& yMaxText);

    // ---- state ----
    int Spaltenbreite = 28;
    int Zeilenhoehe = 23;
    TPunktListe Punkte;
    double XMin = 0;
    double XMax = 10;
    double YMin = 0;
    double YMax = 10;
    std::string XBeschriftung = "Zeit"; // Windows-1252

private:
    bool LiesZahl(const std::string& text, double alt, double& wert);
    void SetzeHoehe(int i, int y);
    double& Grenze(TGrenze grenze);

    tObjektListe& Objekte_;
    platform::MessageService& Messages_;
    TWertObjekt* Objekt_ = nullptr;
    bool Geaendert_ = false;
    int Gegriffen_ = -1;
};

} // namespace vorlenz
