#pragma once
#include <nlohmann/json_fwd.hpp>

namespace engine {

/// A JSON value of the data files, declared only: headers pass values along, and the .cpp files
/// that look into one include <nlohmann/json.hpp>.
using Json = nlohmann::json;

}  // namespace engine
