#pragma once
// "Company Year To Date Totals" (Tqvytdcomp): the company's money totals of a tax year (QVYTDCOMP)
// as the same summary as the employee's, with the company's own deductions. A year without a
// totals row shows empty boxes and is left without one: the enquiry writes nothing.
#include "screens/reports/ytdsummaryboxes.h"

#include <QDialog>

class QPushButton;
class QToolButton;

namespace qv {

class Tqvytdcomp : public QDialog {
    Q_OBJECT
public:
    explicit Tqvytdcomp(QWidget* parent = nullptr);
    void changeYear(int year);
    void edtscryearClick();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormActivate();
    void showTotals();

    QLineEdit *edtcompany = nullptr, *edtcompanyname = nullptr, *edttaxyear = nullptr, *edtupdates = nullptr, *edtperiod = nullptr;
    QLineEdit *edtpdaysleft = nullptr, *edtscryear = nullptr;
    QPushButton* btnexit = nullptr;
    QToolButton* imgexit = nullptr;
    YtdSummaryBoxes boxes;
    bool activated_ = false;
};

} // namespace qv
