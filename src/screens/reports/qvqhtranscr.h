#pragma once
// "YTD Transaction Report" (Tqvqhtran; Year End > Year to Date Reports > Useful Reports > YTD
// Transactions): the year to view, the semester of a two-semester year, the first and last pay
// period (through the period range dialog), the pay-point and employee ranges, "Change Page for New
// Pay Point" and "Print Transactions", the PDF folder. F5 previews, the PDF image writes the file
// (there is no key for it); the screen closes after every run (reports/ytd/ytdtranreport.h).
#include "screens/reports/reportframescr.h"

#include "reports/ytd/bfcftotals.h"
#include "reports/ytd/controlbyperiod.h"
#include "reports/period/cashanalysis.h"
#include "reports/period/currentstddedns.h"
#include "reports/period/paymentschedule.h"
#include "reports/period/seldomlistings.h"
#include "reports/ytd/ytdtranreport.h"

class QTableWidget;

namespace qv {

class Tqvqhtran : public ReportFrameScreen {
    Q_OBJECT
public:
    explicit Tqvqhtran(QWidget* parent = nullptr);

    YtdTranOptions tranOptions() const;

    void edtscryearClick();
    void periodBoxClick(bool from);
    void cmbsemChange();
    void cmbsemDblClick();

protected:
    QString fileTitle() const override;
    bool dateInTitle() const override { return true; }
    bool runReport() override;
    void activateOptions() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void yearSetUp();
    void showPeriods();

    QLineEdit *edtscryear = nullptr, *edtfromperiod = nullptr, *edtfromdate = nullptr, *edttoperiod = nullptr, *edttodate = nullptr;
    QLabel* lblsem = nullptr;
    QComboBox *cmbsem = nullptr, *cmbtrans = nullptr;
};

// "Current Standard Deductions" (Tqvqkdedns; Reports > Current Deductions > Standard Deductions,
// report 1 the employees' deductions, 2 the company's contributions): the pay-point and employee
// ranges and the page change per pay point (reports/period/currentstddedns.h). Only F5 is bound; the
// images give the PDF and the spreadsheet. After a preview or a PDF the screen closes, whatever the
// answer; after the spreadsheet it stays.
class Tqvqkdedns : public ReportFrameScreen {
    Q_OBJECT
public:
    explicit Tqvqkdedns(QWidget* parent = nullptr);
    StdDednOptions dednOptions() const;

protected:
    QString fileTitle() const override;
    bool runReport() override;
    QString question(const QString&) const override { return {}; }
    void keyPressEvent(QKeyEvent* e) override;

private:
    const int reportno_;
};

// "Control Totals Bfwd / Cfwd Totals" (Tqvqcototgn; Pay Run > Control Totals > Bfwd / Cfwd Totals):
// the viewed tax year (a click opens the period dialog), its calendar, "US$ Amounts" in a year of
// both currencies, the file name and folders (reports/ytd/bfcftotals.h). F5 previews; the PDF image
// writes the file; the Excel image writes the comma-separated file without a question and closes
// the screen. A folder the operator chooses stays chosen.
class Tqvqcototgn : public ReportFrameScreen {
    Q_OBJECT
public:
    explicit Tqvqcototgn(QWidget* parent = nullptr);
    void edtscryearClick();
    void cmbnostraChange();

protected:
    QString fileTitle() const override;
    bool runReport() override;
    void activateOptions() override;
    QString question(const QString& printmode) const override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void yearSetUp();
    QLineEdit *edtscryear = nullptr, *edtpaydate = nullptr;
    QTableWidget* dbgcodate = nullptr;
    QLabel* lblnostra = nullptr;
    QComboBox* cmbnostra = nullptr;
};

// "Payment Schedule" (Tqvqpayment; Reports > Current Deductions > Seldom Used): the company and the
// state of the pay year; F5 previews and F8 prints the schedule of the current period
// (reports/period/paymentschedule.h), each without a question and closing the screen.
class Tqvqpayment : public QDialog {
    Q_OBJECT
public:
    explicit Tqvqpayment(QWidget* parent = nullptr);
    void btnpreviewClick();
    void btnprintClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QPushButton *btnpreview, *btnprint, *btnexit;
};

// "Pay Point Costs" (Tqvqcototp; registered under its class name, no menu item opens it): the
// period of the year chosen in the period box or the calendar, the page change per pay point, the
// folder of "qvpaypoint.csv" (folder and file name joined as paths). Showing the screen previews
// the chosen period at once; a preview or the file closes it. The current period before its pay is
// generated is refused.
class Tqvqcototp : public QDialog {
    Q_OBJECT
public:
    explicit Tqvqcototp(QWidget* parent = nullptr);
    void btnpreviewClick();
    void btnexcelClick();
    void directtoClick();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool periodReady();
    QComboBox *cmbperiod, *cmbnewpage;
    QTableWidget* dbgcodate;
    QLineEdit *edtdirectto, *edtfilename, *edtpaydate;
    QPushButton *btnpreview, *btnexcel, *btnexit;
    bool shownOnce_ = false;
};

// "Control Total Allowances by Period" (Tqvqgcontrol) and "Control Total Deductions by Period"
// (Tqvqgdcontrol), Reports > Reports by Period > Seldom Used: the viewed year and the period range
// through the period dialog, the pay-point range, the page change per pay point; F5 previews
// (reports/ytd/controlbyperiod.h) without a question. A year without pay updates is refused.
class ControlByPeriodScreen : public ReportFrameScreen {
    Q_OBJECT
public:
    ControlByPeriodOptions controlOptions() const;
    void edtscryearClick();
    void periodBoxClick(bool from);

protected:
    ControlByPeriodScreen(bool deductions, QWidget* parent);
    QString fileTitle() const override { return QString(); }
    bool runReport() override;
    void activateOptions() override;
    QString question(const QString&) const override { return {}; }
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void showPeriods();
    const bool deductions_;
    QLineEdit *edtscryear = nullptr, *edtfromperiod = nullptr, *edtfromdate = nullptr, *edttoperiod = nullptr, *edttodate = nullptr;
};

class Tqvqgcontrol : public ControlByPeriodScreen {
    Q_OBJECT
public:
    explicit Tqvqgcontrol(QWidget* parent = nullptr) : ControlByPeriodScreen(false, parent) {}
};

class Tqvqgdcontrol : public ControlByPeriodScreen {
    Q_OBJECT
public:
    explicit Tqvqgdcontrol(QWidget* parent = nullptr) : ControlByPeriodScreen(true, parent) {}
};

// "Cash Analysis for Company" (Tqvcash): the company's cash row in a grid; F5 previews the analysis
// (reports/period/cashanalysis.h) and closes the screen; the Print button (F8) does nothing.
class Tqvcash : public QDialog {
    Q_OBJECT
public:
    explicit Tqvcash(QWidget* parent = nullptr, bool pula = false);
    void btnpreviewClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    const bool pula_;
    QPushButton *btnpreview, *btnprint, *btnexit;
};

// The Botswana analysis (Tqvcashbots; registered under its class name): the same screen in pula
// sizes as the pay run counts them ("P100" ... "P1").
class Tqvcashbots : public Tqvcash {
    Q_OBJECT
public:
    explicit Tqvcashbots(QWidget* parent = nullptr) : Tqvcash(parent, true) {}
};

// "Coinage Analysis by Pay Point" (Tqvqcoinage): the early-paid choice, the file name and folder;
// F5 previews, F8 writes the file of the choice shown; either closes the screen.
class Tqvqcoinage : public QDialog {
    Q_OBJECT
public:
    explicit Tqvqcoinage(QWidget* parent = nullptr);
    void btnpreviewClick();
    void btnexcelClick();
    void cmbearlyDblClick();
    void edtfilenameClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void fileName();
    QComboBox* cmbearly = nullptr;
    QLineEdit *edtfilename = nullptr, *edtfolder = nullptr;
    QPushButton *btnpreview = nullptr, *btnexcel = nullptr, *btnexit = nullptr;
};

// The four seldom-used listings of the current period (reports/period/seldomlistings.h):
// "Current Rounding Deductions" (Tqvqkrounding: ranges; F5 previews and closes the screen whatever
// the answer, F10 writes the spreadsheet without a question, the PDF image asks), "Current Short
// Time" (Tqvqkstime: no ranges; F5 only; a preview closes the screen whatever the answer), "Basic
// Salary" / "Tax Free Usage" (Tqvqksalary, reportno 1 or 2: ranges; closes after any output) and
// "Negative Pay " (Tqvqcnegbf: "Include Absent Staff"; preview without a question, the PDF image
// asks; closes after either).
class SeldomListingScreen : public ReportFrameScreen {
    Q_OBJECT
public:
    enum class Kind { Rounding, ShortTime, Salary, NegativePay };

protected:
    SeldomListingScreen(Kind kind, QWidget* parent);
    QString fileTitle() const override;
    bool dateInTitle() const override { return kind_ == Kind::Rounding || kind_ == Kind::NegativePay; }
    bool runReport() override;
    void activateOptions() override;
    QString question(const QString&) const override { return {}; }
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void fileName();
    const Kind kind_;
    // The menu sets the report number after creating the screen: it is read on activation.
    int reportno_;
    QComboBox* cmbabsent = nullptr;
};

class Tqvqkrounding : public SeldomListingScreen {
    Q_OBJECT
public:
    explicit Tqvqkrounding(QWidget* parent = nullptr) : SeldomListingScreen(Kind::Rounding, parent) {}
};
class Tqvqkstime : public SeldomListingScreen {
    Q_OBJECT
public:
    explicit Tqvqkstime(QWidget* parent = nullptr) : SeldomListingScreen(Kind::ShortTime, parent) {}
};
class Tqvqksalary : public SeldomListingScreen {
    Q_OBJECT
public:
    explicit Tqvqksalary(QWidget* parent = nullptr) : SeldomListingScreen(Kind::Salary, parent) {}
};
class Tqvqcnegbf : public SeldomListingScreen {
    Q_OBJECT
public:
    explicit Tqvqcnegbf(QWidget* parent = nullptr) : SeldomListingScreen(Kind::NegativePay, parent) {}
};

// Registers the pay-run check screens (Tqvqhtran, Tqvqkdedns, Tqvqcototgn, Tqvqpayment,
// Tqvqcototp, Tqvqgcontrol, Tqvqgdcontrol, Tqvcash, Tqvcashbots, Tqvqcoinage, Tqvqkrounding, Tqvqkstime, Tqvqksalary, Tqvqcnegbf) and the overtime
// listings (Tqvqahours, Tqvqacosthours) in the screen registry.
void installPayRunCheckScreens();

} // namespace qv
