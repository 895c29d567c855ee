#include "features/settings/presentation/pages/settings_screen_model.h"

#include "core/models/locale_settings.h"
#include "core/services/app_share_service.h"
#include "core/services/url_launcher.h"
#include "core/theme/app_theme.h"
#include "core/settings/settings_repository.h"
#include "core/settings/setting_labels.h"
#include "core/settings/settings_bloc.h"
#include "features/settings/presentation/widgets/storage_usage.h"
#include "core/version_manager/data/version_manager_service.h"
#include "core/version_manager/presentation/version_bloc.h"
#include "l10n/current_catalogue.h"

#include <QCoreApplication>
#include <QUrl>

namespace velmora {

namespace {

const AppLocalizations &messages() { return CurrentCatalogue::instance().messages(); }

QVariantList rowsOf(const QStringList &values, const AppLocalizations &catalogue)
{
    QVariantList rows;
    for (const QString &value : values)
        rows.append(QVariantMap{{QStringLiteral("value"), value},
                                {QStringLiteral("label"), SettingsScreenModel::optionLabel(value, catalogue)}});
    return rows;
}

} // namespace

SettingsScreenModel::SettingsScreenModel(QObject *parent) : QObject(parent)
{
    QString version = QCoreApplication::applicationVersion();
    if (version.isEmpty())
        version = VersionManagerService::installedVersion();
    m_appVersion = versionText(version);
    connect(&CurrentCatalogue::instance(), &CurrentCatalogue::languageChanged, this, &SettingsScreenModel::labelsChanged);
}

SettingsScreenModel::~SettingsScreenModel() = default;

void SettingsScreenModel::setSettingsBloc(SettingsBloc *bloc)
{
    if (m_settings == bloc)
        return;
    if (m_settings)
        disconnect(m_settings, nullptr, this, nullptr);
    m_settings = bloc;
    if (bloc)
        connect(bloc, &BlocBase::stateChanged, this, &SettingsScreenModel::labelsChanged);
    Q_EMIT blocsChanged();
    Q_EMIT labelsChanged();
}

void SettingsScreenModel::setVersionBloc(VersionBloc *bloc)
{
    if (m_version == bloc)
        return;
    if (m_version)
        disconnect(m_version, nullptr, this, nullptr);
    m_version = bloc;
    if (bloc)
        connect(bloc, &BlocBase::stateChanged, this, &SettingsScreenModel::versionStateChanged);
    Q_EMIT blocsChanged();
    Q_EMIT labelsChanged();
}

QString SettingsScreenModel::optionLabel(const QString &value, const AppLocalizations &m)
{
    return settingValueLabel(value, m);
}

QString SettingsScreenModel::optionLabel(const QString &value) const { return optionLabel(value, messages()); }

QString SettingsScreenModel::languageSubtitle(const QString &appCode, const QString &metadataCode,
                                              const AppLocalizations &m)
{
    const SupportedLocale app = SupportedLocale::fromCode(appCode);
    const SupportedLocale metadata = SupportedLocale::fromCode(metadataCode);
    if (app.value() == metadata.value())
        return m.languageDescriptionNoMetadata(app.nativeName());
    return m.languageDescription(app.nativeName(), metadata.nativeName());
}

QString SettingsScreenModel::versionText(const QString &applicationVersion)
{
    const QString version = applicationVersion.section(u'+', 0, 0).trimmed();
    if (version.isEmpty())
        return QStringLiteral("1.0.0");
    const QString build = applicationVersion.section(u'+', 1).trimmed();
    return build.isEmpty() ? QStringLiteral("v%1").arg(version) : QStringLiteral("v%1 (%2)").arg(version, build);
}

QString SettingsScreenModel::themeLabel() const
{
    return optionLabel(m_settings ? m_settings->theme() : QString::fromLatin1(SettingsDefaults::theme));
}

QString SettingsScreenModel::accentLabel() const
{
    return AppTheme::instance().localizedAccentName(m_settings ? m_settings->accentColorName()
                                                               : QString::fromLatin1(SettingsDefaults::accentName));
}

QString SettingsScreenModel::languageSubtitle() const
{
    if (m_settings)
        return languageSubtitle(m_settings->appLocale(), m_settings->metadataLocale(), messages());
    // No settings state machine (TV): the interface is in the system's language, whatever is
    // stored, and the catalogue is asked in the stored metadata language; the row says those.
    return languageSubtitle(CurrentCatalogue::instance().language(), readMetadataLocaleCode(), messages());
}

QString SettingsScreenModel::preferredServerLabel() const
{
    return optionLabel(m_settings ? m_settings->preferredServer() : QString::fromLatin1(SettingsDefaults::preferredServer));
}

QString SettingsScreenModel::audioLanguageLabel() const
{
    return optionLabel(m_settings ? m_settings->preferredAudioLanguage()
                                  : QString::fromLatin1(SettingsDefaults::preferredAudioLanguage));
}

QString SettingsScreenModel::autoDeleteLabel() const
{
    return optionLabel(m_settings ? m_settings->autoDelete() : QString::fromLatin1(SettingsDefaults::autoDelete));
}

QString SettingsScreenModel::storageSubtitle() const
{
    if (m_storageFailed)
        return messages().unknown();
    return m_storageText.isEmpty() ? messages().calculating() : m_storageText;
}

bool SettingsScreenModel::checkingForUpdates() const { return m_version && m_version->checking(); }

QString SettingsScreenModel::updateTitle() const
{
    return checkingForUpdates() ? messages().checkingForUpdates() : messages().checkForUpdates();
}

QString SettingsScreenModel::updateSubtitle() const
{
    return checkingForUpdates() ? messages().lookingForNewerVersion() : messages().latestVersion(m_appVersion);
}

QString SettingsScreenModel::websiteAddress() const { return AppShareService::siteAddress(); }

QVariantList SettingsScreenModel::options(const QString &sheet) const
{
    if (sheet == QLatin1String("theme"))
        return rowsOf(SettingsChoices::themes(), messages());
    if (sheet == QLatin1String("autoDelete"))
        return rowsOf(SettingsChoices::autoDelete(), messages());
    if (sheet == QLatin1String("server"))
        return rowsOf(SettingsChoices::preferredServers(), messages());
    if (sheet == QLatin1String("audio"))
        return rowsOf(SettingsChoices::audioLanguages(), messages());
    return {};
}

QVariantList SettingsScreenModel::accentOptions() const
{
    QVariantList rows;
    for (const AccentColor &accent : accentColors())
        rows.append(QVariantMap{{QStringLiteral("value"), accent.name},
                                {QStringLiteral("label"), AppTheme::instance().localizedAccentName(accent.name)},
                                {QStringLiteral("color"), accent.color}});
    return rows;
}

void SettingsScreenModel::measureStorage() { (void)runMeasurement(); }

QCoro::Task<> SettingsScreenModel::runMeasurement()
{
    QPointer<SettingsScreenModel> self(this);
    const std::optional<StorageUsage::Folders> folders = StorageUsage::Folders::current();
    if (!folders) {
        m_storageFailed = true;
        Q_EMIT labelsChanged();
        co_return;
    }
    auto measuring = StorageUsage::measure(*folders);
    const StorageUsage::Figures figures = co_await std::move(measuring);
    if (!self)
        co_return;
    m_storageText = StorageUsage::formatBytes(figures.total());
    m_storageFailed = false;
    Q_EMIT labelsChanged();
}

void SettingsScreenModel::checkForUpdates()
{
    if (m_version && !m_version->checking())
        m_version->checkForUpdates(true);
}

void SettingsScreenModel::openWebsite() const
{
    const QString address = websiteAddress();
    bool opened = false;
    try {
        opened = UrlLauncher::launch(QUrl(address));
    } catch (const std::exception &) {
        opened = false;
    }
    if (!opened)
        qWarning("settings: could not open %s", qPrintable(address));
}

void SettingsScreenModel::versionStateChanged()
{
    Q_EMIT labelsChanged();
    if (!m_version)
        return;
    if (const auto *upToDate = m_version->stateAs<VersionUpToDate>(); upToDate && upToDate->isUserInitiated)
        Q_EMIT updateFeedback(messages().allCaughtUp(), QStringLiteral("verified"));
    else if (const auto *error = m_version->stateAs<VersionError>(); error && error->isUserInitiated)
        Q_EMIT updateFeedback(error->errorKey == QLatin1String("updateServerUnreachable") ? messages().updateServerUnreachable()
                                                                                      : messages().updateServerBadAnswer(),
                              QString());
}

} // namespace velmora
