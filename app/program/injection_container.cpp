#include "program/injection_container.h"

#include "core/api/api_client.h"
#include "core/di/service_locator.h"
#include "core/playback/subtitle_cache_service.h"
#include "core/services/localized_title_service.h"
#include "core/playback/subtitle_selection_service.h"
#include "core/ads/data/ad_repository.h"
#include "core/ads/presentation/ad_cubit.h"
#include "core/analytics/data/analytics_api_service.h"
#include "core/analytics/data/analytics_repository.h"
#include "features/downloads/data/repositories/downloads_repository.h"
#include "features/downloads/data/services/download_tracker_service.h"
#include "features/downloads/data/services/subtitle_download_service.h"
#include "features/downloads/presentation/bloc/downloads_bloc.h"
#include "core/feature_flags/data/feature_flag_repository.h"
#include "core/feature_flags/presentation/feature_flag_bloc.h"
#include "features/genre_media/presentation/genre_media_bloc.h"
#include "features/home/presentation/home_bloc.h"
#include "features/live_sports/presentation/live_sports_bloc.h"
#include "features/network_media/presentation/network_media_bloc.h"
#include "features/search/presentation/search_bloc.h"
#include "features/player/intro_skip/data/intro_skip_repository.h"
#include "features/player/intro_skip/presentation/intro_skip_bloc.h"
#include "core/library/library_repository.h"
#include "core/library/library_bloc.h"
#include "features/media_details/data/media_details_repository.h"
#include "features/media_details/presentation/media_details_bloc.h"
#include "features/movie_collection/data/movie_collection_repository.h"
#include "features/moviebox_player/data/moviebox_streaming_repository.h"
#include "features/moviebox_player/presentation/moviebox_player_bloc.h"
#include "features/movie_collection/presentation/movie_collection_bloc.h"
#include "features/network/presentation/network_bloc.h"
#include "features/onboarding/presentation/onboarding_cubit.h"
#include "features/person_details/data/person_details_repository.h"
#include "features/person_details/presentation/person_details_bloc.h"
#include "features/player/data/streaming_repository.h"
#include "features/player/presentation/video_player/player_bloc.h"
#include "core/settings/settings_repository.h"
#include "core/settings/settings_bloc.h"
#include "features/player/streaming_server/data/streaming_server_repository.h"
#include "features/player/streaming_server/presentation/streaming_server_bloc.h"
#include "core/watchlist/watchlist_repository.h"
#include "core/version_manager/data/version_manager_service.h"
#include "features/varavir_player/data/varavir_streaming_repository.h"
#include "features/varavir_player/presentation/varavir_player_bloc.h"
#include "core/version_manager/presentation/version_bloc.h"
#include "core/watchlist/watchlist_bloc.h"

namespace velmora {

// Registration creates nothing: each recipe runs at the first lookup of its type (a lazy
// singleton) or at every lookup (a factory). Recipes look up what they need, so order does
// not matter. "A fresh ApiClient" is a new client configured like the shared one.
void initDependencies()
{
    sl.registerLazySingleton<ApiClient>([] { return ApiClient::create(); });
    sl.registerLazySingleton<LocalizedTitleService>(
        [] { return std::make_shared<LocalizedTitleService>(sl.get<ApiClient>()); });
    sl.registerLazySingleton<SubtitleCacheService>([] { return std::make_shared<SubtitleCacheService>(); });
    sl.registerLazySingleton<SubtitleSelectionService>([] { return std::make_shared<SubtitleSelectionService>(); });
    sl.registerLazySingleton<AnalyticsApiService>(
        [] { return std::make_shared<AnalyticsApiService>(sl.get<ApiClient>()); });
    sl.registerLazySingleton<AnalyticsRepository>(
        [] { return std::make_shared<AnalyticsRepository>(sl.get<AnalyticsApiService>()); });
    sl.registerLazySingleton<MediaDetailsRepository>(
        [] { return std::make_shared<MediaDetailsRepository>(sl.get<ApiClient>()); });
    sl.registerLazySingleton<MovieCollectionRepository>(
        [] { return std::make_shared<MovieCollectionRepository>(sl.get<ApiClient>()); });
    // A plain client of its own: no base address, cache or signing.
    sl.registerLazySingleton<IntroSkipRepository>([] { return std::make_shared<IntroSkipRepository>(); });
    sl.registerLazySingleton<StreamingRepository>(
        [] { return std::make_shared<StreamingRepository>(ApiClient::create(), sl.get<SubtitleCacheService>()); });
    sl.registerLazySingleton<MovieBoxStreamingRepository>([] {
        return std::make_shared<MovieBoxStreamingRepository>(ApiClient::create(), sl.get<SubtitleCacheService>());
    });
    sl.registerLazySingleton<VaravirStreamingRepository>(
        [] { return std::make_shared<VaravirStreamingRepository>(ApiClient::create()); });
    sl.registerLazySingleton<PersonDetailsRepository>(
        [] { return std::make_shared<PersonDetailsRepository>(ApiClient::create()); });
    sl.registerLazySingleton<WatchlistRepository>([] { return std::make_shared<WatchlistRepository>(); });
    sl.registerLazySingleton<LibraryRepository>([] { return std::make_shared<LibraryRepository>(); });
    sl.registerLazySingleton<DownloadsRepository>([] { return std::make_shared<DownloadsRepository>(); });
    sl.registerLazySingleton<SubtitleDownloadService>(
        [] { return std::make_shared<SubtitleDownloadService>(sl.get<StreamingRepository>()); });
    // Construction only makes its two broadcast streams; start-up calls initialize().
    sl.registerLazySingleton<DownloadTrackerService>([] {
        return std::make_shared<DownloadTrackerService>(sl.get<DownloadsRepository>(), sl.get<SettingsRepository>(),
                                                        sl.get<SubtitleDownloadService>());
    });
    sl.registerLazySingleton<SettingsRepository>([] { return std::make_shared<SettingsRepository>(); });
    sl.registerLazySingleton<StreamingServerRepository>(
        [] { return std::make_shared<StreamingServerRepository>(ApiClient::create()); });
    sl.registerLazySingleton<FeatureFlagRepository>(
        [] { return std::make_shared<FeatureFlagRepository>(ApiClient::create()); });
    sl.registerLazySingleton<VersionManagerService>(
        [] { return std::make_shared<VersionManagerService>(ApiClient::create()); });
    sl.registerLazySingleton<AdRepository>([] { return std::make_shared<AdRepository>(ApiClient::create()); });
    sl.registerLazySingleton<HomeRepository>([] { return std::make_shared<HomeRepository>(sl.get<ApiClient>()); });
    sl.registerLazySingleton<LiveSportsRepository>(
        [] { return std::make_shared<LiveSportsRepository>(sl.get<ApiClient>()); });
    sl.registerLazySingleton<SearchRepository>([] { return std::make_shared<SearchRepository>(ApiClient::create()); });
    // The recent searches: written by the search state machine, read by the home feed too.
    sl.registerLazySingleton<SearchHistoryRepository>([] { return std::make_shared<SearchHistoryRepository>(); });
    sl.registerLazySingleton<GenreMediaRepository>(
        [] { return std::make_shared<GenreMediaRepository>(ApiClient::create()); });
    sl.registerLazySingleton<NetworkMediaRepository>(
        [] { return std::make_shared<NetworkMediaRepository>(ApiClient::create()); });
    // One per process: shows the saved links at once and starts the one download of the run.
    sl.registerLazySingleton<AdCubit>([] { return AdCubit::createStarted(sl.get<AdRepository>()); });

    sl.registerFactory<MediaDetailsBloc>(
        [] { return makeBloc<MediaDetailsBloc>(sl.get<MediaDetailsRepository>(), sl.get<AnalyticsRepository>()); });
    sl.registerFactory<MovieCollectionBloc>([] {
        return makeBloc<MovieCollectionBloc>(sl.get<LibraryRepository>(), sl.get<MovieCollectionRepository>());
    });
    sl.registerFactory<IntroSkipBloc>([] { return makeBloc<IntroSkipBloc>(sl.get<IntroSkipRepository>()); });
    sl.registerFactory<PlayerBloc>([] { return makeBloc<PlayerBloc>(sl.get<StreamingRepository>()); });
    sl.registerFactory<MovieBoxPlayerBloc>(
        [] { return makeBloc<MovieBoxPlayerBloc>(sl.get<MovieBoxStreamingRepository>()); });
    sl.registerFactory<VaravirPlayerBloc>([] { return makeBloc<VaravirPlayerBloc>(sl.get<VaravirStreamingRepository>()); });
    sl.registerFactory<PersonDetailsBloc>(
        [] { return makeBloc<PersonDetailsBloc>(sl.get<PersonDetailsRepository>()); });
    sl.registerFactory<WatchlistBloc>([] { return makeBloc<WatchlistBloc>(sl.get<WatchlistRepository>()); });
    // The one state machine shared process-wide: every library screen and the players reach it.
    sl.registerLazySingleton<LibraryBloc>([] { return makeBloc<LibraryBloc>(sl.get<LibraryRepository>()); });
    sl.registerFactory<DownloadsBloc>([] {
        return makeBloc<DownloadsBloc>(sl.get<DownloadsRepository>(), sl.get<SettingsRepository>(),
                                       sl.get<SubtitleDownloadService>(), sl.get<DownloadTrackerService>());
    });
    sl.registerFactory<SettingsBloc>([] { return makeBloc<SettingsBloc>(sl.get<SettingsRepository>()); });
    sl.registerFactory<OnboardingCubit>([] { return makeBloc<OnboardingCubit>(sl.get<SettingsRepository>()); });
    sl.registerFactory<StreamingServerBloc>(
        [] { return makeBloc<StreamingServerBloc>(sl.get<StreamingServerRepository>()); });
    sl.registerFactory<FeatureFlagBloc>([] { return makeBloc<FeatureFlagBloc>(sl.get<FeatureFlagRepository>()); });
    sl.registerFactory<VersionBloc>([] { return makeBloc<VersionBloc>(sl.get<VersionManagerService>()); });
    sl.registerFactory<HomeBloc>([] {
        HomeBlocServices services;
        services.refreshStaleTitles = []() -> QCoro::Task<bool> {
            // The service is a process-wide singleton; build the task before awaiting it.
            LocalizedTitleService &titles = *sl.get<LocalizedTitleService>();
            auto refresh = titles.refreshStaleTitles();
            const int refreshed = co_await std::move(refresh);
            co_return refreshed > 0;
        };
        return makeBloc<HomeBloc>(sl.get<HomeRepository>(), sl.get<LibraryRepository>(), sl.get<SettingsRepository>(),
                                  sl.get<SearchHistoryRepository>(), std::move(services));
    });
    // Its construction adds SearchInitRequested, which loads the history.
    sl.registerFactory<SearchBloc>(
        [] { return makeBloc<SearchBloc>(sl.get<SearchRepository>(), sl.get<SearchHistoryRepository>()); });
    sl.registerFactory<GenreMediaBloc>([] { return makeBloc<GenreMediaBloc>(sl.get<GenreMediaRepository>()); });
    sl.registerFactory<NetworkMediaBloc>([] { return makeBloc<NetworkMediaBloc>(sl.get<NetworkMediaRepository>()); });
    sl.registerFactory<LiveSportsBloc>([] { return makeBloc<LiveSportsBloc>(sl.get<LiveSportsRepository>()); });
    // Subscribes to the platform's connectivity reports when made.
    sl.registerFactory<NetworkBloc>([] { return makeBloc<NetworkBloc>(); });
}

} // namespace velmora
