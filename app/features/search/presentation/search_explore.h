#pragma once

// What the search screens offer besides results, and where their taps lead: the eight explore
// genres, the streaming platforms, the labels of a result card, and the route of a result, a
// genre or a platform.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace velmora {

class SearchExplore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // The explore genres in order: {id, name, icon, colors: [from, to]}, named in the interface
    // language (`language` is the current code: bindings read the table again when it changes).
    Q_INVOKABLE static QVariantList genres(const QString &language);
    // The streaming platforms' names, in table order; each is also its grid's id.
    Q_INVOKABLE static QStringList platforms();
    // The badge of a result: "TV Series", "Collection" or "Movie" in the interface language.
    Q_INVOKABLE static QString mediaTypeLabel(const QString &mediaType, const QString &language);

    // Where a result leads: a person's page with their name and photo address ({"name",
    // "profileUrl"}, the address null without a photo), else the title's details page with its
    // record; "" and nothing for what is no result.
    Q_INVOKABLE static QString resultPath(const QVariantMap &record);
    Q_INVOKABLE static QVariant resultExtra(const QVariantMap &record);
    // A genre's grid and a platform's grid; both take {"title": the name shown} along.
    Q_INVOKABLE static QString genrePath(int id);
    Q_INVOKABLE static QString platformPath(const QString &name);
    Q_INVOKABLE static QVariantMap gridExtra(const QString &name);
};

} // namespace velmora
