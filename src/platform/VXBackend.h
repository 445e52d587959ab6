#pragma once
// Where each platform interface gets its backend. The application registers the session's
// backends once at start (VXInstallSessionBackends, platform/linux); a program that registers
// none gets none, and every interface then reports that the session offers nothing. A test
// puts a double in place for the lifetime of a VXScopedBackend<Interface>.
//
// Each interface names its Factory. Interfaces with one shared backend (T::current()) have a
// factory without arguments that runs once, on first use; the others (T::create(...)) run
// theirs for every object they make.
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

template <typename T>
class VXBackend
{
public:
    using Factory = typename T::Factory;

    // Registers the session's factory (start-up; main thread).
    static void registerFactory(Factory factory) { state() = State{std::move(factory), nullptr, false}; }
    static const Factory &factory() { return state().factory; }

    // The one shared backend, made on first use; null when the session offers none.
    static T *shared()
    {
        State &s = state();
        if (!s.made) {
            if (s.factory)
                s.instance = s.factory();
            s.made = true;
        }
        return s.instance.get();
    }

    // A new object from the factory; null when the session offers none.
    template <typename... Args>
    static auto make(Args &&...args)
    {
        const Factory &f = state().factory;
        return f ? f(std::forward<Args>(args)...) : nullptr;
    }

private:
    template <typename>
    friend class VXScopedBackend;

    struct State {
        Factory factory;
        std::shared_ptr<T> instance;
        bool made = false;
    };
    static State &state()
    {
        static State s;
        return s;
    }
};

// Puts a double in place of an interface's backend and restores the previous one when it goes.
//   VXScopedBackend<VXWorkspace> workspace(recorder);          // a shared double (or a reference)
//   VXScopedBackend<VXMouseEventTap> tap([](auto cb) { ... });  // a factory of doubles
//   VXScopedBackend<VXEventPoster> none(nullptr);              // the session offers nothing
template <typename T>
class VXScopedBackend
{
    using Registry = VXBackend<T>;
    using State = typename Registry::State;
    static constexpr bool kShared = std::is_invocable_r_v<std::shared_ptr<T>, typename T::Factory>;

public:
    explicit VXScopedBackend(typename T::Factory factory) : VXScopedBackend(State{std::move(factory), nullptr, false}) {}
    explicit VXScopedBackend(std::nullptr_t) : VXScopedBackend(State{{}, nullptr, true}) {}
    explicit VXScopedBackend(std::shared_ptr<T> instance)
        requires kShared
        : VXScopedBackend(State{{}, std::move(instance), true})
    {
    }
    // The double stays owned by the caller and must outlive the guard.
    explicit VXScopedBackend(T &instance)
        requires kShared
        : VXScopedBackend(State{{}, std::shared_ptr<T>(&instance, [](T *) {}), true})
    {
    }
    ~VXScopedBackend() { Registry::state() = std::move(m_saved); }

    VXScopedBackend(const VXScopedBackend &) = delete;
    VXScopedBackend &operator=(const VXScopedBackend &) = delete;

private:
    explicit VXScopedBackend(State replacement) : m_saved(std::exchange(Registry::state(), std::move(replacement))) {}

    State m_saved;
};
