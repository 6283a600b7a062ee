// Styles whose tool bar, shown outside their tab, carries a row bound to a setting the render
// reads: rendered on a render thread while the message thread moves that row. Built with
// CORVELLA_TSAN=ON the thread checker reports a row that writes without the style's settings
// lock, which every render copies the settings under.
#include "OndelleTestSupport.h"
#include "StyleStress.h"

#include "effects/portrait/PortraitStyles.h"
#include "widgets/SxSlider.h"

#include <chrono>
#include <functional>
#include <thread>

using TsanStress = OndelleTest;

TEST_F(TsanStress, StylesRenderWhileTheirToolBarRowsMove)
{
    struct Case
    {
        const char* what;
        std::function<std::unique_ptr<Layer>()> make;
        const char* rowName;
    };
    const Case cases[] = {
        { "portrait detail strength", [] { return std::unique_ptr<Layer>(new OilRealism()); }, "detailEllipseSlider" },
        { "colourful portrait detail strength", [] { return std::unique_ptr<Layer>(new ColorfulPortrait()); },
          "detailEllipseSlider" },
    };
    auto picture = makePicture(48, 32);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto style = c.make();
        style->setSourceImage(picture.get(), false);
        std::unique_ptr<juce::Component> bar(style->createToolPanel());
        ASSERT_NE(bar, nullptr);
        auto* row = dynamic_cast<SxSlider*>(findByName(*bar, c.rowName));
        ASSERT_NE(row, nullptr);

        // A portrait render paints anew after every move and takes long under the checker: the
        // moves are paced, so a few renders each overlap many of them.
        stress::BackgroundRenders renders(*style, *picture);
        renders.editWhileRendering(200, [&](int step) {
            row->getSlider().setValue((step % 50) / 49.0, juce::sendNotificationSync);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }, 3);
        EXPECT_GE(renders.count(), 3);
    }
}
