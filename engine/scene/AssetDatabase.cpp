#include "engine/scene/AssetDatabase.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "engine/scene/SceneLoader.hpp"
#include "engine/scene/TypeRegistry.hpp"

namespace engine {
namespace {
std::unordered_map<std::type_index, AssetDatabase::Loader>& Loaders() {
  static std::unordered_map<std::type_index, AssetDatabase::Loader> loaders;
  return loaders;
}

std::string Key(std::type_index type, const std::string& path) {
  return std::string(type.name()) + '|' + path;
}

// Data assets: a JSON object whose keys are the registered fields of the type.
std::shared_ptr<void> LoadDataAsset(AssetDatabase& db, const TypeInfo& t, const std::string& assetPath) {
  LoadContext ctx(assetPath);
  const Json j = SceneLoader::Parse(db.ReadText(assetPath), assetPath);
  if (!j.is_object()) ctx.Fail("", "expected an object of " + t.name + " fields");
  auto asset = t.make();
  t.ReadFields(asset.get(), j, ctx, "");
  ctx.RunFixups();
  return asset;
}
}  // namespace

void AssetDatabase::RegisterLoader(std::type_index type, Loader loader) {
  Loaders()[type] = std::move(loader);
}

std::shared_ptr<void> AssetDatabase::Load(std::type_index type, const std::string& assetPath) {
  const std::string key = Key(type, assetPath);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  std::shared_ptr<void> asset;
  if (auto it = Loaders().find(type); it != Loaders().end()) {
    asset = it->second(*this, assetPath);
  } else if (const TypeInfo* t = TypeRegistry::Get().Find(type); t && t->make) {
    asset = LoadDataAsset(*this, *t, assetPath);
  } else {
    throw std::runtime_error(assetPath + ": no loader for assets of type " + type.name());
  }
  cache_[key] = asset;
  return asset;
}

void AssetDatabase::Put(std::type_index type, const std::string& assetPath, std::shared_ptr<void> asset) {
  cache_[Key(type, assetPath)] = std::move(asset);
}

std::string AssetDatabase::FullPath(const std::string& assetPath) const {
  const std::filesystem::path rel(assetPath);
  if (rel.is_absolute())
    throw std::runtime_error(assetPath + ": asset paths are relative to the asset folder");
  for (const auto& part : rel)
    if (part == "..") throw std::runtime_error(assetPath + ": asset paths may not leave the asset folder");
  std::string first = (std::filesystem::path(root_) / rel).string();
  if (std::filesystem::exists(first)) return first;
  for (const std::string& folder : extra_) {
    std::string p = (std::filesystem::path(folder) / rel).string();
    if (std::filesystem::exists(p)) return p;
  }
  return first;
}

std::string AssetDatabase::ReadText(const std::string& assetPath) const {
  const std::string path = FullPath(assetPath);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot open file");
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace engine
