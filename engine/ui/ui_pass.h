#pragma once
// The UI part of a frame: every enabled root canvas on an active object, in
// sort order (ties in creation order), draws its tree depth first, parents
// before children; per object its images and texts in component order, each
// at the object's rectangle (an object without a RectTransform uses its
// parent's). A button's target graphic is drawn in the button's tint; text
// sizes scale with the canvas, as the rectangles do.

#include <functional>

namespace engine {

class GameObject;
class RenderBackend;
class World;
struct Rect;

// Called for every object the UI pass draws, in drawing order, with the
// object's rectangle in screen pixels.
using UiObjectVisitor = std::function<void(const GameObject& object, const Rect& rect)>;

// The walk the drawing follows. The pointer walks it too, so whatever shows on
// top is what takes a click.
void walk_canvases(const World& world, const UiObjectVisitor& visit);

void submit_canvases(const World& world, RenderBackend& backend);

}  // namespace engine
