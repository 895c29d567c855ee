#pragma once

// The two language choices: the interface language and the metadata language (TMDB texts).

#include "core/storage/box_value.h"

#include <QLocale>
#include <QString>

#include <array>
#include <optional>

namespace velmora {

class SupportedLocale {
public:
    enum Value { en, hi, es, fr, de, pt, ru, ar, ja, ko, zh, it, tr, id, bn, ta, te, mr, gu, kn, ml, pa };
    static constexpr int count = 22;

    constexpr SupportedLocale() = default;
    constexpr SupportedLocale(Value value) : m_value(value) {}
    constexpr operator Value() const { return m_value; }
    constexpr Value value() const { return m_value; }

    QString code() const;
    QString englishName() const;
    QString nativeName() const;
    // Language only: no country, no script.
    QLocale toLocale() const;

    // The first value whose code equals the text exactly (case counts); en when none does.
    static SupportedLocale fromCode(const QString &code);
    // All 22, in order.
    static const std::array<SupportedLocale, count> &values();

private:
    Value m_value = en;
};

struct LocaleSettings {
    SupportedLocale appLocale = SupportedLocale::en;
    SupportedLocale metadataLocale = SupportedLocale::en;

    static constexpr const char *boxKey = "settings_locale";
    static constexpr const char *boxName = "settings_box";

    BoxValue toJson() const;
    static LocaleSettings fromJson(const BoxValue &map);
    LocaleSettings copyWith(std::optional<SupportedLocale> appLocale = std::nullopt,
                            std::optional<SupportedLocale> metadataLocale = std::nullopt) const;

    friend bool operator==(const LocaleSettings &a, const LocaleSettings &b)
    {
        return a.appLocale.value() == b.appLocale.value() && a.metadataLocale.value() == b.metadataLocale.value();
    }
};

// The stored metadata language code, read from settings_box on every call; "en" by default.
QString readMetadataLocaleCode();

} // namespace velmora
