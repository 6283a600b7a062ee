// The free-hand drawing dialog: points along a drag, Clear, Cancel and Apply, and the mask
// drawn again from stored strokes.
#include "effects/slatewise/SxDrawCanvasDialogComponent.h"

#include "foundation/SxImageAlphaByte.h"
#include "widgets/SxImageButtons.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace
{
    // Records what the dialog hands to its owner. The counter tells a call with an empty stroke
    // list apart from no call at all, which the received strokes alone could not show.
    struct ReceivedStrokes : SxDrawOnCanvasComponentCallback
    {
        void strokesChanged(juce::Component*, SxDrawnStrokes strokes) override
        {
            received = std::move(strokes);
            ++calls;
        }
        SxDrawnStrokes received;
        int calls = 0;
    };

    // Builds a fresh dialog over a 1600 x 1000 parent for each test. The dialog is given the
    // addresses of the mask, the parent and the owner, so it is declared after them: members are
    // destroyed in reverse order and the dialog goes first.
    class DrawDialog : public ::testing::Test
    {
    public:
        // JUCE components need its GUI running, so it is started once for the suite and shut down
        // explicitly in TearDownTestSuite rather than during static destruction.
        static void SetUpTestSuite() { gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
        static void TearDownTestSuite() { gui.reset(); }

    protected:
        void SetUp() override
        {
            // Fills the mask with white paper, 255 in every byte. The count has to match the
            // mask's own 350 x 125, since minimum() later scans width times height bytes.
            std::fill_n(mask.data, 350 * 125, (uint8_t) 255);
            main.setSize(1600, 1000);
            dialog.ownerCallback = &owner;
            dialog.buildDialog({}, &mask, "Sign Here", &main);
        }

        juce::MouseEvent at(juce::Component& target, juce::Point<float> position, juce::Point<float> downAt)
        {
            const juce::Time now = juce::Time::getCurrentTime();
            // The last argument marks the event as a drag when the pointer is away from where it
            // was pressed. A press passes the same point twice and so counts as not moved.
            return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position, {}, 1.0f, 0.0f, 0.0f,
                                    0.0f, 0.0f, &target, &target, now, downAt, now, 1, position != downAt);
        }

        // A stroke pressed at the first point and dragged through the others.
        void draw(std::initializer_list<juce::Point<float>> points)
        {
            auto& surface = *dialog.getSurface();
            const juce::Point<float> first = *points.begin();
            surface.mouseDown(at(surface, first, first));
            // The first point is dragged to as well, a move of zero length. The list must not be
            // empty, because both its first and its last element are read.
            for (auto p : points)
                surface.mouseDrag(at(surface, p, first));
            surface.mouseUp(at(surface, points.end()[-1], first));
        }

        void click(const char* name)
        {
            for (auto* child : dialog.getFrame()->getChildren())
                if (child->getName() == name)
                    return dialog.controlChanged(child);
            FAIL() << "no button " << name;
        }

        // Reads the darkest byte: 255 means blank paper, anything lower means ink somewhere.
        static int minimum(const SxImageAlphaByte& m) { return *std::min_element(m.data, m.data + m.width * m.height); }

        SxImageAlphaByte mask { 350, 125 };
        juce::Component main;
        ReceivedStrokes owner;
        SxDrawCanvasDialogComponent dialog;
        static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
    };
}

TEST_F(DrawDialog, TheFrameHoldsTheSurfaceAndButtons)
{
    ASSERT_NE(dialog.getFrame(), nullptr);
    EXPECT_EQ(dialog.getFrame()->getParentComponent(), &main);
    // The frame is centred in the parent: 800 x 396 at (400, 302).
    EXPECT_EQ(dialog.getFrame()->getBounds(), juce::Rectangle<int>(1600 / 2 - 400, 1000 / 2 - 198, 800, 396));
    ASSERT_NE(dialog.getSurface(), nullptr);
    // The surface measures 700 x 250, twice the mask in each direction, so surface and mask
    // coordinates differ by a factor of two.
    EXPECT_EQ(dialog.getSurface()->getBounds(), juce::Rectangle<int>(50, 70, 700, 250));
    EXPECT_EQ(dialog.getSurface()->getMask(), &mask);
}

TEST_F(DrawDialog, DragsAddPointsEverySpacing)
{
    auto& surface = *dialog.getSurface();
    const float spacing = surface.getSpacing();
    ASSERT_GT(spacing, 1.0f);
    struct Case
    {
        const char* name;
        float distance;
        int added;
    };
    // With a spacing of 4, for example, the drags would be 3.6, 4 and 14 long and add 0, 1 and 3
    // points.
    const Case cases[] = {
        { "shorter than one spacing", spacing * 0.9f, 0 },
        { "exactly one spacing", spacing, 1 },
        { "three and a half spacings", spacing * 3.5f, 3 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const juce::Point<float> start(100.0f, 100.0f), end(100.0f + c.distance, 100.0f);
        surface.mouseDown(at(surface, start, start));
        surface.mouseDrag(at(surface, end, start));
        ASSERT_FALSE(surface.getStrokes().empty());
        const Path& stroke = surface.getStrokes().back();
        // The press stores the first point itself, hence the 1. Strokes from earlier cases stay in
        // the list, so back() picks the one just begun.
        ASSERT_EQ(stroke.size(), 1 + c.added);
        if (c.added > 0)
        {
            // Points land on whole multiples of the spacing, not under the pointer: a drag of 3.5
            // spacings ends its stroke at 3.
            EXPECT_NEAR(stroke.getLast().x, 100.0f + spacing * (float) c.added, 1.0e-3f);
        }
        surface.mouseUp(at(surface, end, start));
    }
    EXPECT_LT(minimum(mask), 255) << "the dabs erased ink into the mask";
}

TEST_F(DrawDialog, ClearWhitensTheMaskAndDropsTheStrokes)
{
    draw({ { 100.0f, 100.0f }, { 300.0f, 120.0f } });
    // Proves there is ink first; otherwise the check for white after Clear would pass on a mask
    // that was never drawn on.
    ASSERT_LT(minimum(mask), 255);
    click("SxDrawCanvasDialogComponentClearButton");
    EXPECT_EQ(minimum(mask), 255);
    EXPECT_TRUE(dialog.getSurface()->getStrokes().empty());
    EXPECT_NE(dialog.getFrame(), nullptr) << "Clear keeps the dialog open";
}

TEST_F(DrawDialog, ApplyHandsTheStrokesInTheSurfaceFrameAndCloses)
{
    draw({ { 20.0f, 30.0f }, { 680.0f, 40.0f } });
    draw({ { 350.0f, 10.0f }, { 360.0f, 240.0f } });
    EXPECT_EQ(owner.calls, 0) << "releases stay inside the dialog";
    click("SxDrawCanvasDialogComponentApplyButton");
    ASSERT_EQ(owner.calls, 1);
    ASSERT_EQ(owner.received.size(), 2u);
    for (const Path& stroke : owner.received)
        for (const PathPoint& p : stroke)
        {
            // The limits are those of the surface, not of the mask, so an x near 680 has to arrive
            // unhalved.
            EXPECT_TRUE(p.x >= 0.0f && p.x <= 700.0f && p.y >= 0.0f && p.y <= 250.0f);
            EXPECT_EQ(p.z, 1.0f);
        }
    EXPECT_NEAR(owner.received[0].getLast().x, 680.0f, 3.0f) << "the drag ends within a spacing of the pointer";
    EXPECT_EQ(dialog.getFrame(), nullptr) << "the frame closed itself";
    EXPECT_EQ(main.getNumChildComponents(), 0);
}

TEST_F(DrawDialog, CancelDropsTheStrokesAndLeavesTheMask)
{
    draw({ { 100.0f, 100.0f }, { 300.0f, 120.0f } });
    const int inked = minimum(mask);
    click("SxDrawCanvasDialogComponentCancelButton");
    EXPECT_EQ(owner.calls, 0);
    EXPECT_EQ(minimum(mask), inked) << "the mask was detached before the strokes were dropped";
    EXPECT_EQ(dialog.getFrame(), nullptr);
}

TEST_F(DrawDialog, StoredStrokesRedrawTheMask)
{
    // This mask has the same size as the surface, so a stroke point (x, y) falls on byte y * 700 +
    // x without scaling.
    SxImageAlphaByte other(700, 250);
    SxDrawOnCanvasComponent surface("signatureDrawnComponent");
    surface.setSize(700, 250);
    surface.setMask(&other);
    Path line;
    // Lays 101 points along y = 125, from x = 100 to x = 600. The three probes below sit on the
    // line, 105 rows above it and 80 pixels before its start.
    for (int x = 100; x <= 600; x += 5)
        line.add({ (float) x, 125.0f, 1.0f });
    surface.setStrokes({ line });
    surface.redrawFromStrokes();
    EXPECT_EQ(other.data[125 * 700 + 350], 0) << "ink along the stroke";
    EXPECT_EQ(other.data[20 * 700 + 350], 255) << "paper away from it";
    EXPECT_EQ(other.data[125 * 700 + 20], 255) << "nothing before its start";
}
