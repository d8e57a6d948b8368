#pragma once
// "PAYE Calculation Screen": the PAYE working that pay generation stored (QVPAYE) for one
// employee, tax year and pay period, beside the employee's history and the period's earnings and
// deductions, with its printed copy (preview or PDF). The screen computes no tax. Each time it
// shows an employee or changes period it writes back the US$ conversions of the history
// (payroll/records/payeconversions.h); under enquiry access it shows everything and writes nothing.
//
// PayeCalcScreen holds what the three PAYE calculation screens share: the plain screen
// Tqvpayeallnewcalc here, the forecasting screen Tqvpayezimracalc and the averaging screen
// Tqvpayaveragecalc (qvpayezimracalcscr.h), which lay the working out in their own panel.
#include "payroll/records/payeconversions.h"
#include "payroll/rules/payrun.h"
#include "screens/payroll/payeworking.h"

#include <QDialog>
#include <QHash>
#include <array>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

namespace qv {

class PayeWorkingForm;
struct PayePrintedWorking;

class PayeCalcScreen : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Plain, Forecasting, Averaging };
    ~PayeCalcScreen() override;

    // ---- handlers ----
    void cmbpayperiodChange();
    void btnlastpClick();
    void btnnextpClick();
    void btnnextClick();    // F3
    void btnpriorClick();   // F4
    void dbgmasterCellClick(int row);
    void DBNav1Click(int button);   // 0 first, 1 prior, 2 next, 3 last
    void edtempnoClick();
    void edtempnoExit();
    void btnytdstaffClick();
    void btnoptionsClick();
    void btnshowytdClick();
    void imgpreviewClick();
    void btnpdfClick();
    void btnzimraClick();
    void btnexitClick();
    void edtscryearClick();
    void cmbsortChange();
    void dblpnameClick(int index);

    // ---- what the screen shows (tests and the variants) ----
    QLineEdit* edit(const QString& name) const;
    QLabel* label(const QString& name) const;
    QComboBox* periodList() const { return cmbpayperiod; }
    QComboBox* nameLookup() const { return dblpname; }
    QComboBox* sortChooser() const { return cmbsort; }
    QTableWidget* employeeGrid() const { return dbgmaster; }
    int calcperiod() const { return calcperiod_; }
    int screenperiod() const { return screenperiod_; }
    QString currentEmployee() const { return lastshown_; }
    const PayeWorking& working() const { return w_; }
    const PayeConversionTotals& gridTotals() const { return totals_; }
    QString deductionsView() const { return dednview_; }
    QString outputFileName() const { return outfilename_; }
    QString pdfFileName() const { return pdffile_; }
    QString amountMask() const { return amtmask_; }

protected:
    PayeCalcScreen(Kind kind, QWidget* parent);
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;
    void finish();   // gives back what the screen changed; once
    bool eventFilter(QObject* watched, QEvent* e) override;

    virtual void FormActivate();
    // The working of the employee shown; the variants lay it out in their own panel.
    virtual void showworking();
    // What follows the employee check once a working is found; false when the screen has handed
    // the employee over or gone back (the forecasting and averaging screens).
    virtual bool workingfound(bool employeechanged);
    // A valid employee without a working for the period.
    virtual void workingmissing(const QString& number, bool employeechanged) { noworking(number, employeechanged); }
    virtual void afteremployee() {}
    // The printed working's left part and PAYE breakdown.
    virtual void printedrows(PayeWorkingForm& form);
    // The printed working's heading: the employee, his name, the period, rate, age and pays left,
    // and the left part's column heads (the ZWG and equivalent columns with `uscol`).
    PayePrintedWorking printedHeading(bool uscol);
    // The printed working's standard deduction rows (current, extra, year to date, forecast) under
    // their heads: pension and NSSA, NEC, medical aid, medical expenses, each as its box shows it.
    void printedDeductions(PayePrintedWorking& p);

    // ---- shared state ----
    Kind kind_;
    bool single_ = false;            // the single-employee call
    QString handoveremp_;
    int handoveryear_ = 0, handoverperiod_ = 0;
    int calcperiod_ = 0, prevcalcperiod_ = 0, screenperiod_ = 0, shownperiod_ = 0;
    QString lastshown_, firstshown_, remembered_;
    QString zimraway_;
    PayeWorking w_;
    payescreen::Steer steer_;
    QString recordcurr_, payecurr_, fds_ = QStringLiteral("Y"), tranletter_;
    QString amtmask_ = payescreen::kBaseAmountMask;
    QString historyview_ = QStringLiteral("N");
    QString staffscope_ = QStringLiteral("C");
    QString dednview_ = QStringLiteral("N");
    QString lastaction_ = QStringLiteral("open");   // "open", "period", "year", "grid", "nav"
    QString navdirection_ = QStringLiteral("Y");
    bool periodchangedonce_ = false;
    bool employeechanging_ = false;
    bool closing_ = false;
    double periodgross_ = 0, periodnet_ = 0;
    double mastpaye_ = 0;
    QString mtaxind_, mcurrent_, mfinalpayday_ = QStringLiteral("N"), mabsent_;
    double mstime_ = 0, mdays_ = 0;
    PayeConversionTotals totals_;
    QString outfilename_, pdffile_;

    // ---- widgets ----
    QWidget* pnlworking = nullptr;
    QHash<QString, QLineEdit*> edits_;
    QHash<QString, QLabel*> labels_;
    QLineEdit* E(const QString& name);
    QLabel* L(const QString& name, const QString& caption = {});
    void setNum(const QString& edit, double value, const QString& mask = {});
    void setShown(const QStringList& names, bool on);
    bool shown(const QString& name) const;

    QLineEdit *edtcompany = nullptr, *edtcompanyname = nullptr, *edtscryear = nullptr, *edtempno = nullptr,
              *edtppt = nullptr, *edtname = nullptr, *edtpayperiod = nullptr;
    QComboBox *cmbpayperiod = nullptr, *cmbsort = nullptr, *cmbmask = nullptr, *dblpname = nullptr;
    QTableWidget *dbgmaster = nullptr, *dbgtran = nullptr, *dbgnsttran = nullptr, *dbgallow = nullptr,
                 *dbgearn = nullptr, *dbgmtd = nullptr, *dbgless = nullptr, *dbgmedexp = nullptr, *dbgntran = nullptr,
                 *dbgzim = nullptr;
    QWidget* pnltaxtable = nullptr;
    QPushButton *btnlastp = nullptr, *btnnextp = nullptr, *btnnext = nullptr, *btnprior = nullptr,
                *btnytdstaff = nullptr, *btnoptions = nullptr, *btnshowytd = nullptr, *btnpdf = nullptr,
                *btnpreview = nullptr, *btnzimra = nullptr, *btnexit = nullptr;
    std::array<QPushButton*, 4> dbnav{};

    // ---- operations ----
    void FormCreate();
    void fillperiods();
    void readperiod();
    void periodheader();
    void filterstaff();
    void fillmastergrid();
    void sortgrid();
    int masterRow(const QString& number) const;
    enum class Check { Refused, NoWorking, Valid };
    Check checkemployee(const QString& number);
    bool findworking(const QString& number);
    bool loadmaster(const QString& number);
    void showemployee(const QString& number);
    void clearworking();
    void convertperiods();
    void showgridtotals();
    void fillgrids();
    void noworking(const QString& number, bool employeechanged);
    bool recall(const QString& number);
    void pickemployee(const QString& number);
    void stepemployee(bool forward);
    void changeperiod(int period);
    void showdednview();
    void makefilename();
    void finalruncaption();
    int screensemester() const;   // the semester of the screen period
    void printworking();
    void takesnapshot();
    void restoresnapshot();
    bool bonusorfinal(int period) const;
    QString yesno(const QString& v) const;

    // working display (plain screen)
    void prepareTaxWorking();
    void showlastpaye();
    void showbonus();
    void showpaye();
    void showcolumns();
    void placecolumns();
    void showdeductions();
    void showsubs();
    void showseverance();
    void showtaxtable();
    void captionlines();

    std::unique_ptr<PayeWorkingForm> form_;

private:
    struct Snapshot;
    std::unique_ptr<Snapshot> snapshot_;
    bool activated_ = false;
};

class Tqvpayeallnewcalc : public PayeCalcScreen {
    Q_OBJECT
public:
    explicit Tqvpayeallnewcalc(QWidget* parent = nullptr);
    // The single-employee call: the employee, tax year and period whose working is shown.
    void handover(const QString& number, int year, int period);
};

} // namespace qv
