/*
 * Feeds DotEnv small texts and files and checks which lines count as keys and which input is
 * refused. The loaded values are static, so both tests call reset.
 */
#include "core/constants/dot_env.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using velmora::DotEnv;
using velmora::DotEnvError;

namespace {

TEST(DotEnvTest, ReadsKeyValueLines)
{
    DotEnv::loadFromText(QStringLiteral("# comment\nA=1\n  B = two words \nC=\"quoted=x\"\nexport D=4\nbroken line\nE=\n"));
    EXPECT_EQ(DotEnv::get("A"), "1");
    EXPECT_EQ(DotEnv::get("B"), "two words");
    EXPECT_EQ(DotEnv::get("C"), "quoted=x");
    EXPECT_EQ(DotEnv::get("D"), "4");
    EXPECT_TRUE(DotEnv::contains("E"));
    EXPECT_EQ(DotEnv::get("E"), "");
    EXPECT_FALSE(DotEnv::contains("missing"));
    EXPECT_EQ(DotEnv::get("missing"), "");
    DotEnv::reset();
}

TEST(DotEnvTest, MissingEmptyAndUnloadedAreErrors)
{
    QTemporaryDir dir;
    EXPECT_THROW(DotEnv::load(dir.filePath("absent.env")), DotEnvError);
    // A file with no KEY=VALUE line configures nothing, whatever else it holds.
    for (const char *text : {"  \n\n", "# endpoints\n\n# keys\n", "junk\n=no key\n  \t\n"}) {
        const QString path = dir.filePath(".env");
        QFile file(path);
        // Truncate clears the previous text, since the rounds write to the same path.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        EXPECT_THROW(DotEnv::load(path), DotEnvError) << text;
        // A failed load must also leave nothing behind that looks loaded.
        EXPECT_FALSE(DotEnv::isInitialized()) << text;
    }
    DotEnv::reset();
    EXPECT_FALSE(DotEnv::isInitialized());
    // Without a loaded environment get throws, whereas an unknown key in a loaded one gives an
    // empty text.
    EXPECT_THROW(DotEnv::get("A"), DotEnvError);
}

} // namespace
