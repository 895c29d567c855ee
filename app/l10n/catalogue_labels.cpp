/*
 * Picks catalogue messages for genre ids, media types and the time left in a title, leaving all
 * wording to the table passed in.
 */
#include "l10n/catalogue_labels.h"

namespace velmora {

QString localizedGenreNameById(const AppLocalizations &messages, std::optional<int> id, const QString &fallback)
{
    // A missing id becomes 0, so both share the label for all genres.
    switch (id.value_or(0)) {
    case 0: return messages.genreAll();
    case 16: return messages.genreAnimation();
    case 18: return messages.genreDrama();
    case 27: return messages.genreHorror();
    case 28: return messages.genreAction();
    case 35: return messages.genreComedy();
    case 53: return messages.genreThriller();
    case 878: return messages.genreSciFi();
    case 10749: return messages.genreRomance();
    default: return fallback;
    }
}

QString localizedMediaTypeLabel(const AppLocalizations &messages, const QString &mediaType)
{
    if (mediaType == u"tv")
        return messages.tvSeries();
    if (mediaType == u"collection")
        return messages.collectionLabel();
    // An empty or unknown type also ends up here.
    return messages.movie();
}

std::optional<QString> remainingTimeLabel(const AppLocalizations &messages, qint64 durationMs, qint64 lastPositionMs)
{
    if (durationMs < 1)
        return std::nullopt;
    const qint64 remainingMs = durationMs - lastPositionMs;
    // Also catches a position at or past the end, where the rest is zero or negative.
    if (remainingMs < 60000)
        return std::nullopt;
    // Nearest whole minute, halves up (the rest is positive here).
    const qint64 minutes = (remainingMs + 30000) / 60000;
    // Tested after rounding: 3,570,000 ms is 59.5 minutes, rounds to 60 and reads as 1 hour, not
    // 60 minutes. 5,400,000 ms gives 90, so 1 hour and 30 minutes.
    if (minutes < 60)
        return messages.minutesRemaining(int(minutes));
    const int hours = int(minutes / 60);
    const int rest = int(minutes % 60);
    if (rest == 0)
        return messages.hoursRemaining(hours);
    return messages.hoursAndMinutesRemaining(hours, rest);
}

} // namespace velmora
