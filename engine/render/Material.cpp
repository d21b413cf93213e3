/*
 * Registers a material's loadable fields and implements its named floats, including how they are
 * read from JSON.
 */
#include "engine/render/Material.hpp"

namespace engine {

ENGINE_RECORD(Material) {
  Field("color", &Material::color);
  Field("emission", &Material::emission);
  Field("unlit", &Material::unlit);
  Field("floats", &Material::floats);
}

void Material::SetFloat(std::string_view name, float value) {
  // The map's transparent std::less<> compares the string_view directly, so a std::string is built
  // only when the name is new.
  if (auto it = floats.find(name); it != floats.end())
    it->second = value;
  else
    floats.emplace(std::string(name), value);
}

float Material::GetFloat(std::string_view name, float fallback) const {
  auto it = floats.find(name);
  return it == floats.end() ? fallback : it->second;
}

void FieldCodec<std::map<std::string, float, std::less<>>>::Read(
    std::map<std::string, float, std::less<>>& out, const Json& j, LoadContext& ctx,
    const std::string& path) {
  if (!j.is_object()) ctx.Fail(path, "expected an object of named numbers, got " + JsonKind(j));
  // The JSON object replaces the map instead of merging into it, so names held before the read are
  // dropped.
  out.clear();
  for (const auto& [name, value] : j.items()) {
    if (!value.is_number())
      ctx.Fail(std::string(path).append("/").append(name), "expected a number, got " + JsonKind(value));
    out[name] = value.get<float>();
  }
}

}  // namespace engine
