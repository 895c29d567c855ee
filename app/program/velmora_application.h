#pragma once

#include <QIcon>
#include <QString>

#include <functional>

namespace velmora {

class VelmoraSession;

// The application's icon at every size there is, for a program in `programDir`: the installed
// hicolor icons, else those a build tree makes from packaging/, else the icon theme's.
QIcon applicationIcon(const QString &programDir);
// Hands that icon to the window system once, for every window: done once something is drawn,
// as each size is decoded for it on the UI thread.
void showApplicationIcon();

// Readies the application for the embed player's web engine, which loads with its page: runs
// before the application object exists.
void prepareWebEngine();

// Runs the application from launch to exit; returns the process exit status. `started` (the
// benchmarks' hook) runs once start-up has attached the root.
int runVelmora(int argc, char **argv, const std::function<void(VelmoraSession &)> &started = {});

} // namespace velmora
