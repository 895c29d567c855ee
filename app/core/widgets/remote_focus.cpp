#include "core/widgets/remote_focus.h"

#include "core/widgets/focus_rules.h"
#include "core/widgets/held_keys.h"
#include "core/widgets/motion.h"

#include <QKeyEvent>
#include <QPointer>
#include <QPropertyAnimation>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqml.h>

#include <algorithm>
#include <utility>

#include <cmath>
#include <limits>

namespace velmora {

void RemoteFocusAttached::setFocusable(bool value)
{
    if (m_focusable == value)
        return;
    m_focusable = value;
    if (auto *item = qobject_cast<QQuickItem *>(parent())) {
        // Keys go to the focused item first; it must be able to hold focus. The item that has
        // focus keeps it until its root gives focus elsewhere (Qt refuses the change till then).
        if (value || !item->hasActiveFocus()) {
            item->setActiveFocusOnTab(value);
        } else {
            auto *wait = new QObject(this);
            connect(item, &QQuickItem::activeFocusChanged, wait, [this, item, wait] {
                if (!item->hasActiveFocus()) {
                    item->setActiveFocusOnTab(m_focusable);
                    wait->deleteLater();
                }
            });
            if (RemoteFocusScope *scope = RemoteFocusScope::scopeOf(item))
                scope->scheduleRecovery();
        }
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

void RemoteFocusAttached::setLongSelect(bool value)
{
    if (m_longSelect == value)
        return;
    m_longSelect = value;
    Q_EMIT changed();
}

void RemoteFocusAttached::setScrollsToFocus(bool value)
{
    if (m_scrollsToFocus == value)
        return;
    m_scrollsToFocus = value;
    Q_EMIT changed();
}

void RemoteFocusAttached::setKey(const QString &value)
{
    if (m_key == value)
        return;
    const QString shown = std::exchange(m_key, value);
    Q_EMIT changed();
    // The focused item was given another record (its row reordered): the focus follows the record.
    auto *item = qobject_cast<QQuickItem *>(parent());
    if (!shown.isEmpty() && item && item->hasActiveFocus()) {
        if (RemoteFocusScope *scope = RemoteFocusScope::scopeOf(item))
            scope->followRecord(item, shown);
    }
}

namespace {
QList<RemoteFocusAttached *> &pinnedRegistry()
{
    static QList<RemoteFocusAttached *> registry;
    return registry;
}
} // namespace

RemoteFocusAttached::~RemoteFocusAttached() { pinnedRegistry().removeAll(this); }

void RemoteFocusAttached::setPinned(bool value)
{
    if (m_pinned == value)
        return;
    m_pinned = value;
    if (value)
        pinnedRegistry().append(this);
    else
        pinnedRegistry().removeAll(this);
    Q_EMIT changed();
}

QList<QQuickItem *> RemoteFocusAttached::pinnedItems()
{
    QList<QQuickItem *> items;
    for (RemoteFocusAttached *attached : std::as_const(pinnedRegistry())) {
        if (auto *item = qobject_cast<QQuickItem *>(attached->parent()))
            items.append(item);
    }
    return items;
}

void RemoteFocusAttached::setAutofocus(bool value)
{
    if (m_autofocus == value)
        return;
    m_autofocus = value;
    Q_EMIT changed();
    auto *item = qobject_cast<QQuickItem *>(parent());
    if (!value || !item)
        return;
    // The item is rarely in its scene yet while its properties are set.
    QTimer::singleShot(0, item, [item] {
        if (RemoteFocusScope *scope = RemoteFocusScope::scopeOf(item))
            scope->requestAutofocus(item);
    });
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

QString RemoteFocusAttached::keyOf(QQuickItem *item) const { return RemoteFocus::keyOf(item); }

QQuickItem *RemoteFocusAttached::showing(QQuickItem *item, const QString &key) const
{
    if (!item || key.isEmpty() || RemoteFocus::keyOf(item) == key)
        return item;
    const RemoteFocusScope *scope = RemoteFocusScope::scopeOf(item);
    QQuickItem *found = scope ? scope->itemWithKey(key) : nullptr;
    return found ? found : item;
}

QString RemoteFocus::keyOf(const QQuickItem *item)
{
    const RemoteFocusAttached *attached = of(item);
    return attached ? attached->key() : QString();
}

namespace {
// Where among `items` the item that had focus is, showing what it showed then (`key`): a row
// that reorders rebuilds its delegates or gives them other records, so an item with a key is
// found by it; -1 for none.
int indexOfRecord(const QList<QQuickItem *> &items, QQuickItem *item, const QString &key,
                  const QQuickItem *within = nullptr)
{
    const int at = int(items.indexOf(item));
    if (key.isEmpty() || (at >= 0 && RemoteFocus::keyOf(item) == key))
        return at;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (RemoteFocus::keyOf(items.at(i)) == key && (!within || within->isAncestorOf(items.at(i))))
            return int(i);
    }
    return at;
}
} // namespace

RemoteFocusRegion::RemoteFocusRegion(QQuickItem *parent) : QQuickItem(parent) {}

void RemoteFocusRegion::setRegionId(const QString &id)
{
    if (m_regionId == id)
        return;
    m_regionId = id;
    Q_EMIT regionIdChanged();
}

namespace {
template <typename T>
void assign(RemoteFocusRegion *region, T &field, T value)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT region->rulesChanged();
}
} // namespace

void RemoteFocusRegion::setOrdered(bool value) { assign(this, m_ordered, value); }
void RemoteFocusRegion::setInLine(bool value) { assign(this, m_inLine, value); }
void RemoteFocusRegion::setWholeLine(bool value) { assign(this, m_wholeLine, value); }
void RemoteFocusRegion::setTabStop(bool value) { assign(this, m_tabStop, value); }
void RemoteFocusRegion::setEnterRule(EnterRule rule) { assign(this, m_enter, rule); }
void RemoteFocusRegion::setHorizontalEdge(EdgeRule rule) { assign(this, m_horizontal, rule); }
void RemoteFocusRegion::setVerticalEdge(EdgeRule rule) { assign(this, m_vertical, rule); }

void RemoteFocusRegion::setFlickable(QQuickItem *item)
{
    if (m_flickable == item)
        return;
    m_flickable = item;
    Q_EMIT rulesChanged();
}

void RemoteFocusRegion::remember(QQuickItem *item)
{
    if (item) {
        m_lastRect = mapRectFromItem(item, QRectF(0, 0, item->width(), item->height()));
        m_lastKey = RemoteFocus::keyOf(item);
    }
    if (m_lastFocused == item)
        return;
    m_lastFocused = item;
    Q_EMIT lastFocusedChanged();
}

void RemoteFocusRegion::forget()
{
    m_lastRect = QRectF();
    m_lastKey.clear();
    if (!m_lastFocused)
        return;
    m_lastFocused = nullptr;
    Q_EMIT lastFocusedChanged();
}

void RemoteFocusRegion::forgetFocus()
{
    forget();
    if (RemoteFocusScope *scope = RemoteFocusScope::scopeOf(this))
        scope->forgetWithin(this);
}

void RemoteFocusRegion::setContainsFocus(bool value)
{
    if (m_containsFocus == value)
        return;
    m_containsFocus = value;
    Q_EMIT containsFocusChanged();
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

// Innermost first.
QList<RemoteFocusRegion *> regionChain(const QQuickItem *item)
{
    QList<RemoteFocusRegion *> chain;
    for (RemoteFocusRegion *region = regionOf(item); region; region = regionOf(region))
        chain.append(region);
    return chain;
}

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

bool isFlickable(const QQuickItem *item) { return item->inherits("QQuickFlickable"); }

// A flickable's scroll range on one axis.
struct ScrollRange {
    double position = 0;
    double min = 0;
    double max = 0;
    double viewport = 0;
};

ScrollRange rangeOf(const QQuickItem *flickable, bool horizontal)
{
    auto value = [flickable](const char *name) { return flickable->property(name).toDouble(); };
    ScrollRange range;
    if (horizontal) {
        range.position = value("contentX");
        range.viewport = flickable->width();
        range.min = value("originX") - value("leftMargin");
        range.max = value("originX") + value("contentWidth") + value("rightMargin") - range.viewport;
    } else {
        range.position = value("contentY");
        range.viewport = flickable->height();
        range.min = value("originY") - value("topMargin");
        range.max = value("originY") + value("contentHeight") + value("bottomMargin") - range.viewport;
    }
    range.max = std::max(range.min, range.max);
    return range;
}

bool isHorizontal(RemoteFocusScope::Direction direction)
{
    return direction == RemoteFocusScope::Left || direction == RemoteFocusScope::Right;
}

bool isForward(RemoteFocusScope::Direction direction)
{
    return direction == RemoteFocusScope::Right || direction == RemoteFocusScope::Down;
}

bool canScroll(const QQuickItem *flickable, RemoteFocusScope::Direction direction)
{
    if (!flickable)
        return false;
    const ScrollRange range = rangeOf(flickable, isHorizontal(direction));
    return isForward(direction) ? range.position < range.max - 0.5 : range.position > range.min + 0.5;
}

// The scrollable that belongs to `region` on the way from `from` up to it: the outermost one
// inside the region (inner ones belong to inner regions), unless the region names its own.
QQuickItem *scrollerOf(const RemoteFocusRegion *region, const QQuickItem *from)
{
    if (region->flickable())
        return region->flickable();
    QQuickItem *found = nullptr;
    for (QQuickItem *p = from ? from->parentItem() : nullptr; p && p != region; p = p->parentItem()) {
        if (isFlickable(p))
            found = p;
    }
    return found;
}

const char *const revealAnimationName = "remoteFocusReveal";

void stopReveal(QQuickItem *flickable, const char *property)
{
    for (auto *animation : flickable->findChildren<QPropertyAnimation *>(QLatin1String(revealAnimationName),
                                                                           Qt::FindDirectChildrenOnly)) {
        if (animation->propertyName() == property)
            animation->stop();
    }
}

void animateTo(QQuickItem *flickable, const char *property, double target)
{
    stopReveal(flickable, property);
    const int duration = Motion::instance().duration(220);
    if (duration <= 0) {
        flickable->setProperty(property, target);
        return;
    }
    auto *animation = new QPropertyAnimation(flickable, property, flickable);
    animation->setObjectName(QLatin1String(revealAnimationName));
    animation->setDuration(duration);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setEndValue(target);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

focus::Direction toRule(RemoteFocusScope::Direction direction)
{
    switch (direction) {
    case RemoteFocusScope::Up: return focus::Direction::Up;
    case RemoteFocusScope::Down: return focus::Direction::Down;
    case RemoteFocusScope::Left: return focus::Direction::Left;
    case RemoteFocusScope::Right: break;
    }
    return focus::Direction::Right;
}

focus::Edge toRule(RemoteFocusRegion::EdgeRule rule)
{
    switch (rule) {
    case RemoteFocusRegion::Stop: return focus::Edge::Stop;
    case RemoteFocusRegion::Wrap: return focus::Edge::Wrap;
    case RemoteFocusRegion::Leave: break;
    }
    return focus::Edge::Leave;
}

// The scene as the focus rules see it, for one key press from `current`.
struct Snapshot {
    std::vector<focus::Region> regions;
    std::vector<focus::Item> items;
    QList<QQuickItem *> itemPointers;
    QList<RemoteFocusRegion *> regionPointers;
    int current = -1;

    int regionIndex(RemoteFocusRegion *region, const QQuickItem *from)
    {
        if (!region)
            return -1;
        const qsizetype known = regionPointers.indexOf(region);
        if (known >= 0)
            return int(known);
        focus::Region rules;
        rules.parent = regionIndex(regionOf(region), from);
        rules.ordered = region->ordered();
        rules.inLine = region->inLine();
        rules.wholeLine = region->wholeLine();
        rules.horizontal = toRule(region->horizontalEdge());
        rules.vertical = toRule(region->verticalEdge());
        rules.enter = region->enterRule() == RemoteFocusRegion::Restore ? focus::Enter::Restore : focus::Enter::Nearest;
        rules.remembered = indexOfRecord(itemPointers, region->lastFocused(), region->lastFocusedKey(), region);
        if (!region->lastFocusedRect().isEmpty())
            rules.rememberedRect = region->mapRectToScene(region->lastFocusedRect());
        const QQuickItem *scroller = scrollerOf(region, from);
        for (auto direction : {RemoteFocusScope::Up, RemoteFocusScope::Down, RemoteFocusScope::Left, RemoteFocusScope::Right})
            rules.canScroll[size_t(toRule(direction))] = canScroll(scroller, direction);
        regions.push_back(rules);
        regionPointers.append(region);
        return int(regions.size() - 1);
    }
};

} // namespace

namespace {

// Every root, the one shown last at the end: when focus rests outside every root, the
// newest one shown takes it.
QList<QPointer<RemoteFocusScope>> &shownOrder()
{
    static QList<QPointer<RemoteFocusScope>> order;
    return order;
}

void moveToEnd(RemoteFocusScope *scope)
{
    QList<QPointer<RemoteFocusScope>> &order = shownOrder();
    order.removeIf([scope](const QPointer<RemoteFocusScope> &s) { return !s || s == scope; });
    order.append(scope);
}

bool containsFocusable(QQuickItem *item)
{
    for (QQuickItem *child : item->childItems()) {
        if (child->isVisible() && (RemoteFocus::isFocusable(child) || containsFocusable(child)))
            return true;
    }
    return false;
}

RemoteFocusScope *ownerScope(QQuickItem *item)
{
    for (QQuickItem *p = item; p; p = p->parentItem()) {
        if (auto *scope = qobject_cast<RemoteFocusScope *>(p))
            return scope;
    }
    return nullptr;
}

// Whether the window's focus rests where the remote cannot reach anything: on no item, on a
// hidden or disabled one, on one that stopped being focusable, or on a container of focusable
// items (a page, a list, a root) rather than on one of them. An item outside every focusable
// that takes keys of its own (a player's key target, a text field) keeps it.
bool focusIsLost(QQuickWindow *window, QQuickItem *active)
{
    if (!active || active == window->contentItem())
        return true;
    if (!active->isVisible() || !active->isEnabled())
        return true;
    if (RemoteFocus::of(active) && !RemoteFocus::isFocusable(active))
        return true;
    for (QQuickItem *p = active; p && !qobject_cast<RemoteFocusScope *>(p); p = p->parentItem()) {
        if (RemoteFocus::isFocusable(p))
            return false;
    }
    return qobject_cast<RemoteFocusScope *>(active) || containsFocusable(active);
}

constexpr qsizetype historyLimit = 48;

} // namespace

RemoteFocusScope::RemoteFocusScope(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemIsFocusScope);
    setFocus(true);
    m_longSelectTimer.setSingleShot(true);
    m_longSelectTimer.setInterval(longSelectMs);
    connect(&m_longSelectTimer, &QTimer::timeout, this, &RemoteFocusScope::longSelectElapsed);
    // After the event that moved focus, once the screens' own focus requests had their turn.
    m_recoverTimer.setSingleShot(true);
    m_recoverTimer.setInterval(0);
    connect(&m_recoverTimer, &QTimer::timeout, this, &RemoteFocusScope::recoverIfLost);
    // Keeps the item that has focus traced where it is while it scrolls or moves.
    connect(this, &RemoteFocusScope::highlightChanged, this, [this] {
        if (m_focused && !m_history.isEmpty() && m_history.last().item == m_focused)
            m_history.last().rect = sceneRect(m_focused);
    });
    moveToEnd(this);
}

RemoteFocusScope::~RemoteFocusScope()
{
    shownOrder().removeIf([this](const QPointer<RemoteFocusScope> &s) { return !s || s == this; });
    if (m_tabWindow)
        m_tabWindow->removeEventFilter(this);
    // The item's own teardown moves window focus; nothing may reach this half-destroyed object.
    disconnect(m_windowConnection);
    for (const auto &connection : std::as_const(m_geometryConnections))
        disconnect(connection);
}

RemoteFocusScope *RemoteFocusScope::scopeOf(const QQuickItem *item)
{
    for (QQuickItem *p = item ? item->parentItem() : nullptr; p; p = p->parentItem()) {
        if (auto *scope = qobject_cast<RemoteFocusScope *>(p))
            return scope;
    }
    return nullptr;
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
    QQuickItem *candidate = nullptr;
    for (QQuickItem *item = active; item; item = item->parentItem()) {
        if (item == this)
            return candidate;
        if (!candidate && RemoteFocus::isFocusable(item))
            candidate = item;
    }
    return nullptr; // focus is outside this root (a popup with a root of its own)
}

bool RemoteFocusScope::focusItem(QQuickItem *item)
{
    if (!item || !RemoteFocus::isFocusable(item))
        return false;
    item->forceActiveFocus(Qt::OtherFocusReason);
    setFocused(item);
    return true;
}

void RemoteFocusScope::setKeepsFocus(bool value)
{
    if (m_keepsFocus == value)
        return;
    m_keepsFocus = value;
    Q_EMIT keepsFocusChanged();
    scheduleRecovery();
}

bool RemoteFocusScope::holdsFocus() const
{
    QQuickItem *current = currentFocusable();
    return current && current != m_provisional;
}

void RemoteFocusScope::remember(QQuickItem *item)
{
    m_history.removeIf([item](const Trace &trace) { return !trace.item || trace.item == item; });
    Trace trace{item, RemoteFocus::keyOf(item), {}, sceneRect(item)};
    for (RemoteFocusRegion *region : regionChain(item))
        trace.regions.append(region);
    m_history.append(trace);
    if (m_history.size() > historyLimit)
        m_history.removeFirst();
}

void RemoteFocusScope::followRecord(QQuickItem *item, const QString &key)
{
    // Once the row has given every card its new record.
    QTimer::singleShot(0, this, [this, item = QPointer<QQuickItem>(item), key] {
        if (!item || !item->hasActiveFocus() || RemoteFocus::keyOf(item) == key)
            return;
        if (QQuickItem *showing = itemWithKey(key))
            focusItem(showing);
    });
}

QQuickItem *RemoteFocusScope::itemWithKey(const QString &key) const
{
    const QList<QQuickItem *> items = focusables();
    const int at = indexOfRecord(items, nullptr, key);
    return at >= 0 ? items.at(at) : nullptr;
}

void RemoteFocusScope::forgetWithin(const QQuickItem *container)
{
    m_history.removeIf([container](const Trace &trace) { return trace.item && container->isAncestorOf(trace.item); });
}

void RemoteFocusScope::scheduleRecovery()
{
    // Whichever root is to recover decides when the timers run out; a root that went away
    // (a dialog hidden with the focus in it) hands the question on.
    for (const QPointer<RemoteFocusScope> &scope : std::as_const(shownOrder())) {
        if (scope && scope->m_keepsFocus && (scope == this || (window() && scope->window() == window())))
            scope->m_recoverTimer.start();
    }
}

void RemoteFocusScope::recoverIfLost()
{
    QQuickWindow *win = window();
    if (!m_keepsFocus || !win || !isVisible() || !focusIsLost(win, win->activeFocusItem()))
        return;
    // The root the focus lies in recovers it while it is shown, else the root shown last.
    RemoteFocusScope *owner = ownerScope(win->activeFocusItem());
    if (!owner || !owner->m_keepsFocus || !owner->isVisible() || owner->window() != win) {
        owner = nullptr;
        for (const QPointer<RemoteFocusScope> &scope : std::as_const(shownOrder())) {
            if (scope && scope->m_keepsFocus && scope->isVisible() && scope->window() == win)
                owner = scope;
        }
    }
    if (owner == this)
        recoverFocus();
}

bool RemoteFocusScope::recoverFocus()
{
    Snapshot snapshot;
    snapshot.itemPointers = focusables();
    int autofocus = -1;
    for (QQuickItem *item : std::as_const(snapshot.itemPointers)) {
        snapshot.items.push_back({sceneRect(item), snapshot.regionIndex(regionOf(item), item)});
        const RemoteFocusAttached *attached = RemoteFocus::of(item);
        if (autofocus < 0 && attached && attached->autofocus())
            autofocus = int(snapshot.items.size() - 1);
    }
    std::vector<focus::Trace> history;
    for (auto it = m_history.crbegin(); it != m_history.crend(); ++it) {
        focus::Trace trace;
        trace.item = indexOfRecord(snapshot.itemPointers, it->item.data(), it->key);
        for (const QPointer<RemoteFocusRegion> &region : it->regions)
            trace.regions.push_back(region && region->isVisible() ? snapshot.regionIndex(region, nullptr) : -1);
        trace.rect = it->rect;
        history.push_back(std::move(trace));
    }
    bool usedFirst = false;
    const int target = focus::recoverTarget(snapshot.regions, snapshot.items, history, autofocus, &usedFirst);
    if (target < 0 || !focusItem(snapshot.itemPointers.at(target)))
        return false;
    m_provisional = usedFirst ? snapshot.itemPointers.at(target) : nullptr;
    return true;
}

void RemoteFocusScope::longSelectElapsed()
{
    // A release held back as maybe half of a repeat came before the hold ran out: wait for
    // its verdict (a release selects, a repeat keeps the hold going).
    const HeldKeyFilter *keys = HeldKeyFilter::of(window());
    if (keys && keys->releasePending(m_selectKey)) {
        m_longSelectTimer.start(longSelectRecheckMs);
        return;
    }
    selectAction(m_select.holdElapsed(), m_selectHeld);
}

void RemoteFocusScope::selectAction(focus::SelectKeys::Action action, QQuickItem *item)
{
    RemoteFocusAttached *attached = RemoteFocus::of(item);
    if (!attached)
        return;
    if (action == focus::SelectKeys::Action::Activate)
        Q_EMIT attached->activated();
    else if (action == focus::SelectKeys::Action::LongActivate)
        Q_EMIT attached->longActivated();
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

void RemoteFocusScope::requestAutofocus(QQuickItem *item)
{
    // The mark may have gone meanwhile (a binding that held it for a moment).
    const auto unmarked = [item] {
        const RemoteFocusAttached *attached = RemoteFocus::of(item);
        return attached && !attached->autofocus();
    };
    if (!item || holdsFocus() || unmarked())
        return;
    if (focusItem(item))
        return;
    // Not laid out or not shown yet: try again once it is. The retry lives with the item and
    // asks nothing of a root that went first (a dialog's own root, a scene torn down).
    auto *retry = new QObject(item);
    auto attempt = [scope = QPointer<RemoteFocusScope>(this), item, retry, unmarked] {
        if (!scope || unmarked() || scope->holdsFocus() || scope->focusItem(item))
            retry->deleteLater();
    };
    for (auto signal : {&QQuickItem::visibleChanged, &QQuickItem::widthChanged, &QQuickItem::heightChanged})
        connect(item, signal, retry, attempt);
}

bool RemoteFocusScope::moveFocus(Direction direction)
{
    QQuickItem *current = currentFocusable();
    if (!current)
        return focusFirst();
    // A few rounds at most: each scroll reveals more of a region, then the rules run again.
    for (int round = 0; round < 8; ++round) {
        Snapshot snapshot;
        snapshot.itemPointers = focusables();
        snapshot.current = int(snapshot.itemPointers.indexOf(current));
        if (snapshot.current < 0)
            return focusFirst();
        // Every region first, so that each one's memory can name any item.
        for (QQuickItem *item : std::as_const(snapshot.itemPointers))
            snapshot.regionIndex(regionOf(item), current);
        for (QQuickItem *item : std::as_const(snapshot.itemPointers))
            snapshot.items.push_back({sceneRect(item), snapshot.regionIndex(regionOf(item), current)});

        const focus::Step step = focus::next(snapshot.regions, snapshot.items, snapshot.current, toRule(direction));
        switch (step.kind) {
        case focus::Step::Stay:
            return false;
        case focus::Step::Move: {
            QQuickItem *target = snapshot.itemPointers.at(step.item);
            if (!focusItem(target))
                return false;
            Q_EMIT RemoteFocus::of(target)->reached();
            return true;
        }
        case focus::Step::Scroll:
            if (!scrollRegion(snapshot.regionPointers.at(step.region), current, direction))
                return false;
            break;
        }
    }
    return false;
}

namespace {
// Half a view on, toward the direction; false when it is at its end.
bool scrollStep(QQuickItem *flickable, RemoteFocusScope::Direction direction)
{
    if (!canScroll(flickable, direction))
        return false;
    const bool horizontal = isHorizontal(direction);
    const char *property = horizontal ? "contentX" : "contentY";
    const ScrollRange range = rangeOf(flickable, horizontal);
    const double step = std::max(1.0, range.viewport / 2) * (isForward(direction) ? 1 : -1);
    stopReveal(flickable, property);
    flickable->setProperty(property, std::clamp(range.position + step, range.min, range.max));
    // List views make the newly shown delegates at once.
    if (flickable->metaObject()->indexOfMethod("forceLayout()") >= 0)
        QMetaObject::invokeMethod(flickable, "forceLayout");
    return true;
}
} // namespace

bool RemoteFocusScope::scrollRegion(RemoteFocusRegion *region, QQuickItem *from, Direction direction)
{
    return scrollStep(scrollerOf(region, from), direction);
}

namespace {
// How much of a scrollable's top a pinned item of the same root lies over.
double pinnedCover(const RemoteFocusScope *scope, const QQuickItem *flickable)
{
    const QRectF area = sceneRect(flickable);
    double cover = 0;
    for (QQuickItem *pinned : RemoteFocusAttached::pinnedItems()) {
        if (!pinned->isVisible() || RemoteFocusScope::scopeOf(pinned) != scope || flickable->isAncestorOf(pinned))
            continue;
        const QRectF over = sceneRect(pinned);
        if (over.top() <= area.top() + 1 && over.bottom() > area.top() && over.right() > area.left()
            && over.left() < area.right())
            cover = std::max(cover, over.bottom() - area.top());
    }
    return cover;
}
} // namespace

void RemoteFocusScope::revealItem(QQuickItem *item)
{
    constexpr double padding = 8;
    for (QQuickItem *p = item->parentItem(); p && p != this; p = p->parentItem()) {
        const RemoteFocusAttached *attached = RemoteFocus::of(p);
        if (!isFlickable(p) || (attached && !attached->scrollsToFocus()))
            continue;
        auto *content = p->property("contentItem").value<QQuickItem *>();
        if (!content)
            continue;
        const QRectF rect = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
        const double cover = pinnedCover(this, p);
        for (bool horizontal : {true, false}) {
            ScrollRange range = rangeOf(p, horizontal);
            // A header pinned over the top: the part under it does not count as shown.
            if (!horizontal) {
                range.position += cover;
                range.viewport -= cover;
                range.min += cover;
                range.max += cover;
            }
            const double low = (horizontal ? rect.left() : rect.top()) - padding;
            const double high = (horizontal ? rect.right() : rect.bottom()) + padding;
            double target = range.position;
            if (low < range.position || high - low > range.viewport)
                target = low;
            else if (high > range.position + range.viewport)
                target = high - range.viewport;
            target = std::clamp(target, range.min, range.max);
            if (std::abs(target - range.position) > 0.5)
                animateTo(p, horizontal ? "contentX" : "contentY", horizontal ? target : target - cover);
        }
    }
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
        QQuickItem *current = currentFocusable();
        RemoteFocusAttached *attached = RemoteFocus::of(current);
        const auto action = m_select.pressed(attached ? current : nullptr, attached && attached->longSelect(),
                                             event->isAutoRepeat());
        if (!event->isAutoRepeat()) {
            m_selectHeld = attached ? current : nullptr;
            m_selectKey = key;
            if (m_select.timing())
                m_longSelectTimer.start(longSelectMs);
            else
                m_longSelectTimer.stop();
        }
        selectAction(action, current);
        return event->accept();
    }
    if (isBackKey(key)) {
        // Once per press: a held back key leaves one page, not every page under it.
        if (!event->isAutoRepeat())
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

void RemoteFocusScope::keyReleaseEvent(QKeyEvent *event)
{
    if (!isSelectKey(event->key())) {
        event->ignore();
        return;
    }
    QQuickItem *current = currentFocusable();
    // Released before the long select fired: a plain select, on the item it was pressed on.
    const auto action = m_select.released(current, event->isAutoRepeat());
    if (!event->isAutoRepeat()) {
        m_longSelectTimer.stop();
        m_selectHeld = nullptr;
    }
    selectAction(action, current);
    event->accept();
}

void RemoteFocusScope::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemVisibleHasChanged) {
        if (data.boolValue)
            moveToEnd(this);
        scheduleRecovery();
    }
    if (change != ItemSceneChange)
        return;
    disconnect(m_windowConnection);
    if (data.window)
        HeldKeyFilter::install(data.window);
    if (data.window)
        m_windowConnection = connect(data.window, &QQuickWindow::activeFocusItemChanged, this,
                                     &RemoteFocusScope::trackActiveFocus);
    watchTabKeys(data.window);
}

void RemoteFocusScope::trackActiveFocus()
{
    // Focus given by a tap or by a screen counts too: regions remember it.
    setFocused(currentFocusable());
    scheduleRecovery();
}

void RemoteFocusScope::setFocused(QQuickItem *item)
{
    const QList<RemoteFocusRegion *> chain = item ? regionChain(item) : QList<RemoteFocusRegion *>();
    for (RemoteFocusRegion *region : chain)
        region->remember(item);
    if (m_focused == item)
        return;
    m_select.focusMoved(item);
    if (!m_select.timing())
        m_longSelectTimer.stop();
    if (item != m_provisional)
        m_provisional = nullptr;
    if (item)
        remember(item);
    // The regions focus leaves keep where their item was when it left.
    if (m_focused) {
        for (const QPointer<RemoteFocusRegion> &region : std::as_const(m_focusRegions)) {
            if (region && region->lastFocused() == m_focused)
                region->remember(m_focused);
        }
    }
    for (const QPointer<RemoteFocusRegion> &region : std::as_const(m_focusRegions)) {
        if (region && !chain.contains(region.data()))
            region->setContainsFocus(false);
    }
    m_focusRegions.clear();
    for (RemoteFocusRegion *region : chain) {
        region->setContainsFocus(true);
        m_focusRegions.append(region);
    }

    for (const auto &connection : std::as_const(m_geometryConnections))
        disconnect(connection);
    m_geometryConnections.clear();
    m_focused = item;
    if (item) {
        for (auto signal : {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged,
                            &QQuickItem::heightChanged})
            m_geometryConnections.append(connect(item, signal, this, &RemoteFocusScope::highlightChanged));
        // Hidden or disabled with its page or dialog, it keeps the window's focus: not for long.
        for (auto signal : {&QQuickItem::visibleChanged, &QQuickItem::enabledChanged})
            m_geometryConnections.append(connect(item, signal, this, &RemoteFocusScope::scheduleRecovery));
        // Scrolling moves the item on screen without moving it in its parent.
        for (QQuickItem *p = item->parentItem(); p && p != this; p = p->parentItem()) {
            if (!isFlickable(p))
                continue;
            for (const char *signal : {SIGNAL(contentXChanged()), SIGNAL(contentYChanged())})
                m_geometryConnections.append(connect(p, signal, this, SIGNAL(highlightChanged())));
        }
        revealItem(item);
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

namespace {

bool takesTabFocus(const QQuickItem *item)
{
    return item->activeFocusOnTab() && item->isEnabled() && item->width() > 0 && item->height() > 0;
}

// Every item of a root that Tab can reach, in scene order (not those of a root inside it).
void collectTabStops(QQuickItem *item, QList<QQuickItem *> &out)
{
    if (!item->isVisible() || qobject_cast<RemoteFocusScope *>(item))
        return;
    if (takesTabFocus(item))
        out.append(item);
    for (QQuickItem *child : item->childItems())
        collectTabStops(child, out);
}

// The region an item counts in as one stop: the items of its scrolling content (the cards, not
// a See All beside them).
RemoteFocusRegion *tabStopRegion(const QQuickItem *item)
{
    for (RemoteFocusRegion *region : regionChain(item)) {
        if (region->tabStop() && (!region->flickable() || region->flickable()->isAncestorOf(item)))
            return region;
    }
    return nullptr;
}

// The page's scrolling list around an item: the outermost scrollable that moves up and down.
QQuickItem *pageScroller(QQuickItem *item, const QQuickItem *root)
{
    QQuickItem *found = nullptr;
    for (QQuickItem *p = item ? item->parentItem() : nullptr; p && p != root; p = p->parentItem()) {
        if (isFlickable(p) && rangeOf(p, false).max > rangeOf(p, false).min)
            found = p;
    }
    return found;
}

} // namespace

QQuickItem *RemoteFocusScope::nextTabStop(bool forward) const
{
    QList<QQuickItem *> stops;
    for (QQuickItem *child : childItems())
        collectTabStops(child, stops);
    QQuickItem *active = window() ? window()->activeFocusItem() : nullptr;
    int current = -1;
    for (QQuickItem *p = active; p && p != this && current < 0; p = p->parentItem())
        current = int(stops.indexOf(p));
    QList<RemoteFocusRegion *> regions;
    std::vector<int> groups;
    std::vector<int> remembered;
    for (QQuickItem *stop : std::as_const(stops)) {
        RemoteFocusRegion *region = tabStopRegion(stop);
        if (region && !regions.contains(region)) {
            regions.append(region);
            remembered.push_back(int(stops.indexOf(region->lastFocused())));
        }
        groups.push_back(region ? int(regions.indexOf(region)) : -1);
    }
    const int target = focus::tabTarget(groups, remembered, current, forward);
    return target < 0 ? nullptr : stops.at(target);
}

bool RemoteFocusScope::tabFocus(bool forward)
{
    QQuickItem *item = nextTabStop(forward);
    // A page's list makes only the rows in view: before leaving it, Tab scrolls it on to the
    // rows it has not made yet, a few steps at most.
    QQuickItem *page = pageScroller(window() ? window()->activeFocusItem() : nullptr, this);
    for (int round = 0; item && page && !page->isAncestorOf(item) && round < 8; ++round) {
        if (!scrollStep(page, forward ? Down : Up))
            break;
        item = nextTabStop(forward);
    }
    if (!item)
        return false;
    if (!focusItem(item)) {
        // A control of Qt's own chain, not one of the remote's.
        item->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        revealItem(item);
    }
    return true;
}

void RemoteFocusScope::watchTabKeys(QQuickWindow *window)
{
    if (m_tabWindow == window)
        return;
    if (m_tabWindow)
        m_tabWindow->removeEventFilter(this);
    m_tabWindow = window;
    if (window)
        window->installEventFilter(this);
}

bool RemoteFocusScope::takesTabFrom(QQuickItem *active) const
{
    if (!isVisible() || !isEnabled())
        return false;
    // The root the focus is in; focus outside every root goes to the root shown last.
    if (RemoteFocusScope *owner = ownerScope(active); owner && owner->isVisible() && owner->window() == window())
        return owner == this;
    RemoteFocusScope *last = nullptr;
    for (const QPointer<RemoteFocusScope> &scope : std::as_const(shownOrder())) {
        if (scope && scope->isVisible() && scope->isEnabled() && scope->window() == window())
            last = scope;
    }
    return last == this;
}

bool RemoteFocusScope::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || watched != m_tabWindow)
        return QQuickItem::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const bool backtab = key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
    if ((key->key() != Qt::Key_Tab && !backtab) || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    if (!takesTabFrom(m_tabWindow->activeFocusItem()))
        return false;
    tabFocus(!backtab);
    return true;
}

} // namespace velmora
