#include "BodyBudget.h"

#include <malloc.h>

bool BodyBudget::take(size_t bytes)
{
    size_t used = m_used.load();
    do {
        if (bytes > m_limit || used > m_limit - bytes)
            return false;
    } while (!m_used.compare_exchange_weak(used, used + bytes));
    return true;
}

void BodyBudget::give(size_t bytes)
{
    m_used -= bytes;
}

bool BodyBudget::Share::growTo(size_t bytes)
{
    if (bytes <= m_held)
        return true;
    if (!m_budget.take(bytes - m_held))
        return false;
    m_held = bytes;
    return true;
}

void returnLargeBlocksOnFree()
{
    // glibc raises its mapping threshold each time a mapped block is freed, up to 32 MiB, after
    // which bodies come from the heap arenas of the worker threads and stay there; a fixed
    // threshold keeps every block of 256 KiB or more a mapping of its own.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
}

void returnFreedMemory()
{
    malloc_trim(0);
}
