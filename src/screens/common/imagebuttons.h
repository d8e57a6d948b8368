#pragma once
// The screens' image buttons (imgupdate, imgexit, imgdelete, imgpreview, imgpdf, imgexcel and the
// navigators' arrows) are made as bare tool buttons with a tip. Every screen the registry makes
// has them given the standard picture of what they do, so that none is shown as a blank box; a
// button with no picture for its kind shows its tip as its caption. A screen's "Exit Program"
// button, which only closes the screen, is captioned "Exit Screen".
class QWidget;

namespace qv {

void dressImageButtons(QWidget* screen);

} // namespace qv
