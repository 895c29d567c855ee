#pragma once

// A player core over the fake engine, lookup and clock (the overlay's rules are what these
// tests check, not decoding or a source's API), the real library state machine on real box
// files in a temporary folder, and the overlay model over the core as a player page has it.

#include "features/moviebox_player/presentation/moviebox_player_page.h"
#include "features/player/presentation/overlay/player_overlay_model.h"
#include "features/player/support/fake_stream_source.h"
#include "features/player/support/library_on_boxes.h"
#include "features/player/support/player_core_parts.h"

#include <gtest/gtest.h>

namespace velmora::test {

// A lookup whose lists the test fills.
class ListedStreamSource : public FakeStreamSource {
public:
    PlayerChoiceModel *options(Choice choice) override { return &lists[int(choice)]; }
    QString currentLabel(Choice choice) const override
    {
        const PlayerChoiceModel &list = lists[int(choice)];
        const int current = list.currentIndex();
        return current >= 0 ? list.labelAt(current) : QString();
    }
    void setList(Choice choice, const QList<PlayerChoice> &items)
    {
        lists[int(choice)].setItems(items);
        Q_EMIT optionsChanged();
    }
    void setLists(const QList<PlayerChoice> &sourceList, const QList<PlayerChoice> &qualityList)
    {
        setList(Choice::Source, sourceList);
        setList(Choice::Quality, qualityList);
    }
    PlayerChoiceModel lists[4]; // by Choice
};

class OverlayFixture : public ::testing::Test, public PlayerCoreParts, public LibraryOnBoxes {
protected:
    static constexpr const char *styleBox = "subtitle_style_box";

    void SetUp() override { openLibrary({QString::fromLatin1(styleBox)}); }
    void TearDown() override
    {
        overlay.reset();
        core.reset();
        closeLibrary();
    }

    void make(PlayerTitle title, OverlayProfile profile = movieBoxOverlayProfile())
    {
        auto ownSource = std::make_unique<ListedStreamSource>();
        source = ownSource.get();
        startCore(std::move(title), *library, std::move(ownSource), PlayerRules{}, nullptr,
                  []() -> QCoro::Task<BoxPtr> { co_return BoxStore::box(QString::fromLatin1(styleBox)); });
        // The layout is the first overlay's of the process: a TV test runs in a process of its own.
        overlay = std::make_unique<PlayerOverlayModel>(*core, std::move(profile), [this] { return tvSession; });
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
        playTo(positionMs);
    }

    ListedStreamSource *source = nullptr;
    std::unique_ptr<PlayerOverlayModel> overlay;
};

} // namespace velmora::test
