// The start-up layer settings (stored by one run, applied to the images of the next), the batch
// render's outputs and the main component's own resource pack stream.
#include "ProjectTestSupport.h"

#include "foundation/SxImageFileReader.h"
#include "foundation/SxResourcePack.h"
#include "foundation/tests/ImageFileFixtures.h"

namespace
{
    const juce::String startupKey = "startupLayerSettings";
    const TestTintLayer::Params green { packed::make(255, 0, 255, 0), 0.8f };
    const TestTintLayer::Params blue { packed::make(255, 0, 0, 255), 0.3f };

    // A multi-layer document that may apply the stored default to the images it opens.
    struct LayersDocumentComponent : TintDocumentComponent
    {
        bool isMultiLayerDocument() override { return true; }
        bool offersSaveLayersAsDefaults() override { return offers; }
        bool offers = true;
    };

    TestTintLayer* tintAt(GenericAppComponent& component, int index)
    {
        return dynamic_cast<TestTintLayer*>(component.getLayerManager()->getLayer(index));
    }

    class StartupSettingsTest : public ProjectDocumentTest
    {
    protected:
        void TearDown() override
        {
            // The settings files live on between the tests of this binary.
            component->resetDefaultSettings();
            ProjectDocumentTest::TearDown();
        }

        // A fresh run of the program, whose settings stores read the files again.
        LayersDocumentComponent& startLayersRun(bool offers)
        {
            component.reset();
            auto run = std::make_unique<LayersDocumentComponent>();
            LayersDocumentComponent& started = *run;
            component = std::move(run);
            started.offers = offers;
            started.startUp();
            started.setFileDialogs(&questions);
            started.setQuestionDialogs(&questions);
            return started;
        }

        // Two tint layers, green over the source and blue on top, stored as the default.
        void storeTwoLayerDefault()
        {
            component->selectEffect(0, false);
            ASSERT_EQ(component->getLayerManager()->getNumLayers(), 3);
            tintAt(*component, 1)->setParams(green);
            tintAt(*component, 2)->setParams(blue);
            component->getSettings()->setValue(startupKey, "<plist/>");
            component->applyStartupLayerSettings();
        }

        juce::String storedDefault() const
        {
            juce::PropertiesFile reread(component->getDefaultLayerSettings()->getFile(), juce::PropertiesFile::Options());
            return reread.getValue(startupKey);
        }
    };
}

TEST_F(StartupSettingsTest, TheStoredDefaultRebuildsTheLayersOfTheNextRunsImages)
{
    startLayersRun(true);
    installSource(64, 48, 72.0);
    storeTwoLayerDefault();

    const auto plist = parsePlistText(storedDefault());
    ASSERT_NE(plist, nullptr);
    EXPECT_TRUE(plist->hasTagName("plist"));
    EXPECT_FALSE(component->getSettings()->containsKey(startupKey));
    EXPECT_TRUE(component->isTimerRunning(GenericAppComponent::defaultSettingsSavedTimer));

    auto& run = startLayersRun(true);
    installSource(40, 30, 72.0);
    auto& stack = *run.getLayerManager();
    ASSERT_EQ(stack.getNumLayers(), 3);
    ASSERT_NE(tintAt(run, 1), nullptr);
    ASSERT_NE(tintAt(run, 2), nullptr);
    EXPECT_EQ(tintAt(run, 1)->getParams().colour, green.colour);
    EXPECT_EQ(tintAt(run, 2)->getParams().colour, blue.colour);
    EXPECT_NE(stack.getSelectedLayer(), stack.getLayer(0));

    // Replacing the source of the open document keeps the layers the user has made since.
    tintAt(run, 2)->setParams(green);
    run.prepareWorkImage(true);
    ASSERT_EQ(stack.getNumLayers(), 3);
    EXPECT_EQ(tintAt(run, 2)->getParams().colour, green.colour);
}

TEST_F(StartupSettingsTest, WithoutTheOptionOrAfterAResetTheFirstStyleIsChosen)
{
    struct Case { const char* name; bool offers; bool reset; };
    const Case cases[] = {
        { "the option is off", false, false },
        { "the default was reset", true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        startLayersRun(true);
        installSource(64, 48, 72.0);
        storeTwoLayerDefault();
        if (c.reset)
        {
            component->resetDefaultSettings();
            EXPECT_TRUE(storedDefault().isEmpty());
        }

        auto& run = startLayersRun(c.offers);
        installSource(40, 30, 72.0);
        // One fresh layer of style 0 over the source.
        ASSERT_EQ(run.getLayerManager()->getNumLayers(), 2);
        EXPECT_NE(tintAt(run, 1)->getParams().colour, green.colour);
        run.resetDefaultSettings();
    }
}

TEST_F(StartupSettingsTest, AStoredDefaultThatIsNotAPlistIsIgnored)
{
    for (const char* text : { "not xml at all", "<plist><dict/></plist>", "<a><b><c>" })
    {
        SCOPED_TRACE(text);
        component->getDefaultLayerSettings()->setValue(startupKey, text);
        ASSERT_TRUE(component->getDefaultLayerSettings()->saveIfNeeded());

        auto& run = startLayersRun(true);
        installSource(40, 30, 72.0);
        EXPECT_EQ(run.getLayerManager()->getNumLayers(), 2);
    }
}

TEST_F(StartupSettingsTest, TheSingleEffectDocumentStoresItsEffectsSettings)
{
    // Nothing chosen yet: nothing is stored.
    component->applyStartupLayerSettings();
    EXPECT_TRUE(storedDefault().isEmpty());

    installSource(64, 48, 72.0);
    component->effect()->setParams(green);
    component->applyStartupLayerSettings();

    SxPropertySet stored;
    const auto plist = parsePlistText(storedDefault());
    ASSERT_NE(plist, nullptr);
    stored.restoreFromPlist(*plist);
    EXPECT_EQ(stored.getValue("tintAmount"), "0.8");
    EXPECT_FALSE(stored.containsKey("LayerCount"));
}

//==============================================================================
TEST_F(ProjectDocumentTest, BatchOutputsKeepTheInputsResolutionAndAnUnwritableOneFails)
{
    const auto input = folder.getChildFile("in.jpg");
    ImageFileFixtures::JpegOptions options;
    options.xDensity = options.yDensity = 300;
    ASSERT_TRUE(ImageFileFixtures::writeJpeg(input.getFullPathName().toStdString(), 64, 48,
                                             [](int x, int y) { return ImageFileFixtures::Rgb { (uint8_t) x, (uint8_t) y, 90 }; },
                                             options));
    component->batchMode = true;
    component->batchInputPath = input.getFullPathName();
    component->batchOutputPath = folder.getChildFile("out.png").getFullPathName();
    component->runBatchRender();
    component->runBatchRender();
    EXPECT_EQ(component->getPendingExitCode(), 0);
    for (const char* name : { "out.png", "out (1).png" })
    {
        const auto written = openImageFileForDocument(folder.getChildFile(name));
        ASSERT_TRUE(written.isOk()) << name;
        EXPECT_EQ(written.image->width, 64) << name;
        EXPECT_NEAR(written.resolutionX, 300.0, 0.01) << name;
        EXPECT_NEAR(written.resolutionY, 300.0, 0.01) << name;
    }

    // An output in a folder that is not there.
    const auto missing = folder.getChildFile("gone").getChildFile("out.png");
    component.reset();   // one main component at a time
    TintDocumentComponent batch;
    batch.startUp();
    batch.setFileDialogs(&questions);
    batch.batchMode = true;
    batch.batchInputPath = input.getFullPathName();
    batch.batchOutputPath = missing.getFullPathName();
    batch.runBatchRender();
    EXPECT_EQ(batch.getPendingExitCode(), 1);
    EXPECT_FALSE(missing.getParentDirectory().exists());
    EXPECT_TRUE(questions.errors.isEmpty()); // the error stream tells, not a dialog
}

//==============================================================================
namespace
{
    // One pack holding one entry, laid out as the pack file is: the index offset, the entry's
    // bytes, then the index length and the index set.
    juce::MemoryBlock makeOneEntryPack(const juce::String& pack, const juce::String& entry, const juce::String& text)
    {
        juce::MemoryOutputStream data;
        data.writeInt64(0);
        SxPropertySet entries;
        entries.setIntValue("Count", 1);
        entries.setStringValue("Name0", entry);
        entries.setIntValue("Location0", (int) data.getPosition());
        entries.setIntValue("Size0", (int) text.getNumBytesAsUTF8());
        data.write(text.toRawUTF8(), text.getNumBytesAsUTF8());

        SxPropertySet index;
        index.setPropertySetValue(pack, entries);
        const juce::int64 indexOffset = (juce::int64) data.getPosition();
        const auto body = index.writeToMemory();
        data.writeInt64((juce::int64) body.getSize());
        data.write(body.getData(), body.getSize());

        juce::MemoryBlock file(data.getData(), data.getDataSize());
        file.copyFrom(&indexOffset, 0, sizeof(indexOffset));
        return file;
    }

    struct OwnPackComponent : TintDocumentComponent
    {
        std::unique_ptr<juce::InputStream> getResourcePackStream() override
        {
            ++streamsOpened;
            return std::make_unique<juce::MemoryInputStream>(pack, false);
        }

        juce::MemoryBlock pack = makeOneEntryPack("Papers", "paper-01.jpg", "fibres");
        int streamsOpened = 0;
    };
}

TEST(MainComponentPackStream, PacksAreReadThroughTheMainComponentWhileItExists)
{
    auto own = std::make_unique<OwnPackComponent>();
    own->startUp();

    juce::MemoryBlock bytes;
    loadResourceData("Papers", "paper-01", bytes);
    EXPECT_EQ(bytes.toString(), "fibres");
    EXPECT_EQ(getResourcePackEntryNames("Papers", true), juce::StringArray("paper-01.jpg"));
    EXPECT_GE(own->streamsOpened, 2); // the index, then the entry

    // Once it has gone, the pack file beside the program (none in the test build) is read.
    own.reset();
    loadResourcePackIndex();
    EXPECT_EQ(getResourcePackEntryCount("Papers"), 0);

    // The main component that has no pack of its own reads the file as well.
    TintDocumentComponent plain;
    plain.startUp();
    EXPECT_EQ(getResourcePackEntryCount("Papers"), 0);
    setResourcePackStreamSource({});
}
