#pragma once

// Which cards of a grid play their entrance: a card shown for the first time enters after
// `step` ms times its position modulo `cycle`, and joins the current burst; every such card
// restarts the burst's timer, and when it runs out the burst's cards count as revealed. A
// revealed card is shown at once when it is built again (scrolled back, filtered, reloaded).

#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace velmora {

class RevealTracker : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int step READ step WRITE setStep NOTIFY rulesChanged)
    Q_PROPERTY(int cycle READ cycle WRITE setCycle NOTIFY rulesChanged)
    Q_PROPERTY(int settleMs READ settleMs WRITE setSettleMs NOTIFY rulesChanged)
    // Cards from this position on are shown at once; 0: every position may enter.
    Q_PROPERTY(int limit READ limit WRITE setLimit NOTIFY rulesChanged)
public:
    explicit RevealTracker(QObject *parent = nullptr);

    int step() const { return m_step; }
    void setStep(int value);
    int cycle() const { return m_cycle; }
    void setCycle(int value);
    int settleMs() const { return m_timer.interval(); }
    void setSettleMs(int value);
    int limit() const { return m_limit; }
    void setLimit(int value);

    // The entrance delay of the card with that key at that position, or -1: shown at once.
    Q_INVOKABLE int entranceDelay(const QString &key, int position);
    Q_INVOKABLE bool revealed(const QString &key) const { return m_revealed.contains(key); }

Q_SIGNALS:
    void rulesChanged();

private:
    void settle();

    int m_step = 35;
    int m_cycle = 12;
    int m_limit = 0;
    QSet<QString> m_revealed;
    QSet<QString> m_burst;
    QTimer m_timer;
};

} // namespace velmora
