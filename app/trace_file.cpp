/*
 * Streams a world's event trace to a file that is emptied on open.
 */
#include "app/trace_file.h"

#include "engine/world/world.h"

namespace tw {

std::unique_ptr<TraceFile> TraceFile::open(const std::string& path, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = path + ": cannot be written";
    return nullptr;
  }
  return std::unique_ptr<TraceFile>(new TraceFile(std::move(out)));
}

void TraceFile::attach(World& world) { world.setTrace(&trace_); }

bool TraceFile::finish() {
  // Buffered lines can still fail when written out, so the stream state is read after the flush.
  out_.flush();
  return static_cast<bool>(out_);
}

}  // namespace tw
