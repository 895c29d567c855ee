/*
 * Turns the JSON body of a track list into subtitle sources and numbers those that share a
 * language. parse() makes one source per usable element; consolidate() numbers copies and leaves
 * its input alone, so it can run again whenever tracks are added.
 */
#include "features/player/presentation/core/subtitle_track_list.h"

#include "core/playback/server_name_helper.h"
#include "core/playback/source_player_support.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

namespace velmora::SubtitleTrackList {

SubtitleSourceList parse(const QJsonValue &body, const QString &origin, std::optional<int> season,
                         std::optional<int> episode)
{
    // A body of another type reads as an empty object and a missing array as an empty one, so the
    // loop simply does not run.
    const QJsonValue tracks = body.toObject().value(QStringLiteral("tracks"));
    SubtitleSourceList out;
    QString base = origin;
    // An origin ending in "/" and an address "/en.vtt" then join with a single slash.
    while (base.endsWith(u'/'))
        base.chop(1);
    for (const QJsonValue &element : tracks.toArray()) {
        if (!element.isObject())
            continue;
        const QJsonObject track = element.toObject();
        const QString code = sourceJsonText(track.value(QStringLiteral("code")));
        const QJsonValue labelValue = track.value(QStringLiteral("label"));
        const QString label = labelValue.isUndefined() || labelValue.isNull() ? code : sourceJsonText(labelValue);
        const QString lang = sourceJsonText(track.value(QStringLiteral("lang")));
        QString address = sourceJsonText(track.value(QStringLiteral("url")));
        if (address.trimmed().isEmpty())
            continue;
        if (!address.startsWith(QLatin1String("http")))
            address = base + address;
        SubtitleSource s;
        s.id = code;
        s.provider = QString::fromLatin1(provider);
        s.providerId = code;
        s.language = lang.isEmpty() ? code : lang;
        const QString friendly = ServerNameHelper::friendlyLabel(label);
        // Catches a label that is present but gives no friendly text; a missing or null one
        // already became the code above.
        s.languageName = friendly.isEmpty() ? code : friendly;
        s.name = s.languageName;
        s.format = QStringLiteral("vtt");
        s.url = address;
        s.trusted = true;
        s.season = season;
        s.episode = episode;
        out << s;
    }
    return out;
}

SubtitleSourceList consolidate(const SubtitleSourceList &tracks)
{
    // QHash has no order of its own, so the first appearance of each language is noted here.
    QStringList order;
    QHash<QString, SubtitleSourceList> groups;
    for (const SubtitleSource &track : tracks) {
        // "EN" and "en" count as one language.
        const QString key = track.language.toLower();
        if (!groups.contains(key))
            order << key;
        groups[key] << track;
    }
    SubtitleSourceList out;
    for (const QString &key : order) {
        const SubtitleSourceList &group = groups.value(key);
        if (group.size() == 1) {
            out << group.first();
            continue;
        }
        // Two tracks called "English" get the language names "English 1" and "English 2", but the
        // names "English" and "English 2".
        for (qsizetype k = 1; k <= group.size(); ++k) {
            SubtitleSource numbered = group.at(k - 1);
            numbered.languageName += QLatin1Char(' ') + QString::number(k);
            if (k >= 2)
                numbered.name += QLatin1Char(' ') + QString::number(k);
            out << numbered;
        }
    }
    return out;
}

} // namespace velmora::SubtitleTrackList
