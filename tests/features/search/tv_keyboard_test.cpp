// The TV search keyboard: what each key makes of the typed text, the two layouts, and which
// presses of the back keys clear the text instead of leaving.

#include "features/search/presentation/tv_keyboard.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace velmora;

TEST(TvKeyboardTest, EachKeyGivesTheNextText)
{
    struct Case {
        const char *what;
        QString text;
        QString code;
        QString expected;
    };
    const Case cases[] = {
        {"a letter is typed in lower case", "du", "N", "dun"},
        {"a digit as it is", "top", "7", "top7"},
        {"a sign as it is", "mail", "@", "mail@"},
        {"SPACE adds one space", "dune", "SPACE", "dune "},
        {"SPACE on nothing is still a space", "", "SPACE", " "},
        {"BACKSPACE drops the last character", "dune", "BACKSPACE", "dun"},
        {"BACKSPACE on nothing leaves nothing", "", "BACKSPACE", ""},
        {"BACKSPACE drops a whole surrogate pair", QStringLiteral("film \U0001F3AC"), "BACKSPACE", "film "},
        {"BACKSPACE drops a letter with its combining accent", QStringLiteral("ame\u0301"), "BACKSPACE", "am"},
        {"CLEAR empties", "dune part two", "CLEAR", ""},
        {"CLEAR on nothing", "", "CLEAR", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TvKeyboard::typed(c.text, c.code), c.expected) << c.what;
}

TEST(TvKeyboardTest, LettersAndSymbolsLayouts)
{
    const auto row = [](bool symbols, int index) { return TvKeyboard::rows(symbols).at(index).toStringList(); };
    ASSERT_EQ(TvKeyboard::rows(false).size(), 3);
    ASSERT_EQ(TvKeyboard::rows(true).size(), 3);
    EXPECT_EQ(row(false, 0).join(QString()), "QWERTYUIOP");
    EXPECT_EQ(row(false, 1).join(QString()), "ASDFGHJKL");
    EXPECT_EQ(row(false, 2).join(QString()), "ZXCVBNM");
    EXPECT_EQ(row(true, 0).join(QString()), "1234567890");
    EXPECT_EQ(row(true, 1).join(QString()), "@#$_&-+()/");
    EXPECT_EQ(row(true, 2).join(QString()), "*\"':;!?,.");
    EXPECT_EQ(TvKeyboard::toggleLabel(false), "&123");
    EXPECT_EQ(TvKeyboard::toggleLabel(true), "ABC");
}

TEST(TvKeyboardTest, BackClearsATypedTextOnlyOnItsFirstPress)
{
    struct Case {
        const char *what;
        int key;
        bool autoRepeat;
        QString text;
        bool clears;
    };
    const Case cases[] = {
        {"Escape with text", Qt::Key_Escape, false, "dune", true},
        {"Back with text", Qt::Key_Back, false, "d", true},
        {"a space is text too", Qt::Key_Escape, false, " ", true},
        {"nothing typed: the shell goes back", Qt::Key_Escape, false, "", false},
        {"a held key's repeats pass", Qt::Key_Escape, true, "dune", false},
        {"other keys pass", Qt::Key_Backspace, false, "dune", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TvKeyboard::backClears(c.key, c.autoRepeat, c.text), c.clears) << c.what;
}
