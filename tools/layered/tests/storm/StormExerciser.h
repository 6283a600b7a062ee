#pragma once
// The exerciser with what a storm adds to its random steps: style and app tabs clicked through
// the window's peer, a control of the effect's page clicked (rows fade and slide), and a style
// or app switch right after such a click or a randomize, while rows still fade and the preview
// still renders. Its choices come from its own seeded generator.
#include "tools/layered/TestAutomatedAddon.h"

#include <map>

class PresetManager;

class StormExerciser : public TestAutomatedAddon
{
public:
    enum StormKind : int
    {
        styleTab = 100, appTab = 101, controlClick = 102, switchDuringFade = 103, switchDuringRender = 104
    };

    explicit StormExerciser(juce::int64 seed);

    std::vector<std::pair<int, int>> actionWeights() override;
    juce::String actionName(int kind) override;
    void performAction(int kind) override;
    // The storm opens its photograph itself, and most styles have no brush: the base check
    // would queue a global randomize before every step.
    void checkDocument() override {}

    // One step of the owner's timer. A switch that is due runs first: as a user would, it waits
    // for the tab row while a preview renders (the row is off then), up to longestWaitMs. Every
    // actionsPerApp actions the next app follows in turn, again once the row is on, so that a
    // run visits the apps one after another from one its seed picks; otherwise the exerciser's
    // tick.
    void step();
    static constexpr int actionsPerApp = 10;
    static constexpr int longestWaitMs = 6000;

    // The apps the storm has shown so far, by title.
    const juce::StringArray& getAppsShown() const noexcept { return appsShown; }
    // How many times each kind of action ran, by name.
    juce::String describeKinds();
    // Style and app switches made, and of those how many came while rows of the page still
    // faded or slid (the teardown a fade must survive).
    int getSwitchesMade() const noexcept { return switchesMade; }
    int getSwitchesDuringAFade() const noexcept { return switchesDuringAFade; }

private:
    // A press and release at the centre of the component, through the window's peer, when it
    // is showing and not covered there; false otherwise.
    bool clickThroughPeer(juce::Component& target);
    PresetManager* presetBar();
    bool clickRandomTab(bool apps);
    // Whether the row of style (or app) tabs takes clicks now; true without a row.
    bool tabsOn(bool apps);
    // Whether rows of any page fade or slide now.
    bool pageAnimates();
    // A switch made; wasFading says whether rows faded when it was clicked. Another may follow
    // soon.
    void noteSwitch(bool wasFading);
    // The tab of the app at that index in the app row, or the app itself without a row; false,
    // with nothing done, while the row is off (a preview renders).
    bool showApp(int index);
    // A button of the effect page clicked through the peer; with preferSegments, a segment not
    // chosen yet when the page has one.
    bool clickRandomControl(bool preferSegments);
    // A style or app tab click after a delay of up to 250 ms, a shorter one when rows fade.
    void scheduleSwitch(bool rowsFade);
    void noteShownApp();

    juce::Random random;
    juce::uint32 switchDue = 0;
    bool switchPending = false, switchToApp = false;
    int nextApp = -1;
    int appDueAtAction = actionsPerApp;
    juce::uint32 appDueSince = 0;
    int switchesMade = 0, switchesDuringAFade = 0;
    juce::StringArray appsShown;
    std::map<int, int> kindsRun;
};
