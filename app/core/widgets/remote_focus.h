#pragma once

// Remote-control focus navigation for the TV layouts: items marked RemoteFocus.focusable take
// focus with the arrow keys (the nearest item in that direction), named regions decide what
// happens at their edges and where focus lands when it comes back, a focused item is scrolled
// into view, and the select, back and context-menu keys reach the focused item or the root.
// The decisions themselves are in focus_rules.h.

#include "core/widgets/focus_rules.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QTimer>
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
    // Take focus when shown while nothing in the root holds it.
    Q_PROPERTY(bool autofocus READ autofocus WRITE setAutofocus NOTIFY changed)
    // The select key held for half a second fires longActivated (and nothing on release);
    // released earlier it fires activated on release. Without it, select fires on key down.
    Q_PROPERTY(bool longSelect READ longSelect WRITE setLongSelect NOTIFY changed)
    // The item lies pinned over scrolling content (a page's header): a focused item is
    // scrolled clear of it.
    Q_PROPERTY(bool pinned READ pinned WRITE setPinned NOTIFY changed)
    // Set on a scrollable that brings its content in itself (a pager sliding page by page): the
    // focus never scrolls it.
    Q_PROPERTY(bool scrollsToFocus READ scrollsToFocus WRITE setScrollsToFocus NOTIFY changed)
    // What the item shows (a record's id), when delegates of a model that moves or rebuilds its
    // rows carry it: focus coming back to an item that went finds the one with the same key.
    Q_PROPERTY(QString key READ key WRITE setKey NOTIFY changed)
public:
    explicit RemoteFocusAttached(QObject *parent) : QObject(parent) {}
    ~RemoteFocusAttached() override;
    bool focusable() const { return m_focusable; }
    void setFocusable(bool value);
    bool highlight() const { return m_highlight; }
    void setHighlight(bool value);
    bool autofocus() const { return m_autofocus; }
    void setAutofocus(bool value);
    bool longSelect() const { return m_longSelect; }
    void setLongSelect(bool value);
    bool pinned() const { return m_pinned; }
    void setPinned(bool value);
    bool scrollsToFocus() const { return m_scrollsToFocus; }
    void setScrollsToFocus(bool value);
    QString key() const { return m_key; }
    void setKey(const QString &value);
    // Every item marked pinned.
    static QList<QQuickItem *> pinnedItems();
    // For what gives the focus back itself (a closing dialog): an item's key, and the item that
    // now shows the record `item` showed under `key` (itself when it still does, else the one
    // with that key in its root, else itself).
    Q_INVOKABLE QString keyOf(QQuickItem *item) const;
    Q_INVOKABLE QQuickItem *showing(QQuickItem *item, const QString &key) const;

Q_SIGNALS:
    void changed();
    // The select key while this item has focus.
    void activated();
    // A direction key brought focus here (not a screen, a dialog closing or a rebuild).
    void reached();
    void longActivated();
    void contextMenuRequested();

private:
    bool m_focusable = false;
    bool m_highlight = true;
    bool m_autofocus = false;
    bool m_longSelect = false;
    bool m_pinned = false;
    bool m_scrollsToFocus = true;
    QString m_key;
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
    // The item's key; empty when it has none.
    static QString keyOf(const QQuickItem *item);
};

// A named group of focusable items with its rules: at an edge (per axis) focus stops, leaves
// for the nearest item outside or wraps to the other end; entering from outside restores the
// item that had focus last (else the item nearest to where it was). Before an edge rule
// applies, the region's scrollable content (`flickable`, else the nearest one around the
// focused item) is scrolled to reveal more. With `ordered`, left and right follow the items'
// order instead of their places; with `inLine`, they reach only the items in line with the
// focused one (rows of keys of different lengths). With `wholeLine`, Up and Down never pass over
// the region: a short row off to the side (chips) takes focus before an item in line beyond it.
// With `tabStop`, Tab and Shift+Tab take the region's scrolling content (`flickable`, else all
// of it) as one stop of the page (a row of tiles), entered at the item it had last; otherwise
// each of its items is a stop of its own.
// Regions nest; a screen only declares them.
class RemoteFocusRegion : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString regionId READ regionId WRITE setRegionId NOTIFY regionIdChanged)
    Q_PROPERTY(bool ordered READ ordered WRITE setOrdered NOTIFY rulesChanged)
    Q_PROPERTY(bool inLine READ inLine WRITE setInLine NOTIFY rulesChanged)
    Q_PROPERTY(bool wholeLine READ wholeLine WRITE setWholeLine NOTIFY rulesChanged)
    Q_PROPERTY(bool tabStop READ tabStop WRITE setTabStop NOTIFY rulesChanged)
    Q_PROPERTY(EnterRule enterRule READ enterRule WRITE setEnterRule NOTIFY rulesChanged)
    Q_PROPERTY(EdgeRule horizontalEdge READ horizontalEdge WRITE setHorizontalEdge NOTIFY rulesChanged)
    Q_PROPERTY(EdgeRule verticalEdge READ verticalEdge WRITE setVerticalEdge NOTIFY rulesChanged)
    Q_PROPERTY(QQuickItem *flickable READ flickable WRITE setFlickable NOTIFY rulesChanged)
    Q_PROPERTY(QQuickItem *lastFocused READ lastFocused NOTIFY lastFocusedChanged)
    Q_PROPERTY(bool containsFocus READ containsFocus NOTIFY containsFocusChanged)
public:
    enum EnterRule { Restore, Nearest };
    Q_ENUM(EnterRule)
    enum EdgeRule { Stop, Leave, Wrap };
    Q_ENUM(EdgeRule)

    explicit RemoteFocusRegion(QQuickItem *parent = nullptr);
    QString regionId() const { return m_regionId; }
    void setRegionId(const QString &id);
    bool ordered() const { return m_ordered; }
    void setOrdered(bool value);
    bool inLine() const { return m_inLine; }
    void setInLine(bool value);
    bool wholeLine() const { return m_wholeLine; }
    void setWholeLine(bool value);
    bool tabStop() const { return m_tabStop; }
    void setTabStop(bool value);
    EnterRule enterRule() const { return m_enter; }
    void setEnterRule(EnterRule rule);
    EdgeRule horizontalEdge() const { return m_horizontal; }
    void setHorizontalEdge(EdgeRule rule);
    EdgeRule verticalEdge() const { return m_vertical; }
    void setVerticalEdge(EdgeRule rule);
    QQuickItem *flickable() const { return m_flickable; }
    void setFlickable(QQuickItem *item);
    QQuickItem *lastFocused() const { return m_lastFocused; }
    // The key of the last focused item; empty when it had none.
    QString lastFocusedKey() const { return m_lastKey; }
    // Where the last focused item was, in this region's coordinates; empty when none.
    QRectF lastFocusedRect() const { return m_lastRect; }
    bool containsFocus() const { return m_containsFocus; }

    void remember(QQuickItem *item);
    void setContainsFocus(bool value);
    // Forgets the last focused item (content replaced as a whole).
    Q_INVOKABLE void forget();
    // Focus never comes back to this region's items by itself (a header whose pill led to
    // another screen): when focus is lost it goes where it was before they had it.
    Q_INVOKABLE void forgetFocus();

Q_SIGNALS:
    void regionIdChanged();
    void rulesChanged();
    void lastFocusedChanged();
    void containsFocusChanged();

private:
    QString m_regionId;
    bool m_ordered = false;
    bool m_inLine = false;
    bool m_wholeLine = false;
    bool m_tabStop = false;
    EnterRule m_enter = Restore;
    EdgeRule m_horizontal = Stop;
    EdgeRule m_vertical = Leave;
    QPointer<QQuickItem> m_flickable;
    QPointer<QQuickItem> m_lastFocused;
    QString m_lastKey;
    QRectF m_lastRect;
    bool m_containsFocus = false;
};

// The root every TV page lies in: handles the remote's keys that the focused item lets through.
// A held select acts once: its repeats do nothing (HeldKeyFilter, installed on the window,
// tells them from fresh presses), and a release activates only the item the press began on. With keepsFocus (TV sessions), focus is never lost: when what held it goes
// away, or the window's focus rests on nothing focusable, the root gives it back to the item
// that had it before (the opener), else to the nearest item where the gone one was, else to
// the page's first item. Tab and Shift+Tab go from stop to stop of the root the focus is in
// (every item that takes focus by Tab, a region marked tabStop counting as one), round and round.
class RemoteFocusScope : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *focusedItem READ focusedItem NOTIFY focusedItemChanged)
    Q_PROPERTY(bool keepsFocus READ keepsFocus WRITE setKeepsFocus NOTIFY keepsFocusChanged)
    Q_PROPERTY(QRectF highlightRect READ highlightRect NOTIFY highlightChanged)
    Q_PROPERTY(bool highlightVisible READ highlightVisible NOTIFY highlightChanged)
public:
    enum Direction { Up, Down, Left, Right };
    Q_ENUM(Direction)

    explicit RemoteFocusScope(QQuickItem *parent = nullptr);
    ~RemoteFocusScope() override;

    QQuickItem *focusedItem() const { return m_focused; }
    bool keepsFocus() const { return m_keepsFocus; }
    void setKeepsFocus(bool value);
    QRectF highlightRect() const;
    bool highlightVisible() const;

    // Moves focus one step; false when there is nowhere to go.
    Q_INVOKABLE bool moveFocus(Direction direction);
    // Gives focus to the first focusable item (top-left first) when none has it.
    Q_INVOKABLE bool focusFirst();
    Q_INVOKABLE bool focusItem(QQuickItem *item);
    // Tab (forward) or Shift+Tab: focus to the next or previous stop; false when there is none.
    Q_INVOKABLE bool tabFocus(bool forward);

    // The key groups of the remote.
    static bool isSelectKey(int key);
    static bool isBackKey(int key);
    static bool isContextMenuKey(int key);
    static constexpr int longSelectMs = 500;

    // The root around an item, or null.
    static RemoteFocusScope *scopeOf(const QQuickItem *item);
    // Asks for focus on an item marked autofocus once it can take it.
    void requestAutofocus(QQuickItem *item);
    // Checks soon whether focus was lost, and gives it back if so.
    void scheduleRecovery();
    // Drops what the root remembers of the items inside `container`.
    void forgetWithin(const QQuickItem *container);
    // The focused `item` now shows another record than `key`'s: the focus goes to the item that
    // shows it.
    void followRecord(QQuickItem *item, const QString &key);
    // The focusable item with that key, or null.
    QQuickItem *itemWithKey(const QString &key) const;

Q_SIGNALS:
    void focusedItemChanged();
    void keepsFocusChanged();
    void highlightChanged();
    void backRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // An item that had focus, with its regions (innermost first) and where it was.
    struct Trace {
        QPointer<QQuickItem> item;
        QString key;
        QList<QPointer<RemoteFocusRegion>> regions;
        QRectF rect;
    };

    QList<QQuickItem *> focusables() const;
    QQuickItem *currentFocusable() const;
    // Focus is on an item of this root that the user gave it or a screen asked for.
    bool holdsFocus() const;
    void remember(QQuickItem *item);
    void recoverIfLost();
    bool recoverFocus();
    void longSelectElapsed();
    void selectAction(focus::SelectKeys::Action action, QQuickItem *item);
    void trackActiveFocus();
    void setFocused(QQuickItem *item);
    // Scrolls every scrollable around the item until it is in view.
    void revealItem(QQuickItem *item);
    bool scrollRegion(RemoteFocusRegion *region, QQuickItem *from, Direction direction);
    // Tab reaches the window before the focused item, which would follow Qt's own chain.
    void watchTabKeys(QQuickWindow *window);
    bool takesTabFrom(QQuickItem *active) const;
    QQuickItem *nextTabStop(bool forward) const;

    QPointer<QQuickItem> m_focused;
    bool m_keepsFocus = false;
    // The item a held select key began on.
    QPointer<QQuickItem> m_selectHeld;
    int m_selectKey = 0;
    static constexpr int longSelectRecheckMs = 20;
    focus::SelectKeys m_select;
    QTimer m_longSelectTimer;
    // Newest last; only items that had focus in this root.
    QList<Trace> m_history;
    QTimer m_recoverTimer;
    // Focus given to the first item for want of anything better: an autofocus item may take it.
    QPointer<QQuickItem> m_provisional;
    QList<QPointer<RemoteFocusRegion>> m_focusRegions;
    QMetaObject::Connection m_windowConnection;
    QPointer<QQuickWindow> m_tabWindow;
    QList<QMetaObject::Connection> m_geometryConnections;
};

// The innermost region around an item inside its root, or null.
RemoteFocusRegion *regionOf(const QQuickItem *item);

} // namespace velmora
