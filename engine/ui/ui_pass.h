#pragma once
// The UI part of a frame: every enabled screen-space root canvas on an active
// object, in sort order (ties in creation order), draws its tree depth first,
// parents before children; per object its images and texts in component
// order, each at the object's rectangle (an object without a RectTransform
// uses its parent's). A button's target graphic is drawn in the button's tint;
// text sizes scale with the canvas, as the rectangles do. World-space canvases
// draw the same way in their own pixels, as part of the 3D view.

#include <functional>

namespace engine {

class GameObject;
class RenderBackend;
class Text;
class World;
struct Rect;
struct UiTextDraw;

// Called for every object the UI pass draws, in drawing order, with the
// object's rectangle in screen pixels.
using UiObjectVisitor = std::function<void(const GameObject& object, const Rect& rect)>;

// The walk the screen's drawing follows. The pointer walks it too, so whatever
// shows on top is what takes a click; world-space canvases are not in it.
void walk_canvases(const World& world, const UiObjectVisitor& visit);

void submit_canvases(const World& world, RenderBackend& backend);

// The draw of `text` on `object` at `rect` (screen pixels) as the pass makes
// it, its sizes scaled with the object's canvas.
UiTextDraw scaled_text(const Text& text, const GameObject& object, const Rect& rect);

// Every enabled world-space root canvas on an active object, in creation
// order, between begin_world_canvas and end_world_canvas, its draws in its own
// pixels. They belong to the 3D view: submit them only with a camera.
void submit_world_canvases(const World& world, RenderBackend& backend);

}  // namespace engine
