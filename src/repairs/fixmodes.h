#pragma once
// The modes of the multi-mode repair screen `Tqvfixlvebf` as data: the mode number the menu item
// stores in `reportno`, the caption the screen opens with and the caption of its run (the text of
// the question "Are you sure you want to <run caption>?" and of "<run caption> now complete").
#include <QString>

namespace qv {

struct FixMode {
    int mode;
    const char* opening;
    const char* run;
};

// The mode's row; nullptr for a number that is no mode.
const FixMode* fixMode(int mode);

QString fixQuestion(const QString& runCaption);   // "Are you sure you want to " caption "?"
QString fixClosing(const QString& runCaption);    // caption " now complete"

// Currency mode "C" refuses every mode, currency mode "A" mode 17: "No Need to convert ZWL
// Salaries" is shown and true returned (nothing may run).
bool fixRefusedByCurrency(int mode);

// The caption a repair run gives its progress for the employee being read, and its two parts as
// the screens show them (the number without its blanks in front, the name).
QString employeeCaption(const QString& number, const QString& name);
QString captionNumber(const QString& caption);
QString captionName(const QString& caption);
// Part `part` (0 the number, 1 the name, later parts what a run adds after a tab) of a caption.
QString captionPart(const QString& caption, int part);

} // namespace qv
