#include "core/version_manager/presentation/version_bloc.h"

namespace velmora {

VersionBloc::VersionBloc(std::shared_ptr<VersionManagerService> service, QObject *parent)
    : Bloc(VersionInitial{}, parent), m_service(std::move(service))
{
    on<CheckForUpdatesEvent>(&VersionBloc::onCheck);
}

QCoro::Task<> VersionBloc::onCheck(CheckForUpdatesEvent event, Emitter &emit)
{
    const int operation = ++m_operation;
    emit(VersionChecking{});
    auto service = m_service;
    std::optional<AppVersionModel> found;
    QString failure;
    bool failed = false;
    bool unreachable = false;
    try {
        found = co_await service->checkForUpdate();
    } catch (const VersionCheckError &error) {
        failed = true;
        failure = QString::fromUtf8(error.what());
        unreachable = error.unreachable();
    } catch (const std::exception &error) {
        failed = true;
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failed = true;
        failure = QStringLiteral("unknown error");
    }
    if (operation != m_operation)
        co_return; // a later check owns the state
    if (failed)
        emit(VersionError{failure, event.isUserInitiated,
                          unreachable ? QStringLiteral("updateServerUnreachable") : QStringLiteral("updateServerBadAnswer")});
    else if (found)
        emit(VersionUpdateAvailable{*found, event.isUserInitiated});
    else
        emit(VersionUpToDate{event.isUserInitiated});
}

QString VersionBloc::stateName() const
{
    static const char *const names[] = {"initial", "checking", "upToDate", "updateAvailable", "error"};
    return QString::fromLatin1(names[state().index()]);
}

bool VersionBloc::isUserInitiated() const
{
    if (const auto *s = stateAs<VersionUpToDate>())
        return s->isUserInitiated;
    if (const auto *s = stateAs<VersionUpdateAvailable>())
        return s->isUserInitiated;
    if (const auto *s = stateAs<VersionError>())
        return s->isUserInitiated;
    return false;
}

QString VersionBloc::version() const
{
    const auto *s = stateAs<VersionUpdateAvailable>();
    return s ? s->version.version : QString();
}

bool VersionBloc::forceUpdate() const
{
    const auto *s = stateAs<VersionUpdateAvailable>();
    return s && s->version.forceUpdate;
}

QString VersionBloc::releaseNotes() const
{
    const auto *s = stateAs<VersionUpdateAvailable>();
    return s ? s->version.releaseNotes : QString();
}

QString VersionBloc::errorMessage() const
{
    const auto *s = stateAs<VersionError>();
    return s ? s->message : QString();
}

QString VersionBloc::errorKey() const
{
    const auto *s = stateAs<VersionError>();
    return s ? s->errorKey : QString();
}

} // namespace velmora
