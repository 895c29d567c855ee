#pragma once

// The two catalogue messages the router shows, in the current interface language.

#include "l10n/current_catalogue.h"

#include <QString>

namespace velmora::RouterMessages {

inline QString loadingTitle() { return CurrentCatalogue::instance().messages().loadingTitle(); }
inline QString pressBackAgainToExit() { return CurrentCatalogue::instance().messages().pressBackAgainToExit(); }

} // namespace velmora::RouterMessages
