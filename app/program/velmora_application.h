#pragma once

namespace velmora {

// Sets up the embed player's web engine; runs before the application object exists.
void prepareWebEngine();

// Runs the application from launch to exit; returns the process exit status.
int runVelmora(int argc, char **argv);

} // namespace velmora
