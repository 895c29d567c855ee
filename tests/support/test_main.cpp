// GoogleTest main under a QGuiApplication (offscreen by default), so tests can run event loops.
#include <gtest/gtest.h>

#include <QGuiApplication>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("VELMORA_SOURCE_DIR"))
        qputenv("VELMORA_SOURCE_DIR", VELMORA_DEFAULT_SOURCE_DIR);
    if (qEnvironmentVariableIsEmpty("VELMORA_BINARY_DIR"))
        qputenv("VELMORA_BINARY_DIR", VELMORA_DEFAULT_BINARY_DIR);
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
