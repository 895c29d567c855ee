#pragma once

// The records of the sports backend's event list: events, their league and teams, and the
// broadcast feeds each event offers.

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

namespace velmora {

// A value of the wrong kind where a list or a number must stand.
class LiveSportsFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class LiveEventStatus { upcoming, live, finished };
LiveEventStatus liveEventStatusFromString(const QString &text);
QString liveEventStatusName(LiveEventStatus status);

enum class LiveStreamType { hls, mp4, embed };
LiveStreamType liveStreamTypeFromString(const QString &text);

struct LiveLeagueModel {
    QString name;
    static LiveLeagueModel fromJson(const QJsonObject &json);
    bool operator==(const LiveLeagueModel &) const = default;
};

struct LiveTeamModel {
    QString name;
    std::optional<QString> logo;
    static LiveTeamModel fromJson(const QJsonObject &json);
    bool operator==(const LiveTeamModel &) const = default;
};

struct LiveStreamModel {
    QString id;
    QString provider;
    std::optional<QString> providerStreamId;
    std::optional<QString> providerEventId;
    LiveStreamType type = LiveStreamType::embed;
    QString url;
    std::optional<QString> label;
    std::optional<QString> quality;
    std::optional<QString> language;
    std::optional<qint64> viewers;
    std::optional<QJsonObject> metadata;

    static LiveStreamModel fromJson(const QJsonObject &json);
    // The feed's own address when it is a secure web address; empty otherwise (never opened).
    QString openableUrl() const;
    bool operator==(const LiveStreamModel &) const = default;
};

struct LiveEventModel {
    QString id;
    QString sport = QStringLiteral("other");
    QString title;
    LiveEventStatus status = LiveEventStatus::upcoming;
    QDateTime startTime;             // local time
    std::optional<QDateTime> endTime;
    std::optional<LiveLeagueModel> league;
    std::optional<LiveTeamModel> homeTeam;
    std::optional<LiveTeamModel> awayTeam;
    std::optional<QString> poster;
    QList<LiveStreamModel> streams;  // only those with an address
    std::optional<QList<QJsonObject>> providers;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;

    // Throws LiveSportsFormatError for a list or number of the wrong kind.
    static LiveEventModel fromJson(const QJsonObject &json);
    // "Home vs Away" when both teams are known, else the title.
    QString displayTitle() const;
    // The feeds that may be opened: those with a secure web address of their own.
    QList<LiveStreamModel> openableStreams() const;
    bool operator==(const LiveEventModel &) const = default;
};

} // namespace velmora
