/*
 * Turns a type and a relative path into a shared asset. Load looks in this database's cache first,
 * then runs the loader registered for the type or, without one, fills the type's registered fields
 * from JSON, and caches the result. Loaders may call back into Load for assets they need, so
 * loading_ works as a stack that exposes cycles and deep nesting. ReadText joins FullPath, which
 * picks the folder, to ReadFile, which bounds the size.
 */
#include "engine/scene/AssetDatabase.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Engine.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/scene/TypeRegistry.hpp"

namespace engine {
namespace {
// Constructed on the first call, so static initializers in other source files can register loaders
// whatever order they run in.
std::unordered_map<std::type_index, AssetDatabase::Loader>& Loaders() {
  static std::unordered_map<std::type_index, AssetDatabase::Loader> loaders;
  return loaders;
}

std::string Key(std::type_index type, const std::string& path) {
  return std::string(type.name()) + '|' + path;
}

// Cuts at the first '|', so a path that itself contains one still comes back whole.
std::string PathOfKey(const std::string& key) { return key.substr(key.find('|') + 1); }

// Data assets: a JSON object whose keys are the registered fields of the type.
std::shared_ptr<void> LoadDataAsset(AssetDatabase& db, const TypeInfo& t, const std::string& assetPath) {
  LoadContext ctx(assetPath);
  const Json j = SceneLoader::Parse(db.ReadText(assetPath), assetPath);
  if (!j.is_object()) ctx.Fail("", "expected an object of " + t.name + " fields");
  auto asset = t.make();
  t.ReadFields(asset.get(), j, ctx, "");
  // References and checks deferred while the fields were read run only now, once the whole asset
  // is filled in.
  ctx.RunFixups();
  return asset;
}

const char* KindOfFile(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a plain file";
}

// Closes the file on every way out of ReadFile.
struct FileHandle {
  int fd;
  ~FileHandle() {
    if (fd >= 0) ::close(fd);
  }
};
}  // namespace

void AssetDatabase::RegisterLoader(std::type_index type, Loader loader) {
  Loaders()[type] = std::move(loader);
}

std::shared_ptr<void> AssetDatabase::Load(std::type_index type, const std::string& assetPath) {
  const std::string key = Key(type, assetPath);
  // Tested before the cycle check, so a loader that Puts its asset early lets that asset refer to
  // itself.
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  const bool cycle = std::find(loading_.begin(), loading_.end(), key) != loading_.end();
  // If a.json loads b.json, which loads a.json again as the same type, the chain reads "a.json ->
  // b.json -> a.json".
  if (cycle || loading_.size() >= kMaxNesting) {
    std::string chain;
    for (const std::string& k : loading_) chain += PathOfKey(k) + " -> ";
    chain += assetPath;
    throw LoadError(assetPath, "",
                    cycle ? "needs itself to load: " + chain
                          : "assets nest more than " + std::to_string(kMaxNesting) + " deep: " + chain);
  }
  loading_.push_back(key);
  // Pops on return and on throw alike; a key left behind by a failed load would make the next
  // attempt look like a cycle.
  struct Pop {
    std::vector<std::string>& v;
    ~Pop() { v.pop_back(); }
  } pop{loading_};
  std::shared_ptr<void> asset;
  if (auto it = Loaders().find(type); it != Loaders().end()) {
    asset = it->second(*this, assetPath);
  } else if (const TypeInfo* t = TypeRegistry::Get().Find(type); t && t->make) {
    asset = LoadDataAsset(*this, *t, assetPath);
  } else {
    throw std::runtime_error(assetPath + ": no loader for assets of type " + type.name());
  }
  // Replaces whatever the loader itself Put under this key. A loader that throws never gets here.
  cache_[key] = asset;
  return asset;
}

void AssetDatabase::Put(std::type_index type, const std::string& assetPath, std::shared_ptr<void> asset) {
  cache_[Key(type, assetPath)] = std::move(asset);
}

std::string AssetDatabase::FullPath(const std::string& assetPath) const {
  const std::filesystem::path rel(assetPath);
  if (assetPath.empty()) throw std::runtime_error("an empty asset path names no file");
  // Joining an absolute path with "/" would discard the root folder altogether.
  if (rel.is_absolute())
    throw std::runtime_error(assetPath + ": asset paths are relative to the asset folder");
  // Compares whole path components: "a/../b" is refused, "a..b" is not.
  for (const auto& part : rel)
    if (part == "..") throw std::runtime_error(assetPath + ": asset paths may not leave the asset folder");
  std::string first = (std::filesystem::path(root_) / rel).string();
  std::error_code ec;
  if (std::filesystem::exists(first, ec)) return first;
  // Folders are tried in the order they were added, and the first that has the file wins.
  for (const std::string& folder : extra_) {
    std::string p = (std::filesystem::path(folder) / rel).string();
    if (std::filesystem::exists(p, ec)) return p;
  }
  // Found nowhere: the path under the root is returned, so a failed open names that place.
  return first;
}

std::string AssetDatabase::ReadText(const std::string& assetPath) const {
  return ReadFile(FullPath(assetPath));
}

std::string AssetDatabase::ReadFile(const std::string& path, std::size_t maxBytes,
                                    const std::function<void(float)>& progress) {
  // Non-blocking, so that opening a pipe with no writer does not wait for one.
  const FileHandle file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (file.fd < 0) throw std::runtime_error(path + ": cannot open file (" + std::strerror(errno) + ")");
  struct stat st {};
  // Asks the open descriptor, not the path, so the checks below apply to the very file that is
  // read.
  if (::fstat(file.fd, &st) != 0)
    throw std::runtime_error(path + ": cannot read file (" + std::strerror(errno) + ")");
  if (!S_ISREG(st.st_mode))
    throw std::runtime_error(path + ": " + KindOfFile(st.st_mode) + ", not a file to read");
  const auto size = static_cast<std::size_t>(st.st_size);
  const std::string limit = "the limit of " + std::to_string(maxBytes) + " bytes";
  if (size > maxBytes) throw std::runtime_error(path + ": " + std::to_string(size) + " bytes, over " + limit);
  // One byte more than the size shows a file that grows while it is read.
  std::string text(size + 1, '\0');
  std::size_t done = 0;
  constexpr std::size_t kChunk = 64 * 1024;
  for (;;) {
    // A full buffer means the file outgrew its reported size. The buffer doubles up to maxBytes +
    // 1, and filling that proves the file too large: with size 9 and maxBytes 15 it goes from 10
    // to 16, then throws.
    if (done == text.size()) {
      if (done > maxBytes)
        throw std::runtime_error(std::string(path).append(": grew while read, over ").append(limit));
      text.resize(std::min(text.size() * 2, maxBytes + 1));
    }
    const ssize_t n = ::read(file.fd, text.data() + done, std::min(kChunk, text.size() - done));
    // A signal interrupted the read before any data arrived, so it is simply tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw std::runtime_error(path + ": cannot read file (" + std::strerror(errno) + ")");
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
    // Avoids dividing by a reported size of 0 and caps a growing file at 1. An empty file ends the
    // loop before any call.
    if (progress) progress(size ? std::min(1.0f, static_cast<float>(done) / static_cast<float>(size)) : 1.0f);
  }
  text.resize(done);
  return text;
}

namespace {
// One database per engine, made on first use from the engine's options.
struct AssetService : EngineSystem {
  AssetService() : db(Engine::Current().Options().assetRoot) {
    for (const std::string& folder : Engine::Current().Options().searchFolders) db.AddSearchFolder(folder);
  }
  AssetDatabase db;
};
}  // namespace

// The reference points into the current engine's AssetService and must not be kept beyond its
// life.
AssetDatabase& Assets() { return Engine::Current().System<AssetService>().db; }

}  // namespace engine
