#pragma once

// The watchlist state machine each root provides to the whole application: a load, and a
// toggle that writes the box and emits the whole new list (never a loading state).

#include "core/bloc/bloc.h"
#include "core/models/media_list_model.h"
#include "core/models/media_list_model_list.h"
#include "core/watchlist/watchlist_repository.h"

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
struct WatchlistError {
    QString message;
    // A toggle failed: nothing was changed, and the list stays as the store held it at the
    // last read, so screens keep showing it beside the error.
    bool afterChange = false;
};
using WatchlistState = std::variant<WatchlistInitial, WatchlistLoading, WatchlistLoaded, WatchlistError>;

class WatchlistBloc : public Bloc<WatchlistEvent, WatchlistState> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("provided by the application roots")
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY stateChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    // The catalogue key of the error's sentence, for showing it in the interface language.
    Q_PROPERTY(QString errorKey READ errorKey NOTIFY stateChanged)
    Q_PROPERTY(bool changeFailed READ changeFailed NOTIFY stateChanged)
    // Loaded, or a toggle failed: the list is what the store holds.
    Q_PROPERTY(bool hasList READ hasList NOTIFY stateChanged)
    // How many toggles failed so far, for the screens' notice of each one.
    Q_PROPERTY(int failedChanges READ failedChanges NOTIFY stateChanged)
    Q_PROPERTY(QAbstractListModel *items READ items CONSTANT)
public:
    explicit WatchlistBloc(std::shared_ptr<WatchlistRepository> repository, QObject *parent = nullptr);
    ~WatchlistBloc() override;

    bool loading() const { return stateIs<WatchlistLoading>(); }
    bool loaded() const { return stateIs<WatchlistLoaded>(); }
    bool hasError() const { return stateIs<WatchlistError>(); }
    QString errorMessage() const;
    QString errorKey() const;
    bool changeFailed() const;
    bool hasList() const { return loaded() || changeFailed(); }
    int failedChanges() const { return m_failedChanges; }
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
    void stateApplied() override;

    std::shared_ptr<WatchlistRepository> m_repository;
    MediaListModelList *m_items;
    int m_failedChanges = 0;
};

} // namespace velmora
