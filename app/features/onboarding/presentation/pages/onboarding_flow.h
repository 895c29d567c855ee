#pragma once

// What the onboarding screen's controls do: the step moves, the choices (each sent to
// SettingsBloc at once, the home layout also to the home feed), and finishing or skipping,
// which writes the completion flag once and leaves the flow. It keeps the flow's state in step
// with SettingsBloc, whose sheets (languages, audio) only talk to it.

#include "core/settings/home_list_config.h"
#include "features/onboarding/presentation/onboarding_cubit.h"
#include "core/settings/settings_bloc.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace velmora {

class AppLocalizations;

class OnboardingFlow : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the onboarding route")
    Q_PROPERTY(velmora::OnboardingCubit *cubit READ cubit CONSTANT)
    // The direction of the last step change (the slide of the step transition).
    Q_PROPERTY(bool forward READ forward NOTIFY directionChanged)
    // The layout cards, {id, title, summary, icon}: the six built-ins, and custom while it is
    // the current preset.
    Q_PROPERTY(QVariantList layoutChoices READ layoutChoices NOTIFY choicesChanged)
    Q_PROPERTY(QString audioLanguageLabel READ audioLanguageLabel NOTIFY choicesChanged)
    Q_PROPERTY(QString mainButtonLabel READ mainButtonLabel NOTIFY choicesChanged)
public:
    using HomeSink = std::function<void(const HomeListConfig &)>;
    struct Navigation {
        std::function<bool()> pop;                 // false when nothing could be popped
        std::function<void(const QString &)> go;
    };

    OnboardingFlow(OnboardingCubit *cubit, SettingsBloc *settings, HomeSink home, Navigation navigation,
                   bool replay, QObject *parent = nullptr);

    OnboardingCubit *cubit() const { return m_cubit; }
    bool forward() const { return m_forward; }
    QVariantList layoutChoices() const;
    QString audioLanguageLabel() const;
    QString mainButtonLabel() const;

    // The first three shown rows of a preset's arrangement (custom: the flow's own), without
    // the personal rows, joined by " • ".
    static QString presetSummary(HomeListPreset preset, const HomeListConfig &current, const AppLocalizations &messages);
    // The audio choices as the sheet lists them: {value, label}.
    Q_INVOKABLE QVariantList audioChoices() const;

    Q_INVOKABLE void next();
    Q_INVOKABLE void back();
    // The skip control and the main button on the last step.
    Q_INVOKABLE void finish();
    QCoro::Task<> finished();
    Q_INVOKABLE void selectPreset(const QString &presetName);
    Q_INVOKABLE void selectAi(bool enabled);

Q_SIGNALS:
    void directionChanged();
    void choicesChanged();

private:
    void settingsChanged();

    QPointer<OnboardingCubit> m_cubit;
    QPointer<SettingsBloc> m_settings;
    HomeSink m_home;
    Navigation m_navigation;
    bool m_replay = false;
    bool m_forward = true;
};

} // namespace velmora
