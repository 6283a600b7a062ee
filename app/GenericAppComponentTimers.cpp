#include "GenericAppComponent.h"

#include "GenericAppDocument.h"
#include "PresetBarArea.h"

namespace
{
    void showDefaultSettingsSaved()
    {
        juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::InfoIcon, "Default Settings",
                                               "Your current layers and effects have been saved as a default setting. "
                                               "The next time you open an image these settings will be applied automatically");
    }
}

// Every timer is one-shot: its action starts by stopping it. Ids without an action here are
// stopped and do nothing.
void GenericAppComponent::timerCallback(int timerId)
{
    stopTimer(timerId);

    switch (timerId)
    {
        case presetPreviewTimer:
            startPresetPreviews();
            break;

        case presetLoadTimer:
            loadPendingPreset();
            break;

        case presetListTimer:
            if (presetBar != nullptr)
                presetBar->reloadPresetList();
            break;

        case defaultSettingsSavedTimer:
            showDefaultSettingsSaved();
            break;

        case hostImageTimer:
            reloadHostImage();
            break;

        case fitCanvasTimer:
            // The picture was fitted when it opened; a zoom the user made since stays.
            if (document != nullptr && document->keepsPictureFitted())
                document->fitToWindow(false);
            break;

        case randomizeHintTimer:
            showRandomizeHint();
            break;

        case preferencesCloseTimer:
            finishClosingPreferences();
            break;

        case canvasFocusTimer:
            if (document != nullptr && document->isShowing())
                document->grabKeyboardFocus();
            break;

        default:
            break;
    }
}
