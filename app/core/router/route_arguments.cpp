#include "core/router/route_arguments.h"

#include "core/router/router_messages.h"

#include <QMetaType>
#include <QVariantList>

#include <cmath>

namespace velmora {

namespace {

// A whole number from a path segment; nullopt when it is not one.
std::optional<qint64> wholeFromText(const QString &text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

bool isWhole(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
        return true;
    case QMetaType::Double: case QMetaType::Float: {
        // QML numbers arrive as doubles: accept those without a fraction.
        const double number = value.toDouble();
        return std::isfinite(number) && std::floor(number) == number && std::abs(number) < 9.0e15;
    }
    default:
        return false;
    }
}

bool isText(const QVariant &value) { return value.typeId() == QMetaType::QString; }
bool isList(const QVariant &value)
{
    return value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList;
}
bool isTruth(const QVariant &value) { return value.typeId() == QMetaType::Bool; }
bool present(const QVariantMap &map, const QString &key)
{
    return map.contains(key) && map.value(key).isValid() && !map.value(key).isNull();
}

QVariantMap optionalMap(const QVariant &extra)
{
    if (extra.typeId() == QMetaType::QVariantMap)
        return extra.toMap();
    return {};
}

qint64 requiredPathId(const RouteMatch &match)
{
    const auto id = wholeFromText(match.params.value(QStringLiteral("id")).toString());
    if (!id)
        throw RouteArgumentError("the id in " + match.location.toStdString() + " is not a whole number");
    return *id;
}

// Reads one key of a player map, checking its type.
enum class Need { Required, Optional };
using Check = bool (*)(const QVariant &);
void take(const QVariantMap &in, QVariantMap &out, const QString &key, Check check, Need need, const char *kind)
{
    if (!present(in, key)) {
        if (need == Need::Required)
            throw RouteArgumentError("the player map lacks " + key.toStdString());
        return;
    }
    const QVariant value = in.value(key);
    if (!check(value))
        throw RouteArgumentError("the player map's " + key.toStdString() + " is not " + kind);
    out.insert(key, check == &isWhole ? QVariant(value.toLongLong()) : value);
}

QVariantList wholeNumbers(const QVariant &list)
{
    QVariantList out;
    for (const QVariant &item : list.toList())
        if (isWhole(item))
            out << QVariant(item.toLongLong());
    return out;
}

QVariantList texts(const QVariant &list)
{
    QVariantList out;
    for (const QVariant &item : list.toList())
        if (isText(item))
            out << item;
    return out;
}

QVariantList subtitleSources(const QVariant &list)
{
    // Only records of the player's subtitle type pass.
    const QMetaType subtitleType = QMetaType::fromName("velmora::SubtitleSource");
    QVariantList out;
    if (!subtitleType.isValid())
        return out;
    for (const QVariant &item : list.toList())
        if (item.metaType() == subtitleType)
            out << item;
    return out;
}

QVariantMap playerMap(const QVariant &extra)
{
    if (extra.typeId() != QMetaType::QVariantMap)
        throw RouteArgumentError("a player route needs a map as its extra value");
    return extra.toMap();
}

RouteArguments playerArguments(const QString &path, const QVariantMap &in, const AudioPreferences &audio)
{
    const bool main = path == QLatin1String("/player");
    const bool varavir = path == QLatin1String("/varavir-player");
    QVariantMap common;
    take(in, common, QStringLiteral("mediaId"), &isWhole, Need::Required, "a whole number");
    take(in, common, QStringLiteral("mediaType"), &isText, Need::Required, "a text");
    take(in, common, QStringLiteral("title"), &isText, Need::Required, "a text");
    take(in, common, QStringLiteral("year"), &isText, main ? Need::Optional : Need::Required, "a text");
    take(in, common, QStringLiteral("subtitle"), &isText, Need::Optional, "a text");
    for (const char *key : {"seasonNumber", "episodeNumber", "startPositionMs"})
        take(in, common, QString::fromLatin1(key), &isWhole, Need::Optional, "a whole number");
    QVariantMap ignoredTypes;
    if (present(in, QStringLiteral("genreIds")))
        take(in, ignoredTypes, QStringLiteral("genreIds"), &isList, Need::Optional, "a list");
    const QVariantList genreIds = wholeNumbers(in.value(QStringLiteral("genreIds")));

    RouteArguments args;
    QVariantMap screen = common;
    screen.insert(QStringLiteral("genreIds"), genreIds);
    QVariantMap event = common;
    event.remove(QStringLiteral("year"));
    event.insert(QStringLiteral("preferredAudioLanguage"), audio.preferred);
    event.insert(QStringLiteral("lastSelectedAudioLanguage"), audio.lastSelected);

    if (main) {
        QVariantMap extras;
        take(in, extras, QStringLiteral("streamUrl"), &isText, Need::Optional, "a text");
        take(in, extras, QStringLiteral("isOffline"), &isTruth, Need::Optional, "a truth value");
        take(in, extras, QStringLiteral("subtitles"), &isList, Need::Optional, "a list");
        const QVariantList subtitles = subtitleSources(extras.value(QStringLiteral("subtitles")));
        screen.insert(QStringLiteral("streamUrl"), extras.value(QStringLiteral("streamUrl")));
        screen.insert(QStringLiteral("isOffline"), extras.value(QStringLiteral("isOffline"), false).toBool());
        screen.insert(QStringLiteral("subtitles"), subtitles);
        if (extras.contains(QStringLiteral("streamUrl")))
            event.insert(QStringLiteral("streamUrl"), extras.value(QStringLiteral("streamUrl")));
        if (extras.contains(QStringLiteral("isOffline")))
            event.insert(QStringLiteral("isOffline"), extras.value(QStringLiteral("isOffline")));
        if (extras.contains(QStringLiteral("subtitles")))
            event.insert(QStringLiteral("subtitles"), subtitles);
        event.insert(QStringLiteral("flag"), true);
    } else if (varavir) {
        QVariantMap names;
        take(in, names, QStringLiteral("genreNames"), &isList, Need::Optional, "a list");
        take(in, names, QStringLiteral("genres"), &isList, Need::Optional, "a list");
        const QVariantList genreNames = texts(names.value(QStringLiteral("genreNames")));
        const QVariantList genres = texts(names.value(QStringLiteral("genres")));
        event.insert(QStringLiteral("firstFlag"), false);
        event.insert(QStringLiteral("isAnime"), isAnimeMark(genreIds, genreNames, genres));
        event.insert(QStringLiteral("secondFlag"), true);
        event.insert(QStringLiteral("genreIds"), genreIds);
        event.insert(QStringLiteral("genreNames"),
                     names.contains(QStringLiteral("genreNames")) ? genreNames : genres);
        screen.insert(QStringLiteral("flag"), false);
    } else {
        event.insert(QStringLiteral("year"), common.value(QStringLiteral("year")));
        event.insert(QStringLiteral("flag"), false);
    }
    args.screen = screen;
    args.startEvent = event;
    return args;
}

} // namespace

QVariantMap placeholderMediaItem(int id, const QString &mediaType)
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("title"), RouterMessages::loadingTitle()},
        {QStringLiteral("mediaType"), mediaType},
        {QStringLiteral("adult"), false},
        {QStringLiteral("backdropPath"), QString()},
        {QStringLiteral("posterPath"), QString()},
        {QStringLiteral("overview"), QString()},
        {QStringLiteral("genreIds"), QVariantList()},
        {QStringLiteral("originCountries"), QVariantList()},
        {QStringLiteral("popularity"), 0.0},
        {QStringLiteral("voteAverage"), 0.0},
        {QStringLiteral("voteCount"), 0},
        {QStringLiteral("progress"), 0.0},
        {QStringLiteral("lastPositionMs"), 0},
        {QStringLiteral("durationMs"), 0},
    };
}

bool isAnimeMark(const QVariantList &genreIds, const QVariantList &genreNames, const QVariantList &genres)
{
    for (const QVariant &id : genreIds)
        if (id.toLongLong() == 16)
            return true;
    auto mentions = [](const QVariantList &names) {
        for (const QVariant &name : names)
            if (name.toString().contains(QLatin1String("anime"), Qt::CaseInsensitive))
                return true;
        return false;
    };
    return mentions(genreNames) || mentions(genres);
}

RouteArguments parseRouteArguments(const RouteMatch &match, const QVariant &extra, const AudioPreferences &audio)
{
    const QString path = match.route->path;
    RouteArguments args;
    if (path == QLatin1String("/media/:type/:id")) {
        const QString type = match.params.value(QStringLiteral("type")).toString();
        const qint64 id = wholeFromText(match.params.value(QStringLiteral("id")).toString()).value_or(0);
        const QMetaType recordType = QMetaType::fromName("velmora::MediaListModel");
        const QVariant item = recordType.isValid() && extra.metaType() == recordType
                                  ? extra
                                  : QVariant(placeholderMediaItem(int(id), type));
        args.screen.insert(QStringLiteral("item"), item);
        args.startEvent = {{QStringLiteral("id"), id}, {QStringLiteral("type"), type}};
    } else if (path == QLatin1String("/collection/:id")) {
        const qint64 id = wholeFromText(match.params.value(QStringLiteral("id")).toString()).value_or(0);
        const QVariantMap map = optionalMap(extra);
        const QVariant current = map.value(QStringLiteral("currentMovieId"));
        const QVariant name = map.value(QStringLiteral("name"));
        args.screen = {{QStringLiteral("id"), id},
                       {QStringLiteral("currentMovieId"), isWhole(current) ? current.toLongLong() : 0},
                       {QStringLiteral("name"), isText(name) ? name : QVariant()}};
        args.startEvent = {{QStringLiteral("id"), id}};
        if (isWhole(current))
            args.startEvent.insert(QStringLiteral("currentMovieId"), current.toLongLong());
    } else if (path == QLatin1String("/person/:id")) {
        const QVariantMap map = optionalMap(extra);
        const QVariant name = map.value(QStringLiteral("name"));
        const QVariant profile = map.value(QStringLiteral("profileUrl"));
        args.screen = {{QStringLiteral("id"), requiredPathId(match)},
                       {QStringLiteral("name"), isText(name) ? name.toString() : QStringLiteral("Cast Member")},
                       {QStringLiteral("profileUrl"), isText(profile) ? profile : QVariant()}};
    } else if (path == QLatin1String("/genre/:id") || path == QLatin1String("/network/:id")) {
        const bool genre = path == QLatin1String("/genre/:id");
        const QVariant title = optionalMap(extra).value(QStringLiteral("title"));
        args.screen = {{QStringLiteral("id"), genre ? QVariant(requiredPathId(match)) : match.params.value(QStringLiteral("id"))},
                       {QStringLiteral("title"), isText(title) ? title.toString()
                                                               : (genre ? QStringLiteral("Genre") : QStringLiteral("Network"))}};
    } else if (path == QLatin1String("/embed-player")) {
        args.screen = {{QStringLiteral("url"), isText(extra) ? extra.toString() : QString()}};
    } else if (path == QLatin1String("/playlist-details")) {
        const QMetaType playlistType = QMetaType::fromName("velmora::PlaylistModel");
        if (!playlistType.isValid() || extra.metaType() != playlistType)
            throw RouteArgumentError("the playlist page needs a playlist record");
        args.screen = {{QStringLiteral("playlist"), extra}};
    } else if (path == QLatin1String("/player") || path == QLatin1String("/moviebox-player")
               || path == QLatin1String("/varavir-player")) {
        args = playerArguments(path, playerMap(extra), audio);
    }
    return args;
}

} // namespace velmora
