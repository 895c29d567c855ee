#pragma once

// The search state machine every search screen shares: debounced queries, the latest query
// wins, successful queries saved to the history in search_history.

#include "core/bloc/bloc.h"
#include "core/models/media_list_model.h"
#include "core/models/media_list_model_list.h"
#include "core/search_history/search_history_repository.h"
#include "features/search/data/search_repository.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <variant>

namespace velmora {

struct SearchInitRequested {};
struct SearchQueryChanged { QString query; };
struct SearchHistoryRemoved { QString query; };  // removes the stored entry equal to it, ignoring case
struct SearchHistoryCleared {};
using SearchEvent = std::variant<SearchInitRequested, SearchQueryChanged, SearchHistoryRemoved, SearchHistoryCleared>;

// Every state carries the history, newest first.
struct SearchIdle { QStringList history; };
struct SearchLoading { QStringList history; };
struct SearchSuccess { QStringList history; QString query; QList<MediaListModel> results; };
struct SearchEmpty { QStringList history; QString query; };
// The search could not be made; `query` is what a retry searches again.
struct SearchError { QStringList history; QString query; };
using SearchState = std::variant<SearchIdle, SearchLoading, SearchSuccess, SearchEmpty, SearchError>;

struct SearchBlocServices {
    // The debounce wait (default: a timer on the event loop). Tests pass a manual clock.
    std::function<QCoro::Task<>(std::chrono::milliseconds)> sleep = {};
    // The TV check (default: the TV-session plug-in; false when it cannot answer).
    std::function<bool()> isTv = {};
    // Sends the usage event "search" (default: the registered AnalyticsRepository, not awaited).
    std::function<void(const QString &query)> reportSearch = {};
    // The metadata language at the moment of searching (default: the stored setting).
    std::function<QString()> metadataLanguage = {};
};

class SearchBloc : public Bloc<SearchEvent, SearchState> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("provided by the application roots")
    Q_PROPERTY(QString status READ status NOTIFY stateChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QString query READ query NOTIFY stateChanged)
    Q_PROPERTY(QStringList history READ history NOTIFY stateChanged)
    Q_PROPERTY(int resultCount READ resultCount NOTIFY stateChanged)
    Q_PROPERTY(QAbstractListModel *results READ results CONSTANT)
public:
    static constexpr std::chrono::milliseconds debounce{450};
    static constexpr std::chrono::milliseconds tvDebounce{3000};

    SearchBloc(std::shared_ptr<SearchRepository> repository, std::shared_ptr<SearchHistoryRepository> history,
               SearchBlocServices services = {}, QObject *parent = nullptr);
    ~SearchBloc() override;

    // "idle", "loading", "success", "empty" or "error".
    QString status() const;
    bool loading() const { return stateIs<SearchLoading>(); }
    QString query() const;
    QStringList history() const;
    int resultCount() const { return m_results->count(); }
    MediaListModelList *results() const { return m_results; }

    Q_INVOKABLE void queryChanged(const QString &query) { add(SearchQueryChanged{query}); }
    Q_INVOKABLE void historyCleared() { add(SearchHistoryCleared{}); }
    Q_INVOKABLE void historyRemoved(const QString &query) { add(SearchHistoryRemoved{query}); }
    // Searches the failed query again.
    Q_INVOKABLE void retry();

    void checkDeviceType();

private:
    QCoro::Task<> _onInit(SearchInitRequested event, Emitter &emit);
    QCoro::Task<> _onQueryChanged(SearchQueryChanged event, Emitter &emit);
    QCoro::Task<> _onHistoryRemoved(SearchHistoryRemoved event, Emitter &emit);
    QCoro::Task<> _onHistoryCleared(SearchHistoryCleared event, Emitter &emit);
    void syncModel();
    void stateApplied() override { syncModel(); }

    std::shared_ptr<SearchRepository> m_repository;
    std::shared_ptr<SearchHistoryRepository> m_history;
    SearchBlocServices m_services;
    bool m_isTv = false;
    // Bumped by every query and clearing: a debounce or answer of an older one shows nothing.
    quint64 m_generation = 0;
    MediaListModelList *m_results;
};

} // namespace velmora
