// The interface languages in the real application, offscreen, against the stand-in backend.
// A language changed in the settings while a search, a grid, live sports and a collection are
// open relabels every text of every one of them at once: each reads as it does when the
// application starts in that language. Every screen in Arabic runs left to right: no label's
// paragraph opens right to left, none aligns right by itself. German's longer labels are whole
// in the sheets. Each test saves screenshots.

#include "core/router/app_router.h"
#include "core/router/quick_items.h"
#include "e2e/velmora_session.h"
#include "l10n/current_catalogue.h"
#include "program/startup.h"
#include "support/screenshot.h"
#include "support/test_support.h"

#include <QQmlApplicationEngine>
#include <QQmlError>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

using namespace velmora;
using namespace std::chrono_literals;
using velmora::test::findItems;
using velmora::test::visibleTexts;
using velmora::test::waitUntil;

namespace {

class LanguageScreens : public test::StandInSuite {
protected:
    void SetUp() override
    {
        qputenv("VELMORA_ENV_FILE", backend->envFile().toUtf8());
        qunsetenv("FORCE_TV_MODE");
        AppRouter::instance().reset();
    }

    void TearDown() override
    {
        stop();
        CurrentCatalogue::instance().setLanguage(QStringLiteral("en"));
        qunsetenv("FORCE_TV_MODE");
    }

    void start(const QString &language, bool tv = false)
    {
        if (tv)
            qputenv("FORCE_TV_MODE", "1");
        ASSERT_NO_FATAL_FAILURE(test::startVelmoraShown(session));
        ASSERT_TRUE(session->root);
        session->window->resize(1280, 800);
        ASSERT_TRUE(waitUntil([&] { return session->root->width() == 1280; }));
        switchLanguage(language);
    }
    void stop()
    {
        test::endVelmora(session);
        AppRouter::instance().reset();
    }

    // As the settings' language choice does it.
    void switchLanguage(const QString &language) const
    {
        if (QObject *settings = session->root->property("settings").value<QObject *>())
            QMetaObject::invokeMethod(settings, "changeAppLocale", Q_ARG(QString, language));
        else
            CurrentCatalogue::instance().setLanguage(language);
        ASSERT_TRUE(waitUntil([&] { return CurrentCatalogue::instance().language() == language; }));
    }

    QQuickItem *visibleItem(const QString &name) const
    {
        for (QQuickItem *found : findItems(session->window->contentItem(), name))
            if (found->isVisible())
                return found;
        return nullptr;
    }
    bool shows(const QString &name) const { return visibleItem(name) != nullptr; }
    QObject *blocOf(const QString &screen) const
    {
        QQuickItem *item = visibleItem(screen);
        return item ? item->property("bloc").value<QObject *>() : nullptr;
    }
    // The visible item of that name whose centre lies in the window (a page slides in from outside).
    QQuickItem *inWindow(const QString &name) const
    {
        const QRectF window(QPointF(0, 0), session->window->size());
        for (QQuickItem *target : findItems(session->window->contentItem(), name))
            if (target->isVisible()
                && window.contains(target->mapToScene(QPointF(target->width() / 2, target->height() / 2))))
                return target;
        return nullptr;
    }
    void click(const QString &name) const
    {
        // At rest first, looked for afresh on every look: a page slides in, a list makes its rows anew.
        QQuickItem *target = test::waitSettledInWindow(session->window, [&] { return inWindow(name); }, 10s);
        ASSERT_TRUE(target) << name.toStdString();
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(session->window.data(), Qt::LeftButton, {}, centre.toPoint());
    }
    void type(const char *text) const
    {
        for (const char *c = text; *c; ++c)
            QTest::keyClick(session->window.data(), *c);
    }
    QStringList texts() const { return visibleTexts(session->window->contentItem()); }
    QString screenshot(const QString &name) const
    {
        test::waitStill(session->window); // entrances and fades over (a spinner may still turn)
        return test::screenshot(session->window, name);
    }

    // A search without results, a genre grid, live sports and a collection, each on top of the last.
    void openFourScreens() const
    {
        AppRouter::instance().goBranch(1);
        ASSERT_TRUE(waitUntil([&] { return shows("desktopSearchScreen"); }));
        click("searchInput");
        type("zzqx");
        ASSERT_TRUE(waitUntil([&] { return shows("searchNoResults"); }, 10s));
        AppRouter::instance().push("/genre/35", QVariantMap{{"title", "Comedy"}});
        ASSERT_TRUE(waitUntil([&] {
            QQuickItem *grid = visibleItem("genreMediaScreen");
            QObject *state = grid ? grid->property("grid").value<QObject *>() : nullptr;
            return state && state->property("loaded").toBool();
        }, 10s));
        AppRouter::instance().push("/live-sports");
        ASSERT_TRUE(waitUntil([&] {
            QObject *bloc = blocOf("liveSportsScreen");
            return bloc && bloc->property("contentKind").toString() == "sections";
        }, 10s));
        AppRouter::instance().push("/collection/1001");
        ASSERT_TRUE(waitUntil([&] { return showsEveryFilm(); }, 10s)) << "the collection's films are not all shown";
    }
    // The collection's timeline has a row for each of its films, its title on show (rows are made
    // after the timeline, and each fades in after its own delay).
    bool showsEveryFilm() const
    {
        QQuickItem *timeline = visibleItem("collectionTimeline");
        const int films = timeline ? timeline->property("count").toInt() : 0;
        if (films == 0)
            return false;
        int shown = 0;
        for (QQuickItem *title : findItems(timeline, "timelineTitle"))
            shown += onShow(title, timeline) && !title->property("text").toString().trimmed().isEmpty();
        return shown == films;
    }
    // Visible and not fully transparent, up to the root.
    static bool onShow(const QQuickItem *item, const QQuickItem *root)
    {
        for (const QQuickItem *at = item; at && at != root; at = at->parentItem())
            if (!at->isVisible() || at->opacity() <= 0.0)
                return false;
        return true;
    }

    // The window's texts once they have stayed the same for a moment (or as they are after 5 s).
    QStringList steadyTexts() const
    {
        QStringList last = texts();
        QElapsedTimer unchanged;
        unchanged.start();
        waitUntil([&] {
            const QStringList now = texts();
            if (now != last) {
                last = now;
                unchanged.start();
            }
            return unchanged.elapsed() >= 300;
        }, 5s);
        return last;
    }

    // The texts of each open screen, the top one first, popping each after reading it. A reading
    // is taken once the screen's texts stay the same for a moment.
    std::vector<QStringList> readAndClose(const QStringList &names) const
    {
        std::vector<QStringList> read;
        for (const QString &name : names) {
            EXPECT_TRUE(waitUntil([&] { return shows(name); })) << name.toStdString();
            read.push_back(steadyTexts());
            AppRouter::instance().pop();
            // The next reading is of the screen beneath alone: this one's exit is over, however slowly it runs.
            if (&name != &names.constLast()) {
                EXPECT_TRUE(waitUntil([&] { return !shows(name); })) << name.toStdString() << " still shown";
            }
        }
        return read;
    }

    test::TemporaryHome home;
    std::unique_ptr<VelmoraSession> session;
};

const QStringList fourScreens = {"movieCollectionScreen", "liveSportsScreen", "genreMediaScreen", "desktopSearchScreen"};

// Live events show their start as a clock time that moves on between the two runs.
QStringList withoutClockTimes(QStringList texts)
{
    static const QRegularExpression clock(QStringLiteral("\\b\\d{1,2}:\\d{2}\\b"));
    for (QString &text : texts)
        text.replace(clock, QStringLiteral("hh:mm"));
    return texts;
}

QString differences(const QStringList &seen, const QStringList &expected)
{
    QStringList out;
    for (const QString &text : seen)
        if (!expected.contains(text))
            out << "+ " + text;
    for (const QString &text : expected)
        if (!seen.contains(text))
            out << "- " + text;
    return out.join('\n');
}

} // namespace

TEST_F(LanguageScreens, ALanguageChangeRelabelsEveryOpenScreenAtOnce)
{
    // What the four screens read when the application speaks French from the start.
    start("fr");
    ASSERT_NO_FATAL_FAILURE(openFourScreens());
    const std::vector<QStringList> french = readAndClose(fourScreens);
    stop();

    start("de");
    ASSERT_NO_FATAL_FAILURE(openFourScreens());
    const QStringList germanCollection = texts();
    screenshot("language_switch_before_de");
    switchLanguage("fr");
    screenshot("language_switch_after_fr");
    EXPECT_NE(germanCollection, texts());
    const std::vector<QStringList> switched = readAndClose(fourScreens);
    ASSERT_EQ(switched.size(), french.size());
    for (size_t i = 0; i < french.size(); ++i) {
        EXPECT_FALSE(french[i].isEmpty());
        EXPECT_TRUE(withoutClockTimes(switched[i]) == withoutClockTimes(french[i]))
            << fourScreens[qsizetype(i)].toStdString() << ":\n" << differences(switched[i], french[i]).toStdString();
    }
}

namespace {

struct Screen {
    const char *name;     // of the screenshot
    const char *location; // a tab's root or a page pushed over it
    const char *shown;    // objectName of the screen once it is there
};

// Every label the window shows runs left to right: its text never opens right to left.
void expectLeftToRight(const QStringList &shown, const char *screen)
{
    bool arabic = false;
    for (const QString &text : shown) {
        EXPECT_FALSE(text.isRightToLeft()) << screen << ": \"" << text.toStdString() << "\" runs right to left";
        arabic = arabic || std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.direction() == QChar::DirAL; });
    }
    EXPECT_TRUE(arabic) << screen << " shows no Arabic";
}

const Screen desktopScreens[] = {
    {"home", "/", "homeScreen"},
    {"search", "/search", "desktopSearchScreen"},
    {"watchlist", "/library/watchlist", "watchlistScreen"},
    {"library", "/library", "libraryScreen"},
    {"details_movie", "/media/movie/550", "mediaDetailsScreen"},
    {"details_series", "/media/tv/1399", "mediaDetailsScreen"},
    {"collection", "/collection/1001", "movieCollectionScreen"},
    {"person", "/person/819", "personDetailsScreen"},
    {"genre", "/genre/18", "genreMediaScreen"},
    {"network", "/network/Netflix", "networkMediaScreen"},
    {"live_sports", "/live-sports", "liveSportsScreen"},
    {"history", "/library/history", "watchHistoryScreen"},
    {"downloads", "/downloads", "downloadsScreen"},
    {"settings", "/library/settings", "settingsScreen"},
    {"language_settings", "/library/settings/language", "languageSettingsScreen"},
    {"home_customization", "/library/settings/home-customization", "homeCustomizationScreen"},
};

const Screen tvScreens[] = {
    {"tv_home", "/", "homeScreen"},
    {"tv_search", "/search", "tvSearchScreen"},
    {"tv_details", "/media/movie/550", "mediaDetailsScreen"},
    {"tv_person", "/person/819", "personDetailsScreen"},
    {"tv_genre", "/genre/18", "genreMediaScreen"},
    {"tv_settings", "/library/settings", "settingsScreen"},
};

} // namespace

TEST_F(LanguageScreens, EveryArabicScreenRunsLeftToRight)
{
    for (const bool tv : {false, true}) {
        start("ar", tv);
        for (const Screen &screen : tv ? std::vector<Screen>(std::begin(tvScreens), std::end(tvScreens))
                                       : std::vector<Screen>(std::begin(desktopScreens), std::end(desktopScreens))) {
            const QString location = QString::fromLatin1(screen.location);
            const bool grid = location.startsWith("/genre/") || location.startsWith("/network/");
            AppRouter::instance().go(location, grid ? QVariant(QVariantMap{{"title", "دراما"}}) : QVariant());
            if (!waitUntil([&] { return shows(screen.shown); }, 10s)) {
                ADD_FAILURE() << screen.name << ": " << screen.shown << " not shown at " << screen.location;
                continue;
            }
            // Its content loaded and settled.
            test::waitPicturesShown(session->window);
            expectLeftToRight(steadyTexts(), screen.name);
            screenshot(QStringLiteral("ar_") + screen.name);
        }
        stop();
    }
}

namespace {

// The labels under the item that are cut short.
QStringList cutLabels(QQuickItem *item)
{
    QStringList cut;
    if (!item || !item->isVisible())
        return cut;
    if (item->inherits("QQuickText") && item->property("truncated").toBool())
        cut << item->property("text").toString();
    for (QQuickItem *child : item->childItems())
        cut << cutLabels(child);
    return cut;
}

} // namespace

// The drawn sheet around a visible item of it: sheets are popups, drawn on the window's overlay.
QQuickItem *sheetAround(QQuickItem *inside)
{
    QQuickItem *at = inside;
    while (at && at->parentItem() && !at->parentItem()->inherits("QQuickOverlay"))
        at = at->parentItem();
    return at && at->parentItem() ? at : nullptr;
}

TEST_F(LanguageScreens, GermanSheetsShowTheirLabelsWhole)
{
    start("de");
    AppRouter::instance().go("/media/movie/550");
    ASSERT_TRUE(waitUntil([&] { return shows("playlistButton"); }, 10s));
    click("playlistButton");
    QQuickItem *sheet = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (sheet = sheetAround(visibleItem("watchlistRow"))) != nullptr; }));
    ASSERT_TRUE(test::waitSettledInWindow(session->window, [&] { return visibleItem("watchlistRow"); }, 10s));
    EXPECT_EQ(cutLabels(sheet), QStringList());
    screenshot("sheet_watchlist_and_folders_de");
    QTest::keyClick(session->window.data(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !shows("watchlistRow"); }));

    AppRouter::instance().go("/live-sports");
    ASSERT_TRUE(waitUntil([&] {
        QObject *bloc = blocOf("liveSportsScreen");
        return bloc && bloc->property("contentKind").toString() == "sections";
    }, 10s));
    click("liveEventCard");
    ASSERT_TRUE(waitUntil([&] { return (sheet = sheetAround(visibleItem("streamSheetTitle"))) != nullptr; }));
    ASSERT_TRUE(test::waitSettledInWindow(session->window, [&] { return visibleItem("streamSheetTitle"); }, 10s));
    EXPECT_EQ(cutLabels(sheet), QStringList());
    screenshot("sheet_stream_selection_de");
}
