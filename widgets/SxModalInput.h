#pragma once
// The second modal-input notification. Beside the toolkit's own inputAttemptWhenModal, the
// topmost modal component hears once per mouse press that lands outside it (on a component
// the modal state blocks). The toolkit is not patched for this: while any target exists, one
// global mouse listener watches presses, and a blocked press is handed to the topmost modal
// component when it is such a target.

class SxModalPressOutsideTarget
{
public:
    // Called on the message thread, after the toolkit's own handling of the blocked press.
    // The target may delete itself here.
    virtual void modalPressedOutside() = 0;

protected:
    SxModalPressOutsideTarget();
    virtual ~SxModalPressOutsideTarget();

    SxModalPressOutsideTarget(const SxModalPressOutsideTarget&) = delete;
    SxModalPressOutsideTarget& operator=(const SxModalPressOutsideTarget&) = delete;
};
