#pragma once
// Menus that pages build: a tree of menus, submenus and items kept as the toolkit's menu
// models and actions, shown as pop-ups, as the application's menu bar or a window's.
#include <gtk/gtk.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "facilities/image.hpp"
#include "facilities/resource_table.hpp"
#include "gobject_ptr.hpp"
#include "kavro/fw/types.hpp"

namespace kavro::fw::detail {

enum class MenuKind { Menu, Submenu, Item, Check, Icon, Separator, Predefined };

// Built-in items of the default menu, carried out here rather than by the page.
enum class PredefinedAction { Undo, Redo, Cut, Copy, Paste, SelectAll, CloseWindow, Quit };

class MenuFacility;

class MenuNode : public Resource {
 public:
  static constexpr std::string_view kKind = "a menu or menu item";

  ~MenuNode() override;

  MenuKind kind() const { return kind_; }
  bool is_container() const { return kind_ == MenuKind::Menu || kind_ == MenuKind::Submenu; }
  const std::string& id() const { return id_; }
  const std::string& owner() const { return owner_; }
  const std::string& text() const { return text_; }
  bool enabled() const { return enabled_; }
  bool checked() const;
  // The model of a menu or submenu; nullptr for items.
  GMenuModel* model() const { return model_ ? G_MENU_MODEL(model_.get()) : nullptr; }
  const std::vector<std::shared_ptr<MenuNode>>& children() const { return children_; }

  void set_text(std::string text);
  void set_enabled(bool enabled);
  // Fails for kinds that have no such property.
  kavro::expected<void, std::string> set_checked(bool checked);
  kavro::expected<void, std::string> set_accelerator(std::optional<std::string> page_text);
  kavro::expected<void, std::string> set_icon(std::shared_ptr<Image> icon);

  // Insert at `position` (the end when it is past it). Fails, and changes nothing, when an
  // item cannot go into this menu: a menu itself, or this menu or one that holds it.
  kavro::expected<void, std::string> insert(std::size_t position, const std::vector<std::shared_ptr<MenuNode>>& items);
  kavro::expected<void, std::string> remove(const MenuNode& item);
  kavro::expected<void, std::string> remove_at(std::size_t position);
  // Depth first through submenus.
  std::shared_ptr<MenuNode> find(const std::string& id);

  // What a page is told about an item: its number, kind, id, text and the state of its kind.
  Json describe() const;
  // The number the page holds it by, set when it is put into the resource table.
  ResourceId resource_id = 0;

 private:
  friend class MenuFacility;
  MenuNode(MenuFacility& facility, MenuKind kind, std::string owner, std::string id, std::string text);
  bool holds(const MenuNode& other) const;
  void rebuild();
  void changed();
  void append_to(GMenu* menu) const;

  MenuFacility& facility_;
  MenuKind kind_;
  std::string owner_, id_, text_;
  bool enabled_ = true;
  std::string accelerator_;  // the toolkit's form
  std::shared_ptr<Image> icon_;
  g_object_ptr<GdkTexture> texture_;
  PredefinedAction predefined_ = PredefinedAction::Quit;
  std::string action_name_;  // without the group prefix
  g_object_ptr<GSimpleAction> action_;
  signal_connection activate_;
  g_object_ptr<GMenu> model_;
  std::vector<std::shared_ptr<MenuNode>> children_;
  std::vector<MenuNode*> parents_;  // each parent holds this node, so it outlives the link
};

struct MenuSpec {
  MenuKind kind = MenuKind::Item;
  std::string owner;
  std::optional<std::string> id;
  std::string text;
  bool enabled = true;
  bool checked = false;
  std::optional<std::string> accelerator;
  std::shared_ptr<Image> icon;
  std::vector<std::shared_ptr<MenuNode>> items;
};

// One per application: the action group that every window carries and the activation
// route back to the owning page. Main thread only.
class MenuFacility {
 public:
  using Activated = std::function<void(const MenuNode& item)>;
  using Predefined = std::function<void(PredefinedAction action)>;

  MenuFacility(GtkApplication* app, Activated activated, Predefined predefined);
  MenuFacility(const MenuFacility&) = delete;
  MenuFacility& operator=(const MenuFacility&) = delete;

  kavro::expected<std::shared_ptr<MenuNode>, std::string> create(MenuSpec spec);
  // The default menu: File (Close Window, Quit) and Edit (Undo, Redo, Cut, Copy, Paste,
  // Select All).
  std::shared_ptr<MenuNode> create_default(const std::string& owner);

  // Gives the window the actions of every item, so menus shown in it can be activated.
  void attach(GtkWidget* window);

  // The application's menu bar, shown by every window; the previous one is handed back.
  std::shared_ptr<MenuNode> set_app_menu(std::shared_ptr<MenuNode> menu);
  // A menu bar of the window's own above its web view, in place of the application's; the
  // previous one is handed back.
  std::shared_ptr<MenuNode> set_window_menu(GtkWindow* window, GtkWidget* content, const std::string& label,
                                            std::shared_ptr<MenuNode> menu);
  // The window `owner` closed: the menus it set go with it.
  void forget_owner(const std::string& owner);

  GSimpleActionGroup* actions() const { return actions_.get(); }

 private:
  friend class MenuNode;
  std::shared_ptr<MenuNode> make(MenuKind kind, const std::string& owner, std::optional<std::string> id,
                                 std::string text);
  static void on_activate(GSimpleAction* action, GVariant* parameter, gpointer node);

  GtkApplication* app_;
  Activated activated_;
  Predefined predefined_;
  g_object_ptr<GSimpleActionGroup> actions_;
  std::uint64_t next_action_ = 1;
  std::shared_ptr<MenuNode> app_menu_;
  struct WindowMenu {
    std::shared_ptr<MenuNode> menu;
    GtkWidget* bar = nullptr;  // owned by the window
  };
  std::map<std::string, WindowMenu, std::less<>> window_menus_;
};

// The group name under which windows carry the menu actions.
inline constexpr char kMenuActionGroup[] = "kmenu";

}  // namespace kavro::fw::detail
