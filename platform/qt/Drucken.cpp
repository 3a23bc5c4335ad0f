/*
 * Lays out a Druckvorlage on a paged paint device and draws its pages. Seiten does all layout in
 * its constructor, measuring with the device's own font metrics. Zeichne then draws one page: the
 * title line with the page number, then the picture, the table rows or the text lines that layout
 * gave to that page. ZeichneSeiten opens the painter, builds one Seiten and draws the requested
 * range. Drucke chooses between the preview's picture device, drawing straight on the printer and
 * writing a PDF through a temporary file, and Druckvorschau runs Drucke from the preview dialog.
 */
#include "platform/qt/Drucken.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr int Schriftgroesse = 9;

QFont Schrift(bool fett = false)
{
    QFont f(QStringLiteral("Arial"), Schriftgroesse);
    f.setBold(fett);
    return f;
}

// The pages of one Druckvorlage on one device: laid out once, then drawn page by page.
class Seiten {
public:
    // Metrics are taken for the device, so every length below is in device pixels. The header band
    // is two line heights and the content area is what remains under it. Only tables and text need
    // layout; a picture is fitted when it is drawn.
    Seiten(const Druckvorlage& vorlage, QPaintDevice& geraet, const QRectF& flaeche)
        : Vorlage(vorlage), Geraet(geraet), Flaeche(flaeche), Zeile(Schrift(), &geraet)
    {
        KopfHoehe = Zeile.height() * 2;
        Inhalt = QRectF(Flaeche.left(), Flaeche.top() + KopfHoehe, Flaeche.width(), Flaeche.height() - KopfHoehe);
        if (const auto* tabelle = std::get_if<DruckTabelle>(&Vorlage.Inhalt))
            LegeTabelleAn(*tabelle);
        else if (const auto* text = std::get_if<QStringList>(&Vorlage.Inhalt))
            LegeTextAn(*text);
    }

    // At least 1: a picture keeps the default, and both layouts clamp to 1.
    int Anzahl() const { return AnzahlSeiten; }

    void Zeichne(QPainter& p, int seite) const
    {
        ZeichneKopf(p, seite);
        if (const auto* bild = std::get_if<QImage>(&Vorlage.Inhalt))
            ZeichneBild(p, *bild);
        else if (const auto* tabelle = std::get_if<DruckTabelle>(&Vorlage.Inhalt))
            ZeichneTabelle(p, *tabelle, seite);
        else if (const auto* text = std::get_if<QStringList>(&Vorlage.Inhalt))
            ZeichneText(p, *text, seite);
    }

private:
    void ZeichneKopf(QPainter& p, int seite) const
    {
        p.setFont(Schrift(true));
        p.setPen(Qt::black);
        const QRectF zeile(Flaeche.left(), Flaeche.top(), Flaeche.width(), Zeile.height());
        p.drawText(zeile, Qt::AlignLeft | Qt::AlignVCenter, Vorlage.Titel);
        p.setFont(Schrift());
        p.drawText(zeile, Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("Seite %1 von %2").arg(seite + 1).arg(AnzahlSeiten));
        // The rule lies at 1.4 line heights, inside the two-line header band that the constructor
        // reserves.
        const double y = Flaeche.top() + Zeile.height() * 1.4;
        p.drawLine(QPointF(Flaeche.left(), y), QPointF(Flaeche.right(), y));
    }

    void ZeichneBild(QPainter& p, const QImage& bild) const
    {
        if (bild.isNull())
            return;
        // Scaled to fit the content area without distortion, centred horizontally and aligned to
        // its top. A null picture leaves only the header on the page.
        QSizeF groesse = QSizeF(bild.size()).scaled(Inhalt.size(), Qt::KeepAspectRatio);
        const QRectF ziel(Inhalt.left() + (Inhalt.width() - groesse.width()) / 2, Inhalt.top(), groesse.width(),
                          groesse.height());
        p.drawImage(ziel, bild);
    }

    // ---- table ----
    void LegeTabelleAn(const DruckTabelle& t)
    {
        const QFontMetricsF fett(Schrift(true), &Geraet);
        Rand = Zeile.height() / 3;
        ZeilenHoehe = Zeile.height() + Rand;
        // Columns come from Kopf alone. A column's width is the larger of its bold header and
        // either its Breiteste entry or, when Breiteste has no entry for it, every cell, plus Rand
        // on both sides.
        for (int s = 0; s < t.Kopf.size(); ++s) {
            double breite = fett.horizontalAdvance(t.Kopf[s]);
            if (s < t.Breiteste.size())
                breite = std::max(breite, Zeile.horizontalAdvance(t.Breiteste[s]));
            else if (t.Zelle)
                for (int z = 0; z < t.Zeilen; ++z)
                    breite = std::max(breite, Zeile.horizontalAdvance(t.Zelle(z, s)));
            Spalten.push_back(breite + 2 * Rand);
        }
        double gesamt = 0;
        for (double b : Spalten)
            gesamt += b;
        // A table wider than the page is drawn smaller, so that every column stays on it.
        Massstab = gesamt > Inhalt.width() ? Inhalt.width() / gesamt : 1.0;
        // Rows that fit, in unscaled units, less one for the header row. Example: content height
        // 2400, Massstab 0.5 and ZeilenHoehe 60 give floor(4800 / 60) - 1 = 79 rows, so 200 rows
        // take 3 pages; a table with no rows still gives one page.
        ZeilenJeSeite = std::max(1, static_cast<int>(std::floor(Inhalt.height() / Massstab / ZeilenHoehe)) - 1);
        AnzahlSeiten = std::max(1, (t.Zeilen + ZeilenJeSeite - 1) / ZeilenJeSeite);
    }

    void ZeichneTabellenzeile(QPainter& p, double y, const std::function<QString(int)>& text) const
    {
        // x starts at 0 because ZeichneTabelle has already moved the origin to the content area
        // and applied the scale.
        double x = 0;
        for (std::size_t s = 0; s < Spalten.size(); ++s) {
            const QRectF zelle(x, y, Spalten[s], ZeilenHoehe);
            // Width 0 is a cosmetic pen, one device pixel whatever the scale. The cell fill is the
            // caller's current brush.
            p.setPen(QPen(Qt::gray, 0));
            p.drawRect(zelle);
            p.setPen(Qt::black);
            p.drawText(zelle.adjusted(Rand, 0, -Rand, 0), Qt::AlignRight | Qt::AlignVCenter,
                       text(static_cast<int>(s)));
            x += Spalten[s];
        }
    }

    void ZeichneTabelle(QPainter& p, const DruckTabelle& t, int seite) const
    {
        // save and restore keep the translation, scale and brush out of the next page's header.
        p.save();
        p.translate(Inhalt.topLeft());
        p.scale(Massstab, Massstab);
        p.setBrush(QColor(230, 230, 230));
        p.setFont(Schrift(true));
        ZeichneTabellenzeile(p, 0, [&](int s) { return t.Kopf.value(s); });
        p.setBrush(Qt::NoBrush);
        p.setFont(Schrift());
        // The header row repeats at y 0 on every page. Data row z stands one row lower for each
        // row already drawn on this page.
        const int erste = seite * ZeilenJeSeite;
        const int ende = std::min(t.Zeilen, erste + ZeilenJeSeite);
        for (int z = erste; z < ende; ++z)
            ZeichneTabellenzeile(p, (z - erste + 1) * ZeilenHoehe,
                                 [&](int s) { return t.Zelle ? t.Zelle(z, s) : QString(); });
        p.restore();
    }

    // ---- text ----
    // Lays a line out in the width of the page, breaking between words and, for a word longer
    // than the line, inside it; returns its height.
    double Umbrich(QTextLayout& satz) const
    {
        QTextOption umbruch;
        umbruch.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        satz.setTextOption(umbruch);
        satz.beginLayout();
        double y = 0;
        for (QTextLine z = satz.createLine(); z.isValid(); z = satz.createLine()) {
            z.setLineWidth(Inhalt.width());
            z.setPosition(QPointF(0, y));
            y += z.height();
        }
        satz.endLayout();
        // The minimum keeps every entry at least one line high.
        return std::max(y, Zeile.height());
    }

    void LegeTextAn(const QStringList& zeilen)
    {
        double y = 0;
        int seite = 0;
        for (const QString& z : zeilen) {
            QTextLayout satz(z, Schrift(), &Geraet);
            const double hoehe = Umbrich(satz);
            // A line moves to a new page only when the page already holds something, so a line
            // taller than the page is not split and stays where it starts. Example: content height
            // 1000, y 900 and height 150 put the line at the top of the next page.
            if (y > 0 && y + hoehe > Inhalt.height()) {
                ++seite;
                y = 0;
            }
            TextPlatz.push_back({seite, y});
            y += hoehe;
        }
        AnzahlSeiten = seite + 1;
    }

    void ZeichneText(QPainter& p, const QStringList& zeilen, int seite) const
    {
        for (int i = 0; i < zeilen.size(); ++i) {
            // TextPlatz was filled in the same order from the same list, which Vorlage refers to.
            // The list must not change between layout and drawing.
            const Platz& platz = TextPlatz[static_cast<std::size_t>(i)];
            if (platz.Seite != seite)
                continue;
            QTextLayout satz(zeilen[i], Schrift(), &Geraet);
            Umbrich(satz);
            satz.draw(&p, QPointF(Inhalt.left(), Inhalt.top() + platz.Y));
        }
    }

    const Druckvorlage& Vorlage;
    QPaintDevice& Geraet;
    QRectF Flaeche;
    QRectF Inhalt;
    QFontMetricsF Zeile;
    double KopfHoehe = 0;
    int AnzahlSeiten = 1;
    // table
    std::vector<double> Spalten;
    double Rand = 0;
    double ZeilenHoehe = 0;
    double Massstab = 1;
    int ZeilenJeSeite = 1;
    // text: where each line stands
    struct Platz {
        int Seite;
        double Y;
    };
    std::vector<Platz> TextPlatz;
};

// Draws the pages `von` to `bis` (counted from 1; 0 and 0 for all) on the device.
bool ZeichneSeiten(const Druckvorlage& vorlage, QPagedPaintDevice& geraet, int aufloesung, int von, int bis)
{
    const QRect flaeche(QPoint(0, 0), geraet.pageLayout().paintRectPixels(aufloesung).size());
    QPainter p;
    if (!p.begin(&geraet))
        return false;
    p.setRenderHint(QPainter::Antialiasing);
    const Seiten seiten(vorlage, geraet, flaeche);
    // Page numbers are clamped to the pages there are. With 5 pages, von 7 and bis 9 print page 5
    // only, and von 0 starts at page 1.
    const int erste = von > 0 ? std::min(von, seiten.Anzahl()) : 1;
    const int letzte = bis > 0 ? std::min(bis, seiten.Anzahl()) : seiten.Anzahl();
    for (int s = erste; s <= letzte; ++s) {
        // The device starts with one page open, so newPage is needed only before the second and
        // later pages.
        if (s > erste && !geraet.newPage())
            return false;
        seiten.Zeichne(p, s - 1);
    }
    return p.end();
}

} // namespace

std::unique_ptr<QPrinter> NeuerDrucker()
{
    // HighResolution uses the printer's own resolution; the margins are 15 mm on every side.
    auto drucker = std::make_unique<QPrinter>(QPrinter::HighResolution);
    drucker->setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    return drucker;
}

bool Drucke(const Druckvorlage& vorlage, QPrinter& drucker)
{
    drucker.setDocName(vorlage.Titel);
    // The preview draws on the same printer, into pictures of its pages: all of them, and no file.
    const QPaintEngine* maschine = drucker.paintEngine();
    if (maschine && maschine->type() == QPaintEngine::Picture)
        return ZeichneSeiten(vorlage, drucker, drucker.resolution(), 0, 0);
    const bool bereich = drucker.printRange() == QPrinter::PageRange;
    const int von = bereich ? drucker.fromPage() : 0;
    const int bis = bereich ? drucker.toPage() : 0;
    // A printer, or a PDF output without a file name, is drawn on directly. An error the printer
    // reports while drawing also gives false.
    if (drucker.outputFormat() != QPrinter::PdfFormat || drucker.outputFileName().isEmpty())
        return ZeichneSeiten(vorlage, drucker, drucker.resolution(), von, bis) && drucker.printerState() != QPrinter::Error;

    // A PDF file is written whole or not at all: an existing file stays as it was when writing fails.
    QSaveFile datei(drucker.outputFileName());
    if (!datei.open(QIODevice::WriteOnly))
        return false;
    {
        // The writer takes the printer's resolution and page layout, so pages break as they would
        // on the printer. Its scope closes before the file is committed.
        QPdfWriter pdf(&datei);
        pdf.setResolution(drucker.resolution());
        pdf.setPageLayout(drucker.pageLayout());
        pdf.setTitle(vorlage.Titel);
        pdf.setCreator(QStringLiteral("Vorlenz"));
        if (!ZeichneSeiten(vorlage, pdf, drucker.resolution(), von, bis)) {
            // Discarding the temporary output leaves any existing file as it was.
            datei.cancelWriting();
            return false;
        }
    }
    return datei.commit();
}

void Druckvorschau(const Druckvorlage& vorlage, QPrinter& drucker, QWidget* eltern, const std::function<void()>& fehler)
{
    QPrintPreviewDialog dlg(&drucker, eltern);
    dlg.setWindowTitle(QStringLiteral("Druckvorschau: %1").arg(vorlage.Titel));
    bool fehlgeschlagen = false;
    // paintRequested can be emitted for each redraw of the preview and for printing. Any failed
    // run sets the flag, and fehler runs once, after the dialog has closed.
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [&](QPrinter* p) {
        if (!Drucke(vorlage, *p))
            fehlgeschlagen = true;
    });
    dlg.exec();
    if (fehlgeschlagen && fehler)
        fehler();
}

} // namespace platform
