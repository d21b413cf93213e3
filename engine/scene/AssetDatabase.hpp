#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

/// Loads assets by path relative to the asset root and keeps each one loaded once (shared).
/// Loaders are registered per C++ type; a loader throws LoadError (or std::runtime_error)
/// naming the file when the data is bad.
class AssetDatabase {
 public:
  using Loader = std::function<std::shared_ptr<void>(AssetDatabase& db, const std::string& assetPath)>;

  /// Largest scene, prefab or data file read, in bytes: over ten times the largest shipped scene.
  /// Parsed JSON takes up to about 27 times its text ("[{},{},...]"), so a hostile file at the
  /// limit costs about 110 MB before it is refused.
  static constexpr std::size_t kMaxTextBytes = std::size_t{4} << 20;
  /// Largest picture, sound or font file read, in bytes (the longest music track is under 3 MB).
  static constexpr std::size_t kMaxMediaBytes = std::size_t{64} << 20;
  /// Most assets loading one another at once (a prefab whose field names a prefab that ...).
  static constexpr std::size_t kMaxNesting = 32;

  explicit AssetDatabase(std::string root) : root_(std::move(root)) {}

  /// Registers how assets of type `type` are read (process-wide).
  static void RegisterLoader(std::type_index type, Loader loader);

  template <class T>
  std::shared_ptr<T> Load(const std::string& assetPath) {
    return std::static_pointer_cast<T>(Load(typeid(T), assetPath));
  }
  /// Throws LoadError for an asset that needs itself to load, or assets nested over kMaxNesting.
  std::shared_ptr<void> Load(std::type_index type, const std::string& assetPath);
  /// Makes `asset` the one returned for `assetPath` (tests and generated assets).
  void Put(std::type_index type, const std::string& assetPath, std::shared_ptr<void> asset);

  /// The file path of an asset; paths that climb out of the root ("..") are refused.
  std::string FullPath(const std::string& assetPath) const;
  /// The whole text of an asset file, read as ReadFile does.
  std::string ReadText(const std::string& assetPath) const;
  /// The whole content of a regular file of at most `maxBytes`; anything else (a missing file,
  /// a folder, a pipe, a device, a larger file) throws std::runtime_error naming the file, without
  /// waiting on it or reading past the limit. `progress` hears the share read so far (0 to 1).
  /// Safe on any thread.
  static std::string ReadFile(const std::string& path, std::size_t maxBytes = kMaxTextBytes,
                              const std::function<void(float)>& progress = {});
  const std::string& Root() const { return root_; }
  /// Extra folders searched after the root (generated assets in the build folder).
  void AddSearchFolder(std::string folder) { extra_.push_back(std::move(folder)); }

 private:
  std::string root_;
  std::vector<std::string> extra_;
  std::unordered_map<std::string, std::shared_ptr<void>> cache_;  // key: type name + '|' + path
  std::vector<std::string> loading_;                              // keys being loaded, outermost first
};

/// The running engine's assets: under its options' asset root, then its search folders.
AssetDatabase& Assets();

}  // namespace engine
