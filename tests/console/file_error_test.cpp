// The two forms of a file error's text: what was done to the file and the system's
// reason, or what the file is; the name always in double quotes.
#include "console/file_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

namespace console {
namespace {

TEST(FileErrorText, NamesTheFileAndSaysWhatWentWrong) {
  struct Case {
    std::string name;
    std::function<void()> fail;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"a reason", [] { throwFileError("GAME1.DBS", "cannot open", ENOENT); },
       "cannot open \"GAME1.DBS\": No such file or directory"},
      {"EPERM, the first error number", [] { throwFileError("GAME1.DBS", "cannot write", EPERM); },
       "cannot write \"GAME1.DBS\": Operation not permitted"},
      {"no reason", [] { throwFileError("SAVES/GAME1.DBS", "unexpected end of", 0); },
       "unexpected end of \"SAVES/GAME1.DBS\""},
      {"what the file is", [] { throwFileErrorAbout("SCENARIO.DBS", "is not a regular file"); },
       "\"SCENARIO.DBS\" is not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.fail();
      ADD_FAILURE() << "nothing thrown";
    } catch (const FileError& error) {
      EXPECT_EQ(std::string(error.what()), c.expected);
    }
  }
}

}  // namespace
}  // namespace console
