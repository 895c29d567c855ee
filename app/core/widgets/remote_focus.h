#pragma once

// Remote-control focus navigation for the TV layouts: items marked RemoteFocus.focusable take
// focus with the arrow keys (the nearest item in that direction), named regions keep their own
// traversal, and the select, back and context-menu keys reach the focused item or the root.

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

namespace velmora {

class RemoteFocusRegion;

class RemoteFocusAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool focusable READ focusable WRITE setFocusable NOTIFY changed)
    // Draw the root's highlight around this item while focused (items with a focused look of
    // their own turn it off).
    Q_PROPERTY(bool highlight READ highlight WRITE setHighlight NOTIFY changed)
public:
    explicit RemoteFocusAttached(QObject *parent) : QObject(parent) {}
    bool focusable() const { return m_focusable; }
    void setFocusable(bool value);
    bool highlight() const { return m_highlight; }
    void setHighlight(bool value);

Q_SIGNALS:
    void changed();
    // The select key while this item has focus.
    void activated();
    void contextMenuRequested();

private:
    bool m_focusable = false;
    bool m_highlight = true;
};

class RemoteFocus : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("attached only")
    // Named in full: the type registrar writes the name as given, and tooling looks it up so.
    QML_ATTACHED(velmora::RemoteFocusAttached)
public:
    static RemoteFocusAttached *qmlAttachedProperties(QObject *object) { return new RemoteFocusAttached(object); }
    static RemoteFocusAttached *of(const QQuickItem *item);
    static bool isFocusable(const QQuickItem *item);
};

// A named group of focusable items. With `ordered`, left and right follow the items' order and
// stop at both ends; up and down leave the region. Focus entering the region from outside goes
// back to the item that had it last.
class RemoteFocusRegion : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString regionId READ regionId WRITE setRegionId NOTIFY regionIdChanged)
    Q_PROPERTY(bool ordered READ ordered WRITE setOrdered NOTIFY orderedChanged)
    Q_PROPERTY(QQuickItem *lastFocused READ lastFocused NOTIFY lastFocusedChanged)
public:
    explicit RemoteFocusRegion(QQuickItem *parent = nullptr);
    QString regionId() const { return m_regionId; }
    void setRegionId(const QString &id);
    bool ordered() const { return m_ordered; }
    void setOrdered(bool value);
    QQuickItem *lastFocused() const { return m_lastFocused; }
    void remember(QQuickItem *item);

Q_SIGNALS:
    void regionIdChanged();
    void orderedChanged();
    void lastFocusedChanged();

private:
    QString m_regionId;
    bool m_ordered = true;
    QPointer<QQuickItem> m_lastFocused;
};

// The root every TV page lies in: handles the remote's keys that the focused item lets through.
class RemoteFocusScope : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *focusedItem READ focusedItem NOTIFY focusedItemChanged)
    Q_PROPERTY(QRectF highlightRect READ highlightRect NOTIFY highlightChanged)
    Q_PROPERTY(bool highlightVisible READ highlightVisible NOTIFY highlightChanged)
public:
    enum Direction { Up, Down, Left, Right };
    Q_ENUM(Direction)

    explicit RemoteFocusScope(QQuickItem *parent = nullptr);
    ~RemoteFocusScope() override;

    QQuickItem *focusedItem() const { return m_focused; }
    QRectF highlightRect() const;
    bool highlightVisible() const;

    // Moves focus one step; false when there is nowhere to go.
    Q_INVOKABLE bool moveFocus(Direction direction);
    // Gives focus to the first focusable item (top-left first) when none has it.
    Q_INVOKABLE bool focusFirst();
    Q_INVOKABLE bool focusItem(QQuickItem *item);

    // The key groups of the remote.
    static bool isSelectKey(int key);
    static bool isBackKey(int key);
    static bool isContextMenuKey(int key);

Q_SIGNALS:
    void focusedItemChanged();
    void highlightChanged();
    void backRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    QList<QQuickItem *> focusables() const;
    QQuickItem *currentFocusable() const;
    void trackActiveFocus();
    void setFocused(QQuickItem *item);

    QPointer<QQuickItem> m_focused;
    QMetaObject::Connection m_windowConnection;
    QList<QMetaObject::Connection> m_geometryConnections;
};

RemoteFocusRegion *regionOf(const QQuickItem *item);

} // namespace velmora
