// The plug-in itself, loaded as the application loads it, under a table of environments.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <stdlib.h>

#include <map>
#include <string>

namespace {

const char *const kVariables[] = {"FORCE_TV_MODE", "XDG_SESSION_DESKTOP", "XDG_CURRENT_DESKTOP", "SteamDeck"};

struct EnvCase {
    const char *name;
    std::map<std::string, std::string> env;
    bool tv;
};

void PrintTo(const EnvCase &value, std::ostream *out)
{
    *out << value.name;
}

class NativeTvCheck : public ::testing::TestWithParam<EnvCase> {
protected:
    void SetUp() override
    {
        for (const char *name : kVariables) {
            if (const char *value = getenv(name))
                m_saved[name] = value;
            unsetenv(name);
        }
        m_library = dlopen(PLUGIN_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_library, nullptr) << dlerror();
        m_isTv = reinterpret_cast<unsigned char (*)()>(dlsym(m_library, "is_tv"));
        ASSERT_NE(m_isTv, nullptr);
    }
    void TearDown() override
    {
        for (const char *name : kVariables)
            unsetenv(name);
        for (const auto &[name, value] : m_saved)
            setenv(name.c_str(), value.c_str(), 1);
        if (m_library)
            dlclose(m_library);
    }
    void *m_library = nullptr;
    unsigned char (*m_isTv)() = nullptr;
    std::map<std::string, std::string> m_saved;
};

TEST_P(NativeTvCheck, AnswersFromTheEnvironment)
{
    for (const auto &[name, value] : GetParam().env)
        setenv(name.c_str(), value.c_str(), 1);
    EXPECT_EQ(m_isTv() != 0, GetParam().tv);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, NativeTvCheck,
    ::testing::Values(
        EnvCase{"nothing_set", {}, false},
        EnvCase{"force_true_in_capitals", {{"FORCE_TV_MODE", "TRUE"}}, true},
        EnvCase{"force_each_word", {{"FORCE_TV_MODE", "yes"}}, true},
        EnvCase{"force_one", {{"FORCE_TV_MODE", "1"}}, true},
        EnvCase{"force_on", {{"FORCE_TV_MODE", "On"}}, true},
        EnvCase{"force_zero_alone", {{"FORCE_TV_MODE", "0"}}, false},
        EnvCase{"force_false_alone", {{"FORCE_TV_MODE", "false"}}, false},
        EnvCase{"force_zero_but_steamos", {{"FORCE_TV_MODE", "0"}, {"XDG_SESSION_DESKTOP", "SteamOS"}}, true},
        EnvCase{"force_with_leading_blank", {{"FORCE_TV_MODE", " on"}}, false},
        EnvCase{"steam_session", {{"XDG_SESSION_DESKTOP", "steam"}}, true},
        EnvCase{"steam_prefix_only", {{"XDG_SESSION_DESKTOP", "steamdeck-desktop"}}, false},
        EnvCase{"gamescope", {{"XDG_CURRENT_DESKTOP", "gamescope"}}, true},
        EnvCase{"gamescope_in_a_list", {{"XDG_CURRENT_DESKTOP", "KDE:gamescope"}}, false},
        EnvCase{"gamescope_list_but_deck", {{"XDG_CURRENT_DESKTOP", "KDE:gamescope"}, {"SteamDeck", "1"}}, true},
        EnvCase{"deck_yes", {{"SteamDeck", "yes"}}, true},
        EnvCase{"deck_two", {{"SteamDeck", "2"}}, false},
        EnvCase{"empty_values", {{"FORCE_TV_MODE", ""}, {"SteamDeck", ""}}, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(NativeTvCheckLibrary, ExportsOnlyIsTv)
{
    // nm -D --defined-only lists exactly one symbol.
    const std::string command = std::string("nm -D --defined-only ") + PLUGIN_LIBRARY + " | awk '{print $3}'";
    FILE *pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string symbols;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe))
        symbols += buffer;
    pclose(pipe);
    EXPECT_EQ(symbols, "is_tv\n");
}

} // namespace
