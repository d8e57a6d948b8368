#pragma once
// "Set up Duplicate Test Files" (Tqvqgidno; menu Sundry Options > not used anymore > Set up Duplicate
// Test Files): report 2 "Duplicate Bank Account Number Check" empties this company's bank-account
// duplicate test file, report 3 "Move End Date to Masterfile" moves the employees' dates into their
// master records and counts "Dates Changed". The scope box ("Current Employees Only", "This Year to
// Date", "All Staff") chooses the employees; the ranges are shown but play no part. F9 runs the job
// (keys are dead during it); the screen closes after the run; Esc leaves without one.
#include "screens/reports/reportframescr.h"

#include "reports/masterfile/duplicatetests.h"

namespace qv {

class Tqvqgidno : public ReportFrameScreen {
    Q_OBJECT
public:
    explicit Tqvqgidno(QWidget* parent = nullptr);
    void btncreateClick();
    const DuplicateTestResult& lastResult() const { return result_; }
    QString scope() const;

protected:
    QString fileTitle() const override { return QStringLiteral("Duplicate Test"); }
    bool runReport() override { return false; }
    void activateOptions() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    DuplicateTestResult result_;
    int reportno_ = 2;
    bool busy_ = false;
    QComboBox* cmball;
    QPushButton* btncreate;
    QLineEdit *edtcurrent, *edtytd;
};

} // namespace qv
