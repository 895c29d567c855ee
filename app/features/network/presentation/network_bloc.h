#pragma once

// Online or offline, from the platform's connectivity reports. Until the first report the
// state is online. Each report is the list of connection kinds now available; a report equal
// to the previous one is dropped.

#include "core/bloc/bloc.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <variant>

namespace velmora {

enum class ConnectionKind { None, Wifi, Ethernet, Mobile, Bluetooth, Other };

// Where reports come from: QNetworkInformation by default, a scripted source in tests.
class ConnectivitySource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
Q_SIGNALS:
    void changed(const QList<velmora::ConnectionKind> &kinds);
};

// The platform's source (one per process). Without a loadable backend it never reports,
// so the application counts as online; that is said once in the log.
class PlatformConnectivity : public ConnectivitySource {
    Q_OBJECT
public:
    static std::shared_ptr<PlatformConnectivity> instance();
    bool available() const { return m_available; }
    QList<ConnectionKind> current() const;

private:
    PlatformConnectivity();
    void report();
    bool m_available = false;
};

struct NetworkChanged {
    bool isOffline = false;
};
using NetworkEvent = std::variant<NetworkChanged>;

struct NetworkInitial {
    bool isOffline = false;
};
struct NetworkStatusUpdated {
    bool isOffline = false;
};
using NetworkState = std::variant<NetworkInitial, NetworkStatusUpdated>;

class NetworkBloc : public Bloc<NetworkEvent, NetworkState> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the application roots")
    Q_PROPERTY(bool isOffline READ isOffline NOTIFY stateChanged)
    Q_PROPERTY(bool reported READ reported NOTIFY stateChanged)
public:
    // Subscribes at once; the platform's source when none is given. Closing cancels the
    // subscription before the machine closes.
    explicit NetworkBloc(std::shared_ptr<ConnectivitySource> source = {}, QObject *parent = nullptr);
    ~NetworkBloc() override;

    bool isOffline() const;
    bool reported() const { return stateIs<NetworkStatusUpdated>(); }

    static bool offlineFor(const QList<ConnectionKind> &kinds);

private:
    void onReport(const QList<ConnectionKind> &kinds);
    QCoro::Task<> onChanged(NetworkChanged event, Emitter &emit);
    std::shared_ptr<ConnectivitySource> m_source;
    QMetaObject::Connection m_subscription;
    std::optional<QList<ConnectionKind>> m_previous;
};

} // namespace velmora
