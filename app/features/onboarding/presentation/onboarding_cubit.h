#pragma once

// The first-run guide's steps and choices. Every choice is applied the moment it is made by
// the screen (through SettingsBloc and the home feed); this state machine only tracks them and
// writes the completion flag at the end. A failed completion can be tried again.

#include "core/bloc/bloc.h"
#include "core/models/locale_settings.h"
#include "core/settings/home_list_config.h"
#include "core/settings/settings_repository.h"

#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace velmora {

enum class OnboardingStep { welcome, language, homeLayout, recommendations };

struct OnboardingState {
    OnboardingStep step = OnboardingStep::welcome;
    SupportedLocale appLocale = SupportedLocale::en;
    SupportedLocale metadataLocale = SupportedLocale::en;
    QString preferredAudioLanguage = QString::fromLatin1(SettingsDefaults::preferredAudioLanguage);
    HomeListPreset homePreset = HomeListPreset::allMixed;
    HomeListConfig homeConfig = HomeListConfig::defaults();   // always normalised
    bool aiRecommendationsEnabled = SettingsDefaults::aiRecommendations;
    bool isCompleting = false;
    bool isCompleted = false;
};

class OnboardingCubit : public Cubit<OnboardingState> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("provided by the onboarding route")
    // 0 welcome, 1 language, 2 homeLayout, 3 recommendations.
    Q_PROPERTY(int step READ step NOTIFY stateChanged)
    Q_PROPERTY(QString appLocale READ appLocale NOTIFY stateChanged)
    Q_PROPERTY(QString metadataLocale READ metadataLocale NOTIFY stateChanged)
    Q_PROPERTY(QString preferredAudioLanguage READ preferredAudioLanguage NOTIFY stateChanged)
    // The preset's name ("allMixed", ..., "custom").
    Q_PROPERTY(QString homePreset READ homePreset NOTIFY stateChanged)
    Q_PROPERTY(QVariantMap homeConfig READ homeConfig NOTIFY stateChanged)
    Q_PROPERTY(bool aiRecommendationsEnabled READ aiRecommendationsEnabled NOTIFY stateChanged)
    Q_PROPERTY(bool isCompleting READ isCompleting NOTIFY stateChanged)
    Q_PROPERTY(bool isCompleted READ isCompleted NOTIFY stateChanged)
public:
    // Seeds the state from the stored settings.
    explicit OnboardingCubit(std::shared_ptr<SettingsRepository> repository, QObject *parent = nullptr);

    static OnboardingState seed(const SettingsRepository &repository);

    Q_INVOKABLE void next();
    Q_INVOKABLE void previous();
    void selectHomePreset(HomeListPreset preset);
    Q_INVOKABLE void selectHomePreset(const QString &presetName);
    Q_INVOKABLE void setAiRecommendations(bool enabled);
    void syncFromSettings(bool aiRecommendations, SupportedLocale appLocale, SupportedLocale metadataLocale,
                          const QString &audioLanguage);
    Q_INVOKABLE void syncFromSettings(bool aiRecommendations, const QString &appLocale,
                                      const QString &metadataLocale, const QString &audioLanguage);
    // Writes the completion flag once. True when it was stored; false when it was already
    // being written or written, when the write failed (the state goes back to idle so that
    // the user can try again) or when the state machine was closed meanwhile.
    QCoro::Task<bool> complete();
    // For QML: completes and answers with completed() or completionFailed().
    Q_INVOKABLE void requestComplete();

    int step() const { return int(state().step); }
    QString appLocale() const { return state().appLocale.code(); }
    QString metadataLocale() const { return state().metadataLocale.code(); }
    QString preferredAudioLanguage() const { return state().preferredAudioLanguage; }
    QString homePreset() const { return HomeListPresets::name(state().homePreset); }
    QVariantMap homeConfig() const { return state().homeConfig.toMap().toVariant().toMap(); }
    bool aiRecommendationsEnabled() const { return state().aiRecommendationsEnabled; }
    bool isCompleting() const { return state().isCompleting; }
    bool isCompleted() const { return state().isCompleted; }

Q_SIGNALS:
    void completed();
    void completionFailed();

private:
    QCoro::Task<> _complete(std::shared_ptr<bool> stored);

    std::shared_ptr<SettingsRepository> m_repository;
};

} // namespace velmora
