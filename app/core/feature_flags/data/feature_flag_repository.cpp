#include "core/feature_flags/data/feature_flag_repository.h"

#include "core/constants/api_constants.h"
#include "core/models/backend_list.h"
#include "core/storage/box.h"
#include "core/storage/secure_box_service.h"


namespace velmora {

namespace {

QList<FeatureFlagModel> readAll(const QJsonArray &features)
{
    return readRecords<FeatureFlagModel, FeatureFlagFormatError>(features, "feature flag");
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
        if (auto list = backendListOf(response.object(), QStringLiteral("features"))) {
            models = readAll(*list); // all of them before anything is stored
            features = std::move(list);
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
        const auto stored = readStoredList(QLatin1String(boxName), QString::fromLatin1(cacheKey));
        return stored ? readAll(*stored) : QList<FeatureFlagModel>{};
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
