#pragma once

// The rules of a new folder's (playlist's) name and the choices the create sheet offers: at
// most 30 user-perceived characters (grapheme clusters, so an emoji family counts as one),
// trimmed, never blank; four suggested names and six icons with their fixed labels.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace velmora {

class FolderName : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int maxLength READ maxLengthValue CONSTANT)
    Q_PROPERTY(int highlightFrom READ highlightFromValue CONSTANT)
    Q_PROPERTY(QStringList suggestions READ suggestions CONSTANT)
    // [{name, symbol, label}] in the picker's order; `name` is what the playlist stores.
    Q_PROPERTY(QVariantList icons READ icons CONSTANT)
public:
    static constexpr int maxLength = 30;
    // The counter takes the accent colour from this many characters on.
    static constexpr int highlightFrom = 25;

    using QObject::QObject;

    // User-perceived characters of the text.
    Q_INVOKABLE static int length(const QString &text);
    // The first `count` user-perceived characters.
    Q_INVOKABLE static QString left(const QString &text, int count);
    // What the name field keeps when its text changes from `before` to `after`: `after` while
    // it fits; `before` when that was already full (a further character has no effect);
    // otherwise `after` cut to the limit (a paste).
    Q_INVOKABLE static QString limited(const QString &before, const QString &after);
    Q_INVOKABLE static QString trimmed(const QString &text) { return text.trimmed(); }
    // Whether Create may make a folder of this name (anything but blank).
    Q_INVOKABLE static bool creatable(const QString &text) { return !text.trimmed().isEmpty(); }

    int maxLengthValue() const { return maxLength; }
    int highlightFromValue() const { return highlightFrom; }
    static const QStringList &suggestions();
    static QVariantList icons();
};

} // namespace velmora
