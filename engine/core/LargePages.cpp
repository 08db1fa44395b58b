#include "engine/core/LargePages.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace engine {

namespace {

// The heap grows by at least this much at a time (address space only: pages come when touched),
// so the game's whole heap is one region asked for large pages before it is touched.
constexpr int kGrowStep = 256 << 20;
// Blocks up to this size stay in the heap instead of getting their own small-page mapping.
constexpr int kOwnMappingFrom = 32 << 20;

bool g_enabled = false;
std::uintptr_t g_from = 0, g_to = 0;

std::uintptr_t HeapEnd() {
    return reinterpret_cast<std::uintptr_t>(sbrk(0));
}

std::uintptr_t PageMask() {
    return ~(static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE)) - 1);
}

}  // namespace

void LargePages::Enable() {
#ifdef MADV_HUGEPAGE
    if (g_enabled) return;
    // From the heap's start: what is there already keeps its small pages, but the block at its top,
    // which the next allocations are cut from, is covered.
    g_from = g_to = (HeapEnd() - mallinfo2().arena) & PageMask();
    mallopt(M_TOP_PAD, kGrowStep);
    mallopt(M_TRIM_THRESHOLD, 2 * kGrowStep);
    mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom);
    // A block larger than what is left at the heap's top makes it take its first large step now.
    void* volatile block = std::malloc(std::size_t{1} << 20);  // volatile: the pair is not elided
    std::free(block);
    g_enabled = true;
    Follow();
#endif
}

void LargePages::Follow() {
#ifdef MADV_HUGEPAGE
    if (!g_enabled) return;
    const std::uintptr_t end = HeapEnd() & PageMask();
    if (end <= g_to) return;
    // Refused where the kernel has large pages switched off: the heap then simply stays as it is.
    if (madvise(reinterpret_cast<void*>(g_to), end - g_to, MADV_HUGEPAGE) == 0) g_to = end;
    else g_enabled = false;
#endif
}

std::size_t LargePages::AdvisedBytes() {
    return g_to - g_from;
}

}  // namespace engine
