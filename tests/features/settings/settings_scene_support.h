#pragma once

// The settings screens in real QML scenes over a real profile: the encrypted boxes in a
// temporary home, the temporary and cache folders inside it (the "shared" temporary folder is
// one the test owns), and the app-wide state machines the screens work with, built over the
// real stores.

#include "core/api/app_directory.h"
#include "core/constants/dot_env.h"
#include "core/widgets/motion.h"
#include "core/widgets/qml_scene.h"
#include "features/downloads/data/repositories/downloads_repository.h"
#include "features/downloads/presentation/bloc/downloads_bloc.h"
#include "features/downloads/presentation/bloc/downloads_offline_titles.h"
#include "core/library/library_bloc.h"
#include "core/settings/settings_bloc.h"
#include "core/watchlist/watchlist_repository.h"
#include "core/watchlist/watchlist_bloc.h"
#include "l10n/current_catalogue.h"
#include "program/qml_modules.h"
#include "settings_test_support.h"
#include "support/frames.h"

#include <QQuickItem>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <memory>

namespace velmora::test {

class SettingsSceneTest : public SettingsProfileTest {
protected:
    void SetUp() override
    {
        importQmlModules();
        SettingsProfileTest::SetUp();
        Motion::instance().setDisableAnimations(true);
        // No service is reached: every address points at a closed loopback port.
        DotEnv::loadFromText(QStringLiteral("TMDB_BASE_URL=http://127.0.0.1:9\nBACKEND_URL=http://127.0.0.1:9\n"
                                            "MOVIE_URL=http://127.0.0.1:9\nTELEGRAM_LINK=https://t.me/velmora\n"));
        AppDirectory::init(QDir(home.path()).filePath(QStringLiteral("shared-tmp")),
                           QDir(home.path()).filePath(QStringLiteral(".cache/velmora")));
        settings.reset(new SettingsBloc(std::make_shared<SettingsRepository>()));
        settings->add(LoadSettings{});
        library.reset(new LibraryBloc(std::make_shared<LibraryRepository>()));
        library->add(LibraryLoadRequested{});
        watchlist.reset(new WatchlistBloc(std::make_shared<WatchlistRepository>()));
        watchlist->add(WatchlistLoadRequested{});
        downloads.reset(new DownloadsBloc(std::make_shared<DownloadsRepository>(), std::make_shared<SettingsRepository>(),
                                          nullptr, nullptr));
        downloads->add(DownloadsLoadRequested{});
        offline = std::make_unique<DownloadsOfflineTitles>(downloads.get());
        ASSERT_TRUE(waitUntil([&] { return settings->runningHandlers() == 0 && library->loaded() && downloads->loaded(); }));
    }
    void TearDown() override
    {
        scene.reset();
        offline.reset();
        downloads.reset();
        watchlist.reset();
        library.reset();
        settings.reset();
        CurrentCatalogue::instance().setLanguage(QStringLiteral("en"));
        Motion::instance().setDisableAnimations(false);
        AppDirectory::reset();
        DotEnv::reset();
        SettingsProfileTest::TearDown();
    }

    // A scene of one screen: `qml` is its source; the blocs are set on its root.
    void show(const QByteArray &qml, QSize size = {1280, 800})
    {
        scene = std::make_unique<QmlScene>(qml, size);
        ASSERT_TRUE(scene->ok()) << scene->errors().toStdString();
        scene->root()->setProperty("settingsBloc", QVariant::fromValue(settings.get()));
        scene->root()->setProperty("libraryBloc", QVariant::fromValue(library.get()));
        scene->root()->setProperty("watchlistBloc", QVariant::fromValue(watchlist.get()));
        scene->root()->setProperty("downloads", QVariant::fromValue(static_cast<QObject *>(offline.get())));
        ASSERT_TRUE(waitForFrame(scene->window())) << "the page bound to its state machines is drawn";
    }
    QQuickItem *item(const QString &name) const
    {
        return QmlScene::findIn(scene->window()->contentItem(), name);
    }
    // A sheet or dialog the screen made (popups are objects of the screen, not items).
    QObject *popup(const QString &name) const { return scene->root()->findChild<QObject *>(name); }
    // Where the user sees the target once no sheet or question is entering or leaving (a closing
    // one's barrier still takes the press) and the target is at rest; then the click's effects
    // are laid out and drawn.
    void click(const std::function<QQuickItem *()> &find)
    {
        ASSERT_TRUE(waitUntil([&] { return popupsAtRest(); })) << "a sheet or question never came to rest";
        QQuickItem *target = waitSettledInWindow(scene->window(), [&] {
            QQuickItem *found = find();
            if (found)
                QmlScene::scrollIntoView(found);
            return found;
        }, std::chrono::seconds(10));
        ASSERT_TRUE(target) << "the target is not at rest on screen";
        QTest::mouseClick(scene->window(), Qt::LeftButton, {}, scene->centreOf(target));
        ASSERT_TRUE(waitForFrame(scene->window()));
    }
    void click(QQuickItem *target)
    {
        ASSERT_TRUE(target);
        click([kept = QPointer<QQuickItem>(target)] { return kept.data(); });
    }
    void click(const QString &name) { click([this, name] { return item(name); }); }
    // No sheet or question is entering or leaving: each is fully open or fully closed.
    bool popupsAtRest() const
    {
        const QList<QObject *> all = scene->root()->findChildren<QObject *>();
        return std::none_of(all.cbegin(), all.cend(), [](const QObject *object) {
            return object->inherits("QQuickPopup") && object->property("modal").toBool()
                   && object->property("visible").toBool() != object->property("opened").toBool();
        });
    }
    // No sheet or question is open or closing.
    bool noPopupShown() const
    {
        const QList<QObject *> all = scene->root()->findChildren<QObject *>();
        return std::none_of(all.cbegin(), all.cend(), [](const QObject *object) {
            return object->inherits("QQuickPopup") && object->property("modal").toBool()
                   && object->property("visible").toBool();
        });
    }
    // The window as the user sees it once it rests: sheets fully open or closed, its picture unchanged.
    bool atRest() const
    {
        return waitUntil([&] { return popupsAtRest(); }) && waitStill(scene->window(), std::chrono::seconds(10));
    }
    // The text shown by the snack bar, once it shows one.
    QString snackText()
    {
        QQuickItem *text = item(QStringLiteral("snackBarText"));
        return text && text->isVisible() ? text->property("text").toString() : QString();
    }
    // Every change sent to the settings machine is stored and told to its listeners.
    bool settingsIdle() const { return settings->runningHandlers() == 0; }

    TemporaryHome home;
    BlocPtr<SettingsBloc> settings;
    BlocPtr<LibraryBloc> library;
    BlocPtr<WatchlistBloc> watchlist;
    BlocPtr<DownloadsBloc> downloads;
    std::unique_ptr<DownloadsOfflineTitles> offline;
    std::unique_ptr<QmlScene> scene;
};

} // namespace velmora::test
