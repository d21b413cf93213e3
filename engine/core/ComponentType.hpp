#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

namespace engine {

class Component;

/// The argument of a call made by name (designer event lists, animation events, delayed calls):
/// none, or one value of the kind the method takes.
using MethodArgument = std::variant<std::monostate, int, float, bool, std::string>;

/// A method that designers, animation events and delayed calls can reach by name. `argKind`
/// is "" for none, else "int", "float", "bool" or "string"; `call` is given an argument of that
/// kind (an enum takes an int).
struct MethodInfo {
  std::string name;
  std::string argKind;
  std::function<void(Component& self, const MethodArgument& arg)> call;
};

/// What a component knows of its registered type: its name and the methods callable by name.
/// The type registry (engine/scene) extends it with how the type is made and read from files.
struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  std::vector<MethodInfo> methods;

  const MethodInfo* FindMethod(std::string_view n) const;

  /// The registered type of the C++ type `type`; nullptr when it is not registered.
  static const ComponentType* Find(std::type_index type);
  /// Makes `t` findable by its C++ type; the type registry adds each type it registers. `t`
  /// lives as long as the program.
  static void Add(const ComponentType& t);
};

}  // namespace engine
