#pragma once
// "Employee Year To Date Totals" (Tqvytd): one employee's money totals of a tax year (QVYTDMONEY)
// as a summary of salary, allowances, benefits, deductions, PAYE and net pay, with his and the
// company's contributions, beside his pay-history rows of the year; F5 previews his transactions
// through the transaction enquiry's print (the archive layout when his year is only in the older
// history). F3 / F4 step to the next and previous employee of the list; a step past either end
// closes the screen. Nothing is written.
#include "screens/reports/ytdsummaryboxes.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace qv {

class Tqvytd : public QDialog {
    Q_OBJECT
public:
    explicit Tqvytd(QWidget* parent = nullptr);

    void btnnextClick();
    void btnpriorClick();
    bool btnpreviewClick();          // false when nothing went out
    void changeYear(int year);       // the year box after the year chooser
    void edtscryearClick();
    bool showEmployee(const QString& number);
    QString shownEmployee() const { return shown_; }
    bool archivePrinted() const { return archivePrinted_; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildScreen();
    void FormActivate();
    void fillEmployees();
    void fillTran();
    void step(int direction);

    QLineEdit *edtcompany = nullptr, *edtcompanyname = nullptr, *edttaxyear = nullptr, *edtupdates = nullptr, *edtperiod = nullptr;
    QLineEdit *edtpdaysleft = nullptr, *edtpaydate = nullptr, *edtscryear = nullptr, *edtempno = nullptr, *edtfirst = nullptr;
    QComboBox *dblpname = nullptr, *cmbsort = nullptr;
    QTableWidget *dbgpmaster = nullptr, *dbgtran = nullptr;
    QPushButton *btnpreview = nullptr, *btnnext = nullptr, *btnprior = nullptr, *btnexit = nullptr;
    QToolButton *imgpreview = nullptr, *imgexit = nullptr;
    YtdSummaryBoxes boxes;

    bool activated_ = false, loading_ = false, archivePrinted_ = false;
    QString shown_, entryText_;
    QStringList employees_;
};

void installYtdEnquiryScreens();   // Tqvytd, Tqvytdcomp, Tqvytdcodes, Tqvytdearn, Tqvytdad, Tqvytdda

} // namespace qv
