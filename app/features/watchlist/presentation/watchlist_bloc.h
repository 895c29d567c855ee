#pragma once

// The watchlist state machine each root provides to the whole application: a load, and a
// toggle that writes the box and emits the whole new list (never a loading state).

#include "core/bloc/bloc.h"
#include "core/models/media_list_model.h"
#include "core/models/media_list_model_list.h"
#include "features/watchlist/data/watchlist_repository.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <variant>

namespace velmora {

struct WatchlistLoadRequested {};
struct WatchlistToggleItem { MediaListModel item; };
using WatchlistEvent = std::variant<WatchlistLoadRequested, WatchlistToggleItem>;

struct WatchlistInitial {};
struct WatchlistLoading {};
struct WatchlistLoaded {
    QList<MediaListModel> items;   // most popular first
    int skippedRecords = 0;        // stored entries that could not be read
};
struct WatchlistError { QString message; };
using WatchlistState = std::variant<WatchlistInitial, WatchlistLoading, WatchlistLoaded, WatchlistError>;

class WatchlistBloc : public Bloc<WatchlistEvent, WatchlistState> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("provided by the application roots")
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY stateChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(QAbstractListModel *items READ items CONSTANT)
public:
    explicit WatchlistBloc(std::shared_ptr<WatchlistRepository> repository, QObject *parent = nullptr);
    ~WatchlistBloc() override;

    bool loading() const { return stateIs<WatchlistLoading>(); }
    bool loaded() const { return stateIs<WatchlistLoaded>(); }
    bool hasError() const { return stateIs<WatchlistError>(); }
    QString errorMessage() const;
    // The list of the last WatchlistLoaded.
    MediaListModelList *items() const { return m_items; }

    Q_INVOKABLE void loadRequested() { add(WatchlistLoadRequested{}); }
    Q_INVOKABLE void toggleItem(const QVariant &item);
    // Whether the last loaded list holds the item's key (the stores answer asynchronously).
    Q_INVOKABLE bool contains(const QVariant &item) const;

private:
    QCoro::Task<> _onLoadRequested(WatchlistLoadRequested event, Emitter &emit);
    QCoro::Task<> _onToggleItem(WatchlistToggleItem event, Emitter &emit);
    void syncModel();
    void stateApplied() override { syncModel(); }

    std::shared_ptr<WatchlistRepository> m_repository;
    MediaListModelList *m_items;
};

} // namespace velmora
