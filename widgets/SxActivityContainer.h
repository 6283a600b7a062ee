#pragma once
#include "SxComponent.h"

class ActivityIndicator;

// The busy display: a small framed window with a spinner and a line of text. Its creator adds
// it as a child, centres it and owns it.
class SxActivityContainer : public SxComponent
{
public:
    // The pictures setIndicatorImage chooses: the turning spinner or the still one.
    static constexpr int indicatorBusy = 0;
    static constexpr int indicatorIdle = 1;

    // Half the size of the window picture.
    SxActivityContainer();

    void setTitle(const juce::String& text);
    juce::String getTitle() const;
    // indicatorBusy or indicatorIdle.
    void setIndicatorImage(int index);
    // Restarts the spinner from its first step, turning every 50 ms.
    void startIndicator();
    void stopIndicator();
    void hideIndicator();
    void showIndicator();

    ActivityIndicator& getIndicator() const noexcept { return *indicator; }

private:
    juce::Label* title;
    ActivityIndicator* indicator;
};
