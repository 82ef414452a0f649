#include "packages/vehicle/route_planner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <queue>
#include <unordered_map>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "packages/vehicle/obstacle_field.h"

namespace vehicle {

namespace {

constexpr float kPlannerPi = std::numbers::pi_v<float>;
constexpr float kUnreached = std::numeric_limits<float>::max();
// Arcs are checked for room this often along their length, metres.
constexpr float kCheckEvery = 0.25f;
// Within this many metres of the aim, arcs are this long and checked this often.
constexpr float kFineNear = 5;
constexpr float kFineStep = 0.5f;
constexpr float kFineCheckEvery = 0.05f;
// A reversing metre costs this many forward ones, and changing direction a
// few metres more: the plan drives forwards wherever it can.
constexpr float kReverseCost = 2.5f;
constexpr float kSwitchCost = 6.0f;
// Turning costs a little, so straight ways are kept straight.
constexpr float kSteerCost = 0.1f;
// Less room than this costs, so the way keeps off kerbs and parked cars.
constexpr float kComfortableRoom = 1.2f;
constexpr float kTightCost = 1.5f;
constexpr float kSearchCell = 0.5f;   // metres, for telling poses apart
constexpr float kAimReach = 3;        // metres round the aim seeded as reached
constexpr float kLeaveStart = 4;      // metres from the start that may be as tight as it
constexpr float kOutlineStep = 0.1f;  // metres between the outline's points checked
constexpr float kTightNear = 8;       // metres from the aim where the goal's margin holds
// The field holds one distance per cell, so a point's own lookup may be out
// by up to this many cells (half the diagonal); between the four cells round
// it, by this many metres at most.
constexpr float kLookupError = 0.71f;
constexpr float kBetweenCellsError = 0.03f;
// Room round the car is noted on the way's steps up to this, metres.
constexpr float kRoomNoted = 2;

float wrap(float a) {
    while (a > kPlannerPi) a -= 2 * kPlannerPi;
    while (a <= -kPlannerPi) a += 2 * kPlannerPi;
    return a;
}

struct Node {
    GroundPose pose;
    float g = 0;
    int parent = -1;
    int direction = 1;
    float steer = 0;
};

struct Open {
    float f;
    int node;
    bool operator<(const Open& o) const { return f > o.f; }
};

}  // namespace

glm::vec2 GroundPose::forward() const {
    return {std::sin(heading), std::cos(heading)};
}

glm::vec2 GroundPose::right() const {
    return {std::cos(heading), -std::sin(heading)};
}

RoutePlanner::RoutePlanner(const ObstacleField& field, CarShape car)
    : field_(field),
      car_(car),
      circles_(std::max(2, static_cast<int>(std::ceil(car.length / car.width * 1.6f)))),
      share_(car.length / float(circles_)),
      circle_radius_(std::hypot(car.width / 2, share_ / 2)) {}

float RoutePlanner::overreach(const GroundPose& pose) const {
    const float margin = margin_at(pose.at);
    return std::max(0.0f, margin - outline_room(pose, margin));
}

float RoutePlanner::outline_room(const GroundPose& pose, float enough) const {
    // First the footprint as a row of circles along the car, each covering
    // its share of the rectangle: quick, and enough on an open road. The
    // circles bulge past the car's ends, so where they touch the outline
    // itself is walked.
    const float radius = circle_radius_ + enough;
    const glm::vec2 f = pose.forward();
    bool touches = false;
    for (int i = 0; i < circles_ && !touches; ++i) {
        const float along = -car_.length / 2 + share_ * (float(i) + 0.5f);
        touches = field_.clearance(pose.at + f * along) - kLookupError * field_.cell() < radius;
    }
    if (!touches) return enough;
    // Points of the outline this far apart: an obstacle's corner between
    // two of them is nearer the outline than either, by up to half the gap.
    const float half_gap = kOutlineStep / 2;
    const auto between = [half_gap](float r) {
        return r >= half_gap ? std::sqrt(r * r - half_gap * half_gap) : r - half_gap;
    };
    const glm::vec2 right = pose.right();
    float least = enough;
    const auto side = [&](glm::vec2 from, glm::vec2 to) {
        const int n =
            std::max(1, static_cast<int>(std::ceil(glm::length(to - from) / kOutlineStep)));
        for (int i = 0; i < n; ++i) {
            least = std::min(least, between(room(from + (to - from) * (float(i) / float(n)))));
        }
    };
    const glm::vec2 h = f * (car_.length / 2);
    const glm::vec2 w = right * (car_.width / 2);
    const glm::vec2 c = pose.at;
    side(c + h + w, c + h - w);
    side(c + h - w, c - h - w);
    side(c - h - w, c - h + w);
    side(c - h + w, c + h + w);
    return least;
}

GroundPose RoutePlanner::rolled(const GroundPose& pose, float curvature, float metres) const {
    // The rear axle runs along the chord of its arc, at the mean heading.
    const float turn = curvature * metres;
    const glm::vec2 rear = pose.at - pose.forward() * car_.rear_axle;
    GroundPose mid{rear, pose.heading + turn / 2};
    GroundPose out{rear + mid.forward() * metres, wrap(pose.heading + turn)};
    out.at += out.forward() * car_.rear_axle;
    return out;
}

float RoutePlanner::room(glm::vec2 p) const {
    const float cell = field_.cell();
    const glm::vec2 c = (p - field_.low()) / cell - 0.5f;
    const glm::vec2 base = glm::floor(c);
    const glm::vec2 t = c - base;
    const auto at = [&](float dx, float dz) {
        return field_.clearance(field_.low() + (base + glm::vec2(dx, dz) + 0.5f) * cell);
    };
    const float near = at(0, 0) + (at(1, 0) - at(0, 0)) * t.x;
    const float far = at(0, 1) + (at(1, 1) - at(0, 1)) * t.x;
    return std::max(0.0f, near + (far - near) * t.y - kBetweenCellsError);
}

float RoutePlanner::margin_at(glm::vec2 p) const {
    return glm::length(p - aim_) < kTightNear ? car_.margin
                                              : std::max(car_.margin, car_.open_margin);
}

bool RoutePlanner::clear(const GroundPose& pose, float slack) const {
    return overreach(pose) <= slack;
}

void RoutePlanner::measure_to(glm::vec2 aim) {
    aim_ = aim;
    const glm::ivec2 size = field_.cells();
    to_aim_.assign(static_cast<size_t>(size.x) * static_cast<size_t>(size.y), kUnreached);
    const float half = car_.width / 2;
    const auto index = [&](int x, int z) {
        return static_cast<size_t>(z) * static_cast<size_t>(size.x) + static_cast<size_t>(x);
    };
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
    // Round the aim a car's end may stand close to a kerb or a hedge: the
    // cells there count whatever their room, so the distance reaches out.
    const float cell = field_.cell();
    const int reach = static_cast<int>(std::ceil(kAimReach / cell));
    const glm::ivec2 centre = field_.cell_of(aim);
    const auto near_aim = [&](int x, int z) {
        return std::abs(x - centre.x) <= reach && std::abs(z - centre.y) <= reach;
    };
    for (int z = centre.y - reach; z <= centre.y + reach; ++z)
        for (int x = centre.x - reach; x <= centre.x + reach; ++x) {
            if (x < 0 || z < 0 || x >= size.x || z >= size.y || field_.blocked(x, z)) continue;
            const float d = glm::length(field_.centre_of(x, z) - aim);
            to_aim_[index(x, z)] = d;
            queue.push({d, z * size.x + x});
        }
    static constexpr int kDx[] = {1, -1, 0, 0, 1, 1, -1, -1};
    static constexpr int kDz[] = {0, 0, 1, -1, 1, -1, 1, -1};
    while (!queue.empty()) {
        const auto [d, at] = queue.top();
        queue.pop();
        const int x = at % size.x;
        const int z = at / size.x;
        if (d > to_aim_[index(x, z)]) continue;
        for (int k = 0; k < 8; ++k) {
            const int nx = x + kDx[k];
            const int nz = z + kDz[k];
            if (nx < 0 || nz < 0 || nx >= size.x || nz >= size.y) continue;
            // Through where half a car fits; the aim itself may be tight.
            if (field_.clearance(field_.centre_of(nx, nz)) < half && !near_aim(nx, nz)) continue;
            const float nd = d + cell * (k < 4 ? 1.0f : std::numbers::sqrt2_v<float>);
            if (nd >= to_aim_[index(nx, nz)]) continue;
            to_aim_[index(nx, nz)] = nd;
            queue.push({nd, nz * size.x + nx});
        }
    }
}

float RoutePlanner::distance_to_aim(glm::vec2 p) const {
    const glm::ivec2 c = field_.cell_of(p);
    const glm::ivec2 size = field_.cells();
    if (c.x < 0 || c.y < 0 || c.x >= size.x || c.y >= size.y) return kUnreached;
    return to_aim_[static_cast<size_t>(c.y) * static_cast<size_t>(size.x) +
                   static_cast<size_t>(c.x)];
}

std::optional<std::vector<PlanStep>> RoutePlanner::plan(const GroundPose& start,
                                                        const PlanGoal& goal, bool allow_reverse,
                                                        int max_expansions) {
    measure_to(goal.aim);
    std::vector<Node> nodes{{start, 0, -1, 1, 0}};
    std::unordered_map<uint64_t, float> best;
    const auto key = [](const GroundPose& p) {
        const auto x = static_cast<int64_t>(std::floor(p.at.x / kSearchCell)) + (1 << 20);
        const auto z = static_cast<int64_t>(std::floor(p.at.y / kSearchCell)) + (1 << 20);
        const auto h = static_cast<int64_t>(
            std::lround((wrap(p.heading) + kPlannerPi) / (2 * kPlannerPi) * kHeadings) % kHeadings);
        return static_cast<uint64_t>((x << 36) | (z << 8) | h);
    };
    const auto heuristic = [&](const GroundPose& p) {
        const float d = distance_to_aim(p.at);
        return d == kUnreached ? glm::length(goal.aim - p.at) * 3 : d;
    };
    // A car that starts tight against a kerb may drive away from it: near the
    // start it may stand as tight as it starts, and no tighter.
    const float start_slack = overreach(start) + 0.01f;
    const auto room_for = [&](const GroundPose& p) {
        const bool near_start = glm::length(p.at - start.at) < kLeaveStart;
        return clear(p, near_start ? start_slack : 0);
    };
    std::priority_queue<Open> open;
    open.push({heuristic(start), 0});
    const float steers[] = {-1, -0.5f, 0, 0.5f, 1};
    int found = -1;
    for (int expansions = 0; !open.empty() && expansions < max_expansions; ++expansions) {
        const int current = open.top().node;
        open.pop();
        const Node here = nodes[static_cast<size_t>(current)];
        if (goal.reached(here.pose)) {
            found = current;
            break;
        }
        const uint64_t k = key(here.pose);
        if (auto it = best.find(k); it != best.end() && it->second < here.g - 1e-4f) continue;
        // Near the goal, shorter arcs checked more often: a bay leaves the
        // car a few centimetres where it counts as parked.
        const bool fine = glm::length(here.pose.at - goal.aim) < kFineNear;
        const float length = fine ? kFineStep : kStep;
        const float every = fine ? kFineCheckEvery : kCheckEvery;
        for (int direction : {1, -1}) {
            if (direction < 0 && !allow_reverse) continue;
            for (float s : steers) {
                const float curvature =
                    std::tan(s * car_.max_steer * kSteerShare) / car_.wheel_base;
                GroundPose p = here.pose;
                bool ok = true;
                bool reached = false;
                for (float t = 0; t < length - 1e-4f; t += every) {
                    p = rolled(p, curvature, every * float(direction));
                    if (!room_for(p)) {
                        ok = false;
                        break;
                    }
                    if (goal.reached(p)) {
                        reached = true;
                        break;
                    }
                }
                if (!ok) continue;
                const float room = std::min(field_.clearance(p.at), kComfortableRoom);
                float cost =
                    length * ((direction < 0 ? kReverseCost : 1.0f) + kSteerCost * std::abs(s) +
                              kTightCost * (kComfortableRoom - room) / kComfortableRoom);
                if (here.parent >= 0 && direction != here.direction) cost += kSwitchCost;
                const float g = here.g + cost;
                const uint64_t nk = key(p);
                if (!reached) {
                    auto it = best.find(nk);
                    if (it != best.end() && it->second <= g) continue;
                    best[nk] = g;
                }
                nodes.push_back({p, g, current, direction, s});
                open.push({reached ? g : g + heuristic(p), static_cast<int>(nodes.size()) - 1});
            }
        }
    }
    if (found < 0) return std::nullopt;
    std::vector<PlanStep> steps;
    for (int n = found; n >= 0; n = nodes[static_cast<size_t>(n)].parent) {
        const Node& node = nodes[static_cast<size_t>(n)];
        steps.push_back({node.pose, node.direction, outline_room(node.pose, kRoomNoted)});
    }
    std::reverse(steps.begin(), steps.end());
    return steps;
}

}  // namespace vehicle
