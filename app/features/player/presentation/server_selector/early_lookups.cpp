#include "features/player/presentation/server_selector/early_lookups.h"

#include "core/router/app_router.h"
#include "features/player/presentation/core/hls_master_read_ahead.h"

#include <QCoroTimer>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace velmora {

namespace {

EarlyLookups::Starter &starter()
{
    static EarlyLookups::Starter start;
    return start;
}

} // namespace

std::optional<EarlyLookups::Lookup> &EarlyLookups::waiting()
{
    static std::optional<EarlyLookups::Lookup> lookup;
    return lookup;
}

void EarlyLookups::setStarter(Starter start)
{
    starter() = std::move(start);
}

EarlyLookups::EarlyLookups(const QStringList &routes, const QVariantMap &routeArguments)
{
    if (!starter())
        return;
    for (const QString &route : routes) {
        Lookup lookup;
        lookup.route = route;
        try {
            lookup.startEvent = AppRouter::instance().argumentsFor(route, routeArguments).startEvent;
        } catch (const std::exception &) {
            continue; // the page will refuse these arguments itself
        }
        lookup.bloc = starter()(route, lookup.startEvent);
        if (!lookup.bloc)
            continue;
        lookup.age.start();
        m_lookups << std::move(lookup);
    }
}

EarlyLookups::~EarlyLookups() = default;

void EarlyLookups::handOver(const QString &route)
{
    for (Lookup &lookup : m_lookups)
        if (lookup.route == route)
            waiting() = std::move(lookup);
    m_lookups.clear();
}

QCoro::Task<> EarlyLookups::handedOverAnswered(std::chrono::milliseconds longest)
{
    const std::optional<Lookup> &lookup = waiting();
    if (!lookup || !lookup->bloc)
        co_return;
    const QPointer<BlocBase> bloc = lookup->bloc.get();
    // Woken by a timer, never inside the lookup's own signal: at the deadline, or once the
    // lookup has failed, or found its stream and read that stream's HLS master if it has one.
    QTimer wake;
    wake.setSingleShot(true);
    bool followingReading = false;
    std::function<void()> check = [&wake, &check, &followingReading, bloc] {
        if (bloc && !bloc->isClosed() && !bloc->property("failed").toBool()) {
            if (!bloc->property("ready").toBool())
                return;
            if (const std::shared_ptr<HlsMasterReading> reading = HlsMasterReadAhead::readingOf(*bloc);
                reading && !reading->isDone()) {
                if (!std::exchange(followingReading, true))
                    QObject::connect(reading.get(), &HlsMasterReading::done, &wake, check, Qt::SingleShotConnection);
                return;
            }
        }
        wake.start(0);
    };
    QObject::connect(bloc, &BlocBase::stateChanged, &wake, check);
    wake.start(longest);
    check();
    co_await wake;
}

std::shared_ptr<BlocBase> EarlyLookups::takeLookup(const QString &route, const QVariantMap &startEvent)
{
    std::optional<Lookup> lookup = std::exchange(waiting(), std::nullopt);
    if (!lookup || lookup->route != route || lookup->startEvent != startEvent || !lookup->bloc
        || lookup->bloc->isClosed() || lookup->bloc->property("failed").toBool()
        || lookup->age.elapsed() > std::chrono::milliseconds(freshFor).count())
        return nullptr;
    return lookup->bloc;
}

} // namespace velmora
