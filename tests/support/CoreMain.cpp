#include "TestEnvironment.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

// The page engine measures fonts, so even suites without widgets get a GUI application.
int main(int argc, char** argv)
{
    rs::test::prepareTestEnvironment();
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
