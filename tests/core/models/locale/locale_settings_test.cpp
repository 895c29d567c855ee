// Locale settings and the metadata language read from a real settings_box on disk.

#include "core/models/locale_settings.h"
#include "core/storage/box.h"
#include "support/test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

TEST(SupportedLocale, TwentyTwoValuesInOrderWithTheirTexts)
{
    const auto &all = SupportedLocale::values();
    QStringList codes;
    // Joining the codes checks their number, spelling and order in one comparison.
    for (const SupportedLocale locale : all)
        codes << locale.code();
    EXPECT_EQ(codes.join(u','), QStringLiteral("en,hi,es,fr,de,pt,ru,ar,ja,ko,zh,it,tr,id,bn,ta,te,mr,gu,kn,ml,pa"));
    EXPECT_EQ(SupportedLocale(SupportedLocale::zh).englishName(), QStringLiteral("Chinese (Simplified)"));
    EXPECT_EQ(SupportedLocale(SupportedLocale::zh).nativeName(), QStringLiteral("简体中文"));
    EXPECT_EQ(SupportedLocale(SupportedLocale::id).nativeName(), QStringLiteral("Bahasa Indonesia"));
    EXPECT_EQ(SupportedLocale(SupportedLocale::pa).nativeName(), QStringLiteral("ਪੰਜਾਬੀ"));
    const QLocale ta = SupportedLocale(SupportedLocale::ta).toLocale();
    EXPECT_EQ(ta.language(), QLocale::Tamil);
    // Just the first two letters are compared, because a locale name can go on with a territory.
    EXPECT_EQ(ta.name().left(2), QStringLiteral("ta"));
}

// Matching is case-sensitive, and what does not match falls back to English. "EN" gives en by that
// fallback and not by a match, as "Pa" shows: it gives en and not pa.
TEST(SupportedLocale, FromCodeIsExact)
{
    const std::vector<std::pair<QString, SupportedLocale::Value>> cases = {
        {"pa", SupportedLocale::pa}, {"hi", SupportedLocale::hi}, {"EN", SupportedLocale::en},
        {"Pa", SupportedLocale::en}, {"xx", SupportedLocale::en}, {"", SupportedLocale::en}, {"en-US", SupportedLocale::en}};
    for (const auto &[code, expected] : cases)
        EXPECT_EQ(SupportedLocale::fromCode(code).value(), expected) << code.toStdString();
}

TEST(LocaleSettings, JsonFormCopyAndEquality)
{
    // The key left out of the map takes its default, English.
    const LocaleSettings hindiUi = LocaleSettings::fromJson(BoxMap{{"appLocale", "hi"}});
    EXPECT_EQ(hindiUi.appLocale.value(), SupportedLocale::hi);
    EXPECT_EQ(hindiUi.metadataLocale.value(), SupportedLocale::en);

    // A number and a null are both treated like missing values, so the result equals the default
    // settings.
    const LocaleSettings numbers = LocaleSettings::fromJson(BoxMap{{"appLocale", 12}, {"metadataLocale", nullptr}});
    EXPECT_EQ(numbers, LocaleSettings());

    const LocaleSettings both{SupportedLocale::ja, SupportedLocale::ta};
    const BoxMap json = both.toJson().toMap();
    // ASSERT comes first because at(0) below needs an entry.
    ASSERT_EQ(json.size(), 2);
    EXPECT_EQ(json.entries().at(0).first.toString(), QStringLiteral("appLocale"));
    EXPECT_EQ(json.value(QStringLiteral("appLocale")).toString(), QStringLiteral("ja"));
    EXPECT_EQ(json.value(QStringLiteral("metadataLocale")).toString(), QStringLiteral("ta"));
    EXPECT_EQ(LocaleSettings::fromJson(both.toJson()), both);

    // nullopt means keep the old value, so appLocale stays ja while metadataLocale becomes fr.
    const LocaleSettings changed = both.copyWith(std::nullopt, SupportedLocale(SupportedLocale::fr));
    EXPECT_EQ(changed.appLocale.value(), SupportedLocale::ja);
    EXPECT_EQ(changed.metadataLocale.value(), SupportedLocale::fr);
    EXPECT_FALSE(changed == both);
    EXPECT_EQ(LocaleSettings::fromJson(BoxValue()), LocaleSettings());
}

// The reader works straight on the stored map. It falls back to en when the box is closed, the key
// is absent, the value is no map or the code is empty or null.
TEST(LocaleSettings, MetadataCodeFromTheSettingsBox)
{
    QTemporaryDir dir;
    // The store is pointed at an empty temporary folder, so no earlier settings can be found.
    BoxStore::resetForTests(dir.path());
    EXPECT_EQ(readMetadataLocaleCode(), QStringLiteral("en")) << "box not open";

    BoxPtr box = await(BoxStore::openBox(QStringLiteral("settings_box")));
    struct Case {
        const char *name;
        // An absent key and a stored value of the wrong kind are separate cases, hence the
        // optional.
        std::optional<BoxValue> stored;   // none: key absent
        QString expected;
    };
    const std::vector<Case> cases = {
        {"absent", std::nullopt, "en"},
        {"ta", BoxValue(BoxMap{{"appLocale", "en"}, {"metadataLocale", "ta"}}), "ta"},
        {"empty text", BoxValue(BoxMap{{"metadataLocale", ""}}), "en"},
        {"outside the 22, kept as stored", BoxValue(BoxMap{{"metadataLocale", "pt-BR"}}), "pt-BR"},
        {"null entry", BoxValue(BoxMap{{"metadataLocale", nullptr}}), "en"},
        {"number", BoxValue(BoxMap{{"metadataLocale", 42}}), "42"},
        {"not a map", BoxValue(QStringLiteral("ta")), "en"},
    };
    // All cases use the same key, and a case without a value deletes it, so nothing from the round
    // before can show through.
    for (const Case &c : cases) {
        if (c.stored)
            await(box->put(QStringLiteral("settings_locale"), *c.stored));
        else
            await(box->deleteKey(QStringLiteral("settings_locale")));
        // The stored text is not checked against the supported codes: pt-BR comes back as it is,
        // and the number 42 comes back as text, though LocaleSettings::fromJson turns a number
        // into the default.
        EXPECT_EQ(readMetadataLocaleCode(), c.expected) << c.name;
    }
    // Read anew on every call, and from the file after a reopen.
    await(box->put(QStringLiteral("settings_locale"), LocaleSettings{SupportedLocale::en, SupportedLocale::ko}.toJson()));
    await(box->close());
    // ko has been saved by now, but a closed box cannot be read, so the answer is en until the box
    // is opened again.
    EXPECT_EQ(readMetadataLocaleCode(), QStringLiteral("en"));
    await(BoxStore::openBox(QStringLiteral("settings_box")));
    EXPECT_EQ(readMetadataLocaleCode(), QStringLiteral("ko"));
    // The store is reset before dir goes out of scope and removes its folder.
    BoxStore::resetForTests(QString());
}
