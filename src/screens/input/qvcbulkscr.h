#pragma once
// Tqvcbulk "Daily Work by Cost Centre": for each employee the quantity of work on the day in hand
// in the chosen cost centre (days or hours, or task units), shown with its guide value. The day
// and the cost centre stay from employee to employee; F9 saves (input/dailywork.h), F3/F4 step
// (past either end the screen closes), Esc closes after the save question.
#include <QDialog>
#include <QString>
#include <QStringList>

#include "input/dailywork.h"
#include "input/multcost.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace qv {

class Tqvcbulk : public QDialog {
public:
    explicit Tqvcbulk(QWidget* parent = nullptr);

    bool btnupdateClick();
    void btnnextClick();
    void btnpriorClick();
    void dbgpmasterCellClick(int row);
    void costCellClick(int row);   // the task list or the plain list, whichever is shown

    QString shownEmployee() const { return shown_; }
    QString currentCost() const { return cost_.code; }

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* e) override;   // clicks in the boxes, entering the employee list

private:
    void FormActivate();
    void showemployee(const QString& number);
    void takeCost(const DailyCostCentre& c);
    void readQty();
    void showGuide();
    void showRows();
    void qtyExit();
    void dayExit();
    void costExit();
    void edtempnoClick();
    bool save(bool fromPrompt);
    void askchanges();
    void step(int direction);

    QLineEdit *edtcompany, *edttaxyear, *edtperiod, *edtpaydate, *edtempno, *edtname, *edtfirst, *edtdayno, *edtcost, *edtcostdesc;
    QLineEdit *edtqty, *edtrate, *edtamt;
    QLabel *lblqty, *lblrate;
    QComboBox* cmbauto;
    QTableWidget *dbgpmaster, *dbgcost, *dbgnotask, *dbgdayman;
    QPushButton *btnupdate, *btnnext, *btnprior, *btnexit;
    QToolButton* imgexit;

    QStringList staff_, costs_;
    DailyCostCentre cost_;
    MultEmployee emp_;
    QString shown_;
    double qty_ = 0;
    bool activated_ = false, changed_ = false, loading_ = false, costChosen_ = false, suspended_ = false;
};

} // namespace qv
