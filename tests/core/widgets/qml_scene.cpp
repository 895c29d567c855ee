/*
 * Builds a QML scene from source text, puts it in a window and waits until a frame is drawn, so
 * that tests can send input and read items straight away. The constructor leaves the root null if
 * the scene cannot be created; later window problems only set the error text. The other methods
 * search the item tree, scroll, convert coordinates or resize.
 */
#include "qml_scene.h"

#include "support/frames.h"
#include "support/screenshot.h"

#include <QQmlComponent>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Static QML plugins must be referenced like this to be linked in, or the scene's imports would
// not resolve.
Q_IMPORT_QML_PLUGIN(Velmora_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Velmora_CorePlugin)
Q_IMPORT_QML_PLUGIN(Velmora_CouchModePlugin)
Q_IMPORT_QML_PLUGIN(Velmora_L10nPlugin)

namespace velmora::test {

QmlScene::QmlScene(const QByteArray &qml, QSize size) : m_window(std::make_unique<QQuickWindow>())
{
    m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&m_engine);
    component.setData(qml, QUrl(QStringLiteral("qrc:/test/Scene.qml")));
    QObject *object = component.create();
    m_root = qobject_cast<QQuickItem *>(object);
    if (!m_root) {
        m_errors = component.errorString();
        // Covers a root that is not an Item; after a failed create() the pointer is null and
        // deleting it does nothing.
        delete object;
        return;
    }
    // This sets only the visual parent, not the owner, so the destructor deletes the root.
    m_root->setParentItem(m_window->contentItem());
    m_root->setSize(size);
    m_window->resize(size);
    m_window->setColor(Qt::black);
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        m_errors = QStringLiteral("window not exposed");
    m_window->requestActivate();
    (void)QTest::qWaitForWindowActive(m_window.get(), 1000); // offscreen windows may never be active
    if (!waitForFrame(m_window.get()))
        m_errors = QStringLiteral("window draws nothing");
}

QmlScene::~QmlScene()
{
    // Runs before the members are destroyed, while the window and engine still exist.
    delete m_root;
}

QQuickItem *QmlScene::findIn(QQuickItem *item, const QString &objectName)
{
    if (!item)
        return nullptr;
    if (item->objectName() == objectName)
        return item;
    // Depth first, so with duplicate names the first match in child order wins.
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findIn(child, objectName))
            return found;
    }
    return nullptr;
}

QQuickItem *QmlScene::find(const QString &objectName) const
{
    return findIn(m_root, objectName);
}

void QmlScene::scrollIntoView(QQuickItem *item)
{
    // Innermost first: each scroll area brings the item into its own view.
    for (QQuickItem *area = item->parentItem(); area; area = area->parentItem()) {
        if (!area->inherits("QQuickFlickable"))
            continue;
        auto *content = area->property("contentItem").value<QQuickItem *>();
        // Content coordinates do not depend on the current scroll position, so they compare
        // directly with contentX and contentY.
        const QRectF box = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
        const auto bring = [&](const char *position, const char *extent, qreal low, qreal high, qreal view) {
            const qreal at = area->property(position).toReal();
            // Moves only if the item sticks out, then centres it within the scroll range. With a
            // view of 400, content of 1000 and an item at 700 to 740, position 0 becomes 720 - 200
            // = 520, below the last position 600.
            const qreal last = qMax<qreal>(0, area->property(extent).toReal() - view);
            if (low < at || high > at + view)
                area->setProperty(position, qBound<qreal>(0, (low + high) / 2 - view / 2, last));
        };
        bring("contentY", "contentHeight", box.top(), box.bottom(), area->height());
        bring("contentX", "contentWidth", box.left(), box.right(), area->width());
    }
}

QPoint QmlScene::centreOf(const QQuickItem *item) const
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

void QmlScene::resize(QSize size)
{
    m_window->resize(size);
    // The root does not follow the window by itself, so both are resized; it must not be null
    // here.
    m_root->setSize(size);
    (void)waitForFrame(m_window.get());
}

QString QmlScene::screenshot(const QString &name) const
{
    return test::screenshot(m_window.get(), name);
}

} // namespace velmora::test
