#pragma once
// "Employee Year To Date Totals" (Tqvytd): one employee's money totals of a tax year (QVYTDMONEY)
// as a summary of salary, allowances, benefits, deductions, PAYE and net pay, with his and the
// company's contributions, beside his pay-history rows of the year; F5 previews his transactions
// through the transaction enquiry's print (the archive layout when his year is only in the older
// history). F3 / F4 step to the next and previous employee of the list; a step past either end
// closes the screen. Nothing is written.
#include "screens/reports/ytdemployeeenquiry.h"
#include "screens/reports/ytdsummaryboxes.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace qv {

class Tqvytd : public YtdEmployeeEnquiry {
    Q_OBJECT
public:
    explicit Tqvytd(QWidget* parent = nullptr);

    bool btnpreviewClick();          // false when nothing went out
    bool archivePrinted() const { return archivePrinted_; }

private:
    void buildScreen();
    void FormActivate() override;
    void fillDetail() override;
    void fillTran();

    QLineEdit *edtcompany = nullptr, *edtcompanyname = nullptr, *edttaxyear = nullptr, *edtupdates = nullptr, *edtperiod = nullptr;
    QLineEdit *edtpdaysleft = nullptr, *edtpaydate = nullptr;
    QTableWidget *dbgpmaster = nullptr, *dbgtran = nullptr;
    QPushButton *btnpreview = nullptr, *btnnext = nullptr, *btnprior = nullptr, *btnexit = nullptr;
    QToolButton *imgpreview = nullptr, *imgexit = nullptr;
    YtdSummaryBoxes boxes;

    bool archivePrinted_ = false;
};

void installYtdEnquiryScreens();   // Tqvytd, Tqvytdcomp, Tqvytdcodes, Tqvytdearn, Tqvytdad, Tqvytdda

} // namespace qv
