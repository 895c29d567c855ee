#include "features/downloads/presentation/sheets/download_quality_sheet_model.h"

#include "core/models/media_list_model.h"
#include "core/models/switch_source.h"
#include "features/downloads/presentation/download_labels.h"
#include "features/downloads/presentation/sheets/download_sources.h"
#include "core/feature_flags/data/feature_flags.h"
#include "l10n/current_catalogue.h"

#include <QJsonObject>

namespace velmora {

namespace {

const AppLocalizations &messages()
{
    return CurrentCatalogue::instance().messages();
}

// Keeps "no number" apart from zero: 0 stays 0, while an invalid or null variant, or text such as
// "abc", gives none. The validity tests are separate from the conversion's own flag, so a null
// cannot slip through as 0.
std::optional<int> wholeOrNone(const QVariant &value)
{
    bool ok = false;
    const int number = value.toInt(&ok);
    return value.isValid() && !value.isNull() && ok ? std::optional<int>(number) : std::nullopt;
}

QVariant noneOr(std::optional<int> value)
{
    return value ? QVariant(*value) : QVariant();
}

MediaListModel titleOf(const QVariantMap &item)
{
    // The snake case key wins when both are present; without a type the title is read as a movie.
    const QString type = item.value(QStringLiteral("media_type"), item.value(QStringLiteral("mediaType"))).toString();
    try {
        return MediaListModel::fromJson(QJsonObject::fromVariantMap(item),
                                        type.isEmpty() ? QStringLiteral("movie") : type);
    } catch (const std::exception &) {
        // A record that cannot be parsed becomes a default title, so the getters and row updates
        // that call this need no error handling.
        return {};
    }
}

} // namespace

QVariant QualityRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const QualityRow &row = rows().at(index.row());
    switch (role) {
    case Label: return row.label;
    case Detail: return row.detail;
    case Downloading: return row.downloading;
    default: return {};
    }
}

QHash<int, QByteArray> QualityRowsModel::roleNames() const
{
    // The row's key is not among the roles, so delegates cannot read it.
    return {{Label, "label"}, {Detail, "detail"}, {Downloading, "downloading"}};
}

DownloadQualitySheetModel::DownloadQualitySheetModel(QObject *parent) : QObject(parent) {}

DownloadQualitySheetModel::~DownloadQualitySheetModel() = default;

void DownloadQualitySheetModel::setBloc(DownloadsBloc *bloc)
{
    if (!switchSource(m_bloc, bloc, this))
        return;
    // State changes refresh the rows alone and do not emit changed, so tabs and chips are not
    // evaluated again while downloads progress.
    if (m_bloc)
        connect(m_bloc, &BlocBase::stateChanged, this, &DownloadQualitySheetModel::_syncRows);
    _syncRows();
    Q_EMIT changed();
}

void DownloadQualitySheetModel::setItem(const QVariantMap &item)
{
    m_item = item;
    _syncRows();
    Q_EMIT changed();
}

QVariant DownloadQualitySheetModel::seasonNumber() const
{
    return noneOr(m_season);
}

void DownloadQualitySheetModel::setSeasonNumber(const QVariant &value)
{
    m_season = wholeOrNone(value);
    _syncRows();
    Q_EMIT changed();
}

QVariant DownloadQualitySheetModel::episodeNumber() const
{
    return noneOr(m_episode);
}

void DownloadQualitySheetModel::setEpisodeNumber(const QVariant &value)
{
    m_episode = wholeOrNone(value);
    _syncRows();
    Q_EMIT changed();
}

bool DownloadQualitySheetModel::_isSeries() const
{
    return titleOf(m_item).mediaType == QLatin1String("tv");
}

QString DownloadQualitySheetModel::episodeLine() const
{
    // Tests whether the numbers are present, not their value, so season 0 still gets a line.
    if (!_isSeries() || !m_season || !m_episode)
        return {};
    return messages().seasonEpisode(*m_season, *m_episode);
}

bool DownloadQualitySheetModel::adsEnabled() const
{
    return isFeatureEnabled(QStringLiteral("show_ads"), false);
}

QVariantList DownloadQualitySheetModel::tabChips() const
{
    QVariantList chips;
    // The index serves as key, so the second tab has key "1" and two tabs with equal labels stay
    // distinct.
    for (qsizetype i = 0; i < m_tabs.size(); ++i)
        chips.append(QVariantMap{{QStringLiteral("key"), QString::number(i)}, {QStringLiteral("label"), m_tabs.at(i)}});
    return chips;
}

void DownloadQualitySheetModel::selectTab(int index)
{
    // With no tabs every index is refused, so the selection stays at 0.
    if (index == m_selectedTab || index < 0 || index >= m_tabs.size())
        return;
    m_selectedTab = index;
    _syncRows();
    Q_EMIT changed();
}

void DownloadQualitySheetModel::setSources(const QList<MovieBoxSource> &sources)
{
    m_sources = sources;
    // Tabs and selection are replaced before _syncRows, which reads both; an old index could point
    // past the new tabs. Loading ends before changed is emitted, so bindings see the final value
    // of empty.
    m_tabs = downloadProviderTabs(sources, messages().defaultQuality());
    m_selectedTab = 0;
    m_loading = false;
    _syncRows();
    Q_EMIT changed();
}

void DownloadQualitySheetModel::load()
{
    if (m_loadStarted)
        return;
    // Set before the bloc is looked at, so a call without a bloc also uses up the single load and
    // leaves an empty list.
    m_loadStarted = true;
    if (!m_bloc) {
        setSources({});
        return;
    }
    const MediaListModel title = titleOf(m_item);
    // The lambda captures nothing and takes everything as parameters, because a coroutine keeps
    // copies of its parameters in its frame, while captures would die with the closure when load
    // returns. The guarded pointers turn null if the sheet or the bloc is destroyed during the
    // wait.
    auto run = [](QPointer<DownloadQualitySheetModel> self, QPointer<DownloadsBloc> bloc, MediaListModel title,
                  std::optional<int> season, std::optional<int> episode) -> QCoro::Task<> {
        QList<MovieBoxSource> sources;
        if (bloc) {
            auto fetching = bloc->fetchAvailableSources(title.id, title.title.value_or(QString()), title.year(),
                                                        title.mediaType, season, episode);
            sources = co_await std::move(fetching);
        }
        // A sheet closed meanwhile has nothing to show.
        if (self)
            self->setSources(sources);
    };
    run(QPointer<DownloadQualitySheetModel>(this), m_bloc, title, m_season, m_episode);
}

QList<MovieBoxSource> DownloadQualitySheetModel::_tabSources() const
{
    // With no tabs the test is 0 < 0, so an empty name is passed on instead of reading past the
    // list.
    const QString tab = m_selectedTab < m_tabs.size() ? m_tabs.at(m_selectedTab) : QString();
    return downloadSourcesOfTab(m_sources, tab, messages().defaultQuality());
}

void DownloadQualitySheetModel::_syncRows()
{
    const QList<MovieBoxSource> sources = _tabSources();
    const QString defaultName = messages().defaultQuality();
    QList<QualityRow> rows;
    for (qsizetype i = 0; i < sources.size(); ++i) {
        QualityRow row;
        row.label = downloadQualityLabel(sources, i, defaultName);
        // The index keeps keys unique even when two sources share address and label: they begin
        // with "0|" and "1|".
        row.key = QString::number(i) + QLatin1Char('|') + sources.at(i).url + QLatin1Char('|') + row.label;
        row.detail = messages().formatQuality(sources.at(i).format.toUpper(), sources.at(i).quality);
        row.downloading = isDownloading(int(i));
        rows.append(row);
    }
    m_rows.update(rows);
}

bool DownloadQualitySheetModel::isDownloading(int row) const
{
    const QList<MovieBoxSource> sources = _tabSources();
    const auto *loaded = m_bloc ? m_bloc->stateAs<DownloadsLoaded>() : nullptr;
    if (!loaded || row < 0 || row >= sources.size())
        return false;
    // The label is worked out from the same tab list, index and default name as in _syncRows and
    // request. All three must stay alike, since the storage key is built from the label and a
    // differing one would miss the running download.
    const QString label = downloadQualityLabel(sources, row, messages().defaultQuality());
    return loaded->activeDownloads.contains(downloadRowStorageKey(titleOf(m_item).id, label, m_season, m_episode));
}

QVariantMap DownloadQualitySheetModel::request(int row) const
{
    const QList<MovieBoxSource> sources = _tabSources();
    // A row outside the selected tab gives an empty map, which callers can tell from a real
    // request by its missing keys.
    if (row < 0 || row >= sources.size())
        return {};
    const MovieBoxSource &source = sources.at(row);
    const MediaListModel title = titleOf(m_item);
    QVariantMap headers;
    for (auto it = source.headers.cbegin(); it != source.headers.cend(); ++it)
        headers.insert(it.key(), it.value());
    const QString label = downloadQualityLabel(sources, row, messages().defaultQuality());
    const auto poster = title.posterUrl();
    // The season, episode and poster are null variants when absent, so their keys are still
    // present. A missing or empty title is replaced by the untitled text. The quality is converted
    // for the request, whereas the storage key takes the unconverted label, as isDownloading does.
    return {{QStringLiteral("id"), title.id},
            {QStringLiteral("title"), title.title.value_or(QString()).isEmpty() ? messages().untitled() : *title.title},
            {QStringLiteral("posterUrl"), poster ? QVariant(*poster) : QVariant()},
            {QStringLiteral("mediaType"), title.mediaType},
            {QStringLiteral("url"), source.url},
            {QStringLiteral("quality"), downloadQualityForRequest(label)},
            {QStringLiteral("seasonNumber"), noneOr(m_season)},
            {QStringLiteral("episodeNumber"), noneOr(m_episode)},
            {QStringLiteral("headers"), headers},
            {QStringLiteral("storageKey"), downloadRowStorageKey(title.id, label, m_season, m_episode)}};
}

} // namespace velmora
