#pragma once

// The fifteen catalogue rows of the home feed in one call, and the backend's personal
// recommendations. One instance per process around the shared ApiClient; no state between calls.

#include "core/api/api_client.h"
#include "core/models/media_list_model.h"
#include "core/settings/home_list_config.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>

namespace velmora {

// A failure of a home request. Its text form is "Exception: " + message; the home state
// machine strips that prefix for the error screen.
class HomeRepositoryError : public std::runtime_error {
public:
    explicit HomeRepositoryError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }
    QString textForm() const { return QStringLiteral("Exception: ") + m_message; }

private:
    QString m_message;
};

// One TMDB list page. A value of the wrong kind throws.
struct MediaListResponse {
    int page = 1;
    QList<MediaListModel> results;
    int totalPages = 1;
    int totalResults = 0;

    static MediaListResponse fromJson(const QJsonObject &json, const QString &mediaType);
};

// The fifteen rows in catalogue order.
struct HomeData {
    QList<MediaListModel> trending, indiaTopMovies, popularMovies, popularSeries, popularAnime, popularKDramas,
        horrorMovies, actionMovies, topTenMovies, southIndianMovies, globalMovies, bollywoodMovies, hollywoodMovies,
        topRatedMovies, upcomingMovies;

    // The list of a catalogue row; nullptr for the three personal rows.
    using Field = QList<MediaListModel> HomeData::*;
    static Field field(HomeListId id);
    const QList<MediaListModel> *row(HomeListId id) const;
    QList<MediaListModel> *row(HomeListId id);
};

class HomeRepository {
public:
    explicit HomeRepository(std::shared_ptr<ApiClient> client);

    // All fifteen requests at once; fails with the first failure (in time) of rows 1 to 8,
    // rows 9 to 15 failing leave an empty list.
    QCoro::Task<HomeData> getHomeData(QString languageCode);

    QCoro::Task<QList<MediaListModel>> getTrending(QString languageCode);
    QCoro::Task<QList<MediaListModel>> getIndiaTopMovies(QString languageCode);
    QCoro::Task<QList<MediaListModel>> getPopularMovies(QString languageCode);
    QCoro::Task<QList<MediaListModel>> getPopularSeries(QString languageCode);
    QCoro::Task<QList<MediaListModel>> getPopularAnime(QString languageCode);
    QCoro::Task<QList<MediaListModel>> getPopularKDramas(QString languageCode);
    QCoro::Task<QList<MediaListModel>> getHorrorContent(QString languageCode);
    QCoro::Task<QList<MediaListModel>> getActionAdventureContent(QString languageCode);
    QCoro::Task<QList<MediaListModel>> getTopTenMovies(QString languageCode);
    QCoro::Task<QList<MediaListModel>> getSouthIndianMovies(QString languageCode);
    QCoro::Task<QList<MediaListModel>> getGlobalMovies(QString languageCode);
    QCoro::Task<QList<MediaListModel>> getBollywoodMovies(QString languageCode);
    QCoro::Task<QList<MediaListModel>> getHollywoodMovies(QString languageCode);
    QCoro::Task<QList<MediaListModel>> getTopRatedMovies(QString languageCode);
    QCoro::Task<QList<MediaListModel>> getUpcomingMovies(QString languageCode);

    // The backend's answer object (success true); throws HomeRepositoryError otherwise.
    QCoro::Task<QJsonObject> getMovieRecommendations(QString installationId, QStringList searchHistory,
                                                     QList<MediaListModel> watchHistory);
    QCoro::Task<QJsonObject> getTvRecommendations(QString installationId, QStringList searchHistory,
                                                  QList<MediaListModel> watchHistory);

    // The POST body of a recommendation request (exposed for tests).
    static QJsonObject recommendationBody(const QString &installationId, const QString &mediaType,
                                          const QStringList &searchHistory, const QList<MediaListModel> &watchHistory);

private:
    // The exception a transport failure of a row becomes.
    static HomeRepositoryError transportFailure(const ApiError &error, const QString &failureText);
    QCoro::Task<QList<MediaListModel>> fetchRow(QString url, QString failureText, QString languageCode,
                                                QString defaultType, bool onlyMoviesAndSeries);
    QCoro::Task<QList<MediaListModel>> _fetchDiscoverList(QString url, QString failureText, QString languageCode);
    QCoro::Task<QJsonObject> _getRecommendations(QString installationId, QString mediaType, QStringList searchHistory,
                                                 QList<MediaListModel> watchHistory);

    std::shared_ptr<ApiClient> m_client;
};

} // namespace velmora
