#pragma once

// Values read back from QML in the screens' tests.

#include <QJSValue>
#include <QVariant>
#include <QVariantMap>

namespace velmora::test {

// A record kept in a QML `var` property, as a map: it comes back as a script value.
inline QVariantMap asMap(QVariant value)
{
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        value = value.value<QJSValue>().toVariant();
    return value.toMap();
}

} // namespace velmora::test
