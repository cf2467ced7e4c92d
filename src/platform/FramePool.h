#pragma once
#include <cstddef>

namespace platform::detail {

// Coroutine frames and ref blocks come and go by the thousand every game minute. This keeps the
// freed blocks in free lists by size and hands them out again, which costs a fraction of the
// general allocator. Nothing in the game runs on a second thread, so the lists take no lock.
// Sanitizer builds go straight to operator new/delete, so a use after free still shows there.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kPooledFrames = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kPooledFrames = false;
#else
inline constexpr bool kPooledFrames = true;
#endif
#else
inline constexpr bool kPooledFrames = true;
#endif

void* PoolAllocate(std::size_t size);
// `size` is the size given to PoolAllocate (sized deallocation passes it back).
void PoolFree(void* p, std::size_t size) noexcept;

}  // namespace platform::detail
