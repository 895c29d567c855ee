#pragma once

// A player core over the fake engine, lookup and clock (the overlay's rules are what these
// tests check, not decoding or a source's API), the real library state machine on real box
// files in a temporary folder, and the overlay model over the core as the MovieBox page has it.

#include "core/platform/keep_awake/screen_keep_awake.h"
#include "core/storage/box.h"
#include "features/library/presentation/library_bloc.h"
#include "features/moviebox_player/presentation/moviebox_player_page.h"
#include "features/player/presentation/core/player_core.h"
#include "features/player/presentation/overlay/player_overlay_model.h"
#include "features/player/support/fake_player_clock.h"
#include "features/player/support/fake_player_engine.h"
#include "features/player/support/fake_stream_source.h"
#include "support/test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora::test {

// A lookup whose source and quality lists the test fills.
class ListedStreamSource : public FakeStreamSource {
public:
    PlayerChoiceModel *options(Choice choice) override { return choice == Choice::Source ? &sources : &qualities; }
    QString currentLabel(Choice choice) const override
    {
        const PlayerChoiceModel &list = choice == Choice::Source ? sources : qualities;
        const int current = list.currentIndex();
        return current >= 0 ? list.labelAt(current) : QString();
    }
    void setLists(const QList<PlayerChoice> &sourceList, const QList<PlayerChoice> &qualityList)
    {
        sources.setItems(sourceList);
        qualities.setItems(qualityList);
        Q_EMIT optionsChanged();
    }
    PlayerChoiceModel sources;
    PlayerChoiceModel qualities;
};

class OverlayFixture : public ::testing::Test {
protected:
    static constexpr int filmId = 550;
    static constexpr int seriesId = 1399;

    void SetUp() override
    {
        BoxStore::resetForTests(dir.filePath(QStringLiteral("boxes")));
        const auto cipher = std::make_shared<const BoxCipher>(QByteArray(32, '\x37'));
        for (const char *name : {LibraryRepository::boxName, PlaylistRepository::boxName, "subtitle_style_box"})
            await(BoxStore::openBox(QString::fromLatin1(name), cipher));
        library.reset(new LibraryBloc(std::make_shared<LibraryRepository>()));
        for (const auto &[id, type] : {std::pair{filmId, "movie"}, std::pair{seriesId, "tv"}}) {
            MediaListModel item;
            item.id = id;
            item.title = QStringLiteral("Title");
            item.mediaType = QString::fromLatin1(type);
            library->add(LibraryPlaybackStarted{item});
        }
        settle();
    }
    void TearDown() override
    {
        overlay.reset();
        core.reset();
        library.reset();
        BoxStore::resetForTests(dir.filePath(QStringLiteral("boxes")));
    }

    void make(PlayerTitle title)
    {
        auto ownSource = std::make_unique<ListedStreamSource>();
        source = ownSource.get();
        PlayerEnvironment environment;
        environment.clock = clock;
        environment.keepAwake = &keepAwake;
        environment.subtitleStyleBox = []() -> QCoro::Task<BoxPtr> {
            co_return BoxStore::box(QStringLiteral("subtitle_style_box"));
        };
        core = std::make_unique<PlayerCore>(std::move(title), engine, *library, std::move(ownSource), PlayerRules{},
                                            std::move(environment));
        core->start();
        overlay = std::make_unique<PlayerOverlayModel>(*core, movieBoxOverlayProfile());
    }
    static PlayerTitle film()
    {
        PlayerTitle t;
        t.mediaId = filmId;
        t.title = QStringLiteral("Fight Club");
        t.year = QStringLiteral("1999");
        t.genreIds = {18, 53};
        return t;
    }
    static PlayerTitle episode(int season, int number)
    {
        PlayerTitle t;
        t.mediaId = seriesId;
        t.mediaType = QStringLiteral("tv");
        t.title = QStringLiteral("Series");
        t.year = QStringLiteral("2011");
        t.seasonNumber = season;
        t.episodeNumber = number;
        return t;
    }
    static PlayableStream stream(const QString &url, std::optional<int> season = std::nullopt,
                                 std::optional<int> number = std::nullopt)
    {
        PlayableStream s;
        s.url = url;
        s.reloadCount = 1;
        s.title = season ? QStringLiteral("Series") : QStringLiteral("Fight Club");
        s.seasonNumber = season;
        s.episodeNumber = number;
        if (season)
            s.seasonEpisodeCounts = {{*season, 10}};
        s.subtitles = SubtitleSourceList{};
        return s;
    }
    // The stream opens and plays from the position.
    void playFrom(qint64 positionMs, qint64 durationMs = 2 * 3600 * 1000)
    {
        source->emitReady(stream(QStringLiteral("https://cdn.example/film.m3u8")));
        engine->initialize(durationMs);
        clock->advance(PlayerCore::listenerRefreshMs);
        engine->moveTo(positionMs);
    }
    void settle()
    {
        ASSERT_TRUE(waitUntil([&] { return library->runningHandlers() == 0; }));
    }
    qint64 stored(int id)
    {
        settle();
        return BoxStore::box(QString::fromLatin1(LibraryRepository::boxName))
            ->get(BoxKey(id))
            .value(QStringLiteral("last_position_ms"))
            .toInt();
    }

    QTemporaryDir dir;
    BlocPtr<LibraryBloc> library;
    std::shared_ptr<FakePlayerEngine> engine = std::make_shared<FakePlayerEngine>();
    std::shared_ptr<FakePlayerClock> clock = std::make_shared<FakePlayerClock>();
    ScreenKeepAwake keepAwake;
    ListedStreamSource *source = nullptr;
    std::unique_ptr<PlayerCore> core;
    std::unique_ptr<PlayerOverlayModel> overlay;
};

} // namespace velmora::test
