/*
 * Draws the toolbar pictures in code. Bild makes a transparent square pixmap of SpeedIconGroesse,
 * turns on antialiasing, sets a 1-pixel black pen and calls the one drawing function for the
 * symbol. Coordinates are pixels of that square, and many end in .5 so that 1-pixel lines fall on
 * pixel centres and stay sharp. SpeedIcon wraps the picture in an icon and can add a grey embossed
 * version for the disabled state. ProgrammIcon prefers the theme's program icon and falls back to
 * the files in the :/icons resource folder.
 */
#include "app/ui/SpeedIcons.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace vorlenz::ui {
namespace {

const QColor Tinte(0, 0, 0);
const QColor Papier(255, 255, 255);
const QColor Gelb(240, 200, 60);
const QColor Blau(0, 0, 160);
const QColor Rot(200, 0, 0);
const QColor Gruen(0, 128, 0);

// Draws a five-point outline with the top-right corner cut off by k pixels and fills it white,
// then draws the fold as two line segments. For r = (3.5, 1.5, 11, 15) the cut runs from (10.5,
// 1.5) to (14.5, 5.5). The brush stays Papier for the caller.
void Blatt(QPainter& p, QRectF r)
{
    // A sheet with a folded corner.
    const qreal k = 4;
    QPolygonF blatt;
    blatt << r.topLeft() << QPointF(r.right() - k, r.top()) << QPointF(r.right(), r.top() + k) << r.bottomRight()
          << r.bottomLeft();
    p.setBrush(Papier);
    p.drawPolygon(blatt);
    p.drawPolyline(QPolygonF() << QPointF(r.right() - k, r.top()) << QPointF(r.right() - k, r.top() + k)
                               << QPointF(r.right(), r.top() + k));
}

void Neu(QPainter& p)
{
    Blatt(p, QRectF(3.5, 1.5, 11, 15));
}

void Oeffnen(QPainter& p)
{
    p.setBrush(Gelb);
    p.drawPolygon(QPolygonF() << QPointF(1.5, 4.5) << QPointF(6.5, 4.5) << QPointF(8.5, 6.5) << QPointF(15.5, 6.5)
                              << QPointF(15.5, 15.5) << QPointF(1.5, 15.5));
    p.setBrush(QColor(250, 225, 120));
    p.drawPolygon(QPolygonF() << QPointF(1.5, 15.5) << QPointF(4.5, 9.5) << QPointF(17.5, 9.5)
                              << QPointF(15.5, 15.5));
}

void Speichern(QPainter& p)
{
    p.setBrush(Blau);
    p.drawRect(QRectF(2.5, 2.5, 13, 13));
    p.setBrush(Papier);
    p.drawRect(QRectF(4.5, 2.5, 9, 6));
    p.setBrush(QColor(160, 160, 160));
    p.drawRect(QRectF(5.5, 11.5, 7, 4));
}

void Drucken(QPainter& p)
{
    Blatt(p, QRectF(5.5, 1.5, 7, 7));
    p.setBrush(QColor(190, 190, 190));
    p.drawRect(QRectF(1.5, 8.5, 15, 6));
    p.setBrush(Papier);
    p.drawRect(QRectF(4.5, 12.5, 9, 4));
    p.setBrush(Gruen);
    p.drawRect(QRectF(13.5, 10, 1.5, 1.5));
}

void Ausschneiden(QPainter& p)
{
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(5, 2), QPointF(11.5, 12));
    p.drawLine(QPointF(13, 2), QPointF(6.5, 12));
    // The circles are drawn after the blades and filled white, so they hide the blades' lower
    // ends: y = 12 lies inside each circle, which spans 11.4 to 16.6.
    p.setBrush(Papier);
    p.drawEllipse(QPointF(5, 14), 2.6, 2.6);
    p.drawEllipse(QPointF(13, 14), 2.6, 2.6);
}

void Kopieren(QPainter& p)
{
    Blatt(p, QRectF(1.5, 1.5, 9, 11));
    // The second sheet is drawn last, so its white fill hides the part of the first sheet it
    // overlaps.
    Blatt(p, QRectF(7.5, 5.5, 9, 11));
}

void Einfuegen(QPainter& p)
{
    p.setBrush(QColor(180, 130, 70));
    p.drawRect(QRectF(2.5, 3.5, 10, 13));
    p.setBrush(QColor(160, 160, 160));
    p.drawRect(QRectF(5.5, 1.5, 4, 3));
    // The sheet is drawn after the board and clip, so it lies on top of them.
    Blatt(p, QRectF(8.5, 7.5, 8, 9));
}

void Starten(QPainter& p)
{
    p.setBrush(Gruen);
    p.drawPolygon(QPolygonF() << QPointF(4.5, 2.5) << QPointF(15, 9) << QPointF(4.5, 15.5));
}

void Numerik(QPainter& p)
{
    // A clock face: time range and time step.
    p.setBrush(Papier);
    p.drawEllipse(QPointF(9, 9), 7, 7);
    p.drawLine(QPointF(9, 9), QPointF(9, 4));
    p.drawLine(QPointF(9, 9), QPointF(12.5, 10.5));
}

void Information(QPainter& p)
{
    p.setBrush(Blau);
    p.drawEllipse(QPointF(9, 9), 7.5, 7.5);
    // The 2-pixel white pen stays set to the end of this picture. Each picture has its own
    // painter, so this does not carry over to other icons.
    p.setPen(QPen(Papier, 2));
    p.drawPoint(QPointF(9, 5));
    p.drawLine(QPointF(9, 8), QPointF(9, 13.5));
}

void Achsen(QPainter& p)
{
    p.drawLine(QPointF(2.5, 1.5), QPointF(2.5, 15.5));
    p.drawLine(QPointF(2.5, 15.5), QPointF(16.5, 15.5));
}

void Zeitdiagramm(QPainter& p)
{
    Achsen(p);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Rot, 1.4));
    QPainterPath kurve(QPointF(3, 13));
    kurve.cubicTo(QPointF(7, 13), QPointF(9, 3), QPointF(16, 3.5));
    p.drawPath(kurve);
}

void Phasendiagramm(QPainter& p)
{
    Achsen(p);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Blau, 1.4));
    p.drawEllipse(QPointF(10, 8.5), 5, 4);
}

void Tabelle(QPainter& p)
{
    p.setBrush(Papier);
    p.drawRect(QRectF(1.5, 2.5, 15, 13));
    // The fill lies half a pixel inside the outline at 1.5 to 16.5, so the band does not cover the
    // border lines.
    p.fillRect(QRectF(2, 3, 14, 3), QColor(160, 190, 230));
    for (qreal y : {6.5, 9.5, 12.5})
        p.drawLine(QPointF(1.5, y), QPointF(16.5, y));
    p.drawLine(QPointF(7.5, 2.5), QPointF(7.5, 15.5));
}

void Gleichungen(QPainter& p)
{
    Blatt(p, QRectF(2.5, 1.5, 13, 15));
    // If this family is not installed, Qt's font matching substitutes another one.
    QFont f(QStringLiteral("Liberation Serif"));
    f.setPixelSize(10);
    f.setItalic(true);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(2.5, 3, 13, 12), Qt::AlignCenter, QStringLiteral("x="));
}

// A curved arrow turning back (undo) or, mirrored, forward (redo).
void Kehrpfeil(QPainter& p, bool vorwaerts)
{
    // Mirrors about the vertical centre: x maps to SpeedIconGroesse − x, so the same path and head
    // point the other way.
    if (vorwaerts) {
        p.translate(SpeedIconGroesse, 0);
        p.scale(-1, 1);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Blau, 1.6));
    QPainterPath bogen;
    bogen.moveTo(4.5, 7.5);
    bogen.cubicTo(10, 2.5, 17, 5.5, 15.5, 11);
    bogen.cubicTo(14.5, 14.5, 11, 15.5, 8.5, 15.5);
    p.drawPath(bogen);
    p.setPen(QPen(Blau, 1));
    p.setBrush(Blau);
    // The arrowhead sits at the start of the arc at (4.5, 7.5).
    p.drawPolygon(QPolygonF() << QPointF(2, 4) << QPointF(8, 5) << QPointF(3.5, 10));
}

void Hilfe(QPainter& p)
{
    p.setBrush(Gelb);
    p.drawEllipse(QPointF(9, 9), 7.5, 7.5);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(12);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(1.5, 1.5, 15, 15), Qt::AlignCenter, QStringLiteral("?"));
}

QPixmap Bild(SpeedSymbol symbol)
{
    QPixmap bild(SpeedIconGroesse, SpeedIconGroesse);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Tinte, 1));
    // Each call draws into its own fresh painter, so pen and brush changes made by one drawing
    // function never reach another picture.
    switch (symbol) {
    case SpeedSymbol::Neu: Neu(p); break;
    case SpeedSymbol::Oeffnen: Oeffnen(p); break;
    case SpeedSymbol::Speichern: Speichern(p); break;
    case SpeedSymbol::Drucken: Drucken(p); break;
    case SpeedSymbol::Ausschneiden: Ausschneiden(p); break;
    case SpeedSymbol::Kopieren: Kopieren(p); break;
    case SpeedSymbol::Einfuegen: Einfuegen(p); break;
    case SpeedSymbol::Starten: Starten(p); break;
    case SpeedSymbol::Numerik: Numerik(p); break;
    case SpeedSymbol::Information: Information(p); break;
    case SpeedSymbol::Zeitdiagramm: Zeitdiagramm(p); break;
    case SpeedSymbol::Phasendiagramm: Phasendiagramm(p); break;
    case SpeedSymbol::Tabelle: Tabelle(p); break;
    case SpeedSymbol::Gleichungen: Gleichungen(p); break;
    case SpeedSymbol::Hilfe: Hilfe(p); break;
    case SpeedSymbol::Rueckgaengig: Kehrpfeil(p, false); break;
    case SpeedSymbol::Wiederholen: Kehrpfeil(p, true); break;
    }
    return bild;
}

// The disabled picture: the outlines and dark parts in grey (light fills drop out), with a white shadow below right, the
// way embossed disabled buttons look.
QPixmap GrauBild(const QPixmap& bild)
{
    // Converting to ARGB32 makes pixel() return alpha and colour whatever the pixmap's native
    // format is.
    QImage maske = bild.toImage().convertToFormat(QImage::Format_ARGB32);
    QImage grau(maske.size(), QImage::Format_ARGB32);
    grau.fill(Qt::transparent);
    // A pixel turns grey when alpha is above 96 and qGray is below 200. White paper (gray 255)
    // drops out, while black outlines (0) and the dark blue (gray 25) stay.
    for (int y = 0; y < maske.height(); ++y)
        for (int x = 0; x < maske.width(); ++x)
            if (qAlpha(maske.pixel(x, y)) > 96 && qGray(maske.pixel(x, y)) < 200)
                grau.setPixel(x, y, qRgba(128, 128, 128, 255));
    // A white copy of the grey shape is drawn one pixel right and down, beneath the grey. Where
    // the two overlap, the grey wins because it is drawn last.
    QImage weiss = grau;
    for (int y = 0; y < weiss.height(); ++y)
        for (int x = 0; x < weiss.width(); ++x)
            if (qAlpha(weiss.pixel(x, y)))
                weiss.setPixel(x, y, qRgba(255, 255, 255, 255));
    QPixmap ergebnis(bild.size());
    ergebnis.fill(Qt::transparent);
    QPainter p(&ergebnis);
    p.drawImage(1, 1, weiss);
    p.drawImage(0, 0, grau);
    return ergebnis;
}

} // namespace

QIcon SpeedIcon(SpeedSymbol symbol, bool mitGrauBild)
{
    const QPixmap bild = Bild(symbol);
    QIcon icon(bild);
    if (mitGrauBild)
        icon.addPixmap(GrauBild(bild), QIcon::Disabled);
    return icon;
}

QIcon ProgrammIcon()
{
    // Every file in the resource folder goes into one icon, so Qt can pick the size that fits.
    // QIcon::fromTheme returns this fallback when the theme has no icon named "vorlenz".
    const QDir gerendert(QStringLiteral(":/icons"));
    QIcon eingebaut;
    for (const QString& datei : gerendert.entryList(QDir::Files))
        eingebaut.addFile(gerendert.filePath(datei));
    return QIcon::fromTheme(QStringLiteral("vorlenz"), eingebaut);
}

} // namespace vorlenz::ui
