#pragma once
// What the page bridge asks of its window's web view.
#include <string>
#include <vector>

#include "kavro/fw/window.hpp"

namespace kavro::fw::detail {

class PageFront {
 public:
  // The scripts for top-level documents created from now on, at document start, in order.
  virtual void set_page_scripts(const std::vector<std::string>& sources) = 0;
  // Runs a script in the current top-level document.
  virtual void run_page_script(const std::string& source) = 0;
  virtual Window window_handle() = 0;

 protected:
  virtual ~PageFront() = default;
};

}  // namespace kavro::fw::detail
