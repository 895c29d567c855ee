#pragma once

// The home customization page's arrangement and every edit of it. Each edit stores the new
// arrangement through SettingsBloc (UpdateHomeListConfig) and hands it to the home feed
// (HomeCustomizationChanged), in that order. The page follows the stored arrangement when it
// changes elsewhere (a restore, onboarding), and ignores the settings state machine's echo of
// its own edits, so nothing loops and quick edits are never undone by an older echo.

#include "core/models/keyed_list_model.h"
#include "core/settings/home_list_config.h"
#include "core/settings/settings_bloc.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace velmora {

struct HomeRowTile {
    HomeListId id = HomeListId::trending;
    bool enabled = true;
    bool featured = false;
    int badge = 0;   // the row's number among the enabled rows; 0 when hidden

    bool operator==(const HomeRowTile &) const = default;
};

// The eighteen rows in the arrangement's order, hidden ones included; moves arrive as moves.
class HomeRowTilesModel : public KeyedListModel<HomeRowTile> {
    Q_OBJECT
    QML_ANONYMOUS
public:
    enum Role { RowIdRole = Qt::UserRole + 1, TitleRole, EnabledRole, FeaturedRole, BadgeRole };

    explicit HomeRowTilesModel(QObject *parent = nullptr);

    void show(const HomeListConfig &config);
    // The titles follow a change of the interface language.
    void retitle();
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

class HomeCustomizationController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the home customization route")
    Q_PROPERTY(QAbstractListModel *rows READ rows CONSTANT)
    Q_PROPERTY(QVariantList presets READ presets NOTIFY languageChanged)
    Q_PROPERTY(QString preset READ preset NOTIFY configChanged)
    Q_PROPERTY(QString presetTitle READ presetTitle NOTIFY configChanged)
    Q_PROPERTY(QString featured READ featured NOTIFY configChanged)
    Q_PROPERTY(QString featuredTitle READ featuredTitle NOTIFY configChanged)
    Q_PROPERTY(bool showGenreChips READ showGenreChips NOTIFY configChanged)
    Q_PROPERTY(int enabledCount READ enabledCount NOTIFY configChanged)
    Q_PROPERTY(int rowCount READ rowCount CONSTANT)
    // The preview's rows: the first three visible ones, {id, title}; previewKey names them.
    Q_PROPERTY(QVariantList previewRows READ previewRows NOTIFY configChanged)
    Q_PROPERTY(QString previewKey READ previewKey NOTIFY configChanged)
public:
    // What the home feed is told (HomeCustomizationChanged).
    using HomeSink = std::function<void(const HomeListConfig &)>;

    HomeCustomizationController(SettingsBloc *settings, HomeSink home, QObject *parent = nullptr);
    ~HomeCustomizationController() override;

    const HomeListConfig &config() const { return m_config; }
    const HomeListConfig &customConfig() const { return m_customConfig; }

    QAbstractListModel *rows() { return &m_rows; }
    QVariantList presets() const;
    QString preset() const;
    QString presetTitle() const;
    QString featured() const;
    QString featuredTitle() const;
    bool showGenreChips() const { return m_config.showGenreChips(); }
    int enabledCount() const { return int(m_config.enabledIds().size()); }
    int rowCount() const { return HomeListIds::count; }
    QVariantList previewRows() const;
    QString previewKey() const;

    // The rows the featured-row sheet offers, {id, title}: the row order without the three
    // personal rows, hidden ones included.
    Q_INVOKABLE QVariantList featuredChoices() const;

    // A preset chip; nothing for the preset already selected.
    Q_INVOKABLE void selectPreset(const QString &presetName);
    void selectPreset(HomeListPreset preset);
    Q_INVOKABLE void toggle(const QString &rowId, bool enabled);
    // A row dropped: `dropIndex` is the gap it was dropped into, counted in the list as it was
    // before the drag (0 above the first row, rowCount below the last).
    Q_INVOKABLE void reorder(int from, int dropIndex);
    Q_INVOKABLE void setShowGenreChips(bool show);
    Q_INVOKABLE void selectFeatured(const QString &rowId);
    // Everything, the custom preset included, back to the default arrangement.
    Q_INVOKABLE void reset();

    // The final position of a row taken from `from` and dropped into gap `dropIndex`; none
    // when it ends where it started.
    static std::optional<int> finalPosition(int from, int dropIndex);

Q_SIGNALS:
    void configChanged();
    void languageChanged();

private:
    void applyManualEdit(const HomeListConfig &config);
    void applyPreset(const HomeListConfig &config, bool resetCustom);
    void send(const HomeListConfig &config, const std::optional<HomeListConfig> &customPreset);
    void settingsChanged();
    void show();

    struct Sent {
        HomeListConfig config;
        HomeListConfig storedCustom;   // the custom preset the echo will carry
    };

    QPointer<SettingsBloc> m_settings;
    HomeSink m_home;
    HomeListConfig m_config;
    HomeListConfig m_customConfig;
    HomeListConfig m_lastStoredCustom;
    QList<Sent> m_unanswered;   // the edits sent, oldest first, from the last one echoed on
    HomeRowTilesModel m_rows;
};

} // namespace velmora
