#include "platform/FramePool.h"

#include <new>

namespace platform::detail {

namespace {
constexpr std::size_t kPoolGrain = 16;
constexpr std::size_t kPoolClasses = 65;  // blocks up to 1 KiB; larger ones are rare

struct PoolBlock {
    PoolBlock* next;
};

// Plain data, so it is ready before any static constructor and never torn down: frames freed
// during exit still find it. What it holds at exit goes back with the process.
struct PoolLists {
    PoolBlock* head[kPoolClasses];
};
constinit PoolLists poolLists{};

[[maybe_unused]] std::size_t PoolClassOf(std::size_t size) {  // unused where pooling is off
    return size == 0 ? 1 : (size + kPoolGrain - 1) / kPoolGrain;
}
}  // namespace

void* PoolAllocate(std::size_t size) {
    if constexpr (kPooledFrames) {
        std::size_t c = PoolClassOf(size);
        if (c < kPoolClasses) {
            if (PoolBlock* b = poolLists.head[c]) {
                poolLists.head[c] = b->next;
                return b;
            }
            return ::operator new(c * kPoolGrain);
        }
    }
    return ::operator new(size);
}

void PoolFree(void* p, std::size_t size) noexcept {
    if (!p) return;
    if constexpr (kPooledFrames) {
        std::size_t c = PoolClassOf(size);
        if (c < kPoolClasses) {
            auto* b = static_cast<PoolBlock*>(p);
            b->next = poolLists.head[c];
            poolLists.head[c] = b;
            return;
        }
    }
    ::operator delete(p);
}

}  // namespace platform::detail
