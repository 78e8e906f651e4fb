#pragma once
// Sees top-level windows being mapped on the X display, told apart by their process.
#include <sys/types.h>

namespace kavro::bench {

class MapWatch {
 public:
  MapWatch();
  ~MapWatch();
  MapWatch(const MapWatch&) = delete;
  MapWatch& operator=(const MapWatch&) = delete;

  bool ok() const { return display_ != nullptr; }
  // Drops the events seen so far.
  void drain();
  // Handles the events that arrived without waiting; true once a window of `pid` was mapped.
  bool mapped(pid_t pid);

 private:
  void* display_ = nullptr;
};

}  // namespace kavro::bench
