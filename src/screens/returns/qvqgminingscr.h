#pragma once
// "Monthly Mining Labour Return" (Tqvqgmining): the persons employed, their earnings, the
// employer's contributions and the countries of birth of the current period (callmode "C") or of a
// range of periods of a tax year (callmode "P") (returns/stats/mininglabour.h), previewed (F5) or
// printed (F8).
#include "returns/stats/mininglabour.h"
#include "screens/common/periodheading.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qv {

class Tqvqgmining : public QDialog, public PeriodHeading {
    Q_OBJECT
public:
    explicit Tqvqgmining(QWidget* parent = nullptr);
    void btnpreviewClick();
    void btnprintClick();
    void btnexitClick();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void FormActivate();
    // Counts the staff; false when nothing was counted (said so) or the count failed.
    bool countstaff();
    void runreturn(const QString& printmode);

    QLineEdit* edtscryear;
    QLineEdit *edtfromperiod, *dtpfromdate, *edttoperiod, *dtptodate, *edtemployee, *edtread, *edttcount;
    QLabel* lblwait;
    QPushButton *btnpreview, *btnprint, *btnexit;
    bool activated_ = false;
    bool range_ = false;
    stats::MiningFigures figures_;
};

void installMiningReturnScreen();

} // namespace qv
