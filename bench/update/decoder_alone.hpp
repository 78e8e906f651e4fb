#pragma once

namespace kavro::bench {

// The shell's decoder on clean base64 text beside a plain copy of the same text, in
// alternating turns; prints five runs.
void print_decoder_runs();

}  // namespace kavro::bench
