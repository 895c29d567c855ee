#pragma once

// The one image provider of the application ("image://velmora/..."): posters, backdrops,
// profiles and stills load asynchronously through the disk cache (ImageCache) and are decoded
// at the size they are drawn. QML asks Images.source() for an image's address, which also
// installs the provider in that engine.

#include <QObject>
#include <QQuickAsyncImageProvider>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace velmora {

class ImageProvider : public QQuickAsyncImageProvider {
public:
    static constexpr const char *providerName = "velmora";

    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;

    // The provider's address of an image to fetch, with its corners rounded by that many
    // pixels of the decoded image (0: square).
    static QUrl addressOf(const QUrl &fetched, int cornerRadius = 0);
    // What a provider id asks for; an empty address for anything else.
    struct Request {
        QString address;
        int cornerRadius = 0;
    };
    static Request requestIn(const QString &id);
    static void installIn(QQmlEngine *engine);
};

class Images : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static Images *create(QQmlEngine *engine, QJSEngine *);

    // The address for an Image of a TMDB image path or an https address at a TMDB size
    // ("w500", "original"; "" keeps a full address's own size), its corners rounded by
    // `cornerRadius` pixels of the decoded image; an empty address when the source may not be
    // fetched. Give the Image both sides of its sourceSize to have it cut to that shape.
    Q_INVOKABLE QUrl source(const QString &pathOrUrl, const QString &size = {}, int cornerRadius = 0) const;
    // The disk cache, for the storage settings.
    Q_INVOKABLE double cacheSize() const;
    Q_INVOKABLE double clearCache() const;

private:
    // Made only through create(), which installs the provider (a public constructor would be
    // used instead of it).
    Images() = default;
};

} // namespace velmora
