#include "features/feature_flag/data/feature_flag_repository.h"

#include "core/constants/api_constants.h"
#include "core/storage/box.h"
#include "core/storage/secure_box_service.h"

#include <QJsonDocument>

namespace velmora {

namespace {

QList<FeatureFlagModel> readAll(const QJsonArray &features)
{
    QList<FeatureFlagModel> models;
    models.reserve(features.size());
    for (const QJsonValue &item : features) {
        if (!item.isObject())
            throw FeatureFlagFormatError("feature flag: an item is not an object");
        models << FeatureFlagModel::fromJson(item.toObject());
    }
    return models;
}

// The box when start-up has opened it, else opened now; null when that fails.
QCoro::Task<BoxPtr> takeBox()
{
    if (BoxPtr box = BoxStore::box(QLatin1String(FeatureFlagRepository::boxName)))
        co_return box;
    try {
        co_return co_await SecureBoxService::openEncryptedBox(QLatin1String(FeatureFlagRepository::boxName));
    } catch (...) {
        co_return BoxPtr{};
    }
}

} // namespace

FeatureFlagRepository::FeatureFlagRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<QList<FeatureFlagModel>> FeatureFlagRepository::fetchFeatureFlags()
{
    // The repository is a long-lived service object; the client is held by the frame too.
    auto client = m_client;
    std::optional<QJsonArray> features;
    QList<FeatureFlagModel> models;
    try {
        RequestOptions options;
        options.cache = CacheOptions::standard(std::nullopt); // no staleness limit, no answer on failure
        const QString url = ApiConstants::backendUrl() + QStringLiteral("/api/app/feature-flags");
        auto request = client->get(url, options);
        const ApiResponse response = co_await std::move(request);
        const QJsonObject body = response.object();
        const QJsonValue list = body.value(QStringLiteral("features"));
        if (body.value(QStringLiteral("success")) == QJsonValue(true) && list.isArray()) {
            models = readAll(list.toArray()); // all of them before anything is stored
            features = list.toArray();
        }
    } catch (...) {
        features.reset();
    }
    if (!features)
        co_return getLocalCachedFlags();
    co_await _saveFlagsLocally(*features);
    co_return models;
}

QList<FeatureFlagModel> FeatureFlagRepository::getLocalCachedFlags() const
{
    try {
        const BoxPtr box = BoxStore::box(QLatin1String(boxName));
        if (!box)
            return {};
        const BoxValue stored = box->get(QString::fromLatin1(cacheKey));
        if (stored.isNull())
            return {};
        // Through JSON and back, so only what JSON can hold is read.
        const QJsonValue json = stored.toJson();
        const QByteArray text = QJsonDocument(QJsonArray{json}).toJson(QJsonDocument::Compact);
        const QJsonArray wrapped = QJsonDocument::fromJson(text).array();
        if (wrapped.size() != 1 || !wrapped.first().isArray())
            return {};
        return readAll(wrapped.first().toArray());
    } catch (...) {
        return {};
    }
}

QCoro::Task<> FeatureFlagRepository::_saveFlagsLocally(QJsonArray features)
{
    try {
        if (BoxPtr box = co_await takeBox())
            co_await box->put(QString::fromLatin1(cacheKey), BoxValue::fromJson(features));
    } catch (...) {
    }
}

} // namespace velmora
