/*
 * Chooses the wording for a count by first trying exact matches and then the plural category ICU
 * gives for the language. The rules are cached per language behind a mutex.
 */
#include "l10n/plural.h"

#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/unistr.h>

#include <QHash>

#include <memory>
#include <mutex>

namespace velmora {

namespace {

// Rules are immutable once built; one per language for the life of the process.
const icu::PluralRules *rulesFor(const QString &languageCode)
{
    static std::mutex mutex;
    static QHash<QString, std::shared_ptr<icu::PluralRules>> cache;
    std::lock_guard lock(mutex);
    auto it = cache.find(languageCode);
    if (it == cache.end()) {
        UErrorCode status = U_ZERO_ERROR;
        std::shared_ptr<icu::PluralRules> rules(
            icu::PluralRules::forLocale(icu::Locale(languageCode.toLatin1().constData()), status));
        if (U_FAILURE(status))
            rules.reset();
        // A failed lookup is cached as null too, so it is not tried again. The returned pointer
        // stays valid after the lock is released, since entries are never removed.
        it = cache.insert(languageCode, rules);
    }
    return it.value().get();
}

} // namespace

QString pluralCategory(int count, const QString &languageCode)
{
    const icu::PluralRules *rules = rulesFor(languageCode);
    if (!rules)
        return QStringLiteral("other");
    std::string keyword;
    rules->select(int32_t(count)).toUTF8String(keyword);
    return QString::fromStdString(keyword);
}

QString selectPluralForm(int count, const QString &languageCode, const PluralForms &forms)
{
    // Exact counts come before the rules: English puts 0 in "other", yet a given zero form still
    // wins.
    if (count == 0 && forms.zero)
        return *forms.zero;
    if (count == 1 && forms.one)
        return *forms.one;
    if (count == 2 && forms.two)
        return *forms.two;

    // Other counts can share these categories: in Russian 21 is "one" and so takes the one form.
    const QString category = pluralCategory(count, languageCode);
    const std::optional<QString> *form = nullptr;
    if (category == u"zero")
        form = &forms.zero;
    else if (category == u"one")
        form = &forms.one;
    else if (category == u"two")
        form = forms.two ? &forms.two : &forms.few;
    else if (category == u"few")
        form = &forms.few;
    else if (category == u"many")
        form = &forms.many;
    return form && *form ? **form : forms.other;
}

} // namespace velmora
