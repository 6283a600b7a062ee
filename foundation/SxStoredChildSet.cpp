#include "SxStoredChildSet.h"

// The plist text form lives with SxPropertySet; a plain toolkit set gets the same text
// through a holder set.

void storeChildSet(juce::PropertySet& parent, const juce::String& key, const SxPropertySet& child)
{
    if (auto* own = dynamic_cast<SxPropertySet*>(&parent))
    {
        own->setPropertySetValue(key, child);
        return;
    }
    SxPropertySet holder;
    holder.setPropertySetValue(key, child);
    if (holder.containsKey(key))
        parent.setValue(key, holder.getValue(key));
}

SxPropertySet readChildSet(const juce::PropertySet& parent, const juce::String& key)
{
    if (auto* own = dynamic_cast<const SxPropertySet*>(&parent))
        return own->getPropertySetValue(key);
    SxPropertySet holder;
    holder.setStringValue(key, parent.getValue(key));
    return holder.getPropertySetValue(key);
}
