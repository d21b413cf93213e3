#pragma once
#include <stdexcept>
#include <string>

namespace engine {

/// Bad data in a scene, prefab or data asset: the message names the file and the JSON path.
class LoadError : public std::runtime_error {
 public:
  LoadError(const std::string& file, const std::string& jsonPath, const std::string& what)
      : std::runtime_error(file + ": " + (jsonPath.empty() ? "/" : jsonPath) + ": " + what) {}
};

}  // namespace engine
