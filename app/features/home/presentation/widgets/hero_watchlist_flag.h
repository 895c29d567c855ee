#pragma once

// The watchlist mark of one hero page: asked of the store once, flipped at once by a press
// (which sends the toggle to the app-wide watchlist state machine), then following the list
// that state machine loads. A toggle whose write fails puts the mark back and says so.

#include "core/models/media_list_model.h"
#include "core/watchlist/watchlist_repository.h"
#include "core/watchlist/watchlist_bloc.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace velmora {

class HeroWatchlistFlag : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QVariant item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(velmora::WatchlistBloc *watchlistBloc READ watchlistBloc WRITE setWatchlistBloc NOTIFY watchlistBlocChanged)
    Q_PROPERTY(bool inWatchlist READ inWatchlist NOTIFY inWatchlistChanged)
public:
    explicit HeroWatchlistFlag(QObject *parent = nullptr);
    ~HeroWatchlistFlag() override;

    QVariant item() const { return m_itemVariant; }
    void setItem(const QVariant &item);
    WatchlistBloc *watchlistBloc() const { return m_bloc; }
    void setWatchlistBloc(WatchlistBloc *bloc);
    bool inWatchlist() const { return m_inWatchlist; }

    // The store asked (default: the registry's WatchlistRepository).
    void setRepository(std::shared_ptr<WatchlistRepository> repository) { m_repository = std::move(repository); }

    Q_INVOKABLE void toggle();

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void itemChanged();
    void watchlistBlocChanged();
    void inWatchlistChanged();
    // A toggle that did not reach the store; the message is for the user.
    void failed(const QString &message);

private:
    QCoro::Task<> askStore();
    void blocStateChanged();
    void setInWatchlist(bool value);

    QVariant m_itemVariant;
    std::optional<MediaListModel> m_item;
    QPointer<WatchlistBloc> m_bloc;
    std::shared_ptr<WatchlistRepository> m_repository;
    bool m_inWatchlist = false;
    bool m_complete = false;
    bool m_asked = false;
    // Once the mark has been pressed or the list loaded, the store's first answer is old news.
    bool m_settled = false;
    int m_pendingToggles = 0;
};

} // namespace velmora
