#pragma once

// The source lookups of the players a chooser offers, started as it opens so that the answer is
// often in by the time the user picks one. The pick hands the picked player's lookup (running
// or answered) to its page and drops the others; closing the chooser without a pick drops them
// all. A page finds no lookup waiting, or one for another start, one that failed or one older
// than `freshFor`, and then looks up for itself. Nothing plays before the pick: a lookup is the
// player's state machine with its first event, and only a page opens a stream. A play started
// with the player preferred (no chooser) starts its one lookup and hands it over at once.
//
//   EarlyLookups lookups({"/player", "/varavir-player"}, routeArguments);   // the chooser opens
//   lookups.handOver("/varavir-player");                                    // the pick
//   co_await EarlyLookups::handedOverAnswered(EarlyLookups::pageWaitsAtMost); // before the push
//   auto bloc = EarlyLookups::take<VaravirPlayerBloc>(page.path(), page.startEvent());

#include "core/bloc/bloc.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace velmora {

class EarlyLookups {
public:
    static constexpr std::chrono::minutes freshFor{5};
    // How long a pick's page waits for its lookup before it is built anyway: short enough
    // not to be seen, long enough for a service that answers at once.
    static constexpr std::chrono::milliseconds pageWaitsAtMost{100};

    // The player's state machine for `route`, given its first event made from `startEvent`
    // (the route's start event); null for a route without one. Set by the program.
    using Starter = std::function<std::shared_ptr<BlocBase>(const QString &route, const QVariantMap &startEvent)>;
    static void setStarter(Starter starter);

    // Starts a lookup for each route with the arguments its push will carry.
    EarlyLookups(const QStringList &routes, const QVariantMap &routeArguments);
    // Drops the lookups not handed over.
    ~EarlyLookups();
    EarlyLookups(const EarlyLookups &) = delete;
    EarlyLookups &operator=(const EarlyLookups &) = delete;

    // The pick: the route's lookup waits for its page (in place of any still waiting); the
    // others are dropped.
    void handOver(const QString &route);

    // Until the lookup handed over has failed, or found its stream and read that stream's HLS
    // master if it has one; `longest` at most, at once when none waits. Building a page holds
    // the UI thread for tens of milliseconds, and each step of a lookup (a request sent, an
    // answer read) needs that thread: a page built first holds its own lookup back.
    static QCoro::Task<> handedOverAnswered(std::chrono::milliseconds longest);

    // The page's: the lookup waiting for `route` when it was started for this start event, has
    // not failed and is fresh; null otherwise. Whatever waited is taken either way.
    template <typename Bloc>
    static std::shared_ptr<Bloc> take(const QString &route, const QVariantMap &startEvent)
    {
        std::shared_ptr<BlocBase> lookup = takeLookup(route, startEvent);
        return qobject_cast<Bloc *>(lookup.get()) ? std::static_pointer_cast<Bloc>(lookup) : nullptr;
    }

    // The page's state machine: the lookup handed over, else `start` run for the start event.
    template <typename Bloc>
    static std::shared_ptr<Bloc> takeOrStart(const QString &route, const QVariantMap &startEvent,
                                             const std::function<std::shared_ptr<Bloc>(const QVariantMap &)> &start)
    {
        std::shared_ptr<Bloc> lookup = take<Bloc>(route, startEvent);
        return lookup ? lookup : start(startEvent);
    }

private:
    struct Lookup {
        QString route;
        QVariantMap startEvent;
        std::shared_ptr<BlocBase> bloc;
        QElapsedTimer age;
    };

    static std::shared_ptr<BlocBase> takeLookup(const QString &route, const QVariantMap &startEvent);
    // The one lookup a pick handed over, until its page takes it or another pick replaces it.
    static std::optional<Lookup> &waiting();

    QList<Lookup> m_lookups;
};

} // namespace velmora
