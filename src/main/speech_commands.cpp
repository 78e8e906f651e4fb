/*
 * Answers the page's speech commands by running an external program. Arguments are read at once,
 * while waiting for processes is left to jobs on the application's speech queue. Each job owns its
 * call and settles it when done. Whether the program exists is remembered for the availability
 * query, but speaking and stopping look it up again.
 */
#include "speech_commands.hpp"

#include <memory>

#include "kavro/platform/process.hpp"
#include "speech_args.hpp"
#include "speech_queue.hpp"

namespace kavro::shell {
namespace {

platform::ProcessOptions quiet() {
  platform::ProcessOptions options;
  options.discard_output = true;
  return options;
}

// Whatever it gives, a cancel run changes no reply.
void cancel_speech(const std::string& backend) { (void)platform::run_waited(backend, cancel_arguments()); }

// The job owns the call; std::function needs a copyable callable.
template <class Job>
void enqueue(fw::CommandCall& call, Job job) {
  // The call is moved out of the caller's hands, so a handler must read its arguments before
  // enqueue and leave the call alone afterwards.
  auto owned = std::make_shared<fw::CommandCall>(std::move(call));
  auto& app = owned->app();
  SpeechQueue::of(app)->push([owned, job = std::move(job)]() mutable { job(*owned); });
}

}  // namespace

std::optional<std::string> find_tts_backend() {
  auto code = platform::run_waited("which", {kSpeechProgram}, quiet());
  // A lookup that cannot run counts the same as a program that was not found.
  if (!code || *code != 0) return std::nullopt;
  return std::string(kSpeechProgram);
}

void tts_available(fw::CommandCall& call) {
  auto queue = SpeechQueue::of(call.app());
  // A negative value means not yet looked up, 0 absent and 1 present; a known answer is given
  // without queuing.
  if (int known = queue->availability.load(); known >= 0) return call.resolve(known == 1);
  enqueue(call, [queue](fw::CommandCall& owned) {
    // An earlier call still in the queue may have answered meanwhile.
    int known = queue->availability.load();
    if (known < 0) {
      known = find_tts_backend() ? 1 : 0;
      queue->availability.store(known);
    }
    owned.resolve(known == 1);
  });
}

void tts_speak(fw::CommandCall& call) {
  auto text = call.args().get<std::string>("text");
  if (!text) return call.reject(text.error());
  auto lang = call.args().get_optional<std::string>("lang");
  if (!lang) return call.reject(lang.error());
  auto rate = call.args().get_optional<float>("rate");
  if (!rate) return call.reject(rate.error());
  // A missing rate becomes 1, normal speed.
  enqueue(call, [text = std::move(*text), lang = std::move(*lang),
                 rate = rate->value_or(1.0f)](fw::CommandCall& owned) {
    auto backend = find_tts_backend();
    if (!backend) return owned.reject("no tts backend");
    std::string cut = first_characters(text, kMaxSpokenCharacters);
    // The test sees only the cut text, so 400 spaces followed by words count as blank. Blank text
    // succeeds without cancelling the speech in progress.
    if (is_blank(cut)) return owned.resolve(nullptr);
    // Cancelling must come before the start, or it could silence the new text.
    cancel_speech(*backend);
    auto started = platform::start_detached(*backend, speak_arguments(std::move(cut), lang, rate), quiet());
    if (!started) return owned.reject(started.error());
    // The program is started detached, so the reply does not wait for the speech to end.
    owned.resolve(nullptr);
  });
}

void tts_stop(fw::CommandCall& call) {
  enqueue(call, [](fw::CommandCall& owned) {
    // With no speech program there is nothing to stop, and the call still succeeds.
    if (auto backend = find_tts_backend()) cancel_speech(*backend);
    owned.resolve(nullptr);
  });
}

}  // namespace kavro::shell
