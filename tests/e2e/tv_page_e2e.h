#pragma once

// The real application in a TV session (a process of its own: the layout is chosen once per
// process), as PlayerPageE2E starts it.

#include "core/widgets/remote_focus.h"
#include "player_page_e2e.h"

#include <chrono>

namespace velmora::test {

class TvPageE2E : public PlayerPageE2E {
protected:
    static void SetUpTestSuite()
    {
        qputenv("FORCE_TV_MODE", "1");
        PlayerPageE2E::SetUpTestSuite();
    }
    static void TearDownTestSuite()
    {
        PlayerPageE2E::TearDownTestSuite();
        qunsetenv("FORCE_TV_MODE");
    }

    QQuickWindow *window() const { return session->window.data(); }
    QQuickItem *focusedItem() const { return window()->activeFocusItem(); }
    QString focusedName() const { return focusedItem() ? focusedItem()->objectName() : QString(); }

    // One remote key pressed and released; its effect drawn.
    virtual void press(Qt::Key key)
    {
        QTest::keyClick(window(), key);
        waitForFrame(window());
    }
    // Moves with `key` until the focused item's name starts with `name`, at most `limit` presses;
    // a failure names where each press left the focus.
    ::testing::AssertionResult moveTo(Qt::Key key, const QString &name, int limit = 8)
    {
        QStringList trail{focusedName()};
        for (int i = 0; i < limit && !focusedName().startsWith(name); ++i) {
            QQuickItem *before = focusedItem();
            press(key);
            // A row scrolled to may hand the focus on a moment later.
            waitUntil([&] { return focusedItem() != before || focusedName().startsWith(name); }, std::chrono::seconds(2));
            trail.append(focusedName());
        }
        if (focusedName().startsWith(name))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the focus went " << trail.join(QStringLiteral(" > ")).toStdString() << " ";
    }
    // Across the header's pills to the one at `index` (focus is on one of them).
    bool toPill(int index)
    {
        for (int i = 0; i < 4; ++i) {
            const int at = focusedName().mid(QStringLiteral("tvHeaderItem_").size()).toInt();
            if (!focusedName().startsWith(QLatin1String("tvHeaderItem_")) || at == index)
                break;
            press(at < index ? Qt::Key_Right : Qt::Key_Left);
        }
        return focusedName() == QStringLiteral("tvHeaderItem_%1").arg(index);
    }
    // Three titles in progress, Fight Club the newest, each a third of the way into the
    // stand-in's 30-second stream (so that playing one plays, and leaves it in progress).
    void seedContinueWatching()
    {
        const QList<std::pair<int, QString>> films{{27205, QStringLiteral("Inception")},
                                                   {603, QStringLiteral("The Matrix")},
                                                   {filmId, QStringLiteral("Fight Club")}};
        for (const auto &[id, title] : films) {
            MediaListModel film;
            film.id = id;
            film.title = title;
            film.mediaType = QStringLiteral("movie");
            library->add(LibraryPlaybackStarted{film});
            LibraryProgressFinalized report;
            report.id = id;
            report.positionMs = 10'000;
            report.durationMs = 30'000;
            report.progress = double(report.positionMs) / double(report.durationMs);
            library->add(report);
            ASSERT_TRUE(waitUntil([&] { return library->runningHandlers() == 0; }));
        }
    }
    // The home's feed with the seeded titles in its continue-watching row.
    void awaitHomeWithContinueWatching(std::chrono::milliseconds within)
    {
        ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("tvHomeScreen")); }, within));
        // The feed may have read the history before the seeding ended: a reload reaches it.
        ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("homeRow_continueWatching")); }, std::chrono::seconds(5)) || [&] {
            library->add(LibraryLoadRequested{});
            return waitUntil([&] { return item(QStringLiteral("homeRow_continueWatching")); }, within);
        }());
        // The row laid out with a card per seeded title, so that the first Down finds them.
        ASSERT_TRUE(waitUntil([&] {
            QList<QQuickItem *> cards;
            for (QQuickItem *card : findItems(window()->contentItem(), QStringLiteral("tvContinueWatchingCard")))
                if (RemoteFocus::isFocusable(card))
                    cards.append(card);
            return cards.size() == 3;
        }, within)) << "the continue-watching row shows no three cards";
    }
};

} // namespace velmora::test
