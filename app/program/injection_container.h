#pragma once

namespace velmora {

// Fills `sl` with every service, repository and state machine of the application.
// Registers only: each object is made at its first lookup.
void initDependencies();

} // namespace velmora
