#pragma once

#include <QString>

#include <optional>

#include "l10n/app_localizations.h"

namespace velmora {

// The catalogue label of a TMDB genre id: all genres for none or 0, the fallback for an
// id without a label of its own.
QString localizedGenreNameById(const AppLocalizations &messages, std::optional<int> id, const QString &fallback);

// "tv" is a series, "collection" a collection, anything else a film.
QString localizedMediaTypeLabel(const AppLocalizations &messages, const QString &mediaType);

// The unwatched rest of a title as "12 min left" / "2 hr left" / "1 hr 30 min left"; none
// when the duration is unknown or less than a minute remains.
std::optional<QString> remainingTimeLabel(const AppLocalizations &messages, qint64 durationMs, qint64 lastPositionMs);

} // namespace velmora
