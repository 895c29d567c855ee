#include "core/platform/process_heap/process_heap.h"

#include <QThreadPool>

#include <malloc.h>

namespace velmora::ProcessHeap {

void keepLargeBlocksMapped()
{
    // Setting the threshold also stops glibc from moving it.
    mallopt(M_MMAP_THRESHOLD, int(largeBlockBytes));
}

void giveThreadsHeapsOfTheirOwn()
{
    // glibc fixes its cap once it has made more heaps than this.
    mallopt(M_ARENA_TEST, 1024);
}

void shareThreadHeaps()
{
    mallopt(M_ARENA_MAX, threadHeaps);
}

void mergeSmallBlocksWhenFreed()
{
    mallopt(M_MXFAST, 0);
}

void releaseFreePages()
{
    // No pool any more while the process ends: then here.
    if (QThreadPool *pool = QThreadPool::globalInstance())
        pool->start([] { malloc_trim(0); });
    else
        malloc_trim(0);
}

} // namespace velmora::ProcessHeap
