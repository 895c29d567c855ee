#pragma once

// What the title cards show and open, read from a title's record in its JSON form (the
// `record` role of the title lists, also the argument of the details route).

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace velmora {

class MediaTiles : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // The title, or "" when absent.
    Q_INVOKABLE static QString title(const QVariantMap &item);
    // The vote average with one decimal.
    Q_INVOKABLE static QString rating(const QVariantMap &item);
    // The first four characters of the release date, or "" when it is shorter.
    Q_INVOKABLE static QString year(const QVariantMap &item);
    // The line under a poster: the rating, " • " and the year (" • " alone without a date).
    Q_INVOKABLE static QString caption(const QVariantMap &item);
    // The line under a saved title's poster: the rating, then " • " and the year only when known.
    Q_INVOKABLE static QString savedCaption(const QVariantMap &item);
    // "/media/" + media type + "/" + id: the details route of the title.
    Q_INVOKABLE static QString detailsLocation(const QVariantMap &item);
    // The TMDB image path under that key ("poster_path", "backdrop_path"), or "".
    Q_INVOKABLE static QString imagePath(const QVariantMap &item, const QString &key);
};

} // namespace velmora
