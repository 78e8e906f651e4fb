#pragma once
// Command replies too large for one message. The reply text is held here and the page reads
// it in pieces with the channel fetch command; a channel goes when its last piece was read
// or its window closed. Main thread only.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "kavro/base/expected.hpp"

namespace kavro::fw::detail {

using ChannelId = std::uint64_t;

// Large enough that ordinary replies never stream, small enough that no single message
// holds up the page's main loop for long.
inline constexpr std::size_t kChannelPieceBytes = std::size_t{1} << 20;

struct ChannelPiece {
  std::string data;
  bool more = false;
};

class ChannelTable {
 public:
  explicit ChannelTable(std::size_t piece_bytes = kChannelPieceBytes) : piece_bytes_(piece_bytes) {}

  bool fits_one_message(std::size_t bytes) const { return bytes <= piece_bytes_; }
  ChannelId open(const std::string& owner, std::string text);
  // The next piece, cut at a character boundary of the UTF-8 text.
  kavro::expected<ChannelPiece, std::string> fetch(std::string_view owner, ChannelId id);
  void release(std::string_view owner);
  std::size_t size() const { return channels_.size(); }

 private:
  struct Channel {
    std::string owner;
    std::string text;
    std::size_t read = 0;
  };

  std::size_t piece_bytes_;
  ChannelId next_ = 1;
  std::map<ChannelId, Channel> channels_;
};

}  // namespace kavro::fw::detail
