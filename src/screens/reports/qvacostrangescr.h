#pragma once
// "Cost Centre Range": chooses the first (kindletter "N") or last ("Y") cost centre of a run from
// the company's cost centres (QVCOST without the total-costs row "zzzzzz"). The choice goes to
// the range values fromcost / fromcosttext or tocost / tocosttext and closes the dialog.
#include "screens/reports/rangeframe.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qv {

class Tqvacostrange : public RangeFrame {
    Q_OBJECT
public:
    explicit Tqvacostrange(QWidget* parent = nullptr);

    void FormActivate() override;
    void dbgfromCellClick(int row);
    void dbgtoCellClick(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void openGrid(QTableWidget* g, const QString& caption, const QString& current);
    void showBoxes();

    QLineEdit *edtfromcost, *edtfromcostdesc, *edttocost, *edttocostdesc;
    QLabel *lblfromcost, *lbltocost, *lblselect;
    QTableWidget *dbgfrom, *dbgto;
    QPushButton* btnexit;
};

} // namespace qv
