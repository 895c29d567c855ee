#pragma once

// The subtitle track lists some sources point at (Varavir's): {"tracks": [{code, label,
// lang, url}]}, with addresses absolute or relative to the source's origin; and the
// numbering of the tracks of one language that such lists are offered with.

#include "core/playback/subtitle_source.h"

#include <QJsonValue>
#include <QString>

#include <optional>

namespace velmora {

namespace SubtitleTrackList {

constexpr const char *provider = "varavir";

// The tracks of a list body, in its order; elements that are not objects or have no address
// are skipped. Empty when the body has no "tracks" array.
SubtitleSourceList parse(const QJsonValue &body, const QString &origin, std::optional<int> season,
                         std::optional<int> episode);

// The tracks grouped by language (first appearance first), the tracks of a language that
// occurs more than once numbered: languageName + " k" for every k, name + " k" from k = 2.
SubtitleSourceList consolidate(const SubtitleSourceList &tracks);

} // namespace SubtitleTrackList

} // namespace velmora
