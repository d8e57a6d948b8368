#pragma once
// "Company Totals for Allowances and Deductions" (Tqvytdcodes): the company's year-to-date total
// per allowance code and per deduction code in two grids, narrowed by "Exclude Salary" and the
// "Deduction Selection", each list with its preview (Tqvqytdcodes, Tqvqytdcdedns). F5 previews
// the allowances and then the deductions. Nothing is written.
#include "reports/ytd/ytdenquiry.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace qv {

class Tqvytdcodes : public QDialog {
    Q_OBJECT
public:
    explicit Tqvytdcodes(QWidget* parent = nullptr);
    bool btnpreviewClick();    // the allowance preview
    bool btnvdednClick();      // the deduction preview
    void changeYear(int year);
    void edtscryearClick();
    void refresh();            // the grids under the options and year

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void cmbsalaryChange();
    void cmbselectChange();

    QLineEdit *edtcompany = nullptr, *edttaxyear = nullptr, *edtupdates = nullptr, *edtscryear = nullptr;
    QComboBox *cmbsalary = nullptr, *cmbselect = nullptr;
    QTableWidget *dbgallow = nullptr, *dbgdedn = nullptr;
    QPushButton *btnpreview = nullptr, *btnvdedn = nullptr;
    QToolButton* imgexit = nullptr;
    bool loading_ = false;
};

} // namespace qv
