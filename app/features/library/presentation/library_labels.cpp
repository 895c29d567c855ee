#include "features/library/presentation/library_labels.h"

#include "core/models/media_list_model_list.h"
#include "l10n/bidi_text.h"
#include "l10n/catalogue_labels.h"
#include "l10n/current_catalogue.h"

namespace velmora {

namespace {
const AppLocalizations &texts() { return CurrentCatalogue::instance().messages(); }
MediaListModel recordOf(const QVariant &record) { return MediaListModelList::fromVariant(record).value_or(MediaListModel{}); }
} // namespace

LibraryLabels::LibraryLabels(QObject *parent) : QObject(parent)
{
    connect(&CurrentCatalogue::instance(), &CurrentCatalogue::languageChanged, this, &LibraryLabels::languageChanged);
}

QString LibraryLabels::resumeCover(const MediaListModel &item)
{
    if (item.episodeNumber)
        return texts().seasonEpisodeShortBullet(item.seasonNumber.value_or(1), *item.episodeNumber);
    return item.mediaType == u"tv" ? texts().seriesLabel() : texts().movie();
}

QString LibraryLabels::resumeCard(const MediaListModel &item)
{
    if (item.mediaType != u"tv")
        return texts().movie();
    return texts().seasonEpisodeShort(item.seasonNumber.value_or(1), item.episodeNumber.value_or(1));
}

QString LibraryLabels::seasonOrType(const MediaListModel &item)
{
    if (item.mediaType == u"tv" && item.seasonNumber)
        return texts().seasonEpisodeShortBullet(*item.seasonNumber, item.episodeNumber.value_or(1));
    return localizedMediaTypeLabel(texts(), item.mediaType);
}

QString LibraryLabels::meta(const MediaListModel &item, bool seasonAware, bool withYear)
{
    QStringList parts;
    if (item.voteAverage > 0)
        parts << item.rating();
    parts << (seasonAware ? seasonOrType(item) : localizedMediaTypeLabel(texts(), item.mediaType));
    if (withYear && !item.year().isEmpty())
        parts << item.year();
    return BidiText::joinParts(parts);
}

QString LibraryLabels::resumeCover(const QVariant &record) const { return resumeCover(recordOf(record)); }
QString LibraryLabels::resumeCard(const QVariant &record) const { return resumeCard(recordOf(record)); }

QString LibraryLabels::meta(const QVariant &record, bool seasonAware, bool withYear) const
{
    return meta(recordOf(record), seasonAware, withYear);
}

} // namespace velmora
