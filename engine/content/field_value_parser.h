#pragma once
// Writes JSON field values into components through the reflection: numbers,
// true/false, strings, [x, y] / [x, y, z] vectors, [r, g, b, a] colours,
// enums by number or name, asset names, {...} records, arrays, object and
// component references ("/Path" or "/Path#Type") and button bindings
// ({"target": "/Path#Type", "op": "Name", "arg": 2}).
//
// References are queued and resolved once the whole tree exists, so one may
// point forward in the file.

#include <functional>
#include <string>
#include <vector>

#include "engine/content/object_plan.h"
#include "engine/core/op_binding.h"
#include "engine/core/value.h"

namespace engine {

class Component;
class ContentReport;
class GameObject;
struct FieldInfo;
struct ValueType;

class FieldValueParser {
  public:
    // The object at `path` ("/" or "/A/B"), counted from the scene root or
    // from the root of prefab instance `base`; nullptr when there is none.
    using ObjectLookup = std::function<GameObject*(int base, const std::string& path)>;

    explicit FieldValueParser(ContentReport& report);

    // `type` is the class the component was made from (for the error lines).
    void write_field(Component& component, const ClassInfo& type, const FieldSpec& field);
    // Resolves and writes every queued reference, then forgets them.
    void resolve_references(const ObjectLookup& lookup);

  private:
    struct Site {
        const SpecOrigin* origin;
        std::string location;
    };
    struct PendingRef {
        std::string file;
        std::string location;
        int base;
        std::string path;
        const ValueType* type;
        std::function<bool(const Value&)> store;  // object and component references
        OpBinding* binding;                       // bindings
    };

    void write_property(void* owner, const FieldInfo& field, const Json& value, const Site& site);
    void write(void* address, const ValueType& type, const Json& value, const Site& site);
    void write_record(void* address, const ValueType& type, const Json& value, const Site& site);
    void write_array(void* address, const ValueType& type, const Json& value, const Site& site);
    void write_binding(OpBinding& binding, const Json& value, const Site& site);
    // Null and "" are the null reference, a path is queued; false for anything else.
    bool queue_reference(const ValueType& type, const Json& value, const Site& site,
                         std::function<bool(const Value&)> store);
    bool convert(const ValueType& type, const Json& value, Value* out, std::string* why);
    void resolve(const PendingRef& ref, const ObjectLookup& lookup);
    void error(const Site& site, const std::string& message);

    ContentReport& report_;
    std::vector<PendingRef> pending_;
};

}  // namespace engine
