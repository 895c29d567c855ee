#pragma once

// The home feed's state machine, one per application root: the fifteen catalogue rows, the
// continue-watching row, the two recommendation rows and the row configuration in one
// HomeLoaded, with the genre filter, language refresh, history updates and customisation.

#include "core/bloc/bloc.h"
#include "core/models/media_list_model.h"
#include "core/models/media_list_model_list.h"
#include "features/home/data/home_repository.h"
#include "core/settings/home_list_config.h"
#include "features/home/presentation/home_rows_model.h"
#include "core/library/library_repository.h"
#include "core/search_history/search_history_repository.h"
#include "core/settings/settings_repository.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace velmora {

struct HomeLoadRequested {};
struct HomeRefreshRequested { std::optional<QString> localeCode; };
struct HomeGenreSelected { std::optional<int> genreId; };
struct HomeUpdateContinueWatchingRequested {};
struct HomeCustomizationChanged { HomeListConfig config; };
struct HomeCustomizationReloadRequested {};
using HomeEvent = std::variant<HomeLoadRequested, HomeRefreshRequested, HomeGenreSelected,
                               HomeUpdateContinueWatchingRequested, HomeCustomizationChanged,
                               HomeCustomizationReloadRequested>;

struct HomeInitial {};
struct HomeLoading {};
struct HomeError {
    QString message;
    bool isAuthError = false;
};

struct HomeLoaded {
    HomeData rows;        // as displayed: filtered by the selected genre
    HomeData unfiltered;  // as loaded; never changed by copyWith
    std::optional<int> selectedGenreId;
    QList<MediaListModel> continueWatching;
    QList<MediaListModel> movieRecommendations;
    QList<MediaListModel> tvRecommendations;
    bool movieRecommendationsLoading = false;
    bool tvRecommendationsLoading = false;
    HomeListConfig homeListConfig = HomeListConfig::defaults();

    QList<HomeListId> visibleListIds() const { return homeListConfig.visibleIds(); }
    bool isSectionEnabled(HomeListId id) const { return homeListConfig.isEnabled(id); }
    // The displayed list of a row.
    const QList<MediaListModel> &listFor(HomeListId id) const;
    // The hero's titles: the unfiltered featured row; indiaTop's when that is empty.
    QList<MediaListModel> featuredItems() const;
    // What every hero shows: the first five of featuredItems.
    QList<MediaListModel> heroItems() const;
    // The rows the layouts show, top to bottom: the visible, enabled rows with titles, and a
    // recommendation row without titles while its request is still running.
    QList<HomeRow> shownRows() const;
};

using HomeState = std::variant<HomeInitial, HomeLoading, HomeLoaded, HomeError>;

class RecommendationRun;

// What the home feed takes from other services; each has a working default.
struct HomeBlocServices {
    // The installation id (default: the registered AnalyticsRepository; none fails the fetch).
    std::function<QCoro::Task<QString>()> installationId = {};
    // Re-localises stored titles; true when it changed a record (default: nothing to do).
    std::function<QCoro::Task<bool>()> refreshStaleTitles = {};
    // The device clock for the recommendation cache.
    std::function<QDateTime()> now = {};
    // How long the first HomeLoaded waits for the recommendations.
    std::chrono::milliseconds recommendationWait{50};
};

class HomeBloc : public Bloc<HomeEvent, HomeState> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("one per application root")
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY stateChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    // The catalogue's sentence for the error (the row that failed, else "somethingWentWrong");
    // the message itself, with its status code and the server's words, is for logs.
    Q_PROPERTY(QString errorKey READ errorKey NOTIFY stateChanged)
    Q_PROPERTY(bool isAuthError READ isAuthError NOTIFY stateChanged)
    Q_PROPERTY(int selectedGenreId READ selectedGenreId NOTIFY stateChanged)
    Q_PROPERTY(bool showGenreChips READ showGenreChips NOTIFY stateChanged)
    Q_PROPERTY(QVariantMap homeListConfig READ homeListConfigMap NOTIFY stateChanged)
    // The rows under the hero and the chips (roles rowId, title, items, kind, loading).
    Q_PROPERTY(QAbstractListModel *rows READ rowsModel CONSTANT)
    // The hero's titles (HomeLoaded::heroItems).
    Q_PROPERTY(QAbstractListModel *featuredItems READ featuredItemsModel CONSTANT)
public:
    static constexpr qint64 cacheLifetimeMs = 6LL * 60 * 60 * 1000;
    static constexpr int maxSearchHistory = 30;

    HomeBloc(std::shared_ptr<HomeRepository> repository, std::shared_ptr<LibraryRepository> library,
             std::shared_ptr<SettingsRepository> settings, std::shared_ptr<SearchHistoryRepository> searchHistory,
             HomeBlocServices services = {}, QObject *parent = nullptr);
    ~HomeBloc() override;

    bool loading() const { return stateIs<HomeLoading>(); }
    bool loaded() const { return stateIs<HomeLoaded>(); }
    bool hasError() const { return stateIs<HomeError>(); }
    QString errorMessage() const;
    QString errorKey() const;
    bool isAuthError() const;
    int selectedGenreId() const;   // 0 for all genres
    bool showGenreChips() const;
    QVariantMap homeListConfigMap() const;
    HomeRowsModel *rowsModel() const { return m_rows; }
    MediaListModelList *featuredItemsModel() const { return m_featured; }
    // The titles of one row, whether it is shown or not.
    MediaListModelList *itemsOf(HomeListId id) const { return m_models.value(id); }

    Q_INVOKABLE void loadRequested() { add(HomeLoadRequested{}); }
    Q_INVOKABLE void refreshRequested(const QString &localeCode = {});
    // 0 or less selects all genres.
    Q_INVOKABLE void genreSelected(int genreId);
    Q_INVOKABLE void updateContinueWatchingRequested() { add(HomeUpdateContinueWatchingRequested{}); }
    // The configuration in its stored map form.
    Q_INVOKABLE void customizationChanged(const QVariantMap &config);
    Q_INVOKABLE void customizationReloadRequested() { add(HomeCustomizationReloadRequested{}); }

    // The feed's rules, each on its own.
    static HomeLoaded applyGenreFilter(HomeLoaded state, std::optional<int> genreId);
    // Titles in progress (above 0.01, below 0.95), most recent first, at most 10.
    static QList<MediaListModel> continueWatchingOf(const QList<MediaListModel> &history);
    static QString errorMessageOf(const std::exception_ptr &failure);
    static bool looksLikeAuthError(const std::exception_ptr &failure);
    static QList<MediaListModel> parseRecommendationItems(const QJsonObject &answer);
    // The cached answer of one type (SettingsKeys::homeCachedMovieRecommendations or ...Tv...)
    // while it is younger than six hours; an older or unreadable entry is deleted.
    QList<MediaListModel> cachedRecommendations(const char *key, const QString &mediaType) const;

private:
    struct FeedRequest {
        bool refresh = false;
        std::optional<QString> localeCode;
    };

    QCoro::Task<> _onHomeLoadRequested(HomeLoadRequested event, Emitter &emit);
    QCoro::Task<> _onHomeRefreshRequested(HomeRefreshRequested event, Emitter &emit);
    QCoro::Task<> _onHomeGenreSelected(HomeGenreSelected event, Emitter &emit);
    QCoro::Task<> _onUpdateContinueWatching(HomeUpdateContinueWatchingRequested event, Emitter &emit);
    QCoro::Task<> _onHomeCustomizationChanged(HomeCustomizationChanged event, Emitter &emit);
    QCoro::Task<> _onHomeCustomizationReloadRequested(HomeCustomizationReloadRequested event, Emitter &emit);

    // Load and refresh: the catalogue rows, the history and the recommendations in one feed.
    QCoro::Task<> runFeed(FeedRequest request, Emitter &emit);
    bool recommendationsEnabled() const;
    HomeListConfig readHomeListConfig() const;
    std::optional<QJsonObject> readRecommendationCache(const char *key) const;
    QCoro::Task<> saveRecommendationCache(const char *key, QJsonObject answer) const;
    // The recommendation fetch of one load (writes the cache) or refresh (does not).
    QCoro::Task<> fetchRecommendations(std::shared_ptr<RecommendationRun> run, QList<MediaListModel> history,
                                       bool writeCache);
    QCoro::Task<> waitForRecommendations(std::shared_ptr<RecommendationRun> run, bool bounded);
    QCoro::Task<> showLateRecommendations(std::shared_ptr<RecommendationRun> run, quint64 generation, Emitter &emit);
    QCoro::Task<> refreshTitles();
    void applyCustomization(const HomeListConfig &config, Emitter &emit);
    void syncModels();
    void stateApplied() override { syncModels(); }

    std::shared_ptr<HomeRepository> m_repository;
    std::shared_ptr<LibraryRepository> m_library;
    std::shared_ptr<SettingsRepository> m_settings;
    std::shared_ptr<SearchHistoryRepository> m_searchHistory;
    HomeBlocServices m_services;
    // Loads and refreshes started, and the newest of them that has emitted its feed: an
    // overtaken one emits nothing.
    quint64 m_feedStarted = 0;
    quint64 m_feedShown = 0;
    QHash<HomeListId, MediaListModelList *> m_models;
    MediaListModelList *m_featured;
    HomeRowsModel *m_rows;
};

} // namespace velmora
