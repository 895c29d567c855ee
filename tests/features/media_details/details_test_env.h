#pragma once

// One stand-in backend per test program, real encrypted boxes in a temporary home (the
// settings box for the metadata language, the library and the usage-event boxes), and
// helpers to follow a state machine's published states and the TMDB requests it made.

#include "core/api/api_client.h"
#include "core/api/app_directory.h"
#include "core/api/response_cache.h"
#include "core/bloc/bloc.h"
#include "core/constants/api_constants.h"
#include "core/models/locale_settings.h"
#include "core/storage/box.h"
#include "support/test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <vector>

namespace velmora::test {

class DetailsTestBase : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        home = new TemporaryHome;
        backend = new StandInBackend;
    }
    static void TearDownTestSuite()
    {
        delete backend;
        delete home;
        backend = nullptr;
        home = nullptr;
    }

    void SetUp() override
    {
        backend->loadEnv();
        backend->clearRequests();
        backend->clearFaults();
        clearUsageEvents();
        AppDirectory::init(home->path() + QStringLiteral("/tmp"), home->path() + QStringLiteral("/cache"));
        ApiClient::resetCacheOptions();
        ApiClient::cacheOptions().store->clear();
        BoxStore::resetForTests(home->path() + QStringLiteral("/boxes"));
        const auto cipher = std::make_shared<const BoxCipher>(QByteArray(32, '\x5a'));
        for (const char *name : {"settings_box", "library_box", "analytics_box"})
            await(BoxStore::openBox(QString::fromLatin1(name), cipher));
    }
    void TearDown() override
    {
        backend->clearFaults();
        ApiConstants::setTodayProvider(nullptr);
        BoxStore::resetForTests(home->path() + QStringLiteral("/boxes"));
    }

    static void setMetadataLanguage(SupportedLocale locale)
    {
        LocaleSettings settings;
        settings.metadataLocale = locale;
        await(BoxStore::box(QStringLiteral("settings_box"))->put(QString::fromLatin1(LocaleSettings::boxKey), settings.toJson()));
        ASSERT_EQ(readMetadataLocaleCode(), locale.code());
    }

    // TMDB requests seen since the last clear, oldest first, as {path, query object}.
    struct Seen {
        QString path;
        QJsonObject query;
    };
    static std::vector<Seen> tmdbRequests()
    {
        std::vector<Seen> seen;
        for (const auto &value : backend->requests()) {
            const QJsonObject entry = value.toObject();
            const QString path = entry.value(QStringLiteral("path")).toString();
            if (!path.startsWith(QStringLiteral("/tmdb/3/")))
                continue;
            QJsonObject query = entry.value(QStringLiteral("query")).toObject();
            query.remove(QString()); // "?&a=b" leaves an empty item behind
            seen.push_back({path.mid(7), query});
        }
        return seen;
    }

    // The query of an address as the backend logs it.
    static QJsonObject queryOf(const QString &address)
    {
        QJsonObject query;
        for (const auto &[key, value] : QUrlQuery(QUrl(address).query()).queryItems(QUrl::FullyDecoded)) {
            if (!key.isEmpty())
                query.insert(key, value);
        }
        return query;
    }

    // One way a fetch can fail, for tables of failure cases.
    struct FetchFailure {
        const char *name;
        int id;
        int status; // 0 with junk: a 200 whose body is not JSON
        bool junk;
    };

    // The next answers of one path fail (a status, or junk when status is 0); nothing cached.
    static void failNext(const QString &path, int status, bool junk)
    {
        backend->clearFaults();
        ApiClient::cacheOptions().store->clear();
        if (status || junk)
            backend->setFault(path, status, 0, junk);
    }

    static QJsonArray usageEvents()
    {
        return QJsonDocument::fromJson(backend->get(QStringLiteral("/backend-control/analytics"))).array();
    }
    static void clearUsageEvents()
    {
        // The control route takes DELETE; a plain client is enough here.
        QNetworkAccessManager manager;
        QNetworkReply *reply =
            manager.sendCustomRequest(QNetworkRequest(QUrl(backend->baseUrl() + "/backend-control/analytics")), "DELETE");
        waitUntil([reply] { return reply->isFinished(); });
        reply->deleteLater();
    }

    static inline TemporaryHome *home = nullptr;
    static inline StandInBackend *backend = nullptr;
};

template <typename Item>
QList<int> idsOf(const QList<Item> &items)
{
    QList<int> ids;
    for (const auto &item : items)
        ids << int(item.id);
    return ids;
}

// Copies of every state a state machine publishes, in order.
template <typename BlocT>
class StateLog {
public:
    explicit StateLog(BlocT *bloc) : m_bloc(bloc)
    {
        QObject::connect(bloc, &velmora::BlocBase::stateChanged, bloc, [this] { states.push_back(m_bloc->state()); });
    }
    // Waits until no handler runs any more.
    bool settle() const { return waitUntil([this] { return m_bloc->runningHandlers() == 0; }); }

    std::vector<typename std::decay_t<decltype(std::declval<BlocT>().state())>> states;

private:
    BlocT *m_bloc;
};

} // namespace velmora::test
