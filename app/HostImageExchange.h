#pragma once
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPropertySet.h"
#include "plugin/handover/HostExchangeFormat.h"

#include <memory>

// The application's side of a host's image: the request's pixel layout turned into the
// program's image and selection, and the finished image turned back into that layout.

// What the main component keeps of a request while the user works.
struct HostImageExchange
{
    HostExchangeImageInfo imageInfo;
    juce::MemoryBlock iccProfile;
    // At source size: 255 minus the host's selection value, so 255 marks pixels outside the
    // selection, where the host's pixels are kept.
    SxHeldImage<SxImageAlphaByte> hostSelectionMask;
    // The recorded settings of a replayed action; null in interactive use.
    std::unique_ptr<SxPropertySet> actionSettings;
    juce::MemoryBlock resultPixels;
};

// The host image decoded from the pixel block (straight ARGB) and its selection mask as
// HostImageExchange keeps it. Mode and plane combinations the format does not define give a
// transparent black image. The request's geometry must have been checked.
struct DecodedHostImage
{
    SxHeldImage<SxImageRgbaBytes> image;
    SxHeldImage<SxImageAlphaByte> hostSelectionMask;
};
DecodedHostImage decodeHostImage(const HostExchangeImageInfo& info, const juce::MemoryBlock& pixelData,
                                 const juce::MemoryBlock& maskData);

// A host's request as the application takes it from ".CorvImg.dat": every length checked, the
// colour profile (when there is one) and the recorded action (when the request names one, from
// the action-data file) checked, the pixels decoded. Nothing is kept when any step refuses it;
// error then says why.
struct HostRequestRead
{
    juce::String appKey;
    int actionDataLength = 0;
    std::unique_ptr<HostImageExchange> exchange;
    SxHeldImage<SxImageRgbaBytes> image;
    juce::String error;

    bool isOk() const noexcept { return error.isEmpty(); }
};
HostRequestRead readHostRequest(const juce::File& imageFile, const juce::File& actionDataFile);

// The result in the request's pixel layout: height × inRowBytes bytes, padding zero. The
// result and the mask must have the request's size.
juce::MemoryBlock encodeHostPixels(const SxImageRgbaBytes& result, const SxImageAlphaByte& hostSelectionMask,
                                   const HostExchangeImageInfo& info);

// The host's pixels kept where the mask is 255 and the effect where it is 0, then the result's
// alpha multiplied by the host's. All three have the same size.
void maskWithHostSelection(SxImageRgbaBytes& result, const SxImageRgbaBytes& hostImage, const SxImageAlphaByte& mask);

// Little CMS on the host's ICC profile.
enum class HostProfileDirection { toSrgb, fromSrgb };
// Whether the bytes are an ICC profile Little CMS can open.
bool isReadableIccProfile(const juce::MemoryBlock& profile);
// A converted copy, or null when no transform between the profile and sRGB exists for colour
// pixels (for instance a grey profile): the image is then used as it is.
SxHeldImage<SxImageRgbaBytes> convertWithHostProfile(const SxImageRgbaBytes& image, const juce::MemoryBlock& profile,
                                                     HostProfileDirection direction);

// The recorded settings of ".CorvActionData.dat" (an XML property set); null with the reason
// when the file cannot be read or is not one.
std::unique_ptr<SxPropertySet> readHostActionSettings(const juce::File& file, juce::String& error);
// The action text handed back with the result: the settings as an XML plist document.
juce::String createHostActionText(const SxPropertySet& settings);
