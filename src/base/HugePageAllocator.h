#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

#include <sys/mman.h>

// An allocator for large arrays that are read all over, such as a catalogue of a million
// stars: a block of LargeBytes or more is aligned to huge pages and the system is asked to
// back it with them, so that reads scattered over tens of megabytes need a few translations
// of addresses rather than one for every 4 KiB page, whose look-ups would wait on each other.
// Smaller blocks come from the ordinary heap. Stateless: any two compare equal.
template <typename T> class HugePageAllocator {
public:
    using value_type = T;
    static constexpr std::size_t HugePage = std::size_t(2) << 20;
    static constexpr std::size_t LargeBytes = std::size_t(4) << 20;

    HugePageAllocator() = default;
    template <typename U> HugePageAllocator(const HugePageAllocator<U> &) {}

    T *allocate(std::size_t n) {
        if (n > std::size_t(-1) / sizeof(T) - HugePage)
            throw std::bad_alloc();
        const std::size_t bytes = n * sizeof(T);
        if (bytes < LargeBytes)
            return static_cast<T *>(::operator new(bytes));
        const std::size_t rounded = (bytes + HugePage - 1) / HugePage * HugePage;
        void *p = std::aligned_alloc(HugePage, rounded);
        if (!p)
            throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
        madvise(p, rounded, MADV_HUGEPAGE); // a hint: without huge pages it is ordinary memory
#endif
        return static_cast<T *>(p);
    }
    void deallocate(T *p, std::size_t n) {
        if (n * sizeof(T) < LargeBytes)
            ::operator delete(p);
        else
            std::free(p);
    }

    template <typename U> bool operator==(const HugePageAllocator<U> &) const {
        return true;
    }
};
