#include "features/media_details/presentation/media_details_view.h"

#include "core/models/media_list_model_list.h"
#include "core/router/app_router.h"
#include "core/services/url_launcher.h"
#include "core/widgets/haptics.h"
#include "couchmode/is_tv.h"
#include "core/feature_flags/data/feature_flags.h"
#include "features/media_details/presentation/media_details_bloc.h"
#include "core/watchlist/watchlist_repository.h"
#include "core/watchlist/watchlist_bloc.h"
#include "l10n/catalogue_labels.h"
#include "l10n/current_catalogue.h"

#include <QUrl>

namespace velmora {

namespace {

constexpr int maxVideos = 12;
const char *const downloadFlag = "media_download";

const AppLocalizations &messages() { return CurrentCatalogue::instance().messages(); }

bool isTvSession()
{
    try {
        return IsTv::instance().isTv();
    } catch (const std::exception &) {
        return false; // a check that cannot answer counts as no
    }
}

QVariantMap jsonOf(const MediaListModel &record) { return record.toJsonObject().toVariantMap(); }

} // namespace

QString MediaDetailsView::trailerShortLink(const QString &key) { return QStringLiteral("https://youtu.be/") + key; }

QString MediaDetailsView::trailerEmbedPage(const QString &key)
{
    return QStringLiteral("https://www.youtube.com/embed/") + key + QStringLiteral("?autoplay=1");
}

MediaDetailsView::MediaDetailsView(QObject *parent)
    : QObject(parent),
      m_seasons(new RecordListModel(
          {"id", "seasonNumber", "name", "overview", "episodeCount", "airDate", "posterUrl", "voteAverage"}, this)),
      m_videos(new RecordListModel({"key", "name", "type", "official", "thumbnailUrl"}, this))
{
    connect(&CurrentCatalogue::instance(), &CurrentCatalogue::languageChanged, this, &MediaDetailsView::refresh);
}

MediaDetailsView::~MediaDetailsView() = default;

void MediaDetailsView::setBloc(MediaDetailsBloc *bloc)
{
    if (m_bloc == bloc)
        return;
    if (m_bloc)
        disconnect(m_bloc, nullptr, this, nullptr);
    m_bloc = bloc;
    if (bloc)
        connect(bloc, &BlocBase::stateChanged, this, &MediaDetailsView::refresh);
    Q_EMIT inputsChanged(); // cast and similar are the new machine's
    refresh();
}

void MediaDetailsView::setItem(const QVariant &item)
{
    m_itemValue = item;
    m_item = MediaListModelList::fromVariant(item).value_or(MediaListModel{});
    Q_EMIT inputsChanged();
    refresh();
    setActiveDownloads(m_activeDownloads); // counted for this title's id
    readWatchlistMark();
}

void MediaDetailsView::setWatchlistBloc(QObject *object)
{
    auto *bloc = qobject_cast<WatchlistBloc *>(object);
    if (m_watchlist == bloc)
        return;
    if (m_watchlist)
        disconnect(m_watchlist, nullptr, this, nullptr);
    m_watchlist = bloc;
    if (bloc)
        connect(bloc, &BlocBase::stateChanged, this, &MediaDetailsView::onWatchlistState);
    Q_EMIT inputsChanged();
}

void MediaDetailsView::setFeatureFlags(QObject *flags)
{
    if (m_flags == flags)
        return;
    if (m_flags)
        disconnect(m_flags, nullptr, this, nullptr);
    m_flags = flags;
    if (auto *bloc = qobject_cast<BlocBase *>(flags))
        connect(bloc, &BlocBase::stateChanged, this, &MediaDetailsView::flagsChanged);
    Q_EMIT inputsChanged();
    Q_EMIT flagsChanged();
}

void MediaDetailsView::setActiveDownloads(const QVariantList &downloads)
{
    m_activeDownloads = downloads;
    QList<std::pair<QString, double>> entries;
    for (const QVariant &download : downloads) {
        const QVariantMap map = download.toMap();
        entries.append({map.value(QStringLiteral("storageKey")).toString(), map.value(QStringLiteral("progress")).toDouble()});
    }
    m_downloads = titleDownloads(m_item.id, entries);
    Q_EMIT downloadsChanged();
}

MediaDetailsState MediaDetailsView::state() const { return m_bloc ? m_bloc->state() : MediaDetailsState{}; }

void MediaDetailsView::refresh()
{
    const MediaDetailsState current = state();
    const QString loadingTitle = messages().loadingTitle();
    m_placeholder = hasPlaceholderTitle(m_item, loadingTitle);
    m_meta = resolveDetailsMeta(m_item, current, messages());
    m_playItem = detailsPlayItem(m_item, current, loadingTitle, messages());

    QList<QVariantMap> seasons, videos;
    if (m_bloc) {
        for (const QVariantMap &season : m_bloc->seasonsModel()->rows())
            if (season.value(QStringLiteral("seasonNumber")).toInt() > 0)
                seasons << season;
        videos = m_bloc->videosModel()->rows().mid(0, maxVideos);
    }
    m_seasons->setRows(seasons);
    m_videos->setRows(videos);
    Q_EMIT changed();
}

QString MediaDetailsView::mediaTypeLabel() const { return localizedMediaTypeLabel(messages(), m_item.mediaType); }

QVariantMap MediaDetailsView::playItem() const { return jsonOf(m_playItem); }

bool MediaDetailsView::loading() const
{
    const MediaDetailsState current = state();
    return std::holds_alternative<MediaDetailsInitial>(current) || std::holds_alternative<MediaDetailsLoading>(current);
}

bool MediaDetailsView::loaded() const
{
    const MediaDetailsState current = state();
    return std::holds_alternative<MovieDetailsLoaded>(current) || std::holds_alternative<SeriesDetailsLoaded>(current);
}

bool MediaDetailsView::failed() const { return m_bloc && m_bloc->failed(); }

bool MediaDetailsView::errorOnly() const { return failed() && m_placeholder; }

bool MediaDetailsView::downloadButtonEnabled() const { return !isTvSession() && isFeatureEnabled(QString::fromLatin1(downloadFlag), true); }

bool MediaDetailsView::episodeDownloadsEnabled() const
{
    return !isTvSession() && isFeatureEnabled(QString::fromLatin1(downloadFlag), false);
}

namespace {
QVariant numberOrNone(std::optional<int> number) { return number ? QVariant(*number) : QVariant(); }
} // namespace

void MediaDetailsView::watchNow()
{
    const WatchNowPlan plan = watchNowPlan(isSeries(), state());
    if (plan.openEpisodes)
        Q_EMIT episodesRequested(numberOrNone(plan.season));
    else
        Q_EMIT playRequested(numberOrNone(plan.season), numberOrNone(plan.episode));
}

void MediaDetailsView::download()
{
    switch (downloadAction(m_downloads.count > 0, isSeries(), state())) {
    case DownloadAction::ShowProgress:
        Q_EMIT downloadSheetRequested({{QStringLiteral("kind"), QStringLiteral("progress")},
                                       {QStringLiteral("mediaId"), m_playItem.id}});
        break;
    case DownloadAction::ChooseQuality:
        Q_EMIT downloadSheetRequested({{QStringLiteral("kind"), QStringLiteral("quality")},
                                       {QStringLiteral("mediaId"), m_playItem.id},
                                       {QStringLiteral("item"), playItem()}});
        break;
    case DownloadAction::PickEpisode:
        Q_EMIT episodesRequested(QVariant());
        break;
    case DownloadAction::Nothing:
        break;
    case DownloadAction::EpisodesStillLoading:
        Q_EMIT episodesStillLoading();
        break;
    }
}

void MediaDetailsView::downloadEpisode(int seasonNumber, int episodeNumber)
{
    Q_EMIT downloadSheetRequested({{QStringLiteral("kind"), QStringLiteral("quality")},
                                   {QStringLiteral("mediaId"), m_playItem.id},
                                   {QStringLiteral("item"), playItem()},
                                   {QStringLiteral("seasonNumber"), seasonNumber},
                                   {QStringLiteral("episodeNumber"), episodeNumber}});
}

QVariant MediaDetailsView::pickerSeason(const QVariant &initial) const
{
    if (initial.isValid() && !initial.isNull())
        return initial.toInt();
    if (m_seasons->count() == 0)
        return {};
    return m_seasons->rows().first().value(QStringLiteral("seasonNumber")).toInt();
}

// ---- Watchlist mark ----------------------------------------------------------------------------

void MediaDetailsView::readWatchlistMark()
{
    if (m_item.id <= 0)
        return;
    auto read = [](QPointer<MediaDetailsView> self, int id, int version) -> QCoro::Task<> {
        const bool saved = co_await WatchlistRepository().isInWatchlist(id);
        // A toggle meanwhile knows better than this read.
        if (!self || self->m_markVersion != version || self->m_inWatchlist == saved)
            co_return;
        self->m_inWatchlist = saved;
        Q_EMIT self->watchlistChanged();
    };
    read(this, m_item.id, m_markVersion);
}

void MediaDetailsView::toggleWatchlist()
{
    ++m_markVersion;
    m_inWatchlist = !m_inWatchlist;
    Q_EMIT watchlistChanged();
    if (!m_watchlist) {
        // Nowhere to save it: the mark goes straight back.
        m_inWatchlist = !m_inWatchlist;
        Q_EMIT watchlistChanged();
        Q_EMIT watchlistToggleFailed();
        return;
    }
    ++m_pendingToggles;
    m_watchlist->toggleItem(QVariant(jsonOf(m_playItem)));
}

void MediaDetailsView::onWatchlistState()
{
    if (m_watchlist->hasError()) {
        if (m_pendingToggles == 0)
            return; // another page's failure
        --m_pendingToggles;
        ++m_markVersion;
        m_inWatchlist = !m_inWatchlist;
        Q_EMIT watchlistChanged();
        Q_EMIT watchlistToggleFailed();
        return;
    }
    if (!m_watchlist->loaded())
        return;
    if (m_pendingToggles > 0)
        --m_pendingToggles;
    if (m_pendingToggles > 0)
        return; // the last answer decides
    const bool saved = m_watchlist->contains(QVariant(jsonOf(m_playItem)));
    ++m_markVersion;
    if (saved != m_inWatchlist) {
        m_inWatchlist = saved;
        Q_EMIT watchlistChanged();
    }
}

// ---- Leaving the page --------------------------------------------------------------------------

void MediaDetailsView::retry()
{
    if (m_bloc)
        m_bloc->requestDetails(m_item.id, m_item.mediaType);
}

void MediaDetailsView::openTrailer(const QString &key) const
{
    if (key.isEmpty())
        return;
    const bool tv = isTvSession();
    Haptics::instance().lightImpact();
    if (tv) {
        AppRouter::instance().push(QStringLiteral("/embed-player"), trailerEmbedPage(key));
        return;
    }
    try {
        UrlLauncher::launch(QUrl(trailerShortLink(key)));
    } catch (const std::exception &) {
        // Nothing to open it with: nothing is shown.
    }
}

void MediaDetailsView::openPerson(int id, const QString &name, const QString &profileUrl) const
{
    AppRouter::instance().push(QStringLiteral("/person/") + QString::number(id),
                               QVariantMap{{QStringLiteral("name"), name}, {QStringLiteral("profileUrl"), profileUrl}});
}

void MediaDetailsView::openCollection() const
{
    if (!m_meta.collection)
        return;
    const MovieCollectionRef &collection = *m_meta.collection;
    Haptics::instance().lightImpact();
    AppRouter::instance().push(QStringLiteral("/collection/") + QString::number(collection.id),
                               QVariantMap{{QStringLiteral("currentMovieId"), m_playItem.id},
                                           {QStringLiteral("name"), collection.name},
                                           {QStringLiteral("posterPath"), collection.posterPath.value_or(QString())},
                                           {QStringLiteral("backdropPath"), collection.backdropPath.value_or(QString())}});
}

void MediaDetailsView::goBack() const
{
    AppRouter &router = AppRouter::instance();
    if (router.canPop())
        router.pop();
    else
        router.go(QStringLiteral("/"));
}

bool MediaDetailsView::episodesPickerIsDialog(double logicalWidth) const
{
    return velmora::episodesPickerIsDialog(logicalWidth);
}

bool MediaDetailsView::episodesOrderDescending() const { return readEpisodesOrderDescending(); }

void MediaDetailsView::saveEpisodesOrder(bool descending) const { saveEpisodesOrderDescending(descending); }

} // namespace velmora
