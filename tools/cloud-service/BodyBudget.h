#pragma once
// The memory that the bodies of requests in flight may take, for the whole process: a request
// whose body would go over it is refused (503) instead of being read, so that many large
// requests at once cannot drive the service out of memory.
#include <atomic>
#include <cstddef>

class BodyBudget
{
public:
    explicit BodyBudget(size_t bytes) : m_limit(bytes) {}
    BodyBudget(const BodyBudget &) = delete;
    BodyBudget &operator=(const BodyBudget &) = delete;

    size_t limit() const { return m_limit; }
    size_t inUse() const { return m_used.load(); }

    // A request's part of the budget, given back when it ends.
    class Share
    {
    public:
        explicit Share(BodyBudget &budget) : m_budget(budget) {}
        ~Share() { m_budget.give(m_held); }
        Share(const Share &) = delete;
        Share &operator=(const Share &) = delete;

        // Holds at least `bytes` in all; false (holding what it held) when the budget has no room.
        bool growTo(size_t bytes);
        size_t held() const { return m_held; }

    private:
        BodyBudget &m_budget;
        size_t m_held = 0;
    };

private:
    bool take(size_t bytes);
    void give(size_t bytes);

    const size_t m_limit;
    std::atomic<size_t> m_used{0};
};

// Large blocks are mapped from and returned to the system as they are freed, so that the memory
// of a large request does not stay with the process after it (call once, before serving).
void returnLargeBlocksOnFree();
// Gives memory freed by a large request back to the system.
void returnFreedMemory();
