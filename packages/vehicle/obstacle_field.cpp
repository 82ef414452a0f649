/*
 * Marks rotated rectangles in a grid of cells and files the same rectangles in coarse buckets, so
 * that room can be asked for cheaply or exactly. add_box feeds both stores; build then turns the
 * blocked cells into distances with two passes of distance_1d, and clearance reads those, so it
 * returns 0 until build has run. room_round does not read the cells but measures the boxes
 * themselves. It writes seen_ and query_ although it is const, so calls on one field must not run
 * at the same time. from_world runs the whole sequence for a world's colliders.
 */
#include "packages/vehicle/obstacle_field.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"

namespace vehicle {

namespace {

constexpr float kLowestObstacle = 0.12f;  // above the ground: a kerb-high line is driven over
constexpr float kHighestObstacle = 1.6f;  // above the ground: a branch or a sign board is not met
constexpr float kInfinite = std::numeric_limits<float>::max();
// The obstacles are filed in squares of this many metres.
constexpr float kBucket = 4;

// The squared distance transform of one row or column (Felzenszwalb and
// Huttenlocher): f holds 0 at obstacles and "infinite" elsewhere on entry,
// the squared distance in cells to the nearest obstacle on return.
void distance_1d(std::vector<float>& f, std::vector<float>& d, std::vector<int>& v,
                 std::vector<float>& z) {
    // Each cell p raises a parabola (q - p)^2 + f[p], and the lowest one at q gives the answer. v
    // lists the cells whose parabolas are lowest somewhere, left to right; v[k] rules from z[k] to
    // z[k + 1], so z needs n + 1 entries.
    const int n = static_cast<int>(f.size());
    int k = 0;
    v[0] = 0;
    z[0] = -kInfinite;
    z[1] = kInfinite;
    for (int q = 1; q < n; ++q) {
        float s = 0;
        for (;;) {
            const int p = v[static_cast<size_t>(k)];
            // Where the parabolas of p and q cross; to the right of s, q's is lower. With f of 0,
            // 1e12, 1e12, 0, cells 0 and 3 cross at 9 / 6 = 1.5, so d becomes 0, 1, 1, 0.
            s = ((f[static_cast<size_t>(q)] + float(q) * float(q)) -
                 (f[static_cast<size_t>(p)] + float(p) * float(p))) /
                (2.0f * float(q - p));
            // A crossing at or before the start of p's stretch means p is lowest nowhere, so it is
            // dropped and q is tried against the one before.
            if (s > z[static_cast<size_t>(k)] || k == 0) break;
            --k;
        }
        if (s <= z[static_cast<size_t>(k)]) {
            v[0] = q;
            z[0] = -kInfinite;
            z[1] = kInfinite;
            k = 0;
            continue;
        }
        ++k;
        v[static_cast<size_t>(k)] = q;
        z[static_cast<size_t>(k)] = s;
        z[static_cast<size_t>(k) + 1] = kInfinite;
    }
    // k only moves forward as q rises; the kInfinite after the last stretch ends the walk.
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[static_cast<size_t>(k) + 1] < float(q)) ++k;
        const int p = v[static_cast<size_t>(k)];
        // Written to d because later cells still read f.
        d[static_cast<size_t>(q)] = float(q - p) * float(q - p) + f[static_cast<size_t>(p)];
    }
}

// The box's corners.
std::array<glm::vec2, 4> corners_of(const GroundBox& box) {
    const glm::vec2 x = box.across() * box.half.x;
    const glm::vec2 z = box.along() * box.half.y;
    return {box.centre + x + z, box.centre + x - z, box.centre - x - z, box.centre - x + z};
}

// How far the box reaches either way of its centre along `axis`.
float reach_along(const GroundBox& box, glm::vec2 axis) {
    // `axis` must have unit length for the result to be in metres.
    return std::abs(glm::dot(box.across(), axis)) * box.half.x +
           std::abs(glm::dot(box.along(), axis)) * box.half.y;
}

// Two boxes overlap unless one of their four axes parts them.
bool overlap(const GroundBox& a, const GroundBox& b) {
    const glm::vec2 between = b.centre - a.centre;
    // Rectangles that are apart can be parted along one of their own edge directions, so these
    // four settle it. The comparison is strict: boxes that just touch count as overlapping.
    for (const glm::vec2 axis : {a.across(), a.along(), b.across(), b.along()}) {
        if (std::abs(glm::dot(between, axis)) > reach_along(a, axis) + reach_along(b, axis))
            return false;
    }
    return true;
}

// Metres between two boxes (0 where they meet): apart, the nearest points
// are a corner of one and the outline of the other.
float distance_between(const GroundBox& a, const std::array<glm::vec2, 4>& a_corners,
                       const GroundBox& b) {
    // Tested first because two crossing bars overlap with no corner inside the other, and the
    // corner distances below would then come out above 0.
    if (overlap(a, b)) return 0;
    float least = kInfinite;
    for (const glm::vec2 c : a_corners) least = std::min(least, b.distance_to(c));
    for (const glm::vec2 c : corners_of(b)) least = std::min(least, a.distance_to(c));
    return least;
}

}  // namespace

glm::vec2 GroundBox::across() const {
    return {std::cos(heading), -std::sin(heading)};
}

glm::vec2 GroundBox::along() const {
    // A heading of 0 gives (0, 1) and a quarter turn gives (1, 0), where across() gives (1, 0) and
    // (0, -1). Both have unit length, which the projections rely on.
    return {std::sin(heading), std::cos(heading)};
}

float GroundBox::distance_to(glm::vec2 p) const {
    const glm::vec2 d = p - centre;
    // The offset in the box's own axes, folded into one quarter; a negative part lies within the
    // box's extent and counts as 0. With half (1, 2) and an offset of (4, 6), q is (3, 4) and the
    // distance 5.
    const glm::vec2 q = glm::abs(glm::vec2(glm::dot(d, across()), glm::dot(d, along()))) - half;
    return glm::length(glm::max(q, glm::vec2(0)));
}

ObstacleField::ObstacleField(glm::vec2 low, glm::vec2 high, float cell)
    : low_(low),
      cell_(std::max(cell, 0.05f)),
      width_(std::max(1, static_cast<int>(std::ceil((high.x - low.x) / cell_)))),
      height_(std::max(1, static_cast<int>(std::ceil((high.y - low.y) / cell_)))),
      blocked_(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0),
      distance_(blocked_.size(), 0),
      bucket_columns_(std::max(1, static_cast<int>(std::ceil(float(width_) * cell_ / kBucket)))),
      bucket_rows_(std::max(1, static_cast<int>(std::ceil(float(height_) * cell_ / kBucket)))),
      buckets_(static_cast<size_t>(bucket_columns_) * static_cast<size_t>(bucket_rows_)) {}

glm::ivec2 ObstacleField::bucket_of(glm::vec2 p) const {
    // A point outside the area goes to the nearest border bucket. add_box and room_round clamp
    // alike, so a box beyond the edge is still filed where a query can meet it.
    const glm::ivec2 b = glm::ivec2(glm::floor((p - low_) / kBucket));
    return glm::clamp(b, glm::ivec2(0), glm::ivec2(bucket_columns_ - 1, bucket_rows_ - 1));
}

glm::vec2 ObstacleField::centre_of(int x, int z) const {
    return low_ + (glm::vec2(float(x), float(z)) + 0.5f) * cell_;
}

glm::ivec2 ObstacleField::cell_of(glm::vec2 p) const {
    const glm::vec2 c = (p - low_) / cell_;
    // Floor, not truncation: -0.5 must become -1, outside the grid, and not cell 0.
    return {static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y))};
}

bool ObstacleField::blocked(int x, int z) const {
    if (x < 0 || z < 0 || x >= width_ || z >= height_) return true;
    return blocked_[static_cast<size_t>(z) * static_cast<size_t>(width_) +
                    static_cast<size_t>(x)] != 0;
}

void ObstacleField::add_box(glm::vec2 centre, glm::vec2 half, float heading) {
    const GroundBox box{centre, half, heading};
    const glm::vec2 across = box.across();
    const glm::vec2 along = box.along();
    // Half extents of the axis-aligned bounds of the turned box: half (1, 2) at a quarter turn
    // gives (2, 1).
    const glm::vec2 reach = glm::abs(across) * half.x + glm::abs(along) * half.y;
    const glm::ivec2 first = bucket_of(centre - reach);
    const glm::ivec2 last = bucket_of(centre + reach);
    // The box goes into each bucket its bounds touch, so a query may meet it more than once.
    const auto index = static_cast<uint32_t>(boxes_.size());
    boxes_.push_back(box);
    for (int z = first.y; z <= last.y; ++z)
        for (int x = first.x; x <= last.x; ++x)
            buckets_[static_cast<size_t>(z) * static_cast<size_t>(bucket_columns_) +
                     static_cast<size_t>(x)]
                .push_back(index);
    // A box wholly outside the grid leaves `to` below `from`, and no cell is marked.
    const glm::ivec2 from = glm::max(cell_of(centre - reach), glm::ivec2(0));
    const glm::ivec2 to = glm::min(cell_of(centre + reach), glm::ivec2(width_ - 1, height_ - 1));
    for (int z = from.y; z <= to.y; ++z)
        for (int x = from.x; x <= to.x; ++x) {
            const glm::vec2 d = centre_of(x, z) - centre;
            if (std::abs(glm::dot(d, across)) <= half.x && std::abs(glm::dot(d, along)) <= half.y)
                blocked_[static_cast<size_t>(z) * static_cast<size_t>(width_) +
                         static_cast<size_t>(x)] = 1;
        }
}

void ObstacleField::build() {
    const auto w = static_cast<size_t>(width_);
    const auto h = static_cast<size_t>(height_);
    std::vector<float> squared(blocked_.size());
    for (size_t i = 0; i < blocked_.size(); ++i) squared[i] = blocked_[i] ? 0 : 1e12f;
    // Two more for the border cells; z gets another one because distance_1d writes z[k + 1].
    const size_t longest = std::max(w, h) + 2;
    std::vector<float> f, d(longest);
    std::vector<int> v(longest);
    std::vector<float> z(longest + 1);
    // One line of cells (`count` of them, `stride` apart from `first`) at a
    // time; the area's edge is an obstacle: a blocked cell just past each end.
    const auto transform_line = [&](size_t first, size_t count, size_t stride) {
        // With a 0 at both ends each line holds an obstacle, so no 1e12 survives the first pass.
        f.assign(count + 2, 1e12f);
        f.front() = f.back() = 0;
        for (size_t i = 0; i < count; ++i) f[i + 1] = squared[first + i * stride];
        d.resize(f.size());
        distance_1d(f, d, v, z);
        for (size_t i = 0; i < count; ++i) squared[first + i * stride] = d[i + 1];
    };
    // The rows take the columns' results as their f, so all columns must be done first. An
    // obstacle 3 cells off one way and 4 the other gives 9 + 16 = 25, or 5 cells; with 0.5 m
    // cells, (5 - 0.5) * 0.5 = 2.25 m is stored.
    for (size_t x = 0; x < w; ++x) transform_line(x, h, w);
    for (size_t y = 0; y < h; ++y) transform_line(y * w, w, 1);
    // From a cell's centre to the nearest blocked cell's edge, roughly.
    for (size_t i = 0; i < squared.size(); ++i)
        distance_[i] = std::max(0.0f, (std::sqrt(squared[i]) - 0.5f) * cell_);
}

float ObstacleField::clearance(glm::vec2 p) const {
    const glm::ivec2 c = cell_of(p);
    if (c.x < 0 || c.y < 0 || c.x >= width_ || c.y >= height_) return 0;
    return distance_[static_cast<size_t>(c.y) * static_cast<size_t>(width_) +
                     static_cast<size_t>(c.x)];
}

float ObstacleField::room_round(const GroundBox& footprint, float enough) const {
    const std::array<glm::vec2, 4> corners = corners_of(footprint);
    const glm::vec2 high = low_ + glm::vec2(float(width_), float(height_)) * cell_;
    float least = enough;
    // The corners are the footprint's outermost points, so they alone decide the room to the
    // area's edge.
    for (const glm::vec2 c : corners)
        least = std::min(least, std::min({c.x - low_.x, high.x - c.x, c.y - low_.y, high.y - c.y}));
    if (least <= 0) return 0;
    const float radius = glm::length(footprint.half);
    // A box nearer than `least` must reach into this square, so no other buckets are searched.
    const glm::vec2 reach(radius + least);
    const glm::ivec2 first = bucket_of(footprint.centre - reach);
    const glm::ivec2 last = bucket_of(footprint.centre + reach);
    // Stamps of 0 match no query, since query_ is at least 1 when they are compared.
    if (seen_.size() != boxes_.size()) seen_.assign(boxes_.size(), 0);
    // Once the counter wraps, old stamps could match again and hide boxes not yet measured, so all
    // are cleared.
    if (++query_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        query_ = 1;
    }
    for (int z = first.y; z <= last.y; ++z)
        for (int x = first.x; x <= last.x; ++x)
            for (const uint32_t i :
                 buckets_[static_cast<size_t>(z) * static_cast<size_t>(bucket_columns_) +
                          static_cast<size_t>(x)]) {
                if (seen_[i] == query_) continue;
                seen_[i] = query_;
                const GroundBox& box = boxes_[i];
                // Too far for their round reaches to come within `least`.
                if (glm::length(box.centre - footprint.centre) - radius - glm::length(box.half) >=
                    least)
                    continue;
                least = std::min(least, distance_between(footprint, corners, box));
                if (least <= 0) return 0;
            }
    return least;
}

ObstacleField ObstacleField::from_world(const engine::World& world, glm::vec2 low, glm::vec2 high,
                                        float ground_y, float cell,
                                        std::span<const GroundBox> extra) {
    ObstacleField field(low, high, cell);
    for (engine::Component* c : world.components()) {
        auto* box = dynamic_cast<const engine::BoxCollider*>(c);
        if (!box || !box->alive() || box->is_trigger() || !box->is_active_and_enabled() ||
            box->attached_rigidbody())
            continue;
        // Its first three columns are the collider's axes in the world, scale included, so ax, ay
        // and az are half edges.
        const glm::mat4 m = box->transform().local_to_world();
        const glm::vec3 centre = m * glm::vec4(box->center(), 1);
        const glm::vec3 ax = glm::vec3(m[0]) * (box->size().x / 2);
        const glm::vec3 ay = glm::vec3(m[1]) * (box->size().y / 2);
        const glm::vec3 az = glm::vec3(m[2]) * (box->size().z / 2);
        const float reach_y = std::abs(ax.y) + std::abs(ay.y) + std::abs(az.y);
        // With the ground at 0, a box whose top is at 0.1 is skipped, and so is one whose
        // underside is at 2.
        if (centre.y + reach_y < ground_y + kLowestObstacle ||
            centre.y - reach_y > ground_y + kHighestObstacle)
            continue;
        // Upright boxes: the footprint spanned by the box's own x and z on the ground.
        const glm::vec2 x2{ax.x, ax.z};
        const glm::vec2 z2{az.x, az.z};
        // The inverse of along(): a z2 of (2, 0) gives a quarter turn, with a half extent of 2.
        const float heading = std::atan2(z2.x, z2.y);
        field.add_box({centre.x, centre.z}, {glm::length(x2), glm::length(z2)}, heading);
    }
    // These skip the height test, and must go in before build so that their cells count in the
    // distances.
    for (const GroundBox& box : extra) field.add_box(box.centre, box.half, box.heading);
    field.build();
    return field;
}

}  // namespace vehicle
