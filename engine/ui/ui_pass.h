#pragma once
// The UI part of a frame: every enabled root canvas on an active object, in
// sort order (ties in creation order), draws its tree depth first, parents
// before children; per object its images and texts in component order, each
// at the object's rectangle (an object without a RectTransform uses its
// parent's).

namespace engine {

class RenderBackend;
class World;

void submit_canvases(const World& world, RenderBackend& backend);

}  // namespace engine
