#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace engine {

/// Loads assets by path relative to the asset root and keeps each one loaded once (shared).
/// Loaders are registered per C++ type; a loader throws LoadError (or std::runtime_error)
/// naming the file when the data is bad.
class AssetDatabase {
 public:
  using Loader = std::function<std::shared_ptr<void>(AssetDatabase& db, const std::string& assetPath)>;

  explicit AssetDatabase(std::string root) : root_(std::move(root)) {}

  /// Registers how assets of type `type` are read (process-wide).
  static void RegisterLoader(std::type_index type, Loader loader);

  template <class T>
  std::shared_ptr<T> Load(const std::string& assetPath) {
    return std::static_pointer_cast<T>(Load(typeid(T), assetPath));
  }
  std::shared_ptr<void> Load(std::type_index type, const std::string& assetPath);
  /// Makes `asset` the one returned for `assetPath` (tests and generated assets).
  void Put(std::type_index type, const std::string& assetPath, std::shared_ptr<void> asset);

  /// The file path of an asset; paths that climb out of the root ("..") are refused.
  std::string FullPath(const std::string& assetPath) const;
  /// The whole text of an asset file; throws std::runtime_error naming the file.
  std::string ReadText(const std::string& assetPath) const;
  const std::string& Root() const { return root_; }
  /// Extra folders searched after the root (generated assets in the build folder).
  void AddSearchFolder(std::string folder) { extra_.push_back(std::move(folder)); }

 private:
  std::string root_;
  std::vector<std::string> extra_;
  std::unordered_map<std::string, std::shared_ptr<void>> cache_;  // key: type name + '|' + path
};

}  // namespace engine
