#include "features/network/presentation/network_banner_state.h"

#include <QUrl>

namespace velmora {

NetworkBannerState::NetworkBannerState(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(3000);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_showBackOnline = false;
        Q_EMIT changed();
    });
}

void NetworkBannerState::setNetworkBloc(NetworkBloc *bloc)
{
    if (bloc == m_bloc)
        return;
    disconnect(m_blocConnection);
    m_bloc = bloc;
    if (bloc)
        m_blocConnection = connect(bloc, &BlocBase::stateChanged, this, [this] {
            if (m_bloc)
                networkState(m_bloc->isOffline());
        });
    Q_EMIT networkBlocChanged();
}

void NetworkBannerState::setLocation(const QString &location)
{
    if (location == m_location)
        return;
    m_location = location;
    const QString path = pathOf(location);
    if (path != m_path) {
        m_path = path;
    }
    Q_EMIT changed();
}

void NetworkBannerState::setBackOnlineMs(int ms)
{
    if (ms == m_timer.interval())
        return;
    m_timer.setInterval(ms);
    Q_EMIT changed();
}

void NetworkBannerState::setOfflineSeenMs(int ms)
{
    if (ms == m_offlineSeenMs)
        return;
    m_offlineSeenMs = ms;
    Q_EMIT changed();
}

void NetworkBannerState::networkState(bool isOffline)
{
    m_offline = isOffline;
    if (m_wasOffline && !isOffline && m_offlineFor.elapsed() >= m_offlineSeenMs) {
        m_showBackOnline = true;
        m_timer.start(); // restarts a running one
        m_wasOffline = false;
        Q_EMIT changed();
        return;
    }
    if (isOffline) {
        m_timer.stop();
        m_showBackOnline = false;
        if (!m_wasOffline)
            m_offlineFor.start();
    }
    m_wasOffline = isOffline;
    Q_EMIT changed();
}

QString NetworkBannerState::pathOf(const QString &location)
{
    const QUrl url(location);
    if (!url.isValid())
        return QStringLiteral("/");
    const QString path = url.path();
    return path.isEmpty() ? QStringLiteral("/") : path;
}

bool NetworkBannerState::hiddenOnRoute(const QString &path)
{
    const QString p = path.toLower();
    for (const char *part : {"/player", "/moviebox-player", "/downloads", "/settings"})
        if (p.contains(QLatin1String(part)))
            return true;
    return false;
}

bool NetworkBannerState::isTabRoot(const QString &path)
{
    const QString p = path.toLower();
    return p == u"/" || p == u"/home" || p.startsWith(u"/search") || p.startsWith(u"/watchlist")
        || p.startsWith(u"/library");
}

double NetworkBannerState::bottomFor(bool visible, bool tabRoot, double safeAreaInset)
{
    if (!visible)
        return -80;
    return safeAreaInset + (tabRoot ? 96 : 24);
}

QSize NetworkBannerState::atLeastMinimum(const QSize &size)
{
    return {std::max(size.width(), minimumWidth), std::max(size.height(), minimumHeight)};
}

} // namespace velmora
