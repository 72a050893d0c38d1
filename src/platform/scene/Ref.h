#pragma once

#include <cassert>
#include <concepts>
#include <cstddef>
#include <memory>

namespace crumple::platform {

/// Marks the lifetime of a scene object or component. References made from it see the end
/// of that lifetime, so a component can ask whether "its car has been destroyed".
class Lifetime {
public:
    Lifetime() : token_(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    std::weak_ptr<const void> Token() const { return token_; }
    bool Alive() const { return token_ != nullptr; }
    void End() { token_.reset(); }

private:
    std::shared_ptr<char> token_;
};

/// A non-owning reference to a scene object, a transform or a component that turns empty when
/// its target is destroyed. Never dangles.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target)
            token_ = target->GetLifetime().Token();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::convertible_to<U*, T*> Ref(const Ref<U>& other) : ptr_(other.Get()) {
        if (ptr_)
            token_ = other.token_;
    }

    /// The target, or null once it has been destroyed.
    T* Get() const { return token_.expired() ? nullptr : ptr_; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* p = Get();
        assert(p && "dereferenced an empty or destroyed reference");
        return p;
    }
    T& operator*() const { return *operator->(); }
    void Reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    template <class U>
    friend class Ref;
    T* ptr_ = nullptr;
    std::weak_ptr<const void> token_;
};

}  // namespace crumple::platform
