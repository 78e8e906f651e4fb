/*
 * Stores long reply texts and hands them out piece by piece. open files a text under a fresh id,
 * fetch advances its read position and erases it with the last piece, and release drops whatever
 * an owner still has.
 */
#include "facilities/channel_table.hpp"

#include <algorithm>
#include <utility>

namespace kavro::fw::detail {

namespace {

bool is_continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

ChannelId ChannelTable::open(const std::string& owner, std::string text) {
  ChannelId id = next_++;
  channels_.emplace(id, Channel{owner, std::move(text), 0});
  return id;
}

kavro::expected<ChannelPiece, std::string> ChannelTable::fetch(std::string_view owner, ChannelId id) {
  auto it = channels_.find(id);
  // Another owner's channel gives the same error as an unknown id.
  if (it == channels_.end() || it->second.owner != owner) {
    return kavro::unexpected("channel id " + std::to_string(id) + " not found");
  }
  Channel& channel = it->second;
  std::size_t end = std::min(channel.text.size(), channel.read + piece_bytes_);
  // Never split a character: each piece must be valid text on its own.
  while (end > channel.read && end < channel.text.size() && is_continuation(channel.text[end])) --end;
  // With a piece size of 2 and a three-byte character next, end has backed up to read, and
  // returning nothing would never advance. An empty text also comes here and yields one empty,
  // final piece.
  if (end == channel.read) {
    // A piece smaller than one character: take the whole character.
    end = channel.read + 1;
    while (end < channel.text.size() && is_continuation(channel.text[end])) ++end;
  }
  ChannelPiece piece{channel.text.substr(channel.read, end - channel.read), end < channel.text.size()};
  channel.read = end;
  if (!piece.more) channels_.erase(it);
  return piece;
}

void ChannelTable::release(std::string_view owner) {
  std::erase_if(channels_, [owner](const auto& entry) { return entry.second.owner == owner; });
}

}  // namespace kavro::fw::detail
