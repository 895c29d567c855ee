#include "core/app/velmora_application.h"

#include "core/app/qml_modules.h"
#include "core/constants/dot_env.h"
#include "couchmode/is_tv.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>

#include <cstdio>

namespace velmora {

int runVelmora(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Velmora"));
    importQmlModules();

    bool tv = false;
    try {
        tv = IsTv::instance().isTv();
        DotEnv::load(DotEnv::defaultPath());
    } catch (const std::exception &error) {
        std::fprintf(stderr, "velmora: %s\n", error.what());
        return 1;
    }

    QQmlApplicationEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("rootName"),
                                             tv ? QStringLiteral("TvApp") : QStringLiteral("VelmoraApp"));
    engine.loadData(R"(
        import QtQuick
        Window {
            width: 1280; height: 720; visible: true; color: "#101010"; title: "Velmora"
            Text { anchors.centerIn: parent; color: "white"; font.pixelSize: 28; text: "Velmora: " + rootName }
        })");
    if (engine.rootObjects().isEmpty())
        return 1;
    return app.exec();
}

} // namespace velmora
