#pragma once

// A TMDB person with combined credits in the metadata language, through a client of its own.

#include "core/api/api_client.h"
#include "features/person_details/data/person_details_model.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace velmora {

class PersonDetailsRepository {
public:
    explicit PersonDetailsRepository(std::shared_ptr<ApiClient> client);

    // Nothing on any failure (status, transport, body that is not a person); never throws.
    // Bound to the context when one is given.
    QCoro::Task<std::optional<PersonDetailsModel>> getPersonDetails(int personId, QString language,
                                                                    QObject *context = nullptr);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace velmora
