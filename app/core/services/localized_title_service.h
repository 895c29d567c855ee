#pragma once

// Re-fetches the title and synopsis of saved titles (history, watchlist, playlist items)
// written under another metadata language, 8 requests at a time, and writes back only those
// two texts and the record's language, into the record as it is stored at that moment.
// One run at a time: a call for the language already being refreshed joins that run; a call
// for another language runs after it.

#include "core/api/api_client.h"
#include "core/storage/box_value.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace velmora {

class LocalizedTitleService : public QObject {
    Q_OBJECT
public:
    static constexpr int batchSize = 8;
    static constexpr std::chrono::milliseconds requestTimeout{10000};

    explicit LocalizedTitleService(std::shared_ptr<ApiClient> client, QObject *parent = nullptr);
    ~LocalizedTitleService() override;

    // How many saved titles were rewritten; 0 when none were or anything failed. Never fails.
    // The default language is readMetadataLocaleCode().
    QCoro::Task<int> refreshStaleTitles(std::optional<QString> locale = std::nullopt);

    // A record needs a refresh for `locale`: written under another language, a film or series.
    static bool isStale(const BoxValue &title, const QString &locale);
    static QString resolveType(const BoxValue &title);

    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
};

} // namespace velmora
