#include "update_commands.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "base64_decode.hpp"
#include "download_slot.hpp"
#include "installer_name.hpp"
#include "installer_start.hpp"
#include "kavro/platform/env.hpp"
#include "kavro/platform/installer_files.hpp"

namespace kavro::shell {
namespace {

constexpr std::chrono::milliseconds kExitDelay{900};
// An exit request that the event loop has not carried out by then was never delivered.
constexpr std::chrono::seconds kUndeliveredExit{5};

kavro::expected<std::shared_ptr<DownloadSlot>, std::string> slot_of(const fw::CommandCall& call) {
  auto slot = call.app().state<DownloadSlot>();
  if (!slot) {
    return kavro::unexpected("state `DownloadSlot` is not managed for command `" + call.name() + "`");
  }
  return slot;
}

std::filesystem::path download_folder() { return platform::temp_dir() / "kavro-update"; }

// The reply replaces what is not UTF-8 in the path's text.
std::string path_text(const std::filesystem::path& path) { return path.string(); }

// The piece's text as the engine handed it over, without a copy of its own.
kavro::expected<const std::string*, std::string> data_text(const fw::CommandCall& call) {
  if (const fw::Json* body = call.args().raw()) {
    if (auto it = body->find("data"); it != body->end() && it->is_string()) {
      return &it->get_ref<const std::string&>();
    }
  }
  // The argument reader words the refusal.
  auto checked = call.args().get<std::string>("data");
  return kavro::unexpected(checked ? std::string("invalid args `data`") : checked.error());
}

// Room for one decoded piece. Pieces of up to a few MiB reuse one buffer, so that each
// piece does not take fresh pages from the system; a larger piece gets a buffer of its own
// that goes with it.
class PieceBuffer {
 public:
  explicit PieceBuffer(std::size_t bytes) {
    constexpr std::size_t kKeptBytes = 8u << 20;
    thread_local std::vector<std::uint8_t> kept;
    if (bytes <= kKeptBytes) {
      if (kept.size() < bytes) kept.resize(bytes);
      span_ = {kept.data(), bytes};
    } else {
      own_ = std::make_unique_for_overwrite<std::uint8_t[]>(bytes);
      span_ = {own_.get(), bytes};
    }
  }
  std::span<std::uint8_t> span() const { return span_; }

 private:
  std::unique_ptr<std::uint8_t[]> own_;
  std::span<std::uint8_t> span_;
};

}  // namespace

void kavro_update_begin(fw::CommandCall& call) {
  auto slot = slot_of(call);
  if (!slot) return call.reject(slot.error());
  auto filename = call.args().get<std::string>("filename");
  if (!filename) return call.reject(filename.error());
  auto total = call.args().get_optional<std::uint64_t>("total");
  if (!total) return call.reject(total.error());

  auto name = installer_file_name(*filename);
  if (!name) return call.reject(name.error());
  const auto folder = download_folder();
  if (auto made = platform::ensure_private_folder(folder); !made) return call.reject(made.error());
  const auto path = folder / *name;
  if (auto created = platform::create_empty_file(path); !created) return call.reject(created.error());
  {
    std::lock_guard lock((*slot)->mutex);
    (*slot)->download = Download{path, total->value_or(0), 0};
  }
  call.resolve(path_text(path));
}

void kavro_update_chunk(fw::CommandCall& call) {
  auto slot = slot_of(call);
  if (!slot) return call.reject(slot.error());
  auto data = data_text(call);
  if (!data) return call.reject(data.error());

  const std::string& text = **data;
  const PieceBuffer buffer(base64_decoded_bound(text.size()));
  auto decoded = decode_base64_lenient(text, buffer.span());
  if (!decoded) return call.reject("bad base64");

  UpdateProgress progress;
  {
    std::lock_guard lock((*slot)->mutex);
    auto& download = (*slot)->download;
    if (!download) return call.reject("no download in progress");
    if (auto written = platform::append_to_file(download->path, buffer.span().first(*decoded)); !written) {
      return call.reject(written.error());
    }
    download->received += *decoded;
    progress = update_progress(download->received, download->total);
  }
  emit_update_progress(call.app(), progress);
  call.resolve(progress.received);
}

void kavro_update_install(fw::CommandCall& call) {
  auto slot = slot_of(call);
  if (!slot) return call.reject(slot.error());
  Download download;
  {
    std::lock_guard lock((*slot)->mutex);
    if (!(*slot)->download) return call.reject("no download in progress");
    download = *(*slot)->download;
  }
  const auto size = platform::size_of_file(download.path);
  if (!size || *size == 0 || *size != download.received) return call.reject("incomplete download");
  if (download.total != 0 && download.total != download.received) return call.reject("size mismatch");

  const InstallerStart start = installer_start(download.path);
  if (start.needs_execute_bit) {
    if (auto made = platform::make_owner_executable(download.path); !made) {
      return call.reject("Failed to start installer: " + made.error());
    }
  }
  if (auto started = platform::start_detached(start.program, start.args, start.options); !started) {
    std::string why = started.error();
    if (auto blocker = platform::execution_blocker(download.path); blocker && start.needs_execute_bit) {
      why += " (" + *blocker + ")";
    }
    return call.reject("Failed to start installer: " + why);
  }
  try {
    std::thread([app = &call.app()] { exit_after_install(*app); }).detach();
  } catch (const std::system_error&) {
    std::fputs("unable to start the exit timer after the installer\n", stderr);
    std::abort();
  }
  call.resolve(path_text(download.path));
}

void emit_update_progress(fw::Application& app, const UpdateProgress& progress) {
  app.emit_json_text(kUpdateProgressEvent, update_progress_json(progress));
}

void exit_after_install(fw::Application& app) {
  std::this_thread::sleep_for(kExitDelay);
  app.request_exit(0);
  std::this_thread::sleep_for(kUndeliveredExit);
  std::fflush(nullptr);
  std::_Exit(0);
}

}  // namespace kavro::shell
