#include "core/widgets/remote_focus.h"

#include <QKeyEvent>
#include <QQuickWindow>
#include <QtQml/qqml.h>

#include <cmath>
#include <limits>

namespace velmora {

void RemoteFocusAttached::setFocusable(bool value)
{
    if (m_focusable == value)
        return;
    m_focusable = value;
    if (auto *item = qobject_cast<QQuickItem *>(parent())) {
        // Keys go to the focused item first; it must be able to hold focus.
        item->setActiveFocusOnTab(value);
    }
    Q_EMIT changed();
}

void RemoteFocusAttached::setHighlight(bool value)
{
    if (m_highlight == value)
        return;
    m_highlight = value;
    Q_EMIT changed();
}

RemoteFocusAttached *RemoteFocus::of(const QQuickItem *item)
{
    if (!item)
        return nullptr;
    return qobject_cast<RemoteFocusAttached *>(qmlAttachedPropertiesObject<RemoteFocus>(item, false));
}

bool RemoteFocus::isFocusable(const QQuickItem *item)
{
    const RemoteFocusAttached *attached = of(item);
    return attached && attached->focusable() && item->isVisible() && item->isEnabled() && item->width() > 0
        && item->height() > 0;
}

RemoteFocusRegion::RemoteFocusRegion(QQuickItem *parent) : QQuickItem(parent) {}

void RemoteFocusRegion::setRegionId(const QString &id)
{
    if (m_regionId == id)
        return;
    m_regionId = id;
    Q_EMIT regionIdChanged();
}

void RemoteFocusRegion::setOrdered(bool value)
{
    if (m_ordered == value)
        return;
    m_ordered = value;
    Q_EMIT orderedChanged();
}

void RemoteFocusRegion::remember(QQuickItem *item)
{
    if (m_lastFocused == item)
        return;
    m_lastFocused = item;
    Q_EMIT lastFocusedChanged();
}

RemoteFocusRegion *regionOf(const QQuickItem *item)
{
    for (QQuickItem *p = item ? item->parentItem() : nullptr; p; p = p->parentItem()) {
        if (auto *region = qobject_cast<RemoteFocusRegion *>(p))
            return region;
        if (qobject_cast<RemoteFocusScope *>(p))
            return nullptr;
    }
    return nullptr;
}

namespace {

void collect(QQuickItem *item, QList<QQuickItem *> &out)
{
    if (!item->isVisible())
        return;
    if (RemoteFocus::isFocusable(item))
        out.append(item);
    for (QQuickItem *child : item->childItems())
        collect(child, out);
}

QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Lower is better; infinity when the candidate does not lie in that direction.
double directionalScore(const QRectF &from, const QRectF &to, RemoteFocusScope::Direction direction)
{
    const bool horizontal = direction == RemoteFocusScope::Left || direction == RemoteFocusScope::Right;
    const double sign = direction == RemoteFocusScope::Right || direction == RemoteFocusScope::Down ? 1.0 : -1.0;
    // Edges and centre of a rectangle along the direction's axis (along = true) or across it.
    auto low = [horizontal](const QRectF &r, bool along) { return along == horizontal ? r.left() : r.top(); };
    auto high = [horizontal](const QRectF &r, bool along) { return along == horizontal ? r.right() : r.bottom(); };
    auto mid = [&](const QRectF &r, bool along) { return (low(r, along) + high(r, along)) / 2; };

    if (sign * (mid(to, true) - mid(from, true)) <= 0.5)
        return std::numeric_limits<double>::infinity();
    const double major = std::max(0.0, sign > 0 ? low(to, true) - high(from, true) : low(from, true) - high(to, true));
    const double minor = std::abs(mid(to, false) - mid(from, false));
    const bool overlaps = low(to, false) < high(from, false) && high(to, false) > low(from, false);
    // Items in line with the current one win over diagonal ones; then the nearest.
    return (overlaps ? 0.0 : 1e7) + major * major * 13 + minor * minor;
}

} // namespace

RemoteFocusScope::RemoteFocusScope(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemIsFocusScope);
    setFocus(true);
}

RemoteFocusScope::~RemoteFocusScope()
{
    // The item's own teardown moves window focus; nothing may reach this half-destroyed object.
    disconnect(m_windowConnection);
    for (const auto &connection : std::as_const(m_geometryConnections))
        disconnect(connection);
}

QList<QQuickItem *> RemoteFocusScope::focusables() const
{
    QList<QQuickItem *> out;
    for (QQuickItem *child : childItems())
        collect(child, out);
    return out;
}

QQuickItem *RemoteFocusScope::currentFocusable() const
{
    QQuickItem *active = window() ? window()->activeFocusItem() : nullptr;
    for (QQuickItem *item = active; item && item != this; item = item->parentItem()) {
        if (RemoteFocus::isFocusable(item))
            return item;
    }
    return nullptr;
}

bool RemoteFocusScope::focusItem(QQuickItem *item)
{
    if (!item || !RemoteFocus::isFocusable(item))
        return false;
    item->forceActiveFocus(Qt::OtherFocusReason);
    setFocused(item);
    return true;
}

bool RemoteFocusScope::focusFirst()
{
    const QList<QQuickItem *> items = focusables();
    QQuickItem *best = nullptr;
    QPointF bestPoint;
    for (QQuickItem *item : items) {
        const QPointF p = sceneRect(item).topLeft();
        if (!best || p.y() < bestPoint.y() - 0.5 || (std::abs(p.y() - bestPoint.y()) <= 0.5 && p.x() < bestPoint.x())) {
            best = item;
            bestPoint = p;
        }
    }
    return focusItem(best);
}

bool RemoteFocusScope::moveFocus(Direction direction)
{
    QQuickItem *current = currentFocusable();
    if (!current)
        return focusFirst();
    RemoteFocusRegion *region = regionOf(current);
    const bool horizontal = direction == Left || direction == Right;

    if (region && region->ordered() && horizontal) {
        QList<QQuickItem *> members;
        for (QQuickItem *item : focusables()) {
            if (regionOf(item) == region)
                members.append(item);
        }
        const qsizetype index = members.indexOf(current);
        const qsizetype next = index + (direction == Right ? 1 : -1);
        if (index < 0 || next < 0 || next >= members.size())
            return false; // the ends of a region hold focus
        return focusItem(members.at(next));
    }

    const QRectF from = sceneRect(current);
    QQuickItem *best = nullptr;
    double bestScore = std::numeric_limits<double>::infinity();
    for (QQuickItem *item : focusables()) {
        if (item == current)
            continue;
        if (region && region->ordered() && regionOf(item) == region)
            continue; // up and down leave an ordered region
        const double score = directionalScore(from, sceneRect(item), direction);
        if (score < bestScore) {
            bestScore = score;
            best = item;
        }
    }
    if (!best)
        return false;
    RemoteFocusRegion *target = regionOf(best);
    if (target && target != region && target->lastFocused() && RemoteFocus::isFocusable(target->lastFocused()))
        best = target->lastFocused();
    return focusItem(best);
}

bool RemoteFocusScope::isSelectKey(int key)
{
    return key == Qt::Key_Select || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

bool RemoteFocusScope::isBackKey(int key)
{
    return key == Qt::Key_Escape || key == Qt::Key_Back;
}

bool RemoteFocusScope::isContextMenuKey(int key)
{
    return key == Qt::Key_Menu;
}

void RemoteFocusScope::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (event->modifiers() & ~(Qt::KeypadModifier)) {
        event->ignore();
        return;
    }
    switch (key) {
    case Qt::Key_Up:
        moveFocus(Up);
        return event->accept();
    case Qt::Key_Down:
        moveFocus(Down);
        return event->accept();
    case Qt::Key_Left:
        moveFocus(Left);
        return event->accept();
    case Qt::Key_Right:
        moveFocus(Right);
        return event->accept();
    default:
        break;
    }
    if (isSelectKey(key)) {
        if (QQuickItem *current = currentFocusable()) {
            if (RemoteFocusAttached *attached = RemoteFocus::of(current))
                Q_EMIT attached->activated();
        }
        return event->accept();
    }
    if (isBackKey(key)) {
        Q_EMIT backRequested();
        return event->accept();
    }
    if (isContextMenuKey(key)) {
        if (QQuickItem *current = currentFocusable()) {
            if (RemoteFocusAttached *attached = RemoteFocus::of(current))
                Q_EMIT attached->contextMenuRequested();
        }
        return event->accept();
    }
    event->ignore();
}

void RemoteFocusScope::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    if (change != ItemSceneChange)
        return;
    disconnect(m_windowConnection);
    if (data.window)
        m_windowConnection = connect(data.window, &QQuickWindow::activeFocusItemChanged, this,
                                     &RemoteFocusScope::trackActiveFocus);
}

void RemoteFocusScope::trackActiveFocus()
{
    // Focus given by a tap or by a screen counts too: regions remember it.
    setFocused(currentFocusable());
}

void RemoteFocusScope::setFocused(QQuickItem *item)
{
    if (item) {
        if (RemoteFocusRegion *region = regionOf(item))
            region->remember(item);
    }
    if (m_focused == item)
        return;
    for (const auto &connection : std::as_const(m_geometryConnections))
        disconnect(connection);
    m_geometryConnections.clear();
    m_focused = item;
    if (item) {
        for (auto signal : {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged,
                            &QQuickItem::heightChanged})
            m_geometryConnections.append(connect(item, signal, this, &RemoteFocusScope::highlightChanged));
    }
    Q_EMIT focusedItemChanged();
    Q_EMIT highlightChanged();
}

QRectF RemoteFocusScope::highlightRect() const
{
    if (!m_focused)
        return {};
    return mapRectFromScene(sceneRect(m_focused));
}

bool RemoteFocusScope::highlightVisible() const
{
    const RemoteFocusAttached *attached = RemoteFocus::of(m_focused);
    return m_focused && attached && attached->highlight() && m_focused->hasActiveFocus();
}

} // namespace velmora
