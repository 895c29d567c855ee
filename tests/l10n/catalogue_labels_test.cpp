// Genre ids, media types and the unwatched rest of a title as catalogue labels.
#include <gtest/gtest.h>

#include "table_support.h"

#include "l10n/catalogue_labels.h"

using namespace velmora;

TEST(CatalogueLabels, GenreById)
{
    const auto m = lookupAppLocalizations(QStringLiteral("de"));
    const QList<std::pair<std::optional<int>, QString>> cases = {
        {std::nullopt, m->genreAll()}, {0, m->genreAll()}, {16, m->genreAnimation()}, {18, m->genreDrama()},
        {27, m->genreHorror()}, {28, m->genreAction()}, {35, m->genreComedy()}, {53, m->genreThriller()},
        {878, m->genreSciFi()}, {10749, m->genreRomance()}, {99, "Dokumentarfilm"}, {-1, "Dokumentarfilm"},
    };
    for (const auto &[id, label] : cases)
        EXPECT_EQ(localizedGenreNameById(*m, id, "Dokumentarfilm"), label) << id.value_or(-999);
    EXPECT_EQ(localizedGenreNameById(*m, 35, ""), "Komödie");
}

TEST(CatalogueLabels, MediaType)
{
    const auto m = lookupAppLocalizations(QStringLiteral("en"));
    for (const auto &[type, label] : QList<std::pair<QString, QString>>{
             {"tv", "TV Series"}, {"collection", "Collection"}, {"movie", "Movie"}, {"person", "Movie"}, {"", "Movie"}, {"TV", "Movie"}})
        EXPECT_EQ(localizedMediaTypeLabel(*m, type), label) << type.toStdString();
}

TEST(CatalogueLabels, TimeLeft)
{
    const auto m = lookupAppLocalizations(QStringLiteral("en"));
    struct Case { qint64 duration, position; std::optional<QString> label; };
    const std::vector<Case> cases = {
        {7200000, 0, "2 hr left"},
        {5400000, 0, "1 hr 30 min left"},
        {3630000, 0, "1 hr 1 min left"},
        {60000 + 59999, 60000, std::nullopt},   // 59,999 ms remaining
        {0, 0, std::nullopt},
        {-5, 0, std::nullopt},
        {600000, 700000, std::nullopt},         // position past the end
        {60000, 0, "1 min left"},
        {90000, 0, "2 min left"},               // 1.5 minutes rounds up
        {89999, 0, "1 min left"},
        {3570000, 0, "1 hr left"},              // 59.5 minutes round to the hour
        {3599999, 0, "1 hr left"},
        {3629999, 0, "1 hr left"},
        {3630000, 1, "1 hr left"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(remainingTimeLabel(*m, c.duration, c.position), c.label) << c.duration << " " << c.position;
}
