#pragma once

// The TV search's on-screen keyboard: its two layouts and what one key does to the typed text.

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace velmora {

class TvKeyboard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString space READ space CONSTANT)
    Q_PROPERTY(QString backspace READ backspace CONSTANT)
    Q_PROPERTY(QString clear READ clear CONSTANT)
public:
    using QObject::QObject;

    // The codes of the action keys; a character key's code is its label.
    static QString space() { return QStringLiteral("SPACE"); }
    static QString backspace() { return QStringLiteral("BACKSPACE"); }
    static QString clear() { return QStringLiteral("CLEAR"); }

    // The three rows of character keys of the letter or the symbol layout.
    Q_INVOKABLE static QVariantList rows(bool symbols);
    // The layout switch's label: "&123" over the letters, "ABC" over the symbols.
    Q_INVOKABLE static QString toggleLabel(bool symbols);
    // The text after a key: BACKSPACE drops the last character (a whole one, never half of a
    // pair or an accent without its letter), CLEAR empties, SPACE adds a space, and any other
    // key adds its code in lower case.
    Q_INVOKABLE static QString typed(const QString &text, const QString &code);
    // Whether a key press clears the typed text (and goes no further): a back key's first
    // press while there is text. Otherwise it passes on to the shell.
    Q_INVOKABLE static bool backClears(int key, bool autoRepeat, const QString &text);
};

} // namespace velmora
