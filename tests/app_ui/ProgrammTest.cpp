#include "app/ui/Programm.h"

#include "app/ui/AboutBox.h"
#include "app/ui/MainForm.h"
#include "app/ui/ModellInfoDlg.h"
#include "app/ui/OptionenDlg.h"
#include "simulation/ui/NumerikDlg.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

namespace vorlenz {
namespace {

TEST(Programm, CreatesTheLongLivedPartsInOrder)
{
    std::vector<std::string> reihenfolge;
    QWidget* editor = nullptr;
    TProgramm programm([&](TMainForm& haupt, AppContext& ctx) {
        // The main window exists and has taken its state before the editor is made.
        reihenfolge.push_back("editor");
        EXPECT_FALSE(ctx.ModellGeaendert);
        EXPECT_EQ(haupt.MdiArea()->subWindowList().size(), 0);
        editor = new QWidget;
        return editor;
    });
    EXPECT_EQ(reihenfolge, std::vector<std::string>{"editor"});

    TMainForm& haupt = programm.MainForm();
    ASSERT_EQ(haupt.MdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(haupt.MdiArea()->subWindowList().front()->widget(), editor);
    EXPECT_EQ(haupt.MdiArea()->subWindowList().front()->pos(), QPoint(10, 10));

    EXPECT_NE(haupt.findChild<TAboutBox*>(), nullptr);
    EXPECT_NE(haupt.findChild<TNumerikDlg*>(), nullptr);
    EXPECT_NE(haupt.findChild<TModellInfo*>(), nullptr);
    EXPECT_NE(haupt.findChild<TOptionenDlg*>(), nullptr);
    EXPECT_TRUE(static_cast<bool>(programm.Kontext().Simuliere));
    EXPECT_TRUE(programm.Kontext().Objekte);
    EXPECT_TRUE(programm.Kontext().Parser);
    EXPECT_TRUE(programm.Kontext().Numerik);
}

TEST(Programm, StartsWithoutAnEditor)
{
    TProgramm programm;
    EXPECT_TRUE(programm.MainForm().MdiArea()->subWindowList().isEmpty());
}

} // namespace
} // namespace vorlenz
