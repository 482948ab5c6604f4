// The main function of the window test programs: a QApplication on the offscreen platform
// (set here when unset, since test discovery at build time runs without the test's
// environment) around GoogleTest.
#include "data/CNumbers.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication app(argc, argv);
    tamevo::keepCNumbers();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
