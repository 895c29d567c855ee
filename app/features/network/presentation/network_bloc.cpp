#include "features/network/presentation/network_bloc.h"

#include <QLoggingCategory>
#include <QNetworkInformation>

namespace velmora {

Q_LOGGING_CATEGORY(lcNetwork, "velmora.network")

std::shared_ptr<PlatformConnectivity> PlatformConnectivity::instance()
{
    static std::shared_ptr<PlatformConnectivity> source(new PlatformConnectivity());
    return source;
}

PlatformConnectivity::PlatformConnectivity()
{
    m_available = QNetworkInformation::loadDefaultBackend()
                  || QNetworkInformation::load(QNetworkInformation::Feature::Reachability);
    QNetworkInformation *info = QNetworkInformation::instance();
    if (!m_available || !info) {
        m_available = false;
        qCInfo(lcNetwork) << "no connectivity backend could be loaded; the application counts as online";
        return;
    }
    connect(info, &QNetworkInformation::reachabilityChanged, this, &PlatformConnectivity::report);
    if (info->supports(QNetworkInformation::Feature::TransportMedium))
        connect(info, &QNetworkInformation::transportMediumChanged, this, &PlatformConnectivity::report);
    // The state at subscription counts as the first report.
    QMetaObject::invokeMethod(this, &PlatformConnectivity::report, Qt::QueuedConnection);
}

QList<ConnectionKind> PlatformConnectivity::current() const
{
    const QNetworkInformation *info = QNetworkInformation::instance();
    if (!info)
        return {ConnectionKind::Other};
    switch (info->reachability()) {
    case QNetworkInformation::Reachability::Disconnected:
        return {ConnectionKind::None};
    case QNetworkInformation::Reachability::Unknown:
        return {};
    default:
        break;
    }
    switch (info->transportMedium()) {
    case QNetworkInformation::TransportMedium::WiFi: return {ConnectionKind::Wifi};
    case QNetworkInformation::TransportMedium::Ethernet: return {ConnectionKind::Ethernet};
    case QNetworkInformation::TransportMedium::Cellular: return {ConnectionKind::Mobile};
    case QNetworkInformation::TransportMedium::Bluetooth: return {ConnectionKind::Bluetooth};
    default: return {ConnectionKind::Other};
    }
}

void PlatformConnectivity::report()
{
    const QList<ConnectionKind> kinds = current();
    // An unknown reachability says nothing either way.
    if (!kinds.isEmpty())
        Q_EMIT changed(kinds);
}

NetworkBloc::NetworkBloc(std::shared_ptr<ConnectivitySource> source, QObject *parent)
    : Bloc(NetworkInitial{}, parent), m_source(source ? std::move(source) : PlatformConnectivity::instance())
{
    on<NetworkChanged>(&NetworkBloc::onChanged);
    m_subscription = connect(m_source.get(), &ConnectivitySource::changed, this, &NetworkBloc::onReport);
    connect(this, &BlocBase::closedChanged, this, [this] { disconnect(m_subscription); });
}

NetworkBloc::~NetworkBloc() { disconnect(m_subscription); }

bool NetworkBloc::isOffline() const
{
    return std::visit([](const auto &s) { return s.isOffline; }, state());
}

bool NetworkBloc::offlineFor(const QList<ConnectionKind> &kinds)
{
    return kinds.isEmpty() || kinds.contains(ConnectionKind::None);
}

void NetworkBloc::onReport(const QList<ConnectionKind> &kinds)
{
    if (m_previous && *m_previous == kinds)
        return;
    m_previous = kinds;
    add(NetworkChanged{offlineFor(kinds)});
}

QCoro::Task<> NetworkBloc::onChanged(NetworkChanged event, Emitter &emit)
{
    emit(NetworkStatusUpdated{event.isOffline});
    co_return;
}

} // namespace velmora
