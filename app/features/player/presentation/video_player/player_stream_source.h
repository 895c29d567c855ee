#pragma once

// The main player's stream lookup for the shared player core: the states of PlayerBloc as
// streams to open (a downloaded file as a file), its error as the error view, the servers'
// sources as the source choice of the controls, and the HLS master of the stream that plays
// as the quality and audio choices, served from a loopback server when one is picked.

#include "features/player/presentation/core/hls_stream_source.h"
#include "features/player/presentation/video_player/player_bloc.h"

#include <QPair>

#include <memory>
#include <optional>

namespace velmora {

class PlayerStreamSource : public HlsStreamSource {
    Q_OBJECT
public:
    explicit PlayerStreamSource(std::shared_ptr<PlayerBloc> bloc, QObject *parent = nullptr);

    void sync() override;
    void start(const StreamRequest &request) override;
    void tryNext() override;

    PlayerChoiceModel *options(Choice choice) override;
    QString currentLabel(Choice choice) const override;
    std::optional<QString> choose(Choice choice, int index, qint64 positionMs) override;

    static PlayableStream playable(const PlayerReady &ready);
    // "Server name • label" of one source ("Server name • quality" without a label).
    static QString sourceLabel(const ScraperServer &server, const ScraperSource &source);
    // The (server, source) pairs of the source choice, in its order.
    const QList<QPair<int, int>> &sourceEntries() const { return m_entries; }

private:
    void onStateChanged();
    void refreshOptions() override;
    // The bloc's ready state as the core opens it: from the address a choice plays from.
    std::optional<PlayableStream> playingStream() const override;

    std::shared_ptr<PlayerBloc> m_bloc;
    // The bloc's opening that plays (its address and reload count).
    std::optional<QPair<QString, int>> m_opening;
    QList<QPair<int, int>> m_entries;
    PlayerChoiceModel m_sourceModel;
};

} // namespace velmora
