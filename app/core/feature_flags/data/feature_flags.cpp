#include "core/feature_flags/data/feature_flags.h"

namespace velmora {

namespace {
std::optional<QHash<QString, bool>> &published()
{
    static std::optional<QHash<QString, bool>> flags;
    return flags;
}
} // namespace

void AppFeatureFlags::publish(std::optional<QHash<QString, bool>> flags) { published() = std::move(flags); }

std::optional<bool> AppFeatureFlags::value(const QString &key)
{
    const auto &flags = published();
    if (!flags)
        return std::nullopt;
    const auto it = flags->constFind(key);
    return it == flags->constEnd() ? std::nullopt : std::optional<bool>(*it);
}

bool isFeatureEnabled(const QString &key, bool defaultValue) { return AppFeatureFlags::value(key).value_or(defaultValue); }

} // namespace velmora
