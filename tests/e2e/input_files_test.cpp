// Input files that are no regular file, from the terminal: a FIFO or a directory in
// place of SCENARIO.DBS or ItemOthr.DB, or of the saved game itself. None is waited on.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "support/editor_run.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

void makeFifo(const fs::path& path) {
  fs::remove(path);
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
}

void makeDirectory(const fs::path& path) {
  fs::remove(path);
  fs::create_directory(path);
}

// A database that is no regular file counts as missing: the sheet comes up, and its
// bottom row says which file was passed over and why.
TEST(InputFiles, DatabasesThatAreNoRegularFilesDoNotHangStartUp) {
  struct Case {
    const char* what;
    const char* name;
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"FIFO SCENARIO.DBS", "SCENARIO.DBS", makeFifo},
      {"directory SCENARIO.DBS", "SCENARIO.DBS", makeDirectory},
      {"FIFO ItemOthr.DB", "ItemOthr.DB", makeFifo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SampleGame game;
    c.make(game.dir() / c.name);
    TerminalSession session(editorOptions(game.dir(), {"GAME1.DBS"}));
    ASSERT_TRUE(waitForSheet(session, 1)) << session.dump();
    EXPECT_NE(session.trimmedRow(25).find(std::string("\"") + c.name + "\" is not a regular file"),
              std::string::npos)
        << session.dump();
    EXPECT_TRUE(quitWithoutSaving(session));
  }
}

TEST(InputFiles, ASavedGameThatIsAFifoIsRefusedAtOnce) {
  SampleGame game;
  makeFifo(game.dir() / "PIPE.DBS");
  TerminalSession session(editorOptions(game.dir(), {"PIPE.DBS"}));
  const auto status = session.waitForExit();
  ASSERT_TRUE(status.has_value()) << session.dump();
  EXPECT_EQ(status->code, 1);
  EXPECT_TRUE(session.screenContains("\"PIPE.DBS\" is not a regular file")) << session.dump();
}

}  // namespace
}  // namespace e2e
