#pragma once

namespace velmora {

// Call once before loading QML: makes every Velmora.* module importable.
void importQmlModules();

} // namespace velmora
