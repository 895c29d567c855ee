/*
 * Runs the process-wide registry sl through singleton and factory registrations and checks how
 * many objects they make and who keeps them alive. Because sl outlives a test, the fixture empties
 * it before and after; otherwise registrations would carry over.
 */
#include "core/bloc/bloc.h"
#include "core/di/service_locator.h"

#include "support/test_support.h"

#include <QPointer>

#include <gtest/gtest.h>

using namespace velmora;

namespace {

struct Service { int made; };
struct Repository { std::shared_ptr<Service> service; };

struct Ping {};
using PingState = std::variant<int>;
// Registers no handlers, as the tests here care about its lifetime and not its events.
class PingBloc : public Bloc<std::variant<Ping>, PingState> {
public:
    PingBloc() : Bloc(PingState{0}) {}
};

class Registry : public ::testing::Test {
protected:
    void SetUp() override { sl.reset(); }
    void TearDown() override { sl.reset(); }
};

} // namespace

TEST_F(Registry, LazySingletonsAreMadeOnceAndFactoriesPerLookup)
{
    int made = 0;
    sl.registerLazySingleton<Service>([&] { return std::make_shared<Service>(Service{++made}); });
    sl.registerFactory<Repository>([] { return std::make_shared<Repository>(Repository{sl.get<Service>()}); });
    sl.registerFactory<PingBloc>([] { return makeBloc<PingBloc>(); });
    EXPECT_EQ(made, 0); // registering makes nothing

    struct Case { const char *kind; std::function<std::shared_ptr<void>()> lookup; bool same; };
    // The cast to void lets lookups of different types share one table; the comparison is then by
    // address.
    const std::vector<Case> cases = {
        {"lazy singleton", [] { return std::static_pointer_cast<void>(sl.get<Service>()); }, true},
        {"factory", [] { return std::static_pointer_cast<void>(sl.get<Repository>()); }, false},
        {"factory of a state machine", [] { return std::static_pointer_cast<void>(sl.get<PingBloc>()); }, false},
    };
    for (const Case &c : cases) {
        // Both results are held at once, so the second object cannot be placed at the freed
        // address of the first.
        const auto first = c.lookup();
        const auto second = c.lookup();
        EXPECT_EQ(first == second, c.same) << c.kind;
    }
    EXPECT_EQ(made, 1);
    auto a = sl.get<Repository>();
    auto b = sl.get<Repository>();
    EXPECT_EQ(a->service.get(), b->service.get()); // a dependency is made once, at its first user

    // A factory-made state machine belongs to the caller: dropping it closes it, and it goes.
    auto owned = sl.get<PingBloc>();
    QPointer<PingBloc> bloc = owned.get();
    owned.reset();
    // Either sign will do: the bloc may be closed and awaiting deletion, or already gone.
    EXPECT_TRUE(velmora::test::waitUntil([&] { return bloc.isNull() || bloc->isClosed(); }));
    EXPECT_THROW(sl.get<int>(), std::logic_error);
}
