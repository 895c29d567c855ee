#include "core/video/player_engine.h"

#include <QVariant>

namespace velmora {

bool PlayerEngine::isAllowedHeader(const QByteArray &name, const QByteArray &value)
{
    if (name.isEmpty() || name.size() > 256 || value.size() > 8192)
        return false;
    static const QByteArray tokenExtras("!#$%&'*+-.^_`|~");
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || tokenExtras.contains(c);
        if (!ok)
            return false;
    }
    if (name.compare("host", Qt::CaseInsensitive) == 0)
        return false;
    for (const char c : value)
        if (c == '\r' || c == '\n' || c == '\0')
            return false;
    return true;
}

QVariantList PlayerEngine::trackList(const QString &type) const
{
    QVariantList out;
    for (const auto &t : tracks())
        if (t.type == type)
            out << QVariant::fromValue(t);
    return out;
}

} // namespace velmora
