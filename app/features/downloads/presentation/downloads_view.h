#pragma once

// What the downloads page shows of the downloads state machine: which body (nothing, the
// error, the empty view or the list), the running downloads with their texts, and the finished
// ones grouped, filtered and sorted, as list models that change in place. The filter, the
// sort, the opened groups and the entries already revealed are the page's own and last while
// it is open. Progress of running downloads moves only their rows; the groups are made again
// only when the body's rule says the state changed for them.

#include "features/downloads/presentation/download_rows_model.h"
#include "features/downloads/presentation/bloc/downloads_bloc.h"
#include "features/downloads/presentation/download_groups.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace velmora {

struct ActiveDownloadRow {
    QString key;   // the storage key
    QString title;
    QString posterUrl;
    QString quality;
    QString seasonEpisode;   // for a series only
    QString speedText;       // "" when none shows
    QString percentText;
    QString progressLabel;
    double progress = 0;
    bool isPaused = false;
    bool animate = true;
    friend bool operator==(const ActiveDownloadRow &, const ActiveDownloadRow &) = default;
};

class ActiveDownloadsModel : public DownloadRowsModel<ActiveDownloadRow> {
    Q_OBJECT
    QML_ANONYMOUS
public:
    enum Role { StorageKey = Qt::UserRole + 1, Title, PosterUrl, Quality, SeasonEpisode, SpeedText, PercentText,
                ProgressLabel, Progress, IsPaused, Animate };
    using DownloadRowsModel::DownloadRowsModel;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

struct DownloadGroupRow {
    QString key;
    QString title;
    QString posterUrl;
    bool isSeries = false;
    QString badge;
    QString summary;
    QString sizeText;
    int subtitleCount = 0;
    bool expanded = false;
    bool animate = true;
    QVariantList episodes;   // maps, one per record (see DownloadsView::episodeRow)
    friend bool operator==(const DownloadGroupRow &, const DownloadGroupRow &) = default;
};

class DownloadGroupsModel : public DownloadRowsModel<DownloadGroupRow> {
    Q_OBJECT
    QML_ANONYMOUS
public:
    enum Role { Key = Qt::UserRole + 1, Title, PosterUrl, IsSeries, Badge, Summary, SizeText, SubtitleCount, Expanded,
                Animate, Episodes };
    using DownloadRowsModel::DownloadRowsModel;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

class DownloadsView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(velmora::DownloadsBloc *bloc READ bloc WRITE setBloc NOTIFY blocChanged)
    Q_PROPERTY(QString body READ body NOTIFY changed)
    Q_PROPERTY(QString storageText READ storageText NOTIFY changed)
    Q_PROPERTY(QString runningHeader READ runningHeader NOTIFY changed)
    Q_PROPERTY(bool hasFinished READ hasFinished NOTIFY changed)
    Q_PROPERTY(bool noMatches READ noMatches NOTIFY changed)
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY changed)
    Q_PROPERTY(QString sort READ sort NOTIFY changed)
    Q_PROPERTY(QVariantList filters READ filters NOTIFY changed)
    Q_PROPERTY(velmora::ActiveDownloadsModel *activeDownloads READ activeDownloads CONSTANT)
    Q_PROPERTY(velmora::DownloadGroupsModel *groups READ groups CONSTANT)
public:
    explicit DownloadsView(QObject *parent = nullptr);
    ~DownloadsView() override;

    DownloadsBloc *bloc() const { return m_bloc; }
    void setBloc(DownloadsBloc *bloc);

    QString body() const;   // "", "error", "empty" or "loaded"
    QString storageText() const;   // "" while the chip is not shown
    QString runningHeader() const;
    bool hasFinished() const;
    bool noMatches() const { return hasFinished() && m_groups.rowCount() == 0; }
    QString filter() const { return m_filter; }
    void setFilter(const QString &filter);
    QString sort() const { return m_sort; }
    QVariantList filters() const;   // {key, label} of the three chips
    ActiveDownloadsModel *activeDownloads() { return &m_active; }
    DownloadGroupsModel *groups() { return &m_groups; }

    Q_INVOKABLE void toggleSort();
    Q_INVOKABLE void toggleGroup(const QString &groupKey);
    Q_INVOKABLE void cancel(const QString &storageKey);
    Q_INVOKABLE bool hasRecord(const QString &storageKey) const { return _find(storageKey).has_value(); }
    Q_INVOKABLE QString recordTitle(const QString &storageKey) const;
    Q_INVOKABLE void deleteDownload(const QString &storageKey);
    // Answers through the state machine's subtitlesFinished.
    Q_INVOKABLE void downloadSubtitles(const QString &storageKey);
    // Pushes "/player" with the local file and its subtitles.
    Q_INVOKABLE void playOffline(const QString &storageKey);

    // The player's arguments for a finished download, keys in the player's order.
    static QVariantMap offlinePlayArguments(const DownloadModel &record, const AppLocalizations &messages);
    static ActiveDownloadRow activeRow(const QString &key, const ActiveDownload &download,
                                       const AppLocalizations &messages);

Q_SIGNALS:
    void blocChanged();
    void changed();
    // What the page tells in its snack bar: a subtitle fetch's outcome, a download that failed
    // or could not be stopped.
    void notice(const QString &text, const QString &icon);

private:
    void _onState();
    void _syncActive();
    void _syncGroups();
    std::optional<DownloadModel> _find(const QString &storageKey) const;
    // True the first time a key is shown: it enters animated, and after 800 ms no more.
    bool _firstShown(const QString &key);

    QPointer<DownloadsBloc> m_bloc;
    DownloadsState m_shown = DownloadsInitial{};
    QString m_filter = QStringLiteral("all");
    QString m_sort = QStringLiteral("date");
    QSet<QString> m_expanded;
    QSet<QString> m_revealed;
    QSet<QString> m_pending;
    ActiveDownloadsModel m_active;
    DownloadGroupsModel m_groups;
};

} // namespace velmora
