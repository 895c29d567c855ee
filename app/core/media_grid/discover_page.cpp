#include "core/media_grid/discover_page.h"

#include "core/constants/api_constants.h"

#include <QJsonArray>
#include <QJsonObject>

namespace velmora {

QCoro::Task<QList<MediaListModel>> fetchDiscoverPage(std::shared_ptr<ApiClient> client, QString url,
                                                     QString languageCode, QString mediaType, QObject *context)
{
    RequestOptions options = RequestOptions::boundTo(context);
    options.cache = CacheOptions::noCache();
    ApiResponse response;
    try {
        response = co_await client->get(ApiConstants::withLanguage(url, languageCode), options);
    } catch (const ApiError &error) {
        if (error.kind() != ApiError::Kind::BadJson)
            throw DiscoverPageError(error.message().toStdString());
        co_return QList<MediaListModel>();
    }
    QList<MediaListModel> items;
    if (response.status != 200 || response.json.isNull() || response.json.isUndefined())
        co_return items;
    try {
        for (const QJsonValue &entry : response.json.toObject().value(QStringLiteral("results")).toArray()) {
            const QJsonObject object = entry.toObject();
            const QJsonValue poster = object.value(QStringLiteral("poster_path"));
            if (poster.isNull() || poster.isUndefined())
                continue;
            items.append(MediaListModel::fromJson(object, mediaType));
        }
    } catch (const std::exception &) {
        items.clear(); // an entry of the wrong shape spoils the page
    }
    co_return items;
}

} // namespace velmora
