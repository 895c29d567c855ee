// Sharing: the texts handed over, and the clipboard that stands in for a share sheet on Linux.

#include "core/services/app_share_service.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace velmora;

namespace {

MediaListModel titleOf(int id, std::optional<QString> title, const QString &type, std::optional<int> season = {},
                       std::optional<int> episode = {})
{
    MediaListModel media;
    media.id = id;
    media.title = std::move(title);
    media.mediaType = type;
    media.seasonNumber = season;
    media.episodeNumber = episode;
    return media;
}

// The path and query are kept apart, so a failure shows which half of the link is wrong.
struct MediaCase {
    const char *name;
    MediaListModel media;
    QString expectedName;
    QString path;
    QString query;
};

TEST(AppShareServiceTest, MediaLinksAndTexts)
{
    // The host is taken from the service, so the test checks that links agree with the site
    // address without repeating it.
    const QString host = QUrl(AppShareService::siteAddress()).host();
    // Names are trimmed, and a blank or missing one becomes "this movie" or "this series". The
    // type is compared without regard to letter case, so "TV" counts as a series; "collection" is
    // linked as a film. A series link carries season and episode, each 1 when not given, and a
    // film link has no query.
    const std::vector<MediaCase> cases = {
        {"series without season", titleOf(1399, QStringLiteral("Crowns of Ash"), QStringLiteral("tv")),
         QStringLiteral("Crowns of Ash"), QStringLiteral("/media/tv/1399"), QStringLiteral("season=1&episode=1")},
        {"series with episode", titleOf(42, QStringLiteral(" Station "), QStringLiteral("tv"), 3, 7),
         QStringLiteral("Station"), QStringLiteral("/media/tv/42"), QStringLiteral("season=3&episode=7")},
        {"film of spaces", titleOf(550, QStringLiteral("   "), QStringLiteral("movie")), QStringLiteral("this movie"),
         QStringLiteral("/media/movie/550"), QString()},
        {"capital TV", titleOf(7, std::nullopt, QStringLiteral("TV")), QStringLiteral("this series"),
         QStringLiteral("/media/tv/7"), QStringLiteral("season=1&episode=1")},
        {"collection as film", titleOf(10, QStringLiteral("Saga"), QStringLiteral("collection")), QStringLiteral("Saga"),
         QStringLiteral("/media/movie/10"), QString()},
    };
    for (const MediaCase &c : cases) {
        SCOPED_TRACE(c.name);
        const SharePayload payload = AppShareService::mediaPayload(c.media);
        const QString prefix = QStringLiteral("🎬 ") + c.expectedName + QStringLiteral("\n\nDiscover it on Velmora:\n");
        // The test must stop here on a mismatch, since the next line cuts the text by the length
        // of this prefix.
        ASSERT_TRUE(payload.text.startsWith(prefix)) << payload.text.toStdString();
        // Everything after the prefix is parsed as the link, so text added behind it would end up
        // in the path or query and fail the checks.
        const QUrl link(payload.text.mid(prefix.size()));
        EXPECT_EQ(link.scheme(), QStringLiteral("https"));
        EXPECT_EQ(link.host(), host);
        EXPECT_EQ(link.path(), c.path);
        EXPECT_EQ(link.query(), c.query);
        EXPECT_EQ(payload.subject, QStringLiteral("Watch ") + c.expectedName + QStringLiteral(" on Velmora"));
        EXPECT_EQ(payload.title, c.expectedName + QStringLiteral(" | Velmora"));
    }
}

TEST(AppShareServiceTest, SharingPutsTheTextOnTheClipboardAndConfirms)
{
    // The spy is connected before the first share, because it records just the signals sent after
    // its creation. It keeps them across both shares, hence the count of 2 later.
    QSignalSpy confirmed(AppShareService::instance(), &AppShareService::shared);
    AppShareService::shareMedia(titleOf(1399, QStringLiteral("Crowns of Ash"), QStringLiteral("tv")));
    ASSERT_EQ(confirmed.size(), 1);
    EXPECT_EQ(confirmed.at(0).at(0).toString(), QStringLiteral("Crowns of Ash | Velmora"));
    // The clipboard gets the text of the payload, while the signal carries its title.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              AppShareService::mediaPayload(titleOf(1399, QStringLiteral("Crowns of Ash"), QStringLiteral("tv"))).text);

    // The invitation is one of the five templates, each with the site address in it.
    AppShareService::shareApp();
    ASSERT_EQ(confirmed.size(), 2);
    EXPECT_EQ(confirmed.at(1).at(0).toString(), QStringLiteral("Check out Velmora!"));
    // Which template was used is left open, so the clipboard is checked against the whole list.
    EXPECT_TRUE(AppShareService::shareTemplates().contains(QGuiApplication::clipboard()->text()));
    ASSERT_EQ(AppShareService::shareTemplates().size(), 5);
    for (const QString &text : AppShareService::shareTemplates())
        EXPECT_TRUE(text.contains(AppShareService::siteAddress()));
}

} // namespace
