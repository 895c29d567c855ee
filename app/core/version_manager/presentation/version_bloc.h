#pragma once

// The update check's state machine: the wrapper's start-up check and the settings screen's
// manual one. The latest check wins: a result of an older one is dropped.

#include "core/bloc/bloc.h"
#include "core/version_manager/data/version_manager_service.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <variant>

namespace velmora {

struct CheckForUpdatesEvent {
    bool isUserInitiated = false;
};
using VersionEvent = std::variant<CheckForUpdatesEvent>;

struct VersionInitial {};
struct VersionChecking {};
struct VersionUpToDate {
    bool isUserInitiated = false;
};
struct VersionUpdateAvailable {
    AppVersionModel version;
    bool isUserInitiated = false;
};
struct VersionError {
    QString message;           // for logs
    bool isUserInitiated = false;
    QString errorKey;          // the catalogue's sentence for the user
};
using VersionState = std::variant<VersionInitial, VersionChecking, VersionUpToDate, VersionUpdateAvailable, VersionError>;

class VersionBloc : public Bloc<VersionEvent, VersionState> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the update wrapper and the roots")
    Q_PROPERTY(QString stateName READ stateName NOTIFY stateChanged)
    Q_PROPERTY(bool checking READ checking NOTIFY stateChanged)
    Q_PROPERTY(bool isUserInitiated READ isUserInitiated NOTIFY stateChanged)
    Q_PROPERTY(QString version READ version NOTIFY stateChanged)
    Q_PROPERTY(bool forceUpdate READ forceUpdate NOTIFY stateChanged)
    Q_PROPERTY(QString releaseNotes READ releaseNotes NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    // "updateServerUnreachable" or "updateServerBadAnswer" while in error.
    Q_PROPERTY(QString errorKey READ errorKey NOTIFY stateChanged)
public:
    explicit VersionBloc(std::shared_ptr<VersionManagerService> service, QObject *parent = nullptr);

    // "initial", "checking", "upToDate", "updateAvailable" or "error".
    QString stateName() const;
    bool checking() const { return stateIs<VersionChecking>(); }
    bool isUserInitiated() const;
    QString version() const;
    bool forceUpdate() const;
    QString releaseNotes() const;
    QString errorMessage() const;
    QString errorKey() const;

    Q_INVOKABLE void checkForUpdates(bool isUserInitiated) { add(CheckForUpdatesEvent{isUserInitiated}); }

private:
    QCoro::Task<> onCheck(CheckForUpdatesEvent event, Emitter &emit);
    std::shared_ptr<VersionManagerService> m_service;
    int m_operation = 0;
};

} // namespace velmora
