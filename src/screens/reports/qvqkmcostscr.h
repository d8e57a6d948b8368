#pragma once
// "Earnings Allocation Report - Multiple Cost Centres" (Tqvqkmcost; Reports > Labour Costs >
// Earnings Allocation Report): the cost-centre range through the two cost-centre grids, the page
// change per cost centre, and the report of reports/period/earnallocation.h. F5 asks "Are you sure you
// want to Print this Report?" and previews, then the screen closes; F10 writes the PDF file. The
// report reads only: QVMCOST keeps the amounts the pay run stored.
#include "screens/reports/reportframescr.h"

#include "reports/period/earnallocation.h"

class QTableWidget;

namespace qv {

class Tqvqkmcost : public ReportFrameScreen {
    Q_OBJECT
public:
    explicit Tqvqkmcost(QWidget* parent = nullptr);

    AllocationOptions allocationOptions() const;
    void dbgfromCellClick(int row);
    void dbgtoCellClick(int row);
    const AllocationResult& lastResult() const { return last_; }

protected:
    QString fileTitle() const override;
    bool runReport() override;
    void activateOptions() override;
    QString question(const QString& printmode) const override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QLineEdit *edtcost, *edtcostdesc, *edttocost, *edttocostdesc;
    QTableWidget *dbgfrom, *dbgto;
    AllocationResult last_;
};

void installEarningsAllocationScreen();

} // namespace qv
