// Preset files: writing with the embedded thumbnail, the forms that load, names that must stay
// inside the preset folder, the built-in presets and the preview thumbnails.
#include "PresetFiles.h"
#include "ProjectFileLayout.h"
#include "ProjectTestSupport.h"
#include "RenderPresetImagePreviewsThread.h"

#include "foundation/SxAppDataFolder.h"
#include "foundation/SxImageCodec.h"

namespace
{
    // Differs from the effect's default colour, so a test can tell a loaded preset from an
    // untouched effect. The amount is what the tests read back as "0.8" under tintAmount.
    const TestTintLayer::Params green { packed::make(255, 0, 255, 0), 0.8f };

    // Lets the layer write its own properties, so the keys in the set are those the effect itself
    // uses.
    SxPropertySet tintSettings(const TestTintLayer::Params& params)
    {
        TestTintLayer layer;
        layer.setParams(params);
        SxPropertySet set;
        layer.saveProperties(set, nullptr);
        return set;
    }

    // Gives each test a main component with a picture installed and a preset folder to write into.
    // The folder is deleted after each test, so file counts start from zero.
    class PresetTest : public ProjectDocumentTest
    {
    protected:
        void SetUp() override
        {
            // The base class has to run first, because the component used below comes from it.
            ProjectDocumentTest::SetUp();
            installSource(80, 60, 72.0);
            presets = component->getPresetFolder();
            ASSERT_TRUE(presets.createDirectory());
        }
        void TearDown() override
        {
            presets.deleteRecursively();
            ProjectDocumentTest::TearDown();
        }

        juce::File presetFile(const juce::String& name) const { return presets.getChildFile(name); }

        // Uses EXPECT because the fatal ASSERT form returns without a value and does not compile
        // in a function that returns a file.
        juce::File writeText(const juce::String& name, const juce::String& text) const
        {
            const auto file = presetFile(name);
            EXPECT_TRUE(file.replaceWithText(text));
            return file;
        }

        // Writes a binary preset without a thumbnail. The file name must be new to the test, since
        // the stream would append to an existing file.
        juce::File writeVersioned(const juce::String& name, int tag, const SxPropertySet& set) const
        {
            const auto file = presetFile(name);
            juce::FileOutputStream out(file);
            out.writeInt(tag);
            if (tag == ProjectFileLayout::version3Tag)
            {
                // The version 3 header is three ints, 12 bytes: the tag and the thumbnail's offset
                // and length. Both are zero here as no thumbnail follows. The version 2 form has
                // the tag alone.
                out.writeInt(0);
                out.writeInt(0);
            }
            set.writeToStream(out);
            return file;
        }

        juce::File presets;
    };
}

TEST_F(PresetTest, SavedEffectPresetHasTheVersion3HeaderAndAn400PixelThumbnail)
{
    component->effect()->setParams(green);
    ASSERT_TRUE(component->writePreset("Spring", false));

    const auto file = presetFile("Spring.pre");
    ASSERT_TRUE(file.existsAsFile());
    juce::FileInputStream in(file);
    // Leaves the stream just behind the header, which is why the set can be read from it directly
    // further down.
    const auto header = ProjectFileLayout::readHeader(in);
    EXPECT_EQ(header.tag, ProjectFileLayout::version3Tag);
    // The thumbnail is the last thing in the file, so offset plus length must give the file size.
    // The sum is widened to 64 bits to match the type of getSize.
    EXPECT_EQ((juce::int64) header.thumbnailOffset + header.thumbnailLength, file.getSize());

    // The thumbnail starts right after the set.
    SxPropertySet stored;
    stored.readFromStream(in);
    EXPECT_EQ(stored.getValue("tintAmount"), "0.8");
    // 12 bytes of header plus the set written out again. This holds only while the preset stores
    // its set uncompressed, in the same form as writeToMemory.
    EXPECT_EQ(header.thumbnailOffset, 12 + (int) stored.writeToMemory().getSize());

    // The installed picture is 80 x 60, so a 400 x 400 result shows that the thumbnail's size and
    // shape do not follow the source.
    const auto jpeg = ProjectFileLayout::readThumbnailBytes(file);
    const auto thumbnail = juce::ImageFileFormat::loadFrom(jpeg.getData(), jpeg.getSize());
    EXPECT_EQ(thumbnail.getWidth(), 400);
    EXPECT_EQ(thumbnail.getHeight(), 400);
}

TEST_F(PresetTest, EveryFormLoadsIntoTheEffect)
{
    struct Case
    {
        const char* name;
        // A function and not a file, so that each form is written only when its case runs.
        std::function<juce::File()> make;
        bool changesSettings;
    };
    const auto plist = tintSettings(green).createPlistXml()->toString();
    const Case cases[] = {
        { "version 3", [&] { return writeVersioned("v3.pre", ProjectFileLayout::version3Tag, tintSettings(green)); }, true },
        { "version 2", [&] { return writeVersioned("v2.pre", ProjectFileLayout::version2Tag, tintSettings(green)); }, true },
        { "XML plist", [&] { return writeText("xml.pre", plist); }, true },
        { "text lines", [&] { return writeText("lines.pre", "0.5\n12\n1\n"); }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A load is refused while the render of the previous one runs.
        component->finishPreviewRender();
        // Back to the defaults, or the green left by the case before would pass for a successful
        // load.
        component->effect()->setParams({});
        component->saveUndoState();   // as the control that changed it does
        // Cleared after the changes above, so a flag found set later can come only from the load.
        // The undo index is taken here for the same reason: it already includes the step just
        // saved.
        component->effect()->setNeedsRender(false);
        const int undoBefore = component->undoStore.getIndex();

        component->presetSelected(c.make());

        EXPECT_EQ(component->effect()->getParams().colour, c.changesSettings ? green.colour : TestTintLayer::Params().colour);
        // Every form that holds something renders the effect again; one that changed the
        // settings is one undo step (the text form leaves this effect as it was: no step).
        EXPECT_TRUE(component->effect()->needsRender());
        EXPECT_EQ(component->undoStore.getIndex(), undoBefore + (c.changesSettings ? 1 : 0));
    }

    // An empty file holds nothing and changes nothing.
    component->effect()->setNeedsRender(false);
    component->presetSelected(writeText("empty.pre", ""));
    EXPECT_FALSE(component->effect()->needsRender());
}

TEST_F(PresetTest, FormsAreToldApartWhenRead)
{
    const auto plist = writeText("a.pre", tintSettings(green).createPlistXml()->toString());
    const auto lines = writeText("b.pre", "1\n2");
    // Each reader gives an empty result for the other's form instead of failing, so a file's form
    // shows in which of the two returns something.
    EXPECT_EQ(component->readPropertySetFile(plist).getValue("tintAmount"), "0.8");
    EXPECT_TRUE(component->readPresetLines(plist).isEmpty());
    EXPECT_EQ(component->readPropertySetFile(lines).getAllProperties().size(), 0);
    EXPECT_EQ(component->readPresetLines(lines), juce::StringArray("1", "2"));

    // Either the .prel extension or a parent folder named Layer_Presets makes a layer preset, even
    // with a .pre name. Only the path is looked at in these cases.
    EXPECT_TRUE(PresetFiles::isLayerPreset(juce::File("/x/a.prel")));
    EXPECT_TRUE(PresetFiles::isLayerPreset(juce::File("/x/Layer_Presets/a.pre")));
    EXPECT_FALSE(PresetFiles::isLayerPreset(juce::File("/x/a.pre")));
}

// A preset whose settings end early or are corrupt is refused whole: "Cannot Load Preset",
// no setting changed, no render, no undo step.
TEST_F(PresetTest, ADamagedPresetChangesNothingAndSaysSo)
{
    const auto whole = tintSettings(green);
    const juce::MemoryBlock plainBody = whole.writeToMemory();
    // The length of the complete uncompressed file, from which the cuts below are measured.
    const int bodyEnd = 12 + (int) plainBody.getSize();
    // Writes the first length bytes of the block. The file is replaced, not appended to, so the
    // cases can share one name.
    const auto writeCut = [&](const juce::String& name, const juce::MemoryBlock& bytes, int length) {
        const auto file = presetFile(name);
        EXPECT_TRUE(file.replaceWithData(bytes.getData(), (size_t) length));
        return file;
    };
    juce::MemoryOutputStream version3;
    version3.writeInt(ProjectFileLayout::version3Tag);
    version3.writeInt(0);
    version3.writeInt(0);
    version3.write(plainBody.getData(), plainBody.getSize());
    juce::MemoryOutputStream compressed;
    compressed.writeInt(ProjectFileLayout::version3Tag);
    compressed.writeInt(0);
    compressed.writeInt(0);
    whole.writeCompressedToStream(compressed);
    // A copy, so that flipping a bit in it leaves the compressed stream intact for the other
    // cases.
    auto corrupt = compressed.getMemoryBlock();
    // Exclusive-or with a non-zero mask changes the byte whatever its value, so this case cannot
    // turn out undamaged by chance.
    static_cast<char*>(corrupt.getData())[corrupt.getSize() - 2] ^= 0x40; // in the checksum

    // getMemoryBlock returns a temporary. Initialising the reference member in braces keeps that
    // temporary alive as long as the array; with a constructor in Case the reference would dangle.
    struct Case { const char* name; const juce::MemoryBlock& bytes; int length; };
    // The lengths count from the start of the file: 12 is the header, 14 stops inside the
    // four-byte count, 16 just after it, and 19 three bytes into the first key. For the compressed
    // form, half the size plus 6 is the middle of the body, because 12 + (size - 12) / 2 = size /
    // 2 + 6.
    const Case cases[] = {
        { "only the header", version3.getMemoryBlock(), 12 },
        { "half the count", version3.getMemoryBlock(), 14 },
        { "count only", version3.getMemoryBlock(), 16 },
        { "inside the first key", version3.getMemoryBlock(), 19 },
        { "halfway", version3.getMemoryBlock(), 12 + (bodyEnd - 12) / 2 },
        { "last terminator missing", version3.getMemoryBlock(), bodyEnd - 1 },
        { "compressed, halfway", compressed.getMemoryBlock(), (int) compressed.getDataSize() / 2 + 6 },
        { "compressed, checksum cut", compressed.getMemoryBlock(), (int) compressed.getDataSize() - 3 },
        { "compressed, checksum wrong", corrupt, (int) corrupt.getSize() },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        component->finishPreviewRender();
        // Values that are neither the defaults nor those in the file, so both a partial load and a
        // reset would show. 0.125 is exact in binary, so it can be compared for equality.
        const TestTintLayer::Params before { packed::make(255, 1, 2, 3), 0.125f };
        component->effect()->setParams(before);
        component->effect()->setNeedsRender(false);
        const int undoBefore = component->undoStore.getIndex();
        questions.errors.clear();

        component->presetSelected(writeCut("cut.pre", c.bytes, c.length));

        EXPECT_EQ(component->effect()->getParams().colour, before.colour);
        EXPECT_EQ(component->effect()->getParams().amount, before.amount);
        EXPECT_FALSE(component->effect()->needsRender());
        EXPECT_EQ(component->undoStore.getIndex(), undoBefore);
        ASSERT_EQ(questions.errors.size(), 1);
        EXPECT_TRUE(questions.errors[0].startsWith("Cannot Load Preset: ")) << questions.errors[0];
    }

    // The whole file still loads.
    questions.errors.clear();
    // The counterpart to the cuts: the same bytes at full length load, so the refusals above come
    // from the damage and not from the way the files are made.
    component->presetSelected(writeCut("whole.pre", version3.getMemoryBlock(), bodyEnd));
    EXPECT_EQ(component->effect()->getParams().colour, green.colour);
    EXPECT_TRUE(questions.errors.isEmpty());
}

// A preset of a few hundred bytes whose picture claims 32767 x 32767 pixels (or holds fewer
// bytes than it claims) is damaged: it is refused with the preset's message before anything is
// allocated for it, and the effect keeps its settings.
TEST_F(PresetTest, APresetWhosePictureClaimsMoreThanItHoldsIsDamaged)
{
    // Builds a stored picture by hand: one byte, width and height as 16-bit values, then
    // pixelBytes bytes of pixel data. The size it claims and the data it holds can therefore
    // disagree. 32767 is the largest side the signed field can hold.
    const auto pictureText = [](int16_t width, int16_t height, size_t pixelBytes) {
        juce::MemoryBlock body;
        {
            // Both streams live in this inner block because the compressor writes its end, and the
            // memory stream trims the block to its final size, when they are destroyed. Read any
            // earlier, body would be incomplete.
            juce::MemoryOutputStream memory(body, false);
            juce::GZIPCompressorOutputStream zipped(memory, 9, 0);
            zipped.writeByte(0);
            zipped.writeShort(width);
            zipped.writeShort(height);
            for (size_t i = 0; i < pixelBytes; ++i)
                zipped.writeByte(7);
        }
        return SxImageCodec::toMemoryBlockText(body.getData(), body.getSize());
    };
    struct Case { const char* what; juce::String picture; bool damaged; };
    // A pixel takes four bytes. 64 x 64 needs 16384 and gets 64 * 32 * 4 = 8192; 4 x 4 gets the 64
    // it needs. The first case would need over four thousand million bytes and gets none.
    const Case cases[] = {
        { "32767 x 32767 in a few bytes", pictureText(32767, 32767, 0), true },
        { "half its pixels", pictureText(64, 64, 64 * 32 * 4), true },
        { "a whole small picture", pictureText(4, 4, 4 * 4 * 4), false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto stored = tintSettings(green);
        // One picture, stored under index 0. Its text is the only thing that differs between the
        // cases, as the tint settings stay valid throughout.
        stored.setIntValue("propertyImageCount", 1);
        stored.setStringValue("propertyImage0_data", c.picture);
        const auto file = writeText("picture.pre", stored.createPlistXml()->toString());
        EXPECT_LT(file.getSize(), 100000);
        component->finishPreviewRender();
        const TestTintLayer::Params before { packed::make(255, 1, 2, 3), 0.125f };
        component->effect()->setParams(before);
        const int undoBefore = component->undoStore.getIndex();
        questions.errors.clear();

        component->presetSelected(file);

        // The tint settings are readable even in the damaged cases, so an unchanged colour shows
        // that they were not applied ahead of the picture's check.
        EXPECT_EQ(component->effect()->getParams().colour, c.damaged ? before.colour : green.colour);
        EXPECT_EQ(component->undoStore.getIndex(), undoBefore + (c.damaged ? 0 : 1));
        if (c.damaged)
        {
            ASSERT_EQ(questions.errors.size(), 1);
            EXPECT_EQ(questions.errors[0], "Cannot Load Preset: The preset picture.pre is damaged; nothing was changed.");
        }
        else
            EXPECT_TRUE(questions.errors.isEmpty());
    }
}

// A save that a kill interrupted leaves a hidden temporary file: the preset list never shows
// it, and the next save of that preset removes it.
TEST_F(PresetTest, ALeftoverOfAKilledSaveIsNoPresetAndTheNextSaveRemovesIt)
{
    // Two forms of leftover, one hidden by its leading dot and one with a visible name. Both end
    // in .pre, so the extension alone would let them into the list.
    const auto leftover = presetFile(".Spring_temp0badf00d.pre");
    const auto olderLeftover = presetFile("Spring_temp5f3a.pre");
    ASSERT_TRUE(leftover.replaceWithText("half a preset"));
    ASSERT_TRUE(olderLeftover.replaceWithText("half a preset"));
    // Backdates the file by 30 seconds, so that it does not look like one that a save is writing
    // at this moment.
    const auto then = juce::Time::getCurrentTime() - juce::RelativeTime::seconds(30);
    leftover.setLastModificationTime(then);
    writeText("Autumn.pre", tintSettings(green).createPlistXml()->toString());

    const auto listed = component->getPresetFiles();
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0].getFileName(), "Autumn.pre");

    ASSERT_TRUE(component->writePreset("Spring", false));
    EXPECT_FALSE(leftover.exists());
    EXPECT_TRUE(presetFile("Spring.pre").existsAsFile());
}

TEST_F(PresetTest, LargePresetLoadsBehindTheBusyDisplay)
{
    // A value that makes the file just reach the size that defers the load.
    auto set = tintSettings(green);
    // The padding alone fills the limit, and the header and the other settings come on top. The
    // division by 1024 in the check below rounds down and so still reaches it.
    set.setStringValue("padding", juce::String::repeatedString("x", (int) (PresetFiles::deferredLoadKilobytes * 1024)));
    const auto large = writeVersioned("large.pre", ProjectFileLayout::version3Tag, set);
    ASSERT_GE(large.getSize() / 1024, PresetFiles::deferredLoadKilobytes);

    component->finishPreviewRender();
    component->presetSelected(large);
    // Selecting the file has only started the timer; the unchanged colour on the next line shows
    // that nothing is loaded yet.
    EXPECT_TRUE(component->isTimerRunning(GenericAppComponent::presetLoadTimer));
    EXPECT_NE(component->effect()->getParams().colour, green.colour);

    // Called by hand in place of the timer, so the test need not wait for it.
    EXPECT_TRUE(component->loadPendingPreset());
    EXPECT_EQ(component->effect()->getParams().colour, green.colour);
}

TEST_F(PresetTest, SavingReplacesThePresetOfTheOtherKindAndAnOldThumbnailFile)
{
    // Only the layer preset exists, yet saving an effect preset as Dusk must ask: the two kinds
    // share one set of names.
    writeText("Dusk.prel", "layer preset");
    writeText("Dusk.jpg", "old thumbnail");

    // The answer the test gives to the question. Declining must leave both the folder and the old
    // preset as they were.
    questions.okCancel = false;
    component->presetNameEntered("Dusk", false);
    EXPECT_EQ(questions.asked, juce::StringArray("Replace Preset?"));
    EXPECT_EQ(questions.messages[0], "You already have a preset named \"Dusk\". Would you like to replace it?");
    EXPECT_FALSE(presetFile("Dusk.pre").exists());
    EXPECT_TRUE(presetFile("Dusk.prel").exists());

    questions.okCancel = true;
    component->presetNameEntered("Dusk", false);
    EXPECT_TRUE(presetFile("Dusk.pre").existsAsFile());
    EXPECT_FALSE(presetFile("Dusk.prel").exists());
    EXPECT_FALSE(presetFile("Dusk.jpg").exists());

    // A new name is written without a question.
    questions.asked.clear();
    component->presetNameEntered("Dawn", false);
    EXPECT_TRUE(questions.asked.isEmpty());
    EXPECT_TRUE(presetFile("Dawn.pre").existsAsFile());
}

TEST_F(PresetTest, NamesThatWouldLeaveTheFolderAreRefused)
{
    const auto outside = presets.getParentDirectory();
    // Counts everything below the parent of the preset folder, so a file written one level up
    // shows as well as one in a new subfolder.
    const auto before = outside.findChildFiles(juce::File::findFilesAndDirectories, true).size();

    for (const char* name : { "../Escape", "a/b", "..", "sub\\name", "   " })
    {
        SCOPED_TRACE(name);
        questions.errors.clear();
        // Each name is tried both as the dialog's answer and directly, so the refusal cannot rest
        // on the dialog's path alone.
        component->presetNameEntered(name, false);
        EXPECT_FALSE(component->writePreset(name, false));
    }
    EXPECT_EQ(outside.findChildFiles(juce::File::findFilesAndDirectories, true).size(), before);

    // Characters a file name cannot hold are dropped; the name stays in the folder.
    EXPECT_TRUE(component->writePreset("Sun: \"bright\"", false));
    // Counts files instead of naming one, which leaves open what the cleaned name looks like.
    EXPECT_EQ(presets.getNumberOfChildFiles(juce::File::findFiles, "*.pre"), 1);
}

TEST_F(PresetTest, RebuildingDeletesVisibleFilesAndFoldersOnly)
{
    const auto app = SxAppDataFolder::getFolder();
    writeText("Mine.pre", "1");
    const auto hidden = app.getChildFile(".keep");
    ASSERT_TRUE(hidden.replaceWithText("stays"));

    // The preset folder itself must go, not only its files, while the program's folder and the
    // hidden file in it stay.
    component->rebuildDefaultPresets();
    EXPECT_FALSE(presets.exists());
    EXPECT_FALSE(app.getChildFile("EffectPresets").exists());
    EXPECT_TRUE(hidden.existsAsFile());
    EXPECT_TRUE(app.isDirectory());
}

TEST_F(PresetTest, PreviewThumbnailsAreRenderedForEffectPresetsOnly)
{
    writeVersioned("Green.pre", ProjectFileLayout::version3Tag, tintSettings(green));
    writeText("Lines.pre", "1\n2");
    writeText("Stack.prel", "not for previews");

    component->previews = true;
    component->startPresetPreviews();
    ASSERT_NE(component->presetPreviewThread, nullptr);

    // Bounded wait for the worker's posted hand-overs.
    for (int i = 0; i < 500 && component->presetPreviewImages.size() < 2; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);

    // The wait above ends at two images or after 500 rounds of 10 ms, so this tells success from a
    // timeout. It must also come before the lookup below, because operator[] adds an empty entry
    // for a missing key and would change the size.
    ASSERT_EQ(component->presetPreviewImages.size(), 2u);
    const auto& green300 = component->presetPreviewImages[presetFile("Green.pre").getFullPathName()];
    EXPECT_EQ(green300.getWidth(), RenderPresetImagePreviewsThread::previewSize);
    EXPECT_EQ(green300.getHeight(), RenderPresetImagePreviewsThread::previewSize);
    EXPECT_EQ(component->presetPreviewImages.count(presetFile("Stack.prel").getFullPathName()), 0u);
    // The document's own effect is untouched by the previews.
    EXPECT_NE(component->effect()->getParams().colour, green.colour);

    // Saving a preset forgets its old thumbnail so that it is rendered again.
    ASSERT_TRUE(component->writePreset("Green", false));
    // The message loop has not run since the save, so no newly rendered image can have been handed
    // over yet.
    EXPECT_EQ(component->presetPreviewImages.count(presetFile("Green.pre").getFullPathName()), 0u);
}

namespace
{
    // The naming dialog of "Save Preset" with its animations on a clock of the test's own, so
    // that slides finish when the test says and not when the machine gets to them.
    class SavePresetDialogTest : public PresetTest
    {
    protected:
        // Opens the dialog and brings it to rest, since it slides in first. Returns null if none
        // was opened, which the tests check.
        SxNamingDialog* openDialog()
        {
            component->showSavePresetDialog();
            SxNamingDialog* dialog = component->presetNamingDialog.getComponent();
            if (dialog != nullptr)
            {
                dialog->getAnimator().setClock([this] { return clock; });
                finishSlide(*dialog);
            }
            return dialog;
        }

        // Moves the clock on by ten seconds and advances once. The slide then ends in a single
        // step, without any real waiting.
        void finishSlide(SxNamingDialog& dialog)
        {
            clock += 10000;
            dialog.getAnimator().advance();
        }

        // Presses the button, lets the dialog slide away and its answer arrive.
        void close(SxNamingDialog& dialog, juce::Button* button)
        {
            // Becomes null when the dialog is deleted, which is the only way to see that from
            // outside. The reference passed in is dead once this function returns.
            juce::Component::SafePointer<SxNamingDialog> alive(&dialog);
            dialog.buttonClicked(button);
            finishSlide(dialog);
            for (int i = 0; i < 100 && alive != nullptr; ++i)
                juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
            EXPECT_EQ(alive, nullptr) << "the dialog deletes itself once it has gone";
        }

        // Starts 100 seconds ahead of the real time. The dialog begins its slide before it gets
        // this clock, so the clock must not read earlier than a start time taken from the real
        // one.
        juce::int64 clock = juce::Time::currentTimeMillis() + 100000;
    };
}

TEST_F(SavePresetDialogTest, TheNamingDialogIsTheModalPanelOfTheMainComponent)
{
    SxNamingDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getName(), "PresetSaveDialog");
    EXPECT_EQ(dialog->getParentComponent(), component.get());
    EXPECT_TRUE(dialog->isCurrentlyModal());
    juce::String caption;
    for (auto* child : dialog->getChildren())
        if (auto* label = dynamic_cast<juce::Label*>(child))
            caption = label->getText();
    EXPECT_EQ(caption, "Save Preset");
    // The dialog is modal and deletes itself only after an answer, so even a test that merely
    // looks at it has to close it.
    close(*dialog, dialog->getCancelButton());
}

TEST_F(SavePresetDialogTest, OkWritesThePresetAndCancelWritesNothing)
{
    struct Case { const char* name; bool ok; bool written; };
    const Case cases[] = {
        { "Harbour", true, true },
        { "Quay", false, false },
    };

    component->effect()->setParams(green);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new dialog for each case, since the one before has deleted itself on closing.
        SxNamingDialog* dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->getTextBox()->setText(c.name);
        close(*dialog, c.ok ? dialog->getOkButton() : dialog->getCancelButton());

        const auto file = presetFile(juce::String(c.name) + ".pre");
        EXPECT_EQ(file.existsAsFile(), c.written);
        if (c.written)
        {
            // Read back from disk without the component, so the value cannot come from the live
            // effect.
            EXPECT_EQ(PresetFiles::readPresetFile(file).settings.getValue("tintAmount"), "0.8");
        }
    }
    // Counts files of any extension, so the cancelled name has left nothing behind, not even a
    // temporary file.
    EXPECT_EQ(presets.getNumberOfChildFiles(juce::File::findFiles), 1);
    EXPECT_TRUE(questions.asked.isEmpty());
    EXPECT_TRUE(questions.errors.isEmpty());
}

TEST_F(SavePresetDialogTest, OnlyTheKeptDialogsNonEmptyAnswerCounts)
{
    SxNamingDialog* kept = openDialog();
    ASSERT_NE(kept, nullptr);
    // Has the same main component as the kept dialog but was not opened through
    // showSavePresetDialog, so the component does not hold it as its preset dialog.
    auto* stranger = new SxNamingDialog("saveDialog", component.get(), "Save Color Palette", component.get());

    component->nameEntered(stranger, "Stranger");
    component->nameEntered(nullptr, "Nobody");
    component->nameEntered(kept, "");
    // None of the three calls may write: a dialog that is not the kept one, no dialog at all, and
    // the right dialog with an empty name.
    EXPECT_EQ(presets.getNumberOfChildFiles(juce::File::findFiles), 0);

    component->nameEntered(kept, "Kept");
    EXPECT_TRUE(presetFile("Kept.pre").existsAsFile());
    EXPECT_EQ(presets.getNumberOfChildFiles(juce::File::findFiles), 1);

    // The stranger is never answered and so does not delete itself; the test that made it has to.
    delete stranger;
    close(*kept, kept->getCancelButton());
}
