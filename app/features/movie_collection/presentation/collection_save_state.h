#pragma once

// Whether the collection page's saved item is in the watchlist, as the app-wide watchlist
// state machine holds it. A switch shows its result at once and is then confirmed by the
// store: when the write fails the watchlist keeps its old list and the mark goes back.

#include "core/watchlist/watchlist_bloc.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace velmora {

class CollectionSaveState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(velmora::WatchlistBloc *watchlistBloc READ watchlistBloc WRITE setWatchlistBloc NOTIFY watchlistBlocChanged)
    // The saved item in its JSON form; empty while the collection is not loaded.
    Q_PROPERTY(QVariantMap item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(bool inWatchlist READ inWatchlist NOTIFY inWatchlistChanged)
public:
    explicit CollectionSaveState(QObject *parent = nullptr);

    WatchlistBloc *watchlistBloc() const { return m_watchlist; }
    void setWatchlistBloc(WatchlistBloc *bloc);
    QVariantMap item() const { return m_item; }
    void setItem(const QVariantMap &item);
    bool inWatchlist() const { return m_inWatchlist; }

    // Adds the item to the watchlist or takes it out; nothing without an item.
    Q_INVOKABLE void toggle();

Q_SIGNALS:
    void watchlistBlocChanged();
    void itemChanged();
    void inWatchlistChanged();

private:
    void watchlistChanged();
    void update();

    QPointer<WatchlistBloc> m_watchlist;
    QMetaObject::Connection m_connection;
    QVariantMap m_item;
    std::optional<bool> m_pending; // shown until the store answers the switch
    bool m_inWatchlist = false;
};

} // namespace velmora
