// Undo and redo in the program window over a photograph, driven through the window's peer as a
// user would: across app and style switches, for the comic stickers and bubbles and the chalk
// items, and across a crop with the selective mask. After every undo and redo the app, the style,
// the stored settings (items, pictures and texts among them) and the canvas must be what they were.
#include "WindowHarness.h"

#include "app/CropController.h"
#include "app/CropInsideComponent.h"
#include "effects/comics/Comic.h"
#include "effects/items/SxBubbleItem.h"
#include "effects/slatewise/SlatewiseEffect.h"
#include "effects/slatewise/SxSlatewiseFunItem.h"
#include "effects/stylized_watercolour/StylizedWatercolor.h"
#include "masks/SelectMaskData.h"
#include "pickers/GenericImageList.h"
#include "tools/SxFunStuffPlacementTool.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxSlider.h"

using namespace windowtest;

namespace
{
    class UndoInWindow : public WindowSuite
    {
    protected:
        // A click at that fraction of the slider's width: the value jumps there.
        void clickSlider(const juce::String& name, float fraction)
        {
            auto* found = firstSliderIn(named(name));
            ASSERT_NE(found, nullptr) << name;
            auto& slider = *found;
            ASSERT_TRUE(slider.isShowing()) << name;
            const double before = slider.getValue();
            input->click(slider, { (float) slider.getWidth() * fraction, (float) slider.getHeight() * 0.5f });
            waitForPreview();
            ASSERT_NE(slider.getValue(), before) << name << " did not move";
        }

        static juce::Slider* firstSliderIn(juce::Component& root)
        {
            if (auto* slider = dynamic_cast<juce::Slider*>(&root))
                return slider;
            for (auto* child : root.getChildren())
                if (auto* slider = firstSliderIn(*child))
                    return slider;
            return nullptr;
        }

        // Undo back through the states from the newest, then redo forward to it again; each step
        // must give back its state exactly.
        void walkBackAndForth(const std::vector<const DocumentState*>& states)
        {
            for (size_t i = states.size() - 1; i-- > 0;)
            {
                clickUndo();
                expectSame(capture(), *states[i], "undo to state " + juce::String((int) i));
            }
            for (size_t i = 1; i < states.size(); ++i)
            {
                clickRedo();
                expectSame(capture(), *states[i], "redo to state " + juce::String((int) i));
            }
        }
    };
}

TEST_F(UndoInWindow, UndoAfterAnAppSwitchGivesBackTheAppAndPictureTheUserLeft)
{
    openWindow("Ondelle");
    const DocumentState opened = capture();
    clickSlider("overallStrengthSlider", 0.3f);
    const DocumentState ondelle = capture();

    clickAppTab("Slatewise");
    const DocumentState slatewise = capture();
    ASSERT_EQ(slatewise.style, juce::String("SlatewiseEffect"));

    // The reported case: back to Ondelle's Watercolor as it was, not an empty board.
    clickUndo();
    expectSame(capture(), ondelle, "undo of the app switch");
    EXPECT_EQ(presetBar().appTabs->selectedButton, presetBar().appTabs->segmentButtons[0]) << "the bar shows Ondelle";
    clickRedo();
    expectSame(capture(), slatewise, "redo of the app switch");

    // Several switches, a style tab and edits between them, all the way back and forth.
    clickSlider("smudgeStrengthAndImagePicker", 0.8f);
    const DocumentState chalk = capture();
    clickAppTab("Zeppik");
    const DocumentState zeppik = capture();
    clickStyleTab(1);
    const DocumentState cartoon = capture();
    ASSERT_NE(cartoon.style, zeppik.style);
    clickAppTab("Starkmono");
    const DocumentState starkmono = capture();
    walkBackAndForth({ &opened, &ondelle, &slatewise, &chalk, &zeppik, &cartoon, &starkmono });
}

namespace
{
    // A row's segment buttons are named by their index.
    juce::Button* segmentButton(juce::Component& row, int index)
    {
        if (auto* button = dynamic_cast<juce::Button*>(&row); button != nullptr && button->getName() == juce::String(index))
            return button;
        for (auto* child : row.getChildren())
            if (auto* found = segmentButton(*child, index))
                return found;
        return nullptr;
    }

    class PlacedItemsUndo : public UndoInWindow
    {
    protected:
        // The item's body pressed off its centre and carried by (dx, dy) image pixels.
        void moveItem(SxFunItem& item, float dx, float dy)
        {
            item.updateCorners();
            const PathPoint from(item.center.x + item.scale.x * 0.1f, item.center.y + item.scale.y * 0.1f);
            ASSERT_TRUE(showsCanvasAt(onCanvas(from))) << "the item is out of sight";
            input->drag(onCanvas(from), onCanvas(PathPoint(from.x + dx, from.y + dy)));
            waitForPreview();
        }
        // A new item lands at a random place, perhaps at an edge where its corners and icons
        // are out of sight: it is carried to near the middle of the photograph, by at least
        // a few dozen pixels so that the move is an edit of its own.
        void moveToMiddle(SxFunItem& item)
        {
            const auto* work = main->getWorkImage();
            PathPoint to((float) work->width * 0.45f, (float) work->height * 0.45f);
            if (std::hypot(item.center.x - to.x, item.center.y - to.y) < 40.0f)
                to = PathPoint((float) work->width * 0.55f, (float) work->height * 0.55f);
            moveItem(item, to.x - item.center.x, to.y - item.center.y);
        }
        // Corner 3 carried outwards: larger and turned.
        void scaleItem(SxFunItem& item, float dx, float dy)
        {
            item.updateCorners();
            const PathPoint corner = item.corners[3];
            ASSERT_TRUE(showsCanvasAt(onCanvas(corner))) << "the corner is out of sight";
            input->drag(onCanvas(corner), onCanvas(PathPoint(corner.x + dx, corner.y + dy)));
            waitForPreview();
        }
        void clickItemIcon(SxFunStuffPlacementTool& tool, SxFunItem& item, int icon)
        {
            const PathPoint at = tool.getItemIconPosition(item, canvas(), icon);
            input->clickAt(main->getLocalPoint(&canvas(), juce::Point<float>(at.x, at.y)));
            waitForPreview();
        }
        // Opens the list behind the strip's button and clicks its entry.
        void pickFromList(const juce::String& buttonName, GenericImageList& list, int index)
        {
            input->click(named(buttonName));
            runFor(200);
            ASSERT_GT((int) list.itemButtons.size(), index);
            ASSERT_TRUE(list.itemButtons[(size_t) index]->isShowing()) << buttonName;
            input->click(*list.itemButtons[(size_t) index]);
            runFor(200);
            waitForPreview();
        }
    };
}

TEST_F(PlacedItemsUndo, EachStickerEditIsOneStepAndRedoBringsTheStickerBack)
{
    openWindow("Dotsplash");
    auto& comic = dynamic_cast<Comic&>(effect());
    auto* tool = comic.getPlacementTool();
    ASSERT_NE(tool, nullptr);
    const DocumentState opened = capture();
    clickSlider("numColorsSlider", 0.8f);
    const DocumentState colors = capture();

    // The reported case: "POW!" placed, moved and scaled.
    pickFromList("addFunStuffButton", *comic.getFunStuffList(), 0);
    ASSERT_EQ(Comic::placedItems.size(), 1u);
    SxFunItem& pow = *Comic::placedItems.back();
    EXPECT_EQ(pow.placementImageFileName, juce::String("01_Pow"));
    const DocumentState added = capture();
    moveToMiddle(pow);
    const DocumentState moved = capture();
    scaleItem(*Comic::placedItems.back(), 70.0f, 20.0f);
    const DocumentState scaled = capture();
    ASSERT_FALSE(moved.picture->isEqualTo(*scaled.picture));

    // One undo takes the scale away, not the sticker with the colours; redo brings each back.
    walkBackAndForth({ &opened, &colors, &added, &moved, &scaled });
    ASSERT_EQ(Comic::placedItems.size(), 1u);

    // Selected again (undo and redo gave back the item, not the selection), deleted with its
    // close icon, and back with undo.
    input->clickAt(onCanvas(Comic::placedItems.back()->center));
    ASSERT_TRUE(Comic::placedItems.back()->isSelected);
    clickItemIcon(*tool, *Comic::placedItems.back(), SxFunStuffPlacementTool::closeItemIcon);
    EXPECT_TRUE(Comic::placedItems.empty());
    const DocumentState deleted = capture();
    walkBackAndForth({ &scaled, &deleted });
}

TEST_F(PlacedItemsUndo, ABubblesTextEditIsOneStep)
{
    openWindow("Dotsplash");
    auto& comic = dynamic_cast<Comic&>(effect());
    pickFromList("addFunBubbleButton", *comic.getBubbleList(), 0);
    ASSERT_EQ(Comic::placedItems.size(), 1u);
    auto* bubble = dynamic_cast<SxBubbleItem*>(Comic::placedItems.back());
    ASSERT_NE(bubble, nullptr);
    // A new bubble writes in a random installed font, which may be a symbol or math one that
    // draws nothing of these letters, or the same marks for every text (D050000L, esint10,
    // cmmi10 here): the typed text would not show. The toolkit's default font instead, as a
    // font edit gives it, one undo step of its own.
    bubble->fontIndex = -1;
    bubble->renderBubbleImage();
    comic.funItemEdited(bubble);
    const DocumentState added = capture();
    const SxHeldImage<SxImageRgbaBytes> untyped(bubble->getImage()->clone());

    // A click that hardly moves the bubble opens its editor; the text is typed in, then the box
    // is closed by a click beside it.
    input->clickAt(onCanvas(bubble->center));
    runFor(100);
    auto* editor = bubble->getTextEditor();
    ASSERT_NE(bubble->getEditCallOut(), nullptr);
    ASSERT_NE(editor, nullptr);
    input->click(*editor);
    input->key(juce::KeyPress('a', juce::ModifierKeys::ctrlModifier, 'a'));
    for (const char c : juce::String("BAM"))
        input->key(juce::KeyPress(c, {}, (juce::juce_wchar) c));
    input->clickAt({ 5.0f, (float) main->getHeight() * 0.5f });
    runFor(100);
    waitForPreview();
    ASSERT_EQ(bubble->getEditCallOut(), nullptr);
    ASSERT_EQ(bubble->bubbleText, juce::String("BAM"));
    ASSERT_FALSE(bubble->getImage()->isEqualTo(*untyped)) << "the bubble's picture does not show the typed text";
    // The new text's render may start only after the wait above, on a loaded machine.
    waitUntil([&] {
        const auto* shown = canvas().getWorkingImage();
        return shown != nullptr && ! shown->isEqualTo(*added.picture);
    }, 5000);
    const DocumentState typed = capture();
    ASSERT_FALSE(typed.picture->isEqualTo(*added.picture));

    walkBackAndForth({ &added, &typed });
}

TEST_F(PlacedItemsUndo, ChalkObjectsAreAddedMovedAndDeletedOneStepEach)
{
    openWindow("Slatewise");
    auto& chalk = dynamic_cast<SlatewiseEffect&>(effect());
    auto* tool = chalk.getPlacementTool();
    ASSERT_NE(tool, nullptr);
    const DocumentState opened = capture();

    pickFromList("addFunStuffButton", *chalk.getFunStuffList(), 1);
    ASSERT_EQ(chalk.placedItems.size(), 2u) << "the photograph and the object";
    const DocumentState added = capture();
    auto findObject = [&chalk]() -> SxFunItem* {
        for (auto& item : chalk.placedItems)
            if (item->getTypeName() == "SlatewiseFunItem")
                return item.get();
        return nullptr;
    };
    ASSERT_NE(findObject(), nullptr);
    moveToMiddle(*findObject());
    const DocumentState moved = capture();
    scaleItem(*findObject(), 40.0f, 40.0f);
    const DocumentState scaled = capture();
    clickItemIcon(*tool, *findObject(), SxFunStuffPlacementTool::closeItemIcon);
    EXPECT_EQ(findObject(), nullptr);
    const DocumentState deleted = capture();

    walkBackAndForth({ &opened, &added, &moved, &scaled, &deleted });
}

//==============================================================================
namespace
{
    // A closed disc of four Bezier pieces round the centre.
    SxBezierCurve disc(float cx, float cy, float r)
    {
        SxBezierCurve curve;
        const float k = 0.5523f * r;
        const float points[4][6] = { { cx, cy - r, cx - k, cy - r, cx + k, cy - r },
                                     { cx + r, cy, cx + r, cy - k, cx + r, cy + k },
                                     { cx, cy + r, cx + k, cy + r, cx - k, cy + r },
                                     { cx - r, cy, cx - r, cy + k, cx - r, cy - k } };
        for (const auto& p : points)
        {
            BezierAnchor a;
            a.mAnchor = PathPoint(p[0], p[1]);
            a.mHandle1 = PathPoint(p[2], p[3]);
            a.mHandle2 = PathPoint(p[4], p[5]);
            curve.anchors.push_back(a);
        }
        curve.closed = true;
        return curve;
    }
}

TEST_F(UndoInWindow, ACropTakesTheSelectiveMaskAlongAndUndoBringsBothBack)
{
    openWindow("Pintora - Sumivo");
    clickStyleTab(1);
    auto* sumivo = dynamic_cast<StylizedWatercolor*>(&effect());
    ASSERT_NE(sumivo, nullptr);

    // The mask as the wizard hands it over, then "Mask" chosen as the colour area.
    const auto* work = main->getWorkImage();
    const PathPoint centre((float) work->width * 0.3f, (float) work->height * 0.35f);
    SelectMaskData mask;
    mask.curves.push_back(disc(centre.x, centre.y, (float) work->height * 0.2f));
    sumivo->maskApplied(mask);
    waitForPreview();
    auto* maskSegment = segmentButton(named("insideColorSegmentControl"), (int) StylizedWatercolorSettings::mask);
    ASSERT_NE(maskSegment, nullptr);
    clickAndSettle(*maskSegment);
    ASSERT_EQ(sumivo->settings.paintArea(), (int) StylizedWatercolorSettings::mask);
    const DocumentState masked = capture();
    const float oldWidth = (float) work->width;

    // The crop panel through its button: its bottom-right corner dragged in, then Apply.
    input->click(toolbarButton("cropButton"));
    runFor(300);
    auto* panel = main->getCropPanel();
    ASSERT_NE(panel, nullptr);
    auto& view = *panel->getInsideComponent();
    const SxRectF area = view.getImageArea(), crop = view.getCropArea();
    const juce::Point<float> corner(crop.right, crop.bottom);
    const juce::Point<float> inward(area.left + (area.right - area.left) * 0.6f, area.top + (area.bottom - area.top) * 0.7f);
    input->drag(input->pointIn(view, corner), input->pointIn(view, inward));
    input->click(*panel->getApplyButton());
    runFor(200);
    waitForPreview();
    ASSERT_EQ(main->getCropPanel(), nullptr);
    ASSERT_NE(main->sourceImage->width, 2560) << "cropped";

    // The mask went with the picture: its centre is where the same spot of the photograph is now.
    ASSERT_EQ(sumivo->maskData.curves.size(), 1u);
    const float toOriginal = 2560.0f / oldWidth;
    const float toNew = (float) main->getWorkImage()->width / (float) main->sourceImage->width;
    const auto& top = sumivo->maskData.curves[0].anchors[0].mAnchor;
    EXPECT_NEAR(top.x, centre.x * toOriginal * toNew, 0.05f);
    const DocumentState cropped = capture();

    // Undo gives the whole photograph and its mask back, exactly; redo the crop.
    clickUndo();
    expectSame(capture(), masked, "undo of the crop");
    EXPECT_EQ(main->sourceImage->width, 2560);
    clickRedo();
    expectSame(capture(), cropped, "redo of the crop");

    // In "Mask" mode the cropped picture is painted inside the mask: without it, it looks otherwise.
    const SelectMaskData kept = sumivo->maskData;
    sumivo->maskApplied(SelectMaskData());
    const DocumentState unmasked = capture();
    EXPECT_FALSE(unmasked.picture->isEqualTo(*cropped.picture));
    sumivo->maskApplied(kept);
    expectSame(capture(), cropped, "the mask given back");

    // A picture changed in a way no mapping describes cannot keep the mask: the user is told.
    main->finishPreviewRender();
    sumivo->setSourceImage(main->getWorkImage(), true);
    EXPECT_TRUE(sumivo->maskData.isEmpty());
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].startsWith("Selective Mask Removed"));
    dialogs.errors.clear();
}
