// The model picture in its three formats, drawn as the editor draws, without selection marks.

#include "editor/ui/Modellbild.h"

#include "model/ObjektListe.h"
#include "model/SimuObjekt.h"
#include "platform/qt/QtCanvas.h"
#include "platform/testing/ScriptedMessages.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace vorlenz {
namespace {

class ModellbildTest : public ::testing::Test {
protected:
    // The canvas is 800 by 1200, while the stock at x = 1000 lies beyond its width, so the
    // picture's size cannot come from this canvas.
    platform::QtCanvas Canvas{800, 1200};
    platform::testing::ScriptedMessages Messages;
    tObjektListe Objekte{Canvas, Messages};
    QTemporaryDir Ordner;

    ModellbildTest()
    {
        auto s = std::make_unique<TZustandObjekt>();
        s->Init(platform::TPoint{1000, 300}, "Bestand");
        // Selected so the test can show that the picture leaves selection marks out.
        s->Ausgewaehlt = true;
        Objekte.Add(std::move(s));
    }
};

TEST_F(ModellbildTest, ThePictureHasTheModelsOwnSizeAndNoMarks)
{
    const QImage bild = ModellBild(Objekte);
    // The name label is wider than the stock and hangs below it: the picture takes it in whole.
    const platform::TRect name = Objekte.HoleObjekt(0)->getPositionNamen(Canvas);
    ASSERT_LT(name.Left, 984);
    // The picture starts 20 pixels left of the label and 20 above the stock's top at 289, and ends
    // 20 past the label's right side and the bottom at 326.
    const QPoint ursprung(name.Left - 20, 289 - 20);
    EXPECT_EQ(bild.size(), QSize(name.Right + 20 - ursprung.x(), 326 + 20 - ursprung.y()));
    // Reads the picture at a model point by subtracting the picture's origin.
    auto pixel = [&](int x, int y) { return QColor(bild.pixel(x - ursprung.x(), y - ursprung.y())); };
    EXPECT_EQ(pixel(984, 300), QColor(Qt::blue));  // the stock's left edge
    EXPECT_EQ(pixel(983, 288), QColor(Qt::white)); // no selection block at its corner
    EXPECT_TRUE(Objekte.HoleObjekt(0)->Ausgewaehlt); // the selection itself stays
    EXPECT_EQ(&Objekte.Canvas(), &Canvas);
}

TEST_F(ModellbildTest, WritesEachFormatByItsSuffix)
{
    struct Fall {
        const char* Datei;
        const char* Anfang;
    };
    // The format follows the suffix whatever its case, and each file must begin with that format's
    // signature.
    const Fall faelle[] = {{"bild.png", "\x89PNG"}, {"bild.SVG", "<?xml"}, {"bild.pdf", "%PDF"}};
    for (const Fall& f : faelle) {
        const QString pfad = Ordner.filePath(QString::fromLatin1(f.Datei));
        ASSERT_EQ(SchreibeModellbild(Objekte, pfad), QString()) << f.Datei;
        QFile datei(pfad);
        ASSERT_TRUE(datei.open(QIODevice::ReadOnly)) << f.Datei;
        EXPECT_TRUE(datei.readAll().startsWith(f.Anfang)) << f.Datei;
    }
    EXPECT_EQ(QImage(Ordner.filePath(QStringLiteral("bild.png"))).size(), ModellBild(Objekte).size());
}

TEST_F(ModellbildTest, AnUnknownSuffixOrAnUnwritablePlaceWritesNothing)
{
    // An unsupported suffix and a missing folder each return an error text, and the folder holds
    // no file afterwards.
    EXPECT_NE(SchreibeModellbild(Objekte, Ordner.filePath(QStringLiteral("bild.gif"))), QString());
    EXPECT_FALSE(QFile::exists(Ordner.filePath(QStringLiteral("bild.gif"))));
    EXPECT_NE(SchreibeModellbild(Objekte, Ordner.filePath(QStringLiteral("fehlt/bild.png"))), QString());
    EXPECT_EQ(QDir(Ordner.path()).entryList(QDir::Files), QStringList());
}

} // namespace
} // namespace vorlenz
