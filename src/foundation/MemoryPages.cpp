#include "MemoryPages.h"

#include <algorithm>
#include <cstdint>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Below this a call costs more than the few faults it saves.
constexpr std::size_t kMinBytes = 64 * 1024;

std::uintptr_t pageSize()
{
    static const std::uintptr_t size = std::uintptr_t(sysconf(_SC_PAGESIZE));
    return size;
}

// madvise only takes page-aligned starts. For writes only the pages wholly inside the range are
// taken, as the partial ones at the edges may belong to other (live) allocations; mapping them
// would do no harm, but they are likely mapped already.
bool innerPages(const void *p, std::size_t bytes, bool outward, void **start, std::size_t *len)
{
    if (p == nullptr || bytes < kMinBytes)
        return false;
    const std::uintptr_t mask = pageSize() - 1;
    const std::uintptr_t a = std::uintptr_t(p);
    const std::uintptr_t from = outward ? a & ~mask : (a + mask) & ~mask;
    const std::uintptr_t to = outward ? (a + bytes + mask) & ~mask : (a + bytes) & ~mask;
    if (to <= from)
        return false;
    *start = reinterpret_cast<void *>(from);
    *len = std::size_t(to - from);
    return true;
}

} // namespace

namespace MemoryPages {

void prepareForWrite(void *p, std::size_t bytes)
{
#ifdef MADV_POPULATE_WRITE
    void *start = nullptr;
    std::size_t len = 0;
    if (!innerPages(p, bytes, false, &start, &len))
        return;
    // A buffer spanning whole huge pages is filled completely: taking it in huge pages maps
    // it with far fewer entries.
    preferHugePages(start, len);
    // In steps: the kernel holds the address space's lock for a whole call, and the user
    // interface thread's own allocations would wait on it while a buffer of tens of
    // megabytes is zeroed.
    constexpr std::uintptr_t kStep = 2 * 1024 * 1024; // a huge page
    const std::uintptr_t end = std::uintptr_t(start) + len;
    for (std::uintptr_t at = std::uintptr_t(start); at < end;) {
        const std::uintptr_t next = std::min(end, (at + kStep) & ~(kStep - 1));
        madvise(reinterpret_cast<void *>(at), std::size_t(next - at), MADV_POPULATE_WRITE);
        at = next;
    }
#else
    (void)p;
    (void)bytes;
#endif
}

void preferHugePages(void *p, std::size_t bytes)
{
    constexpr std::uintptr_t huge = 2 * 1024 * 1024;
    const std::uintptr_t a = std::uintptr_t(p);
    const std::uintptr_t from = (a + huge - 1) & ~(huge - 1);
    const std::uintptr_t to = (a + bytes) & ~(huge - 1);
    if (to >= from + huge)
        madvise(reinterpret_cast<void *>(from), std::size_t(to - from), MADV_HUGEPAGE);
}

void prepareForRead(const void *p, std::size_t bytes)
{
    void *start = nullptr;
    std::size_t len = 0;
    if (!innerPages(p, bytes, true, &start, &len))
        return;
#ifdef MADV_POPULATE_READ
    if (madvise(start, len, MADV_POPULATE_READ) == 0)
        return;
#endif
    madvise(start, len, MADV_WILLNEED);
}

void releaseReadPages(const void *p, std::size_t bytes)
{
    // Only pages wholly inside: the edges may hold other data still in use (which would merely
    // be read in again, but there is no gain in it).
    void *start = nullptr;
    std::size_t len = 0;
    if (innerPages(p, bytes, false, &start, &len))
        madvise(start, len, MADV_DONTNEED);
}

} // namespace MemoryPages

void MemoryPages::releaseFreeHeap()
{
    malloc_trim(0);
}
