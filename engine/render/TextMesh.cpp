/*
 * Registers the label's fields by name and keeps the label on the RenderSystem's text list from
 * OnEnable until OnDisable, so that code drawing the scene can find it.
 */
#include "engine/render/TextMesh.hpp"

#include "engine/render/RenderSystem.hpp"
#include "engine/scene/TypeRegistry.hpp"

namespace engine {

ENGINE_COMPONENT(TextMesh) {
  Field("text", &TextMesh::text);
  Field("color", &TextMesh::color);
  Field("characterSize", &TextMesh::characterSize);
  Field("fontSize", &TextMesh::fontSize);
  Field("anchor", &TextMesh::anchor);
  Field("bold", &TextMesh::bold);
}

void TextMesh::OnEnable() { Engine::Current().System<RenderSystem>().Add(*this); }
void TextMesh::OnDisable() { Engine::Current().System<RenderSystem>().Remove(*this); }

}  // namespace engine
