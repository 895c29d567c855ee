#pragma once

// What the settings page shows beside the settings themselves: the labels of the stored
// options in the interface language, the language line, the storage figure, the version and
// the update tile, and the option lists of its choice sheets. The page sends every change to
// SettingsBloc itself; this object only reads.

#include "core/settings/settings_bloc.h"
#include "core/version_manager/presentation/version_bloc.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace velmora {

class AppLocalizations;

class SettingsScreenModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(velmora::SettingsBloc *settingsBloc READ settingsBloc WRITE setSettingsBloc NOTIFY blocsChanged)
    Q_PROPERTY(velmora::VersionBloc *versionBloc READ versionBloc WRITE setVersionBloc NOTIFY blocsChanged)
    Q_PROPERTY(QString themeLabel READ themeLabel NOTIFY labelsChanged)
    Q_PROPERTY(QString accentLabel READ accentLabel NOTIFY labelsChanged)
    Q_PROPERTY(QString languageSubtitle READ languageSubtitle NOTIFY labelsChanged)
    Q_PROPERTY(QString preferredServerLabel READ preferredServerLabel NOTIFY labelsChanged)
    Q_PROPERTY(QString audioLanguageLabel READ audioLanguageLabel NOTIFY labelsChanged)
    Q_PROPERTY(QString autoDeleteLabel READ autoDeleteLabel NOTIFY labelsChanged)
    Q_PROPERTY(QString storageSubtitle READ storageSubtitle NOTIFY labelsChanged)
    Q_PROPERTY(bool storageFailed READ storageFailed NOTIFY labelsChanged)
    Q_PROPERTY(QString appVersionText READ appVersionText NOTIFY labelsChanged)
    Q_PROPERTY(bool checkingForUpdates READ checkingForUpdates NOTIFY labelsChanged)
    Q_PROPERTY(QString updateTitle READ updateTitle NOTIFY labelsChanged)
    Q_PROPERTY(QString updateSubtitle READ updateSubtitle NOTIFY labelsChanged)
    Q_PROPERTY(QString websiteAddress READ websiteAddress CONSTANT)
public:
    explicit SettingsScreenModel(QObject *parent = nullptr);
    ~SettingsScreenModel() override;

    SettingsBloc *settingsBloc() const { return m_settings; }
    void setSettingsBloc(SettingsBloc *bloc);
    VersionBloc *versionBloc() const { return m_version; }
    void setVersionBloc(VersionBloc *bloc);

    // A stored option as the page shows it: the catalogue label of the values it knows, any
    // other value (the audio languages among them) exactly as stored.
    static QString optionLabel(const QString &value, const AppLocalizations &messages);
    Q_INVOKABLE QString optionLabel(const QString &value) const;
    // "App: Deutsch" when both languages are the same, else "App: … · Metadata: …".
    static QString languageSubtitle(const QString &appCode, const QString &metadataCode,
                                    const AppLocalizations &messages);
    // "v1.2.3", with " (build)" when the version carries one after "+"; "1.0.0" when unknown.
    static QString versionText(const QString &applicationVersion);

    QString themeLabel() const;
    QString accentLabel() const;
    QString languageSubtitle() const;
    QString preferredServerLabel() const;
    QString audioLanguageLabel() const;
    QString autoDeleteLabel() const;
    QString storageSubtitle() const;
    bool storageFailed() const { return m_storageFailed; }
    QString appVersionText() const { return m_appVersion; }
    bool checkingForUpdates() const;
    QString updateTitle() const;
    QString updateSubtitle() const;
    QString websiteAddress() const;

    // A choice sheet's rows, {value, label}, for "theme", "autoDelete", "server" or "audio".
    Q_INVOKABLE QVariantList options(const QString &sheet) const;
    // The accent sheet's rows: {value (the stored name), label, color}.
    Q_INVOKABLE QVariantList accentOptions() const;

    // The storage figure: every folder the storage sheet measures, added up. The previous
    // figure stays while a later measurement runs.
    Q_INVOKABLE void measureStorage();
    // A user-initiated check, unless one runs.
    Q_INVOKABLE void checkForUpdates();
    // The product site in the browser; a failure is logged with the address, never shown.
    Q_INVOKABLE void openWebsite() const;

Q_SIGNALS:
    void blocsChanged();
    void labelsChanged();
    // The outcome of a check the user asked for: the snack bar's text and icon.
    void updateFeedback(const QString &message, const QString &icon);

private:
    void versionStateChanged();
    QCoro::Task<> runMeasurement();

    QPointer<SettingsBloc> m_settings;
    QPointer<VersionBloc> m_version;
    QString m_storageText;
    bool m_storageFailed = false;
    QString m_appVersion = QStringLiteral("1.0.0");
};

} // namespace velmora
