#pragma once
// What the cubist styles' tests share.
#include "OndelleTestSupport.h"

#include "app/EffectRegistration.h"
#include "effects/tesserin/TesserinPlane.h"
#include "foundation/SxAppDataFolder.h"

#include <memory>

namespace tesserintest
{
    // The style's render of the input, as a copy of its own.
    inline SxHeldImage<SxImageRgbaBytes> render(Tesserin_Plane& style, SxImageRgbaBytes& input, bool fullSize = false)
    {
        RenderRequest request = OndelleTest::requestFor(input);
        request.fullSize = fullSize ? 1 : 0;
        style.setNeedsRender(true);
        return SxHeldImage<SxImageRgbaBytes>(style.getResult(request)->clone());
    }

    // A fixed look: seed 321, the shape style and sizes, no shift, plain white paper.
    inline void fixLook(Tesserin_Plane& style, int tileStyle, float tileSize = 0.3f, float gutter = 0.2f)
    {
        const juce::ScopedLock lock(style.settingsLock);
        auto& s = style.settings;
        s.seed = 321;
        s.tileStyle = tileStyle;
        s.tileSize = tileSize;
        s.gutterSize = gutter;
        s.imageShift = 0.0f;
        s.backgroundFileName = "0_White";
        s.paperStyle = 0;
        s.paperTintStrength = 0.0f;
    }

    // The style's built-in presets installed into the current home: their folder, holding as
    // many pictures as presets.
    inline juce::File installedPresetFolder(const char* className, const char* folderName, int count)
    {
        std::unique_ptr<Layer> prototype(EffectRegistration::createLayerOfClass(className));
        if (prototype == nullptr)
        {
            ADD_FAILURE() << className;
            return {};
        }
        prototype->installBuiltInPresets();
        const juce::File folder = SxAppDataFolder::getFolder().getChildFile("EffectPresets").getChildFile(folderName);
        EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFiles, "*.pre"), count) << folderName;
        EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFiles, "*.jpg"), count) << folderName;
        return folder;
    }
}
