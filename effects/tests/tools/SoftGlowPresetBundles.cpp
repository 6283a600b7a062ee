// Writes the built-in presets of the eleven soft glow styles as bundle folders for the bundle
// compiler, at build time:
//
//   corvella_soft_glow_presets PACK_FILE OUTPUT_FOLDER
//
// Each preset is a plist of the style's saved keys as its randomize draws them from a fixed
// seed, with one to four soft-focus ellipses drawn in the stored 1000 × 1000 frame; each with
// a JPEG thumbnail of the style rendering a generated landscape. Same bytes on every run.
#include "effects/soft_glow/SoftGlowStyles.h"
#include "BundleWriter.h"
#include "PresetThumbnails.h"

#include <vector>

namespace
{
    std::vector<juce::String> numberedNames(const char* prefix, int count)
    {
        std::vector<juce::String> names;
        for (int i = 1; i <= count; ++i)
            names.push_back(presetThumbnails::numbered(prefix, i));
        return names;
    }

    float draw(float low, float span) { return low + span * systemRandomFloat(); }

    // The saved keys, and the ellipses a user might have placed, kept inside the frame.
    SxPropertySet presetKeysOf(const SxPropertySet& saved, int)
    {
        SxPropertySet preset(saved);
        const int count = 1 + std::min((int) (4.0f * systemRandomFloat()), 3);
        for (int i = 0; i < count; ++i)
        {
            const juce::String suffix = i == 0 ? juce::String() : juce::String(i);
            preset.setFloatValue("ellipseXValue" + suffix, draw(250.0f, 500.0f));
            preset.setFloatValue("ellipseYValue" + suffix, draw(250.0f, 500.0f));
            preset.setFloatValue("ellipseRadiusXValue" + suffix, draw(100.0f, 250.0f));
            preset.setFloatValue("ellipseRadiusYValue" + suffix, draw(100.0f, 250.0f));
            preset.setFloatValue("mOrientation" + suffix, draw(-0.3f, 0.6f));
        }
        preset.setFloatValue("numberEllipses", (float) count);
        return preset;
    }

    template <typename Style>
    void writeBundle(const juce::File& output, const char* className, const std::vector<juce::String>& names,
                     uint32_t seed, SxImageRgbaBytes& landscape)
    {
        presetThumbnails::writeDrawnBundle<Style>(output.getChildFile(className), names, seed, landscape, presetKeysOf,
                                                  presetThumbnails::plistBytes);
    }

    std::vector<juce::String> colourNames()
    {
        std::vector<juce::String> names;
        for (const char* colour : { "Amorette Blue ", "Amorette Green ", "Amorette Red ", "Amorette Yellow " })
            for (int i = 1; i <= 5; ++i)
                names.push_back(presetThumbnails::numbered(colour, i));
        return names;
    }
}

int main(int argc, char** argv)
{
    return presetThumbnails::runPresetTool(argc, argv, "corvella_soft_glow_presets", {}, [](const juce::File& output) {
        auto landscape = presetThumbnails::makeLandscape();
        auto dreamy = numberedNames("Dreamy ", 20);
        dreamy[6] = "dreamy 07";
        auto captured = numberedNames("Captured ", 20);
        captured.push_back("Captured Moments 02");
        writeBundle<CM_BLUR_OVERLAY>(output, "CM_BLUR_OVERLAY", numberedNames("Heavenly Rozev ", 20), 0x53470001u, *landscape);
        writeBundle<CM_UM_BLUR_OVERLAY>(output, "CM_UM_BLUR_OVERLAY", numberedNames("Heavenly ", 20), 0x53470002u, *landscape);
        writeBundle<Color_Filter>(output, "Color_Filter", colourNames(), 0x53470003u, *landscape);
        writeBundle<Color_Glow>(output, "Color_Glow", dreamy, 0x53470004u, *landscape);
        writeBundle<Hard_Glow>(output, "Hard_Glow", numberedNames("Amorette Scene ", 20), 0x53470005u, *landscape);
        writeBundle<Hard_Light>(output, "Hard_Light", numberedNames("Morning LIght ", 20), 0x53470006u, *landscape);
        writeBundle<HDR_Tint>(output, "HDR_Tint", captured, 0x53470007u, *landscape);
        writeBundle<Shadow_Medium_Hardlight>(output, "Shadow_Medium_Hardlight", numberedNames("Golden Memories ", 20),
                                             0x53470008u, *landscape);
        writeBundle<Shadow_Medium_SoftLight>(output, "Shadow_Medium_SoftLight", numberedNames("Warm Glow ", 20),
                                             0x53470009u, *landscape);
        writeBundle<Soft_Glow>(output, "Soft_Glow", numberedNames("Day Dream ", 20), 0x5347000au, *landscape);
        writeBundle<Soft_Vibrancy>(output, "Soft_Vibrancy", numberedNames("Soft Touch ", 20), 0x5347000bu, *landscape);
    });
}
