// Styles that keep two rendered pictures and composite between them through the family's brush
// mask, rendered on a render thread (whole renders and region renders, as after a dab) while the
// message thread loads a preset into them or gives them a new picture. Built with
// CORVELLA_TSAN=ON the thread checker reports a load that frees those pictures under a render
// instead of leaving them for the render side to drop.
#include "OndelleTestSupport.h"
#include "StyleStress.h"

#include "effects/hdr/SingleHDR.h"
#include "effects/snow/Snow.h"
#include "effects/soft_glow/SoftGlowStyles.h"
#include "foundation/SxPropertySet.h"

#include <chrono>
#include <functional>
#include <thread>

using TsanStress = OndelleTest;

TEST_F(TsanStress, KeptPicturesSurviveLoadsAndNewPicturesDuringRenders)
{
    auto picture = makePicture(48, 32);
    auto otherPicture = makePicture(48, 32, true);
    // What the message thread does to the style at each step; the preset is the style's own look.
    using Edit = std::function<void(Layer&, const SxPropertySet& preset, int step)>;
    const Edit loadPreset = [](Layer& style, const SxPropertySet& preset, int) { style.loadProperties(preset, nullptr); };
    const Edit newPicture = [&](Layer& style, const SxPropertySet&, int step) {
        style.setSourceImage(step % 2 == 0 ? otherPicture.get() : picture.get(), false);
    };
    struct Case
    {
        const char* what;
        std::function<std::unique_ptr<Layer>()> make;
        Edit edit;
        int minRenders;
    };
    // A new snow picture drops the snow textures too, which every render then decodes again:
    // fewer renders, each overlapping many new pictures. The edits are paced, so the renders
    // keep up with them in an optimised build and under the checker alike.
    const Case cases[] = {
        { "HDR preset", [] { return std::unique_ptr<Layer>(new SingleHDR()); }, loadPreset, 20 },
        { "soft glow preset", [] { return std::unique_ptr<Layer>(new Soft_Glow()); }, loadPreset, 20 },
        { "snow new picture", [] { return std::unique_ptr<Layer>(new Snow()); }, newPicture, 5 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto style = c.make();
        style->setSourceImage(picture.get(), false);
        SxPropertySet preset;
        style->saveProperties(preset, nullptr);
        // Once before the race, so the textures are loaded and both pictures kept.
        auto request = requestFor(*picture);
        ASSERT_NE(style->getResult(request), nullptr);

        stress::BackgroundRenders renders(*style, *picture, false, SxRectF(4.0f, 4.0f, 30.0f, 20.0f));
        renders.editWhileRendering(200, [&](int step) {
            c.edit(*style, preset, step);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }, c.minRenders);
        EXPECT_GE(renders.count(), c.minRenders);
    }
}
