#pragma once

#include <QObject>
#include <QString>

#include <memory>

#include "l10n/app_localizations.h"

namespace velmora {

// The process-wide table of the interface language. The roots set it from the locale
// settings; the QML object L10n and every C++ caller read it. English until told otherwise.
class CurrentCatalogue : public QObject
{
    Q_OBJECT
public:
    static CurrentCatalogue &instance();

    QString language() const { return m_messages->localeName(); }
    const AppLocalizations &messages() const { return *m_messages; }

    // Switches the table when the code's language has one; an unsupported code keeps the
    // current table, warns and returns false.
    bool setLanguage(const QString &localeName);

Q_SIGNALS:
    void languageChanged();

private:
    CurrentCatalogue();
    std::unique_ptr<AppLocalizations> m_messages;
};

} // namespace velmora
