#pragma once
// The exerciser with what a storm adds to its random steps: style and app tabs clicked through
// the window's peer, a control of the effect's page clicked (rows fade and slide), and a style
// or app switch right after such a click or a randomize, while rows still fade and the preview
// still renders. Its choices come from its own seeded generator.
#include "tools/layered/TestAutomatedAddon.h"

#include <map>

class PresetManager;
class SxLayoutController;

class StormExerciser : public TestAutomatedAddon
{
public:
    enum StormKind : int
    {
        styleTab = 100, appTab = 101, controlClick = 102, switchDuringFade = 103, switchDuringRender = 104
    };

    // fadingApps: apps known to fade rows of their pages, revisited from the start; the storm
    // adds those it sees fade.
    StormExerciser(juce::int64 seed, const juce::StringArray& fadingApps);

    std::vector<std::pair<int, int>> actionWeights() override;
    juce::String actionName(int kind) override;
    void performAction(int kind) override;
    // The storm opens its photograph itself, and most styles have no brush: the base check
    // would queue a global randomize before every step.
    void checkDocument() override {}

    // One step of the owner's timer. A switch that is due runs first: as a user would, it waits
    // for the tab row while a preview renders (the row is off then), up to longestWaitMs. Every
    // actionsPerApp actions the next app follows in turn, again once the row is on, so that a
    // run visits the apps one after another from one its seed picks; every other visit returns
    // to an app whose page has faded rows, once one is known.
    // Otherwise the exerciser's tick. A step that waits in a busy panel's modal loop (a click
    // that renders while the panel spins) lets the steps its timer fires meanwhile do nothing:
    // the user waits for the panel, and the calls the exerciser makes directly would change
    // the page under the code that waits.
    void step();
    static constexpr int actionsPerApp = 10;
    static constexpr int longestWaitMs = 6000;

    // The apps the storm has shown so far, by title.
    const juce::StringArray& getAppsShown() const noexcept { return appsShown; }
    // How many times each kind of action ran, by name.
    juce::String describeKinds();
    // Style and app switches made, and of those how many tore down rows of the page while they
    // still faded or slid (the teardown a fade must survive).
    int getSwitchesMade() const noexcept { return switchesMade; }
    int getSwitchesDuringAFade() const noexcept { return switchesDuringAFade; }

private:
    using Rows = juce::Component::SafePointer<SxLayoutController>;
    enum class TabClick { clicked, scrolled, unreachable };

    // A press and release at the centre of the component, through the window's peer, when it
    // is showing, enabled and not covered there; false otherwise.
    bool clickThroughPeer(juce::Component& target);
    // Move, press and release at that point of the peer's window.
    static void sendClick(juce::ComponentPeer& peer, juce::Point<int> at);
    // A pop-up that holds the controls off (no preview renders) closed with its close button or
    // a press outside it.
    void dismissPopUp();
    static constexpr int dismissEveryMs = 600;
    juce::uint32 lastDismissAt = 0;
    int dismissals = 0;
    PresetManager* presetBar();
    juce::Component* effectPage();
    // The tab clicked through the peer; a tab scrolled out of its row brings the row's arrow on
    // its side instead, as the user scrolls to it.
    TabClick clickTab(juce::Button& tab, bool apps, const juce::String& what);
    bool clickRandomTab(bool apps);
    // Whether the row of style (or app) tabs takes clicks now; true without a row.
    bool tabsOn(bool apps);
    // The row stacks of the effect page.
    std::vector<SxLayoutController*> pageRows();
    // The stack of the page that hides some of its rows now: its segments show and hide them.
    SxLayoutController* modeRows();
    // Whether rows of the page fade or slide now or are about to (their steps are timed).
    bool rowsFade();
    // Before a switch: the stacks whose rows fade now, watched until they end or go.
    void watchFadingRows();
    // A watched stack deleted while its rows still faded: the switch met the fade.
    void checkWatchedRows();
    // A switch made; another may follow soon.
    void noteSwitch();
    enum class AppVisit { done, later, skipped };
    // The tab of the app at that index in the app row, or the app itself without a row; later,
    // with nothing changed, while the row is off (a preview renders) or scrolls to the tab.
    AppVisit showApp(int index);
    // While a switch waits for its row to come on: after renderWaitMs a pop-up is closed.
    void waitForRow(juce::uint32 waitedMs);
    static constexpr int renderWaitMs = 1500;
    // The app the visit in turn goes to.
    int appToVisit(int apps);
    // A button of the effect page clicked through the peer; with preferSegments, a segment not
    // chosen yet, of the stack whose rows it shows and hides when the page has one.
    bool clickRandomControl(bool preferSegments);
    // A style or app tab click after a delay of up to 250 ms, a shorter one when rows fade.
    void scheduleSwitch(bool fading);
    void noteShownApp();

    juce::Random random;
    juce::uint32 switchDue = 0;
    bool switchPending = false, switchToApp = false;
    bool stepping = false;
    // When a mode change on an idle page was asked for; 0 for none.
    juce::uint32 modeChangeSince = 0;
    int nextApp = -1;
    // The first visit comes at once: the program starts in the same app every time.
    int appDueAtAction = 0;
    juce::uint32 appDueSince = 0, appRetryAt = 0;
    int appVisits = 0;
    // The app of the visit in turn until it shows, and the app shown when its tab was clicked.
    juce::String visiting, visitFrom;
    int modeLookedAt = -1;
    bool onModePage = false;
    int switchesMade = 0, switchesDuringAFade = 0;
    juce::StringArray appsShown, appsWithFades;
    std::vector<Rows> watchedRows;
    juce::Component::SafePointer<PresetManager> shownBar;
    juce::Component::SafePointer<juce::Component> shownPage;
    std::map<int, int> kindsRun;
};
