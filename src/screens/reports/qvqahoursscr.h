#pragma once
// "Overtime Report" (Tqvqahours; Reports > Current Earnings > Overtime: "Time + Half and Double
// Time" report 1, "4 Rates of Overtime" report 2): the ranges, the options, the file name and the
// run of reports/period/overtimereport.h. F5 previews, F10 writes the PDF file, F8 the spreadsheet, each
// after its question; the screen stays open after every output.
//
// Tqvqahours also shows the company's two overtime codes (time and a half, double time): a click
// on a code box opens the allowance grid, a click on a code there takes it, and the next run saves
// both codes in the company's settings row.
#include "screens/reports/reportframescr.h"

#include "reports/period/overtimereport.h"

class QTableWidget;

namespace qv {

class Tqvqahours : public ReportFrameScreen {
    Q_OBJECT
public:
    explicit Tqvqahours(QWidget* parent = nullptr);

    OvertimeOptions overtimeOptions() const;
    void edtcode1Click();
    void edtcode2Click();
    void dbgallowCellClick(int row);

protected:
    QString fileTitle() const override;
    bool runReport() override;
    void activateOptions() override;
    QString question(const QString& printmode) const override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void fileName();
    void showCodes();
    const int reportno_;
    int otime1_ = 0, otime2_ = 0;
    QComboBox* cmbjust = nullptr;
    QLineEdit *edtcode1, *edtdesc1, *edtcode2, *edtdesc2;
    QLabel *lblallded, *lblrate2;
    QTableWidget* dbgallow;
};

// Registers Tqvqahours and Tqvqacosthours (qvqacosthoursscr.h) in the screen registry.
void installOvertimeScreens();

} // namespace qv
