// The main window as a user meets it with a photograph open: the share menu, the open
// popover, the Save Preset dialog, the preferences panel, the crop panel, the about box, the
// randomize hint and the effect panel open and closed, each kept as a screenshot in the test
// artefacts, and each checked for pieces that lie where they should: row backgrounds behind
// their labels, nothing outside a popup's frame, no picture past its component's bounds.
#include "CropController.h"
#include "EffectClasses.h"
#include "EffectPanel.h"
#include "GenericAppDocument.h"
#include "LaunchTestSupport.h"
#include "SxGlobalRandomizeHintGlow.h"
#include "SxPreferenceComponent.h"
#include "SxProShareController.h"
#include "SxProShareSendToAppController.h"
#include "UnihostComponent.h"

#include "app/EffectRegistration.h"
#include "platform/SxMakerPrograms.h"
#include "widgets/SxUiImages.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxMenuButtons.h"
#include "widgets/SxNamingDialog.h"
#include "widgets/SxPopoverComboBox.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
    constexpr int windowWidth = 1400, windowHeight = 900;
    const juce::File photo("/usr/share/backgrounds/mate/nature/LadyBird.jpg");

    void pump(int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds); }

    bool waitForPreview(GenericAppComponent& component)
    {
        for (int i = 0; i < 2000; ++i)
        {
            pump(5);
            auto* renderer = component.getPreviewRenderer();
            if (renderer != nullptr && ! renderer->isRendering())
                return true;
        }
        return false;
    }

    // The component as the window shows it, over the window's own grey.
    juce::Image keep(juce::Component& component, const juce::String& name)
    {
        juce::Image picture(juce::Image::RGB, component.getWidth(), component.getHeight(), true);
        {
            juce::Graphics g(picture);
            g.fillAll(juce::Colour(211, 211, 211));
            component.paintEntireComponent(g, true);
        }
        auto folder = launchtest::artefactFolder();
        folder.createDirectory();
        const auto file = folder.getChildFile("ui_" + name + ".png");
        file.deleteFile();
        juce::FileOutputStream out(file);
        EXPECT_TRUE(out.openedOk() && juce::PNGImageFormat().writeImageToStream(picture, out)) << file.getFullPathName();
        return picture;
    }

    // Every showing descendant lies inside its parent, except what a viewport scrolls.
    void expectNothingOutsideItsParent(const juce::Component& parent, const juce::String& path)
    {
        if (dynamic_cast<const juce::Viewport*>(&parent) != nullptr)
            return;
        for (auto* child : parent.getChildren())
        {
            if (! child->isVisible() || child->getWidth() <= 0 || child->getHeight() <= 0)
                continue;
            const auto where = path + "/" + (child->getName().isNotEmpty() ? child->getName() : juce::String("?"));
            EXPECT_TRUE(parent.getLocalBounds().contains(child->getBounds()))
                << where << " " << child->getBounds().toString() << " outside " << parent.getLocalBounds().toString();
            expectNothingOutsideItsParent(*child, where);
        }
    }

    // A viewport's content: every child within the content's width and height, but for the
    // given reach above the top (the share menu's first title starts 2 pixels above it).
    void expectContentInside(const juce::Component& content, int reachAbove = 0)
    {
        const auto area = content.getLocalBounds().withTop(-reachAbove);
        for (auto* child : content.getChildren())
        {
            if (! child->isVisible())
                continue;
            EXPECT_TRUE(area.contains(child->getBounds()))
                << child->getName() << " " << child->getBounds().toString() << " outside "
                << content.getLocalBounds().toString();
        }
    }

    // The program with its project commands, so the open button shows its popover and the
    // share menu its project row, and with the randomize hint of the editions that show it.
    struct ProjectsComponent : UnihostComponent
    {
        bool hasProjectCommands() override { return true; }
        bool showsRandomizeHint() override { return true; }
    };

    class Screenshots : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            if (! photo.existsAsFile())
                GTEST_SKIP() << "no photograph installed";
            if (! EffectRegistration::hasLayerClass("Watercolor"))
                registerEffectClasses();
            component = std::make_unique<ProjectsComponent>();
            component->startUp();
            component->buildUi();
            component->setSize(windowWidth, windowHeight);
            component->openImage(photo, false);
            ASSERT_TRUE(waitForPreview(*component));
            component->revealPanels();
            pump(400);
        }
        void TearDown() override
        {
            component.reset();
            pump(20);
        }

        juce::Component& child(const juce::String& id)
        {
            auto* found = component->findChildWithID(id);
            EXPECT_NE(found, nullptr) << id;
            static juce::Component none;
            return found != nullptr ? *found : none;
        }

        void openEffectPanel()
        {
            component->showEffectPanel();
            pump(EffectPanelSlide::slideMilliseconds * 3);
        }

        std::unique_ptr<ProjectsComponent> component;
    };
}

TEST_F(Screenshots, TheEffectPanelClosedAndOpen)
{
    // The last run may have left the panel open.
    component->hideEffectPanel();
    pump(EffectPanelSlide::slideMilliseconds * 3);
    ASSERT_FALSE(component->isEffectPanelOpen());
    keep(*component, "effect_panel_closed");
    openEffectPanel();
    ASSERT_TRUE(component->isEffectPanelOpen());
    keep(*component, "effect_panel_open");
    auto& panel = child("effectControlComponent");
    expectNothingOutsideItsParent(panel, "effectControlComponent");
}

TEST_F(Screenshots, TheShareMenuRowsSitBehindTheirLabels)
{
    component->createShareController();
    component->controlChanged(&child("saveRozevButton"));
    auto* box = component->getShareCallOutBox();
    ASSERT_NE(box, nullptr);
    auto* menu = component->getShareController();
    ASSERT_NE(menu, nullptr);
    const auto normal = keep(*component, "share_menu");
    EXPECT_TRUE(component->getLocalBounds().contains(box->getBounds()));

    auto* viewport = dynamic_cast<juce::Viewport*>(menu->getChildComponent(0));
    ASSERT_NE(viewport, nullptr);
    auto* content = viewport->getViewedComponent();
    ASSERT_NE(content, nullptr);
    expectContentInside(*content, 2);
    // Each row's label lies on its row.
    int rows = 0;
    for (auto* row : content->getChildren())
        if (auto* button = dynamic_cast<juce::Button*>(row))
        {
            ++rows;
            int labels = 0;
            for (auto* other : content->getChildren())
                if (dynamic_cast<juce::Label*>(other) != nullptr && button->getBounds().contains(other->getBounds()))
                    ++labels;
            EXPECT_EQ(labels, 1) << button->getName();
        }
    EXPECT_GE(rows, 3);
    // The separators are thin rules, not bars.
    for (auto* piece : content->getChildren())
    {
        const bool separator = dynamic_cast<juce::Button*>(piece) == nullptr && dynamic_cast<juce::Label*>(piece) == nullptr
                               && piece->getWidth() > 100;
        if (! separator)
            continue;
        EXPECT_LE(piece->getHeight(), 2) << piece->getBounds().toString();
    }

    auto* first = menu->getItemButton(0);
    ASSERT_NE(first, nullptr);
    first->setState(juce::Button::buttonOver);
    const auto hovered = keep(*component, "share_menu_hover");
    first->setState(juce::Button::buttonNormal);
    // The highlight lies behind the whole row, up to its right end beyond the label's text.
    const auto row = component->getLocalArea(first->getParentComponent(), first->getBounds());
    for (const int x : { row.getX() + 3, row.getCentreX() + 60, row.getRight() - 4 })
    {
        const auto before = normal.getPixelAt(x, row.getCentreY()), after = hovered.getPixelAt(x, row.getCentreY());
        EXPECT_GT((int) after.getBlue() - (int) before.getBlue(), 20) << "at " << x;
    }
    for (const int y : { row.getY() - 3, row.getBottom() + 3 })
        EXPECT_EQ(normal.getPixelAt(row.getCentreX(), y), hovered.getPixelAt(row.getCentreX(), y)) << "nothing past the row";
    component->shareDialogClosed();
}

// The maker's other programs in the share menu, and the photograph handed to one of them.
TEST_F(Screenshots, TheShareMenuSendsThePhotographToAnotherProgram)
{
    launchtest::TemporaryFolder temporary;
    const auto maker = temporary.getFolder().getChildFile("Corvane Software");
    const auto pictures = temporary.getFolder().getChildFile("Pictures");
    const auto record = temporary.getFolder().getChildFile("arguments.txt");
    ASSERT_TRUE(maker.createDirectory());
    for (const juce::String name : { "Aquarelle", "Brush Studio" })
    {
        const auto program = maker.getChildFile(name);
        program.replaceWithText("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + record.getFullPathName()
                                    + ".part' && mv '" + record.getFullPathName() + ".part' '" + record.getFullPathName() + "'\n",
                                false, false, "\n");
        ::chmod(program.getFullPathName().toRawUTF8(), 0755);
    }
    juce::FileOutputStream iconOut(maker.getChildFile("Aquarelle.png"));
    ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(getUiJuceImage("share_save"), iconOut));
    iconOut.flush();
    SxPlatform::setMakerProgramsFolder(maker);
    SxPlatform::setUserPicturesFolder(pictures);
    struct RestoreFolders
    {
        ~RestoreFolders()
        {
            SxPlatform::setMakerProgramsFolder({});
            SxPlatform::setUserPicturesFolder({});
        }
    } restore;

    component->createShareController();
    component->createSendToController();
    component->getSendToController()->waitForScan();
    component->controlChanged(&child("saveRozevButton"));
    auto* menu = component->getShareController();
    ASSERT_NE(component->getShareCallOutBox(), nullptr);
    EXPECT_EQ(menu->getSectionTitles(), juce::StringArray("Save", "Social", "Send To..."));
    ASSERT_NE(menu->getItemButton(100), nullptr);
    ASSERT_NE(menu->getItemButton(101), nullptr);
    EXPECT_EQ(menu->getRows().back()->text, "Brush Studio");
    // The program without an icon of its own shows the unknown one.
    EXPECT_TRUE(menu->getRows().back()->image.isValid());
    keep(*component, "share_dialog_send_to");

    component->shareCommandChosen(101);
    EXPECT_EQ(component->getShareCallOutBox(), nullptr);
    const auto sent = pictures.getChildFile("Corvane").getChildFile(photo.getFileNameWithoutExtension() + ".png");
    for (int waited = 0; ! record.existsAsFile() && waited < 5000; waited += 10)
        juce::Thread::sleep(10);
    EXPECT_EQ(record.loadFileAsString().trim(), sent.getFullPathName());
    const auto picture = juce::PNGImageFormat::loadFrom(sent);
    const auto original = juce::ImageFileFormat::loadFrom(photo);
    EXPECT_EQ(picture.getBounds(), original.getBounds());
    EXPECT_EQ(component->hiResResult, nullptr);
}

TEST_F(Screenshots, TheOpenPopoverStaysInsideItsFrame)
{
    component->controlChanged(&child("getRozevButton"));
    auto* popover = component->getPopover();
    ASSERT_NE(popover, nullptr);
    ASSERT_NE(popover->getCallOutBox(), nullptr);
    keep(*component, "open_popover");
    EXPECT_TRUE(component->getLocalBounds().contains(popover->getCallOutBox()->getBounds()));
    popover->getItemButton(0)->setState(juce::Button::buttonOver);
    keep(*component, "open_popover_hover");
    component->popoverClosed(popover);
    pump(50);
}

TEST_F(Screenshots, TheSavePresetDialogKeepsItsPiecesInside)
{
    component->showSavePresetDialog();
    pump(SxSlidingDialog::slideInMilliseconds + 200);
    SxNamingDialog* dialog = nullptr;
    for (auto* c : component->getChildren())
        if (auto* d = dynamic_cast<SxNamingDialog*>(c))
            dialog = d;
    ASSERT_NE(dialog, nullptr);
    keep(*component, "save_preset_dialog");
    expectNothingOutsideItsParent(*dialog, "SavePreset");
    dialog->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    pump(SxSlidingDialog::slideOutMilliseconds + 200);
}

TEST_F(Screenshots, ThePreferencesPanel)
{
    component->showPreferences();
    pump(600);
    auto* panel = component->getPreferencePanel();
    ASSERT_NE(panel, nullptr);
    keep(*component, "preferences");
    expectNothingOutsideItsParent(*panel, "preferences");
    component->closePreferences();
    pump(600);
}

TEST_F(Screenshots, TheCropPanel)
{
    component->controlChanged(&child("cropButton"));
    auto* panel = component->getCropPanel();
    ASSERT_NE(panel, nullptr);
    keep(*component, "crop_panel");
    ASSERT_NE(component->getCropCallOut(), nullptr);
    EXPECT_TRUE(component->getLocalBounds().contains(component->getCropCallOut()->getBounds()));
    panel->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    pump(50);
}

TEST_F(Screenshots, TheAboutBox)
{
    component->showAboutBox();
    auto* box = component->findChildWithID("aboutBox");
    ASSERT_NE(box, nullptr);
    keep(*component, "about_box");
    expectNothingOutsideItsParent(*box, "aboutBox");
    EXPECT_TRUE(component->getLocalBounds().contains(box->getBounds()));
}

TEST_F(Screenshots, TheRandomizeHintCoversItsButton)
{
    component->showRandomizeHint();
    pump(600);
    auto* glow = component->getRandomizeHintGlow(0);
    ASSERT_NE(glow, nullptr);
    EXPECT_TRUE(glow->isVisible());
    keep(*component, "randomize_hint");
    // The glow paints nothing itself (it pulses the button's colours), so it may reach past the
    // window's top edge; it must cover the button it belongs to.
    EXPECT_TRUE(glow->getBounds().contains(child("randomizeButton").getBounds()));
}

// The toolbar's buttons keep their icons when hovered and pressed: over the hover and the
// pressed face the icon still stands out from the face beneath it.
TEST_F(Screenshots, ToolbarButtonsKeepTheirIconsWhenHoveredAndPressed)
{
    const auto face = [](SxMainMenuButton& button, bool withIcon) {
        button.getIcon().setVisible(withIcon);
        juce::Image picture(juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
        juce::Graphics g(picture);
        g.fillAll(juce::Colour(65, 65, 65));   // the toolbar beneath
        button.paintEntireComponent(g, true);
        return picture;
    };
    for (const char* id : { "infoButton", "productsButton", "randomizeButton", "undoButton" })
    {
        auto* button = dynamic_cast<SxMainMenuButton*>(&child(id));
        ASSERT_NE(button, nullptr) << id;
        for (auto state : { juce::Button::buttonNormal, juce::Button::buttonOver, juce::Button::buttonDown })
        {
            button->setState(state);
            const auto with = face(*button, true), without = face(*button, false);
            float largest = 0.0f;
            for (int y = 0; y < with.getHeight(); ++y)
                for (int x = 0; x < with.getWidth(); ++x)
                    largest = juce::jmax(largest, std::abs(with.getPixelAt(x, y).getBrightness()
                                                           - without.getPixelAt(x, y).getBrightness()));
            EXPECT_GT(largest, 0.4f) << id << " in state " << (int) state;
            // The face itself is never a plain white block.
            EXPECT_LT(without.getPixelAt(without.getWidth() / 2, without.getHeight() / 2).getBrightness(), 0.6f)
                << id << " in state " << (int) state;
        }
        button->getIcon().setVisible(true);
        button->setState(juce::Button::buttonOver);
        launchtest::keepScreenshot(*button, juce::String("ui_toolbar_") + id + "_hover");
        button->setState(juce::Button::buttonDown);
        launchtest::keepScreenshot(*button, juce::String("ui_toolbar_") + id + "_down");
        button->setState(juce::Button::buttonNormal);
    }
}
