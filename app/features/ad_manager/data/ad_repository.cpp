#include "features/ad_manager/data/ad_repository.h"

#include "core/constants/api_constants.h"
#include "core/storage/box.h"

#include <QJsonDocument>

namespace velmora {

namespace {

QList<AdLinkModel> readAll(const QJsonArray &ads)
{
    QList<AdLinkModel> links;
    links.reserve(ads.size());
    for (const QJsonValue &item : ads) {
        if (!item.isObject())
            throw AdLinkFormatError("ad link: an item is not an object");
        links << AdLinkModel::fromJson(item.toObject());
    }
    return links;
}

QCoro::Task<> store(BoxPtr box, BoxValue value)
{
    try {
        co_await box->put(QString::fromLatin1(AdRepository::cacheKey), value);
    } catch (...) {
    }
}

} // namespace

AdRepository::AdRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<QList<AdLinkModel>> AdRepository::fetchAdLinks()
{
    auto client = m_client; // the frame keeps the client; the repository lives for the process
    std::optional<QJsonArray> ads;
    QList<AdLinkModel> links;
    try {
        RequestOptions options;
        options.cache = CacheOptions::standard(maxStale);
        const QString url = ApiConstants::backendUrl() + QStringLiteral("/api/app/ad-links");
        auto request = client->get(url, options);
        const ApiResponse response = co_await std::move(request);
        const QJsonObject body = response.object();
        const QJsonValue list = body.value(QStringLiteral("ads"));
        if (body.value(QStringLiteral("success")) == QJsonValue(true) && list.isArray()) {
            links = readAll(list.toArray()); // every element read before anything is saved
            ads = list.toArray();
        }
    } catch (...) {
        ads.reset();
    }
    if (!ads)
        co_return getLocalCachedAds();
    _saveAdsLocally(*ads);
    co_return links;
}

QList<AdLinkModel> AdRepository::getLocalCachedAds() const
{
    try {
        const BoxPtr box = BoxStore::box(QLatin1String(boxName));
        if (!box)
            return {};
        const BoxValue stored = box->get(QString::fromLatin1(cacheKey));
        if (stored.isNull())
            return {};
        // A deep copy through JSON text, so only what JSON can hold is read.
        const QByteArray text = QJsonDocument(QJsonArray{stored.toJson()}).toJson(QJsonDocument::Compact);
        const QJsonArray wrapped = QJsonDocument::fromJson(text).array();
        if (wrapped.size() != 1 || !wrapped.first().isArray())
            return {};
        return readAll(wrapped.first().toArray());
    } catch (...) {
        return {};
    }
}

void AdRepository::_saveAdsLocally(const QJsonArray &ads) const
{
    try {
        if (BoxPtr box = BoxStore::box(QLatin1String(boxName)))
            store(box, BoxValue::fromJson(ads)); // not awaited; the write runs on its own
    } catch (...) {
    }
}

} // namespace velmora
