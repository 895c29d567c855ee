#pragma once

// A real window showing a QML scene from the application's own modules.

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

#include <memory>

namespace velmora::test {

class QmlScene {
public:
    // `qml` is the scene's source; it may import Velmora.Core, Velmora.Theme, Velmora.CouchMode.
    QmlScene(const QByteArray &qml, QSize size);
    ~QmlScene();

    QQuickWindow *window() const { return m_window.get(); }
    QQuickItem *root() const { return m_root; }
    QString errors() const { return m_errors; }
    bool ok() const { return m_root != nullptr; }

    // The first item below the root with this objectName, or null.
    QQuickItem *find(const QString &objectName) const;
    // The same below any item (a popup's content lies outside the root).
    static QQuickItem *findIn(QQuickItem *item, const QString &objectName);
    // Scrolls every scroll area (Flickable) around the item until the item is in view.
    static void scrollIntoView(QQuickItem *item);
    // Centre of an item in window coordinates.
    QPoint centreOf(const QQuickItem *item) const;
    void resize(QSize size);
    // Saves the window as PNG under <build>/screenshots/<name>.png; returns the path, or "" when the window could not be grabbed.
    QString screenshot(const QString &name) const;

private:
    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QQuickItem *m_root = nullptr;
    QString m_errors;
};

} // namespace velmora::test
