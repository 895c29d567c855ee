#include "core/playback/hls_master_playlist.h"

#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace velmora {

namespace {

const QLatin1String mediaPrefix("#EXT-X-MEDIA:");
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

// One NAME=VALUE of a tag's attribute list; a quoted value without its quotes. The value's
// place in the line lets a rewrite replace it and leave the rest of the line as it was.
struct Attribute {
    QString name;
    QString value;
    qsizetype valueStart = 0;
    qsizetype valueLength = 0;
    bool quoted = false;

    QString written() const { return name + QLatin1Char('=') + (quoted ? u'"' + value + u'"' : value); }
};

// The attribute list after the tag's colon. Pairs are split at commas outside quotes, and
// playlists in the wild put spaces after the commas and the attributes in any order.
QList<Attribute> attributesOf(const QString &line)
{
    QList<Attribute> out;
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return out;
    const qsizetype size = line.size();
    qsizetype at = colon + 1;
    auto skipSpaces = [&] {
        while (at < size && line[at].isSpace())
            ++at;
    };
    while (at < size) {
        skipSpaces();
        const qsizetype equals = line.indexOf(QLatin1Char('='), at);
        const qsizetype comma = line.indexOf(QLatin1Char(','), at);
        if (equals < 0 || (comma >= 0 && comma < equals)) {
            // A bare word: no attribute; go on after its comma.
            if (comma < 0)
                break;
            at = comma + 1;
            continue;
        }
        Attribute attribute;
        attribute.name = line.mid(at, equals - at).trimmed();
        at = equals + 1;
        skipSpaces();
        if (at < size && line[at] == QLatin1Char('"')) {
            const qsizetype close = line.indexOf(QLatin1Char('"'), at + 1);
            const qsizetype stop = close < 0 ? size : close;
            attribute.quoted = true;
            attribute.valueStart = at + 1;
            attribute.valueLength = stop - at - 1;
            at = close < 0 ? size : close + 1;
        } else {
            const qsizetype stop = comma < 0 ? size : comma;
            qsizetype last = stop;
            while (last > at && line[last - 1].isSpace())
                --last;
            attribute.valueStart = at;
            attribute.valueLength = last - at;
            at = stop;
        }
        attribute.value = line.mid(attribute.valueStart, attribute.valueLength);
        out << attribute;
        const qsizetype next = line.indexOf(QLatin1Char(','), at);
        if (next < 0)
            break;
        at = next + 1;
    }
    return out;
}

std::optional<QString> valueOf(const QList<Attribute> &attributes, QLatin1String name)
{
    for (const Attribute &attribute : attributes)
        if (attribute.name == name)
            return attribute.value;
    return std::nullopt;
}

// The attributes whose values are addresses, per tag the player knows. Tags outside this
// list are copied as they are: their values' meaning is unknown.
struct UriAttribute {
    QLatin1String tag;
    QLatin1String name;
};
const UriAttribute uriAttributes[] = {
    {QLatin1String("#EXT-X-MEDIA:"), QLatin1String("URI")},
    {QLatin1String("#EXT-X-I-FRAME-STREAM-INF:"), QLatin1String("URI")},
    {QLatin1String("#EXT-X-SESSION-DATA:"), QLatin1String("URI")},
    {QLatin1String("#EXT-X-SESSION-KEY:"), QLatin1String("URI")},
    {QLatin1String("#EXT-X-KEY:"), QLatin1String("URI")},
    {QLatin1String("#EXT-X-MAP:"), QLatin1String("URI")},
    {QLatin1String("#EXT-X-PART:"), QLatin1String("URI")},
    {QLatin1String("#EXT-X-PRELOAD-HINT:"), QLatin1String("URI")},
    {QLatin1String("#EXT-X-RENDITION-REPORT:"), QLatin1String("URI")},
    {QLatin1String("#EXT-X-CONTENT-STEERING:"), QLatin1String("SERVER-URI")},
    {QLatin1String("#EXT-X-DATERANGE:"), QLatin1String("X-ASSET-URI")},
    {QLatin1String("#EXT-X-DATERANGE:"), QLatin1String("X-ASSET-LIST")},
};

bool holdsAddress(const QString &line, const QString &attribute)
{
    return std::any_of(std::begin(uriAttributes), std::end(uriAttributes), [&](const UriAttribute &known) {
        return known.name == attribute && line.startsWith(known.tag);
    });
}

// The tag line with each of its address attributes resolved against the master; addresses
// with a scheme of their own (https:, skd:, data:) stay as written.
QString withAbsoluteAddresses(QString line, const QList<Attribute> &attributes, const QString &masterUrl)
{
    // From the end, so that each replacement leaves the earlier positions as they were.
    for (auto it = attributes.crbegin(); it != attributes.crend(); ++it)
        if (holdsAddress(line, it->name))
            line.replace(it->valueStart, it->valueLength, HlsMasterPlaylist::absolute(it->value, masterUrl));
    return line;
}

bool isAudioRendition(const QString &line, const QList<Attribute> &attributes)
{
    return line.startsWith(mediaPrefix) && valueOf(attributes, QLatin1String("TYPE")) == QLatin1String("AUDIO");
}

QString variantLabel(const QList<Attribute> &attributes)
{
    if (const auto resolution = valueOf(attributes, QLatin1String("RESOLUTION"))) {
        const auto parts = resolution->split(QLatin1Char('x'));
        bool ok = false;
        const int height = parts.size() == 2 ? parts[1].toInt(&ok) : 0;
        if (ok && height > 0)
            return QString::number(height) + QLatin1Char('p');
    }
    if (const auto bandwidth = valueOf(attributes, QLatin1String("BANDWIDTH"))) {
        bool ok = false;
        const double bits = bandwidth->toDouble(&ok);
        if (ok && std::isfinite(bits))
            return QString::number(qint64(std::llround(bits / 1000.0))) + QLatin1Char('k');
    }
    return QStringLiteral("Variant");
}

// The audio line for the player: its attributes in their order with URI made absolute,
// DEFAULT and AUTOSELECT dropped and, when a rendition is selected, set for this one.
QString rewrittenAudioLine(const QList<Attribute> &attributes, const QString &masterUrl,
                           const std::optional<QString> &selectedAudio)
{
    QStringList kept;
    for (Attribute attribute : attributes) {
        if (attribute.name == QLatin1String("DEFAULT") || attribute.name == QLatin1String("AUTOSELECT"))
            continue;
        if (attribute.name == QLatin1String("URI"))
            attribute.value = HlsMasterPlaylist::absolute(attribute.value, masterUrl);
        kept << attribute.written();
    }
    if (selectedAudio) {
        const bool selected = valueOf(attributes, QLatin1String("NAME")) == *selectedAudio;
        kept << (selected ? QStringLiteral("DEFAULT=YES,AUTOSELECT=YES") : QStringLiteral("DEFAULT=NO,AUTOSELECT=NO"));
    }
    return mediaPrefix + kept.join(QLatin1Char(','));
}

} // namespace

std::optional<QString> HlsMasterPlaylist::attribute(const QString &line, const QString &name)
{
    for (const Attribute &attribute : attributesOf(line))
        if (attribute.name == name)
            return attribute.value;
    return std::nullopt;
}

QString HlsMasterPlaylist::absolute(const QString &uri, const QString &base)
{
    const QUrl address(uri);
    if (!address.isRelative())
        return uri;
    return QUrl(base).resolved(address).toString(QUrl::FullyEncoded);
}

HlsMasterInfo HlsMasterPlaylist::parse(const QString &text, const QString &masterUrl)
{
    HlsMasterInfo info;
    const QStringList all = lines(text);
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QString &line = all[i];
        if (line.startsWith(mediaPrefix)) {
            const QList<Attribute> attributes = attributesOf(line);
            const auto name = valueOf(attributes, QLatin1String("NAME"));
            if (!isAudioRendition(line, attributes) || !name)
                continue;
            HlsAudioRendition r;
            r.name = *name;
            r.language = valueOf(attributes, QLatin1String("LANGUAGE")).value_or(QStringLiteral("Unknown"));
            r.groupId = valueOf(attributes, QLatin1String("GROUP-ID")).value_or(QString());
            const auto uri = valueOf(attributes, QLatin1String("URI"));
            r.uri = uri ? absolute(*uri, masterUrl) : QString();
            r.isDefault = valueOf(attributes, QLatin1String("DEFAULT")) == QLatin1String("YES");
            if (r.isDefault && !info.selectedAudio)
                info.selectedAudio = r.name;
            info.audioRenditions << r;
        } else if (line.startsWith(streamPrefix)) {
            const QString label = variantLabel(attributesOf(line));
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
    const bool keepAllVariants = absolute(chosenUrl, masterUrl) == absolute(masterUrl, masterUrl);
    const QString chosen = absolute(chosenUrl, masterUrl);

    QStringList out;
    for (const QString &line : lines(text)) {
        if (line.startsWith(QLatin1Char('#'))) {
            const QList<Attribute> attributes = line.startsWith(QLatin1String("#EXT")) ? attributesOf(line)
                                                                                        : QList<Attribute>();
            out << (isAudioRendition(line, attributes) ? rewrittenAudioLine(attributes, masterUrl, selectedAudio)
                                                       : withAbsoluteAddresses(line, attributes, masterUrl));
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

std::optional<QString> HlsMasterPlaylist::played(const QString &text, const QString &masterUrl)
{
    const HlsMasterInfo info = parse(text, masterUrl);
    std::optional<QString> top;
    double topBandwidth = -1;
    int variants = 0;
    int subtitles = 0;
    const QStringList all = lines(text);
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all[i].startsWith(mediaPrefix) && valueOf(attributesOf(all[i]), QLatin1String("TYPE")) == QLatin1String("SUBTITLES"))
            ++subtitles;
        if (!all[i].startsWith(streamPrefix))
            continue;
        const double bandwidth = valueOf(attributesOf(all[i]), QLatin1String("BANDWIDTH")).value_or(QString()).toDouble();
        qsizetype j = i + 1;
        while (j < all.size() && all[j].startsWith(QLatin1Char('#')))
            ++j;
        if (j >= all.size())
            break;
        ++variants;
        if (bandwidth > topBandwidth) {
            topBandwidth = bandwidth;
            top = absolute(all[j], masterUrl);
        }
        i = j;
    }
    if (!top || (variants < 2 && info.audioRenditions.size() < 2 && subtitles == 0))
        return std::nullopt;
    const std::optional<QString> audio = info.audioRenditions.isEmpty()
        ? std::nullopt
        : std::optional(info.selectedAudio.value_or(info.audioRenditions.first().name));
    QStringList kept;
    for (const QString &line : lines(rewrite(text, masterUrl, *top, audio))) {
        if (line.startsWith(mediaPrefix)) {
            const QList<Attribute> attributes = attributesOf(line);
            const auto type = valueOf(attributes, QLatin1String("TYPE"));
            if (type == QLatin1String("SUBTITLES")
                || (type == QLatin1String("AUDIO") && valueOf(attributes, QLatin1String("NAME")) != audio))
                continue;
        }
        kept << line;
    }
    return kept.join(QLatin1Char('\n'));
}

} // namespace velmora
