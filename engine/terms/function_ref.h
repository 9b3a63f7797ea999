// A cheap non-owning reference to a callable, for continuations.
#pragma once

#include <type_traits>
#include <utility>

namespace eng {

template <class Sig>
class FunctionRef;

template <class R, class... Args>
class FunctionRef<R(Args...)> {
public:
    // A plain function: the pointer itself is the object referred to.
    FunctionRef(R (*f)(Args...))  // NOLINT: converts from a function
        : object_(reinterpret_cast<void*>(f)),
          call_([](void* o, Args... args) -> R {
              return reinterpret_cast<R (*)(Args...)>(o)(std::forward<Args>(args)...);
          }) {}

    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, FunctionRef> &&
                                                !std::is_function_v<std::remove_reference_t<F>>>>
    FunctionRef(F&& f)  // NOLINT: converts from any callable
        : object_(const_cast<void*>(static_cast<const void*>(&f))),
          call_([](void* o, Args... args) -> R {
              return (*static_cast<std::remove_reference_t<F>*>(o))(std::forward<Args>(args)...);
          }) {}

    R operator()(Args... args) const { return call_(object_, std::forward<Args>(args)...); }

private:
    void* object_;
    R (*call_)(void*, Args...);
};

}  // namespace eng
