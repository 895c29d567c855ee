#pragma once

// One step of ApiClient's chain. Requests pass the steps in order; a step may answer the
// request itself (the cache). Responses and failures pass them in reverse order.

#include "core/api/api_error.h"
#include "core/api/api_response.h"

#include <optional>

namespace velmora {

class Interceptor {
public:
    virtual ~Interceptor() = default;
    // Returns a response to answer the request without sending it.
    virtual std::optional<ApiResponse> onRequest(ApiRequest &request) { (void)request; return std::nullopt; }
    // May rewrite the response (a 304 becomes the stored answer).
    virtual void onResponse(const ApiRequest &request, ApiResponse &response) { (void)request; (void)response; }
    // Returns a response to deliver instead of the failure.
    virtual std::optional<ApiResponse> onError(const ApiRequest &request, const ApiError &error)
    {
        (void)request;
        (void)error;
        return std::nullopt;
    }
};

} // namespace velmora
