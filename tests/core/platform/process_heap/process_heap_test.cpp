#include "core/platform/process_heap/process_heap.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdlib>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t MiB = 1024 * 1024;

// Bytes the heaps hold free (not handed back to the system).
std::size_t heldFree()
{
    return mallinfo2().fordblks;
}

// What a play's threads do: a picture freed first (mapped on its own, being large), then stream
// packets of 1 MiB each followed by a small block that outlives them (a queue entry), then the
// packets freed. Returns the small blocks, still taken.
std::vector<void *> playOnAThread()
{
    std::vector<void *> kept;
    std::thread thread([&kept] {
        std::free(std::malloc(6 * MiB));
        std::vector<void *> packets;
        for (int i = 0; i < 48; ++i) {
            packets.push_back(std::malloc(MiB));
            kept.push_back(std::malloc(64));
        }
        for (void *packet : packets)
            std::free(packet);
    });
    thread.join();
    return kept;
}

} // namespace

// By default glibc would raise its threshold to the 6 MiB picture freed, serve every packet from
// the thread's heap and keep the 48 MiB they leave between the small blocks.
TEST(ProcessHeap, PacketsFreedAfterALargePictureLeaveNothingHeldInTheHeap)
{
    velmora::ProcessHeap::keepLargeBlocksMapped();
    const std::size_t before = heldFree();
    std::vector<void *> kept;
    for (int play = 0; play < 3; ++play)
        for (void *block : playOnAThread())
            kept.push_back(block);
    const std::size_t after = heldFree();
    EXPECT_LT(after > before ? after - before : 0, 4 * MiB);
    for (void *block : kept)
        std::free(block);
}
