#include "core/widgets/shell_navigation.h"

namespace velmora {

void ShellNavigation::replace(const QString &path)
{
    if (m_replace)
        m_replace(path);
    Q_EMIT replaceRequested(path);
}

} // namespace velmora
