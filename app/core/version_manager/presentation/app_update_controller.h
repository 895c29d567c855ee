#pragma once

// The update wrapper's own state machine and its decision to show the dialog: a forced
// version, a check the user started, or automatic checks switched on. At most one dialog is
// open; a later qualifying answer updates the open one.

#include "core/version_manager/presentation/version_bloc.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace velmora {

class AppUpdateController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(velmora::VersionBloc *bloc READ bloc CONSTANT)
    Q_PROPERTY(QString promptVersion READ promptVersion NOTIFY promptRequested)
    Q_PROPERTY(bool promptForced READ promptForced NOTIFY promptRequested)
    Q_PROPERTY(QString promptNotes READ promptNotes NOTIFY promptRequested)
    Q_PROPERTY(QString downloadPage READ downloadPage CONSTANT)
public:
    static constexpr const char *settingsBox = "settings_box";
    static constexpr const char *automaticChecksKey = "settings_automatic_update_checks";

    explicit AppUpdateController(QObject *parent = nullptr);
    ~AppUpdateController() override;

    VersionBloc *bloc() const { return m_bloc.get(); }
    QString promptVersion() const { return m_version.version; }
    bool promptForced() const { return m_version.forceUpdate; }
    QString promptNotes() const { return m_version.releaseNotes; }
    QString downloadPage() const { return downloadPageUrl(); }

    // Opens the product's download page; the outcome is not checked.
    Q_INVOKABLE void openDownloadPage();

    static bool shouldPrompt(bool forceUpdate, bool isUserInitiated, bool automaticChecks);
    // settings_box's switch; true when absent or the box is not open.
    static bool automaticUpdateChecks();
    // .env APP_DOWNLOAD_URL when it is an https address, else the build's default.
    static QString downloadPageUrl();

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void promptRequested();

private:
    void onState();
    BlocPtr<VersionBloc> m_bloc;
    AppVersionModel m_version;
};

} // namespace velmora
