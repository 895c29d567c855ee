#include "core/widgets/image_provider.h"

#include "core/constants/dot_env.h"
#include "core/widgets/image_cache.h"
#include "core/widgets/image_source.h"

#include <QBuffer>
#include <QImageReader>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QQmlEngine>
#include <QQuickTextureFactory>
#include <QRunnable>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>

namespace velmora {

namespace {

QImage rounded(QImage image, double radius)
{
    if (radius <= 0 || image.isNull())
        return image;
    QImage out(image.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(image.size())), radius, radius);
    painter.setClipPath(path);
    painter.drawImage(0, 0, image);
    return out;
}

// Reads the image scaled down to the requested size (never up); a zero side keeps the aspect.
// Both sides given: scaled to cover them and cut to them, centred.
QImage decode(const ImageBytes &bytes, const QSize &requested, int cornerRadius, QString *error)
{
    QBuffer buffer;
    QImageReader reader;
    if (!bytes.filePath.isEmpty()) {
        reader.setFileName(bytes.filePath);
    } else {
        buffer.setData(bytes.data);
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
    }
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (full.isValid() && (requested.width() > 0 || requested.height() > 0)) {
        const double sx = requested.width() > 0 ? double(requested.width()) / full.width() : 0;
        const double sy = requested.height() > 0 ? double(requested.height()) / full.height() : 0;
        const double factor = std::min(1.0, std::max(sx, sy));
        const QSize scaled(std::max(1, qRound(full.width() * factor)), std::max(1, qRound(full.height() * factor)));
        if (factor < 1)
            reader.setScaledSize(scaled);
        if (requested.width() > 0 && requested.height() > 0) {
            // What is left of the requested shape after scaling (less when the image is smaller).
            const QSize cut(std::min(scaled.width(), qRound(requested.width() * factor / std::max(sx, sy))),
                            std::min(scaled.height(), qRound(requested.height() * factor / std::max(sx, sy))));
            reader.setScaledClipRect(QRect(QPoint((scaled.width() - cut.width()) / 2, (scaled.height() - cut.height()) / 2), cut));
        }
    }
    QImage image = reader.read();
    if (image.isNull()) {
        *error = reader.errorString();
        return image;
    }
    // The radius was given for the requested width; a smaller image gets a smaller one.
    const double radiusScale = requested.width() > 0 ? double(image.width()) / requested.width() : 1.0;
    return rounded(std::move(image), cornerRadius * std::min(1.0, radiusScale));
}

// What a response and its work share: the work may finish after the response is gone.
struct Delivery {
    QMutex mutex;
    QQuickImageResponse *owner = nullptr;
    QImage image;
    QString error;
    std::atomic<bool> cancelled = false;
    std::atomic<quint64> ticket = 0;
};

class CachedImageResponse : public QQuickImageResponse {
public:
    CachedImageResponse(const QString &address, const QSize &requested, int cornerRadius) : m_delivery(std::make_shared<Delivery>())
    {
        m_delivery->owner = this;
        auto delivery = m_delivery;
        // The cache works on its own thread, whichever thread asks (the image loader's).
        QMetaObject::invokeMethod(&ImageCache::instance(), [delivery, address, requested, cornerRadius] {
            if (delivery->cancelled)
                return;
            // Only what the resolver allows, whoever built the address (nothing before the
            // configuration is loaded: an exception must not leave this thread's event loop).
            std::optional<QUrl> url;
            try {
                url = ImageSource::resolve(address, {});
            } catch (const DotEnvError &) {
            }
            if (!url) {
                finish(delivery, {}, QStringLiteral("image address refused"));
                return;
            }
            delivery->ticket = ImageCache::instance().fetch(*url, [delivery, requested, cornerRadius](const ImageBytes &bytes) {
                if (!bytes.error.isEmpty()) {
                    finish(delivery, {}, bytes.error);
                    return;
                }
                // Decoding runs in the worker pool, as the toolkit's own images do.
                QThreadPool::globalInstance()->start([delivery, bytes, requested, cornerRadius] {
                    if (delivery->cancelled)
                        return;
                    QString error;
                    QImage image = decode(bytes, requested, cornerRadius, &error);
                    finish(delivery, std::move(image), error);
                });
            });
        }, Qt::QueuedConnection);
    }

    ~CachedImageResponse() override
    {
        QMutexLocker lock(&m_delivery->mutex);
        m_delivery->owner = nullptr;
    }

    QQuickTextureFactory *textureFactory() const override
    {
        QMutexLocker lock(&m_delivery->mutex);
        return QQuickTextureFactory::textureFactoryForImage(m_delivery->image);
    }

    QString errorString() const override
    {
        QMutexLocker lock(&m_delivery->mutex);
        return m_delivery->error;
    }

    void cancel() override
    {
        m_delivery->cancelled = true;
        auto delivery = m_delivery;
        QMetaObject::invokeMethod(&ImageCache::instance(), [delivery] {
            if (delivery->ticket)
                ImageCache::instance().cancel(delivery->ticket);
        }, Qt::QueuedConnection);
    }

private:
    static void finish(const std::shared_ptr<Delivery> &delivery, QImage image, const QString &error)
    {
        QMutexLocker lock(&delivery->mutex);
        delivery->image = std::move(image);
        delivery->error = error.isEmpty() && delivery->image.isNull() ? QStringLiteral("no image") : error;
        if (delivery->owner)
            Q_EMIT delivery->owner->finished();
    }

    std::shared_ptr<Delivery> m_delivery;
};

} // namespace

QQuickImageResponse *ImageProvider::requestImageResponse(const QString &id, const QSize &requestedSize)
{
    const Request request = requestIn(id);
    return new CachedImageResponse(request.address, requestedSize, request.cornerRadius);
}

// "image://velmora/<address in base64url>[/r<corner radius>]"
QUrl ImageProvider::addressOf(const QUrl &fetched, int cornerRadius)
{
    const QByteArray id = fetched.toEncoded().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    QString address = QStringLiteral("image://%1/%2").arg(QLatin1String(providerName), QString::fromLatin1(id));
    if (cornerRadius > 0)
        address += QStringLiteral("/r%1").arg(cornerRadius);
    return QUrl(address);
}

ImageProvider::Request ImageProvider::requestIn(const QString &id)
{
    const QStringList parts = id.split(QLatin1Char('/'));
    const auto decoded = QByteArray::fromBase64Encoding(parts.first().toLatin1(), QByteArray::Base64UrlEncoding
                                                                                     | QByteArray::AbortOnBase64DecodingErrors);
    Request request;
    if (decoded)
        request.address = QString::fromUtf8(*decoded);
    if (parts.size() > 1 && parts.at(1).startsWith(QLatin1Char('r')))
        request.cornerRadius = std::clamp(parts.at(1).mid(1).toInt(), 0, 512);
    return request;
}

void ImageProvider::installIn(QQmlEngine *engine)
{
    if (engine && !engine->imageProvider(QLatin1String(providerName)))
        engine->addImageProvider(QLatin1String(providerName), new ImageProvider);
}

Images *Images::create(QQmlEngine *engine, QJSEngine *)
{
    ImageProvider::installIn(engine);
    return new Images;
}

QUrl Images::source(const QString &pathOrUrl, const QString &size, int cornerRadius) const
{
    const auto url = ImageSource::resolve(pathOrUrl, size);
    return url ? ImageProvider::addressOf(*url, cornerRadius) : QUrl();
}

double Images::cacheSize() const { return double(ImageCache::instance().sizeOnDisk()); }
double Images::clearCache() const { return double(ImageCache::instance().clear()); }

} // namespace velmora
