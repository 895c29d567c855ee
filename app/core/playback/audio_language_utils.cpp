#include "core/playback/audio_language_utils.h"

#include <QStringList>

namespace velmora {

namespace {

struct LanguageNames {
    const char *name;
    QStringList spellings; // lower case: English name first, then native-script names
};

const QList<LanguageNames> &languages()
{
    static const QList<LanguageNames> table{
        {"English", {QStringLiteral("english")}},
        {"Hindi", {QStringLiteral("hindi"), QStringLiteral("हिन्दी"), QStringLiteral("हिंदी")}},
        {"Tamil", {QStringLiteral("tamil"), QStringLiteral("தமிழ்")}},
        {"Telugu", {QStringLiteral("telugu"), QStringLiteral("తెలుగు")}},
        {"Kannada", {QStringLiteral("kannada"), QStringLiteral("ಕನ್ನಡ")}},
        {"Malayalam", {QStringLiteral("malayalam"), QStringLiteral("മലയാളം")}},
        {"Urdu", {QStringLiteral("urdu"), QStringLiteral("اردو")}},
        {"Spanish", {QStringLiteral("spanish"), QStringLiteral("español"), QStringLiteral("espanol")}},
        {"Portuguese", {QStringLiteral("portuguese"), QStringLiteral("português"), QStringLiteral("portugues")}},
    };
    return table;
}

} // namespace

QString AudioLanguageUtils::normalize(const QString &label)
{
    return label.trimmed().toLower();
}

bool AudioLanguageUtils::isOriginalLabel(const QString &label)
{
    const QString l = normalize(label);
    return l.contains(QLatin1String("original")) || l.contains(QLatin1String("orig"))
        || (l.contains(QLatin1String("default")) && l.contains(QLatin1String("audio")));
}

std::optional<QString> AudioLanguageUtils::detectLanguage(const QString &label)
{
    if (isOriginalLabel(label))
        return QString::fromLatin1(originalLanguage);
    const QString l = normalize(label);
    for (const auto &language : languages())
        for (const auto &spelling : language.spellings)
            if (l.contains(spelling))
                return QString::fromLatin1(language.name);
    return std::nullopt;
}

QString AudioLanguageUtils::resolvePreference(const QString &lastSelected, const QString &preference)
{
    const QString wanted = preference.trimmed();
    if (wanted == QLatin1String(sameAsLast)) {
        const QString last = lastSelected.trimmed();
        if (last.isEmpty() || last == QLatin1String(sameAsLast))
            return QString::fromLatin1(originalLanguage);
        return last;
    }
    return wanted.isEmpty() ? QString::fromLatin1(originalLanguage) : wanted;
}

bool AudioLanguageUtils::labelMatches(const QString &label, const QString &language)
{
    const QString wanted = normalize(language);
    if (wanted.isEmpty())
        return false;
    const auto detected = detectLanguage(label);
    if (detected && normalize(*detected) == wanted)
        return true;
    return normalize(label).contains(wanted);
}

int AudioLanguageUtils::rank(bool isOriginal, const QString &preference, const QString &label)
{
    const QString wanted = preference.trimmed();
    if (wanted.isEmpty() || wanted.compare(QLatin1String(originalLanguage), Qt::CaseInsensitive) == 0)
        return isOriginal ? 0 : 1;
    if (labelMatches(label, wanted))
        return 0;
    return isOriginal ? 1 : 2;
}

} // namespace velmora
