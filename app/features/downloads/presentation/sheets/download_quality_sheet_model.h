#pragma once

// The download quality sheet of a film or an episode: it asks the downloads state machine
// for the title's downloadable files once, groups them in provider tabs and lists the
// qualities of the chosen tab, each marked while a download of it runs. A row's request is
// the state machine's download event as a map, with the source's address and headers.

#include "features/downloads/presentation/download_rows_model.h"
#include "features/downloads/presentation/bloc/downloads_bloc.h"
#include "features/moviebox_player/data/moviebox_source.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace velmora {

struct QualityRow {
    QString key;
    QString label;
    QString detail;
    bool downloading = false;
    friend bool operator==(const QualityRow &, const QualityRow &) = default;
};

class QualityRowsModel : public DownloadRowsModel<QualityRow> {
    Q_OBJECT
    QML_ANONYMOUS
public:
    enum Role { Label = Qt::UserRole + 1, Detail, Downloading };
    using DownloadRowsModel::DownloadRowsModel;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

class DownloadQualitySheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(velmora::DownloadsBloc *bloc READ bloc WRITE setBloc NOTIFY changed)
    // The page's title record (its JSON form) and the episode, none for a film.
    Q_PROPERTY(QVariantMap item READ item WRITE setItem NOTIFY changed)
    Q_PROPERTY(QVariant seasonNumber READ seasonNumber WRITE setSeasonNumber NOTIFY changed)
    Q_PROPERTY(QVariant episodeNumber READ episodeNumber WRITE setEpisodeNumber NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(QStringList tabs READ tabs NOTIFY changed)
    Q_PROPERTY(QVariantList tabChips READ tabChips NOTIFY changed)   // {key (the index), label}
    Q_PROPERTY(int selectedTab READ selectedTab WRITE selectTab NOTIFY changed)
    Q_PROPERTY(QString episodeLine READ episodeLine NOTIFY changed)
    Q_PROPERTY(bool adsEnabled READ adsEnabled NOTIFY changed)
    Q_PROPERTY(velmora::QualityRowsModel *rows READ rows CONSTANT)
public:
    explicit DownloadQualitySheetModel(QObject *parent = nullptr);
    ~DownloadQualitySheetModel() override;

    DownloadsBloc *bloc() const { return m_bloc; }
    void setBloc(DownloadsBloc *bloc);
    QVariantMap item() const { return m_item; }
    void setItem(const QVariantMap &item);
    QVariant seasonNumber() const;
    void setSeasonNumber(const QVariant &value);
    QVariant episodeNumber() const;
    void setEpisodeNumber(const QVariant &value);
    bool loading() const { return m_loading; }
    bool empty() const { return !m_loading && m_sources.isEmpty(); }
    QStringList tabs() const { return m_tabs; }
    QVariantList tabChips() const;
    int selectedTab() const { return m_selectedTab; }
    void selectTab(int index);
    QString episodeLine() const;
    bool adsEnabled() const;
    QualityRowsModel *rows() { return &m_rows; }

    // Fetches the files once (later calls do nothing).
    Q_INVOKABLE void load();
    Q_INVOKABLE bool isDownloading(int row) const;
    // {id, title, posterUrl, mediaType, url, quality, seasonNumber, episodeNumber, headers}.
    Q_INVOKABLE QVariantMap request(int row) const;
    // Where the rows come from; for tests and for the load.
    void setSources(const QList<MovieBoxSource> &sources);

Q_SIGNALS:
    void changed();

private:
    QList<MovieBoxSource> _tabSources() const;
    void _syncRows();
    bool _isSeries() const;

    QPointer<DownloadsBloc> m_bloc;
    QVariantMap m_item;
    std::optional<int> m_season;
    std::optional<int> m_episode;
    bool m_loading = true;
    bool m_loadStarted = false;
    QList<MovieBoxSource> m_sources;
    QStringList m_tabs;
    int m_selectedTab = 0;
    QualityRowsModel m_rows;
};

} // namespace velmora
