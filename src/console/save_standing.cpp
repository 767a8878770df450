// The note of a write is filled in while the handler reads the other one, and the switch
// between them is one store, so that a signal at any moment finds a whole text.
#include "console/save_standing.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <string>

#include "console/text_escape.h"

namespace console {

namespace {

constexpr const char* kNothingSavedNote = "nothing was saved on the way out.";
char gBeingWrittenNote[1024];
volatile std::sig_atomic_t gBeingWritten = 0;

void setBeingWritten(bool beingWritten) {
  std::atomic_signal_fence(std::memory_order_seq_cst);
  gBeingWritten = beingWritten ? 1 : 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

}  // namespace

const char* saveStandingNote() { return gBeingWritten ? gBeingWrittenNote : kNothingSavedNote; }

RecordsBeingWritten::RecordsBeingWritten(const std::filesystem::path& path) {
  const std::string note = printableQuoted(path) + " was being saved and may hold the new records.";
  const std::size_t length = std::min(note.size(), sizeof gBeingWrittenNote - 1);
  std::memcpy(gBeingWrittenNote, note.data(), length);
  gBeingWrittenNote[length] = '\0';
  setBeingWritten(true);
}

RecordsBeingWritten::~RecordsBeingWritten() { setBeingWritten(false); }

}  // namespace console
