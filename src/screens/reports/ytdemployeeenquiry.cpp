/*
 * Lets the operator choose one employee and drives the refresh of a year-to-date enquiry. Number
 * box, grid, name box, navigator and next/prior steps end in showEmployee, which locates the
 * employee, reads the master record, brings the chooser into line and calls the screen's
 * fillDetail. employees_ holds the numbers in grid order and shown_ the employee on display, while
 * loading_ keeps the handlers quiet during the code's own updates. A screen calls buildChooser
 * first, then wireChooser, and only then fillEmployees or showEmployee.
 */
#include "screens/reports/ytdemployeeenquiry.h"

#include "common/context.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "employees/currentemployee.h"
#include "platform/dialogs.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenframe.h"
#include "screens/common/rangehandlers.h"
#include "screens/input/employeelist.h"
#include "screens/reports/ytdenquiryparts.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableWidget>

namespace qv {

YtdEmployeeEnquiry::YtdEmployeeEnquiry(QWidget* parent) : QDialog(parent) {}

void YtdEmployeeEnquiry::buildChooser(QGridLayout* g, std::initializer_list<HeadingEdit> edits)
{
    addCaptionedCells(this, g, 1, 4, edits);
    // The edits passed in must have made edtempno by now, or this dereferences a null pointer.
    edtempno->setMaxLength(5);
    cmbsort = makeCombo(this, "cmbsort", {QStringLiteral("Number"), QStringLiteral("Surname"), QStringLiteral("First Name")});
    dblpname = makeCombo(this, "dblpname", {});
    dblpname->setMaxVisibleItems(40);
    g->addWidget(new QLabel(QStringLiteral("Sort Option"), this), 3, 0);
    g->addWidget(cmbsort, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Name"), this), 3, 2);
    g->addWidget(dblpname, 3, 3);
}

QWidget* YtdEmployeeEnquiry::makeEmployeeNavigator()
{
    return makeListNavigator(this, QStringLiteral("DBNav1"), [this](const QString& which) {
        // The list and the shown number are read at each click, so a re-sorted list counts at
        // once. An empty or unchanged target does nothing, whereas step() closes the screen at
        // either end.
        const QString to = navigatorStep(which, employees_, shown_);
        if (!to.isEmpty() && to != shown_)
            showEmployee(to);
    });
}

void YtdEmployeeEnquiry::wireChooser(QTableWidget* employeeGrid, bool selectsRow)
{
    employeeGrid_ = employeeGrid;
    selectsRow_ = selectsRow;
    connect(cmbsort, &QComboBox::currentTextChanged, this, [this] {
        if (!loading_)
            fillEmployees();
    });
    connect(employeeGrid_, &QTableWidget::cellClicked, this, [this](int r, int) {
        if (r >= 0 && r < employees_.size())
            showEmployee(employees_[r]);
    });
    // activated comes only from the operator's choice, not from setCurrentIndex in showEmployee.
    // Each entry carries its employee number as item data.
    connect(dblpname, &QComboBox::activated, this, [this](int at) {
        if (!loading_ && at >= 0)
            showEmployee(dblpname->itemData(at).toString());
    });
    edtscryear->installEventFilter(this);
    edtempno->installEventFilter(this);
    // Fires on Enter and again on leaving the box; the comparison with shown_ below saves a second
    // read.
    connect(edtempno, &QLineEdit::editingFinished, this, [this] {
        if (loading_)
            return;
        const QString typed = edtempno->text().trimmed();
        if (typed.isEmpty()) {
            // A mouse press empties the box, so leaving it blank puts the last number back.
            edtempno->setText(entryText_);
            return;
        }
        // Numbers are compared as five characters padded on the left: "42" becomes "   42".
        // Without the padding it would match neither shown_ nor the entries of employees_.
        const QString number = typed.right(5).rightJustified(5, QLatin1Char(' '));
        if (number != shown_ && !showEmployee(number))
            edtempno->setText(entryText_);
    });
}

bool YtdEmployeeEnquiry::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtscryear && event->type() == QEvent::MouseButtonPress) {
        edtscryearClick();
        // The press is swallowed here, while the number box below is cleared and still receives
        // its press.
        return true;
    }
    if (watched == edtempno && event->type() == QEvent::MouseButtonPress)
        edtempno->clear();
    return QDialog::eventFilter(watched, event);
}

void YtdEmployeeEnquiry::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!activated_) {
        // Set before the call, so a further show event during FormActivate cannot start it again.
        activated_ = true;
        FormActivate();
    }
}

void YtdEmployeeEnquiry::fillEmployees()
{
    QSqlQuery q = ytdEmployeesQuery(cmbsort->currentText());
    loading_ = true;
    fillEmployeeList(q, employeeGrid_, dblpname, employees_);
    loading_ = false;
}

bool YtdEmployeeEnquiry::showEmployee(const QString& number)
{
    try {
        if (!locateChosenEmployee(number))
            return false;
        a80readmaster();
        // Recorded only once the employee is located and the master read; a failure before this
        // point leaves the previous number in place for the box to return to.
        shown_ = number;
        entryText_ = number;
        loading_ = true;
        edtempno->setText(number);
        const int at = dblpname->findData(number);
        if (at >= 0)
            dblpname->setCurrentIndex(at);
        if (selectsRow_) {
            const int row = int(employees_.indexOf(number));
            if (row >= 0)
                employeeGrid_->selectRow(row);
        }
        loading_ = false;
        LineEditField first(edtfirst);
        n23first(first);
        fillDetail();
    } catch (const DbError& err) {
        loading_ = false;
        dialogs().error(QStringLiteral("Cannot read Employee Number ") + number + QLatin1Char('\n') + err.message());
        return false;
    }
    return true;
}

void YtdEmployeeEnquiry::edtscryearClick()
{
    if (chooseYtdYear(edtscryear))
        changeYear(ctx().viewyear);
}

// viewyear is set here too, so a caller may pass a year without the chooser. The employee on
// display is read again for that year; with none shown yet, only the box changes.
void YtdEmployeeEnquiry::changeYear(int year)
{
    ctx().viewyear = year;
    edtscryear->setText(QString::number(year));
    if (!shown_.isEmpty())
        showEmployee(shown_);
}

void YtdEmployeeEnquiry::step(int direction)
{
    const qsizetype next = steppedYtdEmployee(employees_, shown_, direction);
    // The qualified call goes straight to QDialog, past any reject() a screen overrides.
    if (next < 0)
        QDialog::reject();
    else
        showEmployee(employees_[next]);
}

void YtdEmployeeEnquiry::btnnextClick() { step(1); }
void YtdEmployeeEnquiry::btnpriorClick() { step(-1); }

} // namespace qv
