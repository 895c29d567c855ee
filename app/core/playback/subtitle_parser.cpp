#include "core/playback/subtitle_parser.h"

#include <QRegularExpression>
#include <QStringConverter>
#include <QStringDecoder>

#include <optional>

namespace velmora {

namespace {

// An SRT cue number standing right before the next timing line (a file without blank lines).
bool isCueNumber(const QString &line)
{
    if (line.isEmpty())
        return false;
    for (const QChar c : line)
        if (!c.isDigit())
            return false;
    return true;
}

} // namespace

QList<SubtitleCue> parseSubtitleFile(const QString &input)
{
    static const QRegularExpression timing(QStringLiteral(
        "(?:(\\d{1,2}):)?(\\d{2}):(\\d{2})[,.](\\d{3})\\s*-->\\s*(?:(\\d{1,2}):)?(\\d{2}):(\\d{2})[,.](\\d{3})"));
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));

    // CR, LF and CR LF each end a line, so an LF followed by a lone CR leaves a blank line.
    QString text = input;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));

    QList<SubtitleCue> cues;
    std::optional<SubtitleCue> cue;   // the cue whose text lines are being read
    QStringList kept;
    auto finish = [&] {
        if (cue && !kept.isEmpty()) {
            cue->text = kept.join(QLatin1Char('\n'));
            cues << *cue;
        }
        cue.reset();
        kept.clear();
    };
    // Every timing line starts a cue, blank line or not, so that cues written one after the
    // other are all kept and no timing line is ever shown as text. Lines outside a cue (a
    // header, a NOTE, a cue identifier, a block whose timing does not read) are dropped.
    // A line with an arrow is a timing line even when its times do not read: it ends the cue
    // before it, and an unreadable one is skipped with the lines after it up to a blank line.
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        if (raw.contains(QLatin1String("-->"))) {
            if (!kept.isEmpty() && isCueNumber(kept.last()))
                kept.removeLast();
            finish();
            const QRegularExpressionMatch match = timing.match(raw);
            if (!match.hasMatch())
                continue;
            const auto at = [&](int group) { return match.captured(group).toLongLong(); };
            cue = SubtitleCue{at(1) * 3600000 + at(2) * 60000 + at(3) * 1000 + at(4),
                              at(5) * 3600000 + at(6) * 60000 + at(7) * 1000 + at(8), QString()};
            continue;
        }
        if (raw.trimmed().isEmpty()) {
            finish();
            continue;
        }
        if (!cue)
            continue;
        QString line = raw;
        line.remove(tag);
        line = line.trimmed();
        if (!line.isEmpty())
            kept << line;
    }
    finish();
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
    // A byte-order mark names UTF-16 or UTF-32 (either byte order); the decoder drops it.
    const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(bytes);
    if (marked && *marked != QStringConverter::Utf8)
        return QStringDecoder(*marked).decode(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

} // namespace velmora
