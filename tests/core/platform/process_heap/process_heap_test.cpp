#include "core/platform/process_heap/process_heap.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <barrier>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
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

// The process's resident anonymous memory, as the kernel counts it page by page.
std::size_t residentAnonymous()
{
    std::ifstream rollup("/proc/self/smaps_rollup");
    std::string field;
    std::size_t kb = 0;
    while (rollup >> field)
        if (field == "Anonymous:" && rollup >> kb)
            break;
    return kb * 1024;
}

} // namespace

// A thread's many small blocks (a player's queue entries and packets) freed before it ends: by
// default they waited in glibc's per-size lists, and the later merge (a trim, a large request)
// put them at the end of the thread's heap without giving that end back, so all of it stayed
// resident. Read before any trim: a new thread that takes the ended thread's heap over may give
// its end back by chance.
TEST(ProcessHeap, SmallBlocksAThreadFreesGoBackAtOnce)
{
    velmora::ProcessHeap::mergeSmallBlocksWhenFreed();
    // Held outside the thread: the thread's last free is a small block, as a player's is.
    std::vector<void *> blocks(200000);
    const std::size_t before = residentAnonymous();
    std::thread thread([&blocks] {
        for (void *&block : blocks)
            std::memset(block = std::malloc(96), 1, 96);
        for (void *block : blocks)
            std::free(block);
    });
    thread.join();
    const std::size_t after = residentAnonymous();
    EXPECT_LT(after > before ? after - before : 0, 4 * MiB);
}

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

// Threads that allocate at once while the heaps are not shared get heaps of their own, more than
// the eight after which glibc would fix its cap; once shared, threads that start later make no
// new heap. The first threads stay running, so that no heap of theirs is free to be reused.
TEST(ProcessHeap, ThreadsGetHeapsOfTheirOwnUntilTheHeapsAreShared)
{
    velmora::ProcessHeap::giveThreadsHeapsOfTheirOwn();
    // Each thread's block is kept in `blocks` and freed here, so the compiler keeps the calls.
    auto allocateAtOnce = [](std::vector<void *> &blocks, std::barrier<> &allocated, std::barrier<> &release) {
        std::vector<std::thread> running;
        for (void *&slot : blocks)
            running.emplace_back([&slot, &allocated, &release] {
                slot = std::malloc(1024);
                allocated.arrive_and_wait();
                release.arrive_and_wait();
            });
        return running;
    };
    const int before = heapCount();
    constexpr int early = 12;
    std::vector<void *> earlyBlocks(early);
    std::barrier<> earlyAllocated(early + 1), earlyRelease(early + 1);
    std::vector<std::thread> earlyThreads = allocateAtOnce(earlyBlocks, earlyAllocated, earlyRelease);
    earlyAllocated.arrive_and_wait();
    const int afterEarly = heapCount();
    EXPECT_GE(afterEarly - before, early - 2);

    velmora::ProcessHeap::shareThreadHeaps();
    constexpr int late = 8;
    std::vector<void *> lateBlocks(late);
    std::barrier<> lateAllocated(late + 1), lateRelease(late + 1);
    std::vector<std::thread> lateThreads = allocateAtOnce(lateBlocks, lateAllocated, lateRelease);
    lateAllocated.arrive_and_wait();
    EXPECT_EQ(heapCount(), afterEarly);

    earlyRelease.arrive_and_wait();
    lateRelease.arrive_and_wait();
    for (std::thread &thread : earlyThreads)
        thread.join();
    for (std::thread &thread : lateThreads)
        thread.join();
    for (void *block : earlyBlocks)
        std::free(block);
    for (void *block : lateBlocks)
        std::free(block);
}
