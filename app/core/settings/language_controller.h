#pragma once

// The two language choices as the language page and the onboarding's language sheet make
// them: the interface language goes to SettingsBloc alone; the metadata language goes to
// SettingsBloc and then sets off the metadata fan-out. Both are sent for every choice, the
// current language included.

#include "core/settings/settings_bloc.h"
#include "core/settings/metadata_locale_fan_out.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace velmora {

class LanguageController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the language and onboarding routes")
    // The 22 languages in their order: {code, nativeName, englishName}.
    Q_PROPERTY(QVariantList locales READ locales CONSTANT)
public:
    LanguageController(SettingsBloc *settings, MetadataLocaleFanOut fanOut, QObject *parent = nullptr);

    static QVariantList locales();
    Q_INVOKABLE static QString nativeName(const QString &code);
    Q_INVOKABLE static QString englishName(const QString &code);

    Q_INVOKABLE void chooseAppLanguage(const QString &code);
    Q_INVOKABLE void chooseMetadataLanguage(const QString &code);

private:
    QPointer<SettingsBloc> m_settings;
    MetadataLocaleFanOut m_fanOut;
};

} // namespace velmora
