#pragma once

// What the library, history, watchlist and playlist screen tests share: the real boxes in a
// temporary folder (the encrypted library and playlist boxes opened as at start-up; the
// watchlist box opened by its first user), the stand-in backend serving the posters into a
// temporary image cache, animations off, a TV or desktop session, a dozen real-looking titles,
// and a fixture that shows one screen in a real window and drives it with the pointer and keys.

#include "core/api/app_directory.h"
#include "core/constants/dot_env.h"
#include "core/models/media_list_model.h"
#include "core/storage/box.h"
#include "core/widgets/image_cache.h"
#include "core/widgets/motion.h"
#include "core/widgets/qml_scene.h"
#include "core/library/library_repository.h"
#include "core/playlists/playlist_repository.h"
#include "l10n/current_catalogue.h"
#include "support/frames.h"
#include "support/test_support.h"

#include <QDateTime>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace velmora::test {

class LibraryScreenEnv {
public:
    explicit LibraryScreenEnv(bool tv, const QString &language = QStringLiteral("en"))
    {
        qputenv("FORCE_TV_MODE", tv ? "1" : "0");
        Motion::instance().setDisableAnimations(true);
        CurrentCatalogue::instance().setLanguage(language);
        backend.loadEnv();
        AppDirectory::init(dir.filePath(QStringLiteral("tmp")), dir.filePath(QStringLiteral("cache")));
        ImageCache::instance().clear();
        BoxStore::resetForTests(dir.filePath(QStringLiteral("boxes")));
        for (const char *name : {LibraryRepository::boxName, PlaylistRepository::boxName})
            await(BoxStore::openBox(QString::fromLatin1(name), std::make_shared<const BoxCipher>(QByteArray(32, '\x09'))));
    }
    ~LibraryScreenEnv()
    {
        BoxStore::resetForTests(dir.filePath(QStringLiteral("boxes")));
        ImageCache::instance().clear();
        AppDirectory::reset();
        DotEnv::reset();
        CurrentCatalogue::instance().setLanguage(QStringLiteral("en"));
        Motion::instance().setDisableAnimations(false);
        qunsetenv("FORCE_TV_MODE");
    }

    // Twelve titles: films, series (some at an episode), a collection; posters and backdrops.
    static QList<MediaListModel> titles()
    {
        struct Row { int id; const char *title; const char *type; double vote; const char *date; int season, episode; double progress; const char *overview; };
        const Row rows[] = {
            {1399, "Game of Thrones", "tv", 8.5, "2011-04-17", 2, 5, 0.42, "Seven noble families fight for control of the mythical land of Westeros."},
            {550, "Fight Club", "movie", 8.4, "1999-10-15", 0, 0, 0.73, "A ticking-time-bomb insomniac and a soap salesman channel primal male aggression."},
            {66732, "Stranger Things", "tv", 8.6, "2016-07-15", 4, 1, 0.18, "When a young boy vanishes, a small town uncovers a mystery involving secret experiments."},
            {603, "The Matrix", "movie", 8.2, "1999-03-30", 0, 0, 0.95, "A computer hacker learns about the true nature of his reality."},
            {27205, "Inception", "movie", 8.4, "2010-07-15", 0, 0, 0.31, "A thief who steals corporate secrets through dream-sharing technology."},
            {86311, "The Avengers Collection", "collection", 7.9, "2012-04-25", 0, 0, 0.0, ""},
            {157336, "Interstellar", "movie", 8.4, "2014-11-05", 0, 0, 0.55, "Explorers travel through a wormhole in space to ensure humanity's survival."},
            {1396, "Breaking Bad", "tv", 8.9, "2008-01-20", 0, 0, 0.66, "A chemistry teacher diagnosed with cancer turns to manufacturing meth."},
            {680, "Pulp Fiction", "movie", 8.5, "1994-09-10", 0, 0, 0.08, "The lives of two mob hitmen, a boxer and a pair of diner bandits intertwine."},
            {155, "The Dark Knight", "movie", 8.5, "2008-07-16", 0, 0, 0.88, "Batman raises the stakes in his war on crime."},
            {94605, "Arcane", "tv", 8.7, "2021-11-06", 1, 7, 0.5, "Amid the stark discord of twin cities Piltover and Zaun, two sisters fight on rival sides."},
            {278, "The Shawshank Redemption", "movie", 0, "", 0, 0, 0.25, ""},
        };
        QList<MediaListModel> out;
        int index = 0;
        for (const Row &row : rows) {
            MediaListModel item;
            item.id = row.id;
            item.title = QString::fromUtf8(row.title);
            item.mediaType = QString::fromLatin1(row.type);
            item.voteAverage = row.vote;
            if (row.date[0])
                item.releaseDate = QString::fromLatin1(row.date);
            item.posterPath = QStringLiteral("/poster_%1.jpg").arg(row.id);
            item.backdropPath = QStringLiteral("/backdrop_%1.jpg").arg(row.id);
            item.popularity = 100 - index;
            item.overview = QString::fromUtf8(row.overview);
            item.progress = row.progress;
            if (row.season > 0)
                item.seasonNumber = row.season;
            if (row.episode > 0)
                item.episodeNumber = row.episode;
            item.lastWatchedAt = QDateTime::currentDateTime().addSecs(-600 * ++index);
            out << item;
        }
        return out;
    }

    // The first `count` titles as the history, newest first.
    static void storeHistory(int count)
    {
        LibraryRepository history;
        for (const MediaListModel &item : titles().first(count))
            await(history.ensureProgressRecord(item));
    }

    StandInBackend backend;
    QTemporaryDir dir;
};

inline QList<int> idsOf(const QList<MediaListModel> &items)
{
    QList<int> ids;
    for (const MediaListModel &item : items)
        ids << item.id;
    return ids;
}

// One screen in a real window over the environment above. A fixture starts the environment,
// makes its state machine, then shows the scene, which gets the state machine as `bloc`.
class LibraryScreenTest : public ::testing::Test {
protected:
    virtual bool tv() const { return false; }
    virtual QString language() const { return QStringLiteral("en"); }
    // Lets go of the fixture's state machine (after the scene, before the environment).
    virtual void releaseBloc() {}

    void startEnvironment() { env = std::make_unique<LibraryScreenEnv>(tv(), language()); }
    void showScene(const QByteArray &qml, QSize size, QObject *bloc)
    {
        scene = std::make_unique<QmlScene>(qml, size);
        ASSERT_TRUE(scene->ok()) << scene->errors().toStdString();
        scene->root()->setProperty("bloc", QVariant::fromValue(bloc));
    }
    void TearDown() override
    {
        scene.reset();
        releaseBloc();
        env.reset();
    }

    QQuickItem *find(const QString &name) const { return scene->find(name); }
    static QQuickItem *inside(QQuickItem *item, const QString &name) { return QmlScene::findIn(item, name); }
    QQuickItem *focused() const { return scene->window()->activeFocusItem(); }
    void click(QQuickItem *item)
    {
        ASSERT_TRUE(item);
        ASSERT_TRUE(item->isVisible()) << item->objectName().toStdString();
        QTest::mouseClick(scene->window(), Qt::LeftButton, {}, scene->centreOf(item));
        ASSERT_TRUE(waitForFrame(scene->window())); // the click's effect laid out and drawn
    }
    // A press held, for real time, until `held` says the hold has told; then the release.
    void longPress(QQuickItem *item, const std::function<bool()> &held)
    {
        const QPoint point = scene->centreOf(item);
        QTest::mousePress(scene->window(), Qt::LeftButton, {}, point);
        EXPECT_TRUE(waitUntil(held)) << "held on " << item->objectName().toStdString();
        QTest::mouseRelease(scene->window(), Qt::LeftButton, {}, point);
        EXPECT_TRUE(waitForFrame(scene->window()));
    }
    void key(int key)
    {
        QTest::keyClick(scene->window(), Qt::Key(key));
        ASSERT_TRUE(waitForFrame(scene->window()));
    }
    // Once the posters have come from the stand-in backend and every fade is over, saves the window.
    void screenshot(const QString &name)
    {
        EXPECT_TRUE(waitPicturesShown(scene->window()) && waitStill(scene->window())) << name.toStdString();
        EXPECT_FALSE(scene->screenshot(name).isEmpty()) << name.toStdString();
    }

    std::unique_ptr<LibraryScreenEnv> env;
    std::unique_ptr<QmlScene> scene;
};

} // namespace velmora::test
