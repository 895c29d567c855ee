// The home row configuration: normalisation, the edits, the presets and the tolerant reader.

#include "core/settings/home_list_config.h"
#include "l10n/app_localizations.h"
#include "l10n/current_catalogue.h"

#include <gtest/gtest.h>

using namespace velmora;
using Id = HomeListId;
using Preset = HomeListPreset;

namespace {

QList<Id> allRows() { return HomeListIds::values(); }

QList<Id> allBut(std::initializer_list<Id> left)
{
    QList<Id> rows = allRows();
    for (Id id : left)
        rows.removeAll(id);
    return rows;
}

HomeListConfig withEnabled(QList<Id> enabled, Id featured = Id::indiaTop)
{
    return HomeListConfig(std::move(enabled), allRows(), featured, true, Preset::custom);
}

BoxValue names(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *name : list)
        out << QString::fromLatin1(name);
    return BoxValue::stringList(out);
}

} // namespace

TEST(HomeListConfigTest, NormalizedRepairsRowsAndHeroAndKeepsARepairedValue)
{
    const HomeListConfig &defaults = HomeListConfig::defaults();
    EXPECT_EQ(defaults.normalized(), defaults);

    struct Case {
        const char *name;
        HomeListConfig input;
        QList<Id> enabled;
        QList<Id> order;
        Id featured;
    } cases[] = {
        {"an order of topTen alone is completed in declaration order",
         HomeListConfig(allRows(), {Id::topTen}, Id::indiaTop, true, Preset::custom), allRows(),
         QList<Id>{Id::topTen} + allBut({Id::topTen}), Id::indiaTop},
        {"a personal hero falls to the first enabled non-personal row",
         withEnabled({Id::movieRecommendations, Id::anime, Id::trending}, Id::continueWatching),
         {Id::movieRecommendations, Id::anime, Id::trending}, allRows(), Id::anime},
        {"only personal rows: the hero is indiaTop although it is off",
         withEnabled({Id::continueWatching, Id::movieRecommendations, Id::tvRecommendations}, Id::trending),
         {Id::continueWatching, Id::movieRecommendations, Id::tvRecommendations}, allRows(), Id::indiaTop},
        {"repeats are dropped, the first place kept",
         HomeListConfig({Id::horror, Id::anime, Id::horror}, {Id::anime, Id::anime}, Id::horror, true, Preset::custom),
         {Id::horror, Id::anime}, QList<Id>{Id::anime} + allBut({Id::anime}), Id::horror},
    };
    for (const Case &c : cases) {
        const HomeListConfig out = c.input.normalized();
        EXPECT_EQ(out.enabledIds(), c.enabled) << c.name;
        EXPECT_EQ(out.rowOrder(), c.order) << c.name;
        EXPECT_EQ(out.featuredSource(), c.featured) << c.name;
        EXPECT_EQ(out.preset(), Preset::custom) << c.name;
        EXPECT_EQ(out.normalized(), out) << c.name << ": normalising twice changes nothing";
    }
}

TEST(HomeListConfigTest, EditsMarkTheConfigurationCustomAndStayNormalised)
{
    const HomeListConfig &defaults = HomeListConfig::defaults();

    // Reorder: 0 -> 17 moves continue watching to the bottom; out of range or equal is a no-op.
    const HomeListConfig moved = defaults.withReorder(0, 17);
    EXPECT_EQ(moved.rowOrder().last(), Id::continueWatching);
    EXPECT_EQ(moved.rowOrder().first(), Id::movieRecommendations);
    EXPECT_EQ(moved.preset(), Preset::custom);
    for (auto [from, to] : {std::pair{3, 3}, {-1, 2}, {2, 18}, {18, 0}})
        EXPECT_EQ(defaults.withReorder(from, to), defaults) << from << " -> " << to;

    // Toggle off and on again: last in enabledIds, its old place in visibleIds.
    const HomeListConfig toggled = defaults.withToggle(Id::trending, false).withToggle(Id::trending, true);
    EXPECT_EQ(toggled.enabledIds().last(), Id::trending);
    EXPECT_EQ(toggled.visibleIds(), allRows());
    EXPECT_EQ(toggled.preset(), Preset::custom);
    // Switching the hero row off moves the hero to the first remaining allowed row.
    EXPECT_EQ(defaults.withToggle(Id::indiaTop, false).featuredSource(), Id::trending);

    // Featured: a personal row changes nothing; a disabled row is switched on and becomes the hero.
    EXPECT_EQ(defaults.withFeaturedSource(Id::continueWatching), defaults);
    const HomeListConfig horror = withEnabled({Id::trending}).normalized().withFeaturedSource(Id::horror);
    EXPECT_EQ(horror.enabledIds(), (QList<Id>{Id::trending, Id::horror}));
    EXPECT_EQ(horror.featuredSource(), Id::horror);

    // Presets keep the chips as they are; custom changes only the preset.
    const HomeListConfig chipsOff = defaults.withShowGenreChips(false);
    EXPECT_FALSE(chipsOff.showGenreChips());
    const HomeListConfig minimal = chipsOff.withPreset(Preset::minimal);
    EXPECT_EQ(minimal.preset(), Preset::minimal);
    EXPECT_FALSE(minimal.showGenreChips());
    EXPECT_EQ(minimal.enabledIds(), HomeListPresets::config(Preset::minimal).enabledIds());
    EXPECT_EQ(HomeListPresets::inferFrom(minimal), Preset::custom) << "chips off never match a preset";
    EXPECT_EQ(defaults.withPreset(Preset::custom), defaults.copyWith({.preset = Preset::custom}));

    // visibleIds follows rowOrder.
    const HomeListConfig upcomingFirst =
        HomeListConfig({Id::trending, Id::upcoming}, {Id::upcoming, Id::trending}, Id::trending, true, Preset::custom)
            .normalized();
    EXPECT_EQ(upcomingFirst.visibleIds(), (QList<Id>{Id::upcoming, Id::trending}));
}

TEST(HomeListConfigTest, PresetsHaveTheirRowsAndHeroAndInferBackFromStorage)
{
    const struct {
        Preset preset;
        int enabledCount;
        Id hero;
    } cases[] = {
        {Preset::allMixed, 18, Id::indiaTop},  {Preset::minimal, 11, Id::indiaTop},
        {Preset::hollywoodGlobal, 12, Id::global}, {Preset::bollywood, 10, Id::bollywood},
        {Preset::southIndian, 10, Id::southIndian}, {Preset::animeKDrama, 9, Id::anime},
        {Preset::custom, 18, Id::indiaTop},
    };
    for (const auto &c : cases) {
        const HomeListConfig config = HomeListPresets::config(c.preset);
        const QString name = HomeListPresets::name(c.preset);
        EXPECT_EQ(config.enabledIds().size(), c.enabledCount) << name.toStdString();
        EXPECT_EQ(config.featuredSource(), c.hero) << name.toStdString();
        EXPECT_EQ(config.rowOrder(), allRows()) << name.toStdString();
        EXPECT_TRUE(config.showGenreChips());
        EXPECT_EQ(config.enabledIds().mid(0, 4),
                  (QList<Id>{Id::continueWatching, Id::movieRecommendations, Id::tvRecommendations, Id::trending}));
        EXPECT_EQ(config.preset(), c.preset);
        // Stored and read back, with and without its preset name.
        EXPECT_EQ(HomeListConfig::fromMap(config.toMap()), config) << name.toStdString();
        BoxMap withoutPreset = config.toMap().toMap();
        withoutPreset.remove(QStringLiteral("preset"));
        const Preset inferred = c.preset == Preset::custom ? Preset::allMixed : c.preset;
        EXPECT_EQ(HomeListConfig::fromMap(BoxValue(withoutPreset)).preset(), inferred) << name.toStdString();
    }
}

TEST(HomeListConfigTest, FromMapToleratesWhateverIsStored)
{
    const struct {
        const char *name;
        BoxMap stored;
        QList<Id> enabled;
        QList<Id> order;
        Id featured;
        bool chips;
        Preset preset;
    } cases[] = {
        {"empty map: the default, inferred allMixed", BoxMap{}, allRows(), allRows(), Id::indiaTop, true, Preset::allMixed},
        {"an empty enabled list enables nothing", BoxMap{{"enabled", BoxValue::stringList({})}}, {}, allRows(),
         Id::indiaTop, true, Preset::custom},
        {"repeats and unknown names are skipped; an unenabled hero moves; text chips mean on",
         BoxMap{{"enabled", names({"anime", "bogus", "anime"})}, {"featured", "horror"}, {"showGenreChips", "false"}},
         {Id::anime}, allRows(), Id::anime, true, Preset::custom},
        {"an order naming anime alone, inferred before normalisation", BoxMap{{"order", names({"anime"})}}, allRows(),
         QList<Id>{Id::anime} + allBut({Id::anime}), Id::indiaTop, true, Preset::custom},
        {"a personal hero gives the first allowed enabled row (inferred before that repair)",
         BoxMap{{"featured", "continueWatching"}}, allRows(), allRows(), Id::trending, true, Preset::custom},
        {"a stored custom preset is never inferred again", BoxMap{{"preset", "custom"}}, allRows(), allRows(),
         Id::indiaTop, true, Preset::custom},
        {"values of the wrong kind fall back one by one",
         BoxMap{{"enabled", 7}, {"order", "trending"}, {"featured", BoxMap{}}, {"showGenreChips", false}, {"preset", 3}},
         allRows(), allRows(), Id::indiaTop, false, Preset::custom},
        {"the bollywood preset without its name",
         BoxMap{{"enabled", HomeListPresets::config(Preset::bollywood).toMap().value(QStringLiteral("enabled"))},
                {"featured", "bollywood"}},
         HomeListPresets::config(Preset::bollywood).enabledIds(), allRows(), Id::bollywood, true, Preset::bollywood},
    };
    for (const auto &c : cases) {
        const HomeListConfig read = HomeListConfig::fromMap(BoxValue(c.stored));
        EXPECT_EQ(read.enabledIds(), c.enabled) << c.name;
        EXPECT_EQ(read.rowOrder(), c.order) << c.name;
        EXPECT_EQ(read.featuredSource(), c.featured) << c.name;
        EXPECT_EQ(read.showGenreChips(), c.chips) << c.name;
        EXPECT_EQ(read.preset(), c.preset) << c.name;
    }
    EXPECT_EQ(HomeListConfig::fromMap(BoxValue(QStringLiteral("not a map"))), HomeListConfig::defaults());
}

TEST(HomeListConfigTest, EqualityHashAndTitles)
{
    const HomeListConfig a = HomeListConfig::defaults().withToggle(Id::anime, false);
    const HomeListConfig b = HomeListConfig::defaults().withToggle(Id::anime, false);
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_NE(a, HomeListConfig::defaults());
    // The same rows in another order in enabledIds are a different value.
    EXPECT_NE(withEnabled({Id::anime, Id::horror}), withEnabled({Id::horror, Id::anime}));

    CurrentCatalogue::instance().setLanguage(QStringLiteral("en"));
    const AppLocalizations &en = CurrentCatalogue::instance().messages();
    EXPECT_EQ(HomeListIds::title(Id::continueWatching, en), QStringLiteral("Continue Watching"));
    EXPECT_EQ(HomeListIds::title(Id::popularSeries, en), QStringLiteral("India's Top TV Series"));
    EXPECT_EQ(HomeListPresets::title(Preset::hollywoodGlobal, en), QStringLiteral("Hollywood Movies / Global Hits"));
    EXPECT_EQ(HomeListPresets::title(Preset::animeKDrama, en),
              QStringLiteral("Popular Anime & K-Dramas & Korean Series"));
    for (Id id : allRows())
        EXPECT_EQ(HomeListIds::fromName(HomeListIds::name(id)), id);
    EXPECT_FALSE(HomeListIds::fromName(QStringLiteral("Trending")).has_value()) << "names are exact";
}
