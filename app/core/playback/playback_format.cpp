#include "core/playback/playback_format.h"

#include "core/playback/subtitle_style_settings.h"

namespace velmora {

QString formatClock(qint64 milliseconds)
{
    const qint64 total = std::max<qint64>(0, milliseconds) / 1000;
    const qint64 hours = total / 3600;
    const qint64 minutes = (total / 60) % 60;
    const qint64 seconds = total % 60;
    const QString mmss = QStringLiteral("%1:%2").arg(minutes, 2, 10, QLatin1Char('0')).arg(seconds, 2, 10, QLatin1Char('0'));
    return hours > 0 ? QString::number(hours) + QLatin1Char(':') + mmss : mmss;
}

QString PlaybackFormat::formatOffset(int offsetMs) const
{
    SubtitleStyleSettings s;
    s.offsetMs = offsetMs;
    return s.formatOffset();
}

} // namespace velmora
