/*
 * Fetches one person through the shared client and turns the answer into a PersonDetailsModel.
 * Rejected answers and standard exceptions both end as an empty optional, so the caller has a
 * single value to test.
 */
#include "features/person_details/data/person_details_repository.h"

#include "core/constants/api_constants.h"

#include <QJsonDocument>

namespace velmora {

PersonDetailsRepository::PersonDetailsRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<std::optional<PersonDetailsModel>> PersonDetailsRepository::getPersonDetails(int personId,
                                                                                          QString language,
                                                                                          QObject *context)
{
    try {
        // This copy lives in the coroutine frame, so the client survives the wait even if the
        // repository is destroyed meanwhile.
        auto client = m_client;
        const ApiResponse response = co_await client->get(
            ApiConstants::withLanguage(ApiConstants::personDetails(personId), language), RequestOptions::boundTo(context));
        // A 304 counts as success only when it comes with a body.
        if ((response.status != 200 && response.status != 304) || response.body.isEmpty())
            co_return std::nullopt;
        QJsonValue body = response.json;
        if (body.isString()) { // a text body that itself holds the JSON
            const QJsonDocument document = QJsonDocument::fromJson(body.toString().toUtf8());
            // Text that does not parse to an object becomes null here and is turned away by the
            // next check.
            body = document.isObject() ? QJsonValue(document.object()) : QJsonValue();
        }
        if (!body.isObject())
            co_return std::nullopt;
        co_return PersonDetailsModel::fromJson(body.toObject());
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}

} // namespace velmora
