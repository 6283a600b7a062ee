// The document-size label and its popover, clicked through the window's own mouse handling: the
// label's text and width, the owner's refusal, the editors' filters, what "Apply" sends, the
// rebuilt popover, and an add-on deleted before its label. The open popover is kept as an
// artefact.
#include "DocumentSizeAddon.h"

#include "app/GenericAppComponent.h"
#include "ToolOnCanvasSupport.h"

#include "widgets/SxCallOutBox.h"
#include "widgets/SxComponent.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxDisplayComponents.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
    struct SizeOwner final : DocumentSizeAddonCallback
    {
        void documentSizeChanged(DocumentSizeAddon*, const PathPoint& size) override { sizes.push_back(size); }
        bool canEditDocumentSize(DocumentSizeAddon*) override
        {
            ++asked;
            return allowed;
        }
        std::vector<PathPoint> sizes;
        int asked = 0;
        bool allowed = true;
    };

    // The dark bar the label is drawn for; as the program's panels do, it deletes its children.
    struct Bar final : SxComponent
    {
        void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(40, 40, 40)); }
    };

    // A main window on the desktop with a 30-px bar along its top, where the label goes.
    struct Window
    {
        Window()
        {
            main.setSize(1000, 700);
            main.addAndMakeVisible(bar);
            bar.setBounds(0, 0, 1000, 30);
            main.addToDesktop(0);
            main.setVisible(true);
        }
        ~Window() { juce::MessageManager::getInstance()->runDispatchLoopUntil(20); }

        // A press and release at the middle of the component, through the window's peer, as the
        // system would deliver them.
        void clickOn(juce::Component& target)
        {
            auto* peer = main.getPeer();
            ASSERT_NE(peer, nullptr);
            const auto at = main.getLocalPoint(&target, target.getLocalBounds().getCentre()).toFloat();
            const auto send = [&](juce::ModifierKeys mods) {
                peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, at, mods,
                                       juce::MouseInputSource::defaultPressure, 0.0f, juce::Time::currentTimeMillis());
            };
            send({});
            send(juce::ModifierKeys::leftButtonModifier);
            send({});
        }

        tooltest::RegionRecorder main;
        Bar bar;
    };

    struct AddonInWindow
    {
        AddonInWindow()
        {
            addon = std::make_unique<DocumentSizeAddon>(&owner);
            addon->attachTo(&window.bar);
            addon->setDocumentSize(PathPoint(1024.0f, 768.0f, 1.0f));
        }
        ~AddonInWindow() { addon.reset(); }

        void clickLabel()
        {
            ASSERT_NE(addon->getSizeLabel(), nullptr);
            window.clickOn(*addon->getSizeLabel());
        }

        Window window;
        SizeOwner owner;
        std::unique_ptr<DocumentSizeAddon> addon;
    };

    juce::Button* applyButtonOf(const DocumentSizeAddon& addon)
    {
        return dynamic_cast<juce::Button*>(findDescendantByName(*addon.getPopoverContent(), "applyButton"));
    }

    void pressApply(const DocumentSizeAddon& addon)
    {
        auto* apply = applyButtonOf(addon);
        ASSERT_NE(apply, nullptr);
        apply->triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    }
}

TEST(DocumentSizeAddon, TheLabelShowsTheSizeAtTheParentsRightEdgeAsWideAsItsText)
{
    AddonInWindow t;
    auto* label = t.addon->getSizeLabel();
    auto* container = t.addon->getContainer();
    ASSERT_NE(label, nullptr);
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->getName(), "DocumentSizeAddonContainer");
    EXPECT_EQ(container->getParentComponent(), &t.window.bar);
    EXPECT_EQ(label->getText(), "Doc Size: " + juce::String(1024.0f) + " x " + juce::String(768.0f));

    const int width = label->getTextWidth() + 164;
    EXPECT_EQ(container->getBounds(), juce::Rectangle<int>(1000 - width - 20, 0, width, 30));
    // A divider at each end of the text.
    int dividers = 0;
    for (auto* child : container->getChildren())
        dividers += dynamic_cast<juce::ImageComponent*>(child) != nullptr;
    EXPECT_EQ(dividers, 2);

    // A new size refreshes the same container in place.
    t.addon->setDocumentSize(PathPoint(12.0f, 8.0f, 1.0f));
    EXPECT_EQ(t.addon->getContainer(), container);
    EXPECT_EQ(t.addon->getSizeLabel()->getText(), "Doc Size: " + juce::String(12.0f) + " x " + juce::String(8.0f));
    EXPECT_EQ(container->getNumChildComponents(), 3) << "the old label and dividers went";
    EXPECT_EQ(container->getWidth(), t.addon->getSizeLabel()->getTextWidth() + 164);
}

TEST(DocumentSizeAddon, AnOwnerThatRefusesGetsNoPopover)
{
    AddonInWindow t;
    t.owner.allowed = false;
    t.clickLabel();
    EXPECT_EQ(t.owner.asked, 1);
    EXPECT_EQ(t.addon->getPopover(), nullptr);
    EXPECT_EQ(t.addon->getPopoverContent(), nullptr);
}

TEST(DocumentSizeAddon, AClickOpensThePopoverWithTheSizeAndApplySendsTheTypedOne)
{
    AddonInWindow t;
    t.clickLabel();
    EXPECT_EQ(t.owner.asked, 1);
    auto* box = t.addon->getPopover();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), box) << "shown as the modal panel";
    auto* content = t.addon->getPopoverContent();
    EXPECT_EQ(content->getName(), "DocumentSizeAddonPopOverComp");
    EXPECT_EQ(content->getBounds().getWidth(), 230);
    EXPECT_EQ(content->getBounds().getHeight(), 80);
    auto* widthEditor = t.addon->getWidthEditor();
    auto* heightEditor = t.addon->getHeightEditor();
    EXPECT_EQ(widthEditor->getName(), "DocumentSizeAddonWidthTextEditor");
    EXPECT_EQ(heightEditor->getName(), "DocumentSizeAddonHeightTextEditor");
    EXPECT_EQ(widthEditor->getText(), juce::String(1024.0f));
    EXPECT_EQ(heightEditor->getText(), juce::String(768.0f));
    EXPECT_TRUE(widthEditor->hasKeyboardFocus(false));
    tooltest::keepArtefact(t.window.main.createComponentSnapshot(t.window.main.getLocalBounds()), "document_size_popover.png");

    // Each editor filters on its own: four characters of digits and signs.
    EXPECT_NE(widthEditor->getInputFilter(), heightEditor->getInputFilter());
    struct Case { const char* typed; const char* kept; };
    for (const auto& c : { Case { "12345", "1234" }, Case { "8a0x0", "800" }, Case { "-12", "-12" } })
        for (auto* editor : { widthEditor, heightEditor })
        {
            SCOPED_TRACE(testing::Message() << editor->getName() << " typed " << c.typed);
            editor->clear();
            editor->insertTextAtCaret(c.typed);
            EXPECT_EQ(editor->getText(), c.kept);
        }

    widthEditor->setText("800");
    heightEditor->setText("");
    pressApply(*t.addon);
    ASSERT_EQ(t.owner.sizes.size(), 1u);
    EXPECT_EQ(t.owner.sizes[0], PathPoint(800.0f, 0.0f, 1.0f)) << "an empty editor reads as 0";
    EXPECT_EQ(t.addon->getPopover(), nullptr) << "the box went";
    EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_EQ(t.addon->getSizeLabel()->getText(), "Doc Size: " + juce::String(1024.0f) + " x " + juce::String(768.0f))
        << "the label waits for the owner to set the size";
}

TEST(DocumentSizeAddon, ASecondClickRebuildsThePopoverWithTheCurrentSize)
{
    AddonInWindow t;
    t.clickLabel();
    pressApply(*t.addon);
    auto* content = t.addon->getPopoverContent();
    const int children = content->getNumChildComponents();

    t.addon->setDocumentSize(PathPoint(640.0f, 480.0f, 1.0f));
    t.clickLabel();
    ASSERT_NE(t.addon->getPopover(), nullptr);
    EXPECT_EQ(t.addon->getPopoverContent(), content) << "the content is kept";
    EXPECT_EQ(content->getNumChildComponents(), children) << "rebuilt, not added to";
    EXPECT_EQ(t.addon->getWidthEditor()->getText(), juce::String(640.0f));
    EXPECT_EQ(t.addon->getHeightEditor()->getText(), juce::String(480.0f));
    EXPECT_NE(applyButtonOf(*t.addon), nullptr);
    pressApply(*t.addon);
    ASSERT_EQ(t.owner.sizes.size(), 2u);
    EXPECT_EQ(t.owner.sizes[1], PathPoint(640.0f, 480.0f, 1.0f));
}

TEST(DocumentSizeAddon, DeletingTheAddonBeforeItsLabelLeavesTheLabelHarmless)
{
    for (const bool popoverOpen : { false, true })
    {
        SCOPED_TRACE(popoverOpen ? "with the popover open" : "with the popover closed");
        AddonInWindow t;
        if (popoverOpen)
            t.clickLabel();
        juce::Component::SafePointer<SxLabel> label(t.addon->getSizeLabel());
        t.addon.reset();
        juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
        EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr) << "an open box closed with it";

        const int asked = t.owner.asked;
        ASSERT_NE(label.getComponent(), nullptr) << "the parent keeps the label";
        t.window.clickOn(*label);
        EXPECT_EQ(t.owner.asked, asked) << "the label no longer reaches the add-on";
    }
}
