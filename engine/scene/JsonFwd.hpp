#pragma once
#include <nlohmann/json_fwd.hpp>

namespace engine {

/// A JSON value of the data files; declared only, for headers that pass one along (the reader's
/// headers and the .cpp files that read values include <nlohmann/json.hpp>).
using Json = nlohmann::json;

}  // namespace engine
