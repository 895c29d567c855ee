#pragma once

// Lists the own backend answers as {"success": true, "<name>": [ ... ]} and keeps in a box for
// when it cannot be reached (feature flags, advertising links).

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace velmora {

// The list of an answer, when the answer says success and holds an array under the name.
std::optional<QJsonArray> backendListOf(const QJsonObject &body, const QString &name);

// The list stored under the key of an open box, read back through JSON so that only what JSON
// can hold comes out; none when the box is closed, the key absent or the value not a list.
std::optional<QJsonArray> readStoredList(const QString &boxName, const QString &key);

// Every element read as a record; one that is not an object fails the whole list.
template <typename Record, typename Error>
QList<Record> readRecords(const QJsonArray &items, const char *what)
{
    QList<Record> records;
    records.reserve(items.size());
    for (const QJsonValue &item : items) {
        if (!item.isObject())
            throw Error(std::string(what) + ": an item is not an object");
        records << Record::fromJson(item.toObject());
    }
    return records;
}

} // namespace velmora
