#pragma once
// Controls write straight into variables of the effect that owns their panel, and a render on
// another thread copies those variables. The owner hands its settings lock to the panel (a tab)
// once; every bound control writes through sx::writeBoundValue, under the lock of the nearest
// panel above it, so a render copying under the same lock never sees a value half written. A
// panel shown outside its owner's tab (a slide-in panel, a popover, a tool strip) names the
// component it belongs to and writes under that one's lock. A control outside any such panel
// (a test, a tool's own dialog) writes without a lock.
#include <juce_gui_basics/juce_gui_basics.h>

class SxBoundValueLockHolder
{
public:
    virtual ~SxBoundValueLockHolder() = default;

    void setBoundValueLock(juce::CriticalSection* lock) noexcept { boundValueLock = lock; }
    juce::CriticalSection* getBoundValueLock() const noexcept { return boundValueLock; }
    // A holder parented outside its owner's panel: without a lock of its own, its controls
    // write under the lock found from the owner.
    void takeBoundValueLockFrom(juce::Component* owner) noexcept { lockOwner = owner; }
    juce::Component* getBoundValueLockOwner() const noexcept { return lockOwner.getComponent(); }

private:
    juce::CriticalSection* boundValueLock = nullptr;
    juce::Component::SafePointer<juce::Component> lockOwner;
};

namespace sx
{
    // The lock of the nearest holder at or above the control, or of its owner, or null.
    inline juce::CriticalSection* findBoundValueLock(const juce::Component& control)
    {
        for (auto* c = &control; c != nullptr; c = c->getParentComponent())
            if (auto* holder = dynamic_cast<const SxBoundValueLockHolder*>(c))
            {
                if (auto* lock = holder->getBoundValueLock())
                    return lock;
                if (auto* owner = holder->getBoundValueLockOwner())
                    return findBoundValueLock(*owner);
            }
        return nullptr;
    }

    // The one way a control writes its bound variable: under the control's panel lock.
    template <typename Value>
    void writeBoundValue(const juce::Component& control, Value& target, const Value& value)
    {
        if (auto* lock = findBoundValueLock(control))
        {
            const juce::ScopedLock held(*lock);
            target = value;
        }
        else
            target = value;
    }
}
