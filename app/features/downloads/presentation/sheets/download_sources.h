#pragma once

// The rules of the download quality sheet over the downloadable files of a title: provider
// tabs in the order they first appear, the files of one tab without repeated addresses, the
// numbered labels of files that share a quality, and the quality text a download is filed
// under (a safe file-name part, whatever the service sent).

#include "features/moviebox_player/data/moviebox_source.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velmora {

// The provider, or `defaultName` when it has none.
QString downloadProviderName(const MovieBoxSource &source, const QString &defaultName);
QStringList downloadProviderTabs(const QList<MovieBoxSource> &sources, const QString &defaultName);
// The files of the tab in the service's order; a repeated (trimmed, non-empty) address shows once.
QList<MovieBoxSource> downloadSourcesOfTab(const QList<MovieBoxSource> &sources, const QString &tab,
                                           const QString &defaultName);
// The quality trimmed and lower-cased, "__default__" when empty.
QString downloadQualityKey(const MovieBoxSource &source);
// "720p", or "720p (2)" when other rows of the tab share its quality key.
QString downloadQualityLabel(const QList<MovieBoxSource> &rows, qsizetype index, const QString &defaultName);
// The label as a download's quality: only letters, digits and " ._+()-" kept, at most 40
// characters, its " (n)" kept; "Default" for a label with nothing usable (another script).
QString downloadQualityForRequest(const QString &label);
// The storage key the downloads state files a download of this row under.
QString downloadRowStorageKey(int mediaId, const QString &label, std::optional<int> season, std::optional<int> episode);

} // namespace velmora
