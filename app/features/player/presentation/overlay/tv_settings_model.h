#pragma once

// The settings dialog of the TV controls: a column of categories (the player's lists that
// have a choice to make, subtitles, subtitle style, speed) and the options of the category
// that has or last had the focus. The lists and their marks are those of the moment it
// opened; only the subtitle style follows, because the dialog changes it itself. A choice
// closes the dialog first, except an audio track and the style.

#include "features/player/presentation/core/stream_source.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <qqmlregistration.h>

#include <functional>

namespace velmora {

class PlayerOverlayModel;
struct OverlayProfile;

// The categories the dialog lists, in order, given how many entries each of the player's
// lists has; the first is where the focus starts.
QStringList tvSettingsCategories(const OverlayProfile &profile,
                                 const std::function<int(StreamSource::Choice)> &entries);

class TvSettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The overlay it opens over; the lists are taken when it is set.
    Q_PROPERTY(velmora::PlayerOverlayModel *overlay READ overlay WRITE setOverlay NOTIFY opened)
    // [{key, label, icon}]
    Q_PROPERTY(QVariantList categories READ categories NOTIFY opened)
    Q_PROPERTY(QString firstKey READ firstKey NOTIFY opened)
    Q_PROPERTY(QString activeCategory READ activeCategory WRITE setActiveCategory NOTIFY activeCategoryChanged)
    // The active category's options [{label, selected}] (empty for the style pane).
    Q_PROPERTY(QVariantList options READ options NOTIFY activeCategoryChanged)
    Q_PROPERTY(bool stylePane READ stylePane NOTIFY activeCategoryChanged)
    Q_PROPERTY(bool styleHeadings READ styleHeadings NOTIFY opened)
    // The style rows by key (size, position, opacity, offset): {value, canDecrease,
    // canIncrease}; and the colour in use (ARGB).
    Q_PROPERTY(QVariantMap styleRows READ styleRows NOTIFY styleChanged)
    Q_PROPERTY(double colorValue READ colorValue NOTIFY styleChanged)
public:
    using QObject::QObject;

    PlayerOverlayModel *overlay() const { return m_overlay; }
    void setOverlay(PlayerOverlayModel *overlay);
    QVariantList categories() const { return m_categories; }
    QString firstKey() const;
    QString activeCategory() const { return m_active; }
    void setActiveCategory(const QString &key);
    QVariantList options() const { return m_options.value(m_active); }
    bool stylePane() const { return m_active == QLatin1String("subtitleStyle"); }
    bool styleHeadings() const;
    QVariantMap styleRows() const;
    double colorValue() const;

    // An option of the active category: the dialog asks to close first (closeRequested),
    // unless it is an audio track, then the player takes it.
    Q_INVOKABLE void choose(int index);
    // A style row one step down (-1) or up (+1); nothing at its end.
    Q_INVOKABLE void stepStyle(const QString &row, int direction);
    Q_INVOKABLE void chooseColor(double argb);
    Q_INVOKABLE void resetStyle();

Q_SIGNALS:
    void opened();
    void activeCategoryChanged();
    void styleChanged();
    void closeRequested();

private:
    void snapshot();

    QPointer<PlayerOverlayModel> m_overlay;
    QStringList m_keys;
    QVariantList m_categories;
    QHash<QString, QVariantList> m_options;
    QString m_active;
};

} // namespace velmora
