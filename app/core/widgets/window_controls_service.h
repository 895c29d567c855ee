#pragma once

// Which window buttons the title bar offers, after the desktop's own button layout. The
// layout is asked of gsettings once per process, with a time-out, and kept: the QML side
// starts the question without waiting and the buttons follow when the answer comes.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class QQmlEngine;
class QJSEngine;

namespace velmora {

class WindowControlsService : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool showMinMax READ cachedShowMinMax NOTIFY layoutChanged)
    Q_PROPERTY(QStringList buttons READ buttons NOTIFY layoutChanged)

public:
    static constexpr int timeoutMs = 1500;

    // The answer of one gsettings run: standard output, or nothing when it could not run.
    using LayoutReader = std::function<std::optional<QString>()>;

    static WindowControlsService &instance();
    static WindowControlsService *create(QQmlEngine *, QJSEngine *);

    // True when the layout names minimize or maximize (any letter case).
    static bool parseShowMinMax(const QString &gsettingsOutput);
    // The buttons from left to right: "minimize", "maximize", "close", or "close" alone.
    Q_INVOKABLE static QStringList buttonsFor(bool showMinMax);

    // The desktop's answer: asked on the first call (waiting at most the time-out), then kept.
    static bool showMinMax();
    // Starts the question without waiting, so the first title bar finds the answer ready.
    void prefetch();
    // Answer from this reader from now on; the kept answer is dropped (tests, other desktops).
    void setLayoutReader(LayoutReader reader);

    bool cachedShowMinMax() const { return m_showMinMax.value_or(false); }
    QStringList buttons() const { return buttonsFor(cachedShowMinMax()); }

Q_SIGNALS:
    void layoutChanged();

private:
    WindowControlsService() = default;
    void settle(const std::optional<QString> &output);

    LayoutReader m_reader; // empty: ask gsettings
    std::optional<bool> m_showMinMax;
    bool m_asking = false;
    int m_generation = 0;
};

} // namespace velmora
