#include "features/home/presentation/home_bloc.h"

#include "core/constants/api_constants.h"
#include "core/di/service_locator.h"
#include "core/models/locale_settings.h"
#include "core/storage/box.h"
#include "features/analytics/data/analytics_repository.h"
#include "l10n/current_catalogue.h"

#include <QCoroSignal>
#include <QJsonArray>
#include <QSet>

#include <exception>

namespace velmora {

// The recommendation lists and done flag of one running load or refresh.
class RecommendationRun : public QObject {
    Q_OBJECT
public:
    QList<MediaListModel> movies;
    QList<MediaListModel> tv;
    bool done = false;

    void finish()
    {
        done = true;
        Q_EMIT finished();
    }

Q_SIGNALS:
    void finished();
};

namespace {

BoxPtr openBox(const char *name)
{
    BoxPtr box = BoxStore::box(QString::fromLatin1(name));
    return box && box->isOpen() ? box : nullptr;
}

const QList<MediaListModel> &emptyList()
{
    static const QList<MediaListModel> empty;
    return empty;
}

// The series genres TMDB uses for action and for science fiction.
QSet<int> wantedGenres(int genre)
{
    QSet<int> wanted{genre};
    if (genre == 28)
        wanted.insert(10759);
    if (genre == 878)
        wanted.insert(10765);
    return wanted;
}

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
    switch (id) {
    case HomeListId::continueWatching: return continueWatching;
    case HomeListId::movieRecommendations: return movieRecommendations;
    case HomeListId::tvRecommendations: return tvRecommendations;
    default: break;
    }
    const QList<MediaListModel> *row = rows.row(id);
    return row ? *row : emptyList();
}

QList<MediaListModel> HomeLoaded::featuredItems() const
{
    const HomeListId source = homeListConfig.featuredSource();
    if (!homeListConfig.isEnabled(source))
        return {};
    const QList<MediaListModel> *row = unfiltered.row(source);
    QList<MediaListModel> items = row ? *row : QList<MediaListModel>();
    if (items.isEmpty() && source != HomeListId::indiaTop && homeListConfig.isEnabled(HomeListId::indiaTop))
        items = unfiltered.indiaTopMovies;
    return items;
}

// ---- Construction and the QML surface ---------------------------------------------------------

HomeBloc::HomeBloc(std::shared_ptr<HomeRepository> repository, std::shared_ptr<LibraryRepository> library,
                   HomeBlocServices services, QObject *parent)
    : Bloc(HomeInitial{}, parent),
      m_repository(std::move(repository)),
      m_library(std::move(library)),
      m_services(std::move(services)),
      m_featured(new MediaListModelList(this))
{
    if (!m_services.installationId) {
        m_services.installationId = []() -> QCoro::Task<QString> {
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
    for (HomeListId id : HomeListIds::values())
        m_models.insert(id, new MediaListModelList(this));

    on<HomeLoadRequested>(&HomeBloc::_onHomeLoadRequested);
    on<HomeRefreshRequested>(&HomeBloc::_onHomeRefreshRequested);
    on<HomeGenreSelected>(&HomeBloc::_onHomeGenreSelected);
    on<HomeUpdateContinueWatchingRequested>(&HomeBloc::_onUpdateContinueWatching);
    on<HomeCustomizationChanged>(&HomeBloc::_onHomeCustomizationChanged);
    on<HomeCustomizationReloadRequested>(&HomeBloc::_onHomeCustomizationReloadRequested);
    // First, so the models are current when any other listener hears the change.
    connect(this, &BlocBase::stateChanged, this, &HomeBloc::syncModels);
}

HomeBloc::~HomeBloc() = default;

QString HomeBloc::errorMessage() const
{
    const auto *error = stateAs<HomeError>();
    return error ? error->message : QString();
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
    return state ? state->homeListConfig.showGenreChips() : HomeListConfig::defaults().showGenreChips();
}

QStringList HomeBloc::visibleListIds() const
{
    QStringList names;
    if (const auto *state = stateAs<HomeLoaded>())
        for (HomeListId id : state->visibleListIds())
            names << HomeListIds::name(id);
    return names;
}

QVariantMap HomeBloc::homeListConfigMap() const
{
    const auto *state = stateAs<HomeLoaded>();
    return (state ? state->homeListConfig : _readHomeListConfig()).toMap().toVariant().toMap();
}

bool HomeBloc::movieRecommendationsLoading() const
{
    const auto *state = stateAs<HomeLoaded>();
    return state && state->movieRecommendationsLoading;
}

bool HomeBloc::tvRecommendationsLoading() const
{
    const auto *state = stateAs<HomeLoaded>();
    return state && state->tvRecommendationsLoading;
}

void HomeBloc::refreshRequested(const QString &localeCode)
{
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

QAbstractListModel *HomeBloc::rowModel(const QString &rowName) const
{
    const auto id = HomeListIds::fromName(rowName);
    return id ? m_models.value(*id) : nullptr;
}

QString HomeBloc::rowTitle(const QString &rowName) const
{
    const auto id = HomeListIds::fromName(rowName);
    return id ? HomeListIds::title(*id, CurrentCatalogue::instance().messages()) : QString();
}

bool HomeBloc::isSectionEnabled(const QString &rowName) const
{
    const auto id = HomeListIds::fromName(rowName);
    const auto *state = stateAs<HomeLoaded>();
    return id && state && state->isSectionEnabled(*id);
}

void HomeBloc::syncModels()
{
    const auto *state = stateAs<HomeLoaded>();
    if (!state)
        return;
    for (auto it = m_models.begin(); it != m_models.end(); ++it)
        if (it.value()->items() != state->listFor(it.key()))
            it.value()->setItems(state->listFor(it.key()));
    const QList<MediaListModel> featured = state->featuredItems();
    if (m_featured->items() != featured)
        m_featured->setItems(featured);
}

// ---- Pure steps -------------------------------------------------------------------------------

HomeLoaded HomeBloc::_applyGenreFilter(HomeLoaded state, std::optional<int> genreId)
{
    const QSet<int> wanted = genreId ? wantedGenres(*genreId) : QSet<int>();
    for (HomeListId id : catalogueRows()) {
        QList<MediaListModel> list = *state.unfiltered.row(id);
        if (genreId)
            list.removeIf([&](const MediaListModel &item) {
                return std::none_of(item.genreIds.begin(), item.genreIds.end(),
                                    [&](int genre) { return wanted.contains(genre); });
            });
        *state.rows.row(id) = std::move(list);
    }
    state.selectedGenreId = genreId;
    return state;
}

QList<MediaListModel> HomeBloc::_getContinueWatching(const QList<MediaListModel> &history)
{
    QList<MediaListModel> out;
    for (const MediaListModel &item : history) {
        if (item.progress > 0.01 && item.progress < 0.95)
            out.append(item);
        if (out.size() == 10)
            break;
    }
    return out;
}

QString HomeBloc::_getErrorMessage(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const HomeRepositoryError &error) {
        return error.message();
    } catch (...) {
    }
    return QStringLiteral("Something went wrong. Please try again.");
}

bool HomeBloc::_isAuthError(const std::exception_ptr &failure)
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
    for (const char *sign : {"[401]", "[403]", " 401", " 403", "unauthorized"})
        if (text.contains(QLatin1String(sign)))
            return true;
    return false;
}

QList<MediaListModel> HomeBloc::_parseRecommendationItems(const QJsonObject &answer)
{
    const QJsonValue success = answer.value(QStringLiteral("success"));
    const QJsonValue list = answer.value(QStringLiteral("recommendations"));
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
        if (!item.contains(QStringLiteral("media_type")))
            item.insert(QStringLiteral("media_type"), type);
        const MediaListModel model = MediaListModel::fromJson(item, type); // a bad field throws
        if (model.id > 0 && (model.mediaType == u"movie" || model.mediaType == u"tv"))
            out.append(model);
    }
    return out;
}

// ---- Settings, history and cache --------------------------------------------------------------

bool HomeBloc::_areRecommendationsEnabled()
{
    // The watch history leaves the device only on a setting that reads as on: a box that is
    // not open or a value that is not a truth value counts as off.
    try {
        const BoxPtr box = openBox(settingsBoxName);
        if (!box)
            return false;
        const QString key = QString::fromLatin1(recommendationsSettingKey);
        if (!box->containsKey(key))
            return true;
        const BoxValue value = box->get(key);
        return value.isBool() && value.toBool();
    } catch (...) {
        return false;
    }
}

QStringList HomeBloc::_getSearchHistory()
{
    QStringList out;
    try {
        const BoxPtr box = openBox(searchBoxName);
        if (!box)
            return {};
        const QList<BoxValue> values = box->values();
        QSet<QString> seen;
        for (auto it = values.rbegin(); it != values.rend() && out.size() < 30; ++it) {
            const QString query = it->toString().trimmed();
            if (query.isEmpty() || seen.contains(query.toLower()))
                continue;
            seen.insert(query.toLower());
            out << query;
        }
    } catch (...) {
        return {};
    }
    return out;
}

std::optional<QJsonObject> HomeBloc::_readRecommendationCache(const QString &key) const
{
    try {
        const BoxPtr box = openBox(settingsBoxName);
        if (!box)
            return std::nullopt;
        const BoxValue entry = box->get(key);
        if (!entry.isMap())
            return std::nullopt;
        const BoxValue cachedAt = entry.value(QStringLiteral("cachedAt"));
        const qint64 age = cachedAt.isInt() ? m_services.now().toMSecsSinceEpoch() - cachedAt.toInt() : -1;
        if (!cachedAt.isInt() || age < 0 || age >= cacheLifetimeMs) {
            (void)box->deleteKey(key); // applied in memory at once; the file follows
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

QList<MediaListModel> HomeBloc::_getCachedRecommendations(const QString &key, const QString &mediaType) const
{
    std::optional<QJsonObject> answer = _readRecommendationCache(key);
    if (!answer)
        return {};
    const QJsonValue type = answer->value(QStringLiteral("mediaType"));
    if (type.isUndefined() || type.isNull())
        answer->insert(QStringLiteral("mediaType"), mediaType);
    try {
        return _parseRecommendationItems(*answer);
    } catch (...) {
        // An entry whose items cannot be read is treated as absent and dropped.
        if (const BoxPtr box = openBox(settingsBoxName))
            (void)box->deleteKey(key);
        return {};
    }
}

QCoro::Task<> HomeBloc::_saveRecommendationCache(QString key, QJsonObject answer) const
{
    const BoxPtr box = openBox(settingsBoxName);
    const QJsonValue success = answer.value(QStringLiteral("success"));
    if (!box || !(success.isBool() && success.toBool()) || answer.value(QStringLiteral("status")).toString() != u"ready"
        || !answer.value(QStringLiteral("recommendations")).isArray())
        co_return;
    BoxMap entry;
    entry.insert(BoxValue(QStringLiteral("cachedAt")), BoxValue(m_services.now().toMSecsSinceEpoch()));
    entry.insert(BoxValue(QStringLiteral("response")), BoxValue::fromJson(answer));
    try {
        co_await box->put(key, BoxValue(std::move(entry)));
    } catch (...) {
    }
}

HomeListConfig HomeBloc::_readHomeListConfig() const
{
    try {
        if (m_services.readHomeListConfig)
            return m_services.readHomeListConfig();
        const BoxPtr box = openBox(settingsBoxName);
        if (!box)
            return HomeListConfig::defaults();
        const BoxValue stored = box->get(QString::fromLatin1(configKey));
        return stored.isMap() ? HomeListConfig::fromMap(stored) : HomeListConfig::defaults();
    } catch (...) {
        return HomeListConfig::defaults();
    }
}

// ---- Recommendation fetch ---------------------------------------------------------------------

QCoro::Task<> HomeBloc::fetchRecommendations(std::shared_ptr<RecommendationRun> run, QList<MediaListModel> history,
                                             bool writeCache)
{
    QList<MediaListModel> recent;
    for (const MediaListModel &item : history) {
        if (recent.size() == 30)
            break;
        if (item.mediaType == u"movie" || item.mediaType == u"tv")
            recent.append(item);
    }
    if (!_areRecommendationsEnabled() || recent.size() < 3 || ApiConstants::backendUrl().trimmed().isEmpty()) {
        run->finish();
        co_return;
    }
    try {
        const QString installationId = co_await m_services.installationId();
        const QStringList searches = _getSearchHistory();
        auto guarded = [](QCoro::Task<QJsonObject> request) -> QCoro::Task<QJsonObject> {
            try {
                co_return co_await std::move(request);
            } catch (...) {
                co_return QJsonObject();
            }
        };
        auto movieRequest = guarded(m_repository->getMovieRecommendations(installationId, searches, recent));
        auto tvRequest = guarded(m_repository->getTvRecommendations(installationId, searches, recent));
        const QJsonObject movies = co_await std::move(movieRequest);
        const QJsonObject tv = co_await std::move(tvRequest);
        if (writeCache) {
            auto movieWrite = _saveRecommendationCache(QString::fromLatin1(movieCacheKey), movies);
            auto tvWrite = _saveRecommendationCache(QString::fromLatin1(tvCacheKey), tv);
            co_await std::move(movieWrite);
            co_await std::move(tvWrite);
        }
        QList<MediaListModel> movieItems = _parseRecommendationItems(movies);
        QList<MediaListModel> tvItems = _parseRecommendationItems(tv);
        run->movies = std::move(movieItems);
        run->tv = std::move(tvItems);
    } catch (...) {
        // The lists stay as they were.
    }
    run->finish();
}

QCoro::Task<> HomeBloc::waitForRecommendations(std::shared_ptr<RecommendationRun> run, bool bounded)
{
    if (run->done)
        co_return;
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
    if (!latest || m_feedShown != generation)
        co_return;
    HomeLoaded next = *latest;
    next.movieRecommendations = run->movies;
    next.tvRecommendations = run->tv;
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
        if (changed)
            add(HomeUpdateContinueWatchingRequested{});
    } catch (...) {
    }
}

// ---- Handlers ---------------------------------------------------------------------------------

QCoro::Task<> HomeBloc::_onHomeLoadRequested(HomeLoadRequested, Emitter &emit)
{
    const quint64 generation = ++m_feedStarted;
    emit(HomeLoading{});
    auto run = std::make_shared<RecommendationRun>();
    std::optional<QCoro::Task<>> fetch;
    std::exception_ptr failure;
    try {
        const QList<MediaListModel> history = co_await m_library->fetchLibraryItems();
        auto rows = m_repository->getHomeData(readMetadataLocaleCode());
        run->movies = _getCachedRecommendations(QString::fromLatin1(movieCacheKey), QStringLiteral("movie"));
        run->tv = _getCachedRecommendations(QString::fromLatin1(tvCacheKey), QStringLiteral("tv"));
        fetch.emplace(fetchRecommendations(run, history, true));

        HomeData data = co_await std::move(rows);
        if (!isClosed()) {
            co_await waitForRecommendations(run, true);
            if (generation >= m_feedShown) {
                m_feedShown = generation;
                HomeLoaded loaded = freshLoaded(std::move(data), _getContinueWatching(history), _readHomeListConfig());
                loaded.movieRecommendations = run->movies;
                loaded.tvRecommendations = run->tv;
                loaded.movieRecommendationsLoading = !run->done && run->movies.isEmpty();
                loaded.tvRecommendationsLoading = !run->done && run->tv.isEmpty();
                const bool pending = !run->done;
                emit(loaded);
                track(refreshTitles());
                if (pending)
                    co_await showLateRecommendations(run, generation, emit);
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && generation >= m_feedShown && !isClosed()) {
        m_feedShown = generation;
        emit(HomeError{_getErrorMessage(failure), _isAuthError(failure)});
    }
    // The fetch touches this machine; it ends before the handler does.
    if (fetch)
        co_await std::move(*fetch);
}

QCoro::Task<> HomeBloc::_onHomeRefreshRequested(HomeRefreshRequested event, Emitter &emit)
{
    const quint64 generation = ++m_feedStarted;
    auto run = std::make_shared<RecommendationRun>();
    std::optional<QCoro::Task<>> fetch;
    std::exception_ptr failure;
    try {
        const QList<MediaListModel> history = co_await m_library->fetchLibraryItems();
        auto rows = m_repository->getHomeData(event.localeCode ? *event.localeCode : readMetadataLocaleCode());
        const std::optional<HomeLoaded> previous =
            stateIs<HomeLoaded>() ? std::optional<HomeLoaded>(*stateAs<HomeLoaded>()) : std::nullopt;
        run->movies = previous && !previous->movieRecommendations.isEmpty()
                          ? previous->movieRecommendations
                          : _getCachedRecommendations(QString::fromLatin1(movieCacheKey), QStringLiteral("movie"));
        run->tv = previous && !previous->tvRecommendations.isEmpty()
                      ? previous->tvRecommendations
                      : _getCachedRecommendations(QString::fromLatin1(tvCacheKey), QStringLiteral("tv"));
        fetch.emplace(fetchRecommendations(run, history, false));

        HomeData data = co_await std::move(rows);
        if (!isClosed()) {
            co_await waitForRecommendations(run, true);
            if (generation >= m_feedShown) {
                m_feedShown = generation;
                HomeLoaded loaded = freshLoaded(std::move(data), _getContinueWatching(history), _readHomeListConfig());
                if (run->done) {
                    loaded.movieRecommendations = run->movies;
                    loaded.tvRecommendations = run->tv;
                } else if (previous) {
                    loaded.movieRecommendations = previous->movieRecommendations;
                    loaded.tvRecommendations = previous->tvRecommendations;
                }
                loaded.movieRecommendationsLoading = !run->done;
                loaded.tvRecommendationsLoading = !run->done;
                // The genre the user has chosen by now (it may have changed while waiting).
                const auto *current = stateAs<HomeLoaded>();
                const std::optional<int> genre = current ? current->selectedGenreId : std::nullopt;
                if (genre && loaded.homeListConfig.showGenreChips())
                    loaded = _applyGenreFilter(std::move(loaded), genre);
                const bool pending = !run->done;
                emit(loaded);
                if (pending)
                    co_await showLateRecommendations(run, generation, emit);
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // A loaded feed stays as it is after a failed refresh.
    if (failure && !stateIs<HomeLoaded>() && generation >= m_feedShown && !isClosed()) {
        m_feedShown = generation;
        emit(HomeError{_getErrorMessage(failure), _isAuthError(failure)});
    }
    if (fetch)
        co_await std::move(*fetch);
}

QCoro::Task<> HomeBloc::_onHomeGenreSelected(HomeGenreSelected event, Emitter &emit)
{
    if (const auto *state = stateAs<HomeLoaded>())
        emit(_applyGenreFilter(*state, event.genreId));
    co_return;
}

QCoro::Task<> HomeBloc::_onUpdateContinueWatching(HomeUpdateContinueWatchingRequested, Emitter &emit)
{
    if (!stateIs<HomeLoaded>())
        co_return;
    try {
        const QList<MediaListModel> history = co_await m_library->fetchLibraryItems();
        if (const auto *state = stateAs<HomeLoaded>()) {
            HomeLoaded next = *state;
            next.continueWatching = _getContinueWatching(history);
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
    if (!next.homeListConfig.showGenreChips())
        next = _applyGenreFilter(std::move(next), std::nullopt);
    emit(next);
}

QCoro::Task<> HomeBloc::_onHomeCustomizationChanged(HomeCustomizationChanged event, Emitter &emit)
{
    applyCustomization(event.config, emit);
    co_return;
}

QCoro::Task<> HomeBloc::_onHomeCustomizationReloadRequested(HomeCustomizationReloadRequested, Emitter &emit)
{
    if (stateIs<HomeLoaded>())
        applyCustomization(_readHomeListConfig(), emit);
    co_return;
}

} // namespace velmora

#include "home_bloc.moc"
