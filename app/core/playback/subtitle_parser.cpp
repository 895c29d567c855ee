#include "core/playback/subtitle_parser.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace velmora {

QList<SubtitleCue> parseSubtitleFile(const QString &input)
{
    static const QRegularExpression timing(QStringLiteral(
        "(?:(\\d{1,2}):)?(\\d{2}):(\\d{2})[,.](\\d{3})\\s*-->\\s*(?:(\\d{1,2}):)?(\\d{2}):(\\d{2})[,.](\\d{3})"));
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));

    QString text = input;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));

    QList<SubtitleCue> cues;
    const auto blocks = text.split(QLatin1String("\n\n"));
    for (const auto &block : blocks) {
        const auto lines = block.split(QLatin1Char('\n'));
        qsizetype timingLine = -1;
        QRegularExpressionMatch match;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            match = timing.match(lines[i]);
            if (match.hasMatch()) {
                timingLine = i;
                break;
            }
        }
        if (timingLine < 0)
            continue;
        const auto at = [&](int group) { return match.captured(group).toLongLong(); };
        SubtitleCue cue;
        cue.start = at(1) * 3600000 + at(2) * 60000 + at(3) * 1000 + at(4);
        cue.end = at(5) * 3600000 + at(6) * 60000 + at(7) * 1000 + at(8);
        QStringList kept;
        for (qsizetype i = timingLine + 1; i < lines.size(); ++i) {
            QString line = lines[i];
            line.remove(tag);
            line = line.trimmed();
            if (!line.isEmpty())
                kept << line;
        }
        if (kept.isEmpty())
            continue;
        cue.text = kept.join(QLatin1Char('\n'));
        cues << cue;
    }
    return cues;
}

QString subtitleTextAt(const QList<SubtitleCue> &cues, qint64 positionMs, int offsetMs)
{
    const qint64 t = positionMs - offsetMs;
    for (const auto &cue : cues)
        if (cue.start <= t && t <= cue.end)
            return cue.text;
    return QString();
}

QString decodeSubtitleBytes(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

} // namespace velmora
