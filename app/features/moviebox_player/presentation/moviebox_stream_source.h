#pragma once

// The MovieBox player's stream lookup for the shared player core: the states of
// MovieBoxPlayerBloc as streams to open, its error as the error view, and its sources as the
// language and quality choices of the controls.

#include "features/moviebox_player/presentation/moviebox_player_bloc.h"
#include "features/player/presentation/core/stream_source.h"

#include <memory>

namespace velmora {

class MovieBoxStreamSource : public StreamSource {
    Q_OBJECT
public:
    explicit MovieBoxStreamSource(std::shared_ptr<MovieBoxPlayerBloc> bloc, QObject *parent = nullptr);

    void sync() override;
    void start(const StreamRequest &request) override;
    void tryNext() override;

    PlayerChoiceModel *options(Choice choice) override;
    QString currentLabel(Choice choice) const override;
    std::optional<QString> choose(Choice choice, int index, qint64 positionMs) override;
    QString subtitleLabel(const SubtitleSource &track) const override;

    // The entries of each list, in the order shown.
    const QList<MovieBoxSource> &sourceOptions() const { return m_sourceOptions; }
    const QList<MovieBoxSource> &qualityOptions() const { return m_qualityOptions; }

    static PlayableStream playable(const MovieBoxPlayerReady &ready);

private:
    void onStateChanged();
    void refreshOptions();

    std::shared_ptr<MovieBoxPlayerBloc> m_bloc;
    QList<MovieBoxSource> m_sourceOptions;
    QList<MovieBoxSource> m_qualityOptions;
    PlayerChoiceModel m_sourceModel;
    PlayerChoiceModel m_qualityModel;
};

} // namespace velmora
