#pragma once

// Fetches the backend's switches and keeps the last good list in feature_flags_box.

#include "core/api/api_client.h"
#include "core/feature_flags/data/feature_flag_model.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QList>

#include <memory>

namespace velmora {

class FeatureFlagRepository {
public:
    static constexpr const char *boxName = "feature_flags_box";
    static constexpr const char *cacheKey = "cached_features_list";

    // The registry gives it a client of its own (ApiClient::create()).
    explicit FeatureFlagRepository(std::shared_ptr<ApiClient> client);

    // The fresh list, or the stored one when anything goes wrong; never fails.
    QCoro::Task<QList<FeatureFlagModel>> fetchFeatureFlags();
    // The stored list; empty when nothing usable is stored or the box is not open.
    QList<FeatureFlagModel> getLocalCachedFlags() const;

private:
    // Stores the raw list; failures are ignored.
    QCoro::Task<> _saveFlagsLocally(QJsonArray features);
    std::shared_ptr<ApiClient> m_client;
};

} // namespace velmora
