/*
 * Enforces the limits of one build and turns path references into objects. Each context links to
 * that of the file instancing it, and this chain carries the base depth, the shared object count
 * and the search for a prefab that contains itself. Rooted paths need `roots` filled before
 * Resolve runs.
 */
#include "engine/scene/LoadContext.hpp"

#include "engine/core/GameObject.hpp"

namespace engine {

// Instanced at depth 3 of a file whose base is 2, a prefab gets base 5, the place its own root
// takes.
LoadContext::LoadContext(std::string file, LoadContext* outer)
    : file_(std::move(file)), outer_(outer), baseDepth_(outer ? outer->baseDepth_ + outer->depth : 0) {}

void LoadContext::CountObject(int at, const std::string& jsonPath) {
  if (baseDepth_ + at >= kMaxObjectDepth)
    Fail(jsonPath, "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
  // One counter serves the whole build, so a nested prefab does not start again from zero.
  LoadContext* outermost = this;
  while (outermost->outer_) outermost = outermost->outer_;
  if (++outermost->objects_ > kMaxObjects)
    Fail(jsonPath,
         "builds more than " + std::to_string(kMaxObjects) + " objects (prefabs inside prefabs multiply)");
}

void LoadContext::CheckNotInstancing(const std::string& prefabFile, const std::string& jsonPath) const {
  std::vector<const LoadContext*> chain;
  for (const LoadContext* c = this; c; c = c->outer_) chain.insert(chain.begin(), c);
  const auto files = [&](size_t from) {
    std::string list;
    for (size_t k = from; k < chain.size(); ++k) list += chain[k]->file_ + " -> ";
    return list + prefabFile;
  };
  // Listing from the repeated file shows just the loop: with scene -> A -> B open, instancing A
  // reports "A -> B -> A".
  for (size_t i = 0; i < chain.size(); ++i)
    if (chain[i]->file_ == prefabFile) Fail(jsonPath, "prefab contains itself: " + files(i));
  // The chain includes the outermost file, so under a scene 32 nested prefabs pass and the 33rd
  // fails.
  if (chain.size() > kMaxPrefabNesting)
    Fail(jsonPath,
         "prefabs nest more than " + std::to_string(kMaxPrefabNesting) + " files deep: " + files(0));
}

GameObject* LoadContext::Resolve(std::string_view path, GameObject* from) const {
  GameObject* at = nullptr;
  std::string_view rest;
  if (path == ".") return from;
  if (path.starts_with("./")) {
    at = from;
    rest = path.substr(2);
  } else if (path.starts_with("/")) {
    rest = path.substr(1);
    // "/Root/Child" gives `first` "Root" and leaves "Child"; among roots of the same name the
    // first wins.
    const std::string_view first = rest.substr(0, rest.find('/'));
    for (GameObject* r : roots)
      if (r->Name() == first) {
        at = r;
        break;
      }
    rest = first.size() < rest.size() ? rest.substr(first.size() + 1) : std::string_view();
  } else {
    return nullptr;
  }
  while (at && !rest.empty()) {
    const std::string_view part = rest.substr(0, rest.find('/'));
    Transform* child = at->GetTransform().Find(part);
    at = child ? &child->Owner() : nullptr;
    rest = part.size() < rest.size() ? rest.substr(part.size() + 1) : std::string_view();
  }
  return at;
}

}  // namespace engine
