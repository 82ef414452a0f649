#pragma once
// What stands on the ground where a car may drive, seen from above: a grid of
// cells over an area, each with its distance to the nearest obstacle, so a
// planner asks in one lookup roughly how much room a point of a car has, and
// the obstacles themselves, filed by where they stand, for the exact room
// round a car's footprint where it is tight. Obstacles are rectangles on the
// ground (a box standing upright); the world's static, solid box colliders at
// car height make one. Outside the area is all obstacle.

#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {
class World;
}

namespace vehicle {

// A rectangle on the ground: its centre, its half extents along its own axes,
// turned by `heading` (radians, 0 along +z, growing towards +x).
struct GroundBox {
    glm::vec2 centre{0};
    glm::vec2 half{0};
    float heading = 0;

    // Its own x and z on the ground.
    glm::vec2 across() const;
    glm::vec2 along() const;
    // Metres from `p` to the box (0 inside it).
    float distance_to(glm::vec2 p) const;
};

class ObstacleField {
  public:
    // The area from `low` to `high` (x, z), in cells of `cell` metres.
    ObstacleField(glm::vec2 low, glm::vec2 high, float cell);

    // A rectangle of half extents `half` along its own axes, turned by
    // `heading` (radians, 0 along +z, growing towards +x).
    void add_box(glm::vec2 centre, glm::vec2 half, float heading);
    // Works out the distances; call after the last add_box.
    void build();

    // Metres from `p` to the nearest obstacle: 0 in one or outside the area.
    // Read from the cells, so out by up to about a cell.
    float clearance(glm::vec2 p) const;
    // Metres between the rectangle `footprint` and the nearest obstacle or
    // the area's edge, exactly: 0 where they meet, `enough` when there is at
    // least that much.
    float room_round(const GroundBox& footprint, float enough) const;

    float cell() const { return cell_; }
    glm::vec2 low() const { return low_; }
    glm::ivec2 cells() const { return {width_, height_}; }
    bool blocked(int x, int z) const;
    // The centre of cell (x, z).
    glm::vec2 centre_of(int x, int z) const;
    // The cell that holds `p`, which may be outside the grid.
    glm::ivec2 cell_of(glm::vec2 p) const;

    // The solid, static, enabled box colliders of `world` whose boxes reach
    // between `ground_y` + 0.12 and `ground_y` + 1.6 (what a car's body would
    // meet; the road, kerb-high lines and branches above do not count), over
    // the area, and the `extra` rectangles a car is to keep out of.
    static ObstacleField from_world(const engine::World& world, glm::vec2 low, glm::vec2 high,
                                    float ground_y, float cell,
                                    std::span<const GroundBox> extra = {});

  private:
    // The buckets (squares of kBucket metres) that the area from `low` to
    // `high` reaches, clamped to the field's.
    glm::ivec2 bucket_of(glm::vec2 p) const;

    glm::vec2 low_;
    float cell_;
    int width_;
    int height_;
    std::vector<uint8_t> blocked_;
    std::vector<float> distance_;  // metres, per cell
    std::vector<GroundBox> boxes_;
    // Per bucket, the boxes that reach into it.
    int bucket_columns_;
    int bucket_rows_;
    std::vector<std::vector<uint32_t>> buckets_;
    // Which boxes a query of room_round has looked at already.
    mutable std::vector<uint32_t> seen_;
    mutable uint32_t query_ = 0;
};

}  // namespace vehicle
