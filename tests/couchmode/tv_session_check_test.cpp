// The application's binding: opens the plug-in by its bare name, resolves is_tv once,
// and reports a missing library or symbol with the cause.
#include "couchmode/is_tv.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <stdlib.h>

using velmora::IsTvLoadError;
using velmora::IsTvNative;

namespace {

class TvSessionCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *name : {"FORCE_TV_MODE", "XDG_SESSION_DESKTOP", "XDG_CURRENT_DESKTOP", "SteamDeck"})
            unsetenv(name);
    }
    void TearDown() override { unsetenv("FORCE_TV_MODE"); }
};

std::string errorOf(IsTvNative &check)
{
    try {
        check.isTv();
    } catch (const IsTvLoadError &error) {
        return error.what();
    }
    return "no error";
}

TEST_F(TvSessionCheck, FindsThePluginByBareNameAndReadsTheEnvironmentOnEveryCheck)
{
    int opens = 0;
    auto opener = IsTvNative::defaultOpener();
    IsTvNative check(QStringLiteral("libcouchmode_plugin.so"), [&](const QString &name) {
        ++opens;
        return opener(name);
    });
    EXPECT_FALSE(check.isTv());
    setenv("FORCE_TV_MODE", "on", 1);
    EXPECT_TRUE(check.isTv());
    EXPECT_TRUE(check.isTv());
    unsetenv("FORCE_TV_MODE");
    EXPECT_FALSE(check.isTv());
    EXPECT_EQ(opens, 1);
}

TEST_F(TvSessionCheck, MissingLibraryNamesTheCauseAndIsRetried)
{
    int opens = 0;
    auto opener = IsTvNative::defaultOpener();
    IsTvNative check(QStringLiteral("libcouchmode_missing.so"), [&](const QString &name) {
        ++opens;
        return opener(name);
    });
    const std::string expected = "Unable to resolve the native is_tv symbol: libcouchmode_missing.so: "
                                 "cannot open shared object file: No such file or directory";
    EXPECT_EQ(errorOf(check), expected);
    EXPECT_EQ(errorOf(check), expected);
    EXPECT_EQ(opens, 2);
}

TEST_F(TvSessionCheck, LibraryWithoutTheSymbolNamesTheMissingSymbol)
{
    IsTvNative check(QStringLiteral(WITHOUT_SYMBOL_LIBRARY));
    const std::string message = errorOf(check);
    EXPECT_EQ(message.rfind("Unable to resolve the native is_tv symbol: ", 0), 0u) << message;
    EXPECT_NE(message.find("undefined symbol: is_tv"), std::string::npos) << message;
}

TEST_F(TvSessionCheck, ProcessWideInstanceUsesThePlugin)
{
    setenv("FORCE_TV_MODE", "1", 1);
    EXPECT_TRUE(velmora::IsTv::instance().isTv());
    unsetenv("FORCE_TV_MODE");
    EXPECT_FALSE(velmora::IsTv::instance().isTv());
}

} // namespace
