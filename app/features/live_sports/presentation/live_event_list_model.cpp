#include "features/live_sports/presentation/live_event_list_model.h"

#include <QHash>
#include <QVariantList>
#include <QVariantMap>

namespace velmora {

namespace {

QVariant optional(const std::optional<QString> &value) { return value ? QVariant(*value) : QVariant(); }

// One key per event: its id, counted when the backend repeats one (or sends none).
QList<QString> eventKeys(const QList<LiveEventModel> &events)
{
    QList<QString> keys;
    QHash<QString, int> seen;
    for (const LiveEventModel &event : events) {
        const int n = seen[event.id]++;
        keys.append(event.id + QLatin1Char('#') + QString::number(n));
    }
    return keys;
}

} // namespace

LiveEventListModel::LiveEventListModel(QObject *parent) : KeyedListModel(parent) {}

QVariant LiveEventListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const LiveEventModel &event = rows().at(index.row());
    switch (role) {
    case IdRole: return event.id;
    case SportRole: return event.sport;
    case TitleRole: return event.title;
    case DisplayTitleRole: return event.displayTitle();
    case StatusRole: return liveEventStatusName(event.status);
    case IsLiveRole: return event.status == LiveEventStatus::live;
    case StartTimeRole: return event.startTime;
    case LeagueRole: return event.league ? event.league->name : QString();
    case HasLeagueRole: return event.league.has_value();
    case HomeTeamRole: return event.homeTeam ? QVariant(event.homeTeam->name) : QVariant();
    case HomeTeamLogoRole: return event.homeTeam ? optional(event.homeTeam->logo) : QVariant();
    case AwayTeamRole: return event.awayTeam ? QVariant(event.awayTeam->name) : QVariant();
    case AwayTeamLogoRole: return event.awayTeam ? optional(event.awayTeam->logo) : QVariant();
    case HasBothTeamsRole: return event.homeTeam.has_value() && event.awayTeam.has_value();
    case PosterRole: return optional(event.poster);
    case StreamCountRole: return int(event.openableStreams().size());
    case StreamsRole: {
        QVariantList streams;
        for (const LiveStreamModel &stream : event.openableStreams())
            streams.append(QVariantMap{{"provider", stream.provider},
                                       {"label", optional(stream.label)},
                                       {"quality", optional(stream.quality)},
                                       {"language", optional(stream.language)},
                                       {"url", stream.openableUrl()}});
        return streams;
    }
    default: return {};
    }
}

QHash<int, QByteArray> LiveEventListModel::roleNames() const
{
    return {{IdRole, "eventId"},          {SportRole, "sport"},         {TitleRole, "title"},
            {DisplayTitleRole, "displayTitle"}, {StatusRole, "status"}, {IsLiveRole, "isLive"},
            {StartTimeRole, "startTime"}, {LeagueRole, "league"},       {HasLeagueRole, "hasLeague"},
            {HomeTeamRole, "homeTeam"},   {HomeTeamLogoRole, "homeTeamLogo"}, {AwayTeamRole, "awayTeam"},
            {AwayTeamLogoRole, "awayTeamLogo"}, {HasBothTeamsRole, "hasBothTeams"}, {PosterRole, "poster"},
            {StreamCountRole, "streamCount"}, {StreamsRole, "streams"}};
}

void LiveEventListModel::setEvents(const QList<LiveEventModel> &events)
{
    const qsizetype countBefore = rows().size();
    updateRows(events, eventKeys(events));
    if (rows().size() != countBefore)
        Q_EMIT countChanged();
}

} // namespace velmora
