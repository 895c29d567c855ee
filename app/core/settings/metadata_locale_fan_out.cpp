#include "core/settings/metadata_locale_fan_out.h"

namespace velmora {

namespace {

// Owns its copy of the targets: the screen that started it may be gone when it resumes.
QCoro::Task<int> fanOut(MetadataLocaleTargets targets, QString code)
{
    if (targets.refreshHome)
        targets.refreshHome(code);
    int rewritten = 0;
    try {
        if (targets.refreshTitles) {
            auto refreshing = targets.refreshTitles(code);
            rewritten = co_await std::move(refreshing);
        }
    } catch (const std::exception &) {
        rewritten = 0;
    }
    if (rewritten == 0)
        co_return 0;
    for (const auto &reload : {targets.updateContinueWatching, targets.reloadLibrary, targets.reloadWatchlist})
        if (reload)
            reload();
    co_return rewritten;
}

} // namespace

void MetadataLocaleFanOut::start(const QString &code) const { (void)fanOut(m_targets, code); }

QCoro::Task<int> MetadataLocaleFanOut::run(QString code) const { return fanOut(m_targets, code); }

} // namespace velmora
