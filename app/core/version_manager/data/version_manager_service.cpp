#include "core/version_manager/data/version_manager_service.h"

#include "core/constants/api_constants.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QList>

#ifndef VELMORA_VERSION
#define VELMORA_VERSION "0.0.0"
#endif

namespace velmora {

namespace {

QList<qint64> numbersOf(const QString &version)
{
    const QString core = version.section(u'+', 0, 0).section(u'-', 0, 0);
    QList<qint64> numbers;
    for (const QString &piece : core.split(u'.')) {
        bool ok = false;
        const qint64 number = piece.toLongLong(&ok);
        numbers << (ok && number >= 0 && !piece.startsWith(u'+') ? number : 0);
    }
    return numbers;
}

} // namespace

VersionManagerService::VersionManagerService(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

bool VersionManagerService::isVersionNewer(const QString &candidate, const QString &installed)
{
    const QList<qint64> a = numbersOf(candidate);
    const QList<qint64> b = numbersOf(installed);
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const qint64 x = a.value(i, 0);
        const qint64 y = b.value(i, 0);
        if (x > y)
            return true;
        if (x < y)
            return false;
    }
    return false;
}

QString VersionManagerService::installedVersion()
{
    QString version = QCoreApplication::applicationVersion();
    if (version.isEmpty())
        version = QStringLiteral(VELMORA_VERSION);
    return version.section(u'+', 0, 0);
}

QCoro::Task<std::optional<AppVersionModel>> VersionManagerService::checkForUpdate()
{
    auto client = m_client;
    QJsonObject body;
    try {
        const QString url = ApiConstants::backendUrl() + QStringLiteral("/api/app/versions");
        auto request = client->get(url);
        const ApiResponse response = co_await std::move(request);
        body = response.object();
    } catch (const ApiError &error) {
        const bool unreachable = error.kind() == ApiError::Kind::Connection || error.kind() == ApiError::Kind::Timeout;
        throw VersionCheckError(error.message().toStdString(), unreachable);
    } catch (const std::exception &error) {
        throw VersionCheckError(error.what());
    }
    if (body.value(QStringLiteral("success")) != QJsonValue(true))
        throw VersionCheckError("the update service did not answer with a version list");
    const QJsonValue list = body.value(QStringLiteral("versions"));
    if (!list.isArray())
        throw VersionCheckError("the update service sent no version list");
    QList<AppVersionModel> versions;
    for (const QJsonValue &item : list.toArray()) {
        if (!item.isObject())
            throw VersionCheckError("version entry: not an object");
        versions << AppVersionModel::fromJson(item.toObject());
    }
    if (versions.isEmpty())
        co_return std::nullopt; // nothing published: nothing newer
    AppVersionModel picked = versions.first();
    for (const AppVersionModel &entry : versions) {
        if (entry.latest) {
            picked = entry;
            break;
        }
    }
    if (isVersionNewer(picked.version, installedVersion()))
        co_return std::optional<AppVersionModel>(picked);
    co_return std::nullopt;
}

} // namespace velmora
