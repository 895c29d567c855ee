#pragma once

// The recent searches in search_history (opened, encrypted, at start-up): texts under
// auto-increment keys, so key order is the order of saving. The search state machine writes
// it; the home feed's recommendations read it. No state of its own.

#include <QCoroTask>
#include <QString>
#include <QStringList>

namespace velmora {

class SearchHistoryRepository {
public:
    static constexpr const char *boxName = "search_history";
    static constexpr int maxEntries = 15;

    // Every stored query, newest first; empty when the box is not open or cannot be read.
    QStringList load() const;
    // Newest first, trimmed, without empty texts and repeats that differ only in letter case;
    // at most `limit`. Empty on any failure.
    QStringList recentQueries(int limit) const;
    // Stores the trimmed query as the newest entry, replacing a twin that differs only in letter
    // case and dropping the oldest beyond 15. The box's memory shows it at once; its file
    // follows. BoxError when the box is not open.
    void save(const QString &query) const;
    // Deletes the stored entry equal to the query ignoring case; failures are dropped.
    QCoro::Task<> remove(QString query) const;
    // Starts emptying the box; failures are dropped.
    void clear() const;
};

} // namespace velmora
