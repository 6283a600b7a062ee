// A preview render held at a latch inside the style's render while the user switches style,
// randomizes, undoes and saves a project: each of them waits for the render, so nothing the
// render reads or writes is freed or changed under it. Built with CORVELLA_SANITIZE or
// CORVELLA_TSAN, these tests (all named HeldRender.*) also show it to the sanitizers.
#include "ProjectTestSupport.h"
#include "GenericAppDocument.h"
#include "LaunchTestSupport.h"
#include "RenderThread.h"

#include "foundation/SxAppDataFolder.h"
#include "foundation/SxImageRgbaBytes.h"
#include "widgets/SxActivityContainer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <thread>

namespace
{
    // Closed, a render waits at it until the test opens it (or a generous time-out passes, so
    // that a broken build fails instead of hanging).
    struct Latch
    {
        std::mutex lock;
        std::condition_variable changed;
        bool open = true;
        bool entered = false;

        void close()
        {
            const std::lock_guard<std::mutex> g(lock);
            open = false;
            entered = false;
        }
        void release()
        {
            {
                const std::lock_guard<std::mutex> g(lock);
                open = true;
            }
            changed.notify_all();
        }
        void pass()
        {
            std::unique_lock<std::mutex> g(lock);
            entered = true;
            changed.notify_all();
            changed.wait_for(g, std::chrono::seconds(20), [this] { return open; });
        }
        bool waitUntilEntered()
        {
            std::unique_lock<std::mutex> g(lock);
            return changed.wait_for(g, std::chrono::seconds(20), [this] { return entered; });
        }
    };

    Latch latch;
    // What a held render saw change under it; every entry is a fault.
    std::mutex faultLock;
    juce::StringArray faults;

    void fault(const juce::String& what)
    {
        const std::lock_guard<std::mutex> g(faultLock);
        faults.add(what);
    }

    // A test style whose render snapshots what it depends on, waits at the latch and then checks
    // that none of it changed: its settings, its place as the stack's effect layer and its
    // result image, which it writes through the pointer it took at the start.
    class GatedStyle : public TestTintLayer
    {
    public:
        void randomize() override
        {
            Params p = getParams();
            p.amount = juce::Random::getSystemRandom().nextFloat();
            setParams(p);
        }

        void renderEffect(RenderRequest& renderRequest) override
        {
            Layer::renderEffect(renderRequest);
            SxImageRgbaBytes* target = result;
            const Params before = getParams();
            LayerManager* stack = getLayerManager();
            latch.pass();

            if (target != nullptr && renderRequest.input != nullptr)
            {
                target->copyPixelsFrom(*renderRequest.input);
                target->mixWithColor(before.colour, before.amount);
            }
            if (result != target)
                fault(getDisplayName() + ": result image replaced");
            const Params after = getParams();
            if (after.amount != before.amount || after.colour != before.colour)
                fault(getDisplayName() + ": settings changed");
            if (stack == nullptr || stack->getEffectLayer() != this)
                fault(getDisplayName() + ": taken out of the stack");
            renderCount.fetch_add(1);
        }
    };

    class GatedOne : public GatedStyle
    {
    public:
        Layer* createInstance() const override { return new GatedOne(); }
        juce::String getDisplayName() const override { return "Gated One"; }
    };

    class GatedTwo : public GatedStyle
    {
    public:
        Layer* createInstance() const override { return new GatedTwo(); }
        juce::String getDisplayName() const override { return "Gated Two"; }
    };

    struct GatedDocumentComponent : GenericAppComponent
    {
        void registerEffects(LayerManager*) override
        {
            addCategory("Gated", {});
            for (Layer* style : { (Layer*) new GatedOne(), (Layer*) new GatedTwo() })
            {
                LayerManager::registerLayerPrototype(style); // unregistered with the prototypes
                addEffect(style);
            }
        }
    };

    class HeldRender : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            {
                const std::lock_guard<std::mutex> g(faultLock);
                faults.clear();
            }
            latch.release();
            folder = makeUniqueTempFolder("corvella-held-render");
            ASSERT_TRUE(folder.createDirectory());
            component = std::make_unique<GatedDocumentComponent>();
            component->startUp();
            // Presets in a data folder of this run's own: the other tests of this fixture run
            // beside it in processes of their own, and each one's tear-down deletes the style's
            // preset folder.
            previousAppName = SxAppDataFolder::getApplicationName();
            SxAppDataFolder::setApplicationName("CorvellaHeldRender-" + juce::Uuid().toString());
            component->setFileDialogs(&questions);
            component->setQuestionDialogs(&questions);
            component->setSize(800, 600);

            auto* image = new SxImageRgbaBytes(96, 64);
            image->fill(packed::make(255, 90, 120, 150));
            component->sourceImage = image;
            component->prepareWorkImage(false);
            component->finishPreviewRender();
            ASSERT_NE(component->getLayerManager()->getEffectLayer(), nullptr);
        }

        void TearDown() override
        {
            latch.release();
            for (auto& category : component->getCategories())
                for (Layer* style : category.effects)
                    style->getPresetFolder({}).deleteRecursively();
            // As the application does: the preview ends before its owner goes.
            component->shutdown();
            component.reset();
            folder.deleteRecursively();
            SxAppDataFolder::getFolder().deleteRecursively();
            SxAppDataFolder::setApplicationName(previousAppName);
        }

        GatedStyle* effect() const { return dynamic_cast<GatedStyle*>(component->getLayerManager()->getEffectLayer()); }

        // Starts a preview of the effect and holds it at the latch; a second thread opens the
        // latch a moment later. A change that does not wait lands inside that moment.
        std::thread holdARender()
        {
            latch.close();
            effect()->requestRender(nullptr);
            EXPECT_TRUE(component->isPreviewThreadRunning());
            EXPECT_TRUE(latch.waitUntilEntered()) << "the render reached the latch";
            return std::thread([] {
                std::this_thread::sleep_for(std::chrono::milliseconds(150));
                latch.release();
            });
        }

        void expectNothingChangedUnderTheRender(std::thread& opener, const char* what)
        {
            opener.join();
            component->finishPreviewRender();
            const std::lock_guard<std::mutex> g(faultLock);
            EXPECT_TRUE(faults.isEmpty()) << what << ": " << faults.joinIntoString("; ");
        }

        juce::File folder;
        juce::String previousAppName;
        ScriptedQuestions questions;
        std::unique_ptr<GatedDocumentComponent> component;
    };
}

TEST_F(HeldRender, SwitchingStyleWaitsForTheRender)
{
    Layer* before = effect();
    auto opener = holdARender();
    component->effectSelected(before->getDisplayName() == "Gated One" ? 1 : 0);
    expectNothingChangedUnderTheRender(opener, "style switch");
    EXPECT_NE(effect(), before);
}

TEST_F(HeldRender, ChoosingACategoryWaitsForTheRender)
{
    component->addCategory("Second", {});
    component->addEffect(new GatedTwo());
    component->currentCategoryIndex = 0;
    auto opener = holdARender();
    component->categorySelected(1, 0, true);
    expectNothingChangedUnderTheRender(opener, "category choice");
    EXPECT_EQ(effect()->getDisplayName(), juce::String("Gated Two"));
}

TEST_F(HeldRender, RandomizingWaitsForTheRender)
{
    auto opener = holdARender();
    component->randomizeEffect();
    expectNothingChangedUnderTheRender(opener, "randomize");

    opener = holdARender();
    component->randomizeCurrentEffect();
    expectNothingChangedUnderTheRender(opener, "randomize the current style");
}

TEST_F(HeldRender, UndoAndRedoWaitForTheRender)
{
    component->saveUndoState();
    effect()->setParams({ packed::make(255, 0, 200, 0), 0.9f });
    component->saveUndoState();

    auto opener = holdARender();
    component->undo();
    expectNothingChangedUnderTheRender(opener, "undo");
    EXPECT_FLOAT_EQ(effect()->getParams().amount, TestTintLayer::Params().amount);

    opener = holdARender();
    component->redo();
    expectNothingChangedUnderTheRender(opener, "redo");
    EXPECT_FLOAT_EQ(effect()->getParams().amount, 0.9f);
}

TEST_F(HeldRender, SavingAProjectWaitsForTheRender)
{
    const auto target = folder.getChildFile("held.qhp");
    auto opener = holdARender();
    EXPECT_TRUE(component->saveProjectTo(target));
    expectNothingChangedUnderTheRender(opener, "project save");
    EXPECT_TRUE(target.existsAsFile());
}

TEST_F(HeldRender, SavingAPresetWaitsForTheRender)
{
    auto opener = holdARender();
    EXPECT_TRUE(component->writePreset("Held", false));
    expectNothingChangedUnderTheRender(opener, "preset save");
}

// The Part's own rule for presets: a load while the render thread runs is refused outright.
TEST_F(HeldRender, APresetLoadIsRefusedWhileTheRenderRuns)
{
    ASSERT_TRUE(component->writePreset("Green", false));
    const auto preset = component->getPresetFolder().getChildFile("Green.pre");
    ASSERT_TRUE(preset.existsAsFile());
    effect()->setParams({ packed::make(255, 1, 2, 3), 0.1f });

    auto opener = holdARender();
    component->presetSelected(preset);
    expectNothingChangedUnderTheRender(opener, "preset load");
    EXPECT_FLOAT_EQ(effect()->getParams().amount, 0.1f) << "the load was refused";

    component->presetSelected(preset);
    EXPECT_FLOAT_EQ(effect()->getParams().amount, TestTintLayer::Params().amount) << "and runs once the render is done";
}

// The busy display of a preview is the modal panel: the controls are off while it renders
// and come back when it ends.
TEST_F(HeldRender, TheBusyDisplayDisablesTheControlsUntilTheRenderEnds)
{
    component->buildUi();
    component->setSize(1200, 800);
    component->enableControls();
    ASSERT_TRUE(component->controlsEnabled);
    auto* randomize = component->findChildWithID("randomizeButton");
    ASSERT_NE(randomize, nullptr);
    ASSERT_TRUE(randomize->isEnabled());
    latch.close();
    effect()->requestRender(nullptr);
    ASSERT_TRUE(latch.waitUntilEntered());
    launchtest::keepScreenshot(*component, "held_render_busy_display");
    EXPECT_FALSE(randomize->isEnabled());

    auto* container = component->getActivityContainer();
    ASSERT_NE(container, nullptr);
    EXPECT_TRUE(container->isCurrentlyModal());
    EXPECT_TRUE(container->isVisible());
    EXPECT_EQ(container->getParentComponent(), (juce::Component*) component->getDocument());
    EXPECT_FALSE(component->controlsEnabled);

    latch.release();
    for (int i = 0; i < 400 && component->isPreviewThreadRunning(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    EXPECT_FALSE(component->isPreviewThreadRunning());
    EXPECT_EQ(component->getActivityContainer(), nullptr);
    EXPECT_TRUE(component->controlsEnabled);
    EXPECT_TRUE(randomize->isEnabled());
}
