#include "core/playback/subtitle_selection_service.h"

namespace velmora {

SubtitleSelectionPreference SubtitleSelectionPreference::fromTrack(const SubtitleSource &track)
{
    return {track.id, track.provider, track.language, track.languageName, track.name,
            track.hearingImpaired, track.machineTranslated, track.aiTranslated, track.foreignPartsOnly};
}

std::optional<SubtitleSelectionPreference> SubtitleSelectionPreference::fromBox(const BoxValue &value)
{
    if (!value.isMap())
        return std::nullopt;
    SubtitleSelectionPreference p;
    p.id = value.value(QStringLiteral("id")).toString();
    p.provider = value.value(QStringLiteral("provider")).toString();
    p.language = value.value(QStringLiteral("language")).toString();
    p.languageName = value.value(QStringLiteral("languageName")).toString();
    p.name = value.value(QStringLiteral("name")).toString();
    p.hearingImpaired = value.value(QStringLiteral("hearingImpaired")).toBool();
    p.machineTranslated = value.value(QStringLiteral("machineTranslated")).toBool();
    p.aiTranslated = value.value(QStringLiteral("aiTranslated")).toBool();
    p.foreignPartsOnly = value.value(QStringLiteral("foreignPartsOnly")).toBool();
    return p;
}

BoxValue SubtitleSelectionPreference::toBox() const
{
    return BoxMap{
        {QStringLiteral("id"), id},
        {QStringLiteral("provider"), provider},
        {QStringLiteral("language"), language},
        {QStringLiteral("languageName"), languageName},
        {QStringLiteral("name"), name},
        {QStringLiteral("hearingImpaired"), hearingImpaired},
        {QStringLiteral("machineTranslated"), machineTranslated},
        {QStringLiteral("aiTranslated"), aiTranslated},
        {QStringLiteral("foreignPartsOnly"), foreignPartsOnly},
    };
}

SubtitleSelectionService::SubtitleSelectionService(PlaybackBoxOpener opener) : m_opener(std::move(opener)) {}

QString SubtitleSelectionService::normalizeLanguage(const QString &language)
{
    QString l = language.trimmed().toLower().replace(QLatin1Char('_'), QLatin1Char('-'));
    const qsizetype dash = l.indexOf(QLatin1Char('-'));
    if (dash >= 0)
        l = l.left(dash);
    if (l == QLatin1String("eng"))
        l = QStringLiteral("en");
    return l;
}

QCoro::Task<> SubtitleSelectionService::ensureLoaded()
{
    if (m_loaded)
        co_return;
    try {
        BoxPtr box = co_await m_opener();
        // A choice made while the box was opening is newer than what is stored.
        if (!m_loaded && box)
            m_preference = SubtitleSelectionPreference::fromBox(box->get(QString::fromLatin1(storageKey)));
    } catch (const std::exception &) {
    }
    m_loaded = true;
}

QCoro::Task<> SubtitleSelectionService::remember(std::optional<SubtitleSource> track)
{
    m_loaded = true;
    if (track)
        m_preference = SubtitleSelectionPreference::fromTrack(*track);
    else
        m_preference.reset();
    const auto value = m_preference ? std::optional<BoxValue>(m_preference->toBox()) : std::nullopt;
    try {
        BoxPtr box = co_await m_opener();
        if (!box)
            co_return;
        if (value)
            co_await box->put(QString::fromLatin1(storageKey), *value);
        else
            co_await box->deleteKey(QString::fromLatin1(storageKey));
    } catch (const std::exception &) {
    }
}

std::optional<SubtitleSource> SubtitleSelectionService::resolve(const SubtitleSourceList &tracks) const
{
    if (!m_preference || tracks.isEmpty())
        return std::nullopt;
    const SubtitleSelectionPreference &p = *m_preference;
    const QString language = normalizeLanguage(p.language);
    const auto sameProvider = [&](const SubtitleSource &t) { return p.provider.isEmpty() || t.provider == p.provider; };
    const auto sameFlags = [&](const SubtitleSource &t) {
        return t.hearingImpaired == p.hearingImpaired && t.machineTranslated == p.machineTranslated
            && t.aiTranslated == p.aiTranslated && t.foreignPartsOnly == p.foreignPartsOnly;
    };

    if (!p.id.isEmpty()) {
        for (const auto &t : tracks) {
            if (t.id != p.id || !sameProvider(t))
                continue;
            const QString trackLanguage = normalizeLanguage(t.language);
            if (!language.isEmpty() && !trackLanguage.isEmpty() && trackLanguage != language)
                continue;
            return t;
        }
    }
    if (!language.isEmpty()) {
        for (const auto &t : tracks)
            if (normalizeLanguage(t.language) == language && sameFlags(t) && sameProvider(t))
                return t;
        for (const auto &t : tracks)
            if (normalizeLanguage(t.language) == language)
                return t;
    }
    const auto isEnglish = [](const SubtitleSource &t) {
        return normalizeLanguage(t.language) == QLatin1String("en")
            || (t.languageName + QLatin1Char(' ') + t.name).toLower().contains(QLatin1String("english"));
    };
    for (const auto &t : tracks)
        if (isEnglish(t) && !t.hearingImpaired && !t.machineTranslated && !t.aiTranslated)
            return t;
    for (const auto &t : tracks)
        if (isEnglish(t))
            return t;
    return std::nullopt;
}

} // namespace velmora
