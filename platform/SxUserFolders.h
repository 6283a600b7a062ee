#pragma once
#include <juce_core/juce_core.h>

namespace SxPlatform
{
    // The user's profile folder, where the host hand-over files lie: $HOME, or the home folder
    // of the user's account when HOME is unset or not an absolute path.
    juce::File getUserProfileFolder();
}
