#pragma once
// Closing a call-out box that its owner made and holds, from wherever the owner learns it is
// done (often from inside the box's own event handling).
#include "SxCallOutBox.h"
#include "SxWidgetRoutines.h"

#include <utility>

// Closed by its owner, not dismissed by the user: the close listener does not hear of it. The
// box gives the content back (the owner keeps it) and is deleted once the current event has
// been handled; the pointer is emptied. Nothing happens when it is already null.
inline void closeOwnedCallOutBox(SxCallOutBox*& held, juce::Component* content)
{
    auto* box = std::exchange(held, nullptr);
    if (box == nullptr)
        return;
    box->closeListener = nullptr;
    if (!box->isDismissed())
        box->dismiss();
    if (content != nullptr)
        box->removeChildComponent(content);
    deleteAsynchronously(box);
}
