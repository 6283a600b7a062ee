#pragma once
// The maker's addresses the program opens: settings of the build, kept in one place.
#include <juce_core/juce_core.h>

namespace makerlinks
{
    inline const juce::String productsPage { "https://www.corvane.com/products" };
    inline const juce::String infoPage { "https://www.corvane.com/corvella" };
    inline const juce::String socialPage { "https://www.corvane.com/follow" };
    inline const juce::String newsletterPage { "https://www.corvane.com/newsletter" };
    inline const juce::String supportAddress { "support@corvane.com" };
    // The host of the maker's web services (sign-up, crash reports); https only.
    inline const juce::String webServicesHost { "https://www.corvane.com" };
}
