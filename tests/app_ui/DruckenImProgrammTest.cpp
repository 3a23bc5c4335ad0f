// Printing the model editor and the equations listing of the whole program to a PDF file, as
// "Datei > Drucken" does for the active window, looked at with poppler's tools.

#include "app/ui/MainForm.h"
#include "app/ui/Programm.h"
#include "editor/ui/Modelleditor.h"
#include "platform/qt/Drucken.h"
#include "simulation/ui/Gleichungen.h"

#include "tests/PdfSeiten.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vorlenz {
namespace {

class DruckenImProgramm : public ::testing::Test {
protected:
    // The factory opens the model editor as the first window; no message service is passed.
    TProgramm Programm{[](TMainForm& haupt, AppContext& ctx) -> QWidget* { return ErzeugeModelleditor(ctx, haupt); }};
    QTemporaryDir Ordner;

    DruckenImProgramm()
    {
        Programm.MainForm().show();
        // Opening the golden model leaves its editor as the active subwindow, which the first test
        // prints.
        Programm.OeffneModell(VORLENZ_TESTDATA_DIR "/golden/bevoelkerung.vlz");
    }

    // The active window printed to a PDF file.
    QString DruckeAktivesFenster()
    {
        // Only windows that implement Druckbar can print; the null check inside the EXPECT below
        // keeps a failed cast from being used.
        auto* druckbar = dynamic_cast<platform::Druckbar*>(Programm.MainForm().MdiArea()->activeSubWindow()->widget());
        EXPECT_NE(druckbar, nullptr);
        const QString pfad = Ordner.filePath(QStringLiteral("aktiv.pdf"));
        std::unique_ptr<QPrinter> drucker = platform::NeuerDrucker();
        drucker->setOutputFormat(QPrinter::PdfFormat);
        drucker->setOutputFileName(pfad);
        EXPECT_TRUE(druckbar && platform::Drucke(druckbar->Druckinhalt(), *drucker));
        return pfad;
    }
};

TEST_F(DruckenImProgramm, TheModelIsPrintedAsItsPictureOnOnePage)
{
    const QString pdf = DruckeAktivesFenster();
    ASSERT_EQ(pdftest::Lies(pdf).Seiten, 1);
    EXPECT_TRUE(pdftest::Text(pdf, 1).contains(QStringLiteral("Modell - bevoelkerung.vlz")));
    const QImage seite = pdftest::Bild(pdf, 1);
    ASSERT_FALSE(seite.isNull());
    const QRect bedruckt = pdftest::Bedruckt(seite);
    // The picture must span more than 70 % of the page width, not sit in a corner.
    EXPECT_GT(bedruckt.width(), seite.width() * 0.7);
}

TEST_F(DruckenImProgramm, TheEquationsListingIsPrintedLineByLine)
{
    Programm.MainForm().Gleichungen1->trigger();
    auto* gleichungen = qobject_cast<TGleichungen*>(Programm.MainForm().MdiArea()->activeSubWindow()->widget());
    ASSERT_NE(gleichungen, nullptr);
    const QString pdf = DruckeAktivesFenster();
    const int seiten = pdftest::Lies(pdf).Seiten;
    ASSERT_GE(seiten, 1);
    QString alles;
    for (int s = 1; s <= seiten; ++s)
        alles += pdftest::Text(pdf, s);
    // Collapsing whitespace on both sides makes the comparison independent of how the PDF text
    // breaks and spaces lines.
    alles = alles.simplified();
    // More than five lines keeps the check from passing on a nearly empty listing.
    ASSERT_GT(gleichungen->Zeilen().size(), 5);
    for (const QString& zeile : gleichungen->Zeilen())
        EXPECT_TRUE(alles.contains(zeile.simplified())) << zeile.toStdString();
}

} // namespace
} // namespace vorlenz
