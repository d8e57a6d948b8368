#pragma once
// "NEC Agricultural Industry" (Tqvqgagricnec; menu NEC Agriculture under current deductions, "C",
// and under reports by period, "P"): "Specific NEC" with the council grid (two or more councils),
// the year and period range (period return only). F5 previews and the PDF image writes the PDF
// file, each after its question; F8 and F10 are not bound. The screen closes after each run. The
// return writes nothing (reports/statutory/agricnec.h).
#include "screens/reports/reportframescr.h"

#include "reports/statutory/agricnec.h"

class QTableWidget;

namespace qv {

class Tqvqgagricnec : public ReportFrameScreen {
    Q_OBJECT
public:
    explicit Tqvqgagricnec(QWidget* parent = nullptr);
    AgricNecOptions necOptions() const;
    const AgricNecTotals& lastTotals() const { return totals_; }
    // The month-end set's entry: the return in ctx().printmode, without the deductions check.
    bool a12preview();
    void dbgnecCellClick(int row);
    void periodBoxClick(const QString& kind);
    void edtscryearClick();

protected:
    QString fileTitle() const override { return agricNecTitle(necOptions()); }
    bool runReport() override;
    void activateOptions() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void showPeriods();
    AgricNecTotals totals_;
    bool periods_ = false;
    QString nec_, necname_;
    QComboBox* cmbnec;
    QLabel *lblspecnec, *lblnec;
    QTableWidget* dbgnec;
    QLineEdit *edtcode, *edtdesc, *edtscryear, *edtfromperiod, *edtfromdate, *edttoperiod, *edttodate;
};

} // namespace qv
