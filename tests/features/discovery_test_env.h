#pragma once

// Shared by the discovery tests: the stand-in backend of the HTTP tests, the encrypted boxes
// the feed reads (opened from real files in a temporary folder), and the backend's test
// controls that the generic helper does not cover.

#include "core/api/api_test_env.h"
#include "core/storage/box.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace velmora::test {

class DiscoveryTest : public ApiTestBase {
protected:
    void SetUp() override
    {
        ApiTestBase::SetUp();
        restartBoxes();
    }
    void TearDown() override
    {
        BoxStore::resetForTests(boxes.filePath(QStringLiteral("boxes")));
        ApiTestBase::TearDown();
    }

    // A new start: the boxes opened again from their files.
    void restartBoxes()
    {
        BoxStore::resetForTests(boxes.filePath(QStringLiteral("boxes")));
        for (const char *name : {"settings_box", "library_box", "search_history", "playlists_box"})
            await(BoxStore::openBox(QString::fromLatin1(name), std::make_shared<const BoxCipher>(QByteArray(32, '\x42'))));
    }
    static BoxPtr box(const char *name) { return BoxStore::box(QString::fromLatin1(name)); }

    // POSTs (or DELETEs without a body) a test control of the stand-in backend.
    static QByteArray control(const QByteArray &method, const QString &path, const QJsonObject &body = {})
    {
        QNetworkAccessManager manager;
        QNetworkRequest request(QUrl(backend->baseUrl() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        QNetworkReply *reply =
            manager.sendCustomRequest(request, method, QJsonDocument(body).toJson(QJsonDocument::Compact));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const QByteArray answer = reply->readAll();
        reply->deleteLater();
        return answer;
    }

    // The recorded requests whose path starts with the prefix.
    static QJsonArray requestsTo(const QString &prefix) { return backend->requestsTo(prefix); }
    static QString queryValue(const QJsonValue &request, const QString &key)
    {
        return StandInBackend::queryValue(request, key);
    }

    QTemporaryDir boxes;
};

} // namespace velmora::test
