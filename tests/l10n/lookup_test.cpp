// Choosing a table by locale: the language code alone decides, "in" is Indonesian, and an
// unsupported language fails with an error that names the locale.
#include <gtest/gtest.h>

#include "l10n/app_localizations.h"
#include "table_support.h"

using namespace velmora;

TEST(Lookup, EveryLanguageCodeGivesItsTable)
{
    ASSERT_EQ(supportedLanguageCodes(), velmora::test::allLanguageCodes());
    for (const auto &code : supportedLanguageCodes()) {
        const auto table = lookupAppLocalizations(code);
        ASSERT_TRUE(table);
        EXPECT_EQ(table->localeName(), code);
        EXPECT_TRUE(AppLocalizationsDelegate::isSupported(code));
    }
    EXPECT_NE(dynamic_cast<AppLocalizationsAr *>(lookupAppLocalizations(QStringLiteral("ar")).get()), nullptr);
    EXPECT_NE(dynamic_cast<AppLocalizationsZh *>(lookupAppLocalizations(QStringLiteral("zh")).get()), nullptr);
    EXPECT_FALSE(AppLocalizationsDelegate::shouldReload());
}

TEST(Lookup, CountryAndScriptPlayNoPartAndDeprecatedCodesMap)
{
    const QList<std::pair<QString, QString>> cases = {
        {"pt_BR", "pt"}, {"pt-PT", "pt"}, {"zh-Hans-CN", "zh"}, {"zh_TW", "zh"}, {"en_US.UTF-8", "en"},
        {"DE", "de"}, {"in", "id"}, {"in_ID", "id"}, {"id-ID", "id"}, {"sr-Latn-RS", "sr"},
    };
    for (const auto &[locale, code] : cases)
        EXPECT_EQ(catalogueLanguageCode(locale), code) << locale.toStdString();
    EXPECT_EQ(lookupAppLocalizations(QStringLiteral("in"))->localeName(), "id");
    EXPECT_EQ(lookupAppLocalizations(QLocale(QLocale::Portuguese, QLocale::Brazil))->localeName(), "pt");
    EXPECT_TRUE(AppLocalizationsDelegate::isSupported(QStringLiteral("in")));
    EXPECT_TRUE(AppLocalizationsDelegate::isSupported(QLocale(QLocale::Japanese)));
}

TEST(Lookup, UnsupportedLocaleFailsNamingIt)
{
    for (const QString locale : {"xx", "sv_SE", "", "nl-BE"}) {
        EXPECT_FALSE(AppLocalizationsDelegate::isSupported(locale));
        try {
            lookupAppLocalizations(locale);
            ADD_FAILURE() << "no error for " << locale.toStdString();
        } catch (const UnsupportedLocaleError &error) {
            EXPECT_EQ(error.locale(), locale);
            EXPECT_NE(std::string(error.what()).find("\"" + locale.toStdString() + "\""), std::string::npos) << error.what();
        }
    }
}
