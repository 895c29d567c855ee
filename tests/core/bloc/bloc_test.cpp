// The state-machine template and the registry, driven directly from C++.
#include "core/bloc/bloc.h"
#include "core/di/service_locator.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QCoroTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

struct CounterIncremented { int by = 1; };
struct CounterSlowIncremented { int by = 1; };
// No handler is registered for this event, which lets a test check that adding it changes nothing.
struct CounterIgnored {};
struct CounterBroken {};
using CounterEvent = std::variant<CounterIncremented, CounterSlowIncremented, CounterIgnored, CounterBroken>;

struct CounterInitial {};
struct CounterLoading {};
struct CounterLoaded { int value; };
using CounterState = std::variant<CounterInitial, CounterLoading, CounterLoaded>;

// Maps event types to member coroutines in its constructor. add() runs a handler at once up to its
// first wait, so a handler without one has finished when add() returns.
class CounterBloc : public velmora::Bloc<CounterEvent, CounterState> {
public:
    CounterBloc() : Bloc(CounterInitial{})
    {
        on<CounterIncremented>(&CounterBloc::onIncrement);
        on<CounterSlowIncremented>(&CounterBloc::onSlowIncrement);
        on<CounterBroken>(&CounterBloc::onBroken);
    }
    // The running total is kept apart from the state, so the slow handler can add to it although
    // CounterLoading carries no number.
    int value = 0;
    std::vector<int> seen;

private:
    QCoro::Task<> onIncrement(CounterIncremented event, Emitter &emit)
    {
        value += event.by;
        emit(CounterLoaded{value});
        // Without a co_return this body would be no coroutine, and the function would end without
        // returning a task.
        co_return;
    }
    // The event is taken by value, so the coroutine holds its own copy and can still read event.by
    // after the wait.
    QCoro::Task<> onSlowIncrement(CounterSlowIncremented event, Emitter &emit)
    {
        emit(CounterLoading{});
        co_await QCoro::sleepFor(50ms);
        // Touching members after the wait is safe even when the owner closed the bloc.
        value += event.by;
        seen.push_back(value);
        emit(CounterLoaded{value});
    }
    QCoro::Task<> onBroken(CounterBroken, Emitter &)
    {
        // The wait moves the throw out of add(): the exception is raised when the event loop
        // resumes the handler, with no caller there to catch it.
        co_await QCoro::sleepFor(10ms);
        throw std::runtime_error("broken handler");
    }
};

// A cubit has no events; its own methods emit the next state directly.
class ToggleCubit : public velmora::Cubit<bool> {
public:
    ToggleCubit() : Cubit(false) {}
    void toggle() { emit(!state()); }
};

TEST(BlocTest, HandlersEmitInOrderAndTellListeners)
{
    velmora::BlocPtr<CounterBloc> bloc(new CounterBloc);
    QSignalSpy changes(bloc.get(), &velmora::BlocBase::stateChanged);
    bloc->add(CounterIncremented{2});
    // No waiting is needed, as the plain increment finishes inside add(). ASSERT guards the next
    // line, which dereferences the pointer from stateAs.
    ASSERT_TRUE(bloc->stateIs<CounterLoaded>());
    EXPECT_EQ(bloc->stateAs<CounterLoaded>()->value, 2);

    bloc->add(CounterSlowIncremented{3});
    // add() has returned while the handler sleeps, so the state it emitted before the wait is
    // visible here.
    EXPECT_TRUE(bloc->stateIs<CounterLoading>());
    ASSERT_TRUE(velmora::test::waitUntil([&] { return bloc->stateIs<CounterLoaded>(); }));
    EXPECT_EQ(bloc->stateAs<CounterLoaded>()->value, 5);
    // The three changes are CounterLoaded with 2, CounterLoading, and CounterLoaded with 2 + 3 =
    // 5.
    EXPECT_EQ(changes.count(), 3);

    bloc->add(CounterIgnored{});  // no handler: nothing happens
    EXPECT_EQ(changes.count(), 3);
}

TEST(BlocTest, ClosedBlocIgnoresEmitsAndDeletesItselfWhenIdle)
{
    // QPointer does not own the bloc and turns null when it is destroyed, which is how the tests
    // observe that a closed bloc deletes itself.
    QPointer<CounterBloc> bloc = new CounterBloc;
    QSignalSpy changes(bloc.data(), &velmora::BlocBase::stateChanged);
    bloc->add(CounterSlowIncremented{1});
    EXPECT_EQ(changes.count(), 1);
    bloc->close();
    EXPECT_TRUE(bloc->isClosed());
    // Still alive while its handler waits, so the resumption is safe.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The flush above carries out pending deferred deletions, so a bloc that had scheduled its own
    // inside close() would be gone by now.
    ASSERT_FALSE(bloc.isNull());
    ASSERT_TRUE(velmora::test::waitUntil([&] { return bloc.isNull(); }, 2s));
    // The one change is CounterLoading from before the close; the CounterLoaded emitted after the
    // wait was dropped.
    EXPECT_EQ(changes.count(), 1);
}

TEST(BlocTest, FailingHandlerNeitherStopsTheBlocNorKeepsItAlive)
{
    QPointer<CounterBloc> bloc = new CounterBloc;
    bloc->add(CounterBroken{});
    // A handler that ends by an exception must still be counted off; otherwise the closed bloc
    // would wait for it for ever.
    ASSERT_TRUE(velmora::test::waitUntil([&] { return bloc->runningHandlers() == 0; }, 2s));
    bloc->add(CounterIncremented{});
    EXPECT_EQ(bloc->stateAs<CounterLoaded>()->value, 1);
    bloc->add(CounterBroken{});
    // Closing while the second failing handler still sleeps checks that the throw does not block
    // the deletion.
    bloc->close();
    EXPECT_TRUE(velmora::test::waitUntil([&] { return bloc.isNull(); }, 2s));
}

TEST(BlocTest, EventsAfterCloseAreIgnored)
{
    QPointer<CounterBloc> bloc = new CounterBloc;
    // The bloc is idle here, yet the next lines still use it: deletion has to wait for the event
    // loop and may not happen inside close().
    bloc->close();
    bloc->add(CounterIncremented{});
    EXPECT_TRUE(bloc->stateIs<CounterInitial>());
    ASSERT_TRUE(velmora::test::waitUntil([&] { return bloc.isNull(); }, 2s));
}

TEST(BlocTest, CubitEmitsUntilClosed)
{
    auto cubit = velmora::makeBloc<ToggleCubit>();
    cubit->toggle();
    EXPECT_TRUE(cubit->state());
    cubit->close();
    // An accepted toggle would turn the state back to false, so true shows that it was ignored.
    cubit->toggle();
    EXPECT_TRUE(cubit->state());
}

struct Service { int id; };
struct Dependent {
    std::shared_ptr<Service> service;
};

TEST(ServiceLocatorTest, SingletonsAreMadeOnceFactoriesEveryTime)
{
    velmora::ServiceLocator registry;
    int made = 0;
    registry.registerLazySingleton<Service>([&] { return std::make_shared<Service>(Service{++made}); });
    // The factory asks the same registry for its dependency, so a lookup runs inside another
    // lookup.
    registry.registerFactory<Dependent>([&] { return std::make_shared<Dependent>(Dependent{registry.get<Service>()}); });
    registry.registerFactory<CounterBloc>([] { return velmora::makeBloc<CounterBloc>(); });
    EXPECT_EQ(made, 0);  // registration makes nothing

    // The two temporary pointers of a comparison live until it is done, so a second object cannot
    // reuse the address of the first and look the same.
    struct Case {
        const char *what;
        bool same;
        bool actual;
    } cases[] = {
        {"singleton", true, registry.get<Service>() == registry.get<Service>()},
        {"factory", false, registry.get<Dependent>() == registry.get<Dependent>()},
        {"factory bloc", false, registry.get<CounterBloc>() == registry.get<CounterBloc>()},
        {"dependency shared", true, registry.get<Dependent>()->service == registry.get<Service>()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.actual, c.same) << c.what;
    // Direct lookups and those made through the Dependent factory all got the one Service.
    EXPECT_EQ(made, 1);
    EXPECT_THROW(registry.get<int>(), std::logic_error);
}

TEST(ServiceLocatorTest, FactoryBlocsAreClosedWhenTheOwnerLetsGo)
{
    velmora::ServiceLocator registry;
    registry.registerFactory<CounterBloc>([] { return velmora::makeBloc<CounterBloc>(); });
    QPointer<CounterBloc> watched;
    {
        auto bloc = registry.get<CounterBloc>();
        watched = bloc.get();
    }
    ASSERT_FALSE(watched.isNull());
    // Closing happens as soon as the last owner goes, but destruction comes later, so the bloc can
    // still be asked here.
    EXPECT_TRUE(watched->isClosed());
    EXPECT_TRUE(velmora::test::waitUntil([&] { return watched.isNull(); }, 2s));
}

} // namespace
