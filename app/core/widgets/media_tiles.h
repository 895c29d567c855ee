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
    // A vote average with one decimal; "" when no vote gave it (0 from no votes) or when it is
    // outside 0-10 or no number.
    static QString ratingText(double voteAverage, double voteCount);
    // The title's rating as above; "" for a person.
    Q_INVOKABLE static QString rating(const QVariantMap &item);
    // The first four characters of the release date, or "" when it is shorter.
    Q_INVOKABLE static QString year(const QVariantMap &item);
    // The line under a poster: a person's department; else the rating and the year, each only
    // when known, with " • " between them.
    Q_INVOKABLE static QString caption(const QVariantMap &item);
    // A person's record (search results), whose poster is the profile picture.
    Q_INVOKABLE static bool isPerson(const QVariantMap &item);
    // "/media/" + media type + "/" + id: the details route of the title.
    Q_INVOKABLE static QString detailsLocation(const QVariantMap &item);
    // The TMDB image path under that key ("poster_path", "backdrop_path"), or "".
    Q_INVOKABLE static QString imagePath(const QVariantMap &item, const QString &key);
};

} // namespace velmora
