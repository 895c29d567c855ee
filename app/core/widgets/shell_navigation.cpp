#include "core/widgets/shell_navigation.h"

namespace velmora {

void ShellNavigation::replace(const QString &path)
{
    if (m_replace)
        m_replace(path);
    Q_EMIT replaceRequested(path);
}

void ShellNavigation::push(const QString &path, const QVariant &extra)
{
    if (m_push)
        m_push(path, extra);
    Q_EMIT pushRequested(path, extra);
}

} // namespace velmora
