#include "features/live_sports/presentation/live_event_list_model.h"

#include <QVariantList>
#include <QVariantMap>

namespace velmora {

namespace {

QVariant optional(const std::optional<QString> &value) { return value ? QVariant(*value) : QVariant(); }

} // namespace

LiveEventListModel::LiveEventListModel(QObject *parent) : QAbstractListModel(parent) {}

int LiveEventListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : count(); }

QVariant LiveEventListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const LiveEventModel &event = m_events.at(index.row());
    switch (role) {
    case IdRole: return event.id;
    case SportRole: return event.sport;
    case TitleRole: return event.title;
    case DisplayTitleRole: return event.displayTitle();
    case StatusRole: return liveEventStatusName(event.status);
    case StartTimeRole: return event.startTime;
    case LeagueRole: return event.league ? event.league->name : QString();
    case HasLeagueRole: return event.league.has_value();
    case HomeTeamRole: return event.homeTeam ? QVariant(event.homeTeam->name) : QVariant();
    case HomeTeamLogoRole: return event.homeTeam ? optional(event.homeTeam->logo) : QVariant();
    case AwayTeamRole: return event.awayTeam ? QVariant(event.awayTeam->name) : QVariant();
    case AwayTeamLogoRole: return event.awayTeam ? optional(event.awayTeam->logo) : QVariant();
    case PosterRole: return optional(event.poster);
    case StreamCountRole: return int(event.streams.size());
    case StreamsRole: {
        QVariantList streams;
        for (const LiveStreamModel &stream : event.streams)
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
            {DisplayTitleRole, "displayTitle"}, {StatusRole, "status"}, {StartTimeRole, "startTime"},
            {LeagueRole, "league"},       {HasLeagueRole, "hasLeague"}, {HomeTeamRole, "homeTeam"},
            {HomeTeamLogoRole, "homeTeamLogo"}, {AwayTeamRole, "awayTeam"}, {AwayTeamLogoRole, "awayTeamLogo"},
            {PosterRole, "poster"},       {StreamCountRole, "streamCount"}, {StreamsRole, "streams"}};
}

void LiveEventListModel::setEvents(const QList<LiveEventModel> &events)
{
    const bool countChanges = events.size() != m_events.size();
    beginResetModel();
    m_events = events;
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

} // namespace velmora
