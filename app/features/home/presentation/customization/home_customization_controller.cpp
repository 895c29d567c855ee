#include "features/home/presentation/customization/home_customization_controller.h"

#include "core/widgets/haptics.h"
#include "core/settings/settings_bloc.h"
#include "l10n/current_catalogue.h"

namespace velmora {

namespace {

const AppLocalizations &messages() { return CurrentCatalogue::instance().messages(); }

// Echoes that never come back are not kept for ever.
constexpr qsizetype maxUnanswered = 32;

QVariantMap rowEntry(HomeListId id)
{
    return {{QStringLiteral("id"), HomeListIds::name(id)}, {QStringLiteral("title"), HomeListIds::title(id, messages())}};
}

} // namespace

HomeRowTilesModel::HomeRowTilesModel(QObject *parent) : KeyedListModel<HomeRowTile>(parent) {}

void HomeRowTilesModel::show(const HomeListConfig &config)
{
    QList<HomeRowTile> tiles;
    QList<QString> keys;
    int shown = 0;
    for (const HomeListId id : config.rowOrder()) {
        const bool enabled = config.isEnabled(id);
        tiles.append({id, enabled, config.featuredSource() == id, enabled ? ++shown : 0});
        keys.append(QStringLiteral("home_list_") + HomeListIds::name(id));
    }
    updateRows(tiles, keys);
}

void HomeRowTilesModel::retitle()
{
    if (!rows().isEmpty())
        Q_EMIT dataChanged(index(0), index(int(rows().size()) - 1), {TitleRole});
}

QVariant HomeRowTilesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows().size())
        return {};
    const HomeRowTile &tile = rows().at(index.row());
    switch (role) {
    case RowIdRole: return HomeListIds::name(tile.id);
    case Qt::DisplayRole:
    case TitleRole: return HomeListIds::title(tile.id, messages());
    case EnabledRole: return tile.enabled;
    case FeaturedRole: return tile.featured;
    case BadgeRole: return tile.badge;
    default: return {};
    }
}

QHash<int, QByteArray> HomeRowTilesModel::roleNames() const
{
    return {{RowIdRole, "rowId"}, {TitleRole, "title"}, {EnabledRole, "shown"}, {FeaturedRole, "featured"},
            {BadgeRole, "badge"}};
}

HomeCustomizationController::HomeCustomizationController(SettingsBloc *settings, HomeSink home, QObject *parent)
    : QObject(parent), m_settings(settings), m_home(std::move(home)),
      m_config(HomeListConfig::defaults()), m_customConfig(HomeListConfig::defaults()),
      m_lastStoredCustom(HomeListConfig::defaults())
{
    const SettingsState state = settings ? settings->state() : SettingsState::initial();
    m_config = state.homeListConfig.normalized();
    m_lastStoredCustom = state.homeCustomPreset.normalized();
    m_customConfig = (m_config.preset() == HomeListPreset::custom ? m_config : m_lastStoredCustom)
                         .copyWith({.preset = HomeListPreset::custom});
    if (settings)
        connect(settings, &BlocBase::stateChanged, this, &HomeCustomizationController::settingsChanged);
    connect(&CurrentCatalogue::instance(), &CurrentCatalogue::languageChanged, this, [this] {
        m_rows.retitle();
        Q_EMIT languageChanged();
        Q_EMIT configChanged();
    });
    m_rows.show(m_config);
}

HomeCustomizationController::~HomeCustomizationController() = default;

QVariantList HomeCustomizationController::presets() const
{
    QVariantList out;
    for (const HomeListPreset preset : HomeListPresets::values())
        out.append(QVariantMap{{QStringLiteral("id"), HomeListPresets::name(preset)},
                               {QStringLiteral("title"), HomeListPresets::title(preset, messages())}});
    return out;
}

QString HomeCustomizationController::preset() const { return HomeListPresets::name(m_config.preset()); }
QString HomeCustomizationController::presetTitle() const { return HomeListPresets::title(m_config.preset(), messages()); }
QString HomeCustomizationController::featured() const { return HomeListIds::name(m_config.featuredSource()); }
QString HomeCustomizationController::featuredTitle() const
{
    return HomeListIds::title(m_config.featuredSource(), messages());
}

QVariantList HomeCustomizationController::previewRows() const
{
    QVariantList out;
    for (const HomeListId id : m_config.visibleIds().mid(0, 3))
        out.append(rowEntry(id));
    return out;
}

QString HomeCustomizationController::previewKey() const
{
    QStringList names;
    for (const HomeListId id : m_config.visibleIds().mid(0, 3))
        names << HomeListIds::name(id);
    return names.join(u',');
}

QVariantList HomeCustomizationController::featuredChoices() const
{
    QVariantList out;
    for (const HomeListId id : m_config.rowOrder())
        if (!HomeListIds::isPersonal(id))
            out.append(rowEntry(id));
    return out;
}

void HomeCustomizationController::selectPreset(const QString &presetName)
{
    if (const std::optional<HomeListPreset> preset = HomeListPresets::fromName(presetName))
        selectPreset(*preset);
}

void HomeCustomizationController::selectPreset(HomeListPreset preset)
{
    if (preset == m_config.preset())
        return;
    Haptics::instance().selectionClick();
    if (preset == HomeListPreset::custom)
        applyPreset(m_customConfig.copyWith({.showGenreChips = m_config.showGenreChips()}), false);
    else
        applyPreset(m_config.withPreset(preset), false);
}

void HomeCustomizationController::toggle(const QString &rowId, bool enabled)
{
    const std::optional<HomeListId> id = HomeListIds::fromName(rowId);
    if (!id)
        return;
    Haptics::instance().selectionClick();
    applyManualEdit(m_config.withToggle(*id, enabled));
}

std::optional<int> HomeCustomizationController::finalPosition(int from, int dropIndex)
{
    const int to = dropIndex > from ? dropIndex - 1 : dropIndex;
    if (to == from)
        return std::nullopt;
    return to;
}

void HomeCustomizationController::reorder(int from, int dropIndex)
{
    const std::optional<int> to = finalPosition(from, dropIndex);
    if (!to || from < 0 || from >= m_config.rowOrder().size() || *to < 0 || *to >= m_config.rowOrder().size())
        return;
    Haptics::instance().selectionClick();
    applyManualEdit(m_config.withReorder(from, *to));
}

void HomeCustomizationController::setShowGenreChips(bool show)
{
    Haptics::instance().selectionClick();
    applyManualEdit(m_config.withShowGenreChips(show));
}

void HomeCustomizationController::selectFeatured(const QString &rowId)
{
    const std::optional<HomeListId> id = HomeListIds::fromName(rowId);
    if (!id)
        return;
    Haptics::instance().selectionClick();
    applyManualEdit(m_config.withFeaturedSource(*id));
}

void HomeCustomizationController::reset()
{
    Haptics::instance().lightImpact();
    applyPreset(HomeListConfig::defaults(), true);
}

void HomeCustomizationController::applyManualEdit(const HomeListConfig &config)
{
    const HomeListConfig edited = config.normalized().copyWith({.preset = HomeListPreset::custom});
    m_config = edited;
    m_customConfig = edited;
    m_lastStoredCustom = edited;
    show();
    send(edited, edited);
}

void HomeCustomizationController::applyPreset(const HomeListConfig &config, bool resetCustom)
{
    const HomeListConfig chosen = config.normalized();
    std::optional<HomeListConfig> custom;
    if (resetCustom) {
        custom = chosen.copyWith({.preset = HomeListPreset::custom});
        m_customConfig = *custom;
        m_lastStoredCustom = *custom;
    }
    m_config = chosen;
    show();
    send(chosen, custom);
}

void HomeCustomizationController::send(const HomeListConfig &config, const std::optional<HomeListConfig> &customPreset)
{
    if (m_settings && !m_settings->isClosed()) {
        m_unanswered.append({config, customPreset ? *customPreset : m_lastStoredCustom});
        if (m_unanswered.size() > maxUnanswered)
            m_unanswered.removeFirst();
        m_settings->add(UpdateHomeListConfig{config, customPreset});
    }
    if (m_home)
        m_home(config);
}

void HomeCustomizationController::settingsChanged()
{
    const SettingsState &state = m_settings->state();
    const HomeListConfig stored = state.homeListConfig.normalized();
    const HomeListConfig storedCustom = state.homeCustomPreset.normalized();
    // The echo of one of the page's own edits (or a later state still carrying it): every
    // older edit is answered, and the page already shows what came after. The matched edit
    // stays first, as the settings state machine may emit it again for another setting.
    for (qsizetype i = 0; i < m_unanswered.size(); ++i) {
        if (m_unanswered.at(i).config == stored && m_unanswered.at(i).storedCustom == storedCustom) {
            m_unanswered.remove(0, i);
            return;
        }
    }
    if (stored == m_config && storedCustom == m_lastStoredCustom)
        return;
    // Changed elsewhere (a restore, onboarding): that arrangement wins.
    m_unanswered.clear();
    m_config = stored;
    if (storedCustom != m_lastStoredCustom) {
        m_lastStoredCustom = storedCustom;
        m_customConfig = storedCustom.copyWith({.preset = HomeListPreset::custom});
    }
    show();
}

void HomeCustomizationController::show()
{
    m_rows.show(m_config);
    Q_EMIT configChanged();
}

} // namespace velmora
