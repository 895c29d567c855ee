#pragma once

// How subtitles look: size, distance from the bottom, colour, background and timing offset.
// Kept under "current" in the encrypted box subtitle_style_box.

#include "core/playback/box_access.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace velmora {

struct SubtitleStyleSettings {
    static constexpr const char *boxName = "subtitle_style_box";
    static constexpr const char *storageKey = "current";

    double fontSize = 15;
    double bottomOffset = 40;
    quint32 colorValue = 0xFFFFFFFFu;
    double backgroundOpacity = 0.65;
    int offsetMs = 0;

    // Larger text and a higher position on TV-like sessions.
    static SubtitleStyleSettings platformDefault(bool isTv);

    struct Changes {
        std::optional<double> fontSize;
        std::optional<double> bottomOffset;
        std::optional<quint32> colorValue;
        std::optional<double> backgroundOpacity;
        std::optional<int> offsetMs;
    };
    // Given values replace the current ones, clamped to their ranges (colour unchanged).
    SubtitleStyleSettings copyWith(const Changes &changes) const;

    // Whole seconds toward zero: "0s", "+1s", "-1s".
    QString formatOffset() const;

    // A missing record or any failure gives platformDefault; stored values are not clamped.
    static QCoro::Task<SubtitleStyleSettings> load(bool isTv, PlaybackBoxOpener opener = {});
    // Failures are ignored.
    QCoro::Task<> save(PlaybackBoxOpener opener = {}) const;

    friend bool operator==(const SubtitleStyleSettings &, const SubtitleStyleSettings &) = default;
};

} // namespace velmora
