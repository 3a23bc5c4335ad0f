// Printing the output windows to a PDF file, looked at with poppler's tools: a diagram is its
// picture on one page, a table runs over pages with its header on each.

#include "output/ui/GraphForm.h"
#include "output/ui/TabForm.h"
#include "platform/qt/Drucken.h"

#include "tests/PdfSeiten.h"
#include "tests/output_ui/AusgabeFixture.h"

#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace vorlenz {
namespace {

using testing::TAusgabeModell;

class DruckTest : public ::testing::Test {
public:
    TAusgabeModell M;
    QTemporaryDir Ordner;

    QString DruckeNachPdf(platform::Druckbar& fenster)
    {
        const QString pfad = Ordner.filePath(QStringLiteral("fenster.pdf"));
        std::unique_ptr<QPrinter> drucker = platform::NeuerDrucker();
        drucker->setOutputFormat(QPrinter::PdfFormat);
        drucker->setOutputFileName(pfad);
        drucker->setPageSize(QPageSize(QPageSize::A4));
        EXPECT_TRUE(platform::Drucke(fenster.Druckinhalt(), *drucker));
        return pfad;
    }
};

template <class Form>
void DiagrammWirdSeineSeite(DruckTest& test, TAusgabeModell& m, std::vector<std::string> namen)
{
    m.Antwort = TAusgabeModell::Waehle(std::move(namen));
    Form f(m.Umgebung());
    f.resize(500, 350);
    f.show();
    ASSERT_TRUE(m.Simulator.Simuliere());
    const QString pdf = test.DruckeNachPdf(f);
    ASSERT_EQ(pdftest::Lies(pdf).Seiten, 1);
    EXPECT_TRUE(pdftest::Text(pdf, 1).contains(f.windowTitle()));
    const QImage seite = pdftest::Bild(pdf, 1);
    ASSERT_FALSE(seite.isNull());
    // The picture spans the page between the margins, in the window's proportions (the title line
    // above it adds a little height).
    const QRect bedruckt = pdftest::Bedruckt(seite);
    EXPECT_GT(bedruckt.width(), seite.width() * 0.7);
    const double seitenverhaeltnis = static_cast<double>(f.Bild().width()) / f.Bild().height();
    EXPECT_NEAR(static_cast<double>(bedruckt.width()) / bedruckt.height(), seitenverhaeltnis, 0.15);
}

TEST_F(DruckTest, TimeAndPhaseDiagramsPrintTheirPictureScaledToThePage)
{
    M.Zeiten(0, 20, 1, true);
    DiagrammWirdSeineSeite<TGraphForm>(*this, M, {"B", "A"});
    DiagrammWirdSeineSeite<TPhaseForm>(*this, M, {"B", "Ab"});
}

TEST_F(DruckTest, ATableRunsOverPagesWithItsHeaderRowOnEach)
{
    M.Zeiten(0, 150, 1, true);
    M.Antwort = TAusgabeModell::Waehle({"B", "A"});
    TTabForm f(M.Umgebung());
    f.show();
    ASSERT_TRUE(M.Simulator.Simuliere());
    const QString pdf = DruckeNachPdf(f);
    const int seiten = pdftest::Lies(pdf).Seiten;
    ASSERT_GE(seiten, 2);
    QString alles;
    for (int s = 1; s <= seiten; ++s) {
        const QString text = pdftest::Text(pdf, s);
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Zeit\\s+B\\s+A")))) << s;
        alles += text;
    }
    // The cells as the window shows them, first and last row included.
    for (const QString& zelle : {f.Cells(0, 1), f.Cells(1, 1), f.Cells(2, 1), f.Cells(0, 151), f.Cells(1, 151)})
        EXPECT_TRUE(alles.contains(zelle)) << zelle.toStdString();
    EXPECT_EQ(alles.count(QStringLiteral("1.234,57")), 151);
}

} // namespace
} // namespace vorlenz
