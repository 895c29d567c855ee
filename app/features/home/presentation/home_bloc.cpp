#include "features/home/presentation/home_bloc.h"

#include "core/constants/api_constants.h"
#include "core/di/service_locator.h"
#include "core/models/locale_settings.h"
#include "core/analytics/data/analytics_repository.h"

#include <QCoroSignal>
#include <QJsonArray>
#include <QHash>
#include <QSet>

#include <exception>

namespace velmora {

// The recommendation lists and done flag of one running load or refresh.
class RecommendationRun : public QObject {
    Q_OBJECT
public:
    // Hold the starting titles (lists on screen or cached) until a successful fetch replaces them,
    // so they can be shown at any time, finished or not.
    QList<MediaListModel> movies;
    QList<MediaListModel> tv;
    bool done = false;

    // Sets the flag before the signal, so a coroutine woken by finished() already sees done as
    // true. Each path through fetchRecommendations must end here, or an unbounded wait would never
    // return.
    void finish()
    {
        done = true;
        Q_EMIT finished();
    }

Q_SIGNALS:
    void finished();
};

namespace {

// Static because listFor returns a reference, which must outlive the call.
const QList<MediaListModel> &emptyList()
{
    static const QList<MediaListModel> empty;
    return empty;
}

// The series genres TMDB uses for action and for science fiction.
QSet<int> wantedGenres(int genre)
{
    QSet<int> wanted{genre};
    // 28 gives {28, 10759}, so a series tagged only with the TV genre still matches the chip for
    // the film genre.
    if (genre == 28)
        wanted.insert(10759);
    if (genre == 878)
        wanted.insert(10765);
    return wanted;
}

// Leaves out ids that have no field in HomeData, such as the rows HomeLoaded stores itself.
// applyGenreFilter dereferences row(id) without a null check and relies on this.
QList<HomeListId> catalogueRows()
{
    QList<HomeListId> rows;
    for (HomeListId id : HomeListIds::values())
        if (HomeData::field(id))
            rows.append(id);
    return rows;
}

HomeLoaded freshLoaded(HomeData data, QList<MediaListModel> continueWatching, HomeListConfig config)
{
    HomeLoaded loaded;
    // The copy has to come before the move on the next line, which empties data. Both sets start
    // equal, meaning no genre is selected.
    loaded.unfiltered = data;
    loaded.rows = std::move(data);
    loaded.continueWatching = std::move(continueWatching);
    loaded.homeListConfig = std::move(config);
    return loaded;
}

} // namespace

// ---- HomeLoaded -------------------------------------------------------------------------------

const QList<MediaListModel> &HomeLoaded::listFor(HomeListId id) const
{
    // These three lists live in HomeLoaded itself, not in HomeData, so the genre filter does not
    // touch them.
    switch (id) {
    case HomeListId::continueWatching: return continueWatching;
    case HomeListId::movieRecommendations: return movieRecommendations;
    case HomeListId::tvRecommendations: return tvRecommendations;
    default: break;
    }
    // An id without a catalogue row gives null here and ends as the shared empty list. The
    // returned reference is otherwise tied to the life of this state.
    const QList<MediaListModel> *row = rows.row(id);
    return row ? *row : emptyList();
}

QList<MediaListModel> HomeLoaded::featuredItems() const
{
    const HomeListId source = homeListConfig.featuredSource();
    // A disabled source leaves the hero empty; the indiaTop fallback below applies only to an
    // enabled source that has no titles.
    if (!homeListConfig.isEnabled(source))
        return {};
    // Reads the unfiltered rows, so choosing a genre does not change the hero.
    const QList<MediaListModel> *row = unfiltered.row(source);
    QList<MediaListModel> items = row ? *row : QList<MediaListModel>();
    if (items.isEmpty() && source != HomeListId::indiaTop && homeListConfig.isEnabled(HomeListId::indiaTop))
        items = unfiltered.indiaTopMovies;
    return items;
}

QList<MediaListModel> HomeLoaded::heroItems() const
{
    // mid() copes with short lists: three titles give three, none gives an empty list.
    return featuredItems().mid(0, 5);
}

QList<HomeRow> HomeLoaded::shownRows() const
{
    QList<HomeRow> shown;
    for (HomeListId id : visibleListIds()) {
        if (!isSectionEnabled(id))
            continue;
        // Only the recommendation rows can be waiting; an empty catalogue row, for instance after
        // filtering, is simply left out.
        const bool waiting = (id == HomeListId::movieRecommendations && movieRecommendationsLoading)
                             || (id == HomeListId::tvRecommendations && tvRecommendationsLoading);
        // Titles win over waiting: a recommendation row with old titles stays a normal row during
        // a refresh, and only an empty one becomes a loading row.
        if (!listFor(id).isEmpty())
            shown.append({id, false});
        else if (waiting)
            shown.append({id, true});
    }
    return shown;
}

// ---- Construction and the QML surface ---------------------------------------------------------

HomeBloc::HomeBloc(std::shared_ptr<HomeRepository> repository, std::shared_ptr<LibraryRepository> library,
                   std::shared_ptr<SettingsRepository> settings,
                   std::shared_ptr<SearchHistoryRepository> searchHistory, HomeBlocServices services,
                   QObject *parent)
    : Bloc(HomeInitial{}, parent),
      m_repository(std::move(repository)),
      m_library(std::move(library)),
      m_settings(std::move(settings)),
      m_searchHistory(std::move(searchHistory)),
      m_services(std::move(services)),
      m_featured(new MediaListModelList(this)),
      m_rows(new HomeRowsModel([this](HomeListId id) { return itemsOf(id); }, this))
{
    // Fills in a default only where the caller gave none, so injected services are kept.
    if (!m_services.installationId) {
        m_services.installationId = []() -> QCoro::Task<QString> {
            // The exception ends in the catch block of fetchRecommendations, which keeps the
            // starting lists; the feed itself does not fail.
            if (!sl.isRegistered<AnalyticsRepository>())
                throw std::runtime_error("no installation id");
            AnalyticsRepository &analytics = *sl.get<AnalyticsRepository>();
            auto lookup = analytics.getInstallationId();
            QString id = co_await std::move(lookup);
            co_return id;
        };
    }
    if (!m_services.now)
        m_services.now = [] { return QDateTime::currentDateTime(); };
    // One model per id is created up front and then refilled by syncModels, so pointers handed out
    // by itemsOf stay the same across states. The bloc is their QObject parent and owns them.
    for (HomeListId id : HomeListIds::values())
        m_models.insert(id, new MediaListModelList(this));

    on<HomeLoadRequested>(&HomeBloc::_onHomeLoadRequested);
    on<HomeRefreshRequested>(&HomeBloc::_onHomeRefreshRequested);
    on<HomeGenreSelected>(&HomeBloc::_onHomeGenreSelected);
    on<HomeUpdateContinueWatchingRequested>(&HomeBloc::_onUpdateContinueWatching);
    on<HomeCustomizationChanged>(&HomeBloc::_onHomeCustomizationChanged);
    on<HomeCustomizationReloadRequested>(&HomeBloc::_onHomeCustomizationReloadRequested);
    // First, so the models are current when any other listener hears the change.
}

HomeBloc::~HomeBloc() = default;

QString HomeBloc::errorMessage() const
{
    const auto *error = stateAs<HomeError>();
    return error ? error->message : QString();
}

QString HomeBloc::errorKey() const
{
    const auto *error = stateAs<HomeError>();
    if (!error)
        return {};
    // The keys must equal the error text exactly once the status code is removed; a reworded
    // message falls back to "somethingWentWrong".
    static const QHash<QString, QString> keys = {
        {QStringLiteral("Failed to fetch trending content"), QStringLiteral("failedToFetchTrending")},
        {QStringLiteral("Failed to fetch India top movies"), QStringLiteral("failedToFetchIndiaTopMovies")},
        {QStringLiteral("Failed to fetch popular movies"), QStringLiteral("failedToFetchPopularMovies")},
        {QStringLiteral("Failed to fetch popular TV series"), QStringLiteral("failedToFetchPopularSeries")},
        {QStringLiteral("Failed to fetch anime content"), QStringLiteral("failedToFetchAnime")},
        {QStringLiteral("Failed to fetch K-Dramas"), QStringLiteral("failedToFetchKDramas")},
        {QStringLiteral("Failed to fetch horror content"), QStringLiteral("failedToFetchHorror")},
        {QStringLiteral("Failed to fetch action & adventure content"), QStringLiteral("failedToFetchActionAdventure")},
    };
    // "500 Failed to fetch trending content": the status code goes.
    QString text = error->message;
    const qsizetype space = text.indexOf(u' ');
    bool isStatus = false;
    // The first word is cut only if all of it is a number: "500" goes, while "Failed" stays. A
    // text with no space, or with one at the start, is left whole.
    if (space > 0)
        text.left(space).toInt(&isStatus);
    if (isStatus)
        text = text.mid(space + 1);
    return keys.value(text, QStringLiteral("somethingWentWrong"));
}

bool HomeBloc::isAuthError() const
{
    const auto *error = stateAs<HomeError>();
    return error && error->isAuthError;
}

int HomeBloc::selectedGenreId() const
{
    const auto *state = stateAs<HomeLoaded>();
    return state && state->selectedGenreId ? *state->selectedGenreId : 0;
}

bool HomeBloc::showGenreChips() const
{
    const auto *state = stateAs<HomeLoaded>();
    // Before a feed is loaded this answers from the built-in defaults, whereas homeListConfigMap
    // reads the stored settings.
    return state ? state->homeListConfig.showGenreChips() : HomeListConfig::defaults().showGenreChips();
}

QVariantMap HomeBloc::homeListConfigMap() const
{
    const auto *state = stateAs<HomeLoaded>();
    return (state ? state->homeListConfig : readHomeListConfig()).toMap().toVariant().toMap();
}

void HomeBloc::refreshRequested(const QString &localeCode)
{
    // An empty code becomes nullopt, which makes runFeed use the locale from
    // readMetadataLocaleCode.
    add(HomeRefreshRequested{localeCode.isEmpty() ? std::nullopt : std::optional<QString>(localeCode)});
}

void HomeBloc::genreSelected(int genreId)
{
    add(HomeGenreSelected{genreId > 0 ? std::optional<int>(genreId) : std::nullopt});
}

void HomeBloc::customizationChanged(const QVariantMap &config)
{
    add(HomeCustomizationChanged{HomeListConfig::fromMap(BoxValue::fromVariant(config))});
}

// Runs through stateApplied. In any state other than HomeLoaded it returns early, so the models
// keep their last titles during loading or after an error.
void HomeBloc::syncModels()
{
    const auto *state = stateAs<HomeLoaded>();
    if (!state)
        return;
    // A list is set only when it differs, which spares the views an update when, say, only the
    // configuration changed.
    for (auto it = m_models.begin(); it != m_models.end(); ++it)
        if (it.value()->items() != state->listFor(it.key()))
            it.value()->setItems(state->listFor(it.key()));
    const QList<MediaListModel> featured = state->heroItems();
    if (m_featured->items() != featured)
        m_featured->setItems(featured);
    // Comes last because the rows model gets its titles through itemsOf, and those models should
    // already hold the new lists.
    m_rows->setRows(state->shownRows());
}

// ---- Rules ------------------------------------------------------------------------------------

HomeLoaded HomeBloc::applyGenreFilter(HomeLoaded state, std::optional<int> genreId)
{
    // Each call filters afresh from the unfiltered rows, so going from one genre to another does
    // not narrow the earlier result. With nullopt the full rows come back.
    const QSet<int> wanted = genreId ? wantedGenres(*genreId) : QSet<int>();
    for (HomeListId id : catalogueRows()) {
        QList<MediaListModel> list = *state.unfiltered.row(id);
        if (genreId)
            list.removeIf([&](const MediaListModel &item) {
                // none_of is true for an empty range, so a title without genre ids is removed
                // under any chosen genre.
                return std::none_of(item.genreIds.begin(), item.genreIds.end(),
                                    [&](int genre) { return wanted.contains(genre); });
            });
        *state.rows.row(id) = std::move(list);
    }
    state.selectedGenreId = genreId;
    return state;
}

QList<MediaListModel> HomeBloc::continueWatchingOf(const QList<MediaListModel> &history)
{
    QList<MediaListModel> out;
    // Keeps the order of the history, so the caller's order decides which ten make the cut. The
    // bounds are exclusive: progress of exactly 0.01 or 0.95 is left out.
    for (const MediaListModel &item : history) {
        if (item.progress > 0.01 && item.progress < 0.95)
            out.append(item);
        if (out.size() == 10)
            break;
    }
    return out;
}

QString HomeBloc::errorMessageOf(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const HomeRepositoryError &error) {
        return error.message();
    } catch (...) {
    }
    // This sentence is not in the table of errorKey, so it shows there as "somethingWentWrong".
    return QStringLiteral("Something went wrong. Please try again.");
}

bool HomeBloc::looksLikeAuthError(const std::exception_ptr &failure)
{
    QString text;
    try {
        std::rethrow_exception(failure);
    } catch (const HomeRepositoryError &error) {
        text = error.textForm();
    } catch (const std::exception &error) {
        text = QString::fromUtf8(error.what());
    } catch (...) {
    }
    text = text.toLower();
    // The text is lower case by now, so the signs must be too. The leading space keeps a code from
    // matching inside a longer number: "http 401" matches, "id 1401" does not.
    for (const char *sign : {"[401]", "[403]", " 401", " 403", "unauthorized"})
        if (text.contains(QLatin1String(sign)))
            return true;
    return false;
}

QList<MediaListModel> HomeBloc::parseRecommendationItems(const QJsonObject &answer)
{
    const QJsonValue success = answer.value(QStringLiteral("success"));
    const QJsonValue list = answer.value(QStringLiteral("recommendations"));
    // success must be a real boolean; the string "true" is rejected. saveRecommendationCache
    // applies the same three conditions and should change together with this one.
    if (!(success.isBool() && success.toBool()) || answer.value(QStringLiteral("status")).toString() != u"ready"
        || !list.isArray())
        return {};
    const QJsonValue typeValue = answer.value(QStringLiteral("mediaType"));
    const QString type = typeValue.isUndefined() || typeValue.isNull()
                             ? QString()
                             : (typeValue.isString() ? typeValue.toString() : typeValue.toVariant().toString());
    QList<MediaListModel> out;
    for (const QJsonValue &element : list.toArray()) {
        if (!element.isObject())
            continue;
        QJsonObject item = element.toObject();
        // An item's own media_type wins; the type of the whole answer only fills the gap.
        if (!item.contains(QStringLiteral("media_type")))
            item.insert(QStringLiteral("media_type"), type);
        const MediaListModel model = MediaListModel::fromJson(item, type); // a bad field throws
        // Titles without a positive id, or of a type other than movie and tv, are skipped one by
        // one, whereas an exception from fromJson rejects the whole answer.
        if (model.id > 0 && (model.mediaType == u"movie" || model.mediaType == u"tv"))
            out.append(model);
    }
    return out;
}

// ---- Settings and cache ----------------------------------------------------------------------

bool HomeBloc::recommendationsEnabled() const
{
    // The watch history leaves the device only on a setting that reads as on: a box that is
    // not open or a value that is not a truth value counts as off.
    try {
        return m_settings->getAiRecommendations();
    } catch (...) {
        return false;
    }
}

std::optional<QJsonObject> HomeBloc::readRecommendationCache(const char *key) const
{
    try {
        const BoxValue entry = m_settings->getCachedRecommendations(key);
        if (!entry.isMap())
            return std::nullopt;
        const BoxValue cachedAt = entry.value(QStringLiteral("cachedAt"));
        // The -1 only stands in for a missing or non-integer time.
        const qint64 age = cachedAt.isInt() ? m_services.now().toMSecsSinceEpoch() - cachedAt.toInt() : -1;
        // A negative age means the clock was set back since the entry was written; without this
        // check such an entry could outlive its six hours. An age of exactly 21,600,000 ms already
        // counts as expired.
        if (!cachedAt.isInt() || age < 0 || age >= cacheLifetimeMs) {
            m_settings->deleteCachedRecommendations(key);
            return std::nullopt;
        }
        const BoxValue response = entry.value(QStringLiteral("response"));
        if (!response.isMap())
            return std::nullopt;
        return response.toJson().toObject();
    } catch (...) {
        return std::nullopt;
    }
}

QList<MediaListModel> HomeBloc::cachedRecommendations(const char *key, const QString &mediaType) const
{
    std::optional<QJsonObject> answer = readRecommendationCache(key);
    if (!answer)
        return {};
    const QJsonValue type = answer->value(QStringLiteral("mediaType"));
    // Without a type in the answer, items lacking their own media_type would have none to fall
    // back on.
    if (type.isUndefined() || type.isNull())
        answer->insert(QStringLiteral("mediaType"), mediaType);
    try {
        return parseRecommendationItems(*answer);
    } catch (...) {
        // An entry whose items cannot be read is treated as absent and dropped.
        try {
            m_settings->deleteCachedRecommendations(key);
        } catch (...) {
        }
        return {};
    }
}

QCoro::Task<> HomeBloc::saveRecommendationCache(const char *key, QJsonObject answer) const
{
    const QJsonValue success = answer.value(QStringLiteral("success"));
    // A failed request arrives here as an empty object and stops at this check, so it does not
    // overwrite a good entry.
    if (!(success.isBool() && success.toBool()) || answer.value(QStringLiteral("status")).toString() != u"ready"
        || !answer.value(QStringLiteral("recommendations")).isArray())
        co_return;
    BoxMap entry;
    // Stored as an integer in milliseconds since the epoch, the form readRecommendationCache
    // insists on.
    entry.insert(BoxValue(QStringLiteral("cachedAt")), BoxValue(m_services.now().toMSecsSinceEpoch()));
    entry.insert(BoxValue(QStringLiteral("response")), BoxValue::fromJson(answer));
    try {
        // The local shared_ptr keeps the repository alive while the write is suspended.
        auto settings = m_settings;
        co_await settings->saveCachedRecommendations(key, BoxValue(std::move(entry)));
    } catch (...) {
    }
}

HomeListConfig HomeBloc::readHomeListConfig() const { return m_settings->getHomeListConfig(); }

// ---- Recommendation fetch ---------------------------------------------------------------------

QCoro::Task<> HomeBloc::fetchRecommendations(std::shared_ptr<RecommendationRun> run, QList<MediaListModel> history,
                                             bool writeCache)
{
    QList<MediaListModel> recent;
    // Takes the first 30 films and series in history order; other types do not use up a place.
    for (const MediaListModel &item : history) {
        if (recent.size() == 30)
            break;
        if (item.mediaType == u"movie" || item.mediaType == u"tv")
            recent.append(item);
    }
    // Checked before the installation id or the searches are read, so with the setting off no
    // request is built. Finishing here leaves the starting lists as the result.
    if (!recommendationsEnabled() || recent.size() < 3 || ApiConstants::backendUrl().trimmed().isEmpty()) {
        run->finish();
        co_return;
    }
    try {
        const QString installationId = co_await m_services.installationId();
        const QStringList searches = m_searchHistory->recentQueries(maxSearchHistory);
        // Turns an exception from one request into an empty object, so the other request's titles
        // still arrive. The lambda captures nothing, and its coroutine owns the task through the
        // parameter.
        auto guarded = [](QCoro::Task<QJsonObject> request) -> QCoro::Task<QJsonObject> {
            try {
                co_return co_await std::move(request);
            } catch (...) {
                co_return QJsonObject();
            }
        };
        // Both requests are started before either is awaited, so they run at the same time.
        auto movieRequest = guarded(m_repository->getMovieRecommendations(installationId, searches, recent));
        auto tvRequest = guarded(m_repository->getTvRecommendations(installationId, searches, recent));
        const QJsonObject movies = co_await std::move(movieRequest);
        const QJsonObject tv = co_await std::move(tvRequest);
        if (writeCache) {
            auto movieWrite = saveRecommendationCache(SettingsKeys::homeCachedMovieRecommendations, movies);
            auto tvWrite = saveRecommendationCache(SettingsKeys::homeCachedTvRecommendations, tv);
            co_await std::move(movieWrite);
            co_await std::move(tvWrite);
        }
        // Both answers are parsed before either list is assigned, so an exception in the second
        // leaves both lists unchanged.
        QList<MediaListModel> movieItems = parseRecommendationItems(movies);
        QList<MediaListModel> tvItems = parseRecommendationItems(tv);
        run->movies = std::move(movieItems);
        run->tv = std::move(tvItems);
    } catch (...) {
        // The lists stay as they were.
    }
    run->finish();
}

QCoro::Task<> HomeBloc::waitForRecommendations(std::shared_ptr<RecommendationRun> run, bool bounded)
{
    // The signal fires once; waiting for it after the run has finished would never end.
    if (run->done)
        co_return;
    // The bounded wait also returns on timeout, so the caller has to check run->done afterwards.
    if (bounded)
        co_await qCoro(run.get(), &RecommendationRun::finished, m_services.recommendationWait);
    else
        co_await qCoro(run.get(), &RecommendationRun::finished);
}

QCoro::Task<> HomeBloc::showLateRecommendations(std::shared_ptr<RecommendationRun> run, quint64 generation,
                                                Emitter &emit)
{
    co_await waitForRecommendations(run, false);
    // Onto the state as it is now, unless a newer load or refresh has shown its feed.
    const auto *latest = stateAs<HomeLoaded>();
    // If load 1 is still waiting when refresh 2 shows its feed, m_feedShown is 2 and the late
    // lists of load 1 are dropped.
    if (!latest || m_feedShown != generation)
        co_return;
    // Copying the latest state keeps a genre or configuration chosen during the wait.
    HomeLoaded next = *latest;
    next.movieRecommendations = run->movies;
    next.tvRecommendations = run->tv;
    // Cleared even when the fetch failed, so a row still without titles disappears instead of
    // loading forever.
    next.movieRecommendationsLoading = false;
    next.tvRecommendationsLoading = false;
    emit(next);
}

QCoro::Task<> HomeBloc::refreshTitles()
{
    if (!m_services.refreshStaleTitles)
        co_return;
    try {
        const bool changed = co_await m_services.refreshStaleTitles();
        // Goes through an event so that the handler reads the changed history and the state
        // current at that time.
        if (changed)
            add(HomeUpdateContinueWatchingRequested{});
    } catch (...) {
    }
}

// ---- Handlers ---------------------------------------------------------------------------------

QCoro::Task<> HomeBloc::_onHomeLoadRequested(HomeLoadRequested, Emitter &emit)
{
    co_await runFeed({.refresh = false, .localeCode = std::nullopt}, emit);
}

QCoro::Task<> HomeBloc::_onHomeRefreshRequested(HomeRefreshRequested event, Emitter &emit)
{
    co_await runFeed({.refresh = true, .localeCode = event.localeCode}, emit);
}

// A load shows its loading state, starts from the cached recommendations and writes the cache;
// a refresh keeps the feed on screen, starts from the lists shown, keeps the chosen genre and
// never replaces a loaded feed by an error.
QCoro::Task<> HomeBloc::runFeed(FeedRequest request, Emitter &emit)
{
    // Taken before the first co_await, so the numbers follow the order in which feeds started,
    // whichever finishes first.
    const quint64 generation = ++m_feedStarted;
    if (!request.refresh)
        emit(HomeLoading{});
    auto run = std::make_shared<RecommendationRun>();
    // Declared outside the try block so the fetch can still be awaited after a failure; it stays
    // empty if the failure came before the fetch began.
    std::optional<QCoro::Task<>> fetch;
    std::exception_ptr failure;
    try {
        // Awaited first because the recommendation fetch needs it. An exception here fails the
        // whole feed.
        const QList<MediaListModel> history = co_await m_library->fetchLibraryItems();
        // Only started here and awaited further down, so the catalogue loads while the
        // recommendations are fetched.
        auto rows = m_repository->getHomeData(request.localeCode ? *request.localeCode : readMetadataLocaleCode());
        const HomeLoaded *shown = request.refresh ? stateAs<HomeLoaded>() : nullptr;
        // A copy, because the state behind the pointer may be replaced during the waits below.
        const std::optional<HomeLoaded> previous = shown ? std::optional<HomeLoaded>(*shown) : std::nullopt;
        auto startingList = [&](QList<MediaListModel> HomeLoaded::*list, const char *cacheKey, const char *type) {
            if (previous && !((*previous).*list).isEmpty())
                return (*previous).*list;
            return cachedRecommendations(cacheKey, QString::fromLatin1(type));
        };
        // The starting lists must be in place before the fetch is created: it may finish at once,
        // and its results would otherwise be overwritten.
        run->movies = startingList(&HomeLoaded::movieRecommendations, SettingsKeys::homeCachedMovieRecommendations, "movie");
        run->tv = startingList(&HomeLoaded::tvRecommendations, SettingsKeys::homeCachedTvRecommendations, "tv");
        fetch.emplace(fetchRecommendations(run, history, !request.refresh));

        HomeData data = co_await std::move(rows);
        if (!isClosed()) {
            co_await waitForRecommendations(run, true);
            // A feed overtaken by a newer one is dropped: if feed 3 is on screen, feed 2 fails
            // this test.
            if (generation >= m_feedShown) {
                m_feedShown = generation;
                HomeLoaded loaded = freshLoaded(std::move(data), continueWatchingOf(history), readHomeListConfig());
                if (!request.refresh) {
                    loaded.movieRecommendations = run->movies;
                    loaded.tvRecommendations = run->tv;
                    // Cached titles are shown without a loading mark; only an empty list is
                    // flagged.
                    loaded.movieRecommendationsLoading = !run->done && run->movies.isEmpty();
                    loaded.tvRecommendationsLoading = !run->done && run->tv.isEmpty();
                } else {
                    if (run->done) {
                        loaded.movieRecommendations = run->movies;
                        loaded.tvRecommendations = run->tv;
                    } else if (previous) {
                        // loaded is built from scratch, so without this copy the recommendation
                        // rows would vanish until the fetch ends.
                        loaded.movieRecommendations = previous->movieRecommendations;
                        loaded.tvRecommendations = previous->tvRecommendations;
                    }
                    loaded.movieRecommendationsLoading = !run->done;
                    loaded.tvRecommendationsLoading = !run->done;
                    // The genre the user has chosen by now (it may have changed while waiting).
                    const auto *current = stateAs<HomeLoaded>();
                    const std::optional<int> genre = current ? current->selectedGenreId : std::nullopt;
                    // With the chips hidden the user could not undo a filter, so none is applied.
                    if (genre && loaded.homeListConfig.showGenreChips())
                        loaded = applyGenreFilter(std::move(loaded), genre);
                }
                // Read before the emit, to match the loading flags just set. If the run ended
                // during the emit and done were read afterwards, the second emit would be skipped
                // and the flags would stay on.
                const bool pending = !run->done;
                emit(loaded);
                // Started after the emit because the event it may add is ignored unless a feed is
                // loaded.
                if (!request.refresh)
                    track(refreshTitles());
                if (pending)
                    co_await showLateRecommendations(run, generation, emit);
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // A failed refresh shows an error only when no loaded feed is there to keep.
    const bool keepsFeed = request.refresh && stateIs<HomeLoaded>();
    if (failure && !keepsFeed && generation >= m_feedShown && !isClosed()) {
        // Counts the error as shown, so an older feed that is still running cannot replace it.
        m_feedShown = generation;
        emit(HomeError{errorMessageOf(failure), looksLikeAuthError(failure)});
    }
    // The fetch touches this machine; it ends before the handler does.
    if (fetch)
        co_await std::move(*fetch);
}

QCoro::Task<> HomeBloc::_onHomeGenreSelected(HomeGenreSelected event, Emitter &emit)
{
    if (const auto *state = stateAs<HomeLoaded>())
        emit(applyGenreFilter(*state, event.genreId));
    co_return;
}

QCoro::Task<> HomeBloc::_onUpdateContinueWatching(HomeUpdateContinueWatchingRequested, Emitter &emit)
{
    if (!stateIs<HomeLoaded>())
        co_return;
    try {
        const QList<MediaListModel> history = co_await m_library->fetchLibraryItems();
        // Looked up again after the wait, since a load may have replaced the feed meanwhile; in
        // that case the history is dropped.
        if (const auto *state = stateAs<HomeLoaded>()) {
            HomeLoaded next = *state;
            next.continueWatching = continueWatchingOf(history);
            emit(next);
        }
    } catch (...) {
    }
}

void HomeBloc::applyCustomization(const HomeListConfig &config, Emitter &emit)
{
    const auto *state = stateAs<HomeLoaded>();
    if (!state)
        return;
    HomeLoaded next = *state;
    next.homeListConfig = config.normalized();
    // Hiding the chips also clears the chosen genre; otherwise the rows would stay filtered with
    // no chip to reset them.
    if (!next.homeListConfig.showGenreChips())
        next = applyGenreFilter(std::move(next), std::nullopt);
    emit(next);
}

QCoro::Task<> HomeBloc::_onHomeCustomizationChanged(HomeCustomizationChanged event, Emitter &emit)
{
    applyCustomization(event.config, emit);
    co_return;
}

QCoro::Task<> HomeBloc::_onHomeCustomizationReloadRequested(HomeCustomizationReloadRequested, Emitter &emit)
{
    // Nothing to do without a loaded feed, as runFeed reads the stored configuration itself when
    // it builds one.
    if (stateIs<HomeLoaded>())
        applyCustomization(readHomeListConfig(), emit);
    co_return;
}

} // namespace velmora

#include "home_bloc.moc"
