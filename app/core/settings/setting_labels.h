#pragma once

// The label of a stored option value ("Dark", "After 30 Days", "Server 2", ...) in the
// interface language, for the settings page and the first-run guide alike.

#include <QString>

namespace velmora {

class AppLocalizations;

// A value it does not know is shown as stored.
QString settingValueLabel(const QString &value, const AppLocalizations &messages);

} // namespace velmora
