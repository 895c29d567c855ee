// A probe for the HTTP client's own tests: GET/POST /probe/<anything> answers what it received,
// with cache headers chosen by the query:
//   cc=<Cache-Control>  etag=<ETag> (a matching If-None-Match gets 304)  lm=<Last-Modified>
//   vary=<Vary>  status=<code>  junk=1 (a body that is not JSON)
// The answer: {"hits": n for this path and query, "rawPath", "query", "method", "body",
// "signature", "timestamp", "signatureValid", "headers": {...}}.

#include "stand_in.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <map>
#include <mutex>

namespace {

std::mutex hitsMutex;
std::map<std::string, int> hits;

QString qs(const std::string &text) { return QString::fromStdString(text); }

standin::Response probe(const standin::Request &request, standin::Context &context)
{
    std::string key = request.rawPath;
    for (const auto &[name, value] : request.query)
        key += "&" + name + "=" + value;
    int count = 0;
    {
        std::lock_guard lock(hitsMutex);
        count = ++hits[key];
    }
    const std::string etag = request.queryValue("etag");
    standin::Response response;
    if (!etag.empty() && request.header("if-none-match") == etag) {
        response.status = 304;
    } else if (request.queryValue("junk") == "1") {
        response = standin::Response::text("<html>not json {", "text/html");
    } else {
        QJsonObject headers;
        for (const auto &[name, value] : request.headers)
            headers.insert(qs(name), qs(value));
        QJsonObject query;
        for (const auto &[name, value] : request.query)
            query.insert(qs(name), qs(value));
        const QJsonObject body{{"hits", count},
                               {"rawPath", qs(request.rawPath)},
                               {"method", qs(request.method)},
                               {"query", query},
                               {"body", qs(request.body)},
                               {"signature", qs(request.header("x-signature"))},
                               {"timestamp", qs(request.header("x-timestamp"))},
                               {"signatureValid", standin::hasValidSignature(request, context)},
                               {"headers", headers}};
        response = standin::Response::json(QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString());
        const std::string status = request.queryValue("status");
        if (!status.empty())
            response.status = std::stoi(status);
    }
    if (const std::string cc = request.queryValue("cc"); !cc.empty())
        response.headers["Cache-Control"] = cc;
    if (!etag.empty())
        response.headers["ETag"] = etag;
    if (const std::string lm = request.queryValue("lm"); !lm.empty())
        response.headers["Last-Modified"] = lm;
    if (const std::string vary = request.queryValue("vary"); !vary.empty())
        response.headers["Vary"] = vary;
    return response;
}

} // namespace

STAND_IN_SERVICE(http_probe)
{
    routes.get("/probe/*", probe);
    routes.post("/probe/*", probe);
}
