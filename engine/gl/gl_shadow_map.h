#pragma once
// The sun's shadow map: a depth texture seen from the sun, fitted around the
// camera's view out to the shadow distance. The fit keeps its size fixed and
// moves in whole texels, so shadow edges stay put while the camera moves.

#include <glm/mat4x4.hpp>

#include "engine/render/render_backend.h"

namespace engine {

class GlShadowMap {
  public:
    GlShadowMap() = default;
    ~GlShadowMap();
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;

    // The sun's view-projection for a frame: it covers the part of the view
    // within lighting.shadow_distance of the camera, for a map of `size`
    // texels per side.
    static glm::mat4 fit(const FrameView& view, int size);

    // (Re)makes the depth texture when the size changes; 0 frees it. False
    // when GL refuses (then there are no shadows). Smooth: each lookup
    // blends a 2x2 comparison.
    bool ensure(int size, bool smooth);
    int size() const { return size_; }
    // Binds the map's framebuffer with its viewport, cleared to far.
    void begin() const;
    unsigned texture() const { return texture_; }

  private:
    void release();
    void set_filter(bool smooth);

    int size_ = 0;
    int refused_size_ = 0;  // a size GL refused, not tried again every frame
    unsigned fbo_ = 0;
    unsigned texture_ = 0;
    bool smooth_ = false;
};

}  // namespace engine
