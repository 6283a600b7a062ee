/*
 * Draws the lights of a shading model as bulbs over the image and turns presses, drags and slider
 * moves into changes of the model's list. A press picks an action, a drag moves only the drawn
 * bulb, and the release carries the action out and tells the owner. Painting and hit testing share
 * getLightScreenPosition and shownIcons. The control rows point straight into the fields of one
 * light, so rows are rebound before that light is destroyed. Their panel is either the owner's or
 * the tool's own inside a call-out box; embeddedControls decides which, and so who deletes it.
 */
#include "SxLightTool.h"
#include "SxShading.h"

#include "app/GenericAppComponent.h"
#include "app/GenericAppDocument.h"
#include "foundation/SxSystemRandom.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxColorChipSliders.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxImageButtons.h"
#include "widgets/SxLabelSliders.h"
#include "widgets/SxLayoutComponent.h"
#include "widgets/SxUiImages.h"
#include "widgets/SxWidgetRoutines.h"

#include <cmath>

namespace
{
    // Scales the horizon to pass through the corners: azimuth 0.125 at elevation 0 gives 1.4142 *
    // 0.7071 = 1 half-width and 1 half-height from the centre.
    constexpr float root2 = 1.4142133f;
    constexpr int bulbWidth = 110, bulbHeight = 116;

    // The bulb pictures every light tool shares. A tool with large bulbs switches them to the
    // large set for all tools; the large set is decoded once, not on every paint.
    struct BulbPictures
    {
        juce::Image unselected, selected;
        bool large = false;
        bool loaded = false;

        void use(bool wantLarge)
        {
            // Once the large set is loaded, a request for the small one returns here too, so the
            // switch to large is one-way.
            if (loaded && (large || ! wantLarge))
                return;
            const juce::String prefix = wantLarge ? "tool_M_light-bulb" : "tool_light-bulb";
            unselected = getUiJuceImage(prefix);
            selected = getUiJuceImage(prefix + "_active");
            large = wantLarge;
            // A bundle without the pictures is asked again next time.
            loaded = unselected.isValid() && selected.isValid();
        }
    };

    BulbPictures& bulbPictures()
    {
        static BulbPictures pictures;
        return pictures;
    }

    bool holds(const SxRectF& r, const PathPoint& p) noexcept
    {
        // All four edges count as inside. An icon centred on x = 100 spans 89 to 110, which is 22
        // whole pixels, the size it is drawn at.
        return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
    }

    float distance(const PathPoint& a, const PathPoint& b) noexcept { return std::hypot(a.x - b.x, a.y - b.y); }

    PathPoint eventPoint(const juce::MouseEvent& event)
    {
        return { event.position.x, event.position.y, 1.0f };
    }

    juce::Rectangle<int> bulbArea(const PathPoint& at)
    {
        // The offsets are half of bulbWidth and bulbHeight, so the picture is centred on the
        // point; the casts drop the fraction.
        return { (int) (at.x - 55.0f), (int) (at.y - 58.0f), bulbWidth, bulbHeight };
    }

    // Displayed image rectangle: centre and whole-number size.
    struct ImageFrame
    {
        float cx = 0.0f, cy = 0.0f;
        int w = 0, h = 0;
    };

    ImageFrame frameOf(const SxRectF& r)
    {
        // The right and bottom edges are taken as the last pixel, hence the + 1: left 0 and right
        // 99 give a width of 100 and a centre of 49.5.
        return { (r.left + r.right) / 2.0f, (r.top + r.bottom) / 2.0f, (int) (r.right - r.left + 1.0f),
                 (int) (r.bottom - r.top + 1.0f) };
    }

    // Tooltips of the control rows, in two wordings that buildLightControls chooses between.
    struct RowTexts
    {
        const char *lightSlider, *lightChip, *shadowSlider, *shadowChip, *height, *softness;
    };

    const RowTexts fullWidthTexts { "The overall strength of the light. Moving the slider right will show more details "
                                    "and left will show less details.",
                                    "Changes light temperature and colorcast.", "Adjusts the shadow darkness.",
                                    "Change shadow color.", "Increases the distance of the shadow off the paper.",
                                    "Softens the edge of the shadow making it translucent." };
    const RowTexts compactTexts { "The overall strength of the light. Moving the slider right will show more details "
                                  "and left will show less details.",
                                  "Change light color.", "Controls the overall strength of the shadow.",
                                  "Change shadow color.", "Change how high the shadow is.",
                                  "Change the softness of the shadow." };
}

SxLightTool::SxLightTool(const juce::String& name, const juce::Image& normal, const juce::Image& over,
                         const juce::Image& down, SxLightToolCallback* owner, SxShading* model)
    : SxTool(name, normal, over, down), shading(model), lightCallback(owner)
{
}

SxLightTool::~SxLightTool()
{
    // Closing first takes an owned panel out of the box, so the panel can then be deleted here
    // while the box goes later. An embedded panel is left to its owner.
    closeEditor();
    if (! embeddedControls)
        forgetOwnedContainer();
    // Drops the pointers only; the array does not own the rows.
    controls.clear();
    if (resetButton != nullptr)
        resetButton->removeListener(this);
    deleteAllChildren();
}

std::vector<std::unique_ptr<SxLight>>& SxLightTool::lights() const
{
    // The assert is gone in release builds, so callers must make sure a model is set before they
    // ask for the list.
    jassert(shading != nullptr);
    return shading->lights;
}

size_t SxLightTool::pointersDown() const
{
    // Without a view this is 0. The mouse-up handler reads 0 as the last pointer having lifted, so
    // the count must already leave out the pointer being released.
    return getView() != nullptr ? getView()->getActiveMouseEvents().size() : 0;
}

void SxLightTool::notifyChanged(SxLight* light)
{
    // The owner is optional, and the light passed on may be null when none is selected.
    if (lightCallback != nullptr)
        lightCallback->lightChanged(light);
}

void SxLightTool::notifySelected(SxLight* light)
{
    if (lightCallback != nullptr)
        lightCallback->lightSelected(light);
}

void SxLightTool::selectOnly(SxLight* light)
{
    // Leaves at most one light selected; null, or a light outside the list, clears the selection.
    for (auto& each : lights())
        each->selected = each.get() == light;
}

//==============================================================================
void SxLightTool::addResetButton(juce::Component& container)
{
    // buttonClicked and controlChanged recognise the button by this name, so the three strings
    // must stay equal.
    auto* button = new SxImageButton("resetLightButton");
    const juce::Image normal = getUiJuceImage("tool_reset"), down = getUiJuceImage("tool_reset-hover");
    button->setImages(false, true, true, normal, 0.9f, {}, normal, 1.0f, {}, down, 1.0f, {});
    container.addAndMakeVisible(button, 0);
    setBoundsExpression(*button, "0, 3, left + 38, top + 21");
    button->addListener(this);
    resetButton = button;
}

SxLight* SxLightTool::getSelectedLight()
{
    // The first selected light in list order, or null when there is none.
    for (auto& light : lights())
        if (light->selected)
            return light.get();
    return nullptr;
}

void SxLightTool::duplicateSelectedLight()
{
    const SxLight* original = getSelectedLight();
    if (original == nullptr)
        return;
    // The list holds each light at one address for its life, so an open editor bound to the
    // original stays valid while the list grows.
    auto copy = std::make_unique<SxLight>(*original);
    copy->selected = false;
    // Shifts the copy a little from the original: a draw of 0.5 adds 0.0225, which is about 8
    // degrees of azimuth and, on the next line, 2 degrees of elevation.
    copy->lightDirection.azimuth += systemRandomFloat() * 0.05f - 0.0025f;
    copy->lightDirection.elevation += systemRandomFloat() * 0.05f - 0.0025f;
    // Taken before the move below empties copy; the light itself keeps its address.
    SxLight* added = copy.get();
    lights().push_back(std::move(copy));
    // Has to follow push_back, because selectOnly only reaches lights that are in the list.
    selectOnly(added);
    repaintView();
    notifyChanged(added);
    notifySelected(added);
}

void SxLightTool::deleteSelectedLight()
{
    // Does nothing without a selection or when a single light is left, so deleting never empties
    // the list.
    SxLight* doomed = getSelectedLight();
    auto& list = lights();
    if (doomed == nullptr || list.size() < 2)
        return;
    // Keeps the light alive to the end of the method, since sliders may still point at its fields
    // until the rows are rebuilt.
    std::unique_ptr<SxLight> removed;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == doomed)
        {
            // Only an empty slot is erased. The loop must stop right after, as erase invalidates
            // the iterator.
            removed = std::move(*it);
            list.erase(it);
            break;
        }
    // Read after the erase: if the first light was the one removed, its successor is now in front
    // and takes the selection.
    SxLight* first = list.front().get();
    selectOnly(first);
    // The controls may be bound to the removed light: rebind them before it goes.
    if (controlContainer != nullptr && boundLight == doomed)
        buildLightControls(first);
    if (editedLight == doomed)
        editedLight = first;
    repaintView();
    notifyChanged(first);
    notifySelected(first);
}

void SxLightTool::setShading(SxShading* model)
{
    // The model is not owned. With null, nothing is painted and single-pointer presses are
    // ignored.
    shading = model;
}

void SxLightTool::setControlContainer(SxLayoutComponent* container)
{
    // The old editor and panel must go while embeddedControls still describes them; with the flag
    // already set, an owned panel would be taken for the owner's and left behind.
    closeEditor();
    if (! embeddedControls)
        forgetOwnedContainer();
    controlContainer = container;
    embeddedControls = true;
}

void SxLightTool::updateControls()
{
    // Only rows that implement SxUpdateComponent can be refreshed, hence the cast.
    for (auto* control : controls)
        if (auto* bound = dynamic_cast<SxUpdateComponent*>(control))
            bound->update();
}

void SxLightTool::resetLights()
{
    // The old lights live until the controls are bound to the new one.
    auto old = std::move(lights());
    // A moved-from vector is valid but its content is unspecified, so it is emptied explicitly.
    lights().clear();
    lights().push_back(std::make_unique<SxLight>(makeStandardLight()));
    // Works without a panel too, and then only moves editedLight and boundLight off the old
    // lights. The owner is told by the caller, controlChanged.
    buildLightControls(lights().front().get());
}

//==============================================================================
SxRectF SxLightTool::getIconRect(const PathPoint& bulb, int iconNumber) const
{
    // With the edit icon shown, it takes the place at the left and delete moves above the bulb.
    // Example: for a bulb at (100, 100) the duplicate icon is centred on (125, 88) and spans 114
    // to 135 by 77 to 98.
    PathPoint c = bulb;
    if (iconNumber == deleteIconRect)
        c = showEditIcon ? PathPoint(bulb.x, bulb.y - 28.0f) : PathPoint(bulb.x - 25.0f, bulb.y - 12.0f);
    else if (iconNumber == editIconRect)
        c = PathPoint(bulb.x - 25.0f, bulb.y - 12.0f);
    else if (iconNumber == duplicateIconRect)
        c = PathPoint(bulb.x + 25.0f, bulb.y - 12.0f);
    return { c.x - 11.0f, c.y - 11.0f, c.x + 10.0f, c.y + 10.0f };
}

bool SxLightTool::isLightEditable(const SxLight* light) const
{
    return light != nullptr && light->selected && ! lightsLocked;
}

PathPoint SxLightTool::getLightScreenPosition(const SxLight& light) const
{
    // Azimuth gives the angle round the centre, and the cosine of the elevation pulls the bulb
    // inwards. Example: azimuth 0 and elevation 0.5 give fx = 1.4142 * 0.7071 = 1 and fy = 0, the
    // middle of the right edge. The stored elevation is used as it is, without the two modifiers.
    const double a = 2.0 * M_PI * light.lightDirection.azimuth;
    const double e = light.lightDirection.elevation * M_PI / 2.0;
    // The product can pass root2 only by rounding; the limit removes that excess.
    const float fx = juce::jlimit(-root2, root2, (float) (root2 * std::cos(a) * std::cos(e)));
    const float fy = juce::jlimit(-root2, root2, (float) (root2 * std::sin(a) * std::cos(e)));
    const auto* canvas = getView();
    if (canvas == nullptr)
        return {};
    const ImageFrame f = frameOf(canvas->getDisplayedImageRect());
    return { f.cx + 0.5f * (float) f.w * fx, f.cy + 0.5f * (float) f.h * fy, 1.0f };
}

void SxLightTool::setLightFromScreenPosition(SxLight& light, const PathPoint& point) const
{
    const auto* canvas = getView();
    if (canvas == nullptr)
        return;
    const ImageFrame f = frameOf(canvas->getDisplayedImageRect());
    // Halving a size under 2 gives 0: such an image has no directions to map.
    if (f.w / 2 == 0 || f.h / 2 == 0)
        return;
    // The inverse of getLightScreenPosition, in units where the horizon has radius 1. Example: in
    // a 200 by 100 image centred on (100, 50), the point (200, 50) gives fx = 0.7071 and fy = 0,
    // hence elevation 0.5 and azimuth 0.
    const double fx = (point.x - f.cx) / (double) (f.w / 2) / root2;
    const double fy = (point.y - f.cy) / (double) (f.h / 2) / root2;
    const double r = std::sqrt(fx * fx + fy * fy);
    // Points on or beyond the horizon are held at 0.99999, which keeps acos in its domain and the
    // elevation at about 0.0028 or more. The centre gives 1. The azimuth below comes from atan2,
    // so it lies between -0.5 and 0.5 turns.
    light.lightDirection.elevation = (float) (std::acos(juce::jlimit(0.0, 0.99999, r)) / (M_PI / 2.0));
    // Straight above has no azimuth: the light keeps the one it had.
    if (r > 0.0)
        light.lightDirection.azimuth = (float) (std::atan2(fy / r, fx / r) / (2.0 * M_PI));
}

void SxLightTool::snapFirstLight()
{
    if (lights().empty())
        return;
    SxLight& first = *lights().front();
    // The round trip brings the stored values into the form a drag would leave: an azimuth of 0.75
    // becomes -0.25, and an elevation of 0 becomes about 0.0028.
    setLightFromScreenPosition(first, getLightScreenPosition(first));
}

//==============================================================================
void SxLightTool::setSelected(bool shouldBeSelected)
{
    SxTool::setSelected(shouldBeSelected);
    if (! shouldBeSelected)
        return;
    // Choosing the tool again brings back bulbs that a click on empty canvas had hidden.
    lightsHidden = false;
    notifySelected(lights().empty() ? nullptr : getSelectedLight());
}

std::vector<std::pair<const char*, int>> SxLightTool::shownIcons() const
{
    // Both paintOverlay and iconAt go by this list, so an icon left out here is neither drawn nor
    // pressable. Delete needs two lights, the same limit deleteSelectedLight keeps.
    std::vector<std::pair<const char*, int>> icons;
    if (lightsLocked)
        return icons;
    if (lights().size() >= 2)
        icons.push_back({ "butn_close", deleteIconRect });
    icons.push_back({ "butn_clone", duplicateIconRect });
    if (showEditIcon)
        icons.push_back({ "butn_edit", editIconRect });
    return icons;
}

void SxLightTool::paintOverlay(juce::Graphics& g, const SxRectF&)
{
    if (lightsHidden || shading == nullptr || lights().empty())
        return;
    auto& pictures = bulbPictures();
    pictures.use(largeBulbImages);
    for (auto& light : lights())
    {
        const bool isSelected = light->selected;
        // During a move the bulb follows the pointer, because the light itself changes only on
        // release. The offset keeps the grabbed spot under the pointer.
        const PathPoint at = isSelected && pressAction == moveLight
                                 ? PathPoint(pointerPoint.x + grabOffset.x, pointerPoint.y + grabOffset.y)
                                 : getLightScreenPosition(*light);
        const juce::Image& bulb = isSelected ? pictures.selected : pictures.unselected;
        g.setOpacity(isSelected ? 0.85f : 1.0f);
        if (bulb.isValid())
            g.drawImage(bulb, bulbArea(at).toFloat());
        g.setOpacity(1.0f);
        if (! isSelected)
            continue;
        juce::Graphics::ScopedSaveState saved(g);
        g.setOpacity(1.0f);
        for (const auto& [name, number] : shownIcons())
        {
            const juce::Image icon = getUiJuceImage(name);
            const SxRectF r = getIconRect(at, number);
            if (icon.isValid())
                g.drawImage(icon, { r.left, r.top, 22.0f, 22.0f });
        }
    }
}

//==============================================================================
int SxLightTool::iconAt(const PathPoint& bulb, const PathPoint& press) const
{
    // The two enums number differently, so the rectangle number must be translated: deleteIconRect
    // equals noAction and editIconRect equals moveLight in value.
    for (const auto& [name, number] : shownIcons())
        if (holds(getIconRect(bulb, number), press))
            return number == deleteIconRect ? deleteIcon : number == duplicateIconRect ? duplicateIcon : editIcon;
    return noAction;
}

void SxLightTool::viewMouseDown(const juce::MouseEvent& event)
{
    const size_t down = pointersDown();
    if (down == 2)
    {
        // Stays set until every pointer is up, so the finger left over from a two-finger gesture
        // cannot drag or click a light.
        gestureActive = true;
        SxTool::viewMouseDown(event);
        return;
    }
    if (down != 1 || gestureActive || shading == nullptr)
        return;
    pressAction = noAction;
    // Remembered so that the release opens the editor only if the selected light is still the one
    // from the press.
    editedLight = getSelectedLight();
    if (lights().empty())
        return;
    pressPoint = pointerPoint = eventPoint(event);
    // The selected light is tried first, so its icons and bulb win over other bulbs lying under
    // them.
    for (auto& light : lights())
    {
        if (! light->selected)
            continue;
        const PathPoint m = getLightScreenPosition(*light);
        // Icons come before the bulb because they reach into its grab circle: the near corner of
        // the duplicate icon is 14 right and 2 up, about 14 from the centre and well within
        // grabReach.
        pressAction = iconAt(m, pressPoint);
        if (pressAction == noAction && distance(m, pressPoint) < grabReach)
        {
            // From the pointer to the bulb's centre. Added back while painting and on release, it
            // stops the bulb jumping to the pointer.
            grabOffset = { m.x - pressPoint.x, m.y - pressPoint.y };
            pressAction = moveLight;
        }
        if (pressAction != noAction)
            break;
    }
    // Nothing of the selected light was hit: the first other bulb in list order within reach is
    // selected and told to the owner at once, and the same press can go on to drag it.
    if (pressAction == noAction)
        for (auto& light : lights())
        {
            const PathPoint m = getLightScreenPosition(*light);
            if (distance(m, pressPoint) < grabReach)
            {
                grabOffset = { m.x - pressPoint.x, m.y - pressPoint.y };
                pressAction = moveLight;
                selectOnly(light.get());
                notifySelected(light.get());
                break;
            }
        }
    repaintView();
}

void SxLightTool::viewMouseDrag(const juce::MouseEvent& event)
{
    if (pointersDown() == 2)
    {
        SxTool::viewMouseDrag(event);
        return;
    }
    if (pointersDown() != 1 || gestureActive || shading == nullptr || lights().empty() || pressAction != moveLight)
        return;
    // Only the drawn position moves here; the light and the owner hear nothing until the release.
    const PathPoint previous = pointerPoint;
    pointerPoint = eventPoint(event);
    // Repaints just the surroundings of the old and new pointer positions, not the whole canvas.
    if (auto* canvas = getView())
        canvas->repaint(bulbArea(previous).expanded(10).getUnion(bulbArea(pointerPoint)));
}

void SxLightTool::viewMouseUp(const juce::MouseEvent& event)
{
    const size_t down = pointersDown();
    // One of two pointers has lifted, so this still belongs to the gesture the base class handles.
    if (down == 1)
    {
        SxTool::viewMouseUp(event);
        return;
    }
    if (down == 0 && ! gestureActive && shading != nullptr)
    {
        // Cleared before acting, so that paints from here on place the bulb by the stored light
        // and no longer by the pointer.
        const int action = pressAction;
        pressAction = noAction;
        // A click that hit neither bulb nor icon shows or hides all the bulbs.
        if (action == noAction)
            lightsHidden = ! lightsHidden;
        else if (action == moveLight)
        {
            const PathPoint release = eventPoint(event);
            SxLight* light = getSelectedLight();
            // Measured straight from press to release. From (40, 40) to (43, 44) is exactly 5 and
            // moves the light; anything shorter leaves it as it was and the owner is not told of a
            // change.
            if (light != nullptr && distance(release, pressPoint) >= moveThreshold)
            {
                setLightFromScreenPosition(*light, { release.x + grabOffset.x, release.y + grabOffset.y });
                notifyChanged(light);
            }
        }
        else if (action == deleteIcon)
            deleteSelectedLight();
        else if (action == duplicateIcon)
            duplicateSelectedLight();
        else if (action == editIcon && editedLight != nullptr && editedLight == getSelectedLight())
            showLightEditor(editedLight);
        repaintView();
    }
    // Cleared after the test above, which still needs the flag to ignore the last release of a
    // gesture.
    if (down == 0)
        gestureActive = false;
}

//==============================================================================
void SxLightTool::addRow(juce::Component* row, juce::Component* pairedWith)
{
    // Needs a panel. Each row is also listed in controls, which is how updateControls finds it.
    controls.add(row);
    if (pairedWith != nullptr)
    {
        controls.add(pairedWith);
        controlContainer->addControlPair(row, pairedWith, false);
    }
    else
        controlContainer->addFullWidthControl(row, false);
}

void SxLightTool::buildLightControls(SxLight* light)
{
    // Noted even without a panel, so both pointers always name the light last asked for, or null.
    editedLight = boundLight = light;
    if (controlContainer == nullptr)
        return;
    // The pointers go before the panel's content is reset, so updateControls cannot reach a row of
    // the previous light. A null light then leaves the panel without rows.
    controls.clear();
    controlContainer->resetContent(embeddedControls ? 5 : -5, embeddedControls ? 5 : 0);
    if (light == nullptr)
        return;

    // Call-out rows always take the full width. An embedded panel needs a height of 400 for four
    // single rows; below that they are set as two pairs.
    const bool fullWidth = ! embeddedControls || controlContainer->getHeight() >= 400;
    const RowTexts& texts = embeddedControls && fullWidth ? fullWidthTexts : compactTexts;
    // The row is given the addresses of the light's own fields, so the light has to outlive it.
    // The tool listens both to the slider and to the row itself.
    auto chipRow = [this](const char* name, const char* caption, PackedColor* colour, float* value,
                                 const char* sliderTip, const char* chipTip) {
        auto* row = new SxColorChipSelectionSlider(name, nullptr, caption, colour, false);
        row->setValuePointer(value);
        row->addSliderListener(this);
        row->listener = this;
        row->getSlider().setTooltip(sliderTip);
        row->getChip().setTooltip(chipTip);
        return row;
    };
    // Whole steps from 0, up to 15 for the height and 25 for the softness; the range is set before
    // the value is bound.
    auto stepRow = [this](const char* name, const char* caption, float* value, double maximum, const char* tip) {
        auto* row = new SxLabelSlider(name, nullptr, caption);
        row->getSlider().setRange(0.0, maximum, 1.0);
        row->setValuePointer(value);
        row->addSliderListener(this);
        row->getSlider().setTooltip(tip);
        return row;
    };
    auto* lightRow = chipRow("lightColorSlider", "Light Strength", &light->lightColor, &light->lightStrength,
                             texts.lightSlider, texts.lightChip);
    auto* shadowRow = chipRow("shadowColorStrengthSlider", "Shadow Strength", &light->shadowColor,
                              &light->shadowStrength, texts.shadowSlider, texts.shadowChip);
    auto* heightRow = stepRow("shadowHeightSlider", "Shadow Height", &light->shadowHeight, 15.0, texts.height);
    auto* softnessRow = stepRow("shadowRadiusSlider", "Shadow Softness", &light->shadowRadius, 25.0, texts.softness);

    // An embedded panel gets all four rows; the show options apply to the call-out box alone.
    if (embeddedControls)
    {
        addRow(lightRow, fullWidth ? nullptr : shadowRow);
        if (fullWidth)
            addRow(shadowRow, nullptr);
        addRow(heightRow, fullWidth ? nullptr : softnessRow);
        if (fullWidth)
            addRow(softnessRow, nullptr);
    }
    else
    {
        // Rows the options leave out are never shown: drop them here.
        std::unique_ptr<juce::Component> unusedLight(showLightControls ? nullptr : lightRow);
        std::unique_ptr<juce::Component> unusedShadow(showShadowControls ? nullptr : shadowRow);
        std::unique_ptr<juce::Component> unusedHeight(showShadowControls ? nullptr : heightRow);
        // Softness needs both its own option and the shadow controls.
        std::unique_ptr<juce::Component> unusedSoftness(showShadowControls && showShadowSoftness ? nullptr : softnessRow);
        // A row in use has a null holder, which never equals a row, so it is added. The others are
        // deleted when the holders leave this block.
        for (juce::Component* row : std::initializer_list<juce::Component*> { lightRow, shadowRow, heightRow, softnessRow })
            if (row != unusedLight.get() && row != unusedShadow.get() && row != unusedHeight.get()
                && row != unusedSoftness.get())
                addRow(row, nullptr);
    }
    controlContainer->relayout();
    updateControls();
}

void SxLightTool::forgetOwnedContainer()
{
    // Only for a panel the tool created, so callers check embeddedControls first. Deleting null
    // does nothing.
    delete controlContainer;
    controlContainer = nullptr;
    controls.clear();
}

void SxLightTool::showLightEditor(SxLight* light)
{
    auto* main = getGenericAppComponent();
    auto* canvas = getView();
    if (light == nullptr || main == nullptr || canvas == nullptr)
        return;
    // Must come before the panel is released, as it takes the panel out of the old box. An
    // embedded panel is merely let go, and the owner has to set it again to embed the controls
    // once more.
    closeEditor();
    if (embeddedControls)
        controlContainer = nullptr;
    else
        forgetOwnedContainer();
    // Set before buildLightControls, which reads it to choose the layout and the rows.
    embeddedControls = false;

    const PathPoint bulb = getLightScreenPosition(*light);
    // A point 25 below the bulb's centre, converted to the main component's coordinates, where the
    // box is placed.
    const auto anchor = main->getLocalPoint(canvas, juce::Point<int>((int) bulb.x, (int) (bulb.y + 25.0f)));
    // Tested in this order, so leaving out the light row gives 135 whatever the other options say,
    // and a light row alone gives 65.
    const int height = ! showLightControls ? 135 : ! showShadowControls ? 65 : ! showShadowSoftness ? 125 : 165;
    controlContainer = new SxLayoutComponent(false, false);
    controlContainer->setSize(250, height);
    buildLightControls(light);

    // Below the bulb if the panel fits, else above. With an anchor at 500 and a height of 165, 675
    // fits a main height of 700 and y is 510; in a height of 600 it does not, and y is 440.
    const int y = (int) (anchor.y + 10) + height < main->getHeight() ? anchor.y + 10 : anchor.y - 60;
    auto* box = new SxCallOutBox(*controlContainer, { anchor.x, y, 5, 5 }, main, false);
    box->fillOpacity = 0.75f;
    // Brings a dismissal by the user to controlChanged, which then releases the panel.
    box->closeListener = this;
    box->setName("LightEditCalloutBox");
    editorCallOutBox = box;
    main->showModalPanel(box, false);
}

void SxLightTool::closeEditor()
{
    // The member is cleared before anything else runs, so a nested call finds no box and returns.
    auto* box = editorCallOutBox.getComponent();
    editorCallOutBox = nullptr;
    if (box == nullptr)
        return;
    // Detached first, or the dismissal below would come back through controlChanged.
    box->closeListener = nullptr;
    if (! box->isDismissed())
        box->dismiss();
    // The panel must not stay a child of a box about to be deleted; what becomes of it is up to
    // the caller.
    if (controlContainer != nullptr && ! embeddedControls)
        box->removeChildComponent(controlContainer);
    // The box may be inside its own event handling: it goes from the message loop.
    deleteAsynchronously(box);
}

//==============================================================================
void SxLightTool::controlChanged(juce::Component* component)
{
    if (component != nullptr && component == editorCallOutBox.getComponent())
    {
        // The dismissal may come from a key or press inside the rows: they go from the
        // message loop too.
        closeEditor();
        // closeEditor has only detached the panel, and forgetOwnedContainer would delete it on the
        // spot, hence the deferred deletion here. No light has changed, so the owner is not told.
        if (! embeddedControls)
            deleteAsynchronously(controlContainer);
        controlContainer = nullptr;
        controls.clear();
        return;
    }
    if (component != nullptr && component->getName() == "resetLightButton")
        resetLights();
    // After a reset this is the new standard light, which starts out selected.
    notifyChanged(getSelectedLight());
}

void SxLightTool::buttonClicked(juce::Button* button)
{
    if (button != nullptr && button->getName() == "resetLightButton")
    {
        controlChanged(button);
        return;
    }
    SxTool::buttonClicked(button);
    // A click on the tool's own button changes no light, so the owner is told only about other
    // buttons.
    if (button != this)
        notifyChanged(getSelectedLight());
}

void SxLightTool::sliderValueChanged(juce::Slider*)
{
    // Whichever slider moved, the owner is given the selected light.
    notifyChanged(getSelectedLight());
}
