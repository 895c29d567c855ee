#pragma once

// What the skip prompt offers at the playing position: the segment that holds it, while the
// prompt may show and more than 11 seconds of the title remain, with its label and where a
// skip goes. It follows the segments, the position and the duration by itself.

#include "features/player/intro_skip/presentation/intro_skip_bloc.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace velmora {

class IntroSkipOffer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Types named in full: the type registrar writes them as given, and tooling looks them up so.
    Q_PROPERTY(velmora::IntroSkipBloc *bloc READ bloc WRITE setBloc NOTIFY inputsChanged)
    Q_PROPERTY(int position READ position WRITE setPosition NOTIFY inputsChanged)
    Q_PROPERTY(int duration READ duration WRITE setDuration NOTIFY inputsChanged)
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY inputsChanged)
    Q_PROPERTY(bool active READ active NOTIFY offerChanged)
    Q_PROPERTY(QString label READ label NOTIFY offerChanged)
public:
    // Milliseconds throughout.
    static constexpr int minimumRemainingMs = 11000;

    explicit IntroSkipOffer(QObject *parent = nullptr);

    IntroSkipBloc *bloc() const { return m_bloc; }
    void setBloc(IntroSkipBloc *bloc);
    int position() const { return m_position; }
    void setPosition(int ms);
    int duration() const { return m_duration; }
    void setDuration(int ms);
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
    void seekRequested(int positionMs);
    void skipEndRequested();

private:
    struct Offered {
        QString type;
        int endMs = 0;
        bool skipsToEnd = false;
        bool operator==(const Offered &) const = default;
    };
    void reevaluate();

    QPointer<IntroSkipBloc> m_bloc;
    QMetaObject::Connection m_blocConnection;
    int m_position = 0;
    int m_duration = 0;
    bool m_shown = true;
    std::optional<Offered> m_segment;
    QString m_lastType;
};

} // namespace velmora
