#pragma once

// The Varavir player's stream lookup for the shared player core: the ready states of
// VaravirPlayerBloc as streams with the browser-like headers Varavir's stream hosts expect,
// its errors as red notices (the last stream stays open), its providers and sources as the
// server and source choices, and the HLS master of the stream that plays as the quality and
// audio choices, served from a loopback server when one is picked.

#include "features/player/presentation/core/hls_stream_source.h"
#include "features/varavir_player/presentation/varavir_player_bloc.h"

#include <memory>
#include <optional>

namespace velmora {

class VaravirStreamSource : public HlsStreamSource {
    Q_OBJECT
public:
    explicit VaravirStreamSource(std::shared_ptr<VaravirPlayerBloc> bloc, QObject *parent = nullptr);

    void sync() override;
    void start(const StreamRequest &request) override;
    void tryNext() override;

    PlayerChoiceModel *options(Choice choice) override;
    QString currentLabel(Choice choice) const override;
    std::optional<QString> choose(Choice choice, int index, qint64 positionMs) override;

    HttpHeaders subtitleFileHeaders(const QString &fileUrl, const QString &streamUrl) const override;
    HttpHeaders subtitleListHeaders() const override;
    QString subtitleListOrigin() const override;

    // The request headers of a stream, in the order sent; "Accept-Encoding: identity" only
    // for MP4 and MKV files.
    static HttpHeaders streamHeaders(const QString &url);
    // HLS is opened with the format hint and has its master read: ".m3u8" or "proxy" in the
    // address, in any letter case.
    static bool isHlsAddress(const QString &url);

private:
    void onStateChanged();
    void refreshOptions() override;
    std::optional<PlayableStream> playingStream() const override;
    bool hasMaster(const PlayableStream &stream) const override { return isHlsAddress(stream.url); }
    // A quality of a playlist without variants: the source of that name, asked for again.
    std::optional<QString> chooseSourceByQuality(const QString &label);
    std::optional<QString> chooseSource(const varavir::ScraperSource &source);

    std::shared_ptr<VaravirPlayerBloc> m_bloc;
    // The state whose stream is open.
    std::optional<VaravirPlayerStreamReady> m_ready;
    PlayerChoiceModel m_serverModel;
    PlayerChoiceModel m_sourceModel;
};

} // namespace velmora
