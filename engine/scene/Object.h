#pragma once
// Base of everything that lives in a scene, and the weak handle that reads as none once its
// target is destroyed.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

namespace detail {
struct Life {
    bool alive = true;
};
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // False once destroyed (after the end-of-frame destruction, or at once for immediate ones).
    bool Alive() const { return life_->alive; }
    uint64_t InstanceId() const { return id_; }
    const std::shared_ptr<detail::Life>& LifeToken() const { return life_; }

protected:
    void MarkDead() { life_->alive = false; }

private:
    std::shared_ptr<detail::Life> life_;
    uint64_t id_;
};

// A reference that can outlive its target: reads as none after the target is destroyed.
template <typename T>
class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    Weak(T* p) { Reset(p); }
    template <typename U>
    Weak(const Weak<U>& o) : ptr_(o.Raw()), life_(o.Token()) {}

    Weak& operator=(T* p) {
        Reset(p);
        return *this;
    }
    void Reset(T* p = nullptr) {
        ptr_ = p;
        life_ = p ? static_cast<const Object*>(p)->LifeToken() : nullptr;
    }

    T* Get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Weak& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

    // Raw access without the liveness check; for identity comparisons only.
    T* Raw() const { return ptr_; }
    const std::shared_ptr<detail::Life>& Token() const { return life_; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<detail::Life> life_;
};

}  // namespace engine
