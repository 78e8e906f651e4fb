// The menu commands: menus and items held by number, their text and state, and where a
// menu is shown.
#include <algorithm>
#include <array>

#include "app_core.hpp"
#include "facilities/menu.hpp"
#include "facilities/menu_popup.hpp"
#include "page_ops/page_ops.hpp"
#include "window_core.hpp"

namespace kavro::fw::detail {

namespace {

using MenuResult = kavro::expected<std::shared_ptr<MenuNode>, std::string>;

// The kind names a page may send to "menu.new"; create searches them by exact match.
constexpr std::array<std::pair<std::string_view, MenuKind>, 6> kKinds{{
    {"menu", MenuKind::Menu},   {"submenu", MenuKind::Submenu}, {"item", MenuKind::Item},
    {"check", MenuKind::Check}, {"icon", MenuKind::Icon},       {"separator", MenuKind::Separator},
}};

// Most operations name their menu by "rid"; remove also calls this with "item" to find the child.
MenuResult held_menu(PageOpContext& context, const Args& args, std::string_view key = "rid") {
  auto id = args.get<std::uint64_t>(key);
  if (!id) return kavro::unexpected(id.error());
  return context.app.resources().get<MenuNode>(context.caller.label(), *id);
}

// Turns the page's array of resource numbers into nodes, in the same order. One bad entry fails
// the whole list, and since callers read the list before they touch a menu, nothing is half
// inserted. The op only serves the error text.
kavro::expected<std::vector<std::shared_ptr<MenuNode>>, std::string> held_items(PageOpContext& context,
                                                                                std::string_view op,
                                                                                const Args& args) {
  auto ids = args.get<Json>("items");
  if (!ids) return kavro::unexpected(ids.error());
  auto refuse = [op] {
    return kavro::unexpected("invalid args `items` for command `menu." + std::string(op) +
                             "`: expected an array of resource ids");
  };
  if (!ids->is_array()) return refuse();
  std::vector<std::shared_ptr<MenuNode>> items;
  for (const auto& id : *ids) {
    // Negative numbers, fractions and strings are refused here; [3, 4] passes, [3, -1] does not.
    if (!id.is_number_unsigned()) return refuse();
    auto item = context.app.resources().get<MenuNode>(context.caller.label(), id.get<std::uint64_t>());
    if (!item) return kavro::unexpected(item.error());
    items.push_back(std::move(*item));
  }
  return items;
}

// Stores the node and answers with its number. The number exists only after add, so it is written
// into the node afterwards; held_or_null depends on it when it reports a menu back to the page.
PageOpResult hold(PageOpContext& context, std::shared_ptr<MenuNode> node) {
  ResourceId id = context.app.resources().add(context.caller.label(), node);
  node->resource_id = id;
  return Json(id);
}

// Turns a result without a value into an answer: null on success, the error text otherwise.
PageOpResult done(kavro::expected<void, std::string> result) {
  if (!result) return kavro::unexpected(result.error());
  return Json(nullptr);
}

// Collects the page's arguments into one spec, then makes the node and holds it. An early return
// on a bad argument leaves nothing created or stored. With no arguments at all the spec describes
// an enabled, unchecked menu with empty text and no items.
PageOpResult create(PageOpContext& context, const Args& args) {
  MenuSpec spec;
  spec.owner = context.caller.label();
  auto kind = args.get_optional<std::string>("kind");
  if (!kind) return kavro::unexpected(kind.error());
  spec.kind = MenuKind::Menu;
  if (*kind) {
    auto found = std::find_if(kKinds.begin(), kKinds.end(), [&](const auto& entry) { return entry.first == **kind; });
    if (found == kKinds.end()) return kavro::unexpected("unknown menu kind `" + **kind + "`");
    spec.kind = found->second;
  }
  auto id = args.get_optional<std::string>("id");
  if (!id) return kavro::unexpected(id.error());
  // A missing id stays empty in the spec instead of becoming an empty string.
  spec.id = std::move(*id);
  auto text = args.get_optional<std::string>("text");
  if (!text) return kavro::unexpected(text.error());
  spec.text = text->value_or("");
  auto enabled = args.get_optional<bool>("enabled");
  if (!enabled) return kavro::unexpected(enabled.error());
  spec.enabled = enabled->value_or(true);
  auto checked = args.get_optional<bool>("checked");
  if (!checked) return kavro::unexpected(checked.error());
  spec.checked = checked->value_or(false);
  auto accelerator = args.get_optional<std::string>("accelerator");
  if (!accelerator) return kavro::unexpected(accelerator.error());
  spec.accelerator = std::move(*accelerator);
  auto icon = args.get_optional<std::uint64_t>("icon");
  if (!icon) return kavro::unexpected(icon.error());
  // The icon is the number of an image the caller already holds, not image data.
  if (*icon) {
    auto image = context.app.resources().get<Image>(context.caller.label(), **icon);
    if (!image) return kavro::unexpected(image.error());
    spec.icon = std::move(*image);
  }
  // Items are optional here, but held_items treats a missing key as an error, so the key is looked
  // for first. A key that is present must hold an array; an explicit null is refused.
  if (args.raw() && args.raw()->contains("items")) {
    auto items = held_items(context, "new", args);
    if (!items) return kavro::unexpected(items.error());
    spec.items = std::move(*items);
  }
  auto node = context.app.menus().create(std::move(spec));
  if (!node) return kavro::unexpected(node.error());
  return hold(context, std::move(*node));
}

// Serves append, prepend and insert, which differ only in the position. For a menu with three
// children, append uses 3, prepend uses 0, and insert replaces the default with the page's
// "position".
PageOpResult insert(PageOpContext& context, std::string_view op, MenuNode& menu, const Args& args) {
  auto items = held_items(context, op, args);
  if (!items) return kavro::unexpected(items.error());
  std::size_t position = op == "prepend" ? 0 : menu.children().size();
  if (op == "insert") {
    auto at = args.get<std::uint64_t>("position");
    if (!at) return kavro::unexpected(at.error());
    position = static_cast<std::size_t>(*at);
  }
  return done(menu.insert(position, *items));
}

// The calling window's toolkit side, which the menu facility draws into.
kavro::expected<std::shared_ptr<WindowCore>, std::string> calling_window(PageOpContext& context) {
  // A window may be gone from the application or still be found there though already closed; both
  // give the same error.
  auto core = context.app.find(context.caller.label());
  if (!core || core->closed()) return kavro::unexpected(std::string("the window is closed"));
  return core;
}

// Shows the menu in the calling window's web view. The kind, the coordinates and the window are
// checked first, so a failing call shows nothing.
PageOpResult popup(PageOpContext& context, MenuNode& menu, const Args& args) {
  if (!menu.is_container()) return kavro::unexpected(std::string("only a menu or submenu can be shown"));
  auto x = args.get_optional<double>("x");
  if (!x) return kavro::unexpected(x.error());
  auto y = args.get_optional<double>("y");
  if (!y) return kavro::unexpected(y.error());
  std::optional<MenuPoint> at;
  // A point needs both coordinates. With x alone, the point stays empty and popup_menu gets no
  // position, as if neither had been sent.
  if (*x && *y) at = MenuPoint{**x, **y};
  auto window = calling_window(context);
  if (!window) return kavro::unexpected(window.error());
  popup_menu(GTK_WIDGET((*window)->web_view()), menu.model(), at);
  return Json(nullptr);
}

// Reports a node by the number that hold wrote into it, so the page can match it to an object it
// knows; no node gives null.
Json held_or_null(const std::shared_ptr<MenuNode>& node) {
  return node ? Json(node->resource_id) : Json(nullptr);
}

}  // namespace

// Works in three stages: operations that make a menu and need no "rid", a check of the name, then
// the operations on a held menu. An unknown name returns nullopt before "rid" is read, so it is
// not mistaken for a bad argument.
std::optional<PageOpResult> run_menu_op(PageOpContext& context, std::string_view op, const Args& args) {
  if (op == "new") return create(context, args);
  if (op == "create_default") {
    auto menu = context.app.menus().create_default(context.caller.label());
    return hold(context, std::move(menu));
  }
  // Must match the branches below. A name handled below but absent here is never reached, and a
  // name listed here without its own branch would run the set_icon code at the end.
  static constexpr std::string_view kOnMenu[] = {
      "append",     "prepend",          "insert",       "remove",           "remove_at", "items",
      "get",        "popup",            "set_as_app_menu", "set_as_window_menu", "text", "set_text",
      "is_enabled", "set_enabled",      "set_accelerator", "is_checked",    "set_checked", "set_icon",
      "set_as_help_menu", "set_as_window_list_menu"};
  if (std::find(std::begin(kOnMenu), std::end(kOnMenu), op) == std::end(kOnMenu)) return std::nullopt;
  auto held = held_menu(context, args);
  if (!held) return kavro::unexpected(held.error());
  // The reference stays valid because held keeps a shared pointer to the node until the function
  // returns.
  MenuNode& menu = **held;

  if (op == "append" || op == "prepend" || op == "insert") return insert(context, op, menu, args);
  // Takes two numbers: "rid" for the menu and "item" for the child. The child's own number is not
  // closed here; that is left to "resources.close".
  if (op == "remove") {
    auto item = held_menu(context, args, "item");
    if (!item) return kavro::unexpected(item.error());
    return done(menu.remove(**item));
  }
  if (op == "remove_at") {
    auto at = args.get<std::uint64_t>("position");
    if (!at) return kavro::unexpected(at.error());
    return done(menu.remove_at(static_cast<std::size_t>(*at)));
  }
  if (op == "items") {
    // Without this check an item that cannot have children would answer with a list instead of an
    // error.
    if (!menu.is_container()) return kavro::unexpected(std::string("only a menu or submenu holds items"));
    Json items = Json::array();
    for (const auto& child : menu.children()) items.push_back(child->describe());
    return items;
  }
  // The "id" here is the item's text id, not its resource number. Finding nothing is an answer,
  // null, and not an error.
  if (op == "get") {
    auto id = args.get<std::string>("id");
    if (!id) return kavro::unexpected(id.error());
    auto found = menu.find(*id);
    return found ? found->describe() : Json(nullptr);
  }
  if (op == "popup") return popup(context, menu, args);
  if (op == "set_as_app_menu") {
    if (menu.kind() != MenuKind::Menu) return kavro::unexpected(std::string("only a menu can be the application's menu"));
    // Passes the shared pointer rather than the reference, so the menu facility can share
    // ownership. The node it returns, if there is one, is answered by number.
    return held_or_null(context.app.menus().set_app_menu(*held));
  }
  if (op == "set_as_window_menu") {
    if (menu.kind() != MenuKind::Menu) return kavro::unexpected(std::string("only a menu can be a window's menu"));
    // The menu is attached to the calling window, so that window must still be open; the facility
    // gets the toolkit window, the web view and the label.
    auto window = calling_window(context);
    if (!window) return kavro::unexpected(window.error());
    return held_or_null(context.app.menus().set_window_menu((*window)->gtk_window(), GTK_WIDGET((*window)->web_view()),
                                                            context.caller.label(), *held));
  }
  if (op == "set_as_help_menu" || op == "set_as_window_list_menu") {
    // Only one platform gives these submenus a role of their own; elsewhere they stay as
    // they are.
    if (menu.kind() != MenuKind::Submenu) return kavro::unexpected(std::string("only a submenu can take this role"));
    return Json(nullptr);
  }
  if (op == "text") return Json(menu.text());
  if (op == "is_enabled") return Json(menu.enabled());
  if (op == "is_checked") {
    if (menu.kind() != MenuKind::Check) return kavro::unexpected(std::string("only a check item can be checked"));
    return Json(menu.checked());
  }
  if (op == "set_text") {
    auto text = args.get<std::string>("text");
    if (!text) return kavro::unexpected(text.error());
    menu.set_text(std::move(*text));
    return Json(nullptr);
  }
  if (op == "set_enabled") {
    auto enabled = args.get<bool>("enabled");
    if (!enabled) return kavro::unexpected(enabled.error());
    menu.set_enabled(*enabled);
    return Json(nullptr);
  }
  if (op == "set_checked") {
    auto checked = args.get<bool>("checked");
    if (!checked) return kavro::unexpected(checked.error());
    // Unlike is_checked, this makes no kind check of its own; a refusal by the node comes back
    // through done.
    return done(menu.set_checked(*checked));
  }
  if (op == "set_accelerator") {
    // The accelerator may be left out, in which case the node receives an empty optional.
    auto accelerator = args.get_optional<std::string>("accelerator");
    if (!accelerator) return kavro::unexpected(accelerator.error());
    return done(menu.set_accelerator(std::move(*accelerator)));
  }
  // set_icon
  auto icon = args.get_optional<std::uint64_t>("icon");
  if (!icon) return kavro::unexpected(icon.error());
  // Stays null when the page sends no icon, and set_icon then receives that null. A number that
  // does not lead to a held image fails before the node is touched.
  std::shared_ptr<Image> image;
  if (*icon) {
    auto found = context.app.resources().get<Image>(context.caller.label(), **icon);
    if (!found) return kavro::unexpected(found.error());
    image = std::move(*found);
  }
  return done(menu.set_icon(std::move(image)));
}

}  // namespace kavro::fw::detail
