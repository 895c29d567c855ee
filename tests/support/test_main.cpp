// GoogleTest main under a QGuiApplication (offscreen by default), so tests can run event loops.
#include <gtest/gtest.h>

#include <QGuiApplication>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Mesa's software rasteriser otherwise starts a thread per core in every test (and in the
    // programs a test starts): with a test per core at once, a scene's animations starve.
    if (qEnvironmentVariableIsEmpty("LP_NUM_THREADS"))
        qputenv("LP_NUM_THREADS", "2");
    if (qEnvironmentVariableIsEmpty("VELMORA_SOURCE_DIR"))
        qputenv("VELMORA_SOURCE_DIR", VELMORA_DEFAULT_SOURCE_DIR);
    if (qEnvironmentVariableIsEmpty("VELMORA_BINARY_DIR"))
        qputenv("VELMORA_BINARY_DIR", VELMORA_DEFAULT_BINARY_DIR);
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
