#include "core/version_manager/presentation/app_update_controller.h"

#include "core/constants/dot_env.h"
#include "core/services/url_launcher.h"
#include "core/storage/box.h"
#include "core/version_manager/presentation/update_check.h"

#include <QQmlEngine>
#include <QUrl>

#ifndef VELMORA_DOWNLOAD_PAGE
#define VELMORA_DOWNLOAD_PAGE "https://velmora.app/download"
#endif

namespace velmora {

AppUpdateController::AppUpdateController(QObject *parent)
    : QObject(parent), m_bloc(new VersionBloc(std::make_shared<VersionManagerService>(ApiClient::create())))
{
    QQmlEngine::setObjectOwnership(m_bloc.get(), QQmlEngine::CppOwnership);
    connect(m_bloc.get(), &BlocBase::stateChanged, this, &AppUpdateController::onState);
    UpdateCheck::setAppWide(m_bloc.get());
}

AppUpdateController::~AppUpdateController()
{
    if (UpdateCheck::appWide() == m_bloc.get())
        UpdateCheck::setAppWide(nullptr);
}

void AppUpdateController::componentComplete()
{
    // The start-up check runs whatever the automatic-check switch says.
    m_bloc->checkForUpdates(false);
}

void AppUpdateController::onState()
{
    const auto *available = m_bloc->stateAs<VersionUpdateAvailable>();
    if (!available)
        return;
    if (!shouldPrompt(available->version.forceUpdate, available->isUserInitiated, automaticUpdateChecks()))
        return;
    m_version = available->version;
    Q_EMIT promptRequested();
}

bool AppUpdateController::shouldPrompt(bool forceUpdate, bool isUserInitiated, bool automaticChecks)
{
    return forceUpdate || isUserInitiated || automaticChecks;
}

bool AppUpdateController::automaticUpdateChecks()
{
    const BoxPtr box = BoxStore::box(QLatin1String(settingsBox));
    if (!box)
        return true;
    const BoxValue value = box->get(QString::fromLatin1(automaticChecksKey));
    return value.isBool() ? value.toBool() : true;
}

QString AppUpdateController::downloadPageUrl()
{
    const QUrl configured(DotEnv::get(QStringLiteral("APP_DOWNLOAD_URL")).trimmed(), QUrl::StrictMode);
    if (configured.isValid() && configured.scheme() == u"https" && !configured.host().isEmpty())
        return configured.toString();
    return QStringLiteral(VELMORA_DOWNLOAD_PAGE);
}

void AppUpdateController::openDownloadPage()
{
    try {
        UrlLauncher::launch(QUrl(downloadPageUrl()));
    } catch (...) {
    }
}

} // namespace velmora
