#include "core/platform/process_heap/process_heap.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <barrier>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t MiB = 1024 * 1024;

// Bytes the heaps hold free (not handed back to the system).
std::size_t heldFree()
{
    return mallinfo2().fordblks;
}

// What a play's threads do: a buffer well above the threshold freed first, then smaller ones
// still above it, each followed by a small block that outlives it (a queue entry), then those
// freed.
// Returns the small blocks, still taken.
std::vector<void *> playOnAThread()
{
    constexpr std::size_t large = velmora::ProcessHeap::largeBlockBytes;
    std::vector<void *> kept;
    std::thread thread([&kept] {
        std::free(std::malloc(large + 8 * MiB));
        std::vector<void *> buffers;
        for (int i = 0; i < 4; ++i) {
            buffers.push_back(std::malloc(large + MiB));
            kept.push_back(std::malloc(64));
        }
        for (void *buffer : buffers)
            std::free(buffer);
    });
    thread.join();
    return kept;
}

// The heaps glibc has made so far, the main one included, as malloc_info lists them.
int heapCount()
{
    char *text = nullptr;
    std::size_t size = 0;
    FILE *out = open_memstream(&text, &size);
    malloc_info(0, out);
    std::fclose(out);
    const std::string info(text, size);
    std::free(text);
    int heaps = 0;
    for (std::size_t at = info.find("<heap nr="); at != std::string::npos; at = info.find("<heap nr=", at + 1))
        ++heaps;
    return heaps;
}

} // namespace

// By default glibc would raise its threshold to the first buffer freed, serve the next ones from
// the thread's heap and keep the space they leave between the small blocks.
TEST(ProcessHeap, BuffersFreedAfterALargerOneLeaveNothingHeldInTheHeap)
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

// Left to itself glibc gives each of these threads a heap of its own.
TEST(ProcessHeap, ThreadsAllocatingAtOnceShareTheFewHeaps)
{
    velmora::ProcessHeap::shareThreadHeaps();
    constexpr int threads = 8;
    std::barrier allAllocated(threads);
    std::vector<std::thread> running;
    for (int i = 0; i < threads; ++i)
        running.emplace_back([&allAllocated] {
            void *block = std::malloc(1024);
            allAllocated.arrive_and_wait();
            std::free(block);
        });
    for (std::thread &thread : running)
        thread.join();
    EXPECT_LE(heapCount(), velmora::ProcessHeap::threadHeaps);
}
