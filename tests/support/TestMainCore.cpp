#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
    // Core tests paint into QImages and measure fonts, which needs a GUI application,
    // but never a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
