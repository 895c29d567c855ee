#include "core/widgets/media_tiles.h"

namespace velmora {

namespace {
QString text(const QVariantMap &item, const char *key)
{
    const QVariant value = item.value(QLatin1String(key));
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}
} // namespace

QString MediaTiles::title(const QVariantMap &item) { return text(item, "title"); }

QString MediaTiles::rating(const QVariantMap &item)
{
    return QString::number(item.value(QStringLiteral("vote_average")).toDouble(), 'f', 1);
}

QString MediaTiles::year(const QVariantMap &item)
{
    const QString date = text(item, "release_date");
    return date.size() < 4 ? QString() : date.left(4);
}

QString MediaTiles::caption(const QVariantMap &item) { return rating(item) + QStringLiteral(" • ") + year(item); }

QString MediaTiles::savedCaption(const QVariantMap &item)
{
    const QString known = year(item);
    return known.isEmpty() ? rating(item) : rating(item) + QStringLiteral(" • ") + known;
}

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
