#pragma once

// The numbers of the player overlay, apart from any item so they can be checked with plain
// values: where the scrub bar draws its parts and its time bubble and what a pointer there
// asks for, the drawer sliders' value rule and button enabling, and the short texts the
// controls print (speeds, sizes, percentages). OverlayRules hands them to QML.

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <qqmlregistration.h>

#include <optional>

namespace velmora::overlay {

// ---- scrub bar -----------------------------------------------------------------------------
constexpr double scrubHeight = 56;
constexpr double bubbleWidth = 76;
constexpr double thumbSize = 16;

// Played and loaded parts of the bar, each 0..1 (both 0 without a duration).
struct ScrubFractions {
    double played = 0;
    double loaded = 0;
};
ScrubFractions scrubFractions(double positionMs, double bufferedMs, double durationMs);
// The fraction under a pointer x from the bar's left edge: 0 on a bar without width.
double fractionAt(double x, double width);
// The left edge of the time bubble centred on a fraction, kept inside the bar.
double bubbleLeft(double width, double fraction);
// The seek target of a fraction, in ms; none without a duration.
std::optional<double> seekTarget(double fraction, double durationMs);

// ---- drawer sliders --------------------------------------------------------------------------
constexpr double knobSize = 16;

// A proposed value clamped, rounded to the step (halves away from zero); none when that is the
// current value.
std::optional<double> sliderChange(double min, double max, double step, double current, double proposed);
bool sliderMinusEnabled(double min, double step, double value);
bool sliderPlusEnabled(double max, double step, double value);
// Where the value stands on the track (0 when min equals max).
double sliderFraction(double min, double max, double value);
// The value under a pointer x of a track w wide; none on a track without width.
std::optional<double> sliderValueAt(double min, double max, double x, double width);

// ---- texts -----------------------------------------------------------------------------------
// The shortest decimal form with at least one digit after the point: 1.0, 0.75, 2.0.
QString decimalText(double value);
// A speed factor as the controls print it: "1.5x".
QString speedText(double speed);
// A size in logical pixels, rounded halves away from zero: "13px".
QString pixelText(double value);
// An opacity as a whole percentage ("65%"), or `removed` at 0.01 and below.
QString opacityText(double opacity, const QString &removed);
// A volume as the level pill prints it: the percentage truncated, "60%".
QString volumeText(double volume);
// The countdown ring's fill: a tenth per second, 0..1.
double countdownRing(int seconds);
// The symbol of a volume level.
QString volumeIcon(double volume);

// The playback speeds offered, slowest first.
const QList<double> &speeds();
// The subtitle colours offered, as ARGB.
const QList<quint32> &swatchColors();

} // namespace velmora::overlay

namespace velmora {

// The overlay's numbers for QML; a value that is none reads as undefined.
class OverlayRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList swatches READ swatches CONSTANT)
public:
    Q_INVOKABLE double played(double positionMs, double durationMs) const;
    Q_INVOKABLE double loaded(double bufferedMs, double durationMs) const;
    Q_INVOKABLE double fractionAt(double x, double width) const { return overlay::fractionAt(x, width); }
    Q_INVOKABLE double bubbleLeft(double width, double fraction) const { return overlay::bubbleLeft(width, fraction); }
    Q_INVOKABLE QVariant seekTarget(double fraction, double durationMs) const;
    Q_INVOKABLE QVariant sliderChange(double min, double max, double step, double current, double proposed) const;
    Q_INVOKABLE bool sliderMinusEnabled(double min, double step, double value) const
    {
        return overlay::sliderMinusEnabled(min, step, value);
    }
    Q_INVOKABLE bool sliderPlusEnabled(double max, double step, double value) const
    {
        return overlay::sliderPlusEnabled(max, step, value);
    }
    Q_INVOKABLE double sliderFraction(double min, double max, double value) const
    {
        return overlay::sliderFraction(min, max, value);
    }
    Q_INVOKABLE QVariant sliderValueAt(double min, double max, double x, double width) const;
    Q_INVOKABLE QString volumeText(double volume) const { return overlay::volumeText(volume); }
    Q_INVOKABLE QString volumeIcon(double volume) const { return overlay::volumeIcon(volume); }
    Q_INVOKABLE double countdownRing(int seconds) const { return overlay::countdownRing(seconds); }
    // Each colour as {value (ARGB number), color}.
    QVariantList swatches() const;
};

} // namespace velmora
