#pragma once

// TMDB's multi search: pages 1 and 2 in the metadata language and in English at once,
// filtered to what can be shown, people turned into media records, merged without repeats.

#include "core/api/api_client.h"
#include "core/models/media_list_model.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <stdexcept>

namespace velmora {

// Every language's requests failed in transport: nothing was searched at all.
class SearchUnavailableError : public std::runtime_error {
public:
    SearchUnavailableError() : std::runtime_error("search requests failed") {}
};

class SearchRepository {
public:
    explicit SearchRepository(std::shared_ptr<ApiClient> client);

    // The merged results (metadata language first, then English; first occurrence wins).
    // An empty query gives an empty list without a request. Throws SearchUnavailableError
    // only when no language could be asked; any other failure gives an empty list.
    QCoro::Task<QList<MediaListModel>> search(QString query, QString languageCode);

    // One item of a multi search answer as a record; nullopt when it is not shown.
    static std::optional<MediaListModel> readItem(const QJsonObject &item);
    static MediaListModel personRecord(const QJsonObject &item);

private:
    struct LanguageResult {
        QList<MediaListModel> items;
        bool transportFailed = false;
    };
    QCoro::Task<LanguageResult> _searchOnce(QString query, QString languageCode);

    std::shared_ptr<ApiClient> m_client;
};

} // namespace velmora
