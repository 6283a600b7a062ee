#include "StormExerciser.h"

#include "app/EffectCategory.h"
#include "app/GenericAppComponent.h"
#include "panels/PresetManager.h"
#include "pickers/SxSegmentController.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxLayoutController.h"

namespace
{
    constexpr int longestSwitchDelayMs = 250;
    constexpr int shortestFadeMs = 300;

    // The generator's first numbers from small seeds (1, 2, 3...) are nearly equal: the seed is
    // mixed first (splitmix64), so that each seed starts its own way and still replays it.
    juce::int64 mixedSeed(juce::int64 seed)
    {
        auto z = (juce::uint64) seed + 0x9e3779b97f4a7c15ull;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return (juce::int64) (z ^ (z >> 31));
    }

    bool isInside(const juce::Component& component, const juce::Component* ancestor)
    {
        for (auto* c = &component; c != nullptr; c = c->getParentComponent())
            if (c == ancestor)
                return true;
        return false;
    }

    juce::Component* effectControls(juce::Component& main)
    {
        for (auto* c : collectDescendants(main))
            if (c->getComponentID() == "effectControlComponent" || c->getName() == "effectControlComponent")
                return c;
        return nullptr;
    }
}

StormExerciser::StormExerciser(juce::int64 seed) : random(mixedSeed(seed))
{
    generator = &random;
    randomMode = true;
}

std::vector<std::pair<int, int>> StormExerciser::actionWeights()
{
    auto weights = TestAutomatedAddon::actionWeights();
    weights.insert(weights.end(), { { styleTab, 8 }, { appTab, 4 }, { controlClick, 12 }, { switchDuringFade, 8 },
                                    { switchDuringRender, 4 } });
    return weights;
}

juce::String StormExerciser::actionName(int kind)
{
    switch (kind)
    {
        case styleTab: return "StyleTab";
        case appTab: return "AppTab";
        case controlClick: return "ControlClick";
        case switchDuringFade: return "SwitchDuringFade";
        case switchDuringRender: return "SwitchDuringRender";
        default: return TestAutomatedAddon::actionName(kind);
    }
}

void StormExerciser::performAction(int kind)
{
    ++kindsRun[kind];
    switch (kind)
    {
        case styleTab:
        case appTab:
        {
            const bool fading = pageAnimates();
            if (clickRandomTab(kind == appTab))
                noteSwitch(fading);
            break;
        }
        case controlClick: clickRandomControl(false); break;
        case switchDuringFade:
            if (clickRandomControl(true))
                scheduleSwitch(pageAnimates());
            break;
        case switchDuringRender:
            if (auto* main = getGenericAppComponent())
                if (auto* button = findDescendantByName(*main, "randomizeButton"); button != nullptr && clickThroughPeer(*button))
                {
                    logStep("Randomized, a switch follows");
                    scheduleSwitch(false);
                }
            break;
        default: TestAutomatedAddon::performAction(kind); break;
    }
    noteShownApp();
}

juce::String StormExerciser::describeKinds()
{
    juce::StringArray parts;
    for (const auto& [kind, count] : kindsRun)
        parts.add(actionName(kind) + " " + juce::String(count));
    return parts.joinIntoString(", ");
}

void StormExerciser::step()
{
    const auto now = juce::Time::getMillisecondCounter();
    if (switchPending)
    {
        if (now < switchDue || (! tabsOn(switchToApp) && now < switchDue + (juce::uint32) longestWaitMs))
            return;
        switchPending = false;
        ++kindsRun[switchDuringFade];
        const bool fading = pageAnimates();
        if (clickRandomTab(switchToApp))
            noteSwitch(fading);
        noteShownApp();
        return;
    }
    auto* main = getGenericAppComponent();
    const int apps = main != nullptr ? (int) main->getCategories().size() : 0;
    if (apps > 0 && nextApp < 0)
        nextApp = random.nextInt(apps);
    if (apps > 0 && getActionCount() >= appDueAtAction)
    {
        if (appDueSince == 0)
            appDueSince = now;
        // The app row is off while a preview renders: the user waits for it.
        if (! tabsOn(true) && now < appDueSince + (juce::uint32) longestWaitMs)
            return;
        const bool fading = pageAnimates();
        if (showApp(nextApp))
            noteSwitch(fading);
        else
            logStep("App Tab Skipped (" + main->getCategories()[(size_t) nextApp].title + " never came on)");
        ++kindsRun[appTab];
        nextApp = (nextApp + 1) % apps;
        appDueAtAction = getActionCount() + actionsPerApp;
        appDueSince = 0;
        noteShownApp();
        return;
    }
    tick();
}

void StormExerciser::scheduleSwitch(bool rowsFade)
{
    switchPending = true;
    switchToApp = random.nextFloat() < 0.25f;
    // Rows that fade now do so for about a third of a second, most of it while the preview
    // renders with the tabs off: the click comes as soon as they are on again.
    const int delay = rowsFade ? random.nextInt(shortestFadeMs / 4) : random.nextInt(longestSwitchDelayMs + 1);
    switchDue = juce::Time::getMillisecondCounter() + (juce::uint32) delay;
}

bool StormExerciser::tabsOn(bool apps)
{
    auto* bar = presetBar();
    auto* tabs = bar != nullptr ? (apps ? bar->appTabs : bar->styleTabs) : nullptr;
    if (tabs == nullptr || tabs->segmentButtons.isEmpty())
        return true;
    for (auto* button : tabs->segmentButtons)
        if (! button->isEnabled())
            return false;
    return true;
}

bool StormExerciser::pageAnimates()
{
    auto* main = getGenericAppComponent();
    if (main == nullptr)
        return false;
    for (auto* c : collectDescendants(*main))
        if (auto* rows = dynamic_cast<SxLayoutController*>(c); rows != nullptr && rows->getAnimator().isAnimating())
            return true;
    return false;
}

void StormExerciser::noteSwitch(bool wasFading)
{
    ++switchesMade;
    switchesDuringAFade += wasFading ? 1 : 0;
    // Now and then the user changes their mind while the new page still slides in.
    if (! switchPending && random.nextFloat() < 0.3f)
        scheduleSwitch(true);
}

bool StormExerciser::clickThroughPeer(juce::Component& target)
{
    auto* top = target.getTopLevelComponent();
    auto* peer = top != nullptr ? top->getPeer() : nullptr;
    if (peer == nullptr || ! target.isShowing() || ! target.isEnabled() || target.getLocalBounds().isEmpty())
        return false;
    const auto centre = top->getLocalPoint(&target, target.getLocalBounds().getCentre());
    // What the user would hit there: the target itself, or a child of it.
    auto* hit = top->getComponentAt(centre);
    if (hit == nullptr || ! isInside(*hit, &target))
        return false;

    const auto send = [&](juce::ModifierKeys mods) {
        juce::ModifierKeys::currentModifiers = mods;
        peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, centre.toFloat(), mods,
                               juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                               juce::Time::currentTimeMillis());
    };
    juce::Component::SafePointer<juce::Component> alive(&target);
    send({});
    send(juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
    send({});
    return true;
}

PresetManager* StormExerciser::presetBar()
{
    auto* main = getGenericAppComponent();
    if (main == nullptr)
        return nullptr;
    for (auto* c : collectDescendants(*main))
        if (auto* bar = dynamic_cast<PresetManager*>(c))
            return bar;
    return nullptr;
}

bool StormExerciser::showApp(int index)
{
    auto* main = getGenericAppComponent();
    auto* bar = presetBar();
    auto* tabs = bar != nullptr ? bar->appTabs : nullptr;
    const auto title = main->getCategories()[(size_t) index].title;
    if (tabs != nullptr)
    {
        const int tab = tabs->segmentTitles.indexOf(title);
        if (tab >= 0 && tab < tabs->segmentButtons.size())
        {
            auto* button = tabs->segmentButtons[tab];
            if (! button->isEnabled())
                return false;
            if (clickThroughPeer(*button))
                logStep("App Tab " + title + " (in turn)");
            else
            {
                logStep("App Tab " + title + " (in turn, scrolled out of view, chosen directly)");
                button->triggerClick();
            }
            return true;
        }
    }
    logStep("App " + title + " (in turn, no app row)");
    main->categorySelected(index, 0, true);
    return true;
}

bool StormExerciser::clickRandomTab(bool apps)
{
    auto* bar = presetBar();
    auto* tabs = bar != nullptr ? (apps ? bar->appTabs : bar->styleTabs) : nullptr;
    const juce::String what = apps ? "App Tab" : "Style Tab";
    if (tabs == nullptr || tabs->segmentButtons.isEmpty())
    {
        // Without an app row the user changes apps elsewhere; the storm still visits them.
        auto* main = getGenericAppComponent();
        if (apps && main != nullptr && ! main->getCategories().empty())
        {
            const int index = randomIndex((int) main->getCategories().size());
            logStep("App " + main->getCategories()[(size_t) index].title + " (no app row)");
            main->categorySelected(index, 0, true);
            return true;
        }
        logStep(what + " Skipped (no tabs)");
        return false;
    }
    const int index = randomIndex(tabs->segmentButtons.size());
    auto* tab = tabs->segmentButtons[index];
    const auto title = index < tabs->segmentTitles.size() ? tabs->segmentTitles[index] : juce::String(index);
    if (clickThroughPeer(*tab))
    {
        logStep(what + " " + title);
        return true;
    }
    // A tab scrolled out of its row: the user would scroll to it; the storm chooses it as the
    // row's own click does, so that every app is reached.
    if (tab->isEnabled())
    {
        logStep(what + " " + title + " (scrolled out of view, chosen directly)");
        tab->triggerClick();
        return true;
    }
    logStep(what + " Skipped (" + title + " disabled)");
    return false;
}

bool StormExerciser::clickRandomControl(bool preferSegments)
{
    auto* main = getGenericAppComponent();
    auto* page = main != nullptr ? effectControls(*main) : nullptr;
    if (page == nullptr)
    {
        logStep("Control Skipped (no effect page)");
        return false;
    }
    std::vector<juce::Button*> buttons;
    for (auto* c : collectDescendants(*page))
        if (auto* button = dynamic_cast<juce::Button*>(c); button != nullptr && button->isShowing() && button->isEnabled())
            buttons.push_back(button);
    if (buttons.empty())
    {
        logStep("Control Skipped (no buttons)");
        return false;
    }
    // A segment not chosen yet changes the page's mode: that is what shows and hides rows.
    std::vector<juce::Button*> segments;
    for (auto* button : buttons)
        if (auto* segment = dynamic_cast<SxSegmentButton*>(button); segment != nullptr && ! segment->selected)
            segments.push_back(segment);
    if (preferSegments && ! segments.empty())
        buttons = std::move(segments);
    auto* button = buttons[(size_t) randomIndex((int) buttons.size())];
    const auto name = button->getName().isNotEmpty() ? button->getName() : button->getButtonText();
    if (! clickThroughPeer(*button))
    {
        logStep("Control Skipped (" + name + " covered)");
        return false;
    }
    auto* row = button->getParentComponent();
    logStep("Control " + name + (row != nullptr && row->getName().isNotEmpty() ? " in " + row->getName() : juce::String()));
    return true;
}

void StormExerciser::noteShownApp()
{
    if (auto* main = getGenericAppComponent())
        if (auto* category = main->getCurrentCategory())
            appsShown.addIfNotAlreadyThere(category->title);
}
