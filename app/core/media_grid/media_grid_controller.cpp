#include "core/media_grid/media_grid_controller.h"

#include "core/models/media_list_model_list.h"

namespace velmora {

namespace {

bool hasText(const std::optional<QString> &text) { return text && !text->isEmpty(); }

} // namespace

QString MediaGridController::firstType() const { return QString::fromLatin1(firstTypeName()); }

QVariantMap MediaGridController::featured() const
{
    const std::optional<MediaListModel> item = featuredOf(loadedPage());
    return item ? item->toJsonObject().toVariantMap() : QVariantMap();
}

QString MediaGridController::featuredImage() const { return heroImageOf(featuredOf(loadedPage())); }

QVariantMap MediaGridController::shownAfter(const QVariantMap &current) const
{
    const std::optional<MediaListModel> shown = shownAfter(phase(), loadedPage(), MediaListModelList::fromVariant(current));
    return shown ? shown->toJsonObject().toVariantMap() : QVariantMap();
}

std::optional<MediaListModel> MediaGridController::shownAfter(MediaGridPhase phase, const MediaGridPage *loaded,
                                                              const std::optional<MediaListModel> &current)
{
    if (phase == MediaGridPhase::Loading)
        return std::nullopt;
    if (phase != MediaGridPhase::Loaded || !loaded || loaded->items.isEmpty())
        return current;
    if (current) {
        for (const MediaListModel &item : loaded->items)
            if (item.id == current->id && item.mediaType == current->mediaType)
                return item;
    }
    return loaded->items.first();
}

QString MediaGridController::selectedType(const MediaGridPage *loaded, const QString &firstType)
{
    return loaded ? loaded->mediaType : firstType;
}

int MediaGridController::shownCountOf(const MediaGridPage *loaded)
{
    return loaded ? int(loaded->items.size()) : -1;
}

std::optional<MediaListModel> MediaGridController::featuredOf(const MediaGridPage *loaded)
{
    if (!loaded || loaded->items.isEmpty())
        return std::nullopt;
    return loaded->items.first();
}

QString MediaGridController::heroImageOf(const std::optional<MediaListModel> &featured)
{
    if (!featured)
        return {};
    if (hasText(featured->backdropPath))
        return *featured->backdropPath;
    if (hasText(featured->posterPath))
        return *featured->posterPath;
    return {};
}

} // namespace velmora
