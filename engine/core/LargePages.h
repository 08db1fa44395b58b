#pragma once
// The process heap in large pages. A frame walks tens of megabytes of scene, physics and
// animation data scattered over the heap; in 4 KB pages most of those reads also miss the
// address-translation cache. The kernel backs memory with 2 MB pages only where it is asked to
// (its usual setting), so the heap is asked for it, and kept from shrinking and growing again
// in small steps, which would leave new parts of it unasked.
#include <cstddef>

namespace engine {

class LargePages {
public:
    // Called first thing in main, before the heap fills: sets the allocator to grow its heap in
    // large steps and keep large blocks in it, and asks for large pages over what it has.
    static void Enable();
    // Asks for large pages over heap grown since the last call; cheap when it did not grow.
    static void Follow();
    // How many bytes of heap are under the request (0 when not enabled or unsupported).
    static std::size_t AdvisedBytes();
};

}  // namespace engine
