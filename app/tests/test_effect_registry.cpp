// The effect registry of the main component: the eighteen categories with their prototypes,
// the stored current category, and the choice of a style.
#include "EffectRegistration.h"
#include "GenericAppDocument.h"
#include "LayerManager.h"
#include "SxTool.h"
#include "UnihostComponent.h"

#include "effects/EffectClasses.h"
#include "foundation/SxAppDataFolder.h"
#include "resources/EmbeddedResources.h"

#include <gtest/gtest.h>

namespace
{
    // The effect classes are registered once for the whole test program, as the program's
    // entry does before the application starts.
    class EffectClassesEnvironment : public ::testing::Environment
    {
    public:
        // Runs once before the first test of the program. The resources are installed before the
        // effect classes are registered, so they are there for the classes from the start.
        void SetUp() override
        {
            installEmbeddedResources();
            registerEffectClasses();
        }
    };

    // Only the call's effect counts, hence the unused name. It runs while the program's statics
    // are set up, so the environment is known before the tests start. GoogleTest takes ownership
    // of the object, which must not be deleted here.
    [[maybe_unused]] const auto* const environment = ::testing::AddGlobalTestEnvironment(new EffectClassesEnvironment());

    // Makes restoreLastCategory callable from the tests, so that they can store a value and have
    // it read again without starting a second component.
    class RegistryComponent : public UnihostComponent
    {
    public:
        using GenericAppComponent::restoreLastCategory;
    };

    // A started main component over a document whose layer 0 is the source layer.
    class EffectRegistry : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Has to happen before startUp: settings left by an earlier test, such as a stored
            // category, would otherwise decide the state in which this one begins.
            SxAppDataFolder::getFolder().deleteRecursively();
            component = std::make_unique<RegistryComponent>();
            component->startUp();
            component->getLayerManager()->addLayer(new StaticImageLayer());
        }

        std::vector<EffectCategory>& categories() { return component->getCategories(); }
        LayerManager& stack() { return *component->getLayerManager(); }
        juce::PropertiesFile& settings() { return *component->getSettings(); }

        // Held by pointer so that a test can destroy the component early and look at what remains.
        std::unique_ptr<RegistryComponent> component;
    };
}

TEST_F(EffectRegistry, HoldsEighteenCategoriesAndSixtyOnePrototypesInTableOrder)
{
    const auto& table = EffectRegistration::getCategoryTable();
    // The sizes are asserted, not merely expected, because the loop below uses one index for both
    // lists and would run past the shorter one.
    ASSERT_EQ(categories().size(), 18u);
    ASSERT_EQ(table.size(), 18u);

    size_t prototypes = 0;
    for (size_t i = 0; i < table.size(); ++i)
    {
        const auto& category = categories()[i];
        EXPECT_EQ(category.title, juce::String(table[i].title));
        EXPECT_TRUE(category.subCategories.empty());
        // Stops the test before the inner loop if the lengths differ, as that loop indexes the
        // table by the position in the category.
        ASSERT_EQ(category.effects.size(), table[i].classNames.size()) << table[i].title;
        for (size_t j = 0; j < category.effects.size(); ++j)
            EXPECT_EQ(category.effects[j]->getClassName(), juce::String(table[i].classNames[j])) << table[i].title;
        prototypes += category.effects.size();
    }
    EXPECT_EQ(prototypes, 61u);

    // The ends of the table, spelled out.
    EXPECT_EQ(categories().front().title, "Ondelle");
    EXPECT_EQ(categories().front().effects[0]->getClassName(), "Watercolor");
    EXPECT_EQ(categories().front().effects[1]->getClassName(), "TwoTone");
    EXPECT_EQ(categories()[8].title, "Pintora - Sumivo");
    EXPECT_EQ(categories().back().title, "Patinara");
    EXPECT_EQ(categories().back().effects.back()->getClassName(), "Faded");
}

TEST_F(EffectRegistry, EveryPrototypeCanBeRecreatedByItsStoredClassName)
{
    for (const auto& category : categories())
        for (const auto* prototype : category.effects)
        {
            // The caller owns the new layer, so it is held and deleted here while the prototype
            // stays with its category. Comparing display names shows that the stored class name
            // leads back to the same style, not just to some layer.
            std::unique_ptr<Layer> copy(LayerManager::createLayerByClassName(prototype->getClassName()));
            ASSERT_NE(copy, nullptr) << prototype->getClassName();
            EXPECT_EQ(copy->getDisplayName(), prototype->getDisplayName());
        }
}

TEST_F(EffectRegistry, CategoryIconsComeFromTheCategoryBundle)
{
    const auto icons = component->getCategoryIcons();
    ASSERT_EQ(icons.size(), 18u);
    EXPECT_EQ(component->getCategoryTitles().back(), "Patinara");
    for (size_t i = 0; i < icons.size(); ++i)
        EXPECT_TRUE(icons[i].isValid()) << categories()[i].title;
}

TEST_F(EffectRegistry, WithoutAStoredCategoryTheFirstIsCurrent)
{
    // The fixture has just deleted the settings folder, so there is no stored category to restore.
    EXPECT_EQ(component->getCategoryIndex(), 0);
    EXPECT_EQ(component->getCategoryTitle(), "Ondelle");
}

TEST_F(EffectRegistry, TheStoredCategoryIsClampedToTheCategories)
{
    struct Case { int stored, current; };
    // With eighteen categories the valid indices are 0 to 17. So 40 is pulled down to 17 and -3 up
    // to 0, while 17, 9 and 0 come through unchanged.
    for (const auto& c : { Case { 40, 17 }, Case { -3, 0 }, Case { 17, 17 }, Case { 9, 9 }, Case { 0, 0 } })
    {
        settings().setValue("LastCategory", c.stored);
        component->restoreLastCategory();
        EXPECT_EQ(component->getCategoryIndex(), c.current) << "stored " << c.stored;
    }
}

TEST_F(EffectRegistry, SelectingACategoryByTitleMakesItsFirstStyleTheEffectLayer)
{
    Layer* source = stack().getLayer(0);
    component->categorySelectedByName("Pintora - Oil", 0, false);

    EXPECT_EQ(component->getCategoryIndex(), 9);
    EXPECT_EQ(settings().getIntValue("LastCategory", -1), 9);
    ASSERT_EQ(stack().getNumLayers(), 2);
    EXPECT_EQ(stack().getLayer(0), source);
    Layer* effect = stack().getEffectLayer();
    // These are pointer comparisons: the prototype itself becomes layer 1, not a copy of it. A
    // change made to the effect layer is thus a change to the entry in the category.
    EXPECT_EQ(effect, categories()[9].effects[0]);
    EXPECT_EQ(effect->getClassName(), "RozevPintoraOil");
    EXPECT_EQ(effect->getDisplayName(), "Oil");
    EXPECT_EQ(stack().getSelectedLayer(), effect);
    EXPECT_EQ(effect->getLayerManager(), &stack());
    EXPECT_EQ(effect->getLayerCallback(), component.get());
}

TEST_F(EffectRegistry, AnUnknownTitleSelectsTheFirstCategory)
{
    // Starts in category 5, so that ending in category 0 shows a real change. The style index
    // passed along still applies after the fallback: style 1 of the first category is chosen.
    component->categorySelected(5, 0, false);
    component->categorySelectedByName("No Such App", 1, false);
    EXPECT_EQ(component->getCategoryIndex(), 0);
    EXPECT_EQ(stack().getEffectLayer(), categories()[0].effects[1]);
}

TEST_F(EffectRegistry, ReselectingTheCurrentStyleOrCategoryDoesNothing)
{
    component->selectEffect(1, false);
    Layer* effect = stack().getEffectLayer();
    ASSERT_EQ(effect, categories()[0].effects[1]);
    // The cleared flag and the stored 12 are markers. If either repeated call did its work again,
    // the layer would ask for a render or the setting would be written over. The 12 also shows
    // that the comparison is with the current category, 0, and not with the stored one.
    effect->setNeedsRender(false);
    settings().setValue("LastCategory", 12);

    component->selectEffect(1, false);
    component->categorySelected(0, 0, false);
    EXPECT_EQ(stack().getEffectLayer(), effect);
    EXPECT_FALSE(effect->needsRender());
    EXPECT_EQ(settings().getIntValue("LastCategory"), 12);
}

TEST_F(EffectRegistry, AnotherStyleReplacesLayerOneAndThePreviousPrototypeLivesOn)
{
    Layer* source = stack().getLayer(0);
    component->selectEffect(0, false);
    Layer* first = stack().getEffectLayer();
    component->selectEffect(1, false);

    ASSERT_EQ(stack().getNumLayers(), 2);
    EXPECT_EQ(stack().getLayer(0), source);
    EXPECT_EQ(stack().getEffectLayer(), categories()[0].effects[1]);
    // Replacing layer 1 must not delete the old layer, because the category still points to it and
    // may offer it again. Reading its name in the last line uses the object after it was replaced.
    EXPECT_EQ(categories()[0].effects[0], first);
    EXPECT_EQ(first->getDisplayName(), "Ondelle");   // still a live object
}

TEST_F(EffectRegistry, StylesOutsideTheCategoryAndStacksWithoutASourceLayerAreIgnored)
{
    // The indices lie just below the range, just past its end and far beyond it, as the first
    // category holds two styles. Layer 0 must stay alone in the stack.
    for (int index : { -1, 2, 100 })
        component->selectEffect(index, false);
    EXPECT_EQ(stack().getNumLayers(), 1);

    // With the stack emptied, even a valid index is ignored: an effect needs a source layer
    // beneath it, and selectEffect does not make one.
    stack().removeLayers(true, true);
    component->selectEffect(0, false);
    EXPECT_EQ(stack().getNumLayers(), 0);
}

TEST_F(EffectRegistry, TheMainComponentCanGoWhileAPrototypeIsTheEffectLayer)
{
    component->selectEffect(0, false);
    // The name is read before the component goes, since the layer it comes from is destroyed with
    // it.
    const auto className = stack().getEffectLayer()->getClassName();
    // At this point one object is both a prototype in its category and layer 1 of the stack.
    // Tearing the component down has to delete it once, not once for each place that points to it.
    component.reset();

    // The prototype list no longer names the deleted prototypes.
    EXPECT_EQ(LayerManager::createLayerByClassName(className), nullptr);
}

TEST_F(EffectRegistry, ChoosingAStyleEndsTheActiveTool)
{
    SxTool first("first", {}, {}, {}), second("second", {}, {}, {});
    auto* canvas = component->getDocument();
    ASSERT_NE(canvas, nullptr);

    component->setActiveTool(&first);
    EXPECT_EQ(canvas->activeTool, &first);
    EXPECT_TRUE(first.isSelected());
    EXPECT_EQ(first.getView(), canvas);

    // Only one tool is active at a time. Setting the second deselects the first, and the canvas
    // must end up pointing at the new tool, not at null because the old one was let go.
    component->setActiveTool(&second);
    EXPECT_FALSE(first.isSelected());
    EXPECT_EQ(canvas->activeTool, &second);

    // Choosing a style has to undo both sides of the link, the tool's selection and the canvas's
    // pointer. The tools are locals and are gone before the fixture destroys the canvas.
    component->selectEffect(0, false);
    EXPECT_FALSE(second.isSelected());
    EXPECT_EQ(canvas->activeTool, nullptr);
}
