#pragma once
// Position, rotation and scale of a game object, relative to its parent.
// Every write bumps a change counter, so the physics can tell that code moved
// an object and carry the move over to its body.

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& game_object() const { return owner_; }
    Transform* parent() const;
    size_t child_count() const;
    Transform* child(size_t index) const;

    const glm::vec3& local_position() const { return local_position_; }
    const glm::quat& local_rotation() const { return local_rotation_; }
    const glm::vec3& local_scale() const { return local_scale_; }
    void set_local_position(const glm::vec3& p);
    void set_local_rotation(const glm::quat& q);
    void set_local_scale(const glm::vec3& s);

    glm::vec3 position() const;
    glm::quat rotation() const;
    void set_position(const glm::vec3& world);
    void set_rotation(const glm::quat& world);
    // Euler angles in degrees, applied as Z, then X, then Y.
    void set_euler_angles(const glm::vec3& degrees);
    glm::vec3 lossy_scale() const;

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;
    void translate(const glm::vec3& world_offset);

    glm::mat4 local_matrix() const;
    glm::mat4 local_to_world() const;

    uint64_t change_count() const { return changes_; }
    // Pose changes of every transform so far (writes and reparenting): while
    // it stands still, nothing anywhere has moved.
    static uint64_t changes_everywhere() { return changes_everywhere_; }
    // The object moved under another parent, so its world pose may differ.
    void note_reparented() { count_change(); }

  private:
    GameObject& owner_;
    glm::vec3 local_position_{0.0f};
    glm::quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 local_scale_{1.0f};
    uint64_t changes_ = 0;
    static inline uint64_t changes_everywhere_ = 0;

    void count_change() {
        ++changes_;
        ++changes_everywhere_;
    }
};

glm::quat quat_from_euler_degrees(const glm::vec3& degrees);

}  // namespace engine
