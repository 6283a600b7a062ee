#pragma once
// Controls write straight into variables of the effect that owns their panel, and a render on
// another thread copies those variables. The owner hands its settings lock to the panel (a tab)
// once; every bound control writes under the lock of the nearest panel above it, so a render
// copying under the same lock never sees a value half written. A control outside any such
// panel (a test, a tool's own dialog) writes without a lock.
#include <juce_gui_basics/juce_gui_basics.h>

class SxBoundValueLockHolder
{
public:
    virtual ~SxBoundValueLockHolder() = default;

    void setBoundValueLock(juce::CriticalSection* lock) noexcept { boundValueLock = lock; }
    juce::CriticalSection* getBoundValueLock() const noexcept { return boundValueLock; }

private:
    juce::CriticalSection* boundValueLock = nullptr;
};

namespace sx
{
    // The lock of the nearest holder at or above the control, or null.
    inline juce::CriticalSection* findBoundValueLock(const juce::Component& control)
    {
        for (auto* c = &control; c != nullptr; c = c->getParentComponent())
            if (auto* holder = dynamic_cast<const SxBoundValueLockHolder*>(c))
                if (auto* lock = holder->getBoundValueLock())
                    return lock;
        return nullptr;
    }

    // Writes value into the bound variable under the control's panel lock.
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
