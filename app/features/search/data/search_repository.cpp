#include "features/search/data/search_repository.h"

#include "core/constants/api_constants.h"

#include <QDateTime>
#include <QJsonArray>
#include <QSet>

namespace velmora {

namespace {

// A date as TMDB writes it; invalid when it does not parse.
QDateTime parseDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    const QDate date = QDate::fromString(trimmed, Qt::ISODate);
    if (date.isValid())
        return date.startOfDay();
    return QDateTime::fromString(trimmed, Qt::ISODate);
}

} // namespace

SearchRepository::SearchRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

MediaListModel SearchRepository::personRecord(const QJsonObject &item)
{
    MediaListModel person;
    person.id = item.value(QStringLiteral("id")).toInt();
    const QJsonValue name = item.value(QStringLiteral("name"));
    person.title = name.isString() ? name.toString() : QStringLiteral("Unknown");
    const QJsonValue department = item.value(QStringLiteral("known_for_department"));
    person.overview = department.isString() ? department.toString() : QStringLiteral("Acting");
    const QJsonValue profile = item.value(QStringLiteral("profile_path"));
    if (profile.isString())
        person.posterPath = profile.toString();
    person.mediaType = QStringLiteral("person");
    person.popularity = item.value(QStringLiteral("popularity")).toDouble(0);
    return person;
}

std::optional<MediaListModel> SearchRepository::readItem(const QJsonObject &item)
{
    const QString type = item.value(QStringLiteral("media_type")).toString();
    if (type != u"movie" && type != u"tv" && type != u"person")
        return std::nullopt;
    const auto present = [&](const char *key) {
        const QJsonValue value = item.value(QLatin1String(key));
        return !value.isUndefined() && !value.isNull();
    };
    if (!present("poster_path") && !present("profile_path"))
        return std::nullopt;
    if (type == u"person") {
        if (!item.value(QStringLiteral("id")).isDouble())
            throw std::runtime_error("person without a numeric id");
        return personRecord(item);
    }
    const QJsonValue date = item.value(type == u"movie" ? QStringLiteral("release_date") : QStringLiteral("first_air_date"));
    if (!date.isString() || date.toString().trimmed().isEmpty())
        return std::nullopt;
    const QDateTime when = parseDate(date.toString());
    if (!when.isValid() || when > QDateTime::currentDateTime())
        return std::nullopt;
    return MediaListModel::fromJson(item, type);
}

QCoro::Task<SearchRepository::LanguageResult> SearchRepository::_searchOnce(QString query, QString languageCode)
{
    RequestOptions options;
    // Short queries may come from the response cache; longer ones always ask and leave no trace.
    if (query.size() > 3)
        options.cache = CacheOptions::noCache();
    auto first = m_client->get(ApiConstants::withLanguage(ApiConstants::searchMulti(query, 1), languageCode), options);
    auto second = m_client->get(ApiConstants::withLanguage(ApiConstants::searchMulti(query, 2), languageCode), options);
    LanguageResult result;
    std::vector<ApiResponse> pages;
    try {
        pages.push_back(co_await std::move(first));
    } catch (...) {
        result.transportFailed = true;
    }
    try {
        pages.push_back(co_await std::move(second));
    } catch (...) {
        result.transportFailed = true;
    }
    if (result.transportFailed)
        co_return result;
    try {
        for (const ApiResponse &page : pages) {
            if (page.status != 200 || page.json.isNull() || page.json.isUndefined())
                continue;
            for (const QJsonValue &value : page.json.toObject().value(QStringLiteral("results")).toArray()) {
                if (!value.isObject())
                    continue;
                if (auto item = readItem(value.toObject()))
                    result.items.append(*item);
            }
        }
    } catch (...) {
        result.items.clear(); // an unreadable item empties this language's part
    }
    co_return result;
}

QCoro::Task<QList<MediaListModel>> SearchRepository::search(QString query, QString languageCode)
{
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty())
        co_return QList<MediaListModel>();
    QStringList languages{languageCode};
    if (languageCode != u"en")
        languages << QStringLiteral("en");
    std::vector<QCoro::Task<LanguageResult>> running;
    for (const QString &language : languages)
        running.push_back(_searchOnce(trimmed, language));
    std::vector<LanguageResult> results;
    for (auto &task : running)
        results.push_back(co_await std::move(task));

    const bool allFailed = std::all_of(results.begin(), results.end(), [](const LanguageResult &r) { return r.transportFailed; });
    if (allFailed)
        throw SearchUnavailableError();
    QList<MediaListModel> merged;
    QSet<QString> keys;
    for (const LanguageResult &result : results) {
        for (const MediaListModel &item : result.items) {
            const QString key = item.mediaType + u'_' + QString::number(item.id);
            if (keys.contains(key))
                continue;
            keys.insert(key);
            merged.append(item);
        }
    }
    co_return merged;
}

} // namespace velmora
