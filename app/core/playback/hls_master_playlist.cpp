#include "core/playback/hls_master_playlist.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

#include <cmath>

namespace velmora {

namespace {

const QLatin1String audioPrefix("#EXT-X-MEDIA:TYPE=AUDIO");
const QLatin1String streamPrefix("#EXT-X-STREAM-INF:");

QStringList lines(const QString &text)
{
    QStringList out;
    for (const auto &raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (!line.isEmpty())
            out << line;
    }
    return out;
}

std::optional<QString> plainAttribute(const QString &line, const QString &name)
{
    const QRegularExpression re(QStringLiteral("(?:^|[:,])%1=([^,]*)").arg(QRegularExpression::escape(name)));
    const auto m = re.match(line);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1);
}

QString variantLabel(const QString &line)
{
    if (const auto resolution = plainAttribute(line, QStringLiteral("RESOLUTION"))) {
        const auto parts = resolution->split(QLatin1Char('x'));
        bool ok = false;
        const int height = parts.size() == 2 ? parts[1].toInt(&ok) : 0;
        if (ok && height > 0)
            return QString::number(height) + QLatin1Char('p');
    }
    if (const auto bandwidth = plainAttribute(line, QStringLiteral("BANDWIDTH"))) {
        bool ok = false;
        const double bits = bandwidth->toDouble(&ok);
        if (ok && std::isfinite(bits))
            return QString::number(qint64(std::llround(bits / 1000.0))) + QLatin1Char('k');
    }
    return QStringLiteral("Variant");
}

} // namespace

std::optional<QString> HlsMasterPlaylist::quotedAttribute(const QString &line, const QString &name)
{
    const QRegularExpression re(QStringLiteral("(?:^|[:,])%1=\"([^\"]*)\"").arg(QRegularExpression::escape(name)));
    const auto m = re.match(line);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1);
}

QString HlsMasterPlaylist::absolute(const QString &uri, const QString &base)
{
    if (uri.startsWith(QLatin1String("http")))
        return uri;
    return QUrl(base).resolved(QUrl(uri)).toString();
}

HlsMasterInfo HlsMasterPlaylist::parse(const QString &text, const QString &masterUrl)
{
    HlsMasterInfo info;
    const QStringList all = lines(text);
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QString &line = all[i];
        if (line.startsWith(audioPrefix)) {
            const auto name = quotedAttribute(line, QStringLiteral("NAME"));
            if (!name)
                continue;
            HlsAudioRendition r;
            r.name = *name;
            r.language = quotedAttribute(line, QStringLiteral("LANGUAGE")).value_or(QStringLiteral("Unknown"));
            r.groupId = quotedAttribute(line, QStringLiteral("GROUP-ID")).value_or(QString());
            const auto uri = quotedAttribute(line, QStringLiteral("URI"));
            r.uri = uri ? absolute(*uri, masterUrl) : QString();
            r.isDefault = plainAttribute(line, QStringLiteral("DEFAULT")).value_or(QString()) == QLatin1String("YES");
            if (r.isDefault && !info.selectedAudio)
                info.selectedAudio = r.name;
            info.audioRenditions << r;
        } else if (line.startsWith(streamPrefix)) {
            const QString label = variantLabel(line);
            qsizetype j = i + 1;
            while (j < all.size() && all[j].startsWith(QLatin1Char('#')))
                ++j;
            if (j >= all.size())
                break; // a variant without an address ends the playlist
            const QString url = absolute(all[j], masterUrl);
            bool replaced = false;
            for (auto &v : info.variants) {
                if (v.label == label) {
                    v.url = url;
                    replaced = true;
                    break;
                }
            }
            if (!replaced)
                info.variants << HlsVariant{label, url};
            i = j;
        }
    }
    return info;
}

QString HlsMasterPlaylist::rewrite(const QString &text, const QString &masterUrl, const QString &chosenUrl,
                                   const std::optional<QString> &selectedAudio)
{
    static const QRegularExpression defaultAttributes(QStringLiteral(",(?:DEFAULT|AUTOSELECT)=[^,]*"));
    static const QRegularExpression uriAttribute(QStringLiteral("URI=\"([^\"]*)\""));
    const bool keepAllVariants = absolute(chosenUrl, masterUrl) == absolute(masterUrl, masterUrl);
    const QString chosen = absolute(chosenUrl, masterUrl);

    QStringList out;
    for (QString line : lines(text)) {
        if (line.startsWith(QLatin1Char('#'))) {
            if (line.startsWith(audioPrefix)) {
                line.remove(defaultAttributes);
                if (selectedAudio) {
                    const bool selected = line.contains(QStringLiteral("NAME=\"%1\"").arg(*selectedAudio));
                    line += selected ? QStringLiteral(",DEFAULT=YES,AUTOSELECT=YES")
                                     : QStringLiteral(",DEFAULT=NO,AUTOSELECT=NO");
                }
            }
            const auto m = uriAttribute.match(line);
            if (m.hasMatch() && !m.captured(1).startsWith(QLatin1String("http")))
                line.replace(m.capturedStart(1), m.capturedLength(1), absolute(m.captured(1), masterUrl));
            out << line;
            continue;
        }
        const QString address = absolute(line, masterUrl);
        if (!keepAllVariants && address != chosen) {
            // The variant's tag goes with it, also when plain comments stand between them;
            // a tag left behind would adopt the next variant's address.
            for (qsizetype k = out.size() - 1; k >= 0; --k) {
                if (out[k].startsWith(streamPrefix)) {
                    out.removeAt(k);
                    break;
                }
                if (out[k].startsWith(QLatin1String("#EXT")))
                    break;
            }
            continue;
        }
        out << address;
    }
    return out.join(QLatin1Char('\n'));
}

} // namespace velmora
