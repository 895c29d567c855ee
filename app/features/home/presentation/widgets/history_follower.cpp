#include "features/home/presentation/widgets/history_follower.h"

namespace velmora {

void HistoryFollower::setLibraryBloc(LibraryBloc *bloc)
{
    if (bloc == m_library)
        return;
    if (m_library)
        disconnect(m_library, nullptr, this, nullptr);
    m_library = bloc;
    if (bloc)
        connect(bloc, &BlocBase::stateChanged, this, &HistoryFollower::libraryChanged);
    Q_EMIT libraryBlocChanged();
}

void HistoryFollower::setHomeBloc(HomeBloc *bloc)
{
    if (bloc == m_home)
        return;
    m_home = bloc;
    Q_EMIT homeBlocChanged();
}

void HistoryFollower::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    Q_EMIT activeChanged();
}

void HistoryFollower::libraryChanged()
{
    if (m_active && m_home && !m_home->isClosed())
        m_home->add(HomeUpdateContinueWatchingRequested{});
}

} // namespace velmora
