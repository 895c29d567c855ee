#pragma once

// One playable stream of the MovieBox streams service, and one answer of that service.

#include "core/playback/subtitle_source.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariantMap>

namespace velmora {

struct MovieBoxSource {
    QString url;
    QString quality;
    QString format;
    QString provider; // often names the audio language too
    QMap<QString, QString> headers; // to be sent with `url`

    // "provider • quality", or whichever of the two is set.
    QString label() const;
    // "Hindi", "Original Audio", or the provider as it is.
    QString languageLabel() const;
    QString toString() const;

    static MovieBoxSource fromJson(const QJsonObject &json);
    // For the screens: the five fields plus label and languageLabel.
    QVariantMap toVariantMap() const;

    friend bool operator==(const MovieBoxSource &, const MovieBoxSource &) = default;
};

struct MovieBoxStreamsResult {
    QList<MovieBoxSource> streams;   // in the service's order
    SubtitleSourceList subtitles;    // the tracks that came with them

    bool isEmpty() const { return streams.isEmpty() && subtitles.isEmpty(); }
};

} // namespace velmora
