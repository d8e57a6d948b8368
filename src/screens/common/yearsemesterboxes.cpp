/*
 * Moves the year and semester between two boxes and the context. The screen's event filter hands
 * mouse and key events to filter, which opens the year choice, steps the semester or refuses a
 * key. setUpYear lends the boxes to the shared year controls for one run, and showSemester sets
 * text with the screen's loading switch up. settleSemester belongs before takeSemester, which
 * turns the text into a number without checking it.
 */
#include "screens/common/yearsemesterboxes.h"

#include "common/calendar.h"
#include "common/context.h"
#include "payroll/rules/currencyswitches.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/numberkeys.h"
#include "screens/common/rangehandlers.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace qv {

// The pointers are only stored: the widgets and the switch belong to the screen and must outlive
// this object.
YearSemesterBoxes::YearSemesterBoxes(QLineEdit* year, QLabel* semesterLabel, QComboBox* semester, bool* loading,
                                     std::function<void(int)> changeYear)
    : year_(year), semesterLabel_(semesterLabel), semester_(semester), loading_(loading), changeYear_(std::move(changeYear))
{
}

bool YearSemesterBoxes::filter(QObject* watched, QEvent* event)
{
    if (watched == year_ && event->type() == QEvent::MouseButtonPress) {
        yearClick();
        return true;
    }
    if (watched == semester_ && event->type() == QEvent::MouseButtonDblClick) {
        // The change handler does the rest.
        semester_->setCurrentText(semesterOnDoubleClick(semester_->currentText()));
        return true;
    }
    return (watched == year_ || watched == semester_) && event->type() == QEvent::KeyPress
           && refuseNumberKey(static_cast<QKeyEvent*>(event), NumericSet::Digits);
}

void YearSemesterBoxes::yearClick()
{
    Context& c = ctx();
    LineEditField year(year_);
    // Kept to tell a new year from the same one: with 2023 viewed and 2023 chosen again,
    // changeYear_ is not called.
    const int before = c.viewyear;
    n25chgyear(year);
    if (c.viewyear != before && changeYear_) changeYear_(c.viewyear);
}

void YearSemesterBoxes::setUpYear(const std::function<void()>& setUp)
{
    Context& c = ctx();
    e163twosem();
    {
        // The year choice shows its year and semester in these boxes while it runs.
        struct Restore {
            YearControls& controls;
            const YearControls was;
            // The destructor also runs when setUp throws, so callbacks holding this object's
            // pointer don't stay in the shared controls.
            ~Restore() { controls = was; }
        } restore{yearControls(), yearControls()};
        YearControls& yc = restore.controls;
        yc.showYear = [this](const QString& year) { year_->setText(year); };
        yc.showSemester = [this](bool on) {
            semesterLabel_->setVisible(on);
            semester_->setVisible(on);
        };
        yc.setSemesterText = [this](const QString& text) { showSemester(text); };
        yc.fillPeriods = nullptr;
        setUp();
    }
    e163twosem();
    // Visibility follows twosem as it stands after setUp, whatever the callbacks showed meanwhile.
    semesterLabel_->setVisible(c.twosem);
    semester_->setVisible(c.twosem);
    year_->setText(QString::number(c.viewyear));
}

void YearSemesterBoxes::showSemester(const QString& text)
{
    *loading_ = true;
    semester_->setCurrentText(text);
    *loading_ = false;
}

void YearSemesterBoxes::settleSemester()
{
    const QString text = semesterOnChange(semester_->currentText());
    // A text that is already right is not set again.
    if (text != semester_->currentText()) showSemester(text);
}

void YearSemesterBoxes::takeSemester()
{
    Context& c = ctx();
    const QString text = semester_->currentText();
    // With two semesters, "2" gives "Y" and semester 2, while "All" gives "N" and leaves semester
    // at its old number. A year without two semesters gives "N" whatever the box says.
    c.semesterchoice = c.twosem && text != QLatin1String("All") ? QStringLiteral("Y") : QStringLiteral("N");
    if (c.semesterchoice == QLatin1String("Y")) c.semester = text.toInt();
}

} // namespace qv
