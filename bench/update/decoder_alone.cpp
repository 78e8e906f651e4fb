/*
 * Times the base64 decoder against memcpy over the same generated text and prints the throughput
 * of five runs. The text and both output buffers are allocated before the clock starts, and each
 * turn repeats its work eight times and takes the mean. The two take turns at going first. Both
 * feed a checksum that is printed at the end, so their results are used.
 */
#include "decoder_alone.hpp"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base64_decode.hpp"

namespace kavro::bench {
namespace {

constexpr std::size_t kDecodedBytes = 48u << 20;  // 64 MiB of text
constexpr int kRepeats = 8;

std::string clean_base64(std::size_t bytes) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  text.reserve(bytes / 3 * 4);
  std::uint32_t state = 12345;
  for (std::size_t i = 0; i < bytes / 3 * 4; ++i) {
    state = state * 1664525u + 1013904223u;
    // The top six bits of the 32-bit state give an index from 0 to 63, so the lookup stays inside
    // the alphabet and the text holds no padding.
    text += alphabet[state >> 26];
  }
  return text;
}

template <class F>
double seconds_of(F&& work) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRepeats; ++i) work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kRepeats;
}

}  // namespace

void print_decoder_runs() {
  const std::string text = clean_base64(kDecodedBytes);
  std::vector<std::uint8_t> decoded(shell::base64_decoded_bound(text.size()));
  std::vector<char> copied(text.size());
  std::size_t sink = 0;
  const double gib = static_cast<double>(text.size()) / (1u << 30);
  std::printf("\ndecoder alone, %.0f MiB of base64 text per turn (GiB/s of text)\n", gib * 1024);
  std::printf("run  decoder  plain copy  decoder/copy\n");
  for (int run = 1; run <= 5; ++run) {
    double decode_s = 0, copy_s = 0;
    auto decode = [&] { decode_s = seconds_of([&] { sink += *shell::decode_base64_lenient(text, decoded); }); };
    auto copy = [&] {
      copy_s = seconds_of([&] {
        std::memcpy(copied.data(), text.data(), text.size());
        sink += static_cast<unsigned char>(copied[static_cast<std::size_t>(run)]);
      });
    };
    if (run % 2) {
      decode();
      copy();
    } else {
      copy();
      decode();
    }
    // Both sides cover the same text, so copy time over decode time is the ratio of their speeds:
    // 0.50 means the decoder runs at half the speed of the copy.
    std::printf("%3d  %7.2f  %10.2f  %12.2f\n", run, gib / decode_s, gib / copy_s, copy_s / decode_s);
  }
  std::printf("(checksum %zu)\n", sink);
}

}  // namespace kavro::bench
