#pragma once

// The end of a test's run of the real application: the session, its boxes, the registry,
// the configuration and the router, so the next test starts afresh.

#include "core/api/app_directory.h"
#include "core/constants/dot_env.h"
#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/storage/box.h"
#include "program/startup.h"
#include "support/test_support.h"

#include <memory>

namespace velmora::test {

inline void endVelmora(std::unique_ptr<VelmoraSession> &session)
{
    session.reset();
    await(BoxStore::closeAll());
    sl.reset();
    DotEnv::reset();
    AppDirectory::reset();
    AppRouter::instance().reset();
}

} // namespace velmora::test
