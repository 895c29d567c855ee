#include "core/settings/home_list_config.h"

#include "l10n/app_localizations.h"

#include <QHash>
#include <QSet>

#include <array>

namespace velmora {

namespace {

using Id = HomeListId;

constexpr std::array<const char *, HomeListIds::count> kIdNames = {
    "continueWatching", "movieRecommendations", "tvRecommendations", "trending", "indiaTop", "popularMovies",
    "popularSeries", "anime", "kdramas", "action", "horror", "topTen", "southIndian", "global", "bollywood",
    "hollywood", "topRated", "upcoming"};

constexpr std::array<const char *, 7> kPresetNames = {"allMixed", "minimal", "hollywoodGlobal", "bollywood",
                                                      "southIndian", "animeKDrama", "custom"};

const QList<Id> &personalRows()
{
    static const QList<Id> rows = {Id::continueWatching, Id::movieRecommendations, Id::tvRecommendations};
    return rows;
}

// Known rows once each, in their order.
QList<Id> uniqueRows(const QList<Id> &rows)
{
    QList<Id> out;
    for (Id id : rows)
        if (int(id) >= 0 && int(id) < HomeListIds::count && !out.contains(id))
            out.append(id);
    return out;
}

// The names of a stored list matched to rows; nullopt when the value is not a list.
std::optional<QList<Id>> readRows(const BoxValue &value)
{
    if (!value.isList())
        return std::nullopt;
    QList<Id> out;
    for (const BoxValue &element : value.toList())
        if (const auto id = HomeListIds::fromName(element.toString()); id && !out.contains(*id))
            out.append(*id);
    return out;
}

BoxValue names(const QList<Id> &rows)
{
    QStringList out;
    for (Id id : rows)
        out << HomeListIds::name(id);
    return BoxValue::stringList(out);
}

} // namespace

// ---- Rows -------------------------------------------------------------------------------------

const QList<HomeListId> &HomeListIds::values()
{
    static const QList<Id> all = [] {
        QList<Id> ids;
        for (int i = 0; i < count; ++i)
            ids.append(Id(i));
        return ids;
    }();
    return all;
}

QString HomeListIds::name(HomeListId id)
{
    const int index = int(id);
    return index >= 0 && index < count ? QString::fromLatin1(kIdNames[index]) : QString();
}

std::optional<HomeListId> HomeListIds::fromName(const QString &name)
{
    for (int i = 0; i < count; ++i)
        if (name == QLatin1String(kIdNames[i]))
            return Id(i);
    return std::nullopt;
}

bool HomeListIds::isPersonal(HomeListId id) { return personalRows().contains(id); }

QString HomeListIds::title(HomeListId id, const AppLocalizations &m)
{
    switch (id) {
    case Id::continueWatching: return m.continueWatching();
    case Id::movieRecommendations: return m.pickedForYou();
    case Id::tvRecommendations: return m.tvShowsYouMightLike();
    case Id::trending: return m.trendingMovies();
    case Id::indiaTop: return m.indiasTopMovies();
    case Id::popularMovies: return m.popularMovies();
    case Id::popularSeries: return m.indiasTopTvSeries();
    case Id::anime: return m.popularAnime();
    case Id::kdramas: return m.kdramasAndKoreanSeries();
    case Id::action: return m.actionMovies();
    case Id::horror: return m.horrorAndThrillers();
    case Id::topTen: return m.topTenToday();
    case Id::southIndian: return m.southIndianMovies();
    case Id::global: return m.globalHits();
    case Id::bollywood: return m.bollywoodMovies();
    case Id::hollywood: return m.hollywoodMovies();
    case Id::topRated: return m.topRatedMovies();
    case Id::upcoming: return m.upcomingMovies();
    }
    return {};
}

// ---- Presets ----------------------------------------------------------------------------------

const QList<HomeListPreset> &HomeListPresets::values()
{
    static const QList<HomeListPreset> all = {HomeListPreset::allMixed,    HomeListPreset::minimal,
                                              HomeListPreset::hollywoodGlobal, HomeListPreset::bollywood,
                                              HomeListPreset::southIndian, HomeListPreset::animeKDrama,
                                              HomeListPreset::custom};
    return all;
}

QString HomeListPresets::name(HomeListPreset preset)
{
    const int index = int(preset);
    return index >= 0 && index < int(kPresetNames.size()) ? QString::fromLatin1(kPresetNames[index]) : QString();
}

std::optional<HomeListPreset> HomeListPresets::fromName(const QString &name)
{
    for (int i = 0; i < int(kPresetNames.size()); ++i)
        if (name == QLatin1String(kPresetNames[i]))
            return HomeListPreset(i);
    return std::nullopt;
}

QString HomeListPresets::title(HomeListPreset preset, const AppLocalizations &m)
{
    switch (preset) {
    case HomeListPreset::allMixed: return m.presetAllMixed();
    case HomeListPreset::minimal: return m.presetMinimal();
    case HomeListPreset::hollywoodGlobal: return m.hollywoodMovies() + QStringLiteral(" / ") + m.globalHits();
    case HomeListPreset::bollywood: return m.bollywoodMovies();
    case HomeListPreset::southIndian: return m.southIndianMovies();
    case HomeListPreset::animeKDrama: return m.popularAnime() + QStringLiteral(" & ") + m.kdramasAndKoreanSeries();
    case HomeListPreset::custom: return m.presetCustom();
    }
    return {};
}

HomeListConfig HomeListPresets::config(HomeListPreset preset)
{
    const QList<Id> firstFour = {Id::continueWatching, Id::movieRecommendations, Id::tvRecommendations, Id::trending};
    switch (preset) {
    case HomeListPreset::allMixed:
        return HomeListConfig::defaults();
    case HomeListPreset::minimal:
        return HomeListConfig::forIds(firstFour + QList<Id>{Id::indiaTop, Id::popularMovies, Id::popularSeries,
                                                             Id::anime, Id::kdramas, Id::action, Id::horror},
                                       Id::indiaTop, preset);
    case HomeListPreset::hollywoodGlobal:
        return HomeListConfig::forIds(firstFour + QList<Id>{Id::popularMovies, Id::popularSeries, Id::action,
                                                             Id::topTen, Id::global, Id::hollywood, Id::topRated,
                                                             Id::upcoming},
                                       Id::global, preset);
    case HomeListPreset::bollywood:
        return HomeListConfig::forIds(firstFour + QList<Id>{Id::indiaTop, Id::popularMovies, Id::topTen,
                                                             Id::bollywood, Id::topRated, Id::upcoming},
                                       Id::bollywood, preset);
    case HomeListPreset::southIndian:
        return HomeListConfig::forIds(firstFour + QList<Id>{Id::popularMovies, Id::action, Id::horror, Id::topTen,
                                                             Id::southIndian, Id::topRated},
                                       Id::southIndian, preset);
    case HomeListPreset::animeKDrama:
        return HomeListConfig::forIds(
            firstFour + QList<Id>{Id::popularMovies, Id::popularSeries, Id::anime, Id::kdramas, Id::topTen},
            Id::anime, preset);
    case HomeListPreset::custom:
        return HomeListConfig::defaults().copyWith({.preset = HomeListPreset::custom});
    }
    return HomeListConfig::defaults();
}

HomeListPreset HomeListPresets::inferFrom(const HomeListConfig &config)
{
    const QSet<Id> enabled(config.enabledIds().begin(), config.enabledIds().end());
    for (HomeListPreset preset : values()) {
        if (preset == HomeListPreset::custom)
            continue;
        const HomeListConfig candidate = HomeListPresets::config(preset);
        const QSet<Id> candidateEnabled(candidate.enabledIds().begin(), candidate.enabledIds().end());
        if (candidate.showGenreChips() == config.showGenreChips()
            && candidate.featuredSource() == config.featuredSource() && candidateEnabled == enabled
            && HomeListConfig::listsMatch(candidate.rowOrder(), config.rowOrder()))
            return preset;
    }
    return HomeListPreset::custom;
}

// ---- Configuration ----------------------------------------------------------------------------

HomeListConfig::HomeListConfig(QList<HomeListId> enabledIds, QList<HomeListId> rowOrder, HomeListId featuredSource,
                               bool showGenreChips, HomeListPreset preset)
    : m_enabledIds(std::move(enabledIds)),
      m_rowOrder(std::move(rowOrder)),
      m_featuredSource(featuredSource),
      m_showGenreChips(showGenreChips),
      m_preset(preset)
{
}

const HomeListConfig &HomeListConfig::defaults()
{
    static const HomeListConfig value(HomeListIds::values(), HomeListIds::values(), Id::indiaTop, true,
                                      HomeListPreset::allMixed);
    return value;
}

HomeListConfig HomeListConfig::forIds(const QList<HomeListId> &ids, HomeListId featured, HomeListPreset preset)
{
    QList<Id> enabled;
    for (Id id : HomeListIds::values())
        if (ids.contains(id))
            enabled.append(id);
    return HomeListConfig(enabled, HomeListIds::values(), featured, true, preset);
}

HomeListConfig HomeListConfig::copyWith(const Changes &c) const
{
    return HomeListConfig(c.enabledIds.value_or(m_enabledIds), c.rowOrder.value_or(m_rowOrder),
                          c.featuredSource.value_or(m_featuredSource), c.showGenreChips.value_or(m_showGenreChips),
                          c.preset.value_or(m_preset));
}

HomeListConfig HomeListConfig::normalized() const
{
    const QList<Id> enabled = uniqueRows(m_enabledIds);
    QList<Id> order = uniqueRows(m_rowOrder);
    for (Id id : HomeListIds::values())
        if (!order.contains(id))
            order.append(id);

    Id featured = m_featuredSource;
    if (!enabled.contains(featured) || HomeListIds::isPersonal(featured)) {
        featured = Id::indiaTop;
        for (Id id : enabled) {
            if (!HomeListIds::isPersonal(id)) {
                featured = id;
                break;
            }
        }
    }
    if (listsMatch(enabled, m_enabledIds) && listsMatch(order, m_rowOrder) && featured == m_featuredSource)
        return *this;
    return HomeListConfig(enabled, order, featured, m_showGenreChips, m_preset);
}

QList<HomeListId> HomeListConfig::visibleIds() const
{
    QList<Id> out;
    for (Id id : m_rowOrder)
        if (isEnabled(id))
            out.append(id);
    return out;
}

HomeListConfig HomeListConfig::withToggle(HomeListId id, bool enabled) const
{
    QList<Id> rows = m_enabledIds;
    rows.removeAll(id);
    if (enabled)
        rows.append(id);
    return copyWith({.enabledIds = rows, .preset = HomeListPreset::custom}).normalized();
}

HomeListConfig HomeListConfig::withShowGenreChips(bool show) const
{
    return copyWith({.showGenreChips = show, .preset = HomeListPreset::custom}).normalized();
}

HomeListConfig HomeListConfig::withFeaturedSource(HomeListId id) const
{
    if (HomeListIds::isPersonal(id))
        return *this;
    QList<Id> rows = m_enabledIds;
    if (!rows.contains(id))
        rows.append(id);
    return copyWith({.enabledIds = rows, .featuredSource = id, .preset = HomeListPreset::custom}).normalized();
}

HomeListConfig HomeListConfig::withReorder(int oldIndex, int newIndex) const
{
    const int size = int(m_rowOrder.size());
    if (oldIndex < 0 || newIndex < 0 || oldIndex >= size || newIndex >= size || oldIndex == newIndex)
        return *this;
    QList<Id> order = m_rowOrder;
    const Id moved = order.takeAt(oldIndex);
    order.insert(std::min(newIndex, int(order.size())), moved);
    return copyWith({.rowOrder = order, .preset = HomeListPreset::custom}).normalized();
}

HomeListConfig HomeListConfig::withPreset(HomeListPreset preset) const
{
    if (preset == HomeListPreset::custom)
        return copyWith({.preset = preset}).normalized();
    const HomeListConfig source = HomeListPresets::config(preset);
    return copyWith({.enabledIds = source.enabledIds(),
                     .rowOrder = source.rowOrder(),
                     .featuredSource = source.featuredSource(),
                     .preset = preset})
        .normalized();
}

BoxValue HomeListConfig::toMap() const
{
    BoxMap map;
    map.insert(QStringLiteral("enabled"), names(m_enabledIds));
    map.insert(QStringLiteral("order"), names(m_rowOrder));
    map.insert(QStringLiteral("featured"), HomeListIds::name(m_featuredSource));
    map.insert(QStringLiteral("showGenreChips"), m_showGenreChips);
    map.insert(QStringLiteral("preset"), HomeListPresets::name(m_preset));
    return BoxValue(std::move(map));
}

HomeListConfig HomeListConfig::fromMap(const BoxValue &map)
{
    const BoxValue enabledValue = map.value(QStringLiteral("enabled"));
    const QList<Id> enabled = readRows(enabledValue).value_or(HomeListIds::values());
    QList<Id> order = readRows(map.value(QStringLiteral("order"))).value_or(QList<Id>());
    if (order.isEmpty())
        order = HomeListIds::values();
    const Id featured =
        HomeListIds::fromName(map.value(QStringLiteral("featured")).toString()).value_or(Id::indiaTop);
    const BoxValue chips = map.value(QStringLiteral("showGenreChips"));
    const bool showGenreChips = chips.isBool() ? chips.toBool() : true;

    HomeListConfig read(enabled, order, featured, showGenreChips, HomeListPreset::custom);
    const BoxValue presetValue = map.value(QStringLiteral("preset"));
    const auto preset = presetValue.isNull() ? std::nullopt : HomeListPresets::fromName(presetValue.toString());
    // Inferred from what was read, before normalisation.
    return read.copyWith({.preset = preset.value_or(HomeListPresets::inferFrom(read))}).normalized();
}

size_t qHash(const HomeListConfig &config, size_t seed)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, int(config.preset()));
    seed = combine(seed, int(config.featuredSource()));
    seed = combine(seed, config.showGenreChips());
    for (HomeListId id : config.enabledIds())
        seed = combine(seed, int(id));
    for (HomeListId id : config.rowOrder())
        seed = combine(seed, int(id));
    return seed;
}

} // namespace velmora
