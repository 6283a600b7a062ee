#include "StormExerciser.h"

#include "app/EffectCategory.h"
#include "app/GenericAppComponent.h"
#include "panels/PresetManager.h"
#include "pickers/SxSegmentController.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxLayoutController.h"

#include <algorithm>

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

StormExerciser::StormExerciser(juce::int64 seed, const juce::StringArray& fadingApps)
    : random(mixedSeed(seed)), appsWithFades(fadingApps)
{
    generator = &random;
    randomMode = true;
}

std::vector<std::pair<int, int>> StormExerciser::actionWeights()
{
    // On a page that hides rows by its mode the user tries its modes more often: their rows fade.
    if (modeLookedAt != getActionCount())
    {
        modeLookedAt = getActionCount();
        onModePage = modeRows() != nullptr;
    }
    auto weights = TestAutomatedAddon::actionWeights();
    weights.insert(weights.end(), { { styleTab, 8 }, { appTab, 4 }, { controlClick, 12 },
                                    { switchDuringFade, onModePage ? 40 : 8 }, { switchDuringRender, 4 } });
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
            watchFadingRows();
            if (clickRandomTab(kind == appTab))
                noteSwitch();
            break;
        case controlClick: clickRandomControl(false); break;
        case switchDuringFade:
            // On a page whose mode hides rows the user waits for the page to be idle, changes
            // the mode and switches while its rows fade, as soon as the tabs take clicks.
            if (onModePage)
            {
                modeChangeSince = juce::Time::getMillisecondCounter();
                logStep("A mode change follows once the page is idle");
            }
            else if (clickRandomControl(true))
                scheduleSwitch(rowsFade());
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
    if (stepping)
        return;
    const juce::ScopedValueSetter<bool> busy(stepping, true);
    watchFadingRows();
    const auto now = juce::Time::getMillisecondCounter();
    if (switchPending)
    {
        if (now < switchDue)
            return;
        if (! tabsOn(switchToApp) && now < switchDue + (juce::uint32) longestWaitMs)
        {
            waitForRow(now - switchDue);
            return;
        }
        switchPending = false;
        ++kindsRun[switchDuringFade];
        watchFadingRows();
        if (clickRandomTab(switchToApp))
            noteSwitch();
        noteShownApp();
        return;
    }
    auto* main = getGenericAppComponent();
    if (modeChangeSince != 0)
    {
        const bool idle = main != nullptr && ! main->isPreviewThreadRunning() && main->controlsEnabled;
        if (! idle && now < modeChangeSince + (juce::uint32) longestWaitMs)
        {
            waitForRow(now - modeChangeSince);
            return;
        }
        modeChangeSince = 0;
        if (clickRandomControl(true))
            scheduleSwitch(rowsFade());
        return;
    }
    const int apps = main != nullptr ? (int) main->getCategories().size() : 0;
    if (apps > 0 && nextApp < 0)
        nextApp = random.nextInt(apps);
    if (apps > 0 && visiting.isNotEmpty())
    {
        // The app tab's choice takes effect once the row has slid to it and the page is built:
        // its actions count from when it shows, or from when another switch made since lands.
        auto* shown = main->getCurrentCategory();
        const auto title = shown != nullptr ? shown->title : juce::String();
        if (title != visiting && title == visitFrom && now < appDueSince + (juce::uint32) longestWaitMs)
        {
            tick();
            return;
        }
        visiting.clear();
        appDueAtAction = getActionCount() + actionsPerApp;
        appDueSince = 0;
    }
    if (apps > 0 && getActionCount() >= appDueAtAction)
    {
        if (appDueSince == 0)
            appDueSince = now;
        if (now < appRetryAt)
            return;
        const int index = appToVisit(apps);
        const auto title = main->getCategories()[(size_t) index].title;
        watchFadingRows();
        const auto visit = showApp(index);
        // The app row is off while a preview renders, or scrolls to the tab: the user waits.
        if (visit == AppVisit::later && now < appDueSince + (juce::uint32) longestWaitMs)
        {
            waitForRow(now - appDueSince);
            return;
        }
        ++kindsRun[appTab];
        if (index == nextApp)
            nextApp = (nextApp + 1) % apps;
        ++appVisits;
        appDueSince = now;
        if (visit == AppVisit::done)
        {
            noteSwitch();
            visiting = title;
            visitFrom = main->getCurrentCategory() != nullptr ? main->getCurrentCategory()->title : juce::String();
        }
        else
        {
            logStep("App Tab Skipped (" + title + " never came on)");
            appDueAtAction = getActionCount() + actionsPerApp;
        }
        noteShownApp();
        return;
    }
    tick();
}

void StormExerciser::waitForRow(juce::uint32 waitedMs)
{
    // A render is over in a moment; a row off for longer may wait on a pop-up left open, which
    // the user closes. Other steps meanwhile would start more renders and keep the row off.
    if (waitedMs > (juce::uint32) renderWaitMs)
        dismissPopUp();
}

void StormExerciser::dismissPopUp()
{
    auto* main = getGenericAppComponent();
    auto* modal = juce::Component::getCurrentlyModalComponent();
    auto* top = main != nullptr ? main->getTopLevelComponent() : nullptr;
    auto* peer = top != nullptr ? top->getPeer() : nullptr;
    const auto now = juce::Time::getMillisecondCounter();
    // A pop-up closes and slides out for a moment.
    if (modal == nullptr || peer == nullptr || main->isPreviewThreadRunning() || modal->getTopLevelComponent() != top
        || now < lastDismissAt + (juce::uint32) dismissEveryMs)
        return;
    lastDismissAt = now;
    // Its close button, as the user closes it; else a press outside it, at one of a few points
    // in turn (a press on the picture may go to the picture while a wizard is up).
    if (auto* close = dynamic_cast<juce::Button*>(findDescendantByName(*modal, "closeButton")); close != nullptr && clickThroughPeer(*close))
    {
        logStep("Closed the pop-up " + modal->getName());
        return;
    }
    const auto area = top->getLocalArea(modal, modal->getLocalBounds());
    const auto window = top->getLocalBounds();
    const juce::Point<int> points[] = { window.getCentre(), window.getBottomLeft() + juce::Point<int>(20, -20),
                                        window.getBottomRight() + juce::Point<int>(-20, -20),
                                        window.getTopRight() + juce::Point<int>(-20, 60) };
    for (int i = 0; i < 4; ++i)
        if (const auto at = points[(dismissals + i) % 4]; ! area.contains(at))
        {
            dismissals += i + 1;
            logStep("Pressed outside the pop-up " + modal->getName());
            sendClick(*peer, at);
            return;
        }
}

int StormExerciser::appToVisit(int apps)
{
    auto* main = getGenericAppComponent();
    auto* shown = main != nullptr ? main->getCurrentCategory() : nullptr;
    if (appVisits % 2 == 1 && ! appsWithFades.isEmpty())
    {
        const auto& title = appsWithFades[randomIndex(appsWithFades.size())];
        if (shown == nullptr || shown->title != title)
            for (int i = 0; i < apps; ++i)
                if (main->getCategories()[(size_t) i].title == title)
                    return i;
    }
    return nextApp;
}

void StormExerciser::scheduleSwitch(bool fading)
{
    switchPending = true;
    switchToApp = random.nextFloat() < 0.25f;
    // Rows that fade now do so for about a third of a second, most of it while the preview
    // renders with the tabs off: the click comes as soon as they are on again.
    const int delay = fading ? random.nextInt(shortestFadeMs / 4) : random.nextInt(longestSwitchDelayMs + 1);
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

std::vector<SxLayoutController*> StormExerciser::pageRows()
{
    std::vector<SxLayoutController*> rows;
    if (auto* controls = effectPage())
        for (auto* c : collectDescendants(*controls))
            if (auto* stack = dynamic_cast<SxLayoutController*>(c))
                rows.push_back(stack);
    return rows;
}

SxLayoutController* StormExerciser::modeRows()
{
    for (auto* stack : pageRows())
        for (auto* row : stack->getControls())
            if (! isShownControl(*row))
                return stack;
    return nullptr;
}

bool StormExerciser::rowsFade()
{
    for (auto* stack : pageRows())
        if (stack->getAnimator().isAnimating() || stack->isTimerRunning(SxLayoutController::slideInTimer)
            || stack->isTimerRunning(SxLayoutController::fadeInTimer) || stack->isTimerRunning(SxLayoutController::slideOutTimer))
            return true;
    return false;
}

void StormExerciser::watchFadingRows()
{
    checkWatchedRows();
    for (auto* stack : pageRows())
        if (stack->getAnimator().isAnimating()
            && std::none_of(watchedRows.begin(), watchedRows.end(), [stack](const Rows& r) { return r == stack; }))
        {
            watchedRows.emplace_back(stack);
            if (auto* category = getGenericAppComponent()->getCurrentCategory())
                appsWithFades.addIfNotAlreadyThere(category->title);
        }
}

void StormExerciser::checkWatchedRows()
{
    // A stack still here that has stopped is dropped; one gone was fading when last looked at
    // (a step ago at most, or just before the switch that deleted it). A tab's choice may take
    // effect a moment after the click (its row slides to it first): the stacks are watched
    // every step.
    bool gone = false;
    std::vector<Rows> still;
    for (auto& stack : watchedRows)
    {
        if (stack == nullptr)
            gone = true;
        else if (stack->getAnimator().isAnimating())
            still.push_back(stack);
    }
    watchedRows = std::move(still);
    if (gone)
    {
        ++switchesDuringAFade;
        logStep("A switch tore down rows that still faded");
    }
}

void StormExerciser::noteSwitch()
{
    ++switchesMade;
    checkWatchedRows();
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

    sendClick(*peer, centre);
    return true;
}

void StormExerciser::sendClick(juce::ComponentPeer& peer, juce::Point<int> at)
{
    for (const auto mods : { juce::ModifierKeys(), juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), juce::ModifierKeys() })
    {
        juce::ModifierKeys::currentModifiers = mods;
        peer.handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, at.toFloat(), mods,
                              juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                              juce::Time::currentTimeMillis());
    }
}

PresetManager* StormExerciser::presetBar()
{
    // Found once: a walk of the whole window each step costs the checked build a good share
    // of its time.
    if (shownBar == nullptr || ! shownBar->isShowing())
        if (auto* main = getGenericAppComponent())
            for (auto* c : collectDescendants(*main))
                if (auto* found = dynamic_cast<PresetManager*>(c))
                {
                    shownBar = found;
                    break;
                }
    return shownBar.getComponent();
}

juce::Component* StormExerciser::effectPage()
{
    if (shownPage == nullptr)
        if (auto* main = getGenericAppComponent())
            shownPage = effectControls(*main);
    return shownPage.getComponent();
}

StormExerciser::TabClick StormExerciser::clickTab(juce::Button& tab, bool apps, const juce::String& what)
{
    if (clickThroughPeer(tab))
        return TabClick::clicked;
    auto* row = presetBar();
    auto* scroller = row == nullptr ? nullptr : apps ? static_cast<juce::Component*>(row->appScroller) : row->presetScroller;
    if (! tab.isEnabled() || scroller == nullptr || ! scroller->isShowing())
        return TabClick::unreachable;
    const bool toTheLeft = scroller->getLocalPoint(&tab, tab.getLocalBounds().getCentre()).x < scroller->getWidth() / 2;
    juce::Button* arrow = apps ? (toTheLeft ? static_cast<juce::Button*>(row->appLeftArrow) : row->appRightArrow)
                               : (toTheLeft ? static_cast<juce::Button*>(row->leftArrowButton) : row->rightArrowButton);
    if (arrow == nullptr || ! clickThroughPeer(*arrow))
        return TabClick::unreachable;
    logStep(what + " out of view: the row's " + (toTheLeft ? "left" : "right") + " arrow");
    return TabClick::scrolled;
}

StormExerciser::AppVisit StormExerciser::showApp(int index)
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
                return AppVisit::later;
            switch (clickTab(*button, true, "App Tab " + title))
            {
                case TabClick::clicked: logStep("App Tab " + title + " (in turn)"); return AppVisit::done;
                case TabClick::scrolled:
                    // The row slides for a moment before the tab can be hit.
                    appRetryAt = juce::Time::getMillisecondCounter() + 400;
                    return AppVisit::later;
                case TabClick::unreachable: return AppVisit::skipped;
            }
        }
    }
    logStep("App " + title + " (in turn, no app row)");
    main->categorySelected(index, 0, true);
    return AppVisit::done;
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
    switch (clickTab(*tab, apps, what + " " + title))
    {
        case TabClick::clicked: logStep(what + " " + title); return true;
        case TabClick::scrolled: return false;
        case TabClick::unreachable: break;
    }
    logStep(what + " Skipped (" + title + (tab->isEnabled() ? " out of reach)" : " disabled)"));
    return false;
}

bool StormExerciser::clickRandomControl(bool preferSegments)
{
    auto* page = effectPage();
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
    // A segment not chosen yet changes the page's mode: that is what shows and hides rows, those
    // of the stack that hides some now above all.
    std::vector<juce::Button*> segments, modeSegments;
    auto* mode = preferSegments ? modeRows() : nullptr;
    for (auto* button : buttons)
        if (auto* segment = dynamic_cast<SxSegmentButton*>(button); segment != nullptr && ! segment->selected)
            (mode != nullptr && isInside(*segment, mode) ? modeSegments : segments).push_back(segment);
    if (! modeSegments.empty())
        segments = std::move(modeSegments);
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
