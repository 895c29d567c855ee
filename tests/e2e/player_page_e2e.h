#pragma once

// Shared by the player pages' end-to-end tests: the real application started against the
// stand-in backend on a virtual display, a player route opened for a film the library knows,
// the page's items by name, and screenshots under the build folder's screenshots/.

#include "core/router/quick_items.h"
#include "core/library/library_bloc.h"
#include "features/player/presentation/core/player_core.h"
#include "l10n/current_catalogue.h"
#include "support/screenshot.h"
#include "velmora_session.h"

#include <QElapsedTimer>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace velmora::test {

// The film the player tests open, as a details page hands it to the chooser.
inline MediaListModel fightClub()
{
    MediaListModel film;
    film.id = 550;
    film.title = QStringLiteral("Fight Club");
    film.mediaType = QStringLiteral("movie");
    film.releaseDate = QStringLiteral("1999-10-15");
    return film;
}

// The main road's players: no advertising before playback; the chooser offers the MovieBox and
// Varavir players.
inline const QByteArray mainRoadFlags = R"({"success": true, "features": [
    {"_id": "1", "key": "show_ads", "enabled": false},
    {"_id": "2", "key": "server_1_player", "enabled": true},
    {"_id": "3", "key": "server_3_player", "enabled": true}]})";

// Every player offered and no advertising: the flags the application reads as it starts
// (the stand-in's default switches have Server 2 off and ads on).
inline void offerEveryPlayer(const StandInBackend &backend)
{
    QFile flags(qEnvironmentVariable("VELMORA_SOURCE_DIR")
                + QStringLiteral("/tools/stand_in_backend/fixtures/backend/feature_flags_all_players.json"));
    if (!flags.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "no feature flags fixture";
    backend.setFault(QStringLiteral("/backend/api/app/feature-flags"), 200, 0, false, flags.readAll());
}

// The desktop application offering the main road's players: each test starts it as its walk
// begins; at the end the interface language goes back to English.
class MainRoadE2E : public StandInSuite {
protected:
    void SetUp() override
    {
        qputenv("VELMORA_ENV_FILE", backend->envFile().toUtf8());
        qunsetenv("FORCE_TV_MODE");
        backend->setFault(QStringLiteral("/backend/api/app/feature-flags"), 200, 0, false, mainRoadFlags);
        AppRouter::instance().reset();
    }
    void TearDown() override
    {
        endVelmora(session);
        CurrentCatalogue::instance().setLanguage(QStringLiteral("en"));
        backend->clearFaults();
    }

    QQuickWindow *window() const { return session->window.data(); }
    QQuickItem *item(const QString &name) const { return findItem(window()->contentItem(), name); }

    TemporaryHome home;
    std::unique_ptr<VelmoraSession> session;
};

class PlayerPageE2E : public StandInSuite {
protected:
    static constexpr int filmId = 550;

    void SetUp() override
    {
        qputenv("VELMORA_ENV_FILE", backend->envFile().toUtf8());
        AppRouter::instance().reset();
        ASSERT_NO_FATAL_FAILURE(startVelmoraShown(session));
        library = sl.get<LibraryBloc>();
        // What the player chooser does before it opens a player.
        MediaListModel film;
        film.id = filmId;
        film.title = QStringLiteral("Fight Club");
        film.mediaType = QStringLiteral("movie");
        library->add(LibraryPlaybackStarted{film});
        ASSERT_TRUE(waitUntil([&] { return library->runningHandlers() == 0; }));
    }
    void TearDown() override
    {
        library.reset();
        endVelmora(session);
    }

    // The film on a player route, by its path or (as another player hands over) by its name;
    // the core of the page's screen, found by its object name.
    PlayerCore *open(const QString &route, const QString &screen, QVariantMap extra, bool byName = false)
    {
        extra.insert(QStringLiteral("mediaId"), filmId);
        extra.insert(QStringLiteral("mediaType"), QStringLiteral("movie"));
        extra.insert(QStringLiteral("title"), QStringLiteral("Fight Club"));
        extra.insert(QStringLiteral("year"), QStringLiteral("1999"));
        if (byName)
            AppRouter::instance().pushNamed(route, {}, extra);
        else
            AppRouter::instance().push(route, extra);
        if (!waitUntil([&] { return item(screen); }))
            return nullptr;
        return item(screen)->property("core").value<PlayerCore *>();
    }
    QQuickItem *item(const QString &name) { return findItem(session->window->contentItem(), name); }
    // The one of that name on screen (the settings drawer builds all its pages and shows one).
    QQuickItem *shown(const QString &name)
    {
        return findItemWhere(session->window->contentItem(), name, "visible", true);
    }
    // A click on the middle of the item of that name on screen, once the drawer's slide and
    // the pages' cross-fade are over (it is looked for afresh on every look). Controls that hid
    // meanwhile come back as a user brings them: the pointer moves over the picture (a move over
    // a control does not restart their hiding). Then the pointer comes to the item and clicks.
    void click(const QString &name)
    {
        QElapsedTimer sinceWake;
        QQuickItem *target = waitSettledInWindow(session->window, [&] {
            QQuickItem *seen = shown(name);
            if (!seen && (!sinceWake.isValid() || sinceWake.elapsed() >= 1000)) {
                wakeControls();
                sinceWake.start();
            }
            return seen;
        }, std::chrono::seconds(10));
        ASSERT_TRUE(target) << name.toStdString();
        ASSERT_TRUE(clickWhereItRests(session->window.data(), target, std::chrono::seconds(10))) << name.toStdString();
    }
    // The pointer moves over the picture, which brings the controls back.
    void wakeControls() { movePointerTo(session->window.data(), QPoint(300, 300)); }
    // The application closes as at exit and starts again in the same home.
    void restart()
    {
        TearDown();
        SetUp();
    }
    // What the library store holds (ticks write without reloading the library's lists).
    qint64 storedPosition()
    {
        return BoxStore::box(QString::fromLatin1(LibraryRepository::boxName))
            ->get(BoxKey(filmId))
            .value(QStringLiteral("last_position_ms"))
            .toInt();
    }
    // Back, as the user presses it: the page leaves and its screen goes.
    void closeWithBack(const QString &screen)
    {
        QTest::keyClick(session->window.data(), Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return AppRouter::instance().rootDepth() == 0; }));
        ASSERT_TRUE(waitUntil([&] { return !item(screen); }));
    }

    TemporaryHome home;
    std::unique_ptr<VelmoraSession> session;
    std::shared_ptr<LibraryBloc> library;
};

} // namespace velmora::test
