#pragma once

// The four top-level destinations in branch order, shared by the floating bar, the rail and
// the TV header, and their labels.

#include <QList>
#include <QObject>
#include <QStringList>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace velmora {

enum class NavDestination { home = 0, search = 1, watchlist = 2, library = 3 };

struct NavItem {
    NavDestination destination;
    QString icon;         // glyph name drawn unfilled
    QString selectedIcon; // same glyph; the selected look is its filled form
    char16_t codePoint;   // the glyph's code point in the rounded symbol set
    QString path;         // the branch's first location
};

const QList<NavItem> &navItems();
// "NavDestination.home" and so on.
QString toString(NavDestination destination);
// The catalogue label of a destination by index; "" outside 0..3.
QString localizedNavLabel(int index);
// A shell text of the catalogue by key, in the interface language.
QString navText(const char *key);

// QML access: NavDestinations.items, NavDestinations.labels[i] (rebinds on a language change).
class NavDestinations : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList items READ items CONSTANT)
    Q_PROPERTY(QStringList labels READ labels NOTIFY labelsChanged)
public:
    explicit NavDestinations(QObject *parent = nullptr);
    QVariantList items() const;
    QStringList labels() const;

Q_SIGNALS:
    void labelsChanged();
};

} // namespace velmora
