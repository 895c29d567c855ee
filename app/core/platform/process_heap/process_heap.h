#pragma once

// How the process's heap (glibc malloc) holds memory across plays. Every play starts a dozen
// libmpv threads that take and free buffers of up to tens of MB. By default glibc raises its
// threshold for mapping a block on its own to the largest mapped block freed (up to 32 MiB), so
// from the second play on the largest buffers came from the threads' heaps, and the holes they
// left between live blocks were never returned: the process grew by 5-9 MB with each play.

namespace velmora::ProcessHeap {

// Blocks from this size up are mapped on their own and unmapped when freed, whatever size was
// freed before. Smaller ones keep coming from the heaps, whose pages the next play reuses
// (mapping every block above glibc's starting 128 KiB kept no less memory but cost each play
// twice as many fresh pages). Called at start-up.
void keepLargeBlocksMapped();
constexpr long largeBlockBytes = 16 * 1024 * 1024;

// At most this many heaps for all the threads. glibc gives threads that allocate at once heaps
// of their own, up to eight per core, and never frees one: a play's threads landed in a new
// heap or in old ones by chance, so what a play kept went from 17 to 33 MB in one process to
// the next, each heap holding its own scattered live blocks and the free space around them.
// Called at start-up, before the players' threads exist.
void shareThreadHeaps();
constexpr int threadHeaps = 2;

// Hands the free pages of every heap back to the system, on a worker thread: once a player's
// threads have ended, their heaps are mostly free.
void releaseFreePages();

} // namespace velmora::ProcessHeap
