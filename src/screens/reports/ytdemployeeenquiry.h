#pragma once
// The frame of the one-employee year-to-date enquiries (Tqvytd, Tqvytdearn): the heading edits
// in rows of four captioned cells with the sort and name boxes under them, the employee list's
// grid and navigator, and the choosing of an employee (number typed, grid row clicked, name
// chosen, F3 / F4 steps, the year box's chooser). A screen builds its own edits through
// buildChooser, wires the chooser once its widgets exist, reads the company when it first opens
// (FormActivate) and fills what it shows of the employee chosen (fillDetail).
#include "screens/common/screenframe.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <initializer_list>

class QComboBox;
class QGridLayout;
class QLineEdit;
class QTableWidget;

namespace qv {

class YtdEmployeeEnquiry : public QDialog {
public:
    void btnnextClick();
    void btnpriorClick();
    void changeYear(int year);       // the year box after the year chooser
    void edtscryearClick();
    bool showEmployee(const QString& number);
    QString shownEmployee() const { return shown_; }

protected:
    explicit YtdEmployeeEnquiry(QWidget* parent = nullptr);

    // One captioned edit of the heading, made as `name` (read-only or not) into `*edit`.
    using HeadingEdit = CellEdit;
    // The heading edits from row 1 of `g`, four captioned cells a row, in the order given (the
    // screen's tab order), then the sort box and the name box in row 3. `edits` makes edtscryear,
    // edtempno and edtfirst among its own.
    void buildChooser(QGridLayout* g, std::initializer_list<HeadingEdit> edits);
    // The list's navigator ("DBNav1"): First, Prior, Next and Last show that employee.
    QWidget* makeEmployeeNavigator();
    // The sort box, the grid's rows, the name box, the number edit and the year box choose; with
    // `selectsRow` the grid's row follows the employee shown.
    void wireChooser(QTableWidget* employeeGrid, bool selectsRow);

    // Once, when the screen first shows.
    virtual void FormActivate() = 0;
    // The employee shown (shownEmployee()) read: the screen's totals and history.
    virtual void fillDetail() = 0;
    void fillEmployees();

    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QLineEdit *edtscryear = nullptr, *edtempno = nullptr, *edtfirst = nullptr;
    QComboBox *dblpname = nullptr, *cmbsort = nullptr;
    QStringList employees_;

private:
    void step(int direction);

    QTableWidget* employeeGrid_ = nullptr;
    bool selectsRow_ = false;
    bool activated_ = false, loading_ = false;
    QString shown_, entryText_;
};

} // namespace qv
