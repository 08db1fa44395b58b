#pragma once
// Per-use set-up and tear-down of a component on a pooled object.
class IInitable {
public:
    virtual ~IInitable() = default;
    // Each time the object is taken from its pool, after it has been activated.
    virtual void Init() = 0;
    // Each time the object goes back to its pool, after it has been deactivated.
    virtual void DeInit() = 0;
};
