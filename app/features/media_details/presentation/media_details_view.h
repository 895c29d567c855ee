#pragma once

// What one opened details page shows, for all three layouts: made by the entry screen over the
// page's state machine and the route's record, it lives as long as the page (a resize that
// swaps the desktop and mobile layouts keeps it). It resolves the display values and the play
// item (details_meta.h), lists the seasons and at most 12 videos, keeps the watchlist mark
// (read once, flipped by a toggle at once, then following the app-wide watchlist, and put
// back with a message when the store refuses the toggle) and opens trailers, people and
// collections.

#include "core/models/media_list_model.h"
#include "features/media_details/presentation/details_meta.h"
#include "features/media_details/presentation/media_details_bloc.h"
#include "features/media_details/presentation/record_list_model.h"
#include "core/watchlist/watchlist_bloc.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace velmora {

class MediaDetailsView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Inputs.
    Q_PROPERTY(velmora::MediaDetailsBloc *bloc READ bloc WRITE setBloc NOTIFY inputsChanged)
    Q_PROPERTY(QVariant item READ item WRITE setItem NOTIFY inputsChanged)
    // The app-wide watchlist state machine (a WatchlistBloc).
    Q_PROPERTY(QObject *watchlistBloc READ watchlistBloc WRITE setWatchlistBloc NOTIFY inputsChanged)
    // The app-wide feature flags' state machine: its changes re-read the download switch.
    Q_PROPERTY(QObject *featureFlags READ featureFlags WRITE setFeatureFlags NOTIFY inputsChanged)
    // The downloads state machine's running downloads: maps with "storageKey" and "progress".
    Q_PROPERTY(QVariantList activeDownloads READ activeDownloads WRITE setActiveDownloads NOTIFY downloadsChanged)

    // Display values.
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString posterUrl READ posterUrl NOTIFY changed)
    Q_PROPERTY(QString backdropUrl READ backdropUrl NOTIFY changed)
    // The backdrop, else the poster.
    Q_PROPERTY(QString heroImage READ heroImage NOTIFY changed)
    Q_PROPERTY(QString ratingText READ ratingText NOTIFY changed)
    Q_PROPERTY(bool showsRating READ showsRating NOTIFY changed)
    Q_PROPERTY(QString year READ year NOTIFY changed)
    Q_PROPERTY(QString lengthLabel READ lengthLabel NOTIFY changed)
    Q_PROPERTY(QString overview READ overview NOTIFY changed)
    Q_PROPERTY(QStringList genres READ genres NOTIFY changed)
    Q_PROPERTY(QString trailerKey READ trailerKey NOTIFY changed)
    Q_PROPERTY(bool hasCollection READ hasCollection NOTIFY changed)
    Q_PROPERTY(QString mediaTypeLabel READ mediaTypeLabel NOTIFY changed)
    // The record handed to playback, sharing, the watchlist and the playlists (JSON form).
    Q_PROPERTY(QVariantMap playItem READ playItem NOTIFY changed)
    Q_PROPERTY(QString playTitle READ playTitle NOTIFY changed)
    Q_PROPERTY(int mediaId READ mediaId NOTIFY changed)

    // Flags.
    Q_PROPERTY(bool isSeries READ isSeries NOTIFY changed)
    // Nothing loaded yet (the first request on its way).
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    // Loading without a title to show: the header's text parts are skeletons.
    Q_PROPERTY(bool headerSkeleton READ headerSkeleton NOTIFY changed)
    // Failed with nothing of the title known (the route's placeholder): only the error view.
    Q_PROPERTY(bool errorOnly READ errorOnly NOTIFY changed)

    // Rows.
    Q_PROPERTY(velmora::RecordListModel *seasons READ seasons CONSTANT)
    Q_PROPERTY(velmora::RecordListModel *videos READ videos CONSTANT)
    // The state machine's cast and similar titles.
    Q_PROPERTY(QAbstractListModel *cast READ cast NOTIFY inputsChanged)
    Q_PROPERTY(QAbstractListModel *similar READ similar NOTIFY inputsChanged)

    // Watchlist and downloads.
    Q_PROPERTY(bool inWatchlist READ inWatchlist NOTIFY watchlistChanged)
    Q_PROPERTY(int titleDownloadCount READ titleDownloadCount NOTIFY downloadsChanged)
    Q_PROPERTY(double titleDownloadProgress READ titleDownloadProgress NOTIFY downloadsChanged)
    // "media_download", default on: the mobile layout's download button.
    Q_PROPERTY(bool downloadButtonEnabled READ downloadButtonEnabled NOTIFY flagsChanged)
    // "media_download", default off: download buttons in the episodes picker.
    Q_PROPERTY(bool episodeDownloadsEnabled READ episodeDownloadsEnabled NOTIFY flagsChanged)

public:
    // Where trailers open: YouTube's short link outside TV, its embed page on TV.
    static QString trailerShortLink(const QString &key);
    static QString trailerEmbedPage(const QString &key);

    explicit MediaDetailsView(QObject *parent = nullptr);
    ~MediaDetailsView() override;

    MediaDetailsBloc *bloc() const { return m_bloc; }
    void setBloc(MediaDetailsBloc *bloc);
    QVariant item() const { return m_itemValue; }
    void setItem(const QVariant &item);
    QObject *watchlistBloc() const { return m_watchlist; }
    void setWatchlistBloc(QObject *bloc);
    QObject *featureFlags() const { return m_flags; }
    void setFeatureFlags(QObject *flags);
    QVariantList activeDownloads() const { return m_activeDownloads; }
    void setActiveDownloads(const QVariantList &downloads);

    QString title() const { return m_meta.title; }
    QString posterUrl() const { return m_meta.posterUrl; }
    QString backdropUrl() const { return m_meta.backdropUrl; }
    QString heroImage() const { return m_meta.backdropUrl.isEmpty() ? m_meta.posterUrl : m_meta.backdropUrl; }
    QString ratingText() const { return m_meta.ratingText; }
    bool showsRating() const { return m_meta.showsRating(); }
    QString year() const { return m_meta.year; }
    QString lengthLabel() const { return m_meta.lengthLabel; }
    QString overview() const { return m_meta.overview; }
    QStringList genres() const { return m_meta.genres; }
    QString trailerKey() const { return m_meta.trailerKey; }
    bool hasCollection() const { return m_meta.collection.has_value(); }
    QString mediaTypeLabel() const;
    QVariantMap playItem() const;
    QString playTitle() const { return m_playItem.title.value_or(QString()); }
    int mediaId() const { return m_item.id; }
    bool isSeries() const { return m_item.mediaType == u"tv"; }
    bool loading() const;
    bool loaded() const;
    bool failed() const;
    bool headerSkeleton() const { return loading() && m_meta.title.isEmpty(); }
    bool errorOnly() const;
    RecordListModel *seasons() const { return m_seasons; }
    RecordListModel *videos() const { return m_videos; }
    QAbstractListModel *cast() const { return m_bloc ? m_bloc->castModel() : nullptr; }
    QAbstractListModel *similar() const { return m_bloc ? m_bloc->similarModel() : nullptr; }
    bool inWatchlist() const { return m_inWatchlist; }
    int titleDownloadCount() const { return m_downloads.count; }
    double titleDownloadProgress() const { return m_downloads.meanProgress; }
    bool downloadButtonEnabled() const;
    bool episodeDownloadsEnabled() const;

    // Watch Now: answers with episodesRequested or playRequested.
    Q_INVOKABLE void watchNow();
    // The download button: answers with downloadSheetRequested, episodesRequested or
    // episodesStillLoading, or with nothing.
    Q_INVOKABLE void download();
    // The season the episodes picker opens on: `initial` when given, else the first listed
    // season; undefined when there is none.
    Q_INVOKABLE QVariant pickerSeason(const QVariant &initial) const;
    // A download button of the episodes picker: the quality sheet for that episode.
    Q_INVOKABLE void downloadEpisode(int seasonNumber, int episodeNumber);
    // Flips the mark at once and asks the app-wide watchlist to toggle the play item.
    Q_INVOKABLE void toggleWatchlist();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void openTrailer(const QString &key) const;
    Q_INVOKABLE void openPerson(int id, const QString &name, const QString &profileUrl) const;
    Q_INVOKABLE void openCollection() const;
    Q_INVOKABLE void goBack() const;
    // The episodes picker's rules.
    Q_INVOKABLE bool episodesPickerIsDialog(double logicalWidth) const;
    Q_INVOKABLE bool episodesOrderDescending() const;
    Q_INVOKABLE void saveEpisodesOrder(bool descending) const;

Q_SIGNALS:
    void inputsChanged();
    void changed();
    void watchlistChanged();
    void downloadsChanged();
    void flagsChanged();
    // The store refused a toggle; the mark is back where it was.
    void watchlistToggleFailed();
    // Numbers left out are undefined in QML.
    void playRequested(const QVariant &seasonNumber, const QVariant &episodeNumber);
    void episodesRequested(const QVariant &seasonNumber);
    // {kind: "progress" | "quality", mediaId, item, seasonNumber, episodeNumber}
    void downloadSheetRequested(const QVariantMap &request);
    void episodesStillLoading();

private:
    void refresh();
    void readWatchlistMark();
    void onWatchlistState();
    MediaDetailsState state() const;

    QPointer<MediaDetailsBloc> m_bloc;
    QPointer<WatchlistBloc> m_watchlist;
    QPointer<QObject> m_flags;
    QVariant m_itemValue;
    MediaListModel m_item;
    bool m_placeholder = true;
    DetailsMeta m_meta;
    MediaListModel m_playItem;
    RecordListModel *m_seasons;
    RecordListModel *m_videos;
    QVariantList m_activeDownloads;
    TitleDownloads m_downloads;
    bool m_inWatchlist = false;
    // Toggles sent and not answered yet; the mark follows the store only once none is left.
    int m_pendingToggles = 0;
    // Bumped by each toggle: a membership read that started before one is stale.
    int m_markVersion = 0;
};

} // namespace velmora
