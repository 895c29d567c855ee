#include "features/live_sports/presentation/live_sports_sections.h"

#include <QSet>

namespace velmora {

QList<LiveSportsSection> LiveSportsSection::of(const QList<LiveEventModel> &events)
{
    QList<LiveSportsSection> sections;
    LiveSportsSection live{QStringLiteral("live"), true, QString(), {}};
    for (const LiveEventModel &event : events)
        if (event.status == LiveEventStatus::live)
            live.events.append(event);
    if (!live.events.isEmpty())
        sections.append(live);

    QHash<QString, qsizetype> bySport;
    for (const LiveEventModel &event : events) {
        auto found = bySport.find(event.sport);
        if (found == bySport.end()) {
            found = bySport.insert(event.sport, sections.size());
            sections.append({QStringLiteral("sport:") + event.sport, false, event.sport.toUpper(), {}});
        }
        sections[*found].events.append(event);
    }
    return sections;
}

LiveSportsSectionModel::LiveSportsSectionModel(QObject *parent) : KeyedListModel(parent) {}

QVariant LiveSportsSectionModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const LiveSportsSection &section = rows().at(index.row());
    switch (role) {
    case KeyRole: return section.key;
    case PopularRole: return section.popular;
    case TitleRole: return section.title;
    case EventCountRole: return int(section.events.size());
    case EventsRole: return QVariant::fromValue(static_cast<QObject *>(m_events.value(section.key)));
    default: return {};
    }
}

QHash<int, QByteArray> LiveSportsSectionModel::roleNames() const
{
    return {{KeyRole, "sectionKey"}, {PopularRole, "popular"}, {TitleRole, "sectionTitle"},
            {EventCountRole, "eventCount"}, {EventsRole, "events"}};
}

void LiveSportsSectionModel::setEvents(const QList<LiveEventModel> &events)
{
    const QList<LiveSportsSection> sections = LiveSportsSection::of(events);
    QList<QString> keys;
    QSet<QString> wanted;
    for (const LiveSportsSection &section : sections) {
        keys.append(section.key);
        wanted.insert(section.key);
        // The section's own list first, so a row that appears already names a filled model.
        LiveEventListModel *&model = m_events[section.key];
        if (!model)
            model = new LiveEventListModel(this);
        model->setEvents(section.events);
    }
    const qsizetype countBefore = rows().size();
    updateRows(sections, keys);
    for (auto it = m_events.begin(); it != m_events.end();) {
        if (wanted.contains(it.key())) {
            ++it;
            continue;
        }
        it.value()->deleteLater();
        it = m_events.erase(it);
    }
    if (rows().size() != countBefore)
        Q_EMIT countChanged();
}

} // namespace velmora
