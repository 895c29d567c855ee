#include "core/widgets/media_tiles.h"

#include <cmath>

namespace velmora {

namespace {
QString text(const QVariantMap &item, const char *key)
{
    const QVariant value = item.value(QLatin1String(key));
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}
} // namespace

QString MediaTiles::title(const QVariantMap &item) { return text(item, "title"); }

QString MediaTiles::ratingText(double voteAverage, double voteCount)
{
    if (!std::isfinite(voteAverage) || voteAverage < 0 || voteAverage > 10)
        return {};
    if (voteAverage == 0 && !(voteCount > 0))
        return {};
    return QString::number(voteAverage, 'f', 1);
}

QString MediaTiles::rating(const QVariantMap &item)
{
    if (isPerson(item))
        return {};
    return ratingText(item.value(QStringLiteral("vote_average")).toDouble(), item.value(QStringLiteral("vote_count")).toDouble());
}

QString MediaTiles::year(const QVariantMap &item)
{
    const QString date = text(item, "release_date");
    return date.size() < 4 ? QString() : date.left(4);
}

QString MediaTiles::caption(const QVariantMap &item)
{
    if (isPerson(item))
        return text(item, "overview");
    QStringList parts;
    for (const QString &part : {rating(item), year(item)})
        if (!part.isEmpty())
            parts << part;
    return parts.join(QStringLiteral(" • "));
}

bool MediaTiles::isPerson(const QVariantMap &item) { return text(item, "media_type") == u"person"; }

QString MediaTiles::detailsLocation(const QVariantMap &item)
{
    QString type = text(item, "media_type");
    if (type.isEmpty())
        type = QStringLiteral("movie");
    return QStringLiteral("/media/") + type + QLatin1Char('/') + QString::number(item.value(QStringLiteral("id")).toInt());
}

QString MediaTiles::imagePath(const QVariantMap &item, const QString &key)
{
    const QVariant value = item.value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

} // namespace velmora
