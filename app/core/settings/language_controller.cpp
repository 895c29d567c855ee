#include "core/settings/language_controller.h"

#include "core/models/locale_settings.h"
#include "core/widgets/haptics.h"
#include "core/settings/settings_bloc.h"

namespace velmora {

LanguageController::LanguageController(SettingsBloc *settings, MetadataLocaleFanOut fanOut, QObject *parent)
    : QObject(parent), m_settings(settings), m_fanOut(std::move(fanOut))
{
}

QVariantList LanguageController::locales()
{
    QVariantList out;
    for (const SupportedLocale locale : SupportedLocale::values())
        out.append(QVariantMap{{QStringLiteral("code"), locale.code()},
                               {QStringLiteral("nativeName"), locale.nativeName()},
                               {QStringLiteral("englishName"), locale.englishName()}});
    return out;
}

QString LanguageController::nativeName(const QString &code) { return SupportedLocale::fromCode(code).nativeName(); }

QString LanguageController::englishName(const QString &code) { return SupportedLocale::fromCode(code).englishName(); }

void LanguageController::chooseAppLanguage(const QString &code)
{
    Haptics::instance().selectionClick();
    if (m_settings && !m_settings->isClosed())
        m_settings->add(ChangeAppLocale{code});
}

void LanguageController::chooseMetadataLanguage(const QString &code)
{
    Haptics::instance().selectionClick();
    if (m_settings && !m_settings->isClosed())
        m_settings->add(ChangeMetadataLocale{code});
    m_fanOut.start(code);
}

} // namespace velmora
