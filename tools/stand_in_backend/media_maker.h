#pragma once

// The stand-in's media, made by ffmpeg from test patterns into one folder that every stand-in
// of a build tree serves (the build makes it; a stand-in whose folder is missing makes it
// itself on its first media request):
//
//   hls/      a 30-second HLS stream: two video variants (360p, 180p), two audio renditions
//             (English 440 Hz, Spanish 880 Hz) and a WebVTT subtitle rendition
//   clock/    12 s whose frames show their own number: two video variants (64p, 32p), two
//             audio renditions, and the same clock with sound in clock/clock.mp4
//   sample.mp4  a 4-second MP4

#include <filesystem>

namespace standin {

// Makes the media under `root` unless they are complete there. Any number of processes may
// ask at once: one makes them while the others wait, and a folder only ever appears complete.
// False when ffmpeg failed (a later call tries again).
bool ensureMedia(const std::filesystem::path &root);

// Makes them afresh, replacing what is there (the build's step when the recipes changed).
bool remakeMedia(const std::filesystem::path &root);

} // namespace standin
