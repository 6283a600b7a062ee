// The colour widgets with a history: chips, add and remove, palettes chosen and saved, the
// reset, and the history's listener across the widgets' lives.
#include "ManualTimeline.h"
#include "TempHomeFolder.h"
#include "WidgetTestSupport.h"

#include "ColorHistoryComponent.h"
#include "SxColorPaletteFiles.h"
#include "SxColorSelectorPro.h"
#include "SxLabelColorPickerWithColorHistory.h"

#include "SxColorButtons.h"
#include "SxComponentTree.h"
#include "SxDisplayComponents.h"
#include "SxImageButtons.h"
#include "SxNamingDialog.h"
#include "SxColorPaletteList.h"

#include "foundation/SxAppDataFolder.h"

#include <juce_data_structures/juce_data_structures.h>

#include <gtest/gtest.h>

namespace
{
    class TestHistory : public ColorHistoryAddon
    {
    };

    struct ChangeCounter : public SxControlChangedCallback
    {
        void controlChanged(juce::Component* control) override { changed.push_back(control); }
        std::vector<juce::Component*> changed;
    };

    struct ComponentRequests : public ColorHistoryComponentCallback
    {
        void addColorRequested() override { ++adds; }
        void removeColorRequested() override { ++removes; }
        void historyColorChosen(PackedColor colour) override { chosen.push_back(colour); }
        int adds = 0, removes = 0;
        std::vector<PackedColor> chosen;
    };

    // Five opaque colours with reds 0, 40, 80, 120 and 160, then 22 empty slots. Tests rely on
    // chips 0 to 4 being filled and on chip 4 having red 160.
    std::vector<PackedColor> firstFiveFilled()
    {
        std::vector<PackedColor> colours(27, 0);
        for (int i = 0; i < 5; ++i)
            colours[(size_t) i] = packed::make(255, (uint8_t) (40 * i), 100, 200);
        return colours;
    }

    // A picker row on a shown main component, wired to a history, a model colour and a change
    // counter. Members are destroyed in reverse order, so the row, declared last, goes while
    // everything it was given still exists.
    class HistoryRow : public ::testing::Test
    {
    protected:
        HistoryRow()
        {
            main.showOnDesktop(800, 600);
            // Filled before the row is made, so the row starts from these colours and is not told
            // of a change.
            history.setColors(firstFiveFilled());
            row = std::make_unique<SxLabelColorPickerWithColorHistory>("HandTintBrushColorPicker", "Brush Color",
                                                                       &history, &model, false, false);
            main.addAndMakeVisible(*row);
            row->setBounds(0, 0, 256, 200);
            row->listener = &changes;
            // Puts the row's fades under the manual timeline, so they move on when a test calls
            // advanceBy.
            timeline.watchAnimator(row->getAnimator(), *row);
        }

        // Runs before the members are destroyed, so the history no longer calls the row while it
        // goes.
        ~HistoryRow() override { history.setChangedCallback(nullptr); }

        SxColorButton& chip(int i) { return *row->getChip(i); }
        juce::Button& button(const char* name)
        {
            return *dynamic_cast<juce::Button*>(findDescendantByName(*row, name));
        }
        void click(juce::Button& b) { widgettest::clickOn(main, b, { 3.0f, 3.0f }); }

        TempHomeFolder home;
        widgettest::FakeMainComponent main;
        TestHistory history;
        PackedColor model = packed::make(255, 9, 8, 7);
        ChangeCounter changes;
        widgettest::ManualTimeline timeline;
        std::unique_ptr<SxLabelColorPickerWithColorHistory> row;
    };
}

TEST_F(HistoryRow, ChipsShowTheHistoryWithBordersOnlyForFilledSlots)
{
    ASSERT_EQ(row->getNumChips(), 27);
    for (int i = 0; i < 27; ++i)
    {
        SCOPED_TRACE(i);
        const bool filled = i < 5;
        EXPECT_EQ(chip(i).getName(), "colorButton" + juce::String(i));
        EXPECT_EQ(chip(i).getBounds(), juce::Rectangle<int>(10 + 24 * (i % 9), 90 + 28 * (i / 9), 20, 20));
        EXPECT_EQ(chip(i).borderColour, filled ? juce::Colours::black : juce::Colours::transparentBlack);
        EXPECT_EQ(chip(i).colour.getAlpha(), filled ? 255 : 0);
    }
    EXPECT_TRUE(row->getPaletteLabel().isVisible());
    // The row registered itself when it was built; the test set no callback.
    EXPECT_EQ(history.getChangedCallback(), row.get());
}

TEST_F(HistoryRow, ScreenshotOfTheRowWithAFramedChip)
{
    widgettest::installGalleryPictures();
    click(chip(2));
    const auto file = widgettest::keepArtefact(widgettest::snapshot(main).getClippedImage({ 0, 0, 260, 200 }),
                                               "color_history_row.png");
    widgettest::forgetPictures();
    // The picture is kept to be looked at; the test checks only that the file was written.
    EXPECT_TRUE(file.existsAsFile());
}

TEST_F(HistoryRow, AFilledChipBecomesTheModelColourAndAnEmptyOneChangesNothing)
{
    // Chip 20 lies beyond the five filled slots, so neither the model nor the remove button may
    // react.
    click(chip(20));
    EXPECT_EQ(model, packed::make(255, 9, 8, 7));
    EXPECT_TRUE(changes.changed.empty());
    EXPECT_FALSE(row->getRemoveButton().isEnabled());

    click(chip(3));
    EXPECT_EQ(model, history.getHistoryColors()[3]);
    EXPECT_EQ(changes.changed, std::vector<juce::Component*> { row.get() });
    EXPECT_TRUE(row->getRemoveButton().isEnabled());
    // The frame starts one pixel above and to the left of its chip: chip 3 is at (82, 90), the
    // frame at (81, 89).
    EXPECT_EQ(row->getSelectionFrame().getPosition(), chip(3).getPosition() - juce::Point<int>(1, 1));
    EXPECT_EQ(row->getSelectionFrame().getAlpha(), 1.0f);
}

TEST_F(HistoryRow, AddingTheColourTwiceKeepsOneEntryAndFramesTheFirstChip)
{
    // Both clicks add the unchanged model colour. The first puts it in front, the second finds it
    // there, so one entry remains.
    click(button("addColorButton"));
    click(button("addColorButton"));

    const auto& colours = history.getHistoryColors();
    EXPECT_EQ(colours[0], model);
    EXPECT_EQ(std::count(colours.begin(), colours.end(), model), 1);
    EXPECT_EQ(chip(0).colour, juce::Colour(9, 8, 7));
    EXPECT_EQ(row->getSelectionFrame().getPosition(), chip(0).getPosition() - juce::Point<int>(1, 1));
    EXPECT_EQ(row->getPaletteLabel().getText(), "Color Palette : ") << "an edited history is no named palette";

    // The remove button acts on the framed chip, here the colour just added; with it gone there is
    // nothing to frame or remove.
    click(button("removeColorButton"));
    EXPECT_FALSE(history.containsColor(model));
    EXPECT_EQ(row->getSelectionFrame().getAlpha(), 0.0f);
    EXPECT_FALSE(row->getRemoveButton().isEnabled());
}

TEST_F(HistoryRow, AChosenPaletteReplacesTheHistoryFadesTheChipsInAndIsSaved)
{
    // All 27 entries are equal: a chosen palette is taken as it is, without the check for
    // duplicates that adding a colour makes.
    const std::vector<PackedColor> warm(27, packed::make(255, 230, 120, 40));
    row->paletteSelected("Warm", warm);

    EXPECT_EQ(row->getPaletteLabel().getText(), "Color Palette : Warm");
    EXPECT_EQ(history.getHistoryColors(), warm);
    EXPECT_EQ(chip(26).colour, juce::Colour(230, 120, 40));
    EXPECT_EQ(changes.changed.size(), 1u);
    // The fade has begun but the timeline has not moved; 610 milliseconds on, the chips are
    // opaque.
    EXPECT_LT(row->getContainer().getAlpha(), 1.0f);

    timeline.advanceBy(610);
    EXPECT_EQ(row->getContainer().getAlpha(), 1.0f);

    TestHistory restarted;
    restarted.loadColorHistory();
    EXPECT_EQ(restarted.getHistoryColors(), warm);
}

TEST_F(HistoryRow, ResettingEmptiesTheChipsOnlyWhenConfirmed)
{
    // resetAnswered is called directly in place of a dialog's reply, first with a refusal and then
    // with consent.
    row->resetAnswered(false);
    EXPECT_EQ(history.getHistoryColors(), firstFiveFilled());

    row->resetAnswered(true);
    EXPECT_EQ(history.getHistoryColors(), std::vector<PackedColor>(27, 0));
    for (int i = 0; i < 27; ++i)
        EXPECT_EQ(chip(i).borderColour, juce::Colours::transparentBlack);
    EXPECT_FALSE(row->getPaletteLabel().isVisible());
}

TEST_F(HistoryRow, ANameEnteredSavesThePaletteAndNamesIt)
{
    row->nameEntered(nullptr, "Meadow");
    EXPECT_TRUE(sxpalettes::paletteFileFor("Meadow").existsAsFile());
    // The file holds all 27 slots, the 22 empty ones included.
    EXPECT_EQ(sxpalettes::readPaletteFile(sxpalettes::paletteFileFor("Meadow")), firstFiveFilled());
    EXPECT_EQ(row->getPaletteLabel().getText(), "Color Palette : Meadow");
    EXPECT_EQ(changes.changed.size(), 1u);
}

TEST_F(HistoryRow, APickedColourBecomesTheModelAndHidesTheFrame)
{
    click(chip(1));
    // The click has itself reported a change, so the record is emptied and the counts below start
    // from the picked colour.
    changes.changed.clear();

    row->colorChanged(&row->getPicker(), packed::make(255, 1, 2, 3));
    EXPECT_EQ(model, packed::make(255, 1, 2, 3));
    EXPECT_EQ(row->getSelectionFrame().getAlpha(), 0.0f);
    EXPECT_FALSE(row->getRemoveButton().isEnabled());
    EXPECT_EQ(changes.changed.size(), 1u);

    row->colorChanged(&row->getPicker(), packed::make(255, 1, 2, 3));
    EXPECT_EQ(changes.changed.size(), 1u) << "the same colour again is no change";
}

TEST(HistoryListener, AWidgetTakesTheListenerOverAndLetsGoOfItWhenDestroyed)
{
    TempHomeFolder home;
    TestHistory history;
    PackedColor model = 0;
    ComponentRequests requests;

    auto row = std::make_unique<SxLabelColorPickerWithColorHistory>("row", "Brush Color", &history, &model, false, false);
    EXPECT_EQ(history.getChangedCallback(), row.get());

    // The history has room for one callback, so the block built later displaces the row.
    auto block = std::make_unique<ColorHistoryComponent>("block", &history, &requests);
    EXPECT_EQ(history.getChangedCallback(), block.get());

    // The older widget goes first. If its destructor cleared the callback without checking whose
    // it is, the block would stop hearing of changes.
    row.reset();
    EXPECT_EQ(history.getChangedCallback(), block.get()) << "only the current listener is cleared";

    block.reset();
    EXPECT_EQ(history.getChangedCallback(), nullptr);
    history.addColor(packed::make(255, 1, 1, 1));   // would call into a deleted widget otherwise
}

TEST(HistoryListener, AWidgetGoneBeforeItsPaletteListOrNamingDialogUnhooksThem)
{
    TempHomeFolder home;
    widgettest::FakeMainComponent main;
    main.showOnDesktop(400, 300);
    TestHistory history;
    ComponentRequests requests;
    auto block = std::make_unique<ColorHistoryComponent>("block", &history, &requests);
    main.addAndMakeVisible(*block);

    block->openPaletteList();
    block->popoverItemSelected(nullptr, 1);   // "Save Palette" asks for a name
    // A SafePointer turns null when its component is deleted, so these can be held across the
    // block's destruction.
    juce::Component::SafePointer<SxColorPaletteList> list;
    juce::Component::SafePointer<SxNamingDialog> dialog;
    // The list and the dialog are children of main, not of the block, which is why they can
    // outlive it.
    for (auto* child : main.getChildren())
    {
        if (auto* l = dynamic_cast<SxColorPaletteList*>(child))
            list = l;
        if (auto* d = dynamic_cast<SxNamingDialog*>(child))
            dialog = d;
    }
    ASSERT_NE(list.getComponent(), nullptr);
    ASSERT_NE(dialog.getComponent(), nullptr);
    EXPECT_EQ(list->getCallback(), block.get());

    // Both delete themselves later; a pick or a name would otherwise reach a deleted widget.
    block.reset();
    EXPECT_EQ(list->getCallback(), nullptr);
    EXPECT_EQ(dialog->getCallback(), nullptr);
    // Deleted here instead of being left to delete themselves later, after the test has ended.
    delete list.getComponent();
    delete dialog.getComponent();
}

TEST(CompactHistoryWidgets, TheBlockReportsChipsAndButtonsAndReallySavesPalettes)
{
    TempHomeFolder home;
    widgettest::FakeMainComponent main;
    main.showOnDesktop(400, 300);
    TestHistory history;
    history.setColors(firstFiveFilled());
    ComponentRequests requests;
    ColorHistoryComponent block("block", &history, &requests);
    main.addAndMakeVisible(block);
    block.setBounds(0, 50, 230, 198);

    ASSERT_EQ(block.getNumChips(), 14);
    EXPECT_EQ(block.getChip(8)->getBounds(), juce::Rectangle<int>(26, 28, 23, 23));
    widgettest::clickOn(main, *block.getChip(2), { 3.0f, 3.0f });
    // The block is given no model colour: a clicked chip is passed to requests, which records it.
    EXPECT_EQ(requests.chosen, std::vector<PackedColor> { history.getHistoryColors()[2] });
    EXPECT_TRUE(block.getRemoveButton().isEnabled());

    block.nameEntered(nullptr, "Cool");
    EXPECT_EQ(sxpalettes::readPaletteFile(sxpalettes::paletteFileFor("Cool")), firstFiveFilled());

    // Three colours against 14 chips: the history takes the length of the palette, and chips 3 to
    // 13 have no entry to show.
    const std::vector<PackedColor> chosen(3, packed::make(255, 5, 5, 5));
    block.paletteSelected("Grey", chosen);
    EXPECT_EQ(history.getHistoryColors(), chosen);
    EXPECT_EQ(block.getChip(13)->colour.getAlpha(), 0) << "a short history leaves the other chips empty";
    history.setChangedCallback(nullptr);
}

TEST(CompactHistoryWidgets, TheProSelectorWritesChipsAndChannelRowsIntoTheModel)
{
    TempHomeFolder home;
    widgettest::FakeMainComponent main;
    main.showOnDesktop(400, 400);
    TestHistory history;
    history.setColors(firstFiveFilled());
    ChangeCounter changes;
    PackedColor model = packed::make(255, 10, 20, 30);
    // The selector gets the model by address, so clicks and sliders write straight into the local
    // variable checked below.
    SxColorSelectorPro selector("selector", &history, &changes, &model, SxColorSelector::pickerSections, 4, 4);
    main.addAndMakeVisible(selector);
    selector.setBounds(0, 0, 256, 298);

    // Channel rows 0, 1 and 2 are red, green and blue, so the model gives 10 and 30 here.
    EXPECT_EQ(selector.getChannelRow(0).getNumberBox().getText(), "10");
    EXPECT_EQ(selector.getChannelRow(2).getSlider().getValue(), 30.0);

    // Chip 4 is (160, 100, 200), red being 40 * 4.
    widgettest::clickOn(main, *selector.getChip(4), { 3.0f, 3.0f });
    EXPECT_EQ(model, history.getHistoryColors()[4]);
    EXPECT_EQ(selector.getChannelRow(0).getSlider().getValue(), 160.0);
    EXPECT_FALSE(changes.changed.empty());

    // The value is set silently and the listener method called by hand, so the change is handled
    // once. Only green moves: (160, 100, 200) becomes (160, 77, 200).
    selector.getChannelRow(1).getSlider().setValue(77.0, juce::dontSendNotification);
    selector.sliderValueChanged(&selector.getChannelRow(1).getSlider());
    EXPECT_EQ(packed::green(model), 77);
    EXPECT_EQ(packed::red(model), 160);
    EXPECT_EQ(selector.getSelector().getCurrentColour(), juce::Colour(160, 77, 200));

    selector.nameEntered(nullptr, "Pro");
    EXPECT_TRUE(sxpalettes::paletteFileFor("Pro").existsAsFile());
    history.setChangedCallback(nullptr);
}
