#pragma once
// Pictures of the main window's speed buttons, drawn in code so the program needs no image files.

#include <QIcon>

namespace vorlenz::ui {

enum class SpeedSymbol {
    Neu,
    Oeffnen,
    Speichern,
    Drucken,
    Ausschneiden,
    Kopieren,
    Einfuegen,
    Starten,
    Numerik,
    Information,
    Zeitdiagramm,
    Phasendiagramm,
    Tabelle,
    Gleichungen,
    Hilfe,
    Rueckgaengig,
    Wiederholen,
};

// Edge length of the pictures in pixels.
inline constexpr int SpeedIconGroesse = 18;

// The picture of a button. With `mitGrauBild` the icon also carries a greyed picture for the
// disabled state (the file and edit buttons have one).
QIcon SpeedIcon(SpeedSymbol symbol, bool mitGrauBild);

// The program's icon: the installed icon theme's "vorlenz", else the sizes the build rendered from
// packaging/vorlenz.svg into the program; empty when the build had no SVG renderer.
QIcon ProgrammIcon();

} // namespace vorlenz::ui
