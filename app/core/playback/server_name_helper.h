#pragma once

// Display names of the scraper's servers, keyed by their scraper key.

#include <QList>
#include <QString>

#include <utility>

namespace velmora {

class ServerNameHelper {
public:
    // (scraper key, display name), in the order friendlyLabel applies them.
    static const QList<std::pair<QString, QString>> &table();

    // "Auto" for no server; else the table's name for its key (trimmed, lower-cased) or its own name.
    template <typename Server>
    static QString getName(const Server *server)
    {
        return server ? nameFor(server->scraper, server->name) : QStringLiteral("Auto");
    }
    static QString nameFor(const QString &scraperKey, const QString &ownName);
    // Every case-insensitive occurrence of a key replaced by its display name.
    static QString friendlyLabel(const QString &text);
};

} // namespace velmora
