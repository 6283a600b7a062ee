// Every style's page in the program's own window at the small screen a new user may have
// (1024 × 768) and at a full-HD one: no caption, title or button text overlaps another, and none
// is cut by the control that holds it (what a scroller moves out of view is not cut). Each page
// is kept as a screenshot, one folder per window size.
#include "PictureChecks.h"
#include "app/tests/window/WindowDriver.h"

#include "app/CorvMainWindow.h"
#include "app/EffectCategory.h"
#include "app/GenericAppComponent.h"
#include "app/Layer.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxLayoutController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>

namespace
{
    constexpr int appCount = 18;

    // The text a component draws itself: a label's, or a text or toggle button's caption (an
    // image button's text is its name, never drawn).
    juce::String drawnText(juce::Component& c)
    {
        if (auto* label = dynamic_cast<juce::Label*>(&c))
            return label->getText().trim();
        auto* button = dynamic_cast<juce::Button*>(&c);
        const bool captioned = dynamic_cast<juce::TextButton*>(&c) != nullptr || dynamic_cast<juce::ToggleButton*>(&c) != nullptr;
        return captioned && button->getButtonText() != button->getName() ? button->getButtonText().trim() : juce::String();
    }

    // Where the text is drawn, in screen pixels: a label's text within its border by its
    // justification, a button's whole face.
    juce::Rectangle<int> inkOf(juce::Component& c)
    {
        auto* label = dynamic_cast<juce::Label*>(&c);
        if (label == nullptr)
            return c.getScreenBounds();
        const auto font = label->getLookAndFeel().getLabelFont(*label);
        const auto area = label->getBorderSize().subtractedFrom(label->getLocalBounds());
        const int width = juce::jmin(area.getWidth(), (int) std::ceil(font.getStringWidthFloat(label->getText())));
        const int height = juce::jmin(area.getHeight(), (int) std::ceil(font.getHeight()));
        return label->getJustificationType().appliedToRectangle(juce::Rectangle<int>(width, height), area)
               + label->getScreenPosition();
    }

    // What of the component its parents show, up to the nearest scroller, which cuts it only
    // across the way it does not scroll.
    juce::Rectangle<int> shownPart(juce::Component& c)
    {
        auto shown = c.getScreenBounds();
        for (auto* parent = c.getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
        {
            if (auto* port = dynamic_cast<juce::Viewport*>(parent))
            {
                const auto view = port->getScreenBounds();
                auto* content = port->getViewedComponent();
                if (content == nullptr || content->getWidth() <= port->getWidth())
                    shown = shown.withLeft(juce::jmax(shown.getX(), view.getX())).withRight(juce::jmin(shown.getRight(), view.getRight()));
                if (content == nullptr || content->getHeight() <= port->getHeight())
                    shown = shown.withTop(juce::jmax(shown.getY(), view.getY())).withBottom(juce::jmin(shown.getBottom(), view.getBottom()));
                return shown;
            }
            // A scroller's inner holder clips exactly as the scroller does.
            if (dynamic_cast<juce::Viewport*>(parent->getParentComponent()) == nullptr)
                shown = shown.getIntersection(parent->getScreenBounds());
        }
        return shown;
    }

    bool seen(juce::Component& c)
    {
        for (auto* p = &c; p != nullptr; p = p->getParentComponent())
            if (p->getAlpha() < 0.05f)
                return false;
        return c.isShowing() && ! c.getScreenBounds().isEmpty();
    }

    bool rowsAnimate(juce::Component& window)
    {
        for (auto* c : collectDescendants(window))
            if (auto* rows = dynamic_cast<SxLayoutController*>(c); rows != nullptr && rows->getAnimator().isAnimating())
                return true;
        return false;
    }

    // Every fault of the window's texts, one line each.
    juce::StringArray textFaults(juce::Component& window)
    {
        std::vector<juce::Component*> texts;
        for (auto* c : collectDescendants(window))
            if (seen(*c) && drawnText(*c).isNotEmpty())
                texts.push_back(c);

        juce::StringArray faults;
        for (size_t i = 0; i < texts.size(); ++i)
        {
            auto& a = *texts[i];
            const auto shown = shownPart(a);
            if (! shown.isEmpty() && ! shown.contains(inkOf(a)))
                faults.add("\"" + drawnText(a) + "\" is cut: " + inkOf(a).toString() + " shown " + shown.toString());
            for (size_t j = i + 1; j < texts.size(); ++j)
            {
                auto& b = *texts[j];
                if (a.isParentOf(&b) || b.isParentOf(&a))
                    continue;
                // A text scrolled out of view overlaps nothing.
                const auto both = inkOf(a).getIntersection(picturecheck::visiblePart(a))
                                      .getIntersection(inkOf(b).getIntersection(picturecheck::visiblePart(b)));
                if (both.getWidth() > 2 && both.getHeight() > 2)
                    faults.add("\"" + drawnText(a) + "\" overlaps \"" + drawnText(b) + "\" at " + both.toString());
            }
        }
        return faults;
    }

    // An app and a screen size: each app's pages at one size a test, so that none runs long
    // under the address checker.
    struct PageSize
    {
        int width, height;
    };

    class StylePagesInWindow : public ::testing::TestWithParam<std::tuple<int, PageSize>>
    {
    };

    std::string nameOf(const ::testing::TestParamInfo<std::tuple<int, PageSize>>& row)
    {
        return "App" + std::to_string(std::get<0>(row.param)) + "At" + std::to_string(std::get<1>(row.param).width);
    }
}

TEST_P(StylePagesInWindow, NoTextOverlapsAnotherOrIsCut)
{
    if (! windowtest::photograph().existsAsFile())
        GTEST_SKIP() << windowtest::noPhotograph;
    const auto [appIndex, size] = GetParam();
    windowtest::RunningProgram program;
    ASSERT_TRUE(program.openPhotograph(windowtest::photograph()));
    const auto categories = program.main().getCategories();
    ASSERT_EQ((int) categories.size(), appCount);
    const auto& app = categories[(size_t) appIndex];

    program.window().setBounds(0, 0, size.width, size.height);
    windowtest::pump(300);
    for (auto* style : app.effects)
    {
        const auto where = app.title + " › " + style->getDisplayName() + " at " + juce::String(size.width);
        ASSERT_TRUE(program.chooseStyle(app.title, style->getDisplayName())) << where;
        // Rows that still fade in or out are caught mid-way, not as the user reads them.
        ASSERT_TRUE(windowtest::waitUntil([&] { return ! rowsAnimate(program.window()); }, 5000)) << where;
        windowtest::pump(200);
        EXPECT_EQ(textFaults(program.window()).joinIntoString("\n"), "") << where;
        program.keepScreenshot("style_pages_" + juce::String(size.width),
                               (app.title + " " + style->getDisplayName()).replaceCharacters(" /&", "___"));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryApp, StylePagesInWindow,
                         ::testing::Combine(::testing::Range(0, appCount),
                                            ::testing::Values(PageSize { 1024, 768 }, PageSize { 1920, 1080 })),
                         nameOf);
