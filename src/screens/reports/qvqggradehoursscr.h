#pragma once
// "Hours Worked by Grade" (Tqvqggradehours; the menu row "Hours Worked by Grade" under Reports by
// Period > Seldom Used names Tqvqhoursgrade and opens this screen): current period or a range of
// updated periods, the pay-point range, a page per pay point, and the report of
// reports/period/gradehours.h. F5 previews, F8 writes the CSV file, F10 the PDF file, each after its
// question; the screen closes once the report went out and stays open when there was nothing.
#include "screens/reports/reportframescr.h"

#include "reports/period/gradehours.h"

namespace qv {

class Tqvqggradehours : public ReportFrameScreen {
    Q_OBJECT
public:
    explicit Tqvqggradehours(QWidget* parent = nullptr);

    GradeHoursOptions gradeOptions() const;
    const GradeHoursResult& lastResult() const { return last_; }

protected:
    QString fileTitle() const override;
    bool runReport() override;
    void activateOptions() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void showPeriods();
    QComboBox* cmbytd;
    QLineEdit *edtfromperiod, *edttoperiod, *edtfromdate, *edttodate;
    QLabel *lblfromperiod, *lbltoperiod;
    GradeHoursResult last_;
};

void installGradeHoursScreen();   // Tqvqggradehours, also under the menu's name Tqvqhoursgrade

} // namespace qv
