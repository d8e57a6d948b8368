#pragma once
// "Pay Period Range": chooses a tax year (kindletter "G") or the first ("F", "B") or last ("T")
// pay period of the viewed year, from the company's pay calendar (QVCODATES). The choice goes to
// viewyear / yeartext, fromperiod or toperiod; a choice closes the dialog at once.
#include "screens/reports/rangeframe.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace qv {

class Tqvaperrange : public RangeFrame {
    Q_OBJECT
public:
    explicit Tqvaperrange(QWidget* parent = nullptr);

    void FormActivate() override;
    void cmbyearChange();
    void cmbyearDblClick();
    void dbgfromperiodCellClick(int row);
    void dbgtoperiodCellClick(int row);
    void edtfromperiodExit();
    void edttoperiodExit();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void fillGrid(QTableWidget* g);
    void showPeriodGrid(QTableWidget* g, int period);
    // A typed period: its pay day when the calendar has it, else empty and false.
    bool typedPeriod(const QString& text, int& period, QString& payday);
    static QString payDayOf(int period);

    QComboBox* cmbyear;
    QLabel *lblyear, *lblfromperiod, *lblfromdate, *lbltoperiod, *lbltodate;
    QLineEdit *edtfromperiod, *edtfromdate, *edttoperiod, *edttodate;
    QTableWidget *dbgfromperiod, *dbgtoperiod;
    QToolButton* imgexit;
    QPushButton* btnexit;
    QStringList years_;
};

} // namespace qv
