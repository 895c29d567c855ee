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

// Until the heaps are shared (below), a thread that allocates gets a heap of its own. Start-up's
// threads allocate at once (the UI thread building the root, the render thread building the GL
// driver's shader code, the QML loader, the pool): on two shared heaps they waited on each
// other's lock at nearly every block, and the root took half as long again to build. glibc
// fixes its cap on heaps once it has made more than eight, and ignores a cap set later: this
// keeps the cap open. Called at start-up, before any thread.
void giveThreadsHeapsOfTheirOwn();

// From now on no thread gets a new heap: later threads share the heaps made so far (at most
// threadHeaps of them when nothing was made yet). glibc never frees a heap: a play's threads
// landed in a new heap or in old ones by chance, so what a play kept went from 17 to 33 MB in
// one process to the next, each heap holding its own scattered live blocks and the free space
// around them. Called once start-up has drawn, before the players' threads exist.
void shareThreadHeaps();
constexpr int threadHeaps = 2;

// From now on a small block freed merges with the free space around it at once, rather than
// waiting in glibc's per-size lists (fastbins). A thread heap's free end goes back to the system
// only when a free merges into it; the later merge of those lists (by the trim below, or by a
// large request) puts the blocks there without giving them back, and after a play up to 5 MB a
// heap stayed resident. It holds for the rest of the process; called when a play has drawn its
// first frame, so start-up and the first play's start keep the lists, which make them faster
// (the GL driver's shader compiler most of all).
void mergeSmallBlocksWhenFreed();

// Hands the free pages of every heap back to the system, on a worker thread: once a player's
// threads have ended, their heaps are mostly free.
void releaseFreePages();

} // namespace velmora::ProcessHeap
