#include "core/widgets/shell_navigation.h"

#include <QJSValue>

namespace velmora {

void ShellNavigation::replace(const QString &path)
{
    if (m_replace)
        m_replace(path);
    Q_EMIT replaceRequested(path);
}

void ShellNavigation::push(const QString &path, const QVariant &extra)
{
    // A record made or kept in QML arrives as a script value; the router keeps plain values.
    const QVariant plain = extra.metaType() == QMetaType::fromType<QJSValue>() ? extra.value<QJSValue>().toVariant() : extra;
    if (m_push)
        m_push(path, plain);
    Q_EMIT pushRequested(path, plain);
}

} // namespace velmora
