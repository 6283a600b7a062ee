// The preset-thumbnail renderer's copies leave what the user made alone: a style whose layers
// share one brush mask renders its thumbnails while the document's layer holds a brushed mask,
// and so does every real family that shares brushing, brush values or stickers.
#include "OndelleTestSupport.h"

#include "app/RenderPresetImagePreviewsThread.h"
#include "app/UnihostComponent.h"
#include "effects/EffectUserState.h"
#include "effects/comics/ComicsStyles.h"
#include "effects/hdr/SingleHDR.h"
#include "effects/rain/VintageRain.h"
#include "effects/snow/Snow.h"
#include "effects/soft_glow/SoftGlowStyles.h"
#include "effects/zeppik/Vectorize.h"
#include "foundation/SxPropertySet.h"
#include "foundation/tests/UniqueTempFolder.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace
{
    struct BrushMask
    {
        int width = 0, height = 0;
        std::vector<uint8_t> bytes;

        uint8_t at(int x, int y) const { return bytes[(size_t) (y * width + x)]; }
        bool operator==(const BrushMask& other) const
        {
            return width == other.width && height == other.height && bytes == other.bytes;
        }
    };

    // A small style of the kind later families are: one brush mask for every layer of the
    // class. Unguarded, its copies would wipe the mask on a preset and refit it to their image.
    class SharedBrushStyle : public Layer
    {
    public:
        static EffectUserState<BrushMask>& brushing()
        {
            static EffectUserState<BrushMask> shared;
            return shared;
        }

        Layer* createInstance() const override { return new SharedBrushStyle(); }
        juce::String getDisplayName() const override { return "Shared Brush"; }

        void setSourceImage(SxImageRgbaBytes* image, bool flag) override
        {
            Layer::setSourceImage(image, flag);
            if (image != nullptr)
                brushing().edit(*this, [image](BrushMask& mask) {
                    mask.width = image->width;
                    mask.height = image->height;
                    mask.bytes.assign((size_t) image->width * (size_t) image->height, 0);
                });
        }

        void loadProperties(const SxPropertySet& set, const SaveOptions* options) override
        {
            darkening = (float) set.getDoubleValue("darkening", 0.5);
            brushing().edit(*this, [](BrushMask& mask) { std::fill(mask.bytes.begin(), mask.bytes.end(), 0); });
            Layer::loadProperties(set, options);
        }

        // Darkens where the user brushed, through a copy of the mask scaled to the input.
        void renderEffect(RenderRequest& renderRequest) override
        {
            Layer::renderEffect(renderRequest);
            if (result == nullptr || renderRequest.input == nullptr)
                return;
            result->copyPixelsFrom(*renderRequest.input);
            const auto mask = brushing().snapshot(*this);
            if (mask->width == 0 || mask->height == 0)
                return;
            for (int y = 0; y < result->height; ++y)
                for (int x = 0; x < result->width; ++x)
                    if (mask->at(x * mask->width / result->width, y * mask->height / result->height) != 0)
                    {
                        const PackedColor c = result->getPixel(x, y);
                        const auto dim = [this](uint8_t v) { return (uint8_t) ((float) v * (1.0f - darkening)); };
                        result->setPixel(packed::make(packed::alpha(c), dim(packed::red(c)), dim(packed::green(c)),
                                                      dim(packed::blue(c))), x, y);
                    }
        }

        float darkening = 0.5f;
    };
}

using PreviewCopies = OndelleTest;

TEST_F(PreviewCopies, ThumbnailsOfAStyleSharingBrushingLeaveTheDocumentsMaskUnchanged)
{
    auto photo = makePicture(150, 100);
    SharedBrushStyle document;
    document.setSourceImage(photo.get(), false);
    ASSERT_TRUE(SharedBrushStyle::brushing().edit(document, [](BrushMask& mask) {
        for (int y = 0; y < mask.height; ++y)
            for (int x = 0; x < mask.width; ++x)
                mask.bytes[(size_t) (y * mask.width + x)] = (uint8_t) ((x / 10 + y / 10) % 2 ? 255 : 0);
    }));
    const BrushMask brushed = *SharedBrushStyle::brushing().snapshot(document);

    const juce::File folder = makeUniqueTempFolder("corvella-preview-copies");
    ASSERT_TRUE(folder.createDirectory());
    juce::Array<juce::File> presets;
    for (int i = 0; i < 3; ++i)
    {
        SxPropertySet set;
        set.setFloatValue("darkening", 0.2f * (float) (i + 1));
        presets.add(folder.getChildFile("Style " + juce::String(i) + ".pre"));
        ASSERT_TRUE(set.createPlistXml()->writeTo(presets.getLast()));
    }

    UnihostComponent owner;
    RenderPresetImagePreviewsThread thread(owner, *photo, document, presets, {});
    thread.startThread();
    // A document render runs at the same time, at another size, as a full-size save does.
    auto larger = makePicture(300, 200);
    for (int i = 0; i < 5; ++i)
    {
        RenderRequest request = requestFor(*larger);
        request.fullSize = 1;
        document.setNeedsRender(true);
        ASSERT_NE(document.getResult(request), nullptr);
    }
    ASSERT_TRUE(thread.waitForThreadToExit(-1)); // it ends once every preset has its thumbnail
    const auto previews = thread.takeFinishedPreviews();

    EXPECT_TRUE(*SharedBrushStyle::brushing().snapshot(document) == brushed) << "the user's mask, byte for byte";
    // The thumbnails are painted without the user's brushing: the photo as it came.
    SxHeldImage<SxImageRgbaBytes> picture(photo->clone());
    picture->resizeToFill(SxRectF::ofImage(RenderPresetImagePreviewsThread::previewSize,
                                           RenderPresetImagePreviewsThread::previewSize), ResampleQuality::bilinear);
    EXPECT_EQ(previews.size(), 3u);
    for (const auto& preview : previews)
        EXPECT_TRUE(preview.image->isEqualTo(*picture)) << preview.file.getFileName();
    // The document's own render does show the brushing.
    EXPECT_FALSE(document.getResultImage()->isEqualTo(*larger));
    folder.deleteRecursively();
}

namespace
{
    // What the user made that the layers of a family share, as text to compare.
    juce::String brushingOf(SxBrushToolCallback& layer, const BrushToolValues& values)
    {
        juce::String text;
        text << values.brushSize.load() << " " << values.brushOpacity.load();
        if (const SxImageAlphaByte* mask = layer.getBrushMask())
        {
            text << " " << mask->width << "x" << mask->height << ":";
            for (int y = 0; y < mask->height; ++y)
                for (int x = 0; x < mask->width; ++x)
                    text << (int) mask->getLinePointer(y)[x] << ",";
        }
        return text;
    }

    juce::String comicItems()
    {
        juce::String text;
        const juce::ScopedLock lock(Comic::itemsLock);
        for (const auto* item : Comic::placedItems)
            text << item->getTypeName() << " " << item->center.x << "," << item->center.y << " " << item->scale.x << ";";
        return text;
    }

    // Brushes a checkerboard through the layer's own dab path and sets the family's brush values.
    void brush(SxBrushToolCallback& layer, BrushToolValues& values)
    {
        layer.stampIntoMask([](SxImageAlphaByte& mask) {
            for (int y = 0; y < mask.height; ++y)
                for (int x = 0; x < mask.width; ++x)
                    mask.getLinePointer(y)[x] = (uint8_t) ((x / 10 + y / 10) % 2 ? 255 : 0);
        });
        values.brushSize = 77.0f;
        values.brushOpacity = 0.3f;
    }

    template <typename Style>
    std::unique_ptr<Layer> make() { return std::make_unique<Style>(); }
}

// Every family whose layers share what the user made: its thumbnails are rendered by copies
// made (with the template they come from) while the document holds brushing, brush values
// and stickers, and none of it changes.
TEST_F(PreviewCopies, ThumbnailCopiesOfEveryFamilyLeaveTheDocumentsSharedStateUnchanged)
{
    struct Case
    {
        const char* what;
        std::function<std::unique_ptr<Layer>()> make;
        std::function<void(Layer&)> makeUserState;
        std::function<juce::String(Layer&)> userState;
        // What outlives the layer (the comic stickers are shared by every comic layer).
        std::function<void(Layer&)> dropUserState = {};
    };
    const auto brushed = [](BrushToolValues& (*values)()) {
        return std::make_pair(
            [values](Layer& layer) { brush(dynamic_cast<SxBrushToolCallback&>(layer), values()); },
            [values](Layer& layer) { return brushingOf(dynamic_cast<SxBrushToolCallback&>(layer), values()); });
    };
    const auto hdr = brushed([]() -> BrushToolValues& { return SingleHDR::family(); });
    const auto rain = brushed([]() -> BrushToolValues& { return RainScreen::family(); });
    const auto snow = brushed([]() -> BrushToolValues& { return Snow::family(); });
    const auto glow = brushed([]() -> BrushToolValues& { return Sepia_Overlay::family(); });
    const auto cartoon = brushed([]() -> BrushToolValues& { return zeppik::brushSettings(); });
    const Case cases[] = {
        { "HDR", make<SingleHDR>, hdr.first, hdr.second },
        { "rain", make<VintageRain>, rain.first, rain.second },
        { "snow", make<Snow>, snow.first, snow.second },
        { "soft glow", make<Soft_Glow>, glow.first, glow.second },
        { "vector cartoon", make<Vectorize>, cartoon.first, cartoon.second },
        { "comic stickers", make<Comic>,
          [](Layer& layer) {
              auto& comic = static_cast<Comic&>(layer);
              comic.addFunItem(0);
              comic.addBubbleItem(0);
          },
          [](Layer&) { return comicItems(); },
          [](Layer& layer) { static_cast<Comic&>(layer).clearPlacedItems(); } },
    };
    auto photo = makePicture(60, 40);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto document = c.make();
        document->setSourceImage(photo.get(), false);
        std::unique_ptr<juce::Component> toolPanel(document->createToolPanel());
        c.makeUserState(*document);
        const juce::String before = c.userState(*document);

        const juce::File folder = makeUniqueTempFolder("corvella-family-preview-copies");
        ASSERT_TRUE(folder.createDirectory());
        juce::Array<juce::File> presets;
        for (int i = 0; i < 2; ++i)
        {
            SxPropertySet set;
            document->saveProperties(set, nullptr);
            presets.add(folder.getChildFile(c.what + juce::String(i) + ".pre"));
            ASSERT_TRUE(set.createPlistXml()->writeTo(presets.getLast()));
        }
        UnihostComponent owner;
        {
            RenderPresetImagePreviewsThread thread(owner, *photo, *document, presets, {});
            thread.startThread();
            ASSERT_TRUE(thread.waitForThreadToExit(-1));
            EXPECT_EQ(thread.takeFinishedPreviews().size(), 2u);
        }
        EXPECT_EQ(c.userState(*document), before);
        EXPECT_TRUE(before.isNotEmpty());
        if (c.dropUserState)
            c.dropUserState(*document);
        document->deactivate();
        toolPanel.reset();
        document.reset();
        folder.deleteRecursively();
    }
}
