#pragma once
// Looks at a printed PDF file the way a reader would, through poppler's tools: how many pages of
// what size, the text of a page, and a page as a picture.

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace pdftest {

inline QString Aufruf(const QString& programm, const QStringList& argumente)
{
    QProcess p;
    p.start(programm, argumente);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct Info {
    int Seiten = 0;
    QSizeF Groesse; // in points
};

inline Info Lies(const QString& pdf)
{
    const QString text = Aufruf(QStringLiteral("pdfinfo"), {pdf});
    Info info;
    const auto seiten = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(text);
    if (seiten.hasMatch())
        info.Seiten = seiten.captured(1).toInt();
    const auto groesse = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(text);
    if (groesse.hasMatch())
        info.Groesse = QSizeF(groesse.captured(1).toDouble(), groesse.captured(2).toDouble());
    return info;
}

// The text of page `seite` (from 1).
inline QString Text(const QString& pdf, int seite)
{
    const QString s = QString::number(seite);
    return Aufruf(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), QStringLiteral("-f"), s, QStringLiteral("-l"), s, pdf, QStringLiteral("-")});
}

// Page `seite` (from 1) rendered at `dpi`.
inline QImage Bild(const QString& pdf, int seite, int dpi = 40)
{
    QTemporaryDir ordner;
    const QString s = QString::number(seite);
    const QString ziel = ordner.filePath(QStringLiteral("seite"));
    Aufruf(QStringLiteral("pdftoppm"), {QStringLiteral("-f"), s, QStringLiteral("-l"), s, QStringLiteral("-r"),
                                        QString::number(dpi), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                        pdf, ziel});
    return QImage(ziel + QStringLiteral(".png"));
}

// The smallest rectangle holding every pixel that is not nearly white.
inline QRect Bedruckt(const QImage& bild)
{
    QRect r;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            if (qGray(bild.pixel(x, y)) < 200)
                r |= QRect(x, y, 1, 1);
    return r;
}

} // namespace pdftest
