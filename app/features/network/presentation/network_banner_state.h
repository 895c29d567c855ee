#pragma once

// What the connectivity frame shows: whether the banner is up, where it sits, and the
// back-online notice that stays 3 seconds after the connection returns. It follows each new
// state of the connectivity machine it is given (not the one present when given) and the
// router's location. The notice follows only an offline state the user saw, one that lasted
// `offlineSeenMs`: at start the platform may report offline for a moment before its first
// real answer, and that answer is no return.

#include "features/network/presentation/network_bloc.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace velmora {

class NetworkBannerState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Named in full: the type registrar writes the type as given, and tooling looks it up so.
    Q_PROPERTY(velmora::NetworkBloc *networkBloc READ networkBloc WRITE setNetworkBloc NOTIFY networkBlocChanged)
    Q_PROPERTY(QString location READ location WRITE setLocation NOTIFY changed)
    Q_PROPERTY(QString path READ path NOTIFY changed)
    Q_PROPERTY(bool offline READ offline NOTIFY changed)
    Q_PROPERTY(bool showBackOnline READ showBackOnline NOTIFY changed)
    Q_PROPERTY(bool bannerVisible READ bannerVisible NOTIFY changed)
    Q_PROPERTY(bool tabRoot READ tabRoot NOTIFY changed)
    Q_PROPERTY(int backOnlineMs READ backOnlineMs WRITE setBackOnlineMs NOTIFY changed)
    Q_PROPERTY(int offlineSeenMs READ offlineSeenMs WRITE setOfflineSeenMs NOTIFY changed)
    Q_PROPERTY(double safeAreaInset READ safeAreaInset WRITE setSafeAreaInset NOTIFY changed)
    Q_PROPERTY(double bottomEdge READ bottomEdge NOTIFY changed)
public:
    static constexpr int minimumWidth = 1060;
    static constexpr int minimumHeight = 640;

    explicit NetworkBannerState(QObject *parent = nullptr);

    NetworkBloc *networkBloc() const { return m_bloc; }
    void setNetworkBloc(NetworkBloc *bloc);
    QString location() const { return m_location; }
    void setLocation(const QString &location);
    QString path() const { return m_path; }
    bool offline() const { return m_offline; }
    bool showBackOnline() const { return m_showBackOnline; }
    bool bannerVisible() const { return (m_offline || m_showBackOnline) && !hiddenOnRoute(m_path); }
    bool tabRoot() const { return isTabRoot(m_path); }
    int backOnlineMs() const { return m_timer.interval(); }
    void setBackOnlineMs(int ms);
    int offlineSeenMs() const { return m_offlineSeenMs; }
    void setOfflineSeenMs(int ms);

    double safeAreaInset() const { return m_inset; }
    void setSafeAreaInset(double inset)
    {
        if (inset == m_inset)
            return;
        m_inset = inset;
        Q_EMIT changed();
    }
    // The banner's bottom edge above the frame's bottom, with the safe-area inset.
    double bottomEdge() const { return bannerBottom(m_inset); }

    // A new state of the connectivity machine.
    Q_INVOKABLE void networkState(bool isOffline);
    // The banner's bottom edge above the window's bottom (negative: out of sight).
    Q_INVOKABLE double bannerBottom(double safeAreaInset) const
    {
        return bottomFor(bannerVisible(), tabRoot(), safeAreaInset);
    }

    // The path part of a location; "/" when it cannot be read.
    static QString pathOf(const QString &location);
    static bool hiddenOnRoute(const QString &path);
    static bool isTabRoot(const QString &path);
    static double bottomFor(bool visible, bool tabRoot, double safeAreaInset);
    // A window size grown to the minimum where it falls short.
    Q_INVOKABLE static QSize atLeastMinimum(const QSize &size);

Q_SIGNALS:
    void changed();
    void networkBlocChanged();

private:
    QPointer<NetworkBloc> m_bloc;
    QMetaObject::Connection m_blocConnection;
    QString m_location = QStringLiteral("/");
    QString m_path = QStringLiteral("/");
    bool m_offline = false;
    bool m_wasOffline = false;
    bool m_showBackOnline = false;
    int m_offlineSeenMs = 1000;
    QElapsedTimer m_offlineFor;
    double m_inset = 0;
    QTimer m_timer;
};

} // namespace velmora
