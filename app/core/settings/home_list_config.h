#pragma once

// Which home rows appear, in which order, which row feeds the hero, whether the genre chips
// show, and the preset the arrangement came from. Every operation returns a new value.
// The settings screens and onboarding edit it; the home state machine and layouts read it.

#include "core/storage/box_value.h"

#include <QList>
#include <QString>

#include <optional>

namespace velmora {

class AppLocalizations;

// Declaration order is the default row order.
enum class HomeListId {
    continueWatching,
    movieRecommendations,
    tvRecommendations,
    trending,
    indiaTop,
    popularMovies,
    popularSeries,
    anime,
    kdramas,
    action,
    horror,
    topTen,
    southIndian,
    global,
    bollywood,
    hollywood,
    topRated,
    upcoming,
};

enum class HomeListPreset { allMixed, minimal, hollywoodGlobal, bollywood, southIndian, animeKDrama, custom };

struct HomeListIds {
    static constexpr int count = 18;
    // All eighteen, in declaration order.
    static const QList<HomeListId> &values();
    // The stored name: the member's name ("indiaTop").
    static QString name(HomeListId id);
    static std::optional<HomeListId> fromName(const QString &name);
    // Continue watching and the two recommendation rows: never a hero source.
    static bool isPersonal(HomeListId id);
    // The row's heading from the catalogue.
    static QString title(HomeListId id, const AppLocalizations &messages);
};

class HomeListConfig;

struct HomeListPresets {
    static const QList<HomeListPreset> &values();
    static QString name(HomeListPreset preset);
    static std::optional<HomeListPreset> fromName(const QString &name);
    static QString title(HomeListPreset preset, const AppLocalizations &messages);
    // The preset's own configuration (not normalised again).
    static HomeListConfig config(HomeListPreset preset);
    // The first preset (custom skipped) with the same chips, hero, set of enabled rows and
    // row order; custom when none matches.
    static HomeListPreset inferFrom(const HomeListConfig &config);
};

class HomeListConfig {
public:
    HomeListConfig(QList<HomeListId> enabledIds, QList<HomeListId> rowOrder, HomeListId featuredSource,
                   bool showGenreChips, HomeListPreset preset);

    // All rows on in declaration order, hero indiaTop, chips on, preset allMixed.
    static const HomeListConfig &defaults();

    const QList<HomeListId> &enabledIds() const { return m_enabledIds; }
    const QList<HomeListId> &rowOrder() const { return m_rowOrder; }
    HomeListId featuredSource() const { return m_featuredSource; }
    bool showGenreChips() const { return m_showGenreChips; }
    HomeListPreset preset() const { return m_preset; }

    struct Changes {
        std::optional<QList<HomeListId>> enabledIds = std::nullopt;
        std::optional<QList<HomeListId>> rowOrder = std::nullopt;
        std::optional<HomeListId> featuredSource = std::nullopt;
        std::optional<bool> showGenreChips = std::nullopt;
        std::optional<HomeListPreset> preset = std::nullopt;
    };
    // Each given field replaced; no normalisation.
    HomeListConfig copyWith(const Changes &changes) const;

    // Known rows once each; every row in the order; a hero that is enabled and not personal,
    // else the first such enabled row, else indiaTop. An unchanged value when nothing needed repair.
    HomeListConfig normalized() const;

    bool isEnabled(HomeListId id) const { return m_enabledIds.contains(id); }
    // The rows a layout shows, top to bottom.
    QList<HomeListId> visibleIds() const;

    // The edits; each ends normalised and (but for a no-op) marks the preset custom.
    HomeListConfig withToggle(HomeListId id, bool enabled) const;
    HomeListConfig withShowGenreChips(bool show) const;
    HomeListConfig withFeaturedSource(HomeListId id) const;
    HomeListConfig withReorder(int oldIndex, int newIndex) const;
    HomeListConfig withPreset(HomeListPreset preset) const;

    // {"enabled", "order", "featured", "showGenreChips", "preset"}.
    BoxValue toMap() const;
    // Tolerant of anything stored: bad values fall back one by one, a missing or unknown
    // preset is inferred; the result is normalised.
    static HomeListConfig fromMap(const BoxValue &map);

    static bool listsMatch(const QList<HomeListId> &a, const QList<HomeListId> &b) { return a == b; }
    static HomeListConfig forIds(const QList<HomeListId> &ids, HomeListId featured, HomeListPreset preset);

    friend bool operator==(const HomeListConfig &a, const HomeListConfig &b)
    {
        return a.m_featuredSource == b.m_featuredSource && a.m_showGenreChips == b.m_showGenreChips
            && a.m_preset == b.m_preset && listsMatch(a.m_enabledIds, b.m_enabledIds)
            && listsMatch(a.m_rowOrder, b.m_rowOrder);
    }
    friend bool operator!=(const HomeListConfig &a, const HomeListConfig &b) { return !(a == b); }

private:
    QList<HomeListId> m_enabledIds;
    QList<HomeListId> m_rowOrder;
    HomeListId m_featuredSource;
    bool m_showGenreChips;
    HomeListPreset m_preset;
};

size_t qHash(const HomeListConfig &config, size_t seed = 0);

} // namespace velmora
