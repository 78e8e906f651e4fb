/*
 * Connects the page's path operations to the text functions and to the folders GLib knows.
 * Arguments are checked here and the path functions do the computing. The process's working
 * directory is read only for resolve, and the known folders only for resolve_directory; the rest
 * depends on the arguments alone.
 */
#include <algorithm>
#include <glib.h>

#include <filesystem>

#include "app_core.hpp"
#include "page_ops/page_ops.hpp"
#include "page_ops/path_ops.hpp"

namespace kavro::fw::detail {

namespace {

// Reads the value as plain JSON and checks it entry by entry, so one entry that is not a string
// fails the list. An empty array passes, and joining it gives ".".
kavro::expected<std::vector<std::string>, std::string> string_list(const Args& args, std::string_view key) {
  auto value = args.get<Json>(key);
  if (!value) return kavro::unexpected(value.error());
  std::vector<std::string> parts;
  if (!value->is_array()) {
    return kavro::unexpected("invalid args `" + std::string(key) + "`: expected an array of strings");
  }
  for (const auto& part : *value) {
    if (!part.is_string()) {
      return kavro::unexpected("invalid args `" + std::string(key) + "`: expected an array of strings");
    }
    parts.push_back(part.get<std::string>());
  }
  return parts;
}

// GLib returns null for a user folder that is not set up, and it keeps ownership of the string, so
// the path is copied.
std::optional<std::string> special_dir(GUserDirectory which) {
  const char* dir = g_get_user_special_dir(which);
  if (!dir) return std::nullopt;
  return std::string(dir);
}

// Maps a folder name to its path, with exact, case-sensitive matching. The names starting with
// "App" add the application's identifier below the user's folder: with "/h/.config" and "my.app",
// AppConfig is "/h/.config/my.app". An empty result means either an unknown name or a user folder
// GLib has no path for.
std::optional<std::string> known_directory(std::string_view name, const std::string& identifier) {
  auto in_app = [&](const char* base) { return path_join({base, identifier}); };
  if (name == "Home") return std::string(g_get_home_dir());
  if (name == "Temp") return std::string(g_get_tmp_dir());
  if (name == "Cache") return std::string(g_get_user_cache_dir());
  if (name == "Config") return std::string(g_get_user_config_dir());
  // Both names lead to the same folder here, as do AppData and AppLocalData below.
  if (name == "Data" || name == "LocalData") return std::string(g_get_user_data_dir());
  if (name == "Runtime") return std::string(g_get_user_runtime_dir());
  if (name == "AppCache") return in_app(g_get_user_cache_dir());
  if (name == "AppConfig") return in_app(g_get_user_config_dir());
  if (name == "AppData" || name == "AppLocalData") return in_app(g_get_user_data_dir());
  // Logs go in a subfolder of the application's data folder.
  if (name == "AppLog") return path_join({g_get_user_data_dir(), identifier, "logs"});
  if (name == "Desktop") return special_dir(G_USER_DIRECTORY_DESKTOP);
  if (name == "Document") return special_dir(G_USER_DIRECTORY_DOCUMENTS);
  if (name == "Download") return special_dir(G_USER_DIRECTORY_DOWNLOAD);
  if (name == "Audio") return special_dir(G_USER_DIRECTORY_MUSIC);
  if (name == "Picture") return special_dir(G_USER_DIRECTORY_PICTURES);
  if (name == "Public") return special_dir(G_USER_DIRECTORY_PUBLIC_SHARE);
  if (name == "Template") return special_dir(G_USER_DIRECTORY_TEMPLATES);
  if (name == "Video") return special_dir(G_USER_DIRECTORY_VIDEOS);
  return std::nullopt;
}

// Answers with a known folder, or with a path inside it when "path" is given.
PageOpResult resolve_directory(PageOpContext& context, const Args& args) {
  auto name = args.get<std::string>("directory");
  if (!name) return kavro::unexpected(name.error());
  auto sub = args.get_optional<std::string>("path");
  if (!sub) return kavro::unexpected(sub.error());
  auto dir = known_directory(*name, context.app.config().identifier);
  // A known name whose folder is not set up gives this same error.
  if (!dir) return kavro::unexpected("unknown directory `" + *name + "`");
  // Without a sub-path the folder is returned as found; only the joined form is normalised.
  if (!*sub || (*sub)->empty()) return Json(*dir);
  return Json(path_join({*dir, **sub}));
}

}  // namespace

std::optional<PageOpResult> run_path_op(PageOpContext& context, std::string_view op, const Args& args) {
  // The two differ only in the starting point: for ["a", "b"], join gives "a/b" and resolve puts
  // the working directory in front.
  if (op == "join" || op == "resolve") {
    auto parts = string_list(args, "paths");
    if (!parts) return kavro::unexpected(parts.error());
    if (op == "join") return Json(path_join(*parts));
    std::error_code error;
    // This overload reports failure through the error code instead of throwing, for example when
    // the directory has been removed.
    auto cwd = std::filesystem::current_path(error);
    if (error) return kavro::unexpected("cannot read the working directory: " + error.message());
    return Json(path_resolve(cwd.string(), *parts));
  }
  if (op == "resolve_directory") return resolve_directory(context, args);

  // The operations that take one "path". The last else below runs extname without testing the
  // name, so a name added here needs its own branch.
  static constexpr std::string_view kSingle[] = {"normalize", "basename", "dirname", "extname",
                                                 "is_absolute"};
  if (std::find(std::begin(kSingle), std::end(kSingle), op) == std::end(kSingle)) return std::nullopt;
  auto path = args.get<std::string>("path");
  if (!path) return kavro::unexpected(path.error());
  if (op == "normalize") return Json(path_normalize(*path));
  if (op == "is_absolute") return Json(path_is_absolute(*path));
  kavro::expected<std::string, std::string> result;
  if (op == "basename") {
    auto ext = args.get_optional<std::string>("ext");
    if (!ext) return kavro::unexpected(ext.error());
    // The view points into ext, which lives until the end of this block; path_basename returns its
    // own string, so nothing refers to ext afterwards.
    result = path_basename(*path, ext->has_value() ? std::optional<std::string_view>(**ext) : std::nullopt);
  } else if (op == "dirname") {
    result = path_dirname(*path);
  } else {
    result = path_extname(*path);
  }
  if (!result) return kavro::unexpected(result.error());
  return Json(std::move(*result));
}

}  // namespace kavro::fw::detail
