#pragma once

// The box file format: value encodings, frames and the frame reader. Pure functions over
// bytes, so that opening can read and decode off the UI thread and the fuzz runner and the
// benchmark reach the reader without a box.

#include "core/storage/box.h"
#include "core/storage/box_value.h"

#include <QByteArray>

#include <map>
#include <optional>
#include <vector>

namespace velmora::boxformat {

// zlib's running CRC-32 continued from seed.
quint32 crc32(quint32 seed, const char *data, qsizetype size);

// Type byte and body. Throws BoxError for a kind outside the format.
void encodeValue(const BoxValue &value, QByteArray &out);
// Decodes exactly one value from the bytes. Throws BoxError on an unknown type or short body.
BoxValue decodeValue(const char *data, qsizetype size);

// Appends one frame (a deletion frame when value is null) to out. The key is checked here:
// text keys hold at most 255 UTF-8 bytes.
void appendFrame(QByteArray &out, const BoxKey &key, const BoxValue *value, const BoxCipher *cipher, quint32 seed);

// A value as the box holds it: decoded, or still as its checked encoded bytes (decoded on first
// read). Opening then costs little more than reading, checking and decrypting the file.
class StoredValue {
public:
    StoredValue(BoxValue value) : m_decoded(std::move(value)) {}
    StoredValue(std::shared_ptr<const QByteArray> arena, qint64 offset, qint64 size)
        : m_arena(std::move(arena)), m_offset(offset), m_size(size)
    {
    }
    const BoxValue &value() const;

private:
    mutable std::optional<BoxValue> m_decoded;
    mutable std::shared_ptr<const QByteArray> m_arena;
    qint64 m_offset = 0;
    qint64 m_size = 0;
};

struct FrameLocation {
    qint64 offset = 0;
    quint32 length = 0;
};

// What a box file holds, as read from its start.
struct ReadResult {
    std::map<BoxKey, StoredValue> values;       // live keys and values
    std::map<BoxKey, FrameLocation> frames;     // the live frame of each key in the file
    int obsoleteFrames = 0;
    qint64 autoKey = -1;
    qint64 validLength = 0;                     // end of the last good frame
    bool damaged = false;                       // reading stopped at a bad frame
    bool firstFrameBad = false;                 // ... and that frame was the first one
    QString undecodable;                        // ... which passed its checksum: why it does not read
    int frameCount = 0;
};

// Reads every frame from offset 0 until the first bad frame: a bad length or checksum, or a
// frame that passes its checksum but cannot be decoded (its message in `undecodable`). Every
// value is checked in full here, and built on first read. Runs on several threads when large.
ReadResult readFrames(QByteArray bytes, const BoxCipher *cipher);

} // namespace velmora::boxformat
