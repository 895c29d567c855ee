#pragma once

namespace velmora {

// Runs the application from launch to exit; returns the process exit status.
int runVelmora(int argc, char **argv);

} // namespace velmora
