#pragma once
#include <juce_core/juce_core.h>

// Where a saved image goes: the batch render's numbered names and the save dialog's proposal.
namespace ImageSaveTargets
{
    // The target itself when nothing is there; otherwise the first free of
    // "name (1).ext", "name (2).ext", … beside it. Only the final extension is cut off.
    // None when a hundred thousand numbers are taken.
    juce::File firstFreeNumberedFile(const juce::File& target);

    // The save dialog's starting file: the last image path with the opened image's extension,
    // ".png" when that is not one the program writes. None when there is no last path.
    juce::File proposedSaveFile(const juce::String& lastImagePath, const juce::File& openedImageFile);

    // A chosen name without extension takes the extension of the last image path.
    juce::File withMissingExtensionFrom(const juce::File& target, const juce::String& lastImagePath);

    // Why an image cannot be written there (an extension the program does not write, a folder
    // that is missing or read-only); empty when it can. Asked before any work is done for it.
    juce::String whyCannotWrite(const juce::File& target);
}
