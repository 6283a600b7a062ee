#include "SxQuestionDialogs.h"

SxQuestionDialogs::Answer SxNativeQuestionDialogs::askYesNoCancel(const juce::String& title, const juce::String& message)
{
    const int answer = juce::NativeMessageBox::showYesNoCancelBox(juce::MessageBoxIconType::NoIcon, title, message,
                                                                  nullptr, nullptr);
    return answer == 1 ? yes : answer == 2 ? no : cancel;
}

bool SxNativeQuestionDialogs::askOkCancel(const juce::String& title, const juce::String& message)
{
    return juce::NativeMessageBox::showOkCancelBox(juce::MessageBoxIconType::InfoIcon, title, message, nullptr, nullptr);
}

void SxQuestionDialogs::askOkCancelLater(const juce::String& title, const juce::String& message,
                                         juce::Component* attachedTo, std::function<void(bool)> answered)
{
    juce::NativeMessageBox::showOkCancelBox(juce::MessageBoxIconType::NoIcon, title, message, attachedTo,
                                            juce::ModalCallbackFunction::create([answered](int result) {
                                                if (answered)
                                                    answered(result != 0);
                                            }));
}
