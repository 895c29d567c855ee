/*
 * Holds the one active message table and replaces it whole when the language changes.
 */
#include "l10n/current_catalogue.h"

#include <QLoggingCategory>

namespace velmora {

Q_LOGGING_CATEGORY(lcCatalogue, "velmora.l10n")

CurrentCatalogue &CurrentCatalogue::instance()
{
    static CurrentCatalogue catalogue;
    return catalogue;
}

CurrentCatalogue::CurrentCatalogue()
    : m_messages(lookupAppLocalizations(QStringLiteral("en")))
{
}

bool CurrentCatalogue::setLanguage(const QString &localeName)
{
    // Checked first because the lookup throws for an unsupported language.
    if (!AppLocalizationsDelegate::isSupported(localeName)) {
        qCWarning(lcCatalogue) << "no message table for locale" << localeName << "- keeping" << language();
        return false;
    }
    if (catalogueLanguageCode(localeName) == language())
        return true;
    // The old table is destroyed here, so references taken from messages() end; the signal
    // follows, so listeners read the new table.
    m_messages = lookupAppLocalizations(localeName);
    Q_EMIT languageChanged();
    return true;
}

} // namespace velmora
