#pragma once

// Reading one desktop setting through the gsettings tool, with a time-out.

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace velmora::gsettings {

// Standard output of `gsettings get schema key`; "" when the tool ran and failed; nothing when
// it could not be started or did not answer within timeoutMs.
std::optional<QString> get(const QString &schema, const QString &key, int timeoutMs);

// The same without waiting: `done` runs once on the UI loop, unless `context` is gone.
void getAsync(QObject *context, const QString &schema, const QString &key, int timeoutMs,
              std::function<void(std::optional<QString>)> done);

} // namespace velmora::gsettings
