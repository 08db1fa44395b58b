#include "engine/core/LargePages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool KernelOffersLargePages() {
    std::ifstream f("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    std::getline(f, modes);
    return !modes.empty() && modes.find("[never]") == std::string::npos;
}

bool UnderAddressSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    return false;
}

// Whether the mapping holding `p` is one the kernel was asked to back with large pages.
bool AskedForLargePages(const void* p) {
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    std::ifstream maps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(maps, line)) {
        std::uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> from >> dash >> to && dash == '-') {
            inside = from <= at && at < to;
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            return (line + " ").find(" hg ") != std::string::npos;
        }
    }
    return false;
}

TEST(LargePages, HeapBlocksLieInMemoryAskedForLargePagesAlsoAfterTheHeapGrows) {
    if (UnderAddressSanitizer()) GTEST_SKIP() << "the sanitizer's allocator does not use the heap this sets up";
    if (!KernelOffersLargePages()) GTEST_SKIP() << "this kernel has large pages switched off";
    engine::LargePages::Enable();
    engine::LargePages::Enable();  // a second call changes nothing
    ASSERT_GT(engine::LargePages::AdvisedBytes(), 0u);

    // A block too big for the default allocator's heap still comes from the heap.
    void* block = std::malloc(std::size_t{8} << 20);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(AskedForLargePages(block));

    // Past the first step the heap grows again; the next frame's follow-up covers the new part.
    std::vector<void*> blocks;
    while (engine::LargePages::AdvisedBytes() < (std::size_t{300} << 20) && blocks.size() < 64) {
        blocks.push_back(std::malloc(std::size_t{16} << 20));
        engine::LargePages::Follow();
    }
    ASSERT_GE(engine::LargePages::AdvisedBytes(), std::size_t{300} << 20);
    EXPECT_TRUE(AskedForLargePages(blocks.back()));
    for (void* b : blocks) std::free(b);
    std::free(block);
}

}  // namespace
