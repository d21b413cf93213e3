/*
 * Describes TextMesh's fields by name for the type registry, and lists enabled labels with the
 * RenderSystem that draws them.
 */
#include "engine/render/TextMesh.hpp"

#include "engine/render/RenderSystem.hpp"
#include "engine/scene/TypeRegistry.hpp"

namespace engine {

// The numbers are the enumerators' values, MiddleCenter being 4, so reordering TextAlignment means
// renumbering here.
ENGINE_ENUM(TextAlignment, {"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3},
            {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8});

ENGINE_COMPONENT(TextMesh) {
  Field("text", &TextMesh::text);
  Field("color", &TextMesh::color);
  Field("characterSize", &TextMesh::characterSize);
  Field("fontSize", &TextMesh::fontSize);
  Field("anchor", &TextMesh::anchor);
  Field("bold", &TextMesh::bold);
}

void TextMesh::OnEnable() { Engine::Current().System<RenderSystem>().Add(*this); }
// RenderSystem holds a bare pointer, which FillLabels would still follow if it stayed listed after
// the label's destruction.
void TextMesh::OnDisable() { Engine::Current().System<RenderSystem>().Remove(*this); }

}  // namespace engine
