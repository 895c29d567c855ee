#pragma once

// SRT and WebVTT read by one set of rules: every line with a timing arrow starts a cue, whose
// text runs to the next blank or timing line; tags are stripped. Malformed blocks are skipped.

#include <QList>
#include <QString>

namespace velmora {

struct SubtitleCue {
    qint64 start = 0; // ms
    qint64 end = 0;   // ms
    QString text;     // never empty

    friend bool operator==(const SubtitleCue &, const SubtitleCue &) = default;
};

QList<SubtitleCue> parseSubtitleFile(const QString &text);

// The text of the first cue with start <= positionMs - offsetMs <= end, or "".
QString subtitleTextAt(const QList<SubtitleCue> &cues, qint64 positionMs, int offsetMs);

// Subtitle bytes as text: UTF-16 or UTF-32 when a byte-order mark says so, else UTF-8 when
// valid (a byte-order mark dropped), else Latin-1.
QString decodeSubtitleBytes(const QByteArray &bytes);

} // namespace velmora
