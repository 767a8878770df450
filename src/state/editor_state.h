// The one program-wide state record, alive for the whole run, made of named parts: the
// party, the open saved game, the item catalogue, the item-list and chooser views, the inventory cursor.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <map>
#include <string>
#include <string_view>

#include "console/file_calls.h"
#include "console/list_window.h"
#include "data/character_record.h"
#include "data/extra_item_database.h"
#include "data/item_database.h"
#include "data/save_file.h"
#include "state/edit_history.h"
#include "state/tables.h"

namespace app {

// The party: how many characters the saved game is read with, the one shown, and
// their records.
struct Party {
  std::int16_t partySize = 4;
  std::int16_t currentIndex = 1;
  // Records 1 to partySize are the party's, in file order, at index 0 to partySize - 1.
  data::PartyRecords records{};

  data::CharacterRecord& current() { return records.at(currentIndex - 1); }
  const data::CharacterRecord& current() const { return records.at(currentIndex - 1); }
  // "+" and "-" on the sheet and in the inventory editor: no wrap-around at either end.
  void nextCharacter() {
    if (currentIndex < partySize) ++currentIndex;
  }
  void previousCharacter() {
    if (currentIndex > 1) --currentIndex;
  }
};

// The saved game: where it is and what it is called, the file opened by the last load,
// and the copies kept of each game before the run first writes to it.
struct SavedGame {
  std::string savePath;      // as typed; empty means the current directory
  std::string saveFileName;  // as given on the command line or chosen, upper case
  // The same name as typed, before upper-casing: the file looked for is this spelling
  // first, so that game1.dbs is edited when GAME1.DBS stands beside it. Used only
  // while it still upper-cases to saveFileName.
  std::string typedSaveFileName;
  // The saved game opened by the last load; saves go there.
  std::optional<data::SaveFile> saveFile;
  // Whether another file of its directory differs from it only in case, found at the
  // load: the title then names it as it is on disk, without reading the directory on
  // every redraw.
  bool hasCaseTwin = false;
  // Each saved game is copied to V7BACKUP beside it before the run first writes to it;
  // off with --no-backup.
  bool backupBeforeFirstSave = true;
  // The copy kept this run of each saved game, by the game's absolute path: a reload of
  // the same game must not make the edited file its run's copy.
  std::map<std::filesystem::path, std::filesystem::path> backupsMade;
  // The saved game this run last saved the party to; empty before the first save.
  std::filesystem::path lastSaved;

  // Where record 1 starts in the saved game opened by the last load (0 before any).
  std::int64_t recordsOffset() const { return saveFile ? saveFile->recordsOffset() : 0; }

  // The path of the saved game named by savePath and saveFileName; a console::FileError
  // when savePath leads out of the current directory.
  std::filesystem::path namedPath() const;
  // The saved game's name as given, for a load of the same game again: the spelling
  // typed while it still names it, else saveFileName.
  std::string saveFileSpelling() const;
  // The name the screens show: saveFileName, but the file as it is on disk when another
  // file differs from it only in case, where the upper-case name would fit both. In the
  // code page, one cell a character, as the file list shows names.
  std::string shownName() const;
};

// The inventory editor's cursor, the slot it last left and its debug display; kept
// across its visits.
struct InventoryCursor {
  int currentSlot = 1;
  int previousSlot = 1;
  bool debugMode = false;
};

// How the item lists are shown: their order, the browser's views and number base, the
// position it opens at, its last find and its framed list window; kept between calls.
struct ItemListView {
  bool sortByIndex = true;
  bool wideView = false;
  bool hexView = false;
  std::int16_t browserPosition = 1;
  // The text the browser's last find looked for; an empty find looks for it again.
  std::string browserFind;
  console::ListWindow browserWindow{23, 32, 1, 22};
};

// The items the lists show: the game's item records and names, the ready-made slot
// images of the extra item database and the file they come from, and the index order.
struct ItemCatalogue {
  data::ItemDatabase items;
  data::ExtraItemDatabase extraItems;
  IndexOrder indexOrder;
  std::string extraDbFileName = "ItemOthr.DB";

  // The order the item lists run in with the view's sortByIndex.
  ItemOrder order(const ItemListView& view) const { return ItemOrder(indexOrder, view.sortByIndex); }
};

// The save-file chooser's list mode and its framed list window.
struct ChooserView {
  std::string fileMask = "*.dbs";
  console::ListWindow chooserWindow{65, 13, 1, 20};
};

struct EditorState {
  Party party;
  SavedGame savedGame;
  InventoryCursor inventoryCursor;
  ItemCatalogue catalogue;
  ItemListView itemList;
  ChooserView chooserView;

  // The system calls every file is read and written with; tests put in failing ones.
  console::FileCalls* fileCalls = &console::systemFileCalls();

  // The edits made since the saved game was loaded; a save keeps them, a load starts anew.
  EditHistory history;

  // A one-line message for the user, shown on row 25 under the next sheet drawn.
  std::string notice;

  // The order the item lists run in now.
  ItemOrder itemOrder() const { return catalogue.order(itemList); }
};

// Adds text to the notice row 25 shows next, after what it holds already: notices read
// in the order they arose.
void addNotice(EditorState& state, std::string_view text);

// Sets saveFileName to the name upper-cased, and keeps the spelling given for the
// lookup of the file.
void setSaveFileName(EditorState& state, std::string_view name);

// The path a saved game of that name has in the directory savePath (empty: the current
// one), found whatever the case of its letters, the spelling given first.
std::filesystem::path findInSavePath(std::string_view savePath, std::string_view name);

// Opens the saved game at path and reads records 1 to partySize into the state's
// records; it is the open saved game from then on. On failure (console::FileError) the
// previous file and records stay. A file open for reading only gets a notice saying
// so. With backupBeforeFirstSave, the game is copied before its first save unless it
// was already this run. Neither partySize nor the name in the state is changed.
void openSavedGame(EditorState& state, const std::filesystem::path& path, int partySize);
// Opens the saved game named by the state with its partySize (see openSavedGame).
void loadCharacters(EditorState& state);
// Takes copy (when not empty) as the run's copy of the open saved game.
void noteBackupKept(SavedGame& game, const std::filesystem::path& copy);
// The copy kept this run of the saved game open now; nullopt when none was.
std::optional<std::filesystem::path> backupOfOpenSavedGame(const EditorState& state);

}  // namespace app
