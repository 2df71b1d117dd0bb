#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

#include <sys/mman.h>

// Large arrays that are read or written all over, such as a catalogue of a million stars or
// the pixels of a map: a block of LargeBytes or more is aligned to a huge page and the system
// is asked to back its whole huge pages with them, so that accesses scattered over megabytes
// need a few translations of addresses rather than one for every 4 KiB page, whose look-ups
// would wait on each other. Only a hint: without huge pages it is ordinary memory.
namespace hugepages {
constexpr std::size_t HugePage = std::size_t(2) << 20;
constexpr std::size_t LargeBytes = std::size_t(4) << 20;

// A block of `bytes` (LargeBytes or more) for std::free.
inline void *Allocate(std::size_t bytes) {
    void *p = nullptr;
    if (posix_memalign(&p, HugePage, bytes) != 0)
        throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    madvise(p, bytes / HugePage * HugePage, MADV_HUGEPAGE);
#endif
    return p;
}
} // namespace hugepages

// The allocator of such arrays: smaller blocks come from the ordinary heap. Stateless, so any
// two compare equal.
template <typename T> class HugePageAllocator {
public:
    using value_type = T;

    HugePageAllocator() = default;
    template <typename U> HugePageAllocator(const HugePageAllocator<U> &) {}

    T *allocate(std::size_t n) {
        if (n > std::size_t(-1) / sizeof(T))
            throw std::bad_alloc();
        const std::size_t bytes = n * sizeof(T);
        return static_cast<T *>(bytes < hugepages::LargeBytes ? ::operator new(bytes)
                                                              : hugepages::Allocate(bytes));
    }
    void deallocate(T *p, std::size_t n) {
        if (n * sizeof(T) < hugepages::LargeBytes)
            ::operator delete(p);
        else
            std::free(p);
    }

    template <typename U> bool operator==(const HugePageAllocator<U> &) const { return true; }
};
