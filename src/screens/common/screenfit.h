#pragma once
// Screens fit a display of 1,280 x 720: the fields of a large screen stand on a page that scrolls,
// while its buttons (Save, Exit, ...) stay in view below the page.
//
// A screen makes its page first, as a child of itself, so that the fields it creates afterwards
// keep the tab order in which they were created when the page takes them over; it lays the fields
// out on the page and then puts the page and the buttons into its own layout:
//     page = new QWidget(this);                       // before any field
//     auto* fields = new QVBoxLayout(page);           // ... the fields ...
//     auto* screen = new QVBoxLayout(this);
//     screen->addWidget(scrollingPage(page), 1);
//     screen->addLayout(buttons);
#include <QScrollArea>
#include <QSize>

namespace qv {

// The size every screen fits into.
inline constexpr QSize kScreenFit{1280, 720};

// A scroll area (named "scrpage", taking no focus of its own and drawing no frame) that holds the
// page, a child of the page's parent. The page is as large as the area allows and scrolls where
// it is larger; a field that takes the focus is scrolled into view.
QScrollArea* scrollingPage(QWidget* page);

// Keeps a screen's window on its display: once it is shown, and whenever it grows, a window
// larger than the display's free area (a panel shown and hidden again as the screen opened, a
// long text wrapped in a narrow window) is brought back to that area, never below the least size
// its layout needs. The registry does this for every screen it makes.
void fitToDisplay(QWidget* window);

} // namespace qv
