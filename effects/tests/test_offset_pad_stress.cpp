// A style rendered on a render thread while the message thread drags the handle of its
// direction pad round and round: the comic "Line Angle" and the soft glow shadow pad. Built with
// CORVELLA_TSAN=ON the thread checker reports a pad that writes its angle without the style's
// settings lock, which every render copies the settings under.
#include "OndelleTestSupport.h"
#include "StyleStress.h"

#include "effects/comics/ComicsStyles.h"
#include "effects/soft_glow/SoftGlowStyles.h"
#include "widgets/SxOffsetControl.h"

#include <cmath>
#include <functional>

using TsanStress = OndelleTest;

namespace
{
    juce::MouseEvent padEvent(SxOffsetControl& pad, juce::Point<float> at, juce::Point<float> downAt)
    {
        const juce::Time now = juce::Time::getCurrentTime();
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at,
                                juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f,
                                0.0f, &pad, &pad, now, downAt, now, 1, at != downAt);
    }
}

TEST_F(TsanStress, StylesRenderWhileTheirDirectionPadsAreDragged)
{
    struct Case
    {
        const char* what;
        std::function<std::unique_ptr<Layer>()> make;
        const char* padName;
    };
    const Case cases[] = {
        { "comic line angle", [] { return std::unique_ptr<Layer>(new Comic()); }, "angleControl" },
        { "soft glow shadow", [] { return std::unique_ptr<Layer>(new Soft_Glow()); }, "shadowDirectionSliderBlue" },
    };
    auto picture = makePicture(48, 32);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto style = c.make();
        style->setSourceImage(picture.get(), false);
        style->createControls();
        auto* pad = dynamic_cast<SxOffsetControl*>(findByName(*style->getControlComponents().front(), c.padName));
        ASSERT_NE(pad, nullptr);
        pad->showBubble = false; // no window of its own: the writes are the same
        pad->setSize(54, 54);

        const juce::Point<float> centre(27.0f, 27.0f);
        stress::BackgroundRenders renders(*style, *picture, false, SxRectF(4.0f, 4.0f, 30.0f, 20.0f));
        renders.editWhileRendering(200, [&](int step) {
            const auto angle = (float) step * 0.3f;
            const juce::Point<float> at(centre.x + 20.0f * std::cos(angle), centre.y + 20.0f * std::sin(angle));
            if (step % 20 == 0)
                pad->mouseDown(padEvent(*pad, at, at));
            pad->mouseDrag(padEvent(*pad, at, centre));
            if (step % 20 == 19)
                pad->mouseUp(padEvent(*pad, at, centre));
        });
        EXPECT_GE(renders.count(), 20);
    }
}
