// Object designators of scenario scripts:
//   a/b/c            names from a scene root
//   tag:NAME         the first active object with that tag
//   type:Type        the object of the first live component of that type
//   @Type.field      the object a component's field references; @Type.field[2] for an
//                    element of an array field
// Any of them may go on with /name or /#i (child i).
#pragma once

#include <string>

#include "engine/core/value.h"

namespace eng {
class World;
class Object;
class Component;
}  // namespace eng

namespace scenario {

// Nullptr with `error` set when nothing is there.
eng::Object* resolveObject(eng::World& w, const std::string& designator, std::string* error);

// The first live component of the type in the loaded scenes, active ones first.
eng::Component* findComponent(eng::World& w, const std::string& type, std::string* error);

// Reads Type.field: a process-wide field needs no live component, any other is read
// from the first live component of the type.
enum class FieldRead { Ok, NoComponent, NoField };
FieldRead readField(eng::World& w, const std::string& type, const std::string& field, eng::Value& out,
                    std::string* error);

// Syntax check only (for validating a script before it runs).
bool designatorWellFormed(const std::string& designator, std::string* error);

}  // namespace scenario
