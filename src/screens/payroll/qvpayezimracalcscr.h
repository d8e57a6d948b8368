#pragma once
// "Forecasting PAYE Calculation Screen" (Tqvpayezimracalc) and "Averaging PAYE Calculation
// Screen" (Tqvpayaveragecalc): the PAYE calculation screen for workings that pay generation made
// by the ZIMRA method, with a forecast of the year's income or with averaging. They choose,
// navigate, convert and print as the plain screen does; their working panel shows the stored split
// fields of the method, Zimra's own PAYE of the month (QVZIMRATAX) and the short time. A working
// stamped with the older method (p2zimraway "N") is handed to the plain screen
// (Tqvpayeallnewcalc, single-employee call) by the forecasting screen; the averaging screen says
// that the old method was used and goes back to the period it showed.
#include "screens/payroll/qvpayeallnewcalcscr.h"

namespace qv {

class Tqvpayezimracalc : public PayeCalcScreen {
    Q_OBJECT
public:
    explicit Tqvpayezimracalc(QWidget* parent = nullptr);

    void cmbmaskChange();      // "Show 4 Decimal Places"
    void cmbmaskDblClick();
    QComboBox* maskBox() const { return cmbmask; }
    int shownPeriod() const { return shownperiod_; }

protected:
    explicit Tqvpayezimracalc(Kind kind, QWidget* parent);
    void FormActivate() override;
    void showworking() override;
    bool workingfound(bool employeechanged) override;
    void workingmissing(const QString& number, bool employeechanged) override;
    void afteremployee() override;
    void printedrows(PayeWorkingForm& form) override;

    // The hand-over of a working made the older way; the averaging screen goes back instead.
    virtual void oldmethod(bool employeechanged);
    void backtoshownperiod();

private:
    void build();
    void panelcolumns();
    void maskSwitch();   // the amount mask of the box's choice, and the employee shown again
};

class Tqvpayaveragecalc : public Tqvpayezimracalc {
    Q_OBJECT
public:
    explicit Tqvpayaveragecalc(QWidget* parent = nullptr);

protected:
    void FormActivate() override;
    void oldmethod(bool employeechanged) override;
};

} // namespace qv
