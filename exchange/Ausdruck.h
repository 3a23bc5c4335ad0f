#pragma once
// Equations as other modelling tools write them, read into a small tree. One reader serves both
// dialects: the XML exchange format (IF ... THEN ... ELSE, AND/OR/NOT, names with underscores)
// and the text model format (IF THEN ELSE(...), :AND:, names with blanks).

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorlenz::exchange {

enum class TDialekt { Xmile, Mdl };

// A table of points (a graphical function or lookup).
struct TGrafik {
    enum class TForm { Stetig, Extrapolieren, Diskret };
    std::vector<double> X;
    std::vector<double> Y;
    TForm Form = TForm::Stetig;
    double XMin = 0, XMax = 0, YMin = 0, YMax = 0;
};

struct TAusdruck {
    // Verweis and Objekt only occur in trees the importer assembles: a reference to a node of
    // another tree, and an object of the model being built.
    enum class TArt { Zahl, Name, Minus, Nicht, Binaer, Aufruf, Wenn, Tabelle, Verweis, Objekt };
    TArt Art = TArt::Zahl;
    double Zahl = 0;
    // Name: the name as written; Binaer: the operator ("+", "<=", "AND", ...); Aufruf: the
    // function's name in upper case with single blanks ("IF THEN ELSE", "SMOOTH3").
    std::string Text;
    std::vector<std::unique_ptr<TAusdruck>> Kinder;
    std::shared_ptr<TGrafik> Grafik; // Tabelle: an inline table
    const TAusdruck* Ziel = nullptr; // Verweis
    int Index = -1;                  // Objekt
};

using TAusdruckZeiger = std::unique_ptr<TAusdruck>;

// A reading error with a German message.
struct TLeseFehler {
    std::string Text;
};

// Reads one equation. Returns nullptr and fills Fehler when the text is not an expression.
TAusdruckZeiger LiesAusdruck(std::string_view Text, TDialekt Dialekt, TLeseFehler& Fehler);

// The key under which names are compared: lower case ASCII, blanks, underscores and line breaks
// as one "_", no quotes, trimmed.
std::string NamensSchluessel(std::string_view Name);

// A table literal as the text format writes it: "[(x0,y0)-(x1,y1)],(x,y),(x,y)..." (range
// optional), or the bare pairs. False when the text is no such table.
bool LiesTabelle(std::string_view Text, TGrafik& Grafik);

} // namespace vorlenz::exchange
