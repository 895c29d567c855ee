#pragma once

// What the skip prompt offers at the playing position: the segment that holds it, while the
// prompt may show and more than 11 seconds of the title remain, with its label and where a
// skip goes. It follows the segments, the position and the duration by itself.

#include "features/intro_skip/presentation/intro_skip_bloc.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace velmora {

class IntroSkipOffer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(IntroSkipBloc *bloc READ bloc WRITE setBloc NOTIFY inputsChanged)
    Q_PROPERTY(qint64 position READ position WRITE setPosition NOTIFY inputsChanged)
    Q_PROPERTY(qint64 duration READ duration WRITE setDuration NOTIFY inputsChanged)
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY inputsChanged)
    Q_PROPERTY(bool active READ active NOTIFY offerChanged)
    Q_PROPERTY(QString label READ label NOTIFY offerChanged)
public:
    static constexpr qint64 minimumRemainingMs = 11000;

    explicit IntroSkipOffer(QObject *parent = nullptr);

    IntroSkipBloc *bloc() const { return m_bloc; }
    void setBloc(IntroSkipBloc *bloc);
    qint64 position() const { return m_position; }
    void setPosition(qint64 ms);
    qint64 duration() const { return m_duration; }
    void setDuration(qint64 ms);
    bool shown() const { return m_shown; }
    void setShown(bool shown);

    bool active() const { return m_segment.has_value(); }
    // "Skip Intro", "Skip Recap", "Skip Credits" or "Skip Preview" in the interface language;
    // the last offered segment's while none is offered, so a fading button keeps its text.
    QString label() const;

    // Intros and recaps seek to their end (the duration for an open end); credits and previews
    // end the title. Nothing while no segment is offered.
    Q_INVOKABLE void skip();

Q_SIGNALS:
    void inputsChanged();
    void offerChanged();
    void seekRequested(qint64 positionMs);
    void skipEndRequested();

private:
    struct Offered {
        QString type;
        qint64 endMs = 0;
        bool skipsToEnd = false;
        bool operator==(const Offered &) const = default;
    };
    void reevaluate();

    QPointer<IntroSkipBloc> m_bloc;
    QMetaObject::Connection m_blocConnection;
    qint64 m_position = 0;
    qint64 m_duration = 0;
    bool m_shown = true;
    std::optional<Offered> m_segment;
    QString m_lastType;
};

} // namespace velmora
