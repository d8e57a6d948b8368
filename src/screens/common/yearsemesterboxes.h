#pragma once
// The year and semester boxes of the year-to-date enquiries ("Year to Date Transactions" and
// "Year to Date US$ & ZWG Transactions"): a click in the year box opens the year choice, a
// double-click steps the semester on ("1", "2", "All"), and both take digits only; the year's
// set-up shows its year and semester in them while it runs; a semester typed that is not one of
// the three is put right, and the semester chosen follows the box.
#include <QString>
#include <functional>

class QComboBox;
class QEvent;
class QLabel;
class QLineEdit;
class QObject;

namespace qv {

class YearSemesterBoxes {
public:
    YearSemesterBoxes() = default;
    // `loading` is the screen's switch that keeps its change handlers quiet while a box is set
    // from code; `changeYear` takes a year chosen in the year choice that differs from the one
    // viewed. The screen installs its event filter on both boxes and hands their events to filter.
    YearSemesterBoxes(QLineEdit* year, QLabel* semesterLabel, QComboBox* semester, bool* loading,
                      std::function<void(int)> changeYear);

    // The year box's click, the semester box's double-click and the keys of both. True when the
    // event was taken (the screen's filter then returns true).
    bool filter(QObject* watched, QEvent* event);
    // The year choice (n25chgyear) of the year box's click.
    void yearClick();
    // Runs `setUp` (a137thisyrlastyr, or a routine around it) with the year controls showing in
    // these boxes and puts the controls back after it; then shows the semester boxes when the
    // company's year has two semesters and the viewed year in the year box.
    void setUpYear(const std::function<void()>& setUp);
    // Sets the semester box from code.
    void showSemester(const QString& text);
    // A semester box change: a text other than "1", "2", "All" becomes "1".
    void settleSemester();
    // The semester chosen (semesterchoice, semester) from the box: one semester when the year
    // has two and the box does not say "All".
    void takeSemester();

private:
    QLineEdit* year_ = nullptr;
    QLabel* semesterLabel_ = nullptr;
    QComboBox* semester_ = nullptr;
    bool* loading_ = nullptr;
    std::function<void(int)> changeYear_;
};

} // namespace qv
