#pragma once

// Loads the skip segments of the playing title; the latest request wins.

#include "core/bloc/bloc.h"
#include "features/player/intro_skip/data/intro_skip_repository.h"

#include <QVariantList>
#include <QVariantMap>
#include <qqmlregistration.h>

#include <memory>
#include <optional>
#include <variant>

namespace velmora {

struct IntroSkipLoadRequested {
    int mediaId = 0;
    QString mediaType;
    std::optional<int> seasonNumber;
    std::optional<int> episodeNumber;
    qint64 durationMs = 0;
};
using IntroSkipEvent = std::variant<IntroSkipLoadRequested>;

struct IntroSkipInitial {};
struct IntroSkipLoading {};
struct IntroSkipLoaded {
    QList<IntroSkipSegment> segments;
    qint64 durationMs = 0;
};
struct IntroSkipFailure {
    QString message;
};
using IntroSkipState = std::variant<IntroSkipInitial, IntroSkipLoading, IntroSkipLoaded, IntroSkipFailure>;

class IntroSkipBloc : public Bloc<IntroSkipEvent, IntroSkipState> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("provided by the player route")
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY stateChanged)
    Q_PROPERTY(QVariantList segments READ segmentList NOTIFY stateChanged)
public:
    explicit IntroSkipBloc(std::shared_ptr<IntroSkipRepository> repository, QObject *parent = nullptr);

    Q_INVOKABLE void loadRequested(int mediaId, const QString &mediaType, int seasonNumber, int episodeNumber,
                                   qint64 durationMs);

    bool isLoaded() const { return stateIs<IntroSkipLoaded>(); }
    QVariantList segmentList() const;
    // The segment holding the position ({type, startMs, endMs}; endMs is the duration when
    // the segment runs to the end), or an empty map.
    Q_INVOKABLE QVariantMap segmentAt(qint64 positionMs, qint64 durationMs) const;

private:
    QCoro::Task<> onLoad(IntroSkipLoadRequested event, Emitter &emit);

    std::shared_ptr<IntroSkipRepository> m_repository;
    quint64 m_operation = 0;
};

} // namespace velmora
