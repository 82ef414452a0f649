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
// The run into a settled pose is nearly straight: checked this often, and
// given steps this far apart.
constexpr float kSettleCheckEvery = 0.1f;
constexpr float kSettleStep = 0.5f;
// A reversing metre costs this many forward ones, and changing direction a
// few metres more: the plan drives forwards wherever it can.
constexpr float kReverseCost = 2.5f;
constexpr float kSwitchCost = 6.0f;
// Turning costs a little, so straight ways are kept straight.
constexpr float kSteerCost = 0.1f;
// Less room than this costs, so the way keeps off kerbs and parked cars.
constexpr float kComfortableRoom = 1.2f;
constexpr float kTightCost = 1.5f;
constexpr float kSearchCell = 0.5f;  // metres, for telling poses apart
constexpr float kAimReach = 3;       // metres round the aim seeded as reached
constexpr float kLeaveStart = 4;     // metres from the start that may be as tight as it
constexpr float kTightNear = 8;      // metres from the aim where the goal's margin holds
// The field holds one distance per cell, so a point's own lookup may be out
// by up to this many cells (half the diagonal).
constexpr float kLookupError = 0.71f;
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

GroundPose Settle::facing(const GroundPose& pose) const {
    const float heading = std::atan2(axis.x, axis.y);
    const bool same_way = glm::dot(pose.forward(), axis) >= 0;
    return {at, wrap(same_way ? heading : heading + kPlannerPi)};
}

bool Settle::holds(const GroundPose& pose) const {
    const glm::vec2 off = pose.at - at;
    return std::abs(off.x * axis.y - off.y * axis.x) <= across &&
           std::abs(glm::dot(off, axis)) <= along &&
           std::abs(wrap(pose.heading - facing(pose).heading)) <= turned;
}

bool PlanGoal::arrived(const GroundPose& pose) const {
    return settle ? settle->holds(pose) : reached(pose);
}

int RoutePlanner::settle_direction(const GroundPose& from, const Settle& settle) {
    return glm::dot(settle.at - from.at, from.forward()) >= 0 ? 1 : -1;
}

std::vector<GroundPose> RoutePlanner::settle_run(const GroundPose& from, const Settle& settle,
                                                 float every) {
    const GroundPose to = settle.facing(from);
    const int n = std::max(1, static_cast<int>(std::ceil(glm::length(to.at - from.at) / every)));
    const float turn = wrap(to.heading - from.heading);
    std::vector<GroundPose> run;
    for (int i = 1; i <= n; ++i) {
        const float t = float(i) / float(n);
        run.push_back({from.at + (to.at - from.at) * t, wrap(from.heading + turn * t)});
    }
    return run;
}

bool RoutePlanner::reaches(const GroundPose& pose, const PlanGoal& goal) const {
    if (!goal.reached(pose)) return false;
    if (!goal.settle) return true;
    const std::vector<GroundPose> run = settle_run(pose, *goal.settle, kSettleCheckEvery);
    // In the bay the car may stand closer to a kerb than its margin, though
    // never against it.
    const float slack = car_.margin / 2;
    return std::all_of(run.begin(), run.end(),
                       [this, slack](const GroundPose& p) { return clear(p, slack); });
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
    // its share of the rectangle, read from the field's cells: quick, and
    // enough on an open road. The circles bulge past the car's ends and the
    // cells are rough, so where they touch the rectangle's own room is
    // measured against the obstacles.
    const float radius = circle_radius_ + enough;
    const glm::vec2 f = pose.forward();
    bool touches = false;
    for (int i = 0; i < circles_ && !touches; ++i) {
        const float along = -car_.length / 2 + share_ * (float(i) + 0.5f);
        touches = field_.clearance(pose.at + f * along) - kLookupError * field_.cell() < radius;
    }
    if (!touches) return enough;
    return field_.room_round({pose.at, {car_.width / 2, car_.length / 2}, pose.heading}, enough);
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
        if (reaches(here.pose, goal)) {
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
                    if (reaches(p, goal)) {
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
    if (goal.settle && !goal.settle->holds(steps.back().pose)) {
        const int direction = settle_direction(steps.back().pose, *goal.settle);
        for (const GroundPose& p : settle_run(steps.back().pose, *goal.settle, kSettleStep))
            steps.push_back({p, direction, outline_room(p, kRoomNoted)});
    }
    return steps;
}

}  // namespace vehicle
