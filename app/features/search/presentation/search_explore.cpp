#include "features/search/presentation/search_explore.h"

#include "core/constants/api_constants.h"
#include "core/models/media_list_model_list.h"
#include "l10n/catalogue_labels.h"
#include "l10n/current_catalogue.h"

#include <QUrl>

namespace velmora {

namespace {

struct ExploreGenre {
    int id;
    const char *title; // shown when the catalogue has no name for the id
    const char *icon;
    const char *from;
    const char *to;
};

constexpr ExploreGenre exploreGenres[] = {
    {28, "Action", "bolt", "#FF6A3D", "#E52E71"},
    {878, "Sci-Fi", "rocket_launch", "#3A7BFF", "#7A3DFF"},
    {18, "Drama", "theater_comedy", "#B05CFF", "#5B2BD6"},
    {27, "Horror", "bedtime", "#4B4B6B", "#1C1C2E"},
    {35, "Comedy", "sentiment_very_satisfied", "#FFC233", "#FF8A00"},
    {16, "Animation", "animation", "#22D3A6", "#0EA5E9"},
    {53, "Thriller", "psychology", "#64748B", "#1F2937"},
    {10749, "Romance", "favorite", "#FF5C8A", "#C2185B"},
};

} // namespace

QVariantList SearchExplore::genres(const QString &)
{
    const AppLocalizations &messages = CurrentCatalogue::instance().messages();
    QVariantList out;
    for (const ExploreGenre &genre : exploreGenres) {
        out.append(QVariantMap{
            {QStringLiteral("id"), genre.id},
            {QStringLiteral("name"), localizedGenreNameById(messages, genre.id, QString::fromLatin1(genre.title))},
            {QStringLiteral("icon"), QString::fromLatin1(genre.icon)},
            {QStringLiteral("colors"), QVariantList{QString::fromLatin1(genre.from), QString::fromLatin1(genre.to)}},
        });
    }
    return out;
}

QStringList SearchExplore::platforms() { return ApiConstants::streamingPlatforms(); }

QString SearchExplore::mediaTypeLabel(const QString &mediaType, const QString &)
{
    return localizedMediaTypeLabel(CurrentCatalogue::instance().messages(), mediaType);
}

QString SearchExplore::resultPath(const QVariantMap &record)
{
    const std::optional<MediaListModel> item = MediaListModelList::fromVariant(record);
    if (!item)
        return {};
    if (item->mediaType == u"person")
        return QStringLiteral("/person/") + QString::number(item->id);
    return QStringLiteral("/media/") + item->mediaType + QLatin1Char('/') + QString::number(item->id);
}

QVariant SearchExplore::resultExtra(const QVariantMap &record)
{
    const std::optional<MediaListModel> item = MediaListModelList::fromVariant(record);
    if (!item)
        return {};
    if (item->mediaType != u"person")
        return record;
    const std::optional<QString> photo = item->posterUrl();
    return QVariantMap{{QStringLiteral("name"), item->title ? QVariant(*item->title) : QVariant()},
                       {QStringLiteral("profileUrl"), photo ? QVariant(*photo) : QVariant()}};
}

QString SearchExplore::genrePath(int id) { return QStringLiteral("/genre/") + QString::number(id); }

QString SearchExplore::platformPath(const QString &name)
{
    return QStringLiteral("/network/") + QString::fromUtf8(QUrl::toPercentEncoding(name));
}

QVariantMap SearchExplore::gridExtra(const QString &name) { return {{QStringLiteral("title"), name}}; }

} // namespace velmora
