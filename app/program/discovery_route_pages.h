#pragma once

// The page builders of the discovery routes: the search tab and its typing page, the genre and
// platform grids, and live sports.

namespace velmora {

class RoutePage;

// Builds the page when its route is one of them; false otherwise.
bool buildDiscoveryRoutePage(RoutePage &page);

} // namespace velmora
