#pragma once
// A still copy of what an object tree shows: the objects of the tree that are
// active in the hierarchy, with their names, tags and local poses, and of
// their components only those of the classes asked for, each field copied
// through its reflected description. Objects left with nothing kept in them
// or below them are not copied. What a copied field refers to is shared with
// the source (materials, fonts, other objects), not copied.

#include <functional>

namespace engine {

class ClassInfo;
class GameObject;

// The copy of `source` under `parent` (a root object when null), at the
// source's place in the world; null when nothing of it is copied.
GameObject* copy_tree(const GameObject& source, GameObject* parent,
                      const std::function<bool(const ClassInfo&)>& keep);

}  // namespace engine
