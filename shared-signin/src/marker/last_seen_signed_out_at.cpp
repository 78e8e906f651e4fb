#include "kavro/signin/last_seen_signed_out_at.hpp"

#include <atomic>

namespace kavro::signin {
namespace {

std::atomic<std::int64_t> last_seen{0};

}  // namespace

std::int64_t load_last_seen_signed_out_at() { return last_seen.load(); }

std::int64_t swap_last_seen_signed_out_at(std::int64_t value) { return last_seen.exchange(value); }

}  // namespace kavro::signin
