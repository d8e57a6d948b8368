#pragma once
// "Monetary Details" (Tqvwage): everything the pay run takes from an employee's record for the
// current period, one employee at a time: basic pay (salary, rate, days, short time, the US$
// part), placement, absence, the contribution amounts, leave allowance, the allowance and
// deduction lines of the period and a running summary of the pay. "Calculate &Net Pay" runs the
// pay run for the employee alone; "&Calculate Basic Salary" finds the basic that gives his
// required net pay, then his net pay.
//
// Walk mode (calledfrom not "T", from the main menu): the current employees with Next, Prior
// (F3, F4), the employee grid, its navigator and the name look-up. One-employee mode (calledfrom
// "T", from another employee screen): the remembered employee only.
//
// Every change recomputes the lines valued from their quantities, the automatic allowances, cash
// in lieu, the category allowance, the statutory amounts the company works out (NSSA, pension,
// NEC levy and union dues, by the pay rules), funeral cover and the summary.
//
// A save writes the master row, the pay-master row, the money row, the dates row, the allowance
// and deduction lines and the pay-generated flag in one transaction: all of it or nothing. A date
// the operator never entered is never stored. A salary or rate changed while the company has a
// supervisor password stands only once the password is given. The one-employee pay run runs in
// a transaction of its own that holds the major-run lock, after the save has been committed.
#include <QDialog>
#include <QHash>
#include <QMap>
#include <QString>
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class QWidget;

namespace qv {

namespace wage { struct ShortTimeResult; }

class WageLeave;

inline const QString kWageNoEmployees = QStringLiteral(" There are no Current Employees that are not absent");
inline const QString kWageEnterNumber = QStringLiteral("Please enter an Employee Number");
inline const QString kWageLeaveDueQuestion = QStringLiteral("Leave Due cannot fall below zero - Allow (Yes or No)?");
inline const QString kWageLeaveDueAmend = QStringLiteral("Leave Due cannot fall below zero - Please amend ");
inline const QString kWageSaveQuestion = QStringLiteral("Do you want to save the changes you made? ");
inline const QString kWageInvalidPassword = QStringLiteral("Invalid Password - Reenter?");
inline const QString kWageNegativeShortTime = QStringLiteral("Short Time cannot be Negative");
inline const QString kWageShortTimeTooLong = QStringLiteral("Short Time cannot be greater than Normal Time");
inline const QString kWageInvalidAllowance = QStringLiteral("Invalid Allowance ");
inline const QString kWageInvalidValue = QStringLiteral("Invalid Value");
inline const QString kWageNonNumeric = QStringLiteral("Non Numeric Field");
inline const QString kWageRunFailed = QStringLiteral("The net pay of the employee was not worked out");
// Why a company paying both currencies shows no US$ salary boxes.
inline const QString kNoUsdSalaryBox =
    QStringLiteral("No US$ Salary here: \"Additional US$ Salary\" is off on Currency Flags (Set Up Files > Company Set Up > Currency Flags)");

// The employee's allowance line (line store entry) and deduction line.
struct WageLine {
    int code = 0;
    long double qty = 0, amount = 0, usdamount = 0;
};
struct WageDeduction {
    int code = 0;
    long double amount = 0;
};

class Tqvwage : public QDialog {
    Q_OBJECT
public:
    explicit Tqvwage(QWidget* parent = nullptr);
    ~Tqvwage() override;

    // Save (F9, the update image). True when the employee was written.
    bool btnupdate2Click();
    void btnexitClick();
    void btnnextClick();
    void btnpriorClick();
    void btnpayeClick();          // "Calculate &Net Pay"
    void btncalcsalaryClick();    // "&Calculate Basic Salary"
    void btnsummaryClick();
    void btnoptionsClick();
    void btnshowleaveClick();
    void dbgidmasterCellClick(int row);
    void edtempnoExit();
    // The save question; false when the move must not go on (the save was refused or failed).
    bool savecheck();

    // The sub-screens of the employee (opened through the screen registry).
    void btnleaveClick();
    void btnloanClick();
    void btnmedexpClick();
    void btnmedicalClick();
    void btntransClick();
    void btnshowClick();
    void btnfinancialClick();
    void btnpersonalClick();

    int lineCount() const { return linecount_; }
    const WageLine& line(int n) const { return lines_[size_t(n)]; }
    const WageDeduction& deduction(int n) const { return dedns_[size_t(n)]; }
    bool isOneEmployee() const { return oneEmployee_; }
    bool salaryLocked() const { return !salaryUnlocked_; }

    // A box left by the operator (what editingFinished does), for the handlers' callers.
    void leaveBox(QLineEdit* box);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct Employee;
    struct Money;
    struct AllowCode {
        QString desc, type, currency, graderate;
        long double rate = 0;
    };
    struct DednCode {
        QString desc, type, currency;
    };

    void buildScreen();
    void buildLines(QWidget* parent);
    void FormActivate();
    void loadCodes();
    void fillEmployees();
    void fillPickers();
    bool locateCurrent();
    void clearEmployee();
    void selectEmployee();
    void showEmployee();
    void loadLines();
    void loadMoney();
    void showBasic();
    void showContributions();
    void showleavefields();
    void showAllowanceLine(int n);
    void showDeductionLine(int n);
    void recompute();
    void showSummary();
    void showNetPanel();
    void showNetRequired();
    void showcalcsalary();
    void gridside();
    void showoptionbuttons();

    void wireBox(QLineEdit* box);   // entry and exit through the shared wiring
    void put(QLineEdit* box, const QString& text);
    void showAmount(QLineEdit* box, long double value, const QString& mask = QString());
    bool readAmount(QLineEdit* box, int decimals, long double& value);
    bool readLockedAmount(QLineEdit* box, int decimals, long double& value);   // salary and rates
    void markChanged();
    void normalColour(QLineEdit* box);

    // Exit handlers.
    void salaryExit(QLineEdit* box);
    void rateExit();
    void daysExit();
    void stimeExit();
    void usdsalExit();
    void nstrateExit();
    void nstsalExit();
    void baserateExit();
    void normaldaysExit();
    void lveallowExit();
    void lveperiodsExit();
    void netreqdExit(QLineEdit* box);
    void contributionExit(QLineEdit* box);
    void superpassExit();
    void allowanceCodeExit(int n);
    void applyAllowanceCode(int n, int code);
    void quantityExit(int n);
    void allowanceAmountExit(int n);
    void deductionCodeExit(int n);
    void applyDeductionCode(int n, int code);
    void deductionAmountExit(int n);
    void dbgallowCellClick(int row);
    void dbgdednCellClick(int row);
    void pickerClick(QTableWidget* grid, int row);
    void gridrightChange();

    // The salary lock: `apply` runs once the supervisor password has been given; `cancel` puts
    // the old value back when it is not.
    void askSuperPass(std::function<void()> apply, std::function<void()> cancel);
    void clearLine(int n);
    void placeCategoryAllowance();
    void placeAutomaticAllowances();
    void daysoffExit();
    void pdnowExit();
    long double unionDues(int code);
    void computeStatutory();
    void basicToContext();
    void basicFromContext();
    void applyMinimumAndSplit(bool minimum, bool split);
    // An automatic allowance of the employee (its amount is worked out by the run).
    bool isAutomaticCode(int code) const;
    void valueLine(int n);
    long double periodTime() const;

    // The line side worked by the pay rules (wagelines.h): the employee and his lines put where
    // the rules read them, the days-and-rates refresh, and the lines made when an employee is
    // loaded (split costs, cost of living, stores).
    void linesToRules();
    void refreshdaysandrates(int avoid = 0);
    void loadRuleLines();
    void basicBoxesByMode();     // which basic-pay boxes take typing, by mode and pay kind
    void shortTimeUsdBoxes();    // the US$ short time and net, and the US$ net basic
    wage::ShortTimeResult shortTime(long double shorttime) const;   // at the employee's rates
    bool shortTimeTooLong(long double shorttime);   // more than his days: said, and true
    void showEdtLbl(std::initializer_list<const char*> names, bool shown);   // each "edt"+name and "lbl"+name
    void lineColours();          // lines in US$ in the highlight colour
    void afterDaysChange();      // short time checked again, the category allowance placed
    void focusFirstFreeLine();
    std::array<long double, 21> lineRates_{};   // the rate each line was last valued at
    // The 2024 carried rounding and negative pay: shown in ZiG, stored as they were unless changed.
    void carriedInZig();
    void inhouseDoubleClicks();  // a double click steps the grade-rate kind on; the code grids go with the keyboard
    void addNameAndVersion();    // the surname box and the program's version caption
    bool hasUsdLines() const;    // a line of a code paid in US$
    long double usdLeaveRate();  // the US$ leave rate per day of the leave rule
    long double fullPeriodUsd() const;   // the US$ salary of the whole period (mining short time)
    long double fullUsd_ = 0;
    long double storedRoundbf_ = 0, storedNegbf_ = 0, shownRoundbf_ = 0, shownNegbf_ = 0;
    bool carriedShownInZig_ = false;

    bool saveEmployee();
    void writeEmployee();
    void runPay(bool basicFromNet);
    void move(bool next);
    bool closeScreen();
    void openSub(const std::function<void()>& opener, bool askFirst, bool asSub);

    QLineEdit* e(const QString& name) const;
    QLabel* l(const QString& name) const;

    QHash<QString, QLineEdit*> edits_;
    QHash<QString, QLabel*> labels_;
    // False once the screen goes: the boxes' wiring answers nothing after that.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    QComboBox *cmbabsent = nullptr, *cmbgridright = nullptr, *dblpname = nullptr, *cmbsort = nullptr, *cmbinhouse = nullptr;
    QDateEdit *dtpbirth = nullptr, *dtpstart = nullptr;
    QTableWidget *dbgidmaster = nullptr, *dbgppt = nullptr, *dbgcost = nullptr, *dbggrade = nullptr;
    QTableWidget *dbgallow = nullptr, *dbgdedn = nullptr;
    QWidget* DBNav1 = nullptr;
    QWidget* summaryPanel = nullptr;
    QWidget* page_ = nullptr;   // the fields, in a scroll area; the buttons below it
    QWidget* optionsPanel = nullptr;
    QPushButton *btnupdate2 = nullptr, *btnexit = nullptr, *btnnext = nullptr, *btnprior = nullptr;
    QPushButton *btnpaye = nullptr, *btncalcsalary = nullptr, *btnsummary = nullptr, *btnoptions = nullptr;
    QPushButton *btnshowleave = nullptr;
    QPushButton *btnleave = nullptr, *btnloan = nullptr, *btnmedexp = nullptr, *btnmedical = nullptr;
    QPushButton *btntrans = nullptr, *btnshow = nullptr, *btnfinancial = nullptr, *btnpersonal = nullptr;
    QToolButton *imgupdate = nullptr, *imgexit = nullptr;

    Employee* emp_ = nullptr;
    Money* money_ = nullptr;
    std::array<WageLine, 21> lines_{};
    std::array<WageDeduction, 11> dedns_{};
    QMap<int, AllowCode> allowcodes_;
    QMap<int, DednCode> dedncodes_;
    int linecount_ = 10;
    int currentLine_ = 1;
    int currentDedn_ = 1;
    QChar lineside_ = QLatin1Char('L');   // which lines have the keyboard: 'L' allowances, 'R' deductions

    bool oneEmployee_ = false;
    bool activated_ = false;
    bool loading_ = false;
    bool closing_ = false;
    bool employeeShown_ = false;
    bool summaryShown_ = false;
    bool optionsClosed_ = false;
    bool gridRight_ = false;
    bool showLeave_ = false;
    bool salaryUnlocked_ = true;
    bool autocill_ = false;
    long double nssaue_ = 0, nssauc_ = 0;   // the US$ NSSA of the period, shown only
    bool autoOn_ = false;
    std::array<int, 4> autocodes_{};
    std::array<long double, 4> autoamounts_{};
    bool calculated_ = false;     // the figures of the net-pay panel come from this screen's run
    QString generatedRead_;       // the pay-generated flag as read when the employee was loaded
    QString shownNumber_;
    QString loadedPpt_;
    QString birthShown_, startShown_;
    std::function<void()> passApply_, passCancel_;

    // The contribution, leave and loan side of the screen (wageleave.h).
    friend class WageLeave;
    WageLeave* leave_ = nullptr;
    long double emp_normaldays() const;
    long double emp_lrate() const;
    QString emp_unionfl() const;
    QString emp_paynec() const;
};

// Registers "Tqvwage" in the screen registry.
void installWageScreen();

} // namespace qv
