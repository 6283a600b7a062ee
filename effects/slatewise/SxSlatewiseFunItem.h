#pragma once
// A decoration placed on the chalk board and drawn as if in chalk. Besides its picture the
// item keeps the chalk the user gives it (colour, strength, grain texture with its offset and
// quarter-turn) and four images the chalk effect composites: the chalk alpha (where chalk lies
// and how densely), the outline drawn over it, the colour painted onto the item and the chalk
// rubbed away from it. renderChalk prepares the first two on the render thread; everything
// else runs on the message thread.
#include "tools/SxFunItem.h"

#include "foundation/SxImageTypes.h"
#include "pickers/GenericImageList.h"

#include <memory>

class Layer;
class SxBrush;
class SxColorChipImageListSlider;
class SxImageAlphaByte;
class SxImageButton;
struct RenderRequest;

class SxSlatewiseFunItem : public SxFunItem,
                           public GenericImageListCallback,
                           public juce::Slider::Listener,
                           public juce::Button::Listener
{
public:
    static constexpr const char* texturePack = "Slatewise-Textures2";
    static constexpr const char* thumbnailPack = "Slatewise-Thumbnail_Textures2";
    static constexpr const char* edgePack = "Slatewise_Edges";
    // Pictures read back from presets and projects larger than this on a side are refused:
    // the program itself never makes one above 2500.
    static constexpr int maximumStoredPictureSide = 4096;
    // The chalk alpha of a decoration stays within this on a side (an item as wide as a
    // 4000 px image at full size needs about 3010).
    static constexpr int maximumChalkSide = 8192;

    SxSlatewiseFunItem();
    ~SxSlatewiseFunItem() override;

    void copyFrom(const SxFunItem& other) override;
    SxFunItem* createInstance() const override { return new SxSlatewiseFunItem(); }
    // The panel is built by buildEditControls inside the effect's own panel.
    void createEditPanel() override { updateCorners(); }
    PathPoint getEditPanelSize() const override { return { 320.0f, 320.0f, 1.0f }; }
    void buildEditControls(SxComponent& container) override;
    void editButtonClicked(juce::Button* button) override;
    void openEditor(const juce::MouseEvent*) override {}
    void editValueChanged() override { notifyChanged(); }

    using SxFunItem::loadProperties;
    void loadProperties(const SxPropertySet& set, int data) override;
    void saveProperties(SxPropertySet& set) const override;
    juce::String getTypeName() const override { return "SlatewiseFunItem"; }

    // The chalk images at the sizes the compositing expects; the chalk alpha and outline
    // follow the picture's size.
    virtual void ensureChalkImages();
    // Prepares the chalk alpha and the outline from the picture at the request's scale.
    virtual void renderChalk(const RenderRequest& request);
    virtual void chalkRendered(const RenderRequest&) {}
    // The erase tool: point in image pixels, opacity 0 … 255; with restore the rubbing is
    // taken back instead.
    virtual void eraseChalkStroke(const PathPoint& point, SxBrush& brush, int opacity, bool restore);
    virtual void paintColorStroke(const PathPoint& point, SxBrush& brush, PackedColor colour, bool erase);
    // One dab of the brush over the item's unit square of the image: paints the colour, or
    // lowers the alpha with erase.
    virtual void stampIntoImage(SxImageRgbaBytes& target, const PathPoint& point, SxBrush& brush, PackedColor colour,
                                bool erase);
    virtual void clearColorPaint();
    virtual void clearChalkErase();
    // The chalk alpha, made from the picture's grey when missing; null without a picture.
    virtual SxImageAlphaByte* getChalkAlpha();
    virtual void randomizeChalk();
    // A picture the item stores (savePlacementImageToPreset) becomes the one its stored JPEG
    // gives back, and that text is kept: what the item shows is then what a save keeps, and
    // saving and loading again never loses more.
    void keepPictureAsStored();

    void controlChanged(juce::Component* control) override;
    void notifyChanged() override;

    // The toolkit's listeners.
    void imageListItemSelected(GenericImageList* list, int index) override { textureSelected(list, index); }
    void sliderValueChanged(juce::Slider* slider) override { controlChanged(slider); }
    void buttonClicked(juce::Button* button) override { editButtonClicked(button); }

    SxImageAlphaByte* getOutlineImage() const noexcept { return outlineImage; }
    SxImageRgbaBytes* getColorBrushImage() const noexcept { return colorBrushImage; }
    SxImageAlphaByte* getChalkEraseImage() const noexcept { return chalkEraseImage; }
    SxComponent* getChalkEditPanel() const noexcept { return chalkPanel.getComponent(); }
    SxColorChipImageListSlider* getChalkRow() const noexcept { return chalkRow; }

    // The owning chalk effect: its layer callback, renders and last render request. Not owned.
    Layer* owner = nullptr;
    // The owner's lock over its items, which its render holds while compositing; edits of the
    // item's pictures, geometry and chalk take it. Not owned; none outside an effect.
    juce::CriticalSection* itemsLock = nullptr;
    bool flippedH = false, flippedV = false;
    bool savePlacementImageToPreset = true;
    PackedColor chalkColor = packed::make(255, 255, 255, 255);
    float chalkColorStrength = 0.5f;
    juce::String shadingTextureFileName;
    PathPoint textureOffset;
    float textureRotation = 0.0f;
    bool needsChalkRender = true;

protected:
    // The chalk row, with the thumbnail list's title, at the bounds; added to editControls.
    SxColorChipImageListSlider* makeChalkRow(const juce::String& listTitle);
    // Image-item rows after the chalk row; the decoration has none.
    virtual void addShadingRows(juce::Component& /*layout*/) {}
    virtual int layoutSpacing() const { return 5; }
    // The title of the chalk row's texture list.
    virtual const char* chalkListTitle() const { return "Chalk Fill"; }
    // Creates the empty panel in the container; false when the panel already existed (it is
    // then re-added).
    bool beginEditPanel(SxComponent& container);

    // The owner's items lock, or the class's own for an item outside an effect. Never held
    // across a call to the main component: a region render may wait for the render thread.
    juce::CriticalSection& editLock() const noexcept;
    void saveUndoState();
    // The main component renders the rectangle again (through the owner's layer callback).
    void renderRegion(const SxRectF& region);
    // The box as the render thread, which brings the corners up to date, leaves it.
    SxRectF lockedBoundingBox() const;
    void renderBoundingBox() { renderRegion(lockedBoundingBox()); }
    void requestOwnerRender();
    // The box grown by the image pixels that 30 canvas pixels cover, unless it is empty.
    SxRectF grownByCanvasMargin(SxRectF box) const;
    // The paint image (500 × 500) and the erase image (eraseSide square) when missing.
    void ensurePaintImages(int eraseSide);
    void replaceChalkAlpha(SxImageAlphaByte* alpha);
    void replaceOutline(SxImageAlphaByte* outline);
    // The entry name of the texture pack at the index (without extension); empty outside it.
    static juce::String textureNameAt(int index);

    // The stored text of the picture, while the picture is the one it gives (not owned, only
    // compared: a new picture is made before the old one goes, so it never shares its address).
    juce::String storedPictureText;
    const SxImageRgbaBytes* storedPicture = nullptr;

    SxImageAlphaByte* chalkAlpha = nullptr;
    SxImageAlphaByte* outlineImage = nullptr;
    SxImageRgbaBytes* colorBrushImage = nullptr;
    SxImageAlphaByte* chalkEraseImage = nullptr;
    SxColorChipImageListSlider* chalkRow = nullptr;
    SxImageButton* flipHorizontalButton = nullptr;
    SxImageButton* flipVerticalButton = nullptr;
    SxImageButton* rotateButton = nullptr;
    // The panel lives in the effect's item panel, which may delete it with its children; the
    // item then forgets its controls (editPanelDeleted). The item deletes a panel still alive.
    juce::Component::SafePointer<SxComponent> chalkPanel;
    // The panel's controls are gone: every pointer into it is cleared.
    virtual void editPanelDeleted();

private:
    void textureSelected(GenericImageList* list, int index);
    void addHeader(juce::Component& panel);
    void flip(bool horizontal);
    void rotateRight();
    void closePanel();
    void makeColorBrushImage();
    void makeChalkEraseImage(int side);
    void releaseChalkImages();
};
