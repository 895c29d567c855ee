// Plural selection over the CLDR rules: exact 0, 1, 2 first, then the category, then other.
#include <gtest/gtest.h>

#include "l10n/app_localizations.h"
#include "l10n/plural.h"
#include "table_support.h"

#include "l10n/bidi_text.h"

using namespace velmora;

namespace {

PluralForms allForms()
{
    PluralForms f;
    f.zero = "zero";
    f.one = "one";
    f.two = "two";
    f.few = "few";
    f.many = "many";
    f.other = "other";
    return f;
}

PluralForms formsOf(const QString &code, const QString &key)
{
    const QJsonObject o = velmora::test::allTables().value(code).value(key).toObject();
    PluralForms f;
    f.other = "other";
    if (o.contains("zero")) f.zero = "zero";
    if (o.contains("one")) f.one = "one";
    if (o.contains("two")) f.two = "two";
    if (o.contains("few")) f.few = "few";
    if (o.contains("many")) f.many = "many";
    return f;
}

// The table's form for a count, with the count written in.
QString expectedText(const QString &code, const QString &key, const QString &form, int count)
{
    // Tables written right to left isolate their arguments.
    const QString number = code == u"ar" ? velmora::BidiText::isolate(QString::number(count)) : QString::number(count);
    return velmora::test::allTables().value(code).value(key).toObject().value(form).toString().replace("{1}", number);
}

} // namespace

TEST(PluralSelection, CategoriesByLanguage)
{
    struct Case { const char *code; std::vector<int> counts; const char *form; };
    const std::vector<Case> cases = {
        {"ar", {0}, "zero"}, {"ar", {1}, "one"}, {"ar", {2}, "two"},
        {"ar", {3, 10, 103, 110}, "few"}, {"ar", {11, 99, 111, 199}, "many"}, {"ar", {100, 101, 102, 200}, "other"},
        {"ru", {1, 21, 101}, "one"}, {"ru", {2, 3, 4, 22}, "few"},
        {"ru", {0, 5, 11, 12, 14, 20, 25, 111}, "many"},
        {"ja", {0, 1, 2, 7, 100}, "other"}, {"zh", {1}, "other"}, {"ko", {1}, "other"}, {"id", {1}, "other"},
        {"en", {1}, "one"}, {"en", {0, 2, 1000000}, "other"},
        {"fr", {0, 1}, "one"}, {"pt", {0, 1}, "one"}, {"hi", {0, 1}, "one"}, {"bn", {0, 1}, "one"},
        {"gu", {0, 1}, "one"}, {"kn", {0, 1}, "one"}, {"pa", {0, 1}, "one"},
        {"de", {0, 2}, "other"}, {"tr", {0}, "other"}, {"ta", {0}, "other"}, {"te", {1}, "one"},
        {"es", {1000000}, "other"}, {"fr", {1000000, 2}, "other"}, {"it", {1000000}, "other"}, {"pt", {2000000}, "other"},
    };
    for (const auto &c : cases)
        for (int n : c.counts) {
            // The forms each table really has: a category without a form falls back to other.
            EXPECT_EQ(selectPluralForm(n, c.code, formsOf(c.code, "eventsCount")), c.form) << c.code << " " << n;
        }
}

TEST(PluralSelection, ExactNumbersWinAndMissingFormsFallBack)
{
    // An exact 0 takes a given zero form even where the rule says "one" or "other".
    EXPECT_EQ(selectPluralForm(0, "fr", allForms()), "zero");
    EXPECT_EQ(selectPluralForm(0, "en", allForms()), "zero");
    EXPECT_EQ(selectPluralForm(2, "en", allForms()), "two");
    EXPECT_EQ(selectPluralForm(1, "ja", allForms()), "one");
    PluralForms f = allForms();
    f.zero.reset();
    EXPECT_EQ(selectPluralForm(0, "ar", f), "other");
    f = allForms();
    f.many.reset();
    EXPECT_EQ(selectPluralForm(11, "ar", f), "other");
    EXPECT_EQ(selectPluralForm(5, "ru", f), "other");
    EXPECT_EQ(selectPluralForm(7, "xx", allForms()), "other");
    EXPECT_EQ(pluralCategory(3, "ar"), "few");
}

TEST(PluralSelection, MessagesOfTheTables)
{
    const auto en = lookupAppLocalizations(QStringLiteral("en"));
    EXPECT_EQ(en->savedCount(0), "0 saved titles");
    EXPECT_EQ(en->savedCount(1), "1 saved title");
    EXPECT_EQ(en->savedCount(2), "2 saved titles");
    EXPECT_EQ(en->downloadingSection(1), "Downloading (1)");
    EXPECT_EQ(en->downloadingSection(12), "Downloading (12)");
    EXPECT_EQ(en->resultsCount(1000000), "1000000 results");
    EXPECT_EQ(en->broadcastFeedsCount(0), "0 broadcast feeds");

    const auto ar = lookupAppLocalizations(QStringLiteral("ar"));
    const QList<std::pair<int, QString>> arabic = {{0, "zero"}, {1, "one"}, {2, "two"}, {3, "few"}, {10, "few"},
                                                   {11, "many"}, {99, "many"}, {100, "other"}, {101, "other"},
                                                   {102, "other"}, {103, "few"}, {111, "many"}};
    for (const auto &[n, form] : arabic)
        EXPECT_EQ(ar->broadcastFeedsCount(n), expectedText("ar", "broadcastFeedsCount", form, n)) << n;
    EXPECT_FALSE(ar->broadcastFeedsCount(0).contains(QRegularExpression("[0-9]")));
    EXPECT_FALSE(ar->broadcastFeedsCount(2).contains(QRegularExpression("[0-9]")));
    EXPECT_TRUE(ar->downloadingSection(0).contains("(" + BidiText::isolate("0") + ")"));

    const auto ru = lookupAppLocalizations(QStringLiteral("ru"));
    for (const auto &[n, form] : QList<std::pair<int, QString>>{{1, "one"}, {2, "few"}, {5, "many"}, {21, "one"}})
        EXPECT_EQ(ru->resultsCount(n), expectedText("ru", "resultsCount", form, n)) << n;

    for (const QString code : {"id", "ja", "ko", "zh"})
        EXPECT_TRUE(lookupAppLocalizations(code)->savedCount(1).contains("1")) << code.toStdString();
    for (const QString code : {"fr", "pt", "hi", "bn", "gu", "kn", "pa"})
        EXPECT_TRUE(lookupAppLocalizations(code)->resultsCount(0).contains("0")) << code.toStdString();
    EXPECT_EQ(lookupAppLocalizations(QStringLiteral("ja"))->savedCount(3), "保存済み 3 本");
    EXPECT_EQ(lookupAppLocalizations(QStringLiteral("ko"))->savedCount(3), "저장한 제목 3개");
    EXPECT_TRUE(lookupAppLocalizations(QStringLiteral("bn"))->savedCount(4).startsWith("4টি"));
}
