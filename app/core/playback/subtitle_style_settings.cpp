#include "core/playback/subtitle_style_settings.h"

#include <algorithm>
#include <cmath>

namespace velmora {

SubtitleStyleSettings SubtitleStyleSettings::platformDefault(bool isTv)
{
    SubtitleStyleSettings s;
    s.fontSize = isTv ? 20 : 15;
    s.bottomOffset = isTv ? 70 : 40;
    return s;
}

namespace {
double clampReal(double value, double low, double high)
{
    if (std::isnan(value))
        return low;
    return std::clamp(value, low, high);
}
} // namespace

SubtitleStyleSettings SubtitleStyleSettings::copyWith(const Changes &changes) const
{
    SubtitleStyleSettings s = *this;
    if (changes.fontSize)
        s.fontSize = clampReal(*changes.fontSize, 12, 32);
    if (changes.bottomOffset)
        s.bottomOffset = clampReal(*changes.bottomOffset, 8, 240);
    if (changes.colorValue)
        s.colorValue = *changes.colorValue;
    if (changes.backgroundOpacity)
        s.backgroundOpacity = clampReal(*changes.backgroundOpacity, 0, 1);
    if (changes.offsetMs)
        s.offsetMs = std::clamp(*changes.offsetMs, -60000, 60000);
    return s;
}

QString SubtitleStyleSettings::formatOffset() const
{
    const int seconds = offsetMs / 1000; // C++ division truncates toward zero
    return (seconds >= 1 ? QStringLiteral("+") : QString()) + QString::number(seconds) + QLatin1Char('s');
}

QCoro::Task<SubtitleStyleSettings> SubtitleStyleSettings::load(bool isTv, PlaybackBoxOpener opener)
{
    const SubtitleStyleSettings fallback = platformDefault(isTv);
    if (!opener)
        opener = encryptedPlaybackBox(QString::fromLatin1(boxName));
    try {
        BoxPtr box = co_await opener();
        if (!box)
            co_return fallback;
        const BoxValue stored = box->get(QString::fromLatin1(storageKey));
        if (!stored.isMap())
            co_return fallback;
        SubtitleStyleSettings s = fallback;
        const auto number = [&](const char *key, double current) {
            const BoxValue v = stored.value(QString::fromLatin1(key));
            return v.isNumber() ? v.toDouble() : current;
        };
        s.fontSize = number("fontSize", s.fontSize);
        s.bottomOffset = number("bottomOffset", s.bottomOffset);
        s.colorValue = quint32(qint64(number("colorValue", s.colorValue)));
        s.backgroundOpacity = number("backgroundOpacity", s.backgroundOpacity);
        s.offsetMs = int(number("offsetMs", s.offsetMs));
        co_return s;
    } catch (const std::exception &) {
        co_return fallback;
    }
}

QCoro::Task<> SubtitleStyleSettings::save(PlaybackBoxOpener opener) const
{
    if (!opener)
        opener = encryptedPlaybackBox(QString::fromLatin1(boxName));
    const BoxMap record{
        {QStringLiteral("fontSize"), fontSize},
        {QStringLiteral("bottomOffset"), bottomOffset},
        {QStringLiteral("colorValue"), qint64(colorValue)},
        {QStringLiteral("backgroundOpacity"), backgroundOpacity},
        {QStringLiteral("offsetMs"), offsetMs},
    };
    try {
        BoxPtr box = co_await opener();
        if (box)
            co_await box->put(QString::fromLatin1(storageKey), record);
    } catch (const std::exception &) {
    }
}

} // namespace velmora
