/*
 * Feeds the TV settings dialog with its categories, the options of each, and the rows of the
 * subtitle style pane. Setting an overlay copies the categories and options once, so they stay
 * still while the dialog is open, whereas the style rows are read from the core on each call and
 * announced again when subtitles or the language change. Picks travel back by index: choose() maps
 * the index in the active category to the core's action, so the option order built in snapshot()
 * and the order choose() assumes must stay the same.
 */
#include "features/player/presentation/overlay/tv_settings_model.h"

#include "core/widgets/haptics.h"
#include "features/player/presentation/core/player_core.h"
#include "features/player/presentation/overlay/overlay_profile.h"
#include "features/player/presentation/overlay/overlay_rules.h"
#include "features/player/presentation/overlay/player_overlay_model.h"
#include "l10n/current_catalogue.h"

#include <cmath>

namespace velmora {

namespace {

const QString subtitlesKey = QStringLiteral("subtitles");
const QString styleKey = QStringLiteral("subtitleStyle");
const QString speedKey = QStringLiteral("speed");

// One adjustable value of the style pane: its key in the style, its step and its ends.
struct StyleStep {
    const char *row;
    const char *styleKey;
    double step;
    double min;
    double max;
};
// Opacity counts as at its ends within a hundredth of them.
constexpr StyleStep styleSteps[] = {
    {"size", "fontSize", 1, 12, 32},
    {"position", "bottomOffset", 10, 8, 240},
    {"opacity", "backgroundOpacity", 0.1, 0.01, 0.99},
    {"offset", "offsetMs", 1000, -60000, 60000},
};

// Returns null for a row name that is not in the table, which stepStyle takes as nothing to do.
const StyleStep *styleStep(const QString &row)
{
    for (const StyleStep &s : styleSteps)
        if (row == QLatin1String(s.row))
            return &s;
    return nullptr;
}

// Any key not tested here falls through to the offset, so a new entry in styleSteps needs its own
// branch.
double styleValue(const PlayerCore &core, const StyleStep &s)
{
    const QLatin1String key(s.styleKey);
    if (key == QLatin1String("fontSize"))
        return core.subtitleFontSize();
    if (key == QLatin1String("bottomOffset"))
        return core.subtitleBottomOffset();
    if (key == QLatin1String("backgroundOpacity"))
        return core.subtitleBackgroundOpacity();
    return core.subtitleOffsetMs();
}

QVariantList choiceOptions(const PlayerChoiceModel *model)
{
    QVariantList list;
    if (!model)
        return list;
    for (const PlayerChoice &choice : model->items())
        list << QVariantMap{{QStringLiteral("label"), choice.label}, {QStringLiteral("selected"), choice.current}};
    return list;
}

} // namespace

QStringList tvSettingsCategories(const OverlayProfile &profile,
                                 const std::function<int(StreamSource::Choice)> &entries)
{
    // A section with shownFrom 2 and a single entry is left out, while shownFrom 0 keeps it
    // without counting. The three keys added at the end do not depend on the profile.
    QStringList keys;
    for (const OverlayChoiceSection &s : profile.sections)
        if (s.shownFrom <= 0 || entries(s.choice) >= s.shownFrom)
            keys << s.page;
    return keys << subtitlesKey << styleKey << speedKey;
}

void TvSettingsModel::setOverlay(PlayerOverlayModel *overlay)
{
    // Setting the same overlay again takes no new snapshot; it has to be set to null in between
    // for the lists to be rebuilt.
    if (overlay == m_overlay)
        return;
    m_overlay = overlay;
    if (m_overlay) {
        connect(m_overlay->core(), &PlayerCore::subtitlesChanged, this, &TvSettingsModel::styleChanged);
        connect(&CurrentCatalogue::instance(), &CurrentCatalogue::languageChanged, this,
                &TvSettingsModel::styleChanged);
        // Taken before the signals below, so that whatever reads the model in answer to them finds
        // the new lists.
        snapshot();
    }
    Q_EMIT opened();
    Q_EMIT activeCategoryChanged();
    Q_EMIT styleChanged();
}

// Needs m_overlay to be set. The keys are worked out first because the add helper drops any
// category that is not among them.
void TvSettingsModel::snapshot()
{
    PlayerCore &core = *m_overlay->core();
    const OverlayProfile &profile = m_overlay->profile();
    const AppLocalizations &m = CurrentCatalogue::instance().messages();
    m_keys = tvSettingsCategories(profile, [&core](StreamSource::Choice choice) {
        const PlayerChoiceModel *options = core.choiceOptions(choice);
        return options ? options->rowCount() : 0;
    });
    m_categories.clear();
    m_options.clear();
    const auto add = [this](const QString &key, const QString &label, const QString &icon) {
        if (m_keys.contains(key))
            m_categories << QVariantMap{
                {QStringLiteral("key"), key}, {QStringLiteral("label"), label}, {QStringLiteral("icon"), icon}};
    };
    for (const OverlayChoiceSection &s : profile.sections) {
        // The titles are pointers to message methods, called on the current catalogue; a section
        // without a TV title uses its drawer row's title.
        add(s.page, (m.*(s.tvTitle ? s.tvTitle : s.rowTitle))(), s.icon);
        m_options.insert(s.page, choiceOptions(core.choiceOptions(s.choice)));
    }
    add(subtitlesKey, m.subtitlesLabel(), QStringLiteral("subtitles"));
    add(styleKey, m.subtitleStyle(), QStringLiteral("tune"));
    add(speedKey, m.speedLabel(), QStringLiteral("speed"));

    // Off comes first and is selected while the core's index is negative, which puts track 0 at
    // option 1; choose() takes that one off again.
    QVariantList subtitles{QVariantMap{{QStringLiteral("label"), m.offLabel()},
                                       {QStringLiteral("selected"), core.selectedSubtitleIndex() < 0}}};
    subtitles << choiceOptions(core.subtitleTracks());
    m_options.insert(subtitlesKey, subtitles);

    // The drawer's speed list: the same factors and labels.
    m_options.insert(speedKey, choiceOptions(m_overlay->pageChoices(speedKey)));
    // Assigned directly, without a signal, since setOverlay announces the category once the
    // snapshot is complete.
    m_active = firstKey();
}

QString TvSettingsModel::firstKey() const
{
    return m_keys.isEmpty() ? QString() : m_keys.first();
}

void TvSettingsModel::setActiveCategory(const QString &key)
{
    // A key the snapshot left out is ignored, so the active category stays one that the dialog
    // lists.
    if (key == m_active || !m_keys.contains(key))
        return;
    m_active = key;
    Q_EMIT activeCategoryChanged();
}

bool TvSettingsModel::styleHeadings() const
{
    return m_overlay && m_overlay->profile().tvStyleHeadings;
}

QVariantMap TvSettingsModel::styleRows() const
{
    if (!m_overlay)
        return {};
    const PlayerCore &core = *m_overlay->core();
    const AppLocalizations &m = CurrentCatalogue::instance().messages();
    QVariantMap rows;
    for (const StyleStep &s : styleSteps) {
        const double value = styleValue(core, s);
        QString text;
        const QString row = QString::fromLatin1(s.row);
        if (row == QLatin1String("size"))
            text = overlay::pixelText(value);
        else if (row == QLatin1String("position"))
            text = m.pxFromBottom(int(std::round(value)));
        else if (row == QLatin1String("opacity"))
            text = overlay::opacityText(value, m.removedLabel());
        else
            text = m_overlay->offsetText();
        // The ends are compared inclusively. An opacity of 0.995 is past 0.99 and can no longer
        // increase, so a sum of 0.1 steps that lands just short of 1 still counts as full.
        rows.insert(row, QVariantMap{{QStringLiteral("value"), text},
                                     {QStringLiteral("canDecrease"), value > s.min},
                                     {QStringLiteral("canIncrease"), value < s.max}});
    }
    return rows;
}

double TvSettingsModel::colorValue() const
{
    return m_overlay ? m_overlay->subtitleColorValue() : 0;
}

void TvSettingsModel::choose(int index)
{
    // The upper bound is the active category's own list, which also keeps the lookup in the speed
    // list below within range.
    if (!m_overlay || index < 0 || index >= options().size())
        return;
    // Held before closeRequested goes out, so that the pick still reaches the core if a handler
    // clears the overlay meanwhile.
    PlayerCore &core = *m_overlay->core();
    for (const OverlayChoiceSection &s : m_overlay->profile().sections) {
        if (s.page != m_active)
            continue;
        // An audio track is taken with the dialog still open.
        if (s.choice != StreamSource::Choice::Audio)
            Q_EMIT closeRequested();
        core.selectChoice(s.choice, index);
        return;
    }
    Q_EMIT closeRequested();
    // Option 0 becomes -1, which turns subtitles off, and option 2 becomes track 1.
    if (m_active == subtitlesKey)
        core.selectSubtitle(index - 1); // the first option is Off
    else if (m_active == speedKey)
        core.setPlaybackSpeed(overlay::speeds().at(index));
}

void TvSettingsModel::stepStyle(const QString &row, int direction)
{
    const StyleStep *s = styleStep(row);
    if (!m_overlay || !s || direction == 0)
        return;
    PlayerCore &core = *m_overlay->core();
    const double value = styleValue(core, *s);
    // Uses the same ends as canDecrease and canIncrease, so a disabled button and an ignored step
    // agree. Only the present value is tested: a position of 235 passes and asks for 245, while
    // 240 is refused.
    if (direction < 0 ? value <= s->min : value >= s->max)
        return;
    // The style clamps the result to its range.
    core.updateSubtitleStyle({{QString::fromLatin1(s->styleKey), value + (direction < 0 ? -s->step : s->step)}});
}

void TvSettingsModel::chooseColor(double argb)
{
    if (m_overlay)
        m_overlay->chooseColor(argb);
}

void TvSettingsModel::resetStyle()
{
    if (m_overlay)
        m_overlay->resetStyle();
}

} // namespace velmora
