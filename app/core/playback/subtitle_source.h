#pragma once

// One subtitle track, from the subtitle service, a source's own list or a downloaded file.

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

namespace velmora {

struct SubtitleSource {
    QString id;
    QString provider;
    QString providerId;
    QString fileId;
    QString language;
    QString languageName;
    QString name;
    QString release;
    QString format;
    QString url;
    bool hearingImpaired = false;
    bool machineTranslated = false;
    bool aiTranslated = false;
    bool foreignPartsOnly = false;
    bool trusted = false;
    double score = 0;
    std::optional<double> fps;
    QString framerate;
    std::optional<int> season;
    std::optional<int> episode;
    std::optional<qint64> size;
    QString md5;
    int downloadCount = 0;
    // Set for tracks of downloaded titles: read from this file instead of fetching `url`.
    std::optional<QString> localFilePath;

    // Lenient: numbers where texts are expected become their text, missing keys their defaults.
    static SubtitleSource fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    // The fields a rename or relocation changes; everything else is copied unchanged.
    struct Changes {
        std::optional<QString> id;
        std::optional<QString> language;
        std::optional<QString> languageName;
        std::optional<QString> name;
        std::optional<QString> format;
        std::optional<QString> url;
        std::optional<std::optional<QString>> localFilePath;
    };
    SubtitleSource copyWith(const Changes &changes) const;

    friend bool operator==(const SubtitleSource &, const SubtitleSource &) = default;
};

using SubtitleSourceList = QList<SubtitleSource>;

} // namespace velmora

Q_DECLARE_METATYPE(velmora::SubtitleSource)
