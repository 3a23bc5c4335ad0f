/*
 * Prints Druckvorlage contents (a table, a picture or lines of text under a title) into A4 PDF
 * files through Drucke. Each result is checked by reading the PDF back with the pdftest helpers:
 * the page count, the page size, the extracted text of each page and rendered page images. The
 * fixture builds the printer and keeps the output in a temporary folder that lives as long as each
 * test.
 */
#include "platform/qt/Drucken.h"

#include "tests/PdfSeiten.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

using namespace platform;

namespace {

class DruckenTest : public ::testing::Test {
protected:
    // Creates a printer from NeuerDrucker, points it at druck.pdf in the temporary folder and
    // returns that path. gedruckt receives the result of Drucke, so callers must check it before
    // reading the file.
    QString Pdf(const Druckvorlage& vorlage, bool& gedruckt)
    {
        const QString pfad = Ordner.filePath(QStringLiteral("druck.pdf"));
        std::unique_ptr<QPrinter> drucker = NeuerDrucker();
        drucker->setOutputFormat(QPrinter::PdfFormat);
        drucker->setOutputFileName(pfad);
        drucker->setPageSize(QPageSize(QPageSize::A4));
        gedruckt = Drucke(vorlage, *drucker);
        return pfad;
    }

    QTemporaryDir Ordner;
};

// Cell text has the form "row,column", so every row can be found again in the PDF by its "z,0"
// cell.
DruckTabelle Zahlentabelle(int zeilen)
{
    DruckTabelle t;
    t.Kopf = {QStringLiteral("Zeit"), QStringLiteral("Bestand"), QStringLiteral("Zufluss")};
    t.Zeilen = zeilen;
    t.Zelle = [](int z, int s) { return QStringLiteral("%1,%2").arg(z).arg(s); };
    return t;
}

TEST_F(DruckenTest, ATableRunsOverPagesWithItsHeaderOnEach)
{
    bool gedruckt = false;
    const QString pdf = Pdf({QStringLiteral("Tabelle - wachstum.vlz"), Zahlentabelle(200)}, gedruckt);
    ASSERT_TRUE(gedruckt);
    const pdftest::Info info = pdftest::Lies(pdf);
    // 200 rows do not fit on two A4 pages, so at least three pages are expected.
    EXPECT_GE(info.Seiten, 3);
    // A4 is measured in points here: 210 mm at 72 points per inch is about 595.3.
    EXPECT_NEAR(info.Groesse.width(), 595.3, 1.0); // A4
    EXPECT_NEAR(info.Groesse.height(), 841.9, 1.0);
    int gefunden = 0;
    for (int s = 1; s <= info.Seiten; ++s) {
        const QString text = pdftest::Text(pdf, s);
        EXPECT_TRUE(text.contains(QStringLiteral("Zeit"))) << s;
        EXPECT_TRUE(text.contains(QStringLiteral("Zufluss"))) << s;
        EXPECT_TRUE(text.contains(QStringLiteral("Tabelle - wachstum.vlz"))) << s;
        EXPECT_TRUE(text.contains(QStringLiteral("Seite %1 von %2").arg(s).arg(info.Seiten))) << s;
        // The word boundaries keep "1,0" from matching inside "11,0" or "21,0", so each row counts
        // only once. A total of exactly 200 over all pages shows that every row was printed on
        // exactly one page.
        for (int z = 0; z < 200; ++z)
            gefunden += text.contains(QRegularExpression(QStringLiteral("\\b%1,0\\b").arg(z))) ? 1 : 0;
    }
    // Every row is printed, none twice.
    EXPECT_EQ(gefunden, 200);
    // in black, to be read
    const QImage seite = pdftest::Bild(pdf, 2, 100);
    int schwarz = 0;
    // Skips the top tenth of page 2, so the count of pixels darker than gray 60 rests on what lies
    // below it.
    for (int y = seite.height() / 10; y < seite.height(); ++y)
        for (int x = 0; x < seite.width(); ++x)
            schwarz += qGray(seite.pixel(x, y)) < 60 ? 1 : 0;
    EXPECT_GT(schwarz, 1000);
}

TEST_F(DruckenTest, APictureIsScaledToThePageWidth)
{
    QImage bild(300, 150, QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter p(&bild);
    p.fillRect(0, 0, 300, 150, Qt::black);
    p.end();
    bool gedruckt = false;
    const QString pdf = Pdf({QStringLiteral("Modell"), bild}, gedruckt);
    ASSERT_TRUE(gedruckt);
    ASSERT_EQ(pdftest::Lies(pdf).Seiten, 1);
    const QImage seite = pdftest::Bild(pdf, 1);
    ASSERT_FALSE(seite.isNull());
    // The black picture fills the width between the margins and keeps its proportions.
    QRect schwarz;
    for (int y = 0; y < seite.height(); ++y)
        for (int x = 0; x < seite.width(); ++x)
            if (qGray(seite.pixel(x, y)) < 40)
                schwarz |= QRect(x, y, 1, 1);
    EXPECT_GT(schwarz.width(), seite.width() * 0.8);
    // The source image is 300 by 150, so the printed black area must keep a width-to-height ratio
    // of 2.
    EXPECT_NEAR(static_cast<double>(schwarz.width()) / schwarz.height(), 2.0, 0.1);
}

TEST_F(DruckenTest, LongLinesOfTextWrapAndNothingIsLost)
{
    QStringList zeilen;
    for (int i = 0; i < 150; ++i)
        zeilen << QStringLiteral("Zeile%1 = ").arg(i) + QString(QStringLiteral("Kapital * Zinssatz + ")).repeated(i == 7 ? 30 : 1);
    bool gedruckt = false;
    const QString pdf = Pdf({QStringLiteral("Gleichungen"), zeilen}, gedruckt);
    ASSERT_TRUE(gedruckt);
    const int seiten = pdftest::Lies(pdf).Seiten;
    EXPECT_GE(seiten, 2);
    QString alles;
    for (int s = 1; s <= seiten; ++s)
        alles += pdftest::Text(pdf, s);
    for (int i = 0; i < 150; ++i)
        EXPECT_TRUE(alles.contains(QStringLiteral("Zeile%1 =").arg(i))) << i;
    EXPECT_EQ(alles.count(QStringLiteral("Zinssatz")), 179);
}

TEST_F(DruckenTest, AFileThatCannotBeWrittenFails)
{
    // The subfolder does not exist, so the PDF cannot be written. Drucke must then return false
    // and leave no file behind.
    const QString pfad = Ordner.filePath(QStringLiteral("gibtesnicht/druck.pdf"));
    std::unique_ptr<QPrinter> drucker = NeuerDrucker();
    drucker->setOutputFormat(QPrinter::PdfFormat);
    drucker->setOutputFileName(pfad);
    EXPECT_FALSE(Drucke({QStringLiteral("Tabelle"), Zahlentabelle(3)}, *drucker));
    EXPECT_FALSE(QFile::exists(pfad));
}

} // namespace
