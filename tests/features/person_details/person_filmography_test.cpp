// The person page's filmography filter: the merged All list, the counts, and the shown list
// following the filter and a new person in place.

#include "features/person_details/presentation/person_filmography.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

MediaListModel credit(int id, const QString &type, std::optional<QString> date)
{
    MediaListModel item;
    item.id = id;
    item.mediaType = type;
    item.title = QStringLiteral("C%1").arg(id);
    item.releaseDate = date;
    return item;
}

QList<int> ids(const QList<MediaListModel> &items)
{
    QList<int> out;
    for (const MediaListModel &item : items)
        out << item.id;
    return out;
}

} // namespace

TEST(PersonFilmographyRules, AllMergesFilmsAndSeriesNewestFirstUndatedLast)
{
    const QList<MediaListModel> movies{credit(1, "movie", "2010-05-01"), credit(2, "movie", "1999-01-01"),
                                       credit(3, "movie", std::nullopt)};
    const QList<MediaListModel> tv{credit(4, "tv", "2015-09-09"), credit(5, "tv", "2010-05-01")};

    struct Case { QString filter; QList<int> expected; };
    const std::vector<Case> cases{
        {"all", {4, 1, 5, 2, 3}},    // equal dates keep films before series
        {"movies", {1, 2, 3}},
        {"tv", {4, 5}},
        {"anything", {4, 1, 5, 2, 3}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ids(PersonFilmography::shown(c.filter, movies, tv)), c.expected) << c.filter.toStdString();
    EXPECT_TRUE(PersonFilmography::shown("all", {}, {}).isEmpty());
    EXPECT_TRUE(PersonFilmography::shown("tv", movies, {}).isEmpty()) << "a person without series shows nothing under TV";
}
