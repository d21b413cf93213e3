/*
 * Registers the material's four data fields by name and looks up its named floats, writes adding
 * missing names and reads leaving the map unchanged.
 */
#include "engine/render/Material.hpp"

#include "engine/scene/TypeRegistry.hpp"

namespace engine {

ENGINE_RECORD(Material) {
  Field("color", &Material::color);
  Field("emission", &Material::emission);
  Field("unlit", &Material::unlit);
  Field("floats", &Material::floats);
}

void Material::SetFloat(std::string_view name, float value) {
  // The map's transparent comparator searches by view, so a std::string is built only for a new
  // name.
  if (auto it = floats.find(name); it != floats.end())
    it->second = value;
  else
    floats.emplace(std::string(name), value);
}

float Material::GetFloat(std::string_view name, float fallback) const {
  auto it = floats.find(name);
  return it == floats.end() ? fallback : it->second;
}

}  // namespace engine
