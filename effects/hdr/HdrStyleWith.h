#pragma once
#include "SingleHDR.h"

// An HDR style with parameters of its own beside the shared ones: Own holds them and its
// table() their keys, in their stored order.
template <typename Own>
class HdrStyleWith : public SingleHDR
{
public:
    // Written by the message thread under settingsLock, as the shared settings.
    Own own;

protected:
    Own ownSnapshot()
    {
        const juce::ScopedLock lock(settingsLock);
        return own;
    }

    // Neither the pan tool nor the brush chosen on their strip is theirs to set or remember.
    bool keepsToolChoice() const override { return false; }

    void resetOwnFields() override { Own::table().reset(own, Own()); }
    void saveOwnFields(SxPropertySet& set) const override { Own::table().save(own, set); }
    void loadOwnFields(const SxPropertySet& set) override { Own::table().load(own, set); }
};
