// Entry point of the Qt test executables: one QApplication for all tests, on whatever platform
// QT_QPA_PLATFORM names (the test runner sets "offscreen").
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
