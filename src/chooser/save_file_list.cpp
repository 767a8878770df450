// The save-file list: which files of the save directory are candidates, and their order.
#include "chooser/save_file_list.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "chooser/file_chooser.h"
#include "console/code_page_437.h"
#include "console/dos_names.h"
#include "console/file_calls.h"

namespace chooser {

namespace fs = std::filesystem;

namespace {

// std::string compares its characters as unsigned codes, as the list must. Two files
// whose names differ only in case list alike; their real names keep the order fixed.
bool listedBefore(const console::FoundFile& a, const console::FoundFile& b) {
  if (a.listedName != b.listedName) return a.listedName < b.listedName;
  return a.diskName < b.diskName;
}

// What the chooser shows for a listed name.
std::string shownForm(std::string_view listedName) { return formatFileName(cp437::fromUtf8(listedName)); }

// A name DOS could have shown as it is: upper case on disk, and no part cut or trimmed
// by the display form.
bool shownWhole(const console::FoundFile& file) {
  const std::string& name = file.diskName;
  if (name != file.listedName || name != console::trimmedBlanks(name)) return false;
  if (!std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return false;
  }
  const auto point = name.find('.');
  if (point == std::string::npos) return name.size() <= 8;
  return point <= 8 && name.size() - point - 1 <= 3 && name.find('.', point + 1) == std::string::npos;
}

// The numbered short form of a display form, as DOS gave long names: the base without
// blanks, cut to make room for ~n, and the extension (CAMPAIGN.DBS, 1: CAMPAI~1.DBS).
std::string numberedForm(const std::string& shown, int n) {
  std::string base;
  for (const char c : shown.substr(0, 8)) {
    if (c != ' ') base += c;
  }
  std::string tail = "~";  // appended: GCC 12 at -O3 takes a literal prepended to a temporary for an overlap
  tail += std::to_string(n);
  base = base.substr(0, 8 - std::min<std::size_t>(tail.size(), 8)) + tail;
  const std::string extension(console::trimmedBlanks(shown.substr(9)));
  return extension.empty() ? base : base + "." + extension;
}

// Names that would show alike get numbered short forms, in list order, so every row of
// the chooser names one file. A name DOS could have shown as it is keeps it.
void numberLookAlikes(SaveFileNames& names) {
  std::map<std::string, std::vector<std::size_t>> byForm;
  for (std::size_t i = 0; i < names.size(); ++i) byForm[shownForm(names[i].listedName)].push_back(i);
  std::set<std::string> taken;
  std::vector<std::size_t> toNumber;
  for (const auto& [form, group] : byForm) {
    // The group named again for the lambda: clang 14 cannot capture a structured binding.
    const auto keeper = std::find_if(group.begin(), group.end(), [&names, &g = group](std::size_t i) {
      return g.size() == 1 || shownWhole(names[i]);
    });
    if (keeper != group.end()) taken.insert(form);
    for (const std::size_t i : group) {
      if (group.size() > 1 && (keeper == group.end() || i != *keeper)) toNumber.push_back(i);
    }
  }
  std::sort(toNumber.begin(), toNumber.end());
  // Counted on per short form, not per display form: SAVE_000.DBS and SAVE_001.DBS both
  // number as SAVE_0~n.DBS, and each group starting again at 1 would make thousands of
  // such names take the square of their count.
  std::map<std::string, int> lastNumber;
  for (const std::size_t i : toNumber) {
    const std::string shown = shownForm(names[i].listedName);
    int& n = lastNumber[numberedForm(shown, 1)];
    std::string shortForm;
    do {
      shortForm = numberedForm(shown, ++n);
    } while (taken.contains(formatFileName(shortForm)));
    taken.insert(formatFileName(shortForm));
    names[i].listedName = cp437::toUtf8(shortForm);
  }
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
  numberLookAlikes(names);
  return names;
}

std::optional<fs::path> saveDirectory(std::string_view savePath) { return console::directoryWithinCurrent(savePath); }

SaveFileNames buildSaveFileList(const app::EditorState& state) {
  const auto directory = saveDirectory(state.savedGame.savePath);
  if (!directory) return {};
  return listSaveFiles(*directory, state.chooserView.fileMask, *state.fileCalls);
}

}  // namespace chooser
