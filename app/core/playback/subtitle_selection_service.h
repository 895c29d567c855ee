#pragma once

// Remembers the subtitle track the user chose last and finds its best match in a new list.

#include "core/playback/box_access.h"
#include "core/playback/subtitle_source.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace velmora {

struct SubtitleSelectionPreference {
    QString id;
    QString provider;
    QString language;
    QString languageName;
    QString name;
    bool hearingImpaired = false;
    bool machineTranslated = false;
    bool aiTranslated = false;
    bool foreignPartsOnly = false;

    static SubtitleSelectionPreference fromTrack(const SubtitleSource &track);
    static std::optional<SubtitleSelectionPreference> fromBox(const BoxValue &value);
    BoxValue toBox() const;
};

class SubtitleSelectionService {
public:
    static constexpr const char *boxName = "settings_box";
    static constexpr const char *storageKey = "settings_last_subtitle_selection";

    explicit SubtitleSelectionService(PlaybackBoxOpener opener = encryptedPlaybackBox(QString::fromLatin1(boxName)));

    // Reads the remembered choice from the box once; later calls return at once.
    QCoro::Task<> ensureLoaded();
    // None clears the choice. Storage errors are ignored; the in-memory choice stays.
    QCoro::Task<> remember(std::optional<SubtitleSource> track);
    std::optional<SubtitleSource> resolve(const SubtitleSourceList &tracks) const;

    const std::optional<SubtitleSelectionPreference> &preference() const { return m_preference; }
    bool isLoaded() const { return m_loaded; }
    void setPreferenceForTests(std::optional<SubtitleSelectionPreference> preference)
    {
        m_preference = std::move(preference);
        m_loaded = true;
    }

    // Trim, lower case, "_" to "-", the part before the first "-", "eng" becomes "en".
    static QString normalizeLanguage(const QString &language);

private:
    PlaybackBoxOpener m_opener;
    bool m_loaded = false;
    std::optional<SubtitleSelectionPreference> m_preference;
};

} // namespace velmora
