#include "core/search_history/search_history_repository.h"

#include "core/storage/box.h"

#include <QSet>

namespace velmora {

namespace {

BoxPtr historyBox()
{
    BoxPtr box = BoxStore::box(QString::fromLatin1(SearchHistoryRepository::boxName));
    if (!box || !box->isOpen())
        throw BoxError(QStringLiteral("The search history box is not open."));
    return box;
}

// The first key whose text equals the query ignoring case.
std::optional<BoxKey> keyOf(const Box &box, const QString &query)
{
    const QString wanted = query.trimmed().toLower();
    for (const BoxKey &key : box.keys())
        if (box.get(key).toString().toLower() == wanted)
            return key;
    return std::nullopt;
}

} // namespace

QStringList SearchHistoryRepository::load() const
{
    try {
        QStringList history;
        for (const BoxValue &value : historyBox()->values())
            history.prepend(value.toString());
        return history;
    } catch (...) {
        return {};
    }
}

QStringList SearchHistoryRepository::recentQueries(int limit) const
{
    QStringList out;
    QSet<QString> seen;
    for (const QString &stored : load()) {
        if (out.size() >= limit)
            break;
        const QString query = stored.trimmed();
        if (query.isEmpty() || seen.contains(query.toLower()))
            continue;
        seen.insert(query.toLower());
        out << query;
    }
    return out;
}

void SearchHistoryRepository::save(const QString &query) const
{
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty())
        return;
    const BoxPtr box = historyBox();
    if (const auto twin = keyOf(*box, trimmed))
        (void)box->deleteKey(*twin);
    // Each write shows in the box's memory at once; the file catches up on its own.
    (void)box->add(trimmed);
    while (box->length() > maxEntries)
        (void)box->deleteKey(box->keys().first());
}

QCoro::Task<> SearchHistoryRepository::remove(QString query) const
{
    try {
        const BoxPtr box = historyBox();
        if (const auto key = keyOf(*box, query))
            co_await box->deleteKey(*key);
    } catch (...) {
    }
}

void SearchHistoryRepository::clear() const
{
    try {
        (void)historyBox()->clear();
    } catch (...) {
    }
}

} // namespace velmora
