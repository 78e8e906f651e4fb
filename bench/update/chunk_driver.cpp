/*
 * Supplies page script that times sending 256 MiB in base64 pieces of a chosen size. The embedding
 * page must define begin(), send() and finish().
 */
#include "chunk_driver.hpp"

namespace kavro::bench {

// Encoding is cached per size and done before the clock starts. Pieces of 1 MiB mean 256 sends,
// each awaited; a thrown error is reported as ms -1.
std::string chunk_driver_script() {
  return R"(
const TOTAL = 256 * 1024 * 1024;
const texts = {};
function chunkText(bytes) {
  if (texts[bytes]) return texts[bytes];
  const raw = new Uint8Array(bytes);
  for (let i = 0; i < bytes; ++i) raw[i] = Math.imul(i + 1, 2654435761) >>> 24;
  let binary = '';
  for (let i = 0; i < bytes; i += 0x8000) binary += String.fromCharCode.apply(null, raw.subarray(i, i + 0x8000));
  return texts[bytes] = btoa(binary);
}
async function measure(bytes) {
  try {
    const text = chunkText(bytes);
    await begin(TOTAL);
    const pieces = TOTAL / bytes;
    const start = performance.now();
    for (let i = 0; i < pieces; ++i) await send(text);
    finish({bytes, ms: performance.now() - start});
  } catch (e) {
    finish({bytes, ms: -1, error: String(e)});
  }
}
)";
}

}  // namespace kavro::bench
