#pragma once

#include <QString>

#include <optional>

namespace velmora {

// The forms one plural message provides in one language; `other` is always given.
struct PluralForms
{
    std::optional<QString> zero, one, two, few, many;
    QString other;
};

// The CLDR cardinal category ("zero", "one", "two", "few", "many", "other") of an integer
// count in a language; "other" when the language has no rules.
QString pluralCategory(int count, const QString &languageCode);

// Exact 0, 1 and 2 take the zero, one and two form when given; otherwise the count's
// category picks the form, and a category without a form takes `other`.
QString selectPluralForm(int count, const QString &languageCode, const PluralForms &forms);

} // namespace velmora
