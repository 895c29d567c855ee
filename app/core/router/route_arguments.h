#pragma once

// What each route hands its screen and its state machine's first event, read from the
// path parameters and the extra value. Bad input raises RouteArgumentError, which the
// router turns into its error page.

#include "core/playback/audio_language_utils.h"
#include "core/router/route_table.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <stdexcept>

namespace velmora {

class RouteArgumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct RouteArguments {
    QVariantMap screen;     // the screen's properties
    QVariantMap startEvent; // fields of the first event of the route's state machine; empty when none
};

// Audio preferences the player routes read from the settings state machine.
struct AudioPreferences {
    QString preferred = QString::fromLatin1(AudioLanguageUtils::originalLanguage);
    QString lastSelected;
};

RouteArguments parseRouteArguments(const RouteMatch &match, const QVariant &extra,
                                   const AudioPreferences &audio = {});

// The placeholder record a details page opens with when it was reached without one.
QVariantMap placeholderMediaItem(int id, const QString &mediaType);

// The anime mark of the Varavir player: genre 16, else "anime" in a genre name.
bool isAnimeMark(const QVariantList &genreIds, const QVariantList &genreNames, const QVariantList &genres);

} // namespace velmora
