// The save-file list: which files of the save directory are candidates, and their order.
#include "chooser/save_file_list.h"

#include <algorithm>

#include "console/files.h"

namespace chooser {

namespace fs = std::filesystem;

namespace {

// std::string compares its characters as unsigned codes, as the list must. Two files
// whose names differ only in case list alike; their real names keep the order fixed.
bool listedBefore(const console::FoundFile& a, const console::FoundFile& b) {
  if (a.listedName != b.listedName) return a.listedName < b.listedName;
  return a.diskName < b.diskName;
}

}  // namespace

SaveFileNames listSaveFiles(const fs::path& directory, std::string_view fileMask, console::FileCalls& calls) {
  const bool allFiles = fileMask == kAllFilesMask;
  SaveFileNames names;
  for (console::FoundFile& file : console::findFiles(directory, fileMask, calls)) {
    if (file.diskName.starts_with('.')) continue;
    if (!allFiles && data::isGameDataFileName(file.listedName)) continue;
    names.push_back(std::move(file));
  }
  std::sort(names.begin(), names.end(), listedBefore);
  return names;
}

std::optional<fs::path> saveDirectory(std::string_view savePath) { return console::directoryWithinCurrent(savePath); }

SaveFileNames buildSaveFileList(const app::EditorState& state) {
  const auto directory = saveDirectory(state.savePath);
  if (!directory) return {};
  return listSaveFiles(*directory, state.fileMask, *state.fileCalls);
}

}  // namespace chooser
