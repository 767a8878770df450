// Each note is written to its buffer only while the handler reads another one, and the
// switch between them is one store, so that a signal at any moment finds a whole text.
#include "console/save_standing.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <string>

#include "console/text_escape.h"

namespace console {

namespace {

enum Standing : int { kNothingSaved, kBeingWritten, kSaved };

constexpr const char* kNothingSavedNote = "nothing was saved on the way out.";
char gBeingWrittenNote[1024];
char gSavedNote[1024];
volatile std::sig_atomic_t gStanding = kNothingSaved;

void setStanding(int standing) {
  std::atomic_signal_fence(std::memory_order_seq_cst);
  gStanding = standing;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

void fill(char (&note)[1024], const std::string& text) {
  const std::size_t length = std::min(text.size(), sizeof note - 1);
  std::memcpy(note, text.data(), length);
  note[length] = '\0';
}

}  // namespace

const char* saveStandingNote() {
  switch (gStanding) {
    case kBeingWritten: return gBeingWrittenNote;
    case kSaved: return gSavedNote;
    default: return kNothingSavedNote;
  }
}

RecordsBeingWritten::RecordsBeingWritten(const std::filesystem::path& path) : path_(path), before_(gStanding) {
  fill(gBeingWrittenNote, printableQuoted(path) + " was being saved and may hold the new records.");
  setStanding(kBeingWritten);
}

void RecordsBeingWritten::saved() {
  // The handler reads the note of the write meanwhile, which is still true.
  fill(gSavedNote, "the last save went to " + printableQuoted(path_) + "; nothing was saved on the way out.");
  saved_ = true;
}

RecordsBeingWritten::~RecordsBeingWritten() { setStanding(saved_ ? kSaved : before_); }

}  // namespace console
