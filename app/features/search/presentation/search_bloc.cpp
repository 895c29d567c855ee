#include "features/search/presentation/search_bloc.h"

#include "core/di/service_locator.h"
#include "core/models/locale_settings.h"
#include "couchmode/is_tv.h"
#include "core/analytics/data/analytics_repository.h"

#include <QCoroTimer>

namespace velmora {

SearchBloc::SearchBloc(std::shared_ptr<SearchRepository> repository, std::shared_ptr<SearchHistoryRepository> history,
                       SearchBlocServices services, QObject *parent)
    : Bloc(SearchIdle{}, parent),
      m_repository(std::move(repository)),
      m_history(std::move(history)),
      m_services(std::move(services)),
      m_results(new MediaListModelList(this))
{
    if (!m_services.sleep)
        m_services.sleep = [](std::chrono::milliseconds wait) { return QCoro::sleepFor(wait); };
    if (!m_services.isTv) {
        m_services.isTv = [] {
            try {
                return IsTv::instance().isTv();
            } catch (const std::exception &) {
                return false;
            }
        };
    }
    if (!m_services.reportSearch) {
        m_services.reportSearch = [](const QString &query) {
            if (sl.isRegistered<AnalyticsRepository>())
                (void)sl.get<AnalyticsRepository>()->sendEvent(AnalyticsEvent::search, {.query = query});
        };
    }
    if (!m_services.metadataLanguage)
        m_services.metadataLanguage = [] { return readMetadataLocaleCode(); };

    on<SearchInitRequested>(&SearchBloc::_onInit);
    on<SearchQueryChanged>(&SearchBloc::_onQueryChanged);
    on<SearchHistoryRemoved>(&SearchBloc::_onHistoryRemoved);
    on<SearchHistoryCleared>(&SearchBloc::_onHistoryCleared);
    add(SearchInitRequested{});
    checkDeviceType();
}

SearchBloc::~SearchBloc() = default;

void SearchBloc::checkDeviceType() { m_isTv = m_services.isTv(); }

QString SearchBloc::status() const
{
    static const char *const names[] = {"idle", "loading", "success", "empty", "error"};
    return QString::fromLatin1(names[state().index()]);
}

QString SearchBloc::query() const
{
    if (const auto *success = stateAs<SearchSuccess>())
        return success->query;
    if (const auto *empty = stateAs<SearchEmpty>())
        return empty->query;
    if (const auto *error = stateAs<SearchError>())
        return error->query;
    return {};
}

QStringList SearchBloc::history() const
{
    return std::visit([](const auto &s) { return s.history; }, state());
}

void SearchBloc::retry()
{
    if (const auto *error = stateAs<SearchError>())
        add(SearchQueryChanged{error->query});
}

void SearchBloc::syncModel()
{
    const auto *success = stateAs<SearchSuccess>();
    const QList<MediaListModel> results = success ? success->results : QList<MediaListModel>();
    if (m_results->items() != results)
        m_results->setItems(results);
}

QCoro::Task<> SearchBloc::_onInit(SearchInitRequested, Emitter &emit)
{
    emit(SearchIdle{m_history->load()});
    co_return;
}

QCoro::Task<> SearchBloc::_onQueryChanged(SearchQueryChanged event, Emitter &emit)
{
    const quint64 generation = ++m_generation;
    const QString q = event.query.trimmed();
    if (q.isEmpty()) {
        emit(SearchIdle{m_history->load()});
        co_return;
    }
    emit(SearchLoading{m_history->load()});
    co_await m_services.sleep(m_isTv ? tvDebounce : debounce);
    // A newer query (or a cleared field) cancelled this one's quiet time.
    if (generation != m_generation || isClosed())
        co_return;

    bool failed = false;
    QList<MediaListModel> results;
    try {
        results = co_await m_repository->search(q, m_services.metadataLanguage());
        if (q.size() > 3)
            m_services.reportSearch(q);
        if (!results.isEmpty() && q.size() > 3)
            m_history->save(q);
    } catch (...) {
        failed = true;
    }
    // An answer overtaken by a newer query is not shown.
    if (generation != m_generation)
        co_return;
    if (failed)
        emit(SearchError{m_history->load(), q});
    else if (results.isEmpty())
        emit(SearchEmpty{m_history->load(), q});
    else
        emit(SearchSuccess{m_history->load(), q, results});
}

QCoro::Task<> SearchBloc::_onHistoryRemoved(SearchHistoryRemoved event, Emitter &emit)
{
    auto history = m_history;
    co_await history->remove(event.query);
    emit(SearchIdle{history->load()});
}

QCoro::Task<> SearchBloc::_onHistoryCleared(SearchHistoryCleared, Emitter &emit)
{
    ++m_generation;
    m_history->clear();
    emit(SearchIdle{QStringList()});
    co_return;
}

} // namespace velmora
