#pragma once

// How the process's heap (glibc malloc) holds memory across plays. Every play starts a dozen
// libmpv threads that take and free pictures and stream packets of up to several MB. By
// default glibc raises its threshold for mapping a block on its own to the largest mapped block
// freed, so from the second play on such blocks came from the threads' heaps, and the holes they
// left between live blocks were never returned: the process grew by 5-9 MB with each play.

namespace velmora::ProcessHeap {

// glibc's own starting threshold, kept fixed: blocks from this size up are mapped on their own
// and unmapped when freed, whatever size was freed before. Called at start-up.
void keepLargeBlocksMapped();
constexpr long largeBlockBytes = 128 * 1024;

// Hands the free pages of every heap back to the system, on a worker thread: once a player's
// threads have ended, their heaps are mostly free.
void releaseFreePages();

} // namespace velmora::ProcessHeap
