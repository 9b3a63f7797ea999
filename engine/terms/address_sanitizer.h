// AddressSanitizer and the term library's own allocators, which recycle
// memory without handing it back: under the sanitizer, memory on a free
// list is poisoned (or not pooled at all), so that a use after free is
// still caught.  Without the sanitizer the marks cost nothing.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_UNDER_ASAN 1
#endif
#endif

namespace eng {
#if defined(ENGINE_UNDER_ASAN)
inline constexpr bool under_asan = true;
#else
inline constexpr bool under_asan = false;
#endif
}  // namespace eng

#if defined(ENGINE_UNDER_ASAN)
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif
