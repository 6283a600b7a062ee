// The layer panel and its rows over a stack of test layers, first on their own (a stack with no
// main component) and then inside a multi-layer main component on a real photograph, where the
// rows are clicked with synthesised mouse events and the source wizard draws its overlay.
#include "LayerController.h"
#include "PanelsGuiTestSupport.h"
#include "LayerItem.h"
#include "SelectSourceWizard.h"

#include "app/GenericAppDocument.h"
#include "app/Layer.h"
#include "app/LayerManager.h"
#include "app/SxQuestionDialogs.h"
#include "app/UnihostComponent.h"
#include "effects/EffectClasses.h"
#include "app/EffectRegistration.h"
#include "foundation/SxAppDataFolder.h"
#include "foundation/SxImageRgbaBytes.h"
#include "EmbeddedResources.h"
#include "pickers/SxScroller.h"
#include "widgets/SxActivityContainer.h"
#include "widgets/SxComboBox.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxSlideInComponent.h"
#include "widgets/SxUiImages.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// The tests in the running program load this picture from the system's backgrounds folder. Where
// it is not installed, `LayerPanelInApp::SetUp` skips the test instead of failing it.
const juce::File photograph("/usr/share/backgrounds/mate/nature/LadyBird.jpg");

using panelstest::keepScreenshot;
using panelstest::runFor;
using panelstest::waitUntil;

// A click as the mouse delivers it to the component: down and up at its centre.
void clickOn(juce::Component& target, juce::ModifierKeys mods = {})
{
    // The handlers are called directly rather than through the desktop's event dispatch. The
    // component therefore need not be on screen, and mouse listeners attached to it hear nothing;
    // `Drag` below tells the panel by hand for that reason.
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto centre = target.getLocalBounds().getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();
    // Current and pressed position are the same point and both times are `now`, so the pair reads
    // as one still click and not as the start of a drag.
    const juce::MouseEvent event(source, centre, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target, now, centre, now,
                                 1, false);
    target.mouseDown(event);
    target.mouseUp(event);
}

// A layer with no effect of its own. One flag answers for both kinds of sub-layer, so a test layer
// takes either kind or refuses both, and `subLayersShown` starts true so that its sub-rows begin
// unfolded.
class TestLayer : public Layer
{
public:
    explicit TestLayer(const juce::String& name, bool takesSubLayers = false) : subLayersAccepted(takesSubLayers)
    {
        layerName = name;
        subLayersShown = true;
    }
    // The new layer gets the name and the flag but not the sub-layers, so a test that needs
    // sub-layers on an instance has to add them itself.
    Layer* createInstance() const override { return new TestLayer(layerName, subLayersAccepted); }
    bool acceptsSubLayerOfKindA() const override { return subLayersAccepted; }
    bool acceptsSubLayerOfKindB() const override { return subLayersAccepted; }
    bool showsSourceImageButton() const override { return true; }
    bool subLayersAccepted;
};

// Kind 0 is the group the rows label BEFORE and kind 1 the group labelled AFTER. The kind is fixed
// at construction, and the drag tests rely on it to keep a sub-row inside its group.
class TestSubLayer : public SubLayer
{
public:
    TestSubLayer(const juce::String& name, int subLayerKind) : kind(subLayerKind) { layerName = name; }
    int getSubLayerKind() const override { return kind; }
    int kind;
};

// Answering true for the composite mode is what gives this layer a `CompositeModeLayerItem` row
// instead of a plain one. It also notes each control it is told about, so a test can count the
// notifications.
class BlendingLayer : public Layer
{
public:
    bool supportsCompositeMode() const override { return true; }
    void controlChanged(juce::Component* control) override { changed.push_back(control); }
    std::vector<juce::Component*> changed;
};

// Logs what the panel asks to have shown, in order. A null entry is a real event and not a gap:
// the panel reports null when two rows are selected and when the selection becomes empty.
class RecordingDelegate : public LayerControllerDelegate
{
public:
    Layer* createLayerFromPrototype(Layer* prototype) override { return prototype->createInstance(); }
    void layerSelected(Layer* layer) override { shown.push_back(layer); }
    std::vector<Layer*> shown;
};

// Holds the toolkit for as long as one suite runs. The pointer is static because gtest builds a
// new fixture object for each test, while the message manager and the installed makers have to
// outlast them.
class GuiSuite : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The toolkit comes up first, because components, images and timers depend on its message
        // manager; the resources and the panel makers are installed on top of it.
        gui = new juce::ScopedJuceInitialiser_GUI();
        installEmbeddedResources();
        installLayerPanel();
    }
    static void TearDownTestSuite()
    {
        // Both makers are cleared while the toolkit is still alive, so nothing can be made through
        // them between here and the next suite's set-up.
        installLayerPanelMaker(nullptr);
        installLayerListItemMaker(nullptr);
        delete gui;
        gui = nullptr;
    }
    static juce::ScopedJuceInitialiser_GUI* gui;
};
juce::ScopedJuceInitialiser_GUI* GuiSuite::gui = nullptr;

// A stack of its own (source layer only) and a panel over it, without a main component.
class LayerPanelAlone : public GuiSuite
{
protected:
    void SetUp() override
    {
        // The source layer takes stack index 0 and gets no row. From here on row `i` stands for
        // stack layer `i + 1`, which is the offset that the comparisons of rows and stack use.
        stack.addLayer(new StaticImageLayer());
        panel = std::make_unique<LayerController>();
        // The delegate and the stack are handed over before the first `update()`, since that call
        // builds the rows from the stack.
        panel->delegate = &delegate;
        panel->layerManager = &stack;
        panel->setSize(256, 300);
        panel->update();
    }
    // The panel holds plain pointers to the stack and the delegate, so it has to go before them.
    // The order of the members below gives the same result when the fixture is destroyed.
    void TearDown() override { panel.reset(); }

    TestLayer* add(const juce::String& name, bool takesSubLayers = false)
    {
        auto* layer = new TestLayer(name, takesSubLayers);
        // `addLayerRow` puts the layer into the stack as well as making its row. The index -1
        // leaves the place to the panel, which goes by the selection: with row 0 selected, the new
        // layer becomes row 1.
        panel->addLayerRow(layer, -1);
        return layer;
    }
    std::vector<juce::String> rowNames() const
    {
        // Names run from the bottom of the stack to the top. On screen it is the other way round,
        // as the last row is shown highest.
        std::vector<juce::String> names;
        for (auto* row : panel->getRows())
            names.push_back(row->getLayer()->getLayerName());
        return names;
    }
    std::vector<juce::String> stackNames() const
    {
        std::vector<juce::String> names;
        // Starts at 1 to pass over the source layer, so that the result can be compared directly
        // with `rowNames()`.
        for (int i = 1; i < stack.getNumLayers(); ++i)
            names.push_back(stack.getLayer(i)->getLayerName());
        return names;
    }

    LayerManager stack;
    RecordingDelegate delegate;
    std::unique_ptr<LayerController> panel;
};

TEST_F(LayerPanelAlone, RowHeightsFoldingAndTheTriangle)
{
    auto* plain = add("plain");
    auto* row = panel->getRows()[0];
    EXPECT_EQ(row->getTotalHeight(), 41);
    EXPECT_FALSE(row->findControl("subLayerDisclosureButton")->isVisible());
    EXPECT_FALSE(row->findControl("ItemLayerContainer")->isVisible());
    EXPECT_EQ(plain->getLayerName(), juce::String("plain"));
    // The row's pictures come from the UI bundle, stretched over the row.
    for (const char* picture : { "layer_layer_inactive", "layer_show", "layer_name_bkgnd", "tool_M_add" })
        EXPECT_TRUE(getUiJuceImage(picture).isValid()) << picture;

    auto* parent = add("with effects", true);
    // Gives fx0 and fx1 kind 0 and fx2 kind 1. They go straight into the layer and not through its
    // row, so the panel learns of them only from the `update()` that follows.
    for (int i = 0; i < 3; ++i)
        parent->addSubLayer(new TestSubLayer("fx" + juce::String(i), i == 2 ? 1 : 0));
    panel->update();
    // The row is looked up after the update because a rebuild may replace the row objects; a
    // pointer taken before it should not be used any more.
    auto* folded = panel->findItemForLayer(parent);
    ASSERT_NE(folded, nullptr);
    ASSERT_EQ(folded->getSubRows().size(), 3u);
    // A plain row is 41 pixels high and each sub-row adds 26, so three unfolded sub-rows give 41 +
    // 3 * 26 = 119.
    EXPECT_EQ(folded->getTotalHeight(), 119);
    EXPECT_TRUE(folded->findControl("subLayerDisclosureButton")->isVisible());

    // The last sub-layer is shown on top once the slide has ended; the kind labels say which.
    runFor(400);
    EXPECT_LT(folded->getSubRows()[2]->getY(), folded->getSubRows()[0]->getY());
    // The kind is shown in a label without a component name, which is how it is told from the
    // other labels of the sub-row. If there is no such label the result is an empty string, and
    // the comparison fails instead of crashing.
    auto kindText = [](LayerItem* subRow) {
        for (auto* child : subRow->getChildren())
            if (auto* label = dynamic_cast<juce::Label*>(child); label != nullptr && label->getName().isEmpty())
                return label->getText();
        return juce::String();
    };
    EXPECT_EQ(kindText(folded->getSubRows()[2]), juce::String("AFTER"));
    EXPECT_EQ(kindText(folded->getSubRows()[0]), juce::String("BEFORE"));

    // With a sub-row selected, the triangle first selects the row, then folds it.
    panel->selectItem(folded->getSubRows()[1], false, false);
    ASSERT_TRUE(folded->hasSelectedSubLayer());
    // `triggerClick` posts a message instead of calling the handler, so the loop has to run before
    // the effect can be checked. This applies to the button clicks in the later tests as well.
    dynamic_cast<juce::Button*>(folded->findControl("subLayerDisclosureButton"))->triggerClick();
    runFor(50);
    EXPECT_TRUE(parent->isSelectedInList());
    EXPECT_FALSE(folded->hasSelectedSubLayer());
    EXPECT_FALSE(parent->subLayersShown);
    EXPECT_EQ(folded->getTotalHeight(), 41);
    EXPECT_FALSE(folded->findControl("ItemLayerContainer")->isVisible());

    // Selecting a sub-row of a folded row unfolds it.
    panel->selectItem(folded->getSubRows()[0], false, false);
    // No `runFor` is needed here, as `selectItem` unfolds the row and sets its new height before
    // it returns.
    EXPECT_TRUE(parent->subLayersShown);
    EXPECT_EQ(folded->getTotalHeight(), 119);
}

TEST_F(LayerPanelAlone, SubRowCheckboxPicturesFollowTheParentAndRefusedSubLayersChangeNothing)
{
    auto* parent = add("parent", true);
    auto* fx = new TestSubLayer("fx", 0);
    auto* row = panel->getRows()[0];
    // Called on the row and not on the layer: it makes the sub-row and also adds `fx` to the
    // parent's sub-layers, which the next two checks confirm.
    auto* subRow = row->addSubLayerRow(fx, -1);
    ASSERT_NE(subRow, nullptr);
    ASSERT_EQ(parent->getSubLayers().size(), 1u);
    auto* checkbox = subRow->findControl("layerVisibleCheckbox");

    // The sub-layer's own state is decided first: hidden is `layer_hide` whatever the parent does.
    // The parent matters just for a shown sub-layer, which turns from `layer_show` to `layer_dim`
    // when the parent is hidden.
    const struct { bool parentShown, subShown; const char* picture; } cases[] = {
        { true, true, "layer_show" }, { true, false, "layer_hide" }, { false, true, "layer_dim" }, { false, false, "layer_hide" },
    };
    for (const auto& c : cases)
    {
        parent->setVisible(c.parentShown);
        fx->setVisible(c.subShown);
        // The visibility was set on the layers directly, so the sub-row is told to read both
        // states again before its picture is compared.
        subRow->update();
        EXPECT_EQ(getShownPictureName(*checkbox), juce::String(c.picture)) << c.parentShown << c.subShown;
    }

    // A layer that takes no sub-layers refuses one: no row, no sub-layer, no change of height.
    auto* plain = add("plain");
    auto* plainRow = panel->findItemForLayer(plain);
    // This one lives on the test's own stack, which is right only because the row refuses it. A
    // sub-layer that is accepted must be made with `new`, as `fx` was.
    TestSubLayer refused("refused", 0);
    EXPECT_EQ(plainRow->addSubLayerRow(&refused, -1), nullptr);
    EXPECT_EQ(plainRow->addSubLayerRow(nullptr, -1), nullptr);
    EXPECT_TRUE(plain->getSubLayers().empty());
    EXPECT_EQ(plainRow->getTotalHeight(), 41);
    EXPECT_TRUE(plainRow->getSubRows().empty());
}

TEST_F(LayerPanelAlone, NamesAreEditedBySingleClickOnlyOnSelectedRows)
{
    auto* first = add("first");
    add("second");
    auto* row = panel->findItemForLayer(first);
    LayerCenterItem* centre = nullptr;
    for (auto* child : row->getChildren())
        if (auto* item = dynamic_cast<LayerCenterItem*>(child))
            centre = item;
    ASSERT_NE(centre, nullptr);

    // Unselected: a click on the name only selects the row.
    ASSERT_FALSE(first->isSelectedInList());
    EXPECT_FALSE(centre->getLabel()->isEditableOnSingleClick());
    // The click goes to the centre item and not to the label inside it. Selecting the row is what
    // makes the label editable, so the first click cannot open the editor by accident.
    clickOn(*centre);
    EXPECT_TRUE(first->isSelectedInList());
    EXPECT_TRUE(centre->getLabel()->isEditableOnSingleClick());
    EXPECT_FALSE(centre->getLabel()->isEditableOnDoubleClick());

    // Selected: the edit reaches the layer's name.
    centre->getLabel()->setText("renamed", juce::sendNotificationSync);
    // The text was set with a synchronous notification, so the label's listener has already run
    // and the name can be checked without running the message loop.
    EXPECT_EQ(first->layerName, juce::String("renamed"));
}

TEST_F(LayerPanelAlone, NewLayersGoAboveTheSelectionInRowsAndStack)
{
    add("a");
    ASSERT_EQ(panel->getRows().size(), 1u);
    // A row added with index -1 carries that index in its name, while a rebuild names rows by
    // position, from `Layer0` upwards. A later test uses this difference to tell that the list was
    // rebuilt.
    EXPECT_EQ(panel->getRows()[0]->getName(), juce::String("Layer-1"));
    runFor(400);
    EXPECT_EQ(panel->getRows()[0]->getY(), 0) << "the only row is on top";

    add("b");
    add("c");
    EXPECT_EQ(rowNames(), (std::vector<juce::String> { "a", "b", "c" }));
    panel->selectItem(panel->getRows()[0], false, false);
    add("d");
    // Row 0 was selected, so "d" goes in at index 1, directly above "a", and "b" and "c" move up
    // by one. Without the selection step the order would not show where the new row is placed.
    EXPECT_EQ(rowNames(), (std::vector<juce::String> { "a", "d", "b", "c" }));
    EXPECT_EQ(stackNames(), rowNames());
    runFor(400);
    // Shown top-down from the last row, 1 pixel apart.
    EXPECT_EQ(panel->getRows()[3]->getY(), 0);
    // One slot is 41 pixels of row plus the 1 pixel gap, so 42. Two rows stand above row 1, which
    // puts it at 84, and three above row 0, which puts it at 126.
    EXPECT_EQ(panel->getRows()[1]->getY(), 2 * 42);
    EXPECT_EQ(panel->getRows()[0]->getY(), 3 * 42);
    // Checked after the wait, when the new row has faded in completely.
    EXPECT_EQ(panel->getRows()[1]->getAlpha(), 1.0f);

    // The tenth row disables "addLayerButton"; a rebuild keeps the rows in stack order.
    for (int i = 4; i < 10; ++i)
    {
        // Four rows exist already and the loop adds six. The button is checked before each one, so
        // it has to stay enabled at nine rows and go off with the tenth.
        EXPECT_TRUE(panel->findButton("addLayerButton")->isEnabled()) << i;
        add("more" + juce::String(i));
    }
    EXPECT_FALSE(panel->findButton("addLayerButton")->isEnabled());
    panel->update();
    EXPECT_EQ(rowNames(), stackNames());
    EXPECT_FALSE(panel->findButton("addSubLayerButton")->isVisible()) << "no sub-layer effects are registered";

    // Removing rows: the row below is selected, the stack follows, and the button comes back.
    panel->removeItemAt(1);
    // Ten rows and the source layer made eleven stack entries; taking out one row leaves ten.
    EXPECT_EQ(stack.getNumLayers(), 10);
    EXPECT_EQ(rowNames(), stackNames());
    // The button is refreshed explicitly, so the check does not depend on `removeItemAt` doing it.
    panel->updateAddLayerButton();
    EXPECT_TRUE(panel->findButton("addLayerButton")->isEnabled());
    EXPECT_TRUE(panel->getRows()[0]->getLayer()->isSelectedInList());
}

TEST_F(LayerPanelAlone, CtrlClicksToggleAndARepeatedClickChangesNothing)
{
    for (const char* name : { "a", "b", "c", "d", "e", "f", "g", "h" })
        add(name);
    // Eight rows take 8 * 42 - 1 = 335 pixels, far more than the 120 given here. The bottom row is
    // therefore out of view at first, and selecting it has to scroll the list.
    panel->setSize(256, 120);
    panel->resized();
    runFor(400);
    auto* bottom = panel->getRows()[0];
    panel->selectItem(bottom, false, false);
    const auto scrolled = panel->getScroller()->getViewPosition();
    const auto shownBefore = delegate.shown.size();

    // A plain click on the only selected row: no delegate call, no scrolling.
    panel->getScroller()->setViewPosition(0, 0);
    // The view was moved back to the top just before this click. Had the click selected the row
    // again, the list would have scrolled down to it and the position check below would fail.
    clickOn(*bottom);
    EXPECT_EQ(delegate.shown.size(), shownBefore);
    EXPECT_EQ(panel->getScroller()->getViewPosition(), juce::Point<int>(0, 0));
    EXPECT_GT(scrolled.y, 0) << "the selection was scrolled into view";

    // Ctrl adds a row, Ctrl again takes it out; Ctrl on the only selected row empties the controls.
    clickOn(*panel->getRows()[1], juce::ModifierKeys::ctrlModifier);
    EXPECT_EQ(stack.getSelectedLayers().size(), 2u);
    // With two rows selected there is no single layer whose controls could be shown, so the
    // delegate receives null. As soon as one row is left it receives that row's layer again.
    EXPECT_EQ(delegate.shown.back(), nullptr);
    clickOn(*panel->getRows()[1], juce::ModifierKeys::ctrlModifier);
    EXPECT_EQ(delegate.shown.back(), bottom->getLayer());
    clickOn(*bottom, juce::ModifierKeys::ctrlModifier);
    EXPECT_TRUE(stack.getSelectedLayers().empty());
    EXPECT_EQ(delegate.shown.back(), nullptr);

    panel->selectAllLayers();
    // Equal counts also show that the source layer, which has no row, is not among the selected
    // layers.
    EXPECT_EQ(stack.getSelectedLayers().size(), panel->getRows().size());
}

TEST_F(LayerPanelAlone, BlendingLayersGetTheModeCombo)
{
    auto* blending = new BlendingLayer();
    blending->compositeMode = 7;
    panel->addLayerRow(blending, -1);
    auto* item = dynamic_cast<CompositeModeLayerItem*>(panel->getRows()[0]);
    ASSERT_NE(item, nullptr);
    // 20 pixels more than the 41 of a plain row.
    EXPECT_EQ(item->getRowHeight(), 61);
    auto* combo = item->getModeComboBox();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->getName(), juce::String("paintComboBox"));
    ASSERT_EQ(combo->getNumItems(), 12);
    EXPECT_EQ(combo->getItemText(11), juce::String("Linear Light"));
    // Item ids are the mode plus one, because the toolkit keeps id 0 for "nothing selected". Mode
    // 7 is therefore id 8, and choosing id 3 below gives mode 2.
    EXPECT_EQ(combo->getSelectedId(), 8);
    combo->setSelectedId(3, juce::dontSendNotification);
    // The id was set without a notification and the handler is called by hand, so exactly one
    // change can reach the layer. A notification as well would make the count below 2.
    item->comboBoxChanged(combo);
    EXPECT_EQ(blending->compositeMode, 2);
    ASSERT_EQ(blending->changed.size(), 1u);
    EXPECT_EQ(blending->changed[0], combo);
}

TEST(SelectSourceWizardFit, FitsIntoTheWorkImageInWholePixels)
{
    // The first case would fill 1024 x 512 exactly, but 511 is the height expected. The free 257
    // pixels put the top at whole pixel 128, and 128 + 511 / 2 gives the centre 383.5. The
    // one-pixel cases are not enlarged and sit in the top left corner, so their centre is half
    // their size.
    const struct { int w, h, W, H; float sx, sy, cx, cy; } cases[] = {
        { 400, 200, 1024, 768, 1024, 511, 512, 383.5f },   // wider: fills the width
        { 200, 400, 1024, 768, 383, 768, 511.5f, 384 },    // taller: fills the height
        { 1, 300, 1024, 768, 1, 300, 0.5f, 150 },          // one pixel wide keeps its size
        { 300, 1, 1024, 768, 300, 1, 150, 0.5f },
    };
    for (const auto& c : cases)
    {
        const auto placement = SelectSourceWizard::fitIntoWorkImage(c.w, c.h, c.W, c.H);
        EXPECT_EQ(placement.scale.x, c.sx) << c.w << "x" << c.h;
        EXPECT_EQ(placement.scale.y, c.sy) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(placement.center.x, c.cx) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(placement.center.y, c.cy) << c.w << "x" << c.h;
        EXPECT_TRUE(placement.isSelected);
    }
}

//==============================================================================
// The program's main component in multi-layer mode, on screen with the photograph open.
class MultiLayerHost : public UnihostComponent
{
public:
    bool isMultiLayerDocument() override { return true; }
    juce::String getAppName() override { return appName; }
    // Registers a single category with a single style. The add-menu test depends on this, as it
    // expects one entry and no header; a second registration here would change that menu.
    void registerEffects(LayerManager*) override
    {
        addCategory("Watercolor", {});
        addEffect(EffectRegistration::createLayerOfClass("Watercolor"));
        restoreLastCategory();
    }
    void saveUndoState() override
    {
        // Counts and then passes the call on, so the program behaves as usual. The drag tests read
        // the counter to see how many changes were carried through to an undo snapshot.
        ++snapshots;
        UnihostComponent::saveUndoState();
    }
    void startRender(bool force, const SxRectF* region) override
    {
        ++renders;
        UnihostComponent::startRender(force, region);
    }
    // The random part gives each host a name of its own, so whatever is stored under the
    // application name cannot be mixed up with what an earlier host left behind.
    const juce::String appName = "CorvellaLayerPanelTest-" + juce::Uuid().toString();
    int snapshots = 0;
    int renders = 0;
};

class LayerPanelInApp : public GuiSuite
{
protected:
    static void SetUpTestSuite()
    {
        GuiSuite::SetUpTestSuite();
        // The effect registry belongs to the process and not to the fixture. Several suites run
        // this set-up, so the classes are registered just once.
        if (! EffectRegistration::hasLayerClass("Watercolor"))
            registerEffectClasses();
    }

    void SetUp() override
    {
        // The skip returns from this function and leaves `host` null. `TearDown` still runs after
        // a skip, which is why it tests for null before shutting down.
        if (! photograph.existsAsFile())
            GTEST_SKIP() << "no " << photograph.getFullPathName();
        host = std::make_unique<MultiLayerHost>();
        host->startUp();
        host->buildUi();
        window = panelstest::showInWindow(*host, photograph);
        runFor(400);
    }
    void TearDown() override
    {
        if (host == nullptr)
            return;
        panelstest::shutDownAndForget(host, window);
    }
    void waitForRender() { panelstest::waitForPreview(*host); }
    // Precondition: `host` exists and its panel is a `LayerController`. The cast is not checked
    // here; the first test below asserts it before using this function.
    LayerController& panel() { return *dynamic_cast<LayerController*>(host->getLayerPanel()); }

    std::unique_ptr<juce::Component> window;
    std::unique_ptr<MultiLayerHost> host;
};

TEST_F(LayerPanelInApp, PanelSitsOverTheControlsAndRowsAreClicked)
{
    ASSERT_NE(dynamic_cast<LayerController*>(host->getLayerPanel()), nullptr);
    auto& layers = panel();
    auto* controls = host->findChildWithID("effectControlComponent");
    ASSERT_EQ(layers.getParentComponent(), controls);
    EXPECT_EQ(layers.getY(), 0);
    // The panel takes the upper half of the controls less 4 pixels; the tolerance of 1 allows for
    // rounding when the height is odd.
    EXPECT_NEAR(layers.getHeight(), controls->getHeight() / 2 - 4, 1);
    // The start-up style is the first row.
    ASSERT_EQ(layers.getRows().size(), 1u);

    auto* fxParent = new TestLayer("Effects", true);
    fxParent->addSubLayer(new TestSubLayer("Blur", 0));
    fxParent->addSubLayer(new TestSubLayer("Glow", 1));
    // The casts give both entries the same type, without which the initialiser list would not
    // compile. "Paper" goes in first, so it becomes row 1 and "Effects" row 2 above the start-up
    // style.
    for (auto* layer : { static_cast<Layer*>(new TestLayer("Paper")), static_cast<Layer*>(fxParent) })
    {
        // Callback and source image are set before the layer joins the stack, so a preview that
        // starts once it is in there finds both in place.
        layer->setLayerCallback(host.get());
        layer->setSourceImage(host->getWorkImage(), false);
        layers.addLayerRow(layer, -1);
    }
    waitForRender();
    runFor(500);
    ASSERT_EQ(layers.getRows().size(), 3u);
    EXPECT_EQ(layers.getRows()[2]->getLayer(), fxParent);

    clickOn(*layers.getRows()[0]);
    EXPECT_TRUE(layers.getRows()[0]->getLayer()->isSelectedInList());
    EXPECT_FALSE(fxParent->isSelectedInList());
    auto* title = dynamic_cast<juce::Label*>(findDescendantByName(*controls, "effectTitleLabel"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->getText().startsWith("ADJUST : "));
    clickOn(*layers.findItemForLayer(fxParent)->getSubRows()[1]);
    EXPECT_TRUE(fxParent->getSubLayers()[1]->isSelectedInList());
    runFor(300);
    keepScreenshot(*window, "layer_panel_three_layers");

    // Hiding a layer with nothing above depending on it only composites: no busy overlay.
    waitForRender();
    // Cleared so that a flag left over from an earlier step cannot be the reason why no overlay
    // appears.
    host->skipNextActivity = false;
    auto* paperRow = layers.findItemForLayer(layers.getRows()[1]->getLayer());
    // Sets up the cheap case: "Paper" has nothing left to render and "Effects", the top layer,
    // does not depend on those under it. Hiding "Effects" then requires no layer to be rendered
    // again.
    paperRow->getLayer()->setNeedsRender(false);
    fxParent->followsLowerLayers = false;
    dynamic_cast<juce::Button*>(layers.getRows()[2]->findControl("layerVisibleCheckbox"))->triggerClick();
    runFor(20);
    EXPECT_FALSE(fxParent->isVisible());
    EXPECT_FALSE(host->getActivityContainer() != nullptr && host->getActivityContainer()->isShowing());
    waitForRender();

    // Removing a row while the preview may run ends the preview first and keeps the stack whole.
    layers.removeItem(layers.getRows()[1]);
    EXPECT_EQ(layers.getRows().size(), 2u);
    // The source layer and the two rows that are left.
    EXPECT_EQ(host->getLayerManager()->getNumLayers(), 3);
    waitForRender();
}

TEST_F(LayerPanelInApp, SourceWizardOverlaysThePhotographAndLeavesNothingBehind)
{
    auto& layers = panel();
    auto* row = layers.getRows()[0];
    auto* document = host->getDocument();
    juce::Image picture = juce::ImageFileFormat::loadFrom(photograph);
    ASSERT_TRUE(picture.isValid());
    SxImageRgbaBytes chosen(picture.rescaled(400, 200));

    // The first round closes the wizard through its slide-in panel, the second with Escape.
    // Running both in one test also shows that the same row can open a wizard again after the
    // first has gone.
    for (const bool byEscape : { false, true })
    {
        row->openSourceWizard();
        auto* wizard = row->getSourceWizard();
        ASSERT_NE(wizard, nullptr);
        runFor(600);
        // While it is open, the wizard is the document's paint callback and its placement tool the
        // active tool. Both are plain pointers in the document, so closing has to take them out
        // again, as the end of the loop checks.
        EXPECT_EQ(document->paintCallback, wizard);
        ASSERT_NE(wizard->getPlacementTool(), nullptr);
        EXPECT_EQ(document->activeTool, wizard->getPlacementTool());
        EXPECT_TRUE(wizard->getPlacementTool()->deselectOnEmptyClick);
        EXPECT_EQ(wizard->getSourcePlacement().scale.x, 1.0f) << "no image yet: a 1 x 1 placement";

        wizard->customImageChosen(&chosen, photograph);
        auto* first = wizard->getSourceImage();
        ASSERT_NE(first, nullptr);
        EXPECT_NE(first, &chosen) << "the wizard keeps a copy";
        const auto* work = host->getWorkImage();
        // The 400 x 200 picture is wider in shape than the work image, so the placement fills the
        // full width, as in the first case of the fit test.
        EXPECT_EQ((int) wizard->getSourcePlacement().scale.x, work->width);
        SxImageRgbaBytes second(100, 300);
        wizard->customImageChosen(&second, {});
        EXPECT_EQ(wizard->getSourceImage()->height, 300) << "a second image replaces the first";
        wizard->customImageChosen(&chosen, photograph);
        if (! byEscape)
        {
            runFor(100);
            keepScreenshot(*window, "source_wizard_overlay");
            auto* slideIn = wizard->findParentComponentOfClass<SxSlideInComponent>();
            ASSERT_NE(slideIn, nullptr);
            slideIn->closePanel();
        }
        else
            EXPECT_TRUE(wizard->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
        // Long enough for the panel to slide out. `wizard` and `first` are not used after this
        // point, since the wizard may have been deleted by then.
        runFor(900);
        EXPECT_EQ(document->activeTool, nullptr) << byEscape;
        EXPECT_EQ(document->paintCallback, nullptr) << byEscape;
    }
}

TEST_F(LayerPanelInApp, AddingAndRemovingLayersWhilePreviewsRenderKeepsTheStackWhole)
{
    auto& layers = panel();
    auto* stack = host->getLayerManager();
    // Twelve layers go in and six come out, so the list ends at seven rows. It peaks at eight,
    // below the ten at which adding is turned off.
    for (int round = 0; round < 12; ++round)
    {
        auto* layer = new TestLayer("stress" + juce::String(round));
        layer->setLayerCallback(host.get());
        layer->setSourceImage(host->getWorkImage(), false);
        layers.addLayerRow(layer, round % 2 == 0 ? -1 : 0);
        host->startRender(true, nullptr);
        // Waits 0, 1 or 2 milliseconds in turn, so that the removal below, or the next round's
        // addition, meets the preview at different stages of its work.
        runFor(round % 3);
        if (round % 2 == 1)
        {
            layers.removeItem(layers.getRows().back());
            host->startRender(true, nullptr);
        }
        // Checked in each round and not just at the end, so a failure names the round in which
        // rows and stack came apart.
        ASSERT_EQ((int) layers.getRows().size(), stack->getNumLayers() - 1) << round;
    }
    waitForRender();
    for (int i = 0; i < (int) layers.getRows().size(); ++i)
        EXPECT_EQ(layers.getRows()[(size_t) i]->getLayer(), stack->getLayer(i + 1)) << i;
}

//==============================================================================
// Drags as the mouse delivers them: the pressed component first, then the panel, which
// listens to everything inside its scroller. Positions are in the pressed component's pixels.
class Drag
{
public:
    Drag(LayerController& panelToTell, juce::Component& pressed, juce::Point<float> at)
        : panel(panelToTell), target(pressed), down(at), downTime(juce::Time::getCurrentTime())
    {
        // The pointer stays put on the panel while the pressed component moves under it.
        pointer = panel.getLocalPoint(&target, at);
        // The event goes to the component first and to the panel second, and `by` and `release`
        // keep that order. There is no release in a destructor, so each test has to end its own
        // drag.
        const auto e = eventAt(pointer);
        target.mouseDown(e);
        panel.mouseDown(e);
    }
    void by(float dx, float dy, int steps = 1)
    {
        for (int i = 0; i < steps; ++i)
        {
            // `dx` and `dy` are the whole way and are split evenly: `by(0, -42, 3)` sends three
            // moves of 14 pixels upwards. Several small moves let the panel react on the way, as
            // it would to a real pointer.
            pointer += juce::Point<float>(dx, dy) / (float) steps;
            const auto e = eventAt(pointer);
            target.mouseDrag(e);
            panel.mouseDrag(e);
        }
    }
    void release()
    {
        const auto e = eventAt(pointer);
        target.mouseUp(e);
        panel.mouseUp(e);
    }

private:
    juce::MouseEvent eventAt(juce::Point<float> onPanel) const
    {
        // The position is converted afresh for each event. When a row has moved under a still
        // pointer its local coordinates differ, and reusing the old ones would count the row's own
        // movement as pointer movement.
        return { juce::Desktop::getInstance().getMainMouseSource(), target.getLocalPoint(&panel, onPanel), {}, 1.0f, 0.0f,
                 0.0f, 0.0f, 0.0f, &target, &target, juce::Time::getCurrentTime(), down, downTime, 1, false };
    }
    LayerController& panel;
    juce::Component& target;
    // `down` is in the pressed component's pixels and stays fixed, `pointer` is in the panel's
    // pixels and moves. The two must not be mixed without a conversion.
    juce::Point<float> down, pointer;
    juce::Time downTime;
};

// Keeps the asynchronous question and answers it when the test says.
class HeldQuestions : public SxQuestionDialogs
{
public:
    // The two blocking questions are answered with a refusal at once, so a test cannot hang on
    // them.
    Answer askYesNoCancel(const juce::String&, const juce::String&) override { return cancel; }
    bool askOkCancel(const juce::String&, const juce::String&) override { return false; }
    void askOkCancelLater(const juce::String& title, const juce::String&, juce::Component*,
                          std::function<void(bool)> answered) override
    {
        asked = title;
        pending = std::move(answered);
    }
    // The stored function is taken out before it is called, so each question is answered once and
    // a handler that asks again can store its new question. There must be a pending question, as
    // calling an empty function throws.
    void answer(bool ok) { std::exchange(pending, nullptr)(ok); }
    juce::String asked;
    std::function<void(bool)> pending;
};

// Serves as the bottom row that must not be moved, neither by being dragged itself nor by other
// rows.
class FirstOnlyLayer : public TestLayer
{
public:
    FirstOnlyLayer() : TestLayer("Background") {}
    bool mustBeFirstLayer() const override { return true; }
};

// The panel in the main component with the start-up style and named test layers on top.
class LayerPanelCommands : public LayerPanelInApp
{
protected:
    void SetUp() override
    {
        // A skip inside the base set-up returns from that function and not from this one, so the
        // code below still runs with a null `host` and has to check for it.
        LayerPanelInApp::SetUp();
        // The start-up style's row, by a name the expectations can spell.
        if (host != nullptr)
            panel().getRows()[0]->getLayer()->layerName = "Watercolor";
    }
    Layer* addNamed(Layer* layer, const juce::String& name)
    {
        layer->layerName = name;
        layer->setLayerCallback(host.get());
        layer->setSourceImage(host->getWorkImage(), false);
        // With index 0 each layer lands on top of the rows there are, so names come out in the
        // order of the calls: "A", "B" and "C" give "Watercolor", "A", "B", "C" from the bottom
        // up.
        panel().addLayerRow(layer, 0);
        return layer;
    }
    void addTestLayers(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            addNamed(new TestLayer(name), name);
        settle();
    }
    void settle()
    {
        // First the rendering, then the row animations: a drag begun while rows are still sliding
        // would start from positions that are about to change.
        waitForRender();
        runFor(400);
    }
    std::vector<juce::String> rowNames()
    {
        std::vector<juce::String> names;
        for (auto* row : panel().getRows())
            names.push_back(row->getLayer()->getLayerName());
        return names;
    }
    // The stack as the rows should mirror it.
    void expectStackFollowsRows()
    {
        auto* stack = host->getLayerManager();
        // The assertion ends just this helper and not the calling test, but it keeps the loop from
        // reading past the end of a stack that is too short.
        ASSERT_EQ(stack->getNumLayers(), (int) panel().getRows().size() + 1);
        for (int i = 0; i < (int) panel().getRows().size(); ++i)
            EXPECT_EQ(stack->getLayer(i + 1), panel().getRows()[(size_t) i]->getLayer()) << i;
    }
    LayerItem* row(int index) { return panel().getRows()[(size_t) index]; }
    void click(const juce::String& button)
    {
        panel().findButton(button)->triggerClick();
        runFor(50);
    }
    void closePopover()
    {
        // Does nothing when no popover is open, so it can be called whatever the test did before.
        if (auto* open = panel().getPopover(); open != nullptr && open->getCallOutBox() != nullptr)
            open->getCallOutBox()->dismiss();
        runFor(50);
    }
    // A spot on the row's name and clear of its buttons, from which a row can be dragged. The
    // second test group shows that a press on a control starts no drag.
    juce::Point<float> nameArea() const { return { 130.0f, 30.0f }; }
};

using LayerPanelDrags = LayerPanelCommands;

TEST_F(LayerPanelDrags, PressesOnControlsAndOnFirstOnlyRowsNeverDrag)
{
    auto* stack = host->getLayerManager();
    // Inserted behind the panel's back, directly above the source layer, hence the update. The
    // rows are then "Background", "Watercolor", "A" and "B", which makes "A" row 2.
    stack->insertLayerAfter(new FirstOnlyLayer(), 0);
    panel().update();
    addTestLayers({ "A", "B" });
    const auto before = rowNames();
    ASSERT_EQ(before.front(), juce::String("Background"));

    auto* rowA = panel().findItemForLayer(panel().getRows()[2]->getLayer());
    for (const char* control : { "layerVisibleCheckbox", "srcImageButton", "subLayerDisclosureButton" })
    {
        auto* pressed = rowA->findControl(control);
        ASSERT_NE(pressed, nullptr) << control;
        Drag drag(panel(), *pressed, { 5.0f, 5.0f });
        // Rests as long as the reordering tests do. If nothing moves afterwards it is because of
        // where the press was made, not because the rest was too short.
        runFor(450);
        drag.by(0, -45, 3);
        EXPECT_EQ(panel().getDragShadow(), nullptr) << control;
        EXPECT_FALSE(rowA->dragging) << control;
        drag.release();
        EXPECT_EQ(rowNames(), before) << control;
    }

    // The first-only row neither reorders nor scrolls the list.
    panel().setSize(panel().getWidth(), 120);
    addTestLayers({ "C", "D" });
    const auto withMore = rowNames();
    auto* viewport = panel().getScroller();
    // Starts from the middle of the list, so that an unwanted scroll in either direction would
    // show.
    viewport->setViewPosition(0, 40);
    Drag drag(panel(), *row(0), nameArea());
    runFor(450);
    drag.by(0, -60, 3);
    EXPECT_EQ(viewport->getViewPositionY(), 40);
    EXPECT_EQ(panel().getDragShadow(), nullptr);
    drag.release();
    EXPECT_EQ(rowNames(), withMore);
}

TEST_F(LayerPanelDrags, AQuickDragScrollsAndKeepsTheOrder)
{
    addTestLayers({ "A", "B", "C", "D", "E" });
    panel().setSize(panel().getWidth(), 150);
    panel().resized();
    const auto before = rowNames();
    auto* viewport = panel().getScroller();
    viewport->setViewPosition(0, 0);
    ASSERT_GT(panel().getRowContainer()->getHeight(), viewport->getHeight());
    Drag drag(panel(), *row(3), nameArea());
    // There is no rest between press and movement, and that alone makes this a scroll. The rows
    // follow the pointer upwards, so the view position grows.
    drag.by(0, -20, 4);
    EXPECT_GT(viewport->getViewPositionY(), 0);
    drag.release();
    EXPECT_EQ(rowNames(), before);
    expectStackFollowsRows();
    // 1000 is the value that means no row has changed. It is larger than the index of any row
    // here, so the lowest changed index can be found by taking the smaller one.
    EXPECT_EQ(panel().getLowestChangedIndex(), 1000);
}

TEST_F(LayerPanelDrags, RestThenDragSwapsRowsAndRendersOnceFromTheLowerRow)
{
    addTestLayers({ "A", "B", "C" });
    ASSERT_EQ(rowNames(), (std::vector<juce::String> { "Watercolor", "A", "B", "C" }));
    const int snapshots = host->snapshots;

    Drag drag(panel(), *row(1), nameArea());
    runFor(450); // the rest turns the drag into a reorder
    // 42 pixels are exactly one slot, a row of 41 and its gap, so "A" changes places with "B".
    // Rows and stack are already swapped while the button is still down; releasing just leads to
    // the render.
    drag.by(0, -42, 3);
    EXPECT_NE(panel().getDragShadow(), nullptr);
    EXPECT_EQ(rowNames(), (std::vector<juce::String> { "Watercolor", "B", "A", "C" }));
    expectStackFollowsRows();
    // Early is the fault, late only a loaded machine: the wait is measured, not assumed.
    const double released = juce::Time::getMillisecondCounterHiRes();
    drag.release();
    EXPECT_EQ(panel().getDragShadow(), nullptr);
    // "A" and "B" now hold rows 2 and 1. The lower one counts, because everything from there
    // upwards has to be rendered again.
    EXPECT_EQ(panel().getLowestChangedIndex(), 1);
    const int renders = host->renders;
    // The loop ends with the first new snapshot, or after five seconds, so that a render that does
    // not come fails the checks below instead of hanging the test.
    while (host->snapshots == snapshots && juce::Time::getMillisecondCounterHiRes() - released < 5000.0)
        runFor(5);
    // The toolkit's timer thread counts a new timer down from its own last tick, so the 160 ms
    // can end up to one of its waits (100 ms at most) early; a render without a wait is at once.
    EXPECT_GE(juce::Time::getMillisecondCounterHiRes() - released, 40.0) << "the render waits 160 ms";
    EXPECT_EQ(host->snapshots, snapshots + 1);
    EXPECT_GT(host->renders, renders);
    expectStackFollowsRows();
    waitForRender();

    // A reorder drag that ends where it began starts nothing.
    Drag still(panel(), *row(2), nameArea());
    runFor(450);
    still.by(0, -12, 2);
    still.by(0, 12, 2);
    still.release();
    EXPECT_EQ(panel().getLowestChangedIndex(), 1000);
    // Longer than the 160 ms delay, so a render that had been started by mistake would have been
    // counted by now.
    runFor(250);
    EXPECT_EQ(host->snapshots, snapshots + 1);
    EXPECT_EQ(rowNames(), (std::vector<juce::String> { "Watercolor", "B", "A", "C" }));
}

TEST_F(LayerPanelDrags, SelectedRowsMoveAsOneBlock)
{
    addTestLayers({ "A", "B", "C" });
    panel().selectItem(row(1), false, false);
    // The second argument adds to the selection instead of replacing it, so "A" and "C" are both
    // selected with "B" between them.
    panel().selectItem(row(3), true, false);
    ASSERT_EQ(host->getLayerManager()->getSelectedLayers().size(), 2u);

    // Row 3 is shown on top: drag it two rows down, the selected row 1 comes along.
    Drag drag(panel(), *row(3), nameArea());
    runFor(450);
    // 84 pixels are two slots of 42. The checks below leave the exact landing place open and ask
    // for what has to hold anywhere: the block is together, both orders are kept and something has
    // moved.
    drag.by(0, 84, 4);
    runFor(200);
    keepScreenshot(*window, "layer_panel_block_drag");
    EXPECT_NE(panel().getDragShadow(), nullptr);
    drag.release();
    runFor(300);

    const auto names = rowNames();
    // A name that is missing gives the size of the list, not an error.
    const auto at = [&names](const char* name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
    EXPECT_EQ(std::abs(at("C") - at("A")), 1) << "the block stays together";
    EXPECT_GT(at("C"), at("A")) << "and keeps its order";
    EXPECT_GT(at("B"), at("Watercolor")) << "the others keep theirs";
    EXPECT_NE(names, (std::vector<juce::String> { "Watercolor", "A", "B", "C" }));
    expectStackFollowsRows();
    waitForRender();
}

TEST_F(LayerPanelDrags, SubRowsMoveOnlyWithinTheirGroup)
{
    auto* parent = new TestLayer("Effects", true);
    parent->addSubLayer(new TestSubLayer("before0", 0));
    parent->addSubLayer(new TestSubLayer("before1", 0));
    parent->addSubLayer(new TestSubLayer("after", 1));
    auto* single = new TestLayer("Single", true);
    single->addSubLayer(new TestSubLayer("only", 0));
    addNamed(single, "Single");
    addNamed(parent, "Effects");
    settle();
    auto names = [parent] {
        std::vector<juce::String> list;
        for (auto* sub : parent->getSubLayers())
            list.push_back(sub->getLayerName());
        return list;
    };
    const std::vector<juce::String> start { "before0", "before1", "after" };
    ASSERT_EQ(names(), start);
    auto* parentRow = panel().findItemForLayer(parent);
    const int snapshots = host->snapshots;

    // Up towards AFTER: held at the top of BEFORE, and released at its start slot nothing happens.
    {
        auto* subRow = parentRow->getSubRows()[1];
        // The sub-row is 26 pixels high, so 13 is its middle. Unlike a row, it can be dragged at
        // once, without a rest.
        Drag drag(panel(), *subRow, { 60.0f, 13.0f });
        drag.by(0, -60, 4);
        EXPECT_TRUE(subRow->dragging);
        EXPECT_EQ(names(), start);
        drag.release();
        EXPECT_FALSE(subRow->dragging);
        runFor(250);
        EXPECT_EQ(host->snapshots, snapshots);
    }
    // The AFTER sub-row cannot go down among the BEFORE ones.
    {
        Drag drag(panel(), *parentRow->getSubRows()[2], { 60.0f, 13.0f });
        drag.by(0, 60, 4);
        drag.release();
        EXPECT_EQ(names(), start);
    }
    // Down within BEFORE swaps the two and renders once.
    {
        Drag drag(panel(), *parentRow->getSubRows()[1], { 60.0f, 13.0f });
        drag.by(0, 26, 2);
        drag.release();
        EXPECT_EQ(names(), (std::vector<juce::String> { "before1", "before0", "after" }));
        // Read straight after the release, so a sub-row move is carried through without the delay
        // that row moves have. One more than at the start also shows that the two drags before
        // this one saved nothing.
        EXPECT_EQ(host->snapshots, snapshots + 1);
    }
    // A single sub-layer does not drag.
    {
        auto* only = panel().findItemForLayer(single)->getSubRows()[0];
        const auto y = only->getY();
        Drag drag(panel(), *only, { 60.0f, 13.0f });
        drag.by(0, -30, 3);
        EXPECT_FALSE(only->dragging);
        EXPECT_EQ(only->getY(), y);
        drag.release();
    }
    waitForRender();
}

//==============================================================================
TEST_F(LayerPanelAlone, WithoutAnImageTheTitleBarButtonsDoNothing)
{
    add("A");
    add("B");
    for (const char* button : { "addLayerButton", "removeLayerButton", "duplicateLayerButton", "addSubLayerButton" })
    {
        // The handler is called directly and not through a click, so it has to cope by itself,
        // whatever the state of the button.
        panel->controlChanged(panel->findButton(button));
        EXPECT_EQ(panel->getRows().size(), 2u) << button;
        EXPECT_EQ(panel->getPopover(), nullptr) << button;
        EXPECT_EQ(panel->getSubLayerEffectBox(), nullptr) << button;
    }
}

TEST_F(LayerPanelCommands, RemoveTakesTheSubRowFirstThenTheSelectedRows)
{
    auto* parent = new TestLayer("Effects", true);
    parent->addSubLayer(new TestSubLayer("fx0", 0));
    parent->addSubLayer(new TestSubLayer("fx1", 0));
    addNamed(parent, "Effects");
    addTestLayers({ "A", "B" });
    ASSERT_EQ(rowNames(), (std::vector<juce::String> { "Watercolor", "Effects", "A", "B" }));

    // With a sub-row selected (and a row too), only the sub-row goes.
    panel().selectItem(panel().findItemForLayer(parent)->getSubRows()[1], false, false);
    // Selected on the stack and not through the panel, to have a row and a sub-row selected at the
    // same time. The button then has to choose between them.
    host->getLayerManager()->selectLayer(row(2)->getLayer(), false);
    click("removeLayerButton");
    ASSERT_EQ(parent->getSubLayers().size(), 1u);
    EXPECT_EQ(parent->getSubLayers()[0]->getLayerName(), juce::String("fx0"));
    EXPECT_EQ(rowNames().size(), 4u);
    waitForRender();

    // Two Ctrl-selected rows go together; the last remaining row is then selected.
    panel().selectItem(row(2), false, false);
    panel().selectItem(row(3), true, false);
    click("removeLayerButton");
    EXPECT_EQ(rowNames(), (std::vector<juce::String> { "Watercolor", "Effects" }));
    // Row 1 is the highest that is left after rows 2 and 3 have gone, and it becomes the one
    // selected row.
    EXPECT_TRUE(row(1)->getLayer()->isSelectedInList());
    EXPECT_EQ(host->getLayerManager()->getSelectedLayers().size(), 1u);
    expectStackFollowsRows();
    for (int i = 0; i < (int) panel().getRows().size(); ++i)
        EXPECT_EQ(row(i)->getName(), "Layer" + juce::String(i)) << "the list was rebuilt";
    waitForRender();
}

TEST_F(LayerPanelCommands, AtTenRowsDuplicateIsOffAndRemovingEnablesAdding)
{
    // Nine layers and the start-up style make the ten rows at which adding is turned off.
    addTestLayers({ "1", "2", "3", "4", "5", "6", "7", "8", "9" });
    ASSERT_EQ(panel().getRows().size(), 10u);
    EXPECT_FALSE(panel().findButton("addLayerButton")->isEnabled());
    panel().selectItem(row(4), false, false);
    click("duplicateLayerButton");
    auto* popover = panel().getPopover();
    ASSERT_NE(popover, nullptr);
    ASSERT_EQ(popover->getNumItems(), 3) << "no \"Save Layers as Defaults\" while it is not offered";
    EXPECT_EQ(popover->getItemText(0), juce::String("Duplicate Layer"));
    // A duplicate would be an eleventh row. The menu still opens, as its other entries remain of
    // use with a full list.
    EXPECT_FALSE(popover->getItemButton(0)->isEnabled());
    EXPECT_TRUE(popover->getItemButton(2)->isEnabled());
    closePopover();

    click("removeLayerButton");
    EXPECT_EQ(panel().getRows().size(), 9u);
    EXPECT_TRUE(panel().findButton("addLayerButton")->isEnabled());
    waitForRender();
}

TEST_F(LayerPanelCommands, DuplicateStandsDirectlyAboveItsLayer)
{
    addTestLayers({ "A", "B" });
    panel().selectItem(row(1), false, false);
    click("duplicateLayerButton");
    ASSERT_NE(panel().getPopover(), nullptr);
    runFor(200);
    keepScreenshot(*window, "layer_panel_duplicate_popover");
    panel().getPopover()->getItemButton(0)->triggerClick();
    runFor(300);
    EXPECT_EQ(rowNames(), (std::vector<juce::String> { "Watercolor", "A", "A copy", "B" }));
    EXPECT_TRUE(row(2)->getLayer()->isSelectedInList());
    EXPECT_FALSE(row(1)->getLayer()->isSelectedInList());
    expectStackFollowsRows();
    waitForRender();
}

TEST_F(LayerPanelCommands, ResetWithCancelKeepsTheStackAndOkResetsIt)
{
    HeldQuestions questions;
    // The host keeps a pointer to this local object, so it is set back to null at the end of the
    // test, before `questions` goes out of scope.
    host->setQuestionDialogs(&questions);
    addTestLayers({ "A", "B" });
    const auto before = rowNames();
    click("duplicateLayerButton");
    panel().getPopover()->getItemButton(1)->triggerClick();
    runFor(100);
    EXPECT_EQ(questions.asked, juce::String("Reset Layers?"));
    ASSERT_TRUE(questions.pending != nullptr);
    questions.answer(false);
    EXPECT_EQ(rowNames(), before);
    waitForRender();

    click("duplicateLayerButton");
    panel().getPopover()->getItemButton(1)->triggerClick();
    runFor(100);
    questions.answer(true);
    // The reset takes the start-up style away too. Just the source layer, which has no row, stays
    // in the stack.
    EXPECT_TRUE(panel().getRows().empty());
    EXPECT_EQ(host->getLayerManager()->getNumLayers(), 1);
    waitForRender();
    host->setQuestionDialogs(nullptr);
}

TEST_F(LayerPanelCommands, TheAddMenusAddAStyleAndASubLayerEffectAndADismissedBoxIsFreed)
{
    click("addLayerButton");
    auto* menu = panel().getPopover();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getName(), juce::String("addLayerButtonComboBox"));
    ASSERT_EQ(menu->getNumItems(), 1) << "one category: its style, no header";
    menu->getItemButton(0)->triggerClick();
    runFor(300);
    ASSERT_EQ(panel().getRows().size(), 2u);
    EXPECT_TRUE(row(1)->getLayer()->isSelectedInList());
    waitForRender();

    EXPECT_FALSE(panel().findButton("addSubLayerButton")->isVisible()) << "hidden while nothing is registered";
    TestSubLayer glow("Glow", 0);
    // The registry refers to this object on the test's stack, so it is unregistered below before
    // the test ends. The chosen effect has to become a sub-layer of its own and not this
    // prototype.
    registerSubLayerEffect(&glow);
    auto* parent = addNamed(new TestLayer("Effects", true), "Effects");
    settle();
    auto* button = panel().findButton("addSubLayerButton");
    EXPECT_TRUE(button->isVisible() && button->isEnabled());

    click("addSubLayerButton");
    // A safe pointer turns null when its component is deleted. It can therefore tell a box that
    // was freed from one that the panel has merely let go of.
    juce::Component::SafePointer<juce::Component> box(panel().getSubLayerEffectBox());
    ASSERT_NE(box.getComponent(), nullptr);
    panel().getSubLayerEffectBox()->dismiss();
    runFor(100);
    EXPECT_EQ(panel().getSubLayerEffectBox(), nullptr);
    EXPECT_EQ(box.getComponent(), nullptr) << "a dismissed box is deleted";

    click("addSubLayerButton");
    // Entries are named after the registry and their index in it. "Glow" is the one effect
    // registered, so it is number 0.
    auto* entry = dynamic_cast<juce::Button*>(
        findDescendantByName(panel().getSubLayerEffectBox()->getContent(), "gSubLayerEffectRegistry0"));
    ASSERT_NE(entry, nullptr);
    entry->triggerClick();
    runFor(200);
    EXPECT_EQ(panel().getSubLayerEffectBox(), nullptr);
    ASSERT_EQ(parent->getSubLayers().size(), 1u);
    EXPECT_TRUE(parent->getSubLayers()[0]->isSelectedInList());
    unregisterSubLayerEffect(&glow);
    waitForRender();
}

TEST_F(LayerPanelCommands, ALayerPresetSavedFromThePanelLoadsBackInOrder)
{
    auto makeStyle = [this](const char* name) {
        return addNamed(row(0)->getLayer()->createInstance(), name);
    };
    // Stored layers are rebuilt from the prototypes known by class name.
    struct Known
    {
        // The registration lasts as long as `known`, so it is also undone when an assertion leaves
        // the test early. The prototype is the start-up style's own layer, which therefore has to
        // stay in the stack; the test removes rows 1 and 2 and leaves row 0.
        explicit Known(Layer* p) : prototype(p) { LayerManager::registerLayerPrototype(p); }
        ~Known() { LayerManager::unregisterPrototype(prototype); }
        Layer* prototype;
    } known(row(0)->getLayer());
    makeStyle("lower");
    makeStyle("upper");
    settle();
    panel().selectItem(row(1), false, false);
    // Rows 1 and 2 are selected together and row 0 is not, so the preset holds two layers. This is
    // why loading it later adds "lower" and "upper" but no second "Watercolor".
    panel().selectItem(row(2), true, false);
    host->presetNameEntered("Two Layers", true);
    const auto file = host->getPresetFolder().getChildFile("Two Layers.prel");
    ASSERT_TRUE(file.existsAsFile());

    // The upper row goes first. Removing row 1 first would move the other one down to index 1, and
    // the second call would miss it.
    panel().removeItemAt(2);
    panel().removeItemAt(1);
    waitForRender();
    ASSERT_EQ(rowNames(), (std::vector<juce::String> { "Watercolor" }));
    // The preset is loaded once the preview thread has ended, so the stack does not change under a
    // running render.
    ASSERT_TRUE(waitUntil([this] { return ! host->isPreviewThreadRunning(); }));
    host->presetSelected(file);
    settle();
    EXPECT_EQ(rowNames(), (std::vector<juce::String> { "Watercolor", "lower", "upper" }));
    expectStackFollowsRows();
}

} // namespace
