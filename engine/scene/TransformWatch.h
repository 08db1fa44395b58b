#pragma once
// A listener on one Transform, told when the transform goes stale: it, or a transform above it,
// changed since its world pose was last worked out. Systems that keep poses of their own (physics)
// keep a list of what moved this way instead of reading every transform's version each frame.
//
// It is told once per change that follows a read of the pose: a transform that stays stale is not
// reported again. A watcher that queues what it is told must therefore read the pose (Version,
// Position...) of everything it takes off its queue, and count a transform that was stale when it
// started watching as moved.
namespace engine {

class Transform;

class TransformWatch {
public:
    TransformWatch() = default;
    TransformWatch(const TransformWatch&) = delete;
    TransformWatch& operator=(const TransformWatch&) = delete;
    virtual ~TransformWatch();

    // Watches `t` (null stops watching); a watch is on one transform at a time.
    void Watch(Transform* t);
    Transform* Watched() const { return transform_; }

protected:
    virtual void OnTransformStale() = 0;

private:
    friend class Transform;
    Transform* transform_ = nullptr;
    TransformWatch* next_ = nullptr;  // the next watch on the same transform
};

}  // namespace engine
