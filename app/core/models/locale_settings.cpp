#include "core/models/locale_settings.h"

#include "core/storage/box.h"

namespace velmora {

namespace {

struct LocaleTexts {
    const char *code;
    const char *englishName;
    const char *nativeName;
};

constexpr LocaleTexts texts[SupportedLocale::count] = {
    {"en", "English", "English"},
    {"hi", "Hindi", "हिंदी"},
    {"es", "Spanish", "Español"},
    {"fr", "French", "Français"},
    {"de", "German", "Deutsch"},
    {"pt", "Portuguese", "Português"},
    {"ru", "Russian", "Русский"},
    {"ar", "Arabic", "العربية"},
    {"ja", "Japanese", "日本語"},
    {"ko", "Korean", "한국어"},
    {"zh", "Chinese (Simplified)", "简体中文"},
    {"it", "Italian", "Italiano"},
    {"tr", "Turkish", "Türkçe"},
    {"id", "Indonesian", "Bahasa Indonesia"},
    {"bn", "Bengali", "বাংলা"},
    {"ta", "Tamil", "தமிழ்"},
    {"te", "Telugu", "తెలుగు"},
    {"mr", "Marathi", "मराठी"},
    {"gu", "Gujarati", "ગુજરાતી"},
    {"kn", "Kannada", "ಕನ್ನಡ"},
    {"ml", "Malayalam", "മലയാളം"},
    {"pa", "Punjabi", "ਪੰਜਾਬੀ"},
};

// A stored entry as text: numbers as their decimal text, absent or null as "en".
QString entryText(const BoxValue &value)
{
    if (value.isNull())
        return QStringLiteral("en");
    if (value.isInt())
        return QString::number(value.toInt());
    return value.toString(QString());
}

} // namespace

QString SupportedLocale::code() const { return QString::fromUtf8(texts[m_value].code); }
QString SupportedLocale::englishName() const { return QString::fromUtf8(texts[m_value].englishName); }
QString SupportedLocale::nativeName() const { return QString::fromUtf8(texts[m_value].nativeName); }

QLocale SupportedLocale::toLocale() const { return QLocale(code()); }

SupportedLocale SupportedLocale::fromCode(const QString &code)
{
    for (int i = 0; i < count; ++i)
        if (code == QLatin1String(texts[i].code))
            return SupportedLocale(Value(i));
    return SupportedLocale(en);
}

const std::array<SupportedLocale, SupportedLocale::count> &SupportedLocale::values()
{
    static const std::array<SupportedLocale, count> all = [] {
        std::array<SupportedLocale, count> out;
        for (int i = 0; i < count; ++i)
            out[size_t(i)] = SupportedLocale(Value(i));
        return out;
    }();
    return all;
}

BoxValue LocaleSettings::toJson() const
{
    BoxMap map;
    map.insert(BoxValue("appLocale"), BoxValue(appLocale.code()));
    map.insert(BoxValue("metadataLocale"), BoxValue(metadataLocale.code()));
    return BoxValue(std::move(map));
}

LocaleSettings LocaleSettings::fromJson(const BoxValue &map)
{
    LocaleSettings settings;
    settings.appLocale = SupportedLocale::fromCode(entryText(map.value(QStringLiteral("appLocale"))));
    settings.metadataLocale = SupportedLocale::fromCode(entryText(map.value(QStringLiteral("metadataLocale"))));
    return settings;
}

LocaleSettings LocaleSettings::copyWith(std::optional<SupportedLocale> newAppLocale,
                                        std::optional<SupportedLocale> newMetadataLocale) const
{
    LocaleSettings copy = *this;
    if (newAppLocale)
        copy.appLocale = *newAppLocale;
    if (newMetadataLocale)
        copy.metadataLocale = *newMetadataLocale;
    return copy;
}

QString readMetadataLocaleCode()
{
    const QString fallback = QStringLiteral("en");
    try {
        const BoxPtr box = BoxStore::box(QString::fromLatin1(LocaleSettings::boxName));
        if (!box || !box->isOpen())
            return fallback;
        const BoxValue stored = box->get(QString::fromLatin1(LocaleSettings::boxKey));
        if (!stored.isMap())
            return fallback;
        const BoxValue entry = stored.value(QStringLiteral("metadataLocale"));
        if (entry.isNull())
            return fallback;
        const QString code = entryText(entry);
        return code.isEmpty() ? fallback : code;
    } catch (...) {
        return fallback;
    }
}

} // namespace velmora
