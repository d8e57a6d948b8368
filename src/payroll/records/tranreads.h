#pragma once
// Reads of an employee's period history (QVTRAN, one row per employee and period left by each pay
// update; older years archived in QVXTRAN) for reports, returns and the pay run: one period's
// figures and one figure picked by currency, the arrears owed since the arrears start period, the
// last twelve months of NSSA contributions written into the report work table QVTEMP, and the
// start of a twelve-month window in the previous tax year.
//
// The routines are parameterless: the employee is ctx().m1number of company c2comp; the period is
// viewyear / viewperiod; inputs and results pass through tranregs() below and the context
// (foundflag, workyear, lasttrandate, fromperiod, toperiod, yearupdates, d3birth, d3end, c2paydate,
// m1name, m1first, m1ppt, m1current, m1exemp, p7flag87, p7flag99, p7startarr, periodmode).
// Every read carries the company condition. A missing history row leaves the figures at 0 and
// foundflag "N"; nothing here shows a message.
#include <QString>
#include <array>

namespace qv {

struct TranRegisters {
    // ---- one period (b98readtran, b130readtran) ----
    // The figures of the last row read; all 0 / "" when the row was not found.
    struct Figures {
        int year = 0, actyear = 0, period = 0;
        QString paydate, version, cost, sem, anyusd;
        double days = 0, salary = 0, netsal = 0, gross = 0, net = 0, paye = 0;
        double nstsalary = 0, nststamt = 0, nstgross = 0, nstnet = 0, nstpaye = 0;
        double rtsalary = 0, rtgross = 0, rtnet = 0, rtpaye = 0;
        double bankamt = 0, medaide = 0, nstmedaide = 0, medaiddep = 0, umedaiddep = 0;
        double nssae = 0, nssac = 0, nssai = 0, usdnssae = 0, usdnssac = 0;
        double payback = 0;
        QString divideby;
    } figures;
    QString figurecurrency;   // "Y" US$ figures, "Z" the ZWG twins, anything else the plain figures
    QString figureletter;     // "B" basic, "S" salary after short time, "G" gross, "P" PAYE, else net
    double chosenfigure = 0;
    QString figuremode;       // the read period's currency mode (company totals "999"; "N" when none)

    // ---- salary check (b123checktran) ----
    QString salarycheck = QStringLiteral("N");   // "Y": the row was found and salary = net salary

    // ---- arrears ----
    int arrstartyear = 0, arrstartperiod = 0;
    double arrearsbf = 0;     // QVMASTER m1arrears as read by the caller
    double paidnow = 0;       // QVMASTER m1pdnow
    double periodnet = 0;     // this period's net pay (b137arrearbal)
    double paidback = 0, arrearsnet = 0;
    double outstanding = 0;
    QString arrearsflag = QStringLiteral("N");   // "Y": the employee belongs on the arrears report
    QString anyarrears = QStringLiteral("N");    // b134anyarrears

    // ---- twelve-month NSSA look-back ----
    QString lookbackswitch = QStringLiteral("N");   // "Y": only an employee who left within fromperiod..toperiod
    QString age64date, age65date;   // "dd/mm/yyyy"
    int lookbackseq = 0;            // sequence of the QVTEMP rows written
    double lookbacksalary = 0;      // salary of the written row nearest the last transaction date
    int lookbackdays = 366;         // days of that row before the last transaction date
    QString lookbackprefix = QStringLiteral("t1");   // "t1" QVTRAN, "x4" QVXTRAN (b126nssatranfilter)
    QString lookbackfilter;         // the filter text b126nssatranfilter built

    // ---- the row in hand for b119rtgsamt / b122postastd ----
    int rowyear = 0, rowperiod = 0;
    QString rowpaydate;
    double rownssae = 0, rownssac = 0, rownssai = 0, rowusdnssae = 0, rowusdnssac = 0, rowsalary = 0;
    double costrate = 0;            // cross rate of the row's period

    // ---- twelve-month window ----
    int windowstart = 1;

    // ---- further reads ----
    static constexpr int kPeriods = 201;
    std::array<QString, kPeriods> periodanyusd{};      // b127findrtgs: t1anyusd by period
    std::array<double, kPeriods> medaiddepbyperiod{}, umedaiddepbyperiod{};   // b129accumytd
    std::array<double, 3> medaiddepbysem{}, umedaiddepbysem{};                // semesters 1, 2
    double medaiddeptotal = 0, umedaiddeptotal = 0;
    int medaidsemester = 0;         // 1 or 2: only that semester's rows; 0 the whole year
};

TranRegisters& tranregs();

// ---- one period ----
void b98readtran();     // figures year, gross, rtgross, nstgross, days, medaide, paydate, version, netsal
void b130readtran();    // all figures (bankamt only with p7flag99 "Y"), then chosenfigure
void b123checktran();   // salarycheck
// The figure of the table below from the figures already read (figurecurrency, figureletter,
// figuremode); also used by b130readtran.
double pickFigure(const TranRegisters::Figures& f, const QString& currency, const QString& letter, const QString& mode);

// ---- arrears ----
void b140startarr();    // arrstartyear, arrstartperiod from p7startarr (0: the current period)
void b134anyarrears();  // anyarrears "Y" when the company has history rows from the arrears start
void b135tranarrears(); // paidback, arrearsnet, outstanding
void b137arrearbal();   // b135tranarrears and this period; arrearsflag
// The history filter of the arrears: rows from (year, period) on by actual year and by tax year.
QString arrearsFilter(int year, int period);

// ---- twelve-month NSSA look-back into QVTEMP ----
void b120tranlast12();
void b121flagtran();
void b122writelast();   // walks the rows of lookbackprefix
void b122postastd();    // writes the row in hand as the next QVTEMP row
void b126nssatranfilter();
void b119rtgsamt();     // costrate, periodmode; mode "A" converts rownssae / rownssac at the cross rate

// ---- twelve-month window ----
void b173last12months();

// ---- further reads ----
void b124last12aswas();  // marks the look-back rows (t1divideby / x4print), filters qvtrantbl to them
void b125last12filter(); // qvtrantbl filtered to t1divideby = 'Y'
void b127findrtgs();     // periodanyusd of viewyear
void b128medaiddep();    // clears the accumulators and totals the dependants' aid of viewyear
void b129accumytd();     // adds the figures in hand (medaiddep, umedaiddep of period / sem)

} // namespace qv
