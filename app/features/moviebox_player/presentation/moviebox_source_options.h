#pragma once

// How the MovieBox player offers its sources: grouped into audio-language choices labelled
// with the product name, and the qualities of the chosen language as a second list, best
// first, with equal qualities numbered ("720p (1)", "720p (2)").

#include "core/playback/subtitle_source.h"
#include "features/moviebox_player/data/moviebox_source.h"

#include <QList>
#include <QString>

#include <optional>

namespace velmora::MovieBoxSourceOptions {

// "Velmora (Hindi)", "Velmora (Original Language)", "Velmora", or the trimmed provider.
QString sourceLabel(const MovieBoxSource &source);
// The quality trimmed and lower-cased; "auto" when empty.
QString qualityKey(const QString &quality);

// One source per label, the first of each in the lookup's order.
QList<MovieBoxSource> sourceOptions(const QList<MovieBoxSource> &sources);
// The sources of the current source's label (all without one), without repeated addresses,
// highest quality number first (MovieBoxPlayerBloc::qualityNumber: 4K counts 4, HD 0).
QList<MovieBoxSource> qualityOptions(const QList<MovieBoxSource> &sources,
                                     const std::optional<MovieBoxSource> &current);
// The quality for lists and summaries, numbered when the list holds it more than once;
// `autoLabel` stands for an empty quality.
QString qualityLabel(const MovieBoxSource &source, const QList<MovieBoxSource> &qualityOptions,
                     const QString &autoLabel);

// A subtitle track's label: its language name, else its language, else its id ("Auto" stands
// for a blank id and the ids "auto" and "no").
QString subtitleLabel(const SubtitleSource &track, const QString &autoLabel);

} // namespace velmora::MovieBoxSourceOptions
