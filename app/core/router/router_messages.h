#pragma once

// The catalogue messages the router shows, in the current interface language.

#include "l10n/current_catalogue.h"

#include <QString>

namespace velmora::RouterMessages {

inline QString loadingTitle() { return CurrentCatalogue::instance().messages().loadingTitle(); }
inline QString pressBackAgainToExit() { return CurrentCatalogue::instance().messages().pressBackAgainToExit(); }
inline QString noPageFor(const QString &location) { return CurrentCatalogue::instance().messages().noPageFor(location); }
inline QString tooManyRedirects() { return CurrentCatalogue::instance().messages().tooManyRedirects(); }

} // namespace velmora::RouterMessages
