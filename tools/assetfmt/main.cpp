// assetfmt: keeps every JSON asset in the one house form.
//   assetfmt PATH...          rewrites the files (folders: every *.json below them) in place
//   assetfmt --check PATH...  changes nothing; names each file not in form (its name, or the
//                             first line of its text out of form) and exits 1
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/assetfmt/AssetFormat.hpp"

namespace fs = std::filesystem;

namespace {

// A folder gives the .json files at any depth below it. Any other path is passed on as it is,
// whatever its extension, so a missing file is reported when main tries to open it.
std::vector<fs::path> JsonFiles(const fs::path& p) {
  std::vector<fs::path> files;
  if (fs::is_directory(p)) {
    for (const auto& e : fs::recursive_directory_iterator(p))
      if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
  } else {
    files.push_back(p);
  }
  // Directory iteration has no specified order, so sorting keeps the messages in the same order on
  // each run.
  std::sort(files.begin(), files.end());
  return files;
}

// Checks or rewrites one file; false (said on stderr) when it is out of form or cannot be handled.
bool Handle(const fs::path& file, bool check) {
  bool ok = true;
  if (check && !assetfmt::NameInForm(file.filename().string())) {
    std::fprintf(stderr, "%s: name not in asset form (lower-case words joined by '_')\n", file.c_str());
    ok = false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot be read\n", file.c_str());
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string formatted;
  try {
    formatted = assetfmt::Format(text.str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", file.c_str(), e.what());
    return false;
  }
  if (formatted == text.str()) return ok;
  if (check) {
    std::fprintf(stderr, "%s:%d: not in asset form (run assetfmt on it)\n", file.c_str(),
                 assetfmt::FirstLineOutOfForm(text.str(), formatted));
    return false;
  }
  if (!(std::ofstream(file, std::ios::binary | std::ios::trunc) << formatted)) {
    std::fprintf(stderr, "%s: cannot be written\n", file.c_str());
    return false;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  bool check = false;
  std::vector<fs::path> roots;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--check")
      check = true;
    else
      roots.emplace_back(a);
  }
  if (roots.empty()) {
    std::fputs("usage: assetfmt [--check] FILE|FOLDER...\n", stderr);
    return 2;
  }
  int bad = 0;
  for (const auto& root : roots)
    for (const auto& file : JsonFiles(root))
      if (!Handle(file, check)) ++bad;
  return bad ? 1 : 0;
}
