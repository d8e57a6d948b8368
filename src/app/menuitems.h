#pragma once
// The items of the main menu as data: one row per item, in menu order. The menu (qvmenuscr) builds
// its menu bar from these rows and runs every item through the same frame; nothing about an item
// lives anywhere else except the few multi-step handlers that the frame calls by the item's name.
#include <QString>
#include <QStringList>
#include <vector>

namespace qv {

// How an item opens its screen once its checks have passed and its request is set.
enum class Opener {
    Screen,            // the screen named in the row, through the standard item frame
    CommonReports,     // Tqveperreport, standard frame
    YtdStdDeductions,  // Tqvestddedn, standard frame
    YtdReports,        // Tqveytdreport: the menu is not hidden unless the row says so; EndItem only
    UserExport,        // Tqvexreport: the menu stays shown; EndItem only
    Web,               // a web page in the browser (the row's screen field names the page)
    Nothing,           // nothing to run: the item says the option is not available
    Special,           // a handler of the menu of the item's name (pay runs, repairs, restore ...)
};

namespace menuflag {
enum : unsigned {
    Maximised = 1u << 0,          // the screen is shown maximised
    HideMenu = 1u << 1,           // the item hides the menu itself before a YTD Reports screen
    AdaptAfter = 1u << 2,         // AdaptMenu after the screen closes, before EndItem
    ChangesData = 1u << 3,        // refused under enquiry access (changes data, or makes or sends a backup)
    SepRun = 1u << 4,             // after the current check: goes on only when c2f6 is "N"
    LoadRates = 1u << 5,          // loads the current minimum-wage rates before the screen
    ReloadAfterCreate = 1u << 6,  // reloads the company and parameter records after creating the screen
    AdaptAfterEnd = 1u << 7,      // AdaptMenu after EndItem (screens that change menu switches)
};
}

struct MenuItemDef {
    const char* path;     // captions from the menu bar down, separated by '|' ("&" = accelerator)
    const char* name;     // object name of the item's action
    int tag;              // printed in report headings ("Quorin Rep " + tag); 0 = none
    // What the item does before its screen, in order, separated by ';':
    //   G            current-period check (CheckCurrentPayRun); stops unless pay is generated
    //   S:<message>  stops with the message when the company has no employees
    //   C            stops when the company has no current employees that are not absent
    //   A            stops with "No Archived Employees" when the archive is empty
    //   L            stops when no user-defined report layouts exist
    //   FDS          refused during a final FDS pay run
    //   FDSREADY     refused until the Complete YTD Totals have run (q1flag52 not "N")
    //   MANDEV       refused when neither levy switch is on
    //   ASK:<text>   asks Yes/No; No stops
    //   STAFFQUIET   looks for employees without testing the result (the screen reads anyflag)
    //   N:<option>   counts one use of the option (CountOptionUse)
    //   name=value   sets a request variable before the screen is created
    //   @name=value  sets a request variable after the screen is created, before it is shown
    const char* steps;
    Opener opener;
    const char* screen;   // screen class name for Opener::Screen; page key for Opener::Web
    unsigned flags;       // menuflag bits
};

// Every item of the menu bar, in menu order.
const std::vector<MenuItemDef>& menuItems();

// Submenu headings that run an action of their own when the heading itself is clicked (the
// submenu still opens on hover); the path names the submenu, the rest is read as for an item.
const std::vector<MenuItemDef>& menuHeadingItems();

// The top-level menus in menu-bar order with their captions.
const QStringList& menuBarCaptions();

// A path or caption without accelerator marks, blanks trimmed, in lower case: the form in which
// the menu finds an item by its captions.
QString menuKey(const QString& captionPath);

} // namespace qv
