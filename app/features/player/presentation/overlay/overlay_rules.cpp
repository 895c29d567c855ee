#include "features/player/presentation/overlay/overlay_rules.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace velmora::overlay {

namespace {

double wholeMs(double ms)
{
    return std::isfinite(ms) ? std::trunc(ms) : 0.0;
}

} // namespace

ScrubFractions scrubFractions(double positionMs, double bufferedMs, double durationMs)
{
    const double d = wholeMs(durationMs);
    if (d <= 0)
        return {};
    return {std::clamp(wholeMs(positionMs) / d, 0.0, 1.0), std::clamp(wholeMs(bufferedMs) / d, 0.0, 1.0)};
}

double fractionAt(double x, double width)
{
    if (!(width > 0) || !std::isfinite(x))
        return 0;
    return std::clamp(x / width, 0.0, 1.0);
}

double bubbleLeft(double width, double fraction)
{
    const double room = std::max(width - bubbleWidth, 0.0);
    return std::clamp(width * fraction - bubbleWidth / 2, 0.0, room);
}

std::optional<double> seekTarget(double fraction, double durationMs)
{
    const double d = wholeMs(durationMs);
    if (d <= 0)
        return std::nullopt;
    return std::clamp(fraction, 0.0, 1.0) * d;
}

std::optional<double> sliderChange(double min, double max, double step, double current, double proposed)
{
    if (!std::isfinite(proposed))
        return std::nullopt;
    double v = std::clamp(proposed, min, max);
    if (step > 0)
        v = std::round(v / step) * step; // std::round takes halves away from zero
    if (v == current)
        return std::nullopt;
    return v;
}

bool sliderMinusEnabled(double min, double step, double value)
{
    return value > min + step / 2;
}

bool sliderPlusEnabled(double max, double step, double value)
{
    return value < max - step / 2;
}

double sliderFraction(double min, double max, double value)
{
    if (max == min)
        return 0;
    return std::clamp((value - min) / (max - min), 0.0, 1.0);
}

std::optional<double> sliderValueAt(double min, double max, double x, double width)
{
    if (!(width > 0))
        return std::nullopt;
    return min + fractionAt(x, width) * (max - min);
}

QString decimalText(double value)
{
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

QString speedText(double speed)
{
    return decimalText(speed) + QLatin1Char('x');
}

QString pixelText(double value)
{
    return QString::number(qint64(std::round(value))) + QStringLiteral("px");
}

QString opacityText(double opacity, const QString &removed)
{
    if (!(opacity > 0.01))
        return removed;
    return QString::number(qint64(std::round(opacity * 100))) + QLatin1Char('%');
}

QString volumeText(double volume)
{
    return QString::number(qint64(std::trunc(volume * 100))) + QLatin1Char('%');
}

double countdownRing(int seconds)
{
    return std::clamp(seconds / 10.0, 0.0, 1.0);
}

QString volumeIcon(double volume)
{
    if (volume == 0)
        return QStringLiteral("volume_off");
    return volume < 0.5 ? QStringLiteral("volume_down") : QStringLiteral("volume_up");
}

const QList<double> &speeds()
{
    static const QList<double> list{0.5, 0.75, 1.0, 1.25, 1.5, 2.0};
    return list;
}

const QList<quint32> &swatchColors()
{
    // White, amber, cyan, green, blue, orange, pink, red.
    static const QList<quint32> list{0xFFFFFFFF, 0xFFFFD54F, 0xFF4DD0E1, 0xFF81C784,
                                     0xFF64B5F6, 0xFFFF8A65, 0xFFF48FB1, 0xFFFF5252};
    return list;
}

} // namespace velmora::overlay

namespace velmora {

namespace {

QVariant orUndefined(const std::optional<double> &value)
{
    return value ? QVariant(*value) : QVariant();
}

} // namespace

double OverlayRules::played(double positionMs, double durationMs) const
{
    return overlay::scrubFractions(positionMs, 0, durationMs).played;
}

double OverlayRules::loaded(double bufferedMs, double durationMs) const
{
    return overlay::scrubFractions(0, bufferedMs, durationMs).loaded;
}

QVariant OverlayRules::seekTarget(double fraction, double durationMs) const
{
    return orUndefined(overlay::seekTarget(fraction, durationMs));
}

QVariant OverlayRules::sliderChange(double min, double max, double step, double current, double proposed) const
{
    return orUndefined(overlay::sliderChange(min, max, step, current, proposed));
}

QVariant OverlayRules::sliderValueAt(double min, double max, double x, double width) const
{
    return orUndefined(overlay::sliderValueAt(min, max, x, width));
}

QVariantList OverlayRules::swatches() const
{
    QVariantList list;
    for (const quint32 argb : overlay::swatchColors())
        list << QVariantMap{{QStringLiteral("value"), double(argb)}, {QStringLiteral("color"), QColor::fromRgba(argb)}};
    return list;
}

} // namespace velmora
