/*
 * Keeps a tree of menu nodes in step with GTK menu models and actions. MenuFacility::make gives a
 * container a GMenu and an actionable node a GSimpleAction in one shared group; menu entries refer
 * to that action by name, so a window needs the group from attach() to trigger them. Edits to
 * text, icon or children rewrite the affected models, while enabled and checked state live on the
 * action. Activations return through on_activate to one of two callbacks. Children are held by
 * shared_ptr and parents by raw pointer, and node destructors use the facility, so it must outlive
 * the nodes.
 */
#include "facilities/menu.hpp"

#include <algorithm>

#include "facilities/accelerator.hpp"

namespace kavro::fw::detail {

namespace {

const char* kind_name(MenuKind kind) {
  switch (kind) {
    case MenuKind::Menu: return "menu";
    case MenuKind::Submenu: return "submenu";
    case MenuKind::Item: return "item";
    case MenuKind::Check: return "check";
    case MenuKind::Icon: return "icon";
    case MenuKind::Separator: return "separator";
    case MenuKind::Predefined: return "predefined";
  }
  return "item";
}

// The kinds for which make() creates an action. For the others action_ stays null and action_name_
// empty, so code that uses either checks the kind or the pointer first.
bool has_action(MenuKind kind) {
  return kind == MenuKind::Item || kind == MenuKind::Check || kind == MenuKind::Icon ||
         kind == MenuKind::Predefined;
}

// g_bytes_new copies the pixels, so the texture does not depend on the image's buffer afterwards.
// The last argument is the row stride: 16 pixels across make 64 bytes a row.
g_object_ptr<GdkTexture> texture_of(const Image& image) {
  auto bytes = g_bytes_new(image.rgba().data(), image.rgba().size());
  auto texture = g_object_ptr<GdkTexture>::adopt(gdk_memory_texture_new(
      static_cast<int>(image.width()), static_cast<int>(image.height()), GDK_MEMORY_R8G8B8A8, bytes,
      static_cast<gsize>(image.width()) * 4));
  g_bytes_unref(bytes);
  return texture;
}

}  // namespace

MenuNode::MenuNode(MenuFacility& facility, MenuKind kind, std::string owner, std::string id, std::string text)
    : facility_(facility), kind_(kind), owner_(std::move(owner)), id_(std::move(id)), text_(std::move(text)) {}

// Parents hold their children by shared_ptr, so a node that gets here has no living parent left.
// Only the back links in its own children need clearing; std::erase drops them all, even for a
// child that was inserted twice.
MenuNode::~MenuNode() {
  for (auto& child : children_) {
    std::erase(child->parents_, this);
  }
  // The signal handler was given this node as a raw pointer, so it is cut off before anything else
  // is torn down.
  activate_.disconnect();
  if (action_) {
    // The group holds its own reference to the action, which would otherwise stay there after the
    // node is gone.
    g_action_map_remove_action(G_ACTION_MAP(facility_.actions_.get()), action_name_.c_str());
    if (!accelerator_.empty()) {
      const char* none[] = {nullptr};
      std::string detailed = std::string(kMenuActionGroup) + "." + action_name_;
      gtk_application_set_accels_for_action(facility_.app_, detailed.c_str(), none);
    }
  }
}

bool MenuNode::checked() const {
  if (kind_ != MenuKind::Check || !action_) return false;
  // Returns a new reference, or null for an action without state, hence the guarded unref.
  GVariant* state = g_action_get_state(G_ACTION(action_.get()));
  bool on = state && g_variant_get_boolean(state);
  if (state) g_variant_unref(state);
  return on;
}

void MenuNode::set_text(std::string text) {
  text_ = std::move(text);
  changed();
}

// No rebuild is needed: the toolkit follows the action's enabled flag itself. A submenu has no
// action, so for it the value is only stored and reported by describe().
void MenuNode::set_enabled(bool enabled) {
  enabled_ = enabled;
  if (action_) g_simple_action_set_enabled(action_.get(), enabled);
}

kavro::expected<void, std::string> MenuNode::set_checked(bool checked) {
  if (kind_ != MenuKind::Check) return kavro::unexpected(std::string("only a check item can be checked"));
  // Sets the state directly without activating the action, so the activated callback does not run.
  // The new boolean is a floating variant, which the call takes over.
  g_simple_action_set_state(action_.get(), g_variant_new_boolean(checked));
  return {};
}

// Nothing is stored until the text has been converted and parsed, so a refused text leaves the
// former accelerator in force. No text at all clears it.
kavro::expected<void, std::string> MenuNode::set_accelerator(std::optional<std::string> page_text) {
  if (!has_action(kind_)) return kavro::unexpected(std::string("only an item can have an accelerator"));
  std::string toolkit;
  if (page_text) {
    auto converted = accelerator_to_toolkit(*page_text);
    if (!converted) return kavro::unexpected(converted.error());
    guint key = 0;
    GdkModifierType mods{};
    if (!gtk_accelerator_parse(converted->c_str(), &key, &mods) || key == 0) {
      return kavro::unexpected("invalid accelerator `" + *page_text + "`");
    }
    toolkit = std::move(*converted);
  }
  accelerator_ = toolkit;
  std::string detailed = std::string(kMenuActionGroup) + "." + action_name_;
  // The list ends at the first null, so an empty accelerator gives an empty list, and that removes
  // the binding from the application.
  const char* accels[] = {accelerator_.empty() ? nullptr : accelerator_.c_str(), nullptr};
  gtk_application_set_accels_for_action(facility_.app_, detailed.c_str(), accels);
  changed();
  return {};
}

// A null icon takes the current one away, texture included.
kavro::expected<void, std::string> MenuNode::set_icon(std::shared_ptr<Image> icon) {
  if (kind_ != MenuKind::Icon) return kavro::unexpected(std::string("only an icon item can have an icon"));
  icon_ = std::move(icon);
  texture_ = icon_ ? texture_of(*icon_) : g_object_ptr<GdkTexture>();
  changed();
  return {};
}

// Searches the subtree and counts the node itself. If A contains B, A.holds(B) is true, so
// insert() refuses to put A into B.
bool MenuNode::holds(const MenuNode& other) const {
  if (this == &other) return true;
  return std::any_of(children_.begin(), children_.end(),
                     [&](const auto& child) { return child->holds(other); });
}

kavro::expected<void, std::string> MenuNode::insert(std::size_t position,
                                                    const std::vector<std::shared_ptr<MenuNode>>& items) {
  if (!is_container()) return kavro::unexpected(std::string("only a menu or submenu holds items"));
  // The whole list is checked before the first link is made, which is how a refused call leaves
  // the tree untouched.
  for (const auto& item : items) {
    if (item->kind_ == MenuKind::Menu) return kavro::unexpected(std::string("a menu cannot go into another menu"));
    // A submenu that holds this menu would make the tree a loop.
    if (item->holds(*this)) return kavro::unexpected(std::string("a menu cannot hold itself"));
  }
  position = std::min(position, children_.size());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(position), items.begin(), items.end());
  // One back link for each insertion: an item listed twice gets two, and remove_at() takes them
  // away one at a time.
  for (const auto& item : items) item->parents_.push_back(this);
  rebuild();
  return {};
}

// Takes out the first occurrence only, if the item sits here more than once.
kavro::expected<void, std::string> MenuNode::remove(const MenuNode& item) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& child) { return child.get() == &item; });
  if (it == children_.end()) return kavro::unexpected(std::string("the item is not in this menu"));
  return remove_at(static_cast<std::size_t>(it - children_.begin()));
}

kavro::expected<void, std::string> MenuNode::remove_at(std::size_t position) {
  if (!is_container()) return kavro::unexpected(std::string("only a menu or submenu holds items"));
  if (position >= children_.size()) {
    return kavro::unexpected("no item at position " + std::to_string(position));
  }
  // A copy of the shared pointer, because children_ may be the last holder and the item's parents_
  // is still needed after the erase.
  auto item = children_[position];
  children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(position));
  // One link less: the same item may sit in this menu more than once.
  auto link = std::find(item->parents_.begin(), item->parents_.end(), this);
  if (link != item->parents_.end()) item->parents_.erase(link);
  rebuild();
  return {};
}

// Returns the first match in menu order, looking inside a submenu before moving on to its next
// sibling. The node's own id is not compared.
std::shared_ptr<MenuNode> MenuNode::find(const std::string& id) {
  for (const auto& child : children_) {
    if (child->id_ == id) return child;
    if (auto found = child->find(id)) return found;
  }
  return nullptr;
}

// The number is 0 until resource_id has been set. Separators and top-level menus carry no enabled
// field, and an item without an accelerator reports null rather than an empty string.
Json MenuNode::describe() const {
  Json item{{"rid", resource_id}, {"kind", kind_name(kind_)}, {"id", id_}, {"text", text_}};
  if (kind_ != MenuKind::Separator && kind_ != MenuKind::Menu) item["enabled"] = enabled_;
  if (kind_ == MenuKind::Check) item["checked"] = checked();
  if (has_action(kind_)) item["accelerator"] = accelerator_.empty() ? Json(nullptr) : Json(accelerator_);
  return item;
}

// A GMenu copies an item's attributes when it is appended, so a new text or icon shows only once
// the parents are rebuilt.
void MenuNode::changed() {
  if (is_container()) rebuild();
  for (MenuNode* parent : std::vector(parents_)) parent->rebuild();
}

// Not called for separators, which rebuild() turns into section breaks. A submenu is linked by its
// live model, so later changes to its children show without rebuilding this menu.
void MenuNode::append_to(GMenu* menu) const {
  GMenuItem* item = nullptr;
  if (kind_ == MenuKind::Submenu) {
    item = g_menu_item_new_submenu(text_.c_str(), G_MENU_MODEL(model_.get()));
  } else {
    std::string detailed = std::string(kMenuActionGroup) + "." + action_name_;
    item = g_menu_item_new(text_.c_str(), detailed.c_str());
    if (!accelerator_.empty()) g_menu_item_set_attribute(item, "accel", "s", accelerator_.c_str());
    if (texture_) g_menu_item_set_icon(item, G_ICON(texture_.get()));
  }
  g_menu_append_item(menu, item);
  // The menu has taken what it needs from the item, so the reference made here is given up.
  g_object_unref(item);
}

// Refills the same GMenu instead of replacing it, so menu bars and parent menus that already refer
// to the model see the change.
void MenuNode::rebuild() {
  GMenu* menu = model_.get();
  g_menu_remove_all(menu);
  bool sections = std::any_of(children_.begin(), children_.end(),
                              [](const auto& child) { return child->kind_ == MenuKind::Separator; });
  if (!sections) {
    for (const auto& child : children_) child->append_to(menu);
    return;
  }
  // Separators split the menu into sections, which the toolkit draws with a line between.
  auto section = g_object_ptr<GMenu>::adopt(g_menu_new());
  // Empty sections are dropped, so separators at either end or next to each other draw nothing
  // extra. Undo, Redo, separator, Cut, separator, Select All gives three sections.
  auto close_section = [&] {
    if (g_menu_model_get_n_items(G_MENU_MODEL(section.get())) > 0) {
      g_menu_append_section(menu, nullptr, G_MENU_MODEL(section.get()));
    }
    section = g_object_ptr<GMenu>::adopt(g_menu_new());
  };
  for (const auto& child : children_) {
    if (child->kind_ == MenuKind::Separator) {
      close_section();
    } else {
      child->append_to(section.get());
    }
  }
  // The items after the last separator have not been added yet.
  close_section();
}

// The menus the facility keeps are declared after actions_ and so are destroyed before it, while
// their nodes can still remove their actions from the group.
MenuFacility::MenuFacility(GtkApplication* app, Activated activated, Predefined predefined)
    : app_(app),
      activated_(std::move(activated)),
      predefined_(std::move(predefined)),
      actions_(g_object_ptr<GSimpleActionGroup>::adopt(g_simple_action_group_new())) {}

// Serials are shared by all kinds and not reused, which keeps action names unique. If the fifth
// node is an item without an id, it gets the id "item-5" and the action "i5". Ids given by the
// caller are not checked for duplicates.
std::shared_ptr<MenuNode> MenuFacility::make(MenuKind kind, const std::string& owner,
                                             std::optional<std::string> id, std::string text) {
  std::uint64_t serial = next_action_++;
  std::shared_ptr<MenuNode> node(
      new MenuNode(*this, kind, owner, id.value_or("item-" + std::to_string(serial)), std::move(text)));
  if (node->is_container()) node->model_ = g_object_ptr<GMenu>::adopt(g_menu_new());
  if (has_action(kind)) {
    node->action_name_ = "i" + std::to_string(serial);
    node->action_ = g_object_ptr<GSimpleAction>::adopt(
        kind == MenuKind::Check
            ? g_simple_action_new_stateful(node->action_name_.c_str(), nullptr, g_variant_new_boolean(FALSE))
            : g_simple_action_new(node->action_name_.c_str(), nullptr));
    node->activate_ = connect_signal(node->action_.get(), "activate", on_activate, node.get());
    g_action_map_add_action(G_ACTION_MAP(actions_.get()), G_ACTION(node->action_.get()));
  }
  return node;
}

// Kinds are checked before the node exists. If a later step fails, the node is dropped on return
// and its destructor takes its action out of the group again.
kavro::expected<std::shared_ptr<MenuNode>, std::string> MenuFacility::create(MenuSpec spec) {
  if (spec.kind == MenuKind::Predefined) return kavro::unexpected(std::string("unknown menu kind"));
  if (!spec.items.empty() && spec.kind != MenuKind::Menu && spec.kind != MenuKind::Submenu) {
    return kavro::unexpected(std::string("only a menu or submenu holds items"));
  }
  if (spec.icon && spec.kind != MenuKind::Icon) return kavro::unexpected(std::string("only an icon item can have an icon"));
  if (spec.checked && spec.kind != MenuKind::Check) return kavro::unexpected(std::string("only a check item can be checked"));
  auto node = make(spec.kind, spec.owner, std::move(spec.id), std::move(spec.text));
  if (spec.accelerator) {
    auto set = node->set_accelerator(std::move(spec.accelerator));
    if (!set) return kavro::unexpected(set.error());
  }
  // Icon and checked results can be ignored, since the kind checks above rule out their only
  // failure.
  if (spec.icon) (void)node->set_icon(std::move(spec.icon));
  if (spec.checked) (void)node->set_checked(true);
  node->set_enabled(spec.enabled);
  if (!spec.items.empty()) {
    auto inserted = node->insert(0, spec.items);
    if (!inserted) return kavro::unexpected(inserted.error());
  }
  return node;
}

std::shared_ptr<MenuNode> MenuFacility::create_default(const std::string& owner) {
  auto entry = [&](const char* text, PredefinedAction action, const char* accelerator) {
    auto node = make(MenuKind::Predefined, owner, std::nullopt, text);
    node->predefined_ = action;
    if (accelerator) (void)node->set_accelerator(std::string(accelerator));
    return node;
  };
  auto separator = [&] { return make(MenuKind::Separator, owner, std::nullopt, ""); };
  auto submenu = [&](const char* text, std::vector<std::shared_ptr<MenuNode>> items) {
    auto node = make(MenuKind::Submenu, owner, std::nullopt, text);
    (void)node->insert(0, items);
    return node;
  };
  // On a new facility the menu takes serial 1, then Close Window 2, Quit 3 and File 4, because the
  // entries are made before the submenu that receives them.
  auto menu = make(MenuKind::Menu, owner, std::nullopt, "");
  (void)menu->insert(0, {submenu("File", {entry("Close Window", PredefinedAction::CloseWindow, "Ctrl+W"),
                                          entry("Quit", PredefinedAction::Quit, "Ctrl+Q")}),
                         submenu("Edit", {entry("Undo", PredefinedAction::Undo, "Ctrl+Z"),
                                          entry("Redo", PredefinedAction::Redo, "Ctrl+Shift+Z"), separator(),
                                          entry("Cut", PredefinedAction::Cut, "Ctrl+X"),
                                          entry("Copy", PredefinedAction::Copy, "Ctrl+C"),
                                          entry("Paste", PredefinedAction::Paste, "Ctrl+V"), separator(),
                                          entry("Select All", PredefinedAction::SelectAll, "Ctrl+A")})});
  return menu;
}

void MenuFacility::attach(GtkWidget* window) {
  gtk_widget_insert_action_group(window, kMenuActionGroup, G_ACTION_GROUP(actions_.get()));
}

// The old menu is moved out first and returned, so it stays alive while the toolkit switches over.
// A null menu removes the bar.
std::shared_ptr<MenuNode> MenuFacility::set_app_menu(std::shared_ptr<MenuNode> menu) {
  auto previous = std::move(app_menu_);
  app_menu_ = std::move(menu);
  // An application that has quit (its windows closing at the end) takes no menu bar any more.
  if (g_application_get_is_registered(G_APPLICATION(app_))) {
    gtk_application_set_menubar(app_, app_menu_ ? app_menu_->model() : nullptr);
  }
  return previous;
}

// The first call for a label builds the bar; later calls only swap its model. `menu` must not be
// null, as its model is read either way.
std::shared_ptr<MenuNode> MenuFacility::set_window_menu(GtkWindow* window, GtkWidget* content,
                                                        const std::string& label, std::shared_ptr<MenuNode> menu) {
  WindowMenu& entry = window_menus_[label];
  auto previous = std::move(entry.menu);
  entry.menu = std::move(menu);
  if (entry.bar) {
    gtk_popover_menu_bar_set_menu_model(GTK_POPOVER_MENU_BAR(entry.bar), entry.menu->model());
    return previous;
  }
  // The content moves into a box below the bar; the reference keeps it alive on the way.
  g_object_ref(content);
  // The content must have no parent before the box can take it, and detaching it drops the
  // window's reference.
  gtk_window_set_child(window, nullptr);
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  entry.bar = gtk_popover_menu_bar_new_from_model(entry.menu->model());
  gtk_widget_set_vexpand(content, TRUE);
  gtk_box_append(GTK_BOX(box), entry.bar);
  gtk_box_append(GTK_BOX(box), content);
  gtk_window_set_child(window, box);
  g_object_unref(content);
  if (GTK_IS_APPLICATION_WINDOW(window)) {
    gtk_application_window_set_show_menubar(GTK_APPLICATION_WINDOW(window), FALSE);
  }
  return previous;
}

// Erasing the entry also forgets the raw bar pointer, so a later window with the same label gets
// its own bar. This works only if menus were set under the owner's label.
void MenuFacility::forget_owner(const std::string& owner) {
  if (app_menu_ && app_menu_->owner() == owner) set_app_menu(nullptr);
  window_menus_.erase(owner);
}

void MenuFacility::on_activate(GSimpleAction* action, GVariant*, gpointer data) {
  auto* node = static_cast<MenuNode*>(data);
  // With a handler connected, GSimpleAction does not toggle a boolean state by itself. It is
  // flipped before the callback, so checked() already gives the new value there.
  if (node->kind_ == MenuKind::Check) {
    GVariant* state = g_action_get_state(G_ACTION(action));
    bool on = state && g_variant_get_boolean(state);
    if (state) g_variant_unref(state);
    g_simple_action_set_state(action, g_variant_new_boolean(!on));
  }
  // Predefined items stop here and do not reach the activated callback.
  if (node->kind_ == MenuKind::Predefined) {
    if (node->facility_.predefined_) node->facility_.predefined_(node->predefined_);
    return;
  }
  if (node->facility_.activated_) node->facility_.activated_(*node);
}

}  // namespace kavro::fw::detail
