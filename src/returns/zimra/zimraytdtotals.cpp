/*
 * Rebuilds a company's year-to-date totals for one tax year, with amounts placed in four currency
 * buckets by the mode of their own period. A run loads periods, codes and control flags, then
 * walks the employees; the chosen allowance and deduction rows pass through bucketsOf and are
 * added at once to the employee, his pay point and the company, whose lines are written after the
 * walk. The resolved view mode and the US$ code boundary must be set before the first employee,
 * since bucket choice depends on them. The database work is one transaction; the spreadsheet text
 * is gathered during it and saved after the commit.
 */
#include "returns/zimra/zimraytdtotals.h"

#include "common/ytdvalues.h"
#include "returns/zimra/zimrafiles.h"
#include "returns/zimra/zimraperiods.h"

#include "common/text.h"
#include "common/amounts.h"
#include "common/currency.h"
#include "common/dates.h"
#include "common/startup.h"
#include "common/formatting.h"
#include "common/runtransaction.h"
#include "db/database.h"
#include "db/dberror.h"
#include "platform/progress.h"
#include "reports/engine/reportoutput.h"
#include "returns/returntext.h"

#include <QSaveFile>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace qv::zimra {

namespace {

// Codes 0..kMaxCode have arrays; the totals and special lines sit among them as the layout
// expects them (408 benefits, 409 total allowances / deductions, 410 gross / net, 411 gross and
// net plus benefits, 418 medical-aid dependants, 419 non-taxables, 420 tax credits / medical
// expenses).
constexpr int kMaxCode = 499;
constexpr int kCodes = kMaxCode + 1;
constexpr int kBenefits = 408, kTotals = 409, kGross = 410, kGrossBen = 411, kMedDeps = 418, kNonTax = 419,
              kCredits = 420;
// The highest code an allowance row may carry. stepEmployee refuses a higher one, so a stored
// allowance code cannot collide with the slots from 408 up, where benefits, gross and the other
// totals accumulate.
constexpr int kLastOrdinary = 407;
constexpr int kMaxCodeLines = 100;  // line 101 is the benefits line
constexpr int kUsdSalary = 100;     // the US$ salary allowance
// Periods 0 to 100. Period numbers read from the database are checked against this bound before
// they index an array.
constexpr int kYtdPeriods = 101;
const QString kCompany = QStringLiteral("999");
const QString kTotalsEmployee = QStringLiteral("99999");

using returns::is;
// Tests the buckets one by one and not their sum, so +50 in one and -50 in another still count as
// a figure and keep their line.
bool nonZero(const Buckets& b) { return b[0] != 0 || b[1] != 0 || b[2] != 0 || b[3] != 0; }
void add(Buckets& to, const Buckets& from)
{
    for (int i = 0; i < 4; ++i)
        to[size_t(i)] += from[size_t(i)];
}
void subtract(Buckets& to, const Buckets& from)
{
    for (int i = 0; i < 4; ++i)
        to[size_t(i)] -= from[size_t(i)];
}

// One side of a code's figures: the four buckets and a use count.
struct CodeSide {
    std::array<Buckets, kCodes> amounts{};
    // Counts the rows booked under a code, not the employees who have it, and ends up in the
    // quantity columns of the pay-point lines. Adding a row into gross, benefits or a totals slot
    // does not raise that slot's count.
    std::array<int, kCodes> used{};
    void clear()
    {
        for (auto& b : amounts)
            b = Buckets{};
        used.fill(0);
    }
};
// The figures of one employee, one pay point or the whole company. The three share this shape so
// that one loop can book a row into them together, which keeps the totals in step with the
// employees' lines.
struct Sides {
    CodeSide allow, dedn;
};

// One period as readPeriods fills it: letter, rates and the ZWL mark from the year's periods,
// month and semester from the pay calendar. A period with no calendar row keeps 0 for both, and
// semester 0 matches neither semester 1 nor 2 when credits are chosen by semester.
struct YtdPeriodInfo {
    QString letter;     // c7usenostra (company mode when empty)
    QString usdlrate;   // c7usdlrate
    double rate = 1.0;  // c3crossrate
    int month = 0;      // c3month, the calendar month of the pay date
    int sem = 0;        // c3sem
    bool preZig = false;  // 2024: still paid in ZWL
};

// The type steers the booking: allowance type "B" goes to benefits and "N" to the non-taxables,
// while deduction type "S" stays out of the deduction total. The usd mark is merely copied to the
// written lines; the currency of an amount is decided by the control flags of its period.
struct CodeInfo {
    QString desc, type, usd;
};

struct AllowRow {
    int period = 0, seq = 0, code = 0;
    long double amount = 0;
    QString sem;
};
// meddep is the part of the amount paid for dependants. It is contained in amount, not added to
// it, and stepEmployee splits it off for codes 93 and 83.
struct DednRow {
    int period = 0, seq = 0, code = 0;
    long double amount = 0, meddep = 0;
    QString sem;
};
struct MedExp {
    int period = 0;
    long double amount = 0;
    QString curr;
};

// An object serves one run: the totals, the pay-point list and the spreadsheet text grow as it
// goes and are not reset at the start. The options are held by reference, so they must outlive the
// object.
class YtdTotalsRun {
public:
    YtdTotalsRun(Database& db, const YtdTotalsOptions& o, Progress* p) : db_(db), o_(o), progress_(p) {}
    YtdTotalsResult run();

private:
    void readPeriods();
    void readCodes();
    void readControlFlags();
    Buckets ytdCredits(const QString& number) const;
    // A 2024 line of a period still paid in ZWL restated in ZiG (else the amount as it is).
    long double inZig(int period, bool allowance, const QString& type, int code, const QString& flag,
                      long double amount) const
    {
        const YtdPeriodInfo& p = periods_[size_t(period)];
        return restatedInZig(YearPeriod{p.letter, p.usdlrate, p.rate, p.preZig}, allowance, type, code, flag)
                   ? zwlToZig(amount)
                   : amount;
    }
    void stepEmployee(const QString& number, const QString& ppt, const QString& surname, const QString& first);
    void addAllowance(const AllowRow& r, const QString& flag, Sides& emp, Sides& ppt);
    void addDeduction(int code, int period, long double amount, const QString& flag, Sides& emp, Sides& ppt);
    void writeEmployeeLines(const QString& number, const QString& ppt, const Sides& emp);
    void writeTotalsLine(const QString& number, const QString& ppt, int seq, int acode, const Buckets& a, int dcode,
                         const Buckets& d, long double depAmount);
    void writePayPointTotals();
    QString allowDesc(int code) const;
    QString dednDesc(int code) const;
    // Thrown as a DbError so that run() catches it like a database failure: the block is left
    // before the commit and the text becomes the result's failure message.
    void fail(const QString& why) { throw DbError(why); }

    Database& db_;
    const YtdTotalsOptions& o_;
    // May be null; it is tested before use.
    Progress* progress_;
    YtdTotalsResult result_;

    std::array<YtdPeriodInfo, kYtdPeriods> periods_{};
    std::map<int, CodeInfo> allowCodes_, dednCodes_;
    // Indexed by code, then period. 'X' means that no control row was found and a blank that its
    // mark is empty; stepEmployee reads both as "N", while the code and period rules in its
    // allowance flag come before this table.
    std::array<std::array<char, kYtdPeriods>, kCodes> allowMoney_{}, dednMoney_{};
    // Fixes the order in which the pay-point totals are written, and is also the list that each
    // walked employee's pay point must be found in.
    std::vector<QString> pptList_;
    std::map<QString, Sides> pptTotals_;
    Sides company_;
    // True when the resolved view is "A" or "N". It decides the number of spreadsheet columns and
    // the table layout of the pay-point totals, and is known only after readPeriods.
    bool single_ = false;
    int usdAllowFrom_ = 220;  // allowance codes above it are US$ codes
    int lastUpdated_ = 0;     // the year's last updated period (its number of pay updates)
    std::map<QString, QString> pmasterPpt_;  // the pay-master rows' pay points by employee
    QByteArray csv_;

    // The employee in hand.
    std::array<bool, kYtdPeriods> usdPeriod_{};
    std::array<bool, kYtdPeriods> paidPeriod_{};  // the chosen periods he has earnings rows of
    std::map<int, long double> deps_;  // the dependants' amounts taken out of codes 93 and 83
    // Set for an employee before his lines are written; writeTotalsLine puts the same pair on each
    // of them.
    PeriodCounts counts_;
};

QString cellOf(long double v) { return formatFloat(v, QStringLiteral("########0.##")); }

QByteArray csvLine(const QStringList& cells)
{
    QByteArray out;
    for (int i = 0; i < cells.size(); ++i) {
        if (i)
            out += ',';
        out += csvCell(cells[i]);
    }
    out += "\r\n";
    return out;
}

} // namespace

// Places one amount in one of three ways: whole in the first bucket, as a local amount with its
// converted value beside it in the second and third, or as US$ in the fourth. The second and third
// describe the same money, so they must not be added together. Example: a deduction of 2,700 with
// flag "N" in an "E" period at rate 27, in a mixed view, gives 2,700 joint and 100 converted; with
// flag "Y" it gives 2,700 in the US$ bucket alone.
Buckets bucketsOf(const BucketInput& in)
{
    Buckets b{};
    const QString& L = in.letter;
    const QString& f = in.flag;
    const bool singleView = is(in.viewMode, "A") || is(in.viewMode, "N");
    const bool localOnly = is(in.q1flag91, "N") && is(in.q1flag93, "Y") && is(L, "E") && is(f, "N");

    // The converted amount (bucket 3): the local amount of a mixed period in US$. Every local
    // amount of such a period is converted, whether or not the employee himself was paid any US$
    // that year: an employee paid in ZWG alone has his salary, his other earnings, his NSSA, his
    // PAYE and his deductions all at the period's rate, so that his record (and the trailer of the
    // returns built from it) holds one currency.
    long double converted = in.amount;
    // A period of one currency has nothing to convert, and neither letter reaches a branch below
    // that fills the converted bucket.
    if (is(L, "A") || is(L, "N")) {
        converted = 0;
    } else if (in.allowance) {
        // The letters read differently by period: in a "C" period flag "Y" marks a local line and
        // "J" a US$ one, while in an "E" period "Y" is the US$ mark. Salary, code 0, is converted
        // whatever its flag. An allowance that meets none of these tests keeps its amount
        // unchanged as the converted figure.
        const bool divide = is(f, "N") || in.code == 0 || (is(L, "C") && is(f, "Y"))
                            || (is(in.type, "O") && is(f, "B") && in.code <= in.usdAllowFrom);
        if (divide)
            converted = b05frate(in.amount, in.rate);
    } else {
        converted = is(f, "Y") ? 0 : b05frate(in.amount, in.rate);
    }

    // A period of one currency (or a local-only period) keeps the whole amount in bucket 1; a
    // period where the company did not use ZWG at all (US$ only) too when q1flag91 says so.
    if (singleView || is(L, "N") || (is(L, "A") && is(in.q1flag91, "Y"))) {
        // In a single-currency view this bucket holds that view's currency whatever its name says,
        // so US$ amounts of an "A" view sit here too. The one-column spreadsheet relies on it, as
        // it prints index 0 alone.
        b[JustZwg] = in.amount;
        return b;
    }
    // Has to come before the US$ test: that test would send an "N" line of an "E" period to US$
    // when its code is 100 or lies above the boundary, while here it stays local with its
    // converted value.
    if (localOnly) {
        b[JointZwg] = in.amount;
        b[ConvZwg] = converted;
        return b;
    }
    // For allowances the code can outweigh the flag. With the boundary at 220, code 221 in a "C"
    // or "E" period that gets this far is US$ whatever its flag, while code 220 still depends on
    // it; code 100 is US$ in any period that gets here. Deductions go by flag "Y" or an "A" period
    // alone.
    bool usd;
    if (in.allowance)
        usd = (is(L, "E") && is(f, "Y")) || (is(L, "C") && is(f, "J"))
              || ((is(L, "C") || is(L, "E")) && in.code > in.usdAllowFrom) || in.code == 100 || is(L, "A");
    else
        usd = is(f, "Y") || is(L, "A");
    if (usd) {
        b[JustUsd] = in.amount;
    } else {
        b[JointZwg] = in.amount;
        b[ConvZwg] = converted;
    }
    return b;
}

// Gives the period counts stored with an employee's lines. A "N" view reports the ZWG periods and
// an "A" view the US$ ones, unscaled; other views report both. There a company that does not pay
// monthly has them scaled to twelve months: 39 ZWG weeks and 13 US$ weeks become 39 / 52 * 12 = 9
// and 13 / 52 * 12 = 3. The two are rounded separately.
PeriodCounts periodCounts(const QString& viewMode, int zwgPeriods, int usdPeriods, bool paysMonthly)
{
    PeriodCounts c;
    if (is(viewMode, "N")) {
        c.zwgOnly = zwgPeriods;
    } else if (is(viewMode, "A")) {
        c.mixed = usdPeriods;
    } else {
        c.zwgOnly = zwgPeriods;
        c.mixed = usdPeriods;
        const int all = zwgPeriods + usdPeriods;
        // An employee with no chosen earnings rows has no periods at all; the test on the sum
        // avoids dividing by zero and leaves both counts at 0.
        if (!paysMonthly && all > 0) {
            c.zwgOnly = int(std::llround(double(zwgPeriods) / all * 12));
            c.mixed = int(std::llround(double(usdPeriods) / all * 12));
        }
    }
    return c;
}

// Column order is a contract with the cells built at the end of stepEmployee: 15 columns in a
// single-currency view and 52 otherwise. A column added, dropped or moved here needs the same
// change there, or the figures slide under the wrong headings.
QByteArray ytdTotalsHeadings(bool singleCurrency, const QString& viewMode)
{
    QStringList one{QStringLiteral("Number"), QStringLiteral("Pay Point"), QStringLiteral("Surname"),
                    QStringLiteral("First Name")};
    QStringList two{QStringLiteral("--"), QStringLiteral("--"), QStringLiteral("--"), QStringLiteral("--")};
    if (singleCurrency) {
        const QStringList cells{QStringLiteral("Net Salary JZ"), QStringLiteral("Earn JZ "), QStringLiteral("Ben JZ"),
                                QStringLiteral("Gross JZ"), QStringLiteral("Gr + Ben JZ"), QStringLiteral("PAYE 100 JZ"),
                                QStringLiteral("Dedns JZ"), QStringLiteral("Net JZ"), QStringLiteral("Net + Ben JZ"),
                                QStringLiteral("Med Exp JZ")};
        one << cells << (is(viewMode, "A") ? QStringLiteral("Age Credit U") : QStringLiteral("Age Credit Z"));
        for (int i = 0; i < cells.size(); ++i)
            two << QStringLiteral("Just ZWG");
        two << QString();
    } else {
        const QStringList buckets{QStringLiteral("Just ZWG"), QStringLiteral("Joint ZWG"), QStringLiteral("Conv ZWG"),
                                  QStringLiteral("Just US$")};
        // Appends a figure's four names and the four bucket names together, so the two heading
        // lines keep the same width.
        auto group = [&](const QStringList& names) {
            one << names;
            two << buckets;
        };
        group({QStringLiteral("Net Salary JZ"), QStringLiteral("Net Salary BZ"), QStringLiteral("Net Salary ZU"),
               QStringLiteral("Net Salary U")});
        one << QStringLiteral("US$ Salary");
        two << QStringLiteral("Just US$");
        group({QStringLiteral("Earn JZ "), QStringLiteral("Earn BZ"), QStringLiteral("Earn ZU"), QStringLiteral("Earn U")});
        group({QStringLiteral("Ben JZ"), QStringLiteral("Ben BZ"), QStringLiteral("Ben ZU"), QStringLiteral("Ben U")});
        group({QStringLiteral("Gross JZ"), QStringLiteral("Gross BZ"), QStringLiteral("Gross ZU"), QStringLiteral("Gross U")});
        group({QStringLiteral("Gr + Ben JZ"), QStringLiteral("Gr + Ben BZ"), QStringLiteral("Gr + Ben ZU"),
               QStringLiteral("Gr + Ben U")});
        group({QStringLiteral("PAYE 100 JZ"), QStringLiteral("PAYE 100 BZ"), QStringLiteral("PAYE 100 ZU"),
               QStringLiteral("PAYE 100 U")});
        one << QStringLiteral("US$ PAYE");
        two << QStringLiteral("Just US$");
        group({QStringLiteral("Dedns JZ"), QStringLiteral("Dedns BZ"), QStringLiteral("Dedns ZU"), QStringLiteral("Dedns U")});
        group({QStringLiteral("Net JZ"), QStringLiteral("Net BZ "), QStringLiteral("Net ZU"), QStringLiteral("Net U")});
        group({QStringLiteral("Net + Ben JZ"), QStringLiteral("Net + Ben BZ"), QStringLiteral("Net + Ben ZU"),
               QStringLiteral("Net + Ben U")});
        group({QStringLiteral("Med Exp JZ"), QStringLiteral("Med Exp BZ"), QStringLiteral("Med Exp ZU"),
               QStringLiteral("Med Exp U")});
        one << QStringLiteral("Age Credit Z") << QStringLiteral("Age Credit U");
        two << QString() << QString();
        // Four blank closing columns, matched by the four empty cells that end each employee's
        // line.
        for (int i = 0; i < 4; ++i) {
            one << QString();
            two << QString();
        }
    }
    return csvLine(one) + csvLine(two);
}

// Gathers what the run needs to know of the periods and, from the letters of the chosen range,
// settles the view mode. It has to run before the headings are made and before an amount is
// booked, since both depend on that mode.
void YtdTotalsRun::readPeriods()
{
    const std::vector<YearPeriod> year = readYearPeriods(db_, o_.comp, o_.year, o_.companyMode, kYtdPeriods);
    for (int p = 0; p < kYtdPeriods; ++p)
        periods_[size_t(p)] =
            YtdPeriodInfo{year[size_t(p)].letter, year[size_t(p)].usdlrate, year[size_t(p)].rate, 0, 0, year[size_t(p)].preZig};
    QSqlQuery cal = db_.exec(QStringLiteral("select c3period, c3month, c3sem from qvcodates where c3comp = ? and c3year = ?"),
                             {o_.comp, o_.year});
    while (cal.next()) {
        const int p = cal.value(0).toInt();
        if (p < 0 || p >= kYtdPeriods)
            continue;
        periods_[size_t(p)].month = cal.value(1).toInt();
        periods_[size_t(p)].sem = cal.value(2).toString().trimmed().toInt();
    }
    lastUpdated_ = db_.scalar(QStringLiteral("select max(c7period) from qvcotots where c7comp = ? and c7ppt = ? and "
                                             "c7taxyear = ?"),
                              {o_.comp, kCompany, o_.year})
                       .toInt();
    // Pay generation writes the company totals of the period it pays before the pay update closes
    // it: in the company's own tax year the periods updated are those before its current one.
    QSqlQuery current = db_.exec(QStringLiteral("select c2taxyear, c2period from qvcompany where c2comp = ?"), {o_.comp});
    // Example: with company totals up to period 7 while period 7 is still being paid, min(7, 7 -
    // 1) leaves 6. In period 1 the result is 0, as nothing has been updated yet. A year other than
    // the company's own is not cut back.
    if (current.next() && current.value(0).toInt() == o_.year)
        lastUpdated_ = std::min(lastUpdated_, std::max(current.value(1).toInt() - 1, 0));
    QString mode;
    // Folds the letters of the chosen periods, in order, into one mode; each step takes the mode
    // so far and the next letter. The lower bound is raised to 0 and the upper one kept inside the
    // array.
    for (int p = std::max(o_.fromPeriod, 0); p <= o_.toPeriod && p < kYtdPeriods; ++p)
        mode = nextPeriodMode(mode, periods_[size_t(p)].letter);
    // With no mode from the range, the company's own mode serves. Bucket choice, headings, period
    // counts and credits read this resolved mode.
    result_.viewMode = mode.isEmpty() ? o_.companyMode : mode;
    single_ = is(result_.viewMode, "A") || is(result_.viewMode, "N");
}

// A code missing from these tables does not stop the run: its type reads as empty, so it is booked
// as an ordinary allowance or deduction that counts in the totals, with no name from the tables.
void YtdTotalsRun::readCodes()
{
    QSqlQuery a = db_.exec(QStringLiteral("select a1allow, a1desc, a1type, a1nstflag from qvallow where a1comp = ?"),
                           {o_.comp});
    while (a.next())
        allowCodes_[a.value(0).toInt()] = {a.value(1).toString().trimmed(), a.value(2).toString().trimmed(),
                                           a.value(3).toString().trimmed()};
    QSqlQuery d = db_.exec(QStringLiteral("select d1dedn, d1short, d1type, d1nstflag, d1desc from qvdedn where d1comp = ?"),
                           {o_.comp});
    while (d.next()) {
        QString desc = d.value(1).toString().trimmed();
        if (desc.isEmpty())
            desc = d.value(4).toString().trimmed();
        dednCodes_[d.value(0).toInt()] = {desc, d.value(2).toString().trimmed(), d.value(3).toString().trimmed()};
    }
}

// Reads the company-level control rows of the year. One row carries an allowance code and a
// deduction code side by side, each with its own mark, so the two are range-checked separately: an
// unusable code on one side does not lose the mark on the other.
void YtdTotalsRun::readControlFlags()
{
    for (auto& row : allowMoney_)
        row.fill('X');
    for (auto& row : dednMoney_)
        row.fill('X');
    QSqlQuery q = db_.exec(QStringLiteral("select c6period, c6acode, c6dcode, c6amoney, c6dmoney from qvcontrol "
                                          "where c6comp = ? and c6taxyear = ? and c6ppt = ?"),
                           {o_.comp, o_.year, kCompany});
    auto letter = [](const QVariant& v) {
        const QString s = v.toString().trimmed();
        return s.isEmpty() ? ' ' : char(s.at(0).toLatin1());
    };
    while (q.next()) {
        const int p = q.value(0).toInt();
        if (p < 0 || p >= kYtdPeriods)
            continue;
        const int ac = q.value(1).toInt(), dc = q.value(2).toInt();
        if (ac >= 0 && ac < kCodes)
            allowMoney_[size_t(ac)][size_t(p)] = letter(q.value(3));
        if (dc >= 0 && dc < kCodes)
            dednMoney_[size_t(dc)][size_t(p)] = letter(q.value(4));
    }
}

// The tax credits of an employee over 55 at 31 December of the tax year, blind or disabled: one
// credit for each of the three that applies, for the periods he was paid in (as the pay run gives
// them: a starter has none before he started). Local credits go to bucket 1 and US$ credits to
// bucket 4; a single-currency view keeps its own currency's credits in bucket 1.
//  - Before 2024: the run's credits once (37,500 local and 75 US$).
//  - From 2024, over the whole year so far (period 1 to the last updated period) or for a company
//    that does not pay monthly: the year's updated periods, one credit per calendar month (its
//    first period) when the company does not pay monthly; a US$ or mixed period gives 75 US$, a
//    ZWG-only period 75 at its rate, or in 2024's semester 1 37,500 at the fixed ZiG rate.
//  - From 2024 over part of the year: each chosen period 37,500 when semester 1 alone is chosen,
//    75 US$ when semester 2 is, else 75 at the period's rate.
Buckets YtdTotalsRun::ytdCredits(const QString& number) const
{
    constexpr long double kLocalCredit = 37500, kUsdCredit = 75;
    // The outer join keeps an employee who has no row of dates: he can still have credits for
    // being blind or disabled, and just the age test fails for him.
    QSqlQuery q = db_.exec(QStringLiteral("select m.m1blind, m.m1disabled, d.d3birth from qvmaster m left join qvdates d "
                                          "on d.d3comp = m.m1comp and d.d3number = m.m1number "
                                          "where m.m1comp = ? and m.m1number = ?"),
                           {o_.comp, number});
    if (!q.next())
        return {};
    int reasons = 0;
    if (q.value(0).toString().trimmed() == QLatin1String("Y"))
        ++reasons;
    if (q.value(1).toString().trimmed() == QLatin1String("Y"))
        ++reasons;
    const QDate birth = shortTextToDate(q.value(2).toString().trimmed());
    // Strictly more than 55. For tax year 2024 someone born in June 1968 is 56 at the year's end
    // and qualifies, while someone born in June 1969 is 55 and does not. A birth date that cannot
    // be read gives no credit for age.
    if (birth.isValid() && wholeYears(birth.year(), birth.month(), birth.day(), o_.year, 12, 31) > 55)
        ++reasons;
    if (reasons == 0)
        return {};

    long double local = 0, usd = 0;
    if (o_.year < 2024) {
        local = kLocalCredit;
        usd = kUsdCredit;
    } else if ((!o_.semesterFilter && o_.fromPeriod <= 1 && o_.toPeriod >= lastUpdated_) || !o_.paysMonthly) {
        std::vector<int> months;
        for (int p = 1; p < kYtdPeriods; ++p) {
            // paidPeriod_ was filled from the chosen rows alone, so this test also confines the
            // credits to the chosen periods, although the loop runs over the whole array.
            if (!paidPeriod_[size_t(p)])
                continue;
            const YtdPeriodInfo& per = periods_[size_t(p)];
            // If periods 9 to 12 all fall in calendar month 3, they give one credit, and its
            // currency follows the lowest of them that he was paid in, because the loop goes
            // upwards and later periods of the month are skipped.
            if (!o_.paysMonthly) {
                if (std::find(months.begin(), months.end(), per.month) != months.end())
                    continue;
                months.push_back(per.month);
            }
            if (!is(per.letter, "N"))
                usd += kUsdCredit;
            else if (o_.year == 2024 && per.sem == 1)
                local += b10cents(kLocalCredit / (long double)kDefaultZigRate);
            else
                local += b04nstamt(kUsdCredit, per.rate);
        }
    } else {
        for (int p = 1; p < kYtdPeriods; ++p) {
            const YtdPeriodInfo& per = periods_[size_t(p)];
            // With a semester filter the calendar's semester is tested here, while stepEmployee
            // picks rows by the semester stored on them; a period has to pass both to earn a
            // credit.
            if (!paidPeriod_[size_t(p)] || (o_.semesterFilter ? per.sem != o_.semester : (p < o_.fromPeriod || p > o_.toPeriod)))
                continue;
            if (o_.semester == 1)
                local += kLocalCredit;
            else if (o_.semester == 2)
                usd += kUsdCredit;
            else
                local += b04nstamt(kUsdCredit, per.rate);
        }
    }
    // local and usd are so far the credits for one reason. Example from 2024 on: a blind employee
    // over 55, paid in three US$ periods of the whole year so far at a monthly company, has 3 * 75
    // = 225 for one reason and 450 for the two.
    Buckets b{};
    if (is(result_.viewMode, "A"))
        b[JustZwg] = usd * reasons;
    else if (is(result_.viewMode, "N"))
        b[JustZwg] = local * reasons;
    else {
        b[JustZwg] = local * reasons;
        b[JustUsd] = usd * reasons;
    }
    return b;
}

// The names of the totals and of codes 0, 419 and 420 are fixed here and win over the company's
// table; other codes take their name from the table, or none.
QString YtdTotalsRun::allowDesc(int code) const
{
    if (code == 0)
        return QStringLiteral("Salary");
    if (code == kCredits)
        return QStringLiteral("Tax Credits");
    if (code == kNonTax)
        return QStringLiteral("Non Taxables");
    static const std::map<int, QString> totals{{kBenefits, QStringLiteral("Benefits")},
                                               {kTotals, QStringLiteral("Total Allows")},
                                               {kGross, QStringLiteral("Gross Pay")},
                                               {kGrossBen, QStringLiteral("Gross + Ben")}};
    if (auto t = totals.find(code); t != totals.end())
        return t->second;
    auto it = allowCodes_.find(code);
    return it == allowCodes_.end() ? QString() : it->second.desc;
}

// Works in the opposite order to allowDesc: a name in the company's table comes first, and the
// fixed names serve codes with no row or a blank name there.
QString YtdTotalsRun::dednDesc(int code) const
{
    auto it = dednCodes_.find(code);
    if (it != dednCodes_.end() && !it->second.desc.isEmpty())
        return it->second.desc;
    static const std::map<int, QString> totals{{kTotals, QStringLiteral("Tot Dedns")},
                                               {kGross, QStringLiteral("Net Pay")},
                                               {kGrossBen, QStringLiteral("Net + Ben")},
                                               {kMedDeps, QStringLiteral("Med Aid Dep")},
                                               {kCredits, QStringLiteral("Med Expense")}};
    if (auto t = totals.find(code); t != totals.end())
        return t->second;
    return QString();
}

// Books one row into the employee, his pay point and the company, first under its own code and
// then into the sums. Example: salary 500 (code 0), an ordinary allowance of 200 and a type "B"
// benefit of 50 give gross 700, total allowances 200 and benefits 50.
void YtdTotalsRun::addAllowance(const AllowRow& r, const QString& flag, Sides& emp, Sides& ppt)
{
    const CodeInfo info = allowCodes_.count(r.code) ? allowCodes_.at(r.code) : CodeInfo{};
    BucketInput in;
    in.viewMode = result_.viewMode;
    in.letter = periods_[size_t(r.period)].letter;
    in.flag = flag;
    in.type = info.type;
    in.code = r.code;
    in.allowance = true;
    in.q1flag91 = o_.q1flag91;
    in.q1flag93 = o_.q1flag93;
    in.usdAllowFrom = usdAllowFrom_;
    in.amount = inZig(r.period, true, info.type, r.code, flag, r.amount);
    in.rate = periods_[size_t(r.period)].rate;
    const Buckets b = bucketsOf(in);
    // Non-taxables lose their own code here and share one slot, so several of them come out as a
    // single line.
    const int code = is(info.type, "N") ? kNonTax : r.code;
    for (Sides* s : {&emp, &ppt, &company_}) {
        add(s->allow.amounts[size_t(code)], b);
        ++s->allow.used[size_t(code)];
    }
    // Leaving at this point keeps the non-taxables out of gross pay, total allowances and
    // benefits.
    if (code == kNonTax || r.code > kLastOrdinary)
        return;
    for (Sides* s : {&emp, &ppt, &company_}) {
        if (is(info.type, "B")) {
            add(s->allow.amounts[kBenefits], b);
        } else {
            add(s->allow.amounts[kGross], b);
            // The two salary codes, 0 and 100, count in gross pay but not in total allowances,
            // which therefore shows what was earned on top of salary.
            if (r.code >= 1 && r.code != 100)
                add(s->allow.amounts[kTotals], b);
        }
    }
}

// The counterpart of addAllowance. A zero amount returns before the use count is raised, which
// matters when the dependants' part has taken the whole of a medical deduction. Codes 96 and 116
// are dropped entirely unless short time is to be printed.
void YtdTotalsRun::addDeduction(int code, int period, long double amount, const QString& flag, Sides& emp, Sides& ppt)
{
    if (amount == 0)
        return;
    const bool shortTime = code == 96 || code == 116;
    if (shortTime && !o_.printShortTime)
        return;
    BucketInput in;
    in.viewMode = result_.viewMode;
    in.letter = periods_[size_t(period)].letter;
    in.flag = flag;
    in.code = code;
    in.allowance = false;
    in.q1flag91 = o_.q1flag91;
    in.q1flag93 = o_.q1flag93;
    in.amount = inZig(period, false, QString(), code, flag, amount);
    in.rate = periods_[size_t(period)].rate;
    const Buckets b = bucketsOf(in);
    const QString type = dednCodes_.count(code) ? dednCodes_.at(code).type : QString();
    for (Sides* s : {&emp, &ppt, &company_}) {
        add(s->dedn.amounts[size_t(code)], b);
        ++s->dedn.used[size_t(code)];
        if (shortTime) {
            // Short time is shown as pay given up: on the allowance side (96 against the salary,
            // 116 against code 100) and taken off the deduction totals.
            const int acode = code == 96 ? 0 : 100;
            add(s->allow.amounts[size_t(acode)], b);
            ++s->allow.used[size_t(acode)];
            add(s->allow.amounts[kGross], b);
            if (acode >= 1 && acode != 100)
                add(s->allow.amounts[kTotals], b);
            subtract(s->dedn.amounts[kTotals], b);
        } else if (!is(type, "S")) {
            // A type "S" deduction keeps its own line and use count but stays out of this total,
            // so it does not lower net pay.
            add(s->dedn.amounts[kTotals], b);
        }
    }
}

// Writes one line holding an allowance on the left and a deduction on the right, which need not be
// related. A code of -1 means that the side is empty, and a side whose four buckets are zero is
// treated alike: its code, name and type are stored as null and its amounts as 0.
void YtdTotalsRun::writeTotalsLine(const QString& number, const QString& ppt, int seq, int acode, const Buckets& a,
                                   int dcode, const Buckets& d, long double depAmount)
{
    const bool hasA = acode >= 0 && nonZero(a);
    const bool hasD = dcode >= 0 && nonZero(d);
    // Type and currency mark are looked up for ordinary codes alone; the totals lines store them
    // blank, even if the company's table had a row under such a number.
    const CodeInfo ai = (hasA && acode <= kLastOrdinary && allowCodes_.count(acode)) ? allowCodes_.at(acode) : CodeInfo{};
    const CodeInfo di = (hasD && dcode <= kLastOrdinary && dednCodes_.count(dcode)) ? dednCodes_.at(dcode) : CodeInfo{};
    const QVariant none;
    auto amt = [&](bool has, long double v) { return has ? QVariant(double(v)) : QVariant(0.0); };
    try {
        db_.exec(QStringLiteral("insert into qvytdtotals (y10comp, y10number, y10seq, y10a1code, y10adesc, y10a1amt, "
                                "y10amt2, y10amt3, y10amt4, y10atype, y10anst, y10ppt, y10d1code, y10ddesc, y10d1amt, "
                                "y10amt5, y10amt6, y10amt7, y10dtype, y10dnst, y10d2amt, y10zperiods, y10uperiods) "
                                "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {o_.comp, number, seq, hasA ? QVariant(acode) : none, hasA ? QVariant(allowDesc(acode).left(20)) : none,
                  amt(hasA, a[0]), amt(hasA, a[1]), amt(hasA, a[2]), amt(hasA, a[3]),
                  hasA ? QVariant(ai.type.left(1)) : none, hasA ? QVariant(ai.usd.left(1)) : none, ppt,
                  hasD ? QVariant(dcode) : none, hasD ? QVariant(dednDesc(dcode).left(20)) : none, amt(hasD, d[0]),
                  amt(hasD, d[1]), amt(hasD, d[2]), amt(hasD, d[3]), hasD ? QVariant(di.type.left(1)) : none,
                  hasD ? QVariant(di.usd.left(1)) : none, depAmount != 0 ? QVariant(double(depAmount)) : none,
                  counts_.zwgOnly, counts_.mixed});
    } catch (const DbError& e) {
        // Rethrown with the employee and line number, because the message is what run() hands back
        // and the database text alone would not say whose line failed.
        fail(QStringLiteral("qvytdtotals Posting error - manno ") + number + QStringLiteral(" thiscode ")
             + QString::number(seq) + QLatin1Char(' ') + e.message());
    }
}

// Lists the employee's allowances and deductions separately, then sets them side by side by
// position. With 3 allowances and 5 deductions there are 5 lines, the last two with an empty
// allowance side. Codes whose buckets came to zero, for instance through a reversal, take no line.
void YtdTotalsRun::writeEmployeeLines(const QString& number, const QString& ppt, const Sides& emp)
{
    std::vector<int> allows, dedns;
    for (int c = 0; c <= kLastOrdinary; ++c)
        if (nonZero(emp.allow.amounts[size_t(c)]))
            allows.push_back(c);
    if (nonZero(emp.allow.amounts[kNonTax]))
        allows.push_back(kNonTax);
    for (int c = 1; c < kCodes; ++c) {
        if (c >= kBenefits && c <= kCredits && c != kMedDeps)
            continue;  // totals lines, written below
        if (nonZero(emp.dedn.amounts[size_t(c)]))
            dedns.push_back(c);
    }
    const size_t lines = std::max(allows.size(), dedns.size());
    // Line numbers from 101 up belong to the totals lines, so an employee with more than 100 code
    // lines stops the run before his lines could run into them.
    if (lines > size_t(kMaxCodeLines))
        fail(QStringLiteral("Employee ") + number + QStringLiteral(" has ") + QString::number(lines)
             + QStringLiteral(" code lines; a YTD totals list holds at most ") + QString::number(kMaxCodeLines));
    for (size_t i = 0; i < lines; ++i) {
        const int ac = i < allows.size() ? allows[i] : -1;
        const int dc = i < dedns.size() ? dedns[i] : -1;
        // The dependants' amount goes on the line of the code it was taken from. An empty
        // deduction side looks up -1, which the map does not hold, and so gets 0.
        writeTotalsLine(number, ppt, int(i) + 1, ac, ac >= 0 ? emp.allow.amounts[size_t(ac)] : Buckets{}, dc,
                        dc >= 0 ? emp.dedn.amounts[size_t(dc)] : Buckets{}, deps_.count(dc) ? deps_.at(dc) : 0);
    }
}

// Takes one employee from his stored rows to his written lines. The rows are read and checked
// first, then the periods are counted, because the counts go on his lines and the paid periods
// decide his credits. Booking follows, then medical expenses and his marks, and last the code
// lines, totals lines and spreadsheet line, which need the finished sums.
void YtdTotalsRun::stepEmployee(const QString& number, const QString& ppt, const QString& surname,
                                const QString& first)
{
    Sides emp;
    // Creates the pay point's entry at its first employee. Entries of a std::map do not move when
    // others are added, so the reference holds for the whole method.
    Sides& pptSides = pptTotals_[ppt];

    // His rows of the year, chosen by period range or by semester.
    std::vector<AllowRow> allows;
    // Each line at its value: a line stored by its quantity alone (overtime given by its hours)
    // keeps amount 0 and has the value pay generation gave it.
    QSqlQuery a = db_.exec(QStringLiteral("select y1period, y1seq, y1allow, %1, y1nstamt, y1sem from qvytdallow "
                                          "where y1comp = ? and y1number = ? and y1year = ? order by y1period, y1seq")
                               .arg(ytdAllowValue()),
                           {o_.comp, number, o_.year});
    while (a.next()) {
        AllowRow r{a.value(0).toInt(), a.value(1).toInt(), a.value(2).toInt(), (long double)a.value(3).toDouble(),
                   a.value(5).toString().trimmed()};
        // A row with no value in either amount is left out altogether; kept, it would make its
        // period count as paid and could earn a tax credit for it.
        if (r.amount == 0 && a.value(4).toDouble() == 0)
            continue;
        allows.push_back(r);
    }
    std::vector<DednRow> dedns;
    QSqlQuery d = db_.exec(QStringLiteral("select y2period, y2seq, y2dedn, y2amt, y2meddep, y2sem from qvytddedn "
                                          "where y2comp = ? and y2number = ? and y2year = ? order by y2period, y2seq"),
                           {o_.comp, number, o_.year});
    while (d.next())
        dedns.push_back({d.value(0).toInt(), d.value(1).toInt(), d.value(2).toInt(), (long double)d.value(3).toDouble(),
                         (long double)d.value(4).toDouble(), d.value(5).toString().trimmed()});

    // A row with a blank semester is given semester 1 (and kept so).
    for (auto& r : allows)
        if (r.sem.isEmpty()) {
            r.sem = QStringLiteral("1");
            db_.exec(QStringLiteral("update qvytdallow set y1sem = '1' where y1comp = ? and y1number = ? and y1year = ? "
                                    "and y1period = ? and y1seq = ?"),
                     {o_.comp, number, o_.year, r.period, r.seq});
        }
    for (auto& r : dedns)
        if (r.sem.isEmpty()) {
            r.sem = QStringLiteral("1");
            db_.exec(QStringLiteral("update qvytddedn set y2sem = '1' where y2comp = ? and y2number = ? and y2year = ? "
                                    "and y2period = ? and y2seq = ?"),
                     {o_.comp, number, o_.year, r.period, r.seq});
        }
    // Decides whether a row takes part. With a semester filter the period range is ignored and the
    // row's own semester decides, which is why blank semesters are filled in above. The bound
    // check comes first because what follows uses the period as an array index.
    auto chosen = [&](int period, const QString& sem) {
        if (period < 0 || period >= kYtdPeriods)
            return false;
        if (o_.semesterFilter)
            return sem == QString::number(o_.semester);
        return period >= o_.fromPeriod && period <= o_.toPeriod;
    };
    // Both checks cover all the rows read for the year, not just the chosen ones, and one bad code
    // stops the whole run. The codes index fixed arrays further down, so they must be settled
    // before a row is booked.
    for (const auto& r : allows)
        if (r.code < 0 || r.code > kLastOrdinary)
            fail(QStringLiteral("Employee ") + number + QStringLiteral(" has allowance code ") + QString::number(r.code)
                 + QStringLiteral(" in period ") + QString::number(r.period)
                 + QStringLiteral(", outside the allowance codes 0 to ") + QString::number(kLastOrdinary));
    for (const auto& r : dedns)
        if (r.code < 0 || r.code > kMaxCode)
            fail(QStringLiteral("Employee ") + number + QStringLiteral(" has deduction code ") + QString::number(r.code)
                 + QStringLiteral(" in period ") + QString::number(r.period)
                 + QStringLiteral(", outside the deduction codes 0 to ") + QString::number(kMaxCode));

    // His currency flags per row and his own US$ use per period.
    auto allowFlag = [&](const AllowRow& r) {
        const QString type = allowCodes_.count(r.code) ? allowCodes_.at(r.code).type : QString();
        const YtdPeriodInfo& p = periods_[size_t(r.period)];
        // Code 99 follows the letter of its period, and type "C" the code number or the period's
        // rate mark; neither looks at the control table.
        if (r.code == 99)
            return QString(is(p.letter, "A") ? "Y" : "N");
        if (is(type, "C"))
            return QString((r.code > 220 || is(p.usdlrate, "U")) ? "Y" : "N");
        const char m = allowMoney_[size_t(r.code)][size_t(r.period)];
        return m == 'X' || m == ' ' ? QString("N") : QString(QChar::fromLatin1(m));
    };
    usdPeriod_.fill(false);
    std::array<bool, kYtdPeriods> anyRow{};
    for (const auto& r : allows) {
        if (!chosen(r.period, r.sem))
            continue;
        anyRow[size_t(r.period)] = true;
        // The US$ salary (code 100) makes its period a US$ period as any US$ line does, whatever
        // mark the period's control row keeps for the code.
        if (is(allowFlag(r), "Y") || is(periods_[size_t(r.period)].letter, "A") || r.code == kUsdSalary)
            usdPeriod_[size_t(r.period)] = true;
    }
    int zwgPeriods = 0, usdPeriods = 0;
    for (int p = 0; p < kYtdPeriods; ++p) {
        if (!anyRow[size_t(p)])
            continue;
        // A period counts once, on one side. A single US$ row makes it a US$ period however many
        // local rows stand beside it.
        if (usdPeriod_[size_t(p)]) {
            ++usdPeriods;
        } else {
            ++zwgPeriods;
        }
    }
    counts_ = periodCounts(result_.viewMode, zwgPeriods, usdPeriods, o_.paysMonthly);
    // ytdCredits reads this, so it has to be set before the credits are worked out. It comes from
    // allowance rows alone: a period with nothing but deductions earns no credit.
    paidPeriod_ = anyRow;

    bool anyBooked = false;
    for (const auto& r : allows) {
        if (!chosen(r.period, r.sem))
            continue;
        addAllowance(r, allowFlag(r), emp, pptSides);
        anyBooked = true;
    }
    // Without this the dependants' amounts of the previous employee would be carried on to this
    // one's lines.
    deps_.clear();
    for (const auto& r : dedns) {
        if (!chosen(r.period, r.sem))
            continue;
        const char m = dednMoney_[size_t(r.code)][size_t(r.period)];
        const QString flag = (m == 'X' || m == ' ') ? QStringLiteral("N") : QString(QChar::fromLatin1(m));
        long double amount = r.amount;
        // Example: a deduction of 300 under code 93 with 120 for dependants is booked as 120 under
        // code 418 and 180 under code 93. The deduction total still grows by 300, as long as
        // neither code is of type "S".
        if ((r.code == 93 || r.code == 83) && r.meddep != 0) {
            amount -= r.meddep;
            deps_[r.code] += r.meddep;
            addDeduction(kMedDeps, r.period, r.meddep, flag, emp, pptSides);
        }
        // Short time that is not to be printed does not count as booked, so an employee with
        // nothing else gets no lines.
        if (amount != 0 && !((r.code == 96 || r.code == 116) && !o_.printShortTime))
            anyBooked = true;
        addDeduction(r.code, r.period, amount, flag, emp, pptSides);
    }

    // Medical expenses of the range, each by the currency mode of its own period.
    Buckets medExp{};
    QSqlQuery m = db_.exec(QStringLiteral("select m5period, m5amt, m5curr from qvmedexp where m5comp = ? and m5number = ? "
                                          "and m5year = ? and m5period >= ? and m5period <= ?"),
                           {o_.comp, number, o_.year, o_.fromPeriod, o_.toPeriod});
    while (m.next()) {
        const int p = m.value(0).toInt();
        if (p < 0 || p >= kYtdPeriods)
            continue;
        long double amount = m.value(1).toDouble();
        QString curr = m.value(2).toString().trimmed();
        if (curr.isEmpty())
            curr = QStringLiteral("R");
        const QString& letter = periods_[size_t(p)].letter;
        // Reduces the period's letter to three cases: "A" and "Z" for a period of one currency,
        // "U" for the rest. The amount's own currency is then set against it.
        const QString mode = is(letter, "A") ? QStringLiteral("A") : is(letter, "N") ? QStringLiteral("Z") : QStringLiteral("U");
        const long double rate = periods_[size_t(p)].rate;
        // A US$ expense in a ZWG-only period is restated in local money at that period's rate, so
        // that the first bucket holds one currency. The next step goes the other way: a local
        // expense of 2,700 at rate 27 in a mixed period is booked as 2,700 joint and 100
        // converted.
        if (is(curr, "N") && is(mode, "Z"))
            amount = b04nstamt(amount, rate);
        const long double converted = (is(curr, "R") && !is(mode, "Z")) ? b05frate(amount, rate) : amount;
        if (is(mode, "Z"))
            medExp[JustZwg] += amount;
        else if (is(mode, "A") && is(result_.viewMode, "A"))
            medExp[JustZwg] += converted;
        else if (is(curr, "R")) {
            medExp[JointZwg] += amount;
            medExp[ConvZwg] += converted;
        } else {
            medExp[JustUsd] += amount;
        }
    }

    // End-date note and the run mark of his pay-master row.
    QString note;
    const QString end = db_.scalar(QStringLiteral("select d3end from qvdates where d3comp = ? and d3number = ?"),
                                   {o_.comp, number})
                            .toString()
                            .trimmed();
    // The last four characters of the stored date are taken as its year. For tax year 2024 an end
    // date in 2023 or 2024 gives the note; one in 2025, or a text without a readable year, leaves
    // it blank, which also clears a note from an earlier run.
    if (end.size() >= 4) {
        bool okYear = false;
        const int endYear = end.right(4).toInt(&okYear);
        if (okYear && endYear > 1900 && endYear <= o_.year)
            note = QStringLiteral(" End Date ") + end;
    }
    // The row is addressed by the pay point stored in the pay master, which may differ from the
    // one in the employee's own record. Someone without such a row is not marked.
    if (auto pm = pmasterPpt_.find(number); pm != pmasterPpt_.end())
        db_.exec(QStringLiteral("update qvpmaster set p5field1 = ?, p5fmedaid = 'Y' where p5comp = ? and p5ppt = ? and "
                                "p5number = ?"),
                 {note, o_.comp, pm->second, number});
    // Stands before the early return below, so an employee without figures in the chosen periods
    // has his stored counts refreshed too.
    db_.exec(QStringLiteral("update qvmaster set m1zperiods = ?, m1uperiods = ? where m1comp = ? and m1number = ?"),
             {counts_.zwgOnly, counts_.mixed, o_.comp, number});

    // With nothing booked and no medical expenses he gets no lines, and no tax credits go into the
    // pay-point and company totals either.
    if (!anyBooked && !nonZero(medExp))
        return;
    ++result_.employeesWithRows;
    writeEmployeeLines(number, ppt, emp);

    // Net pay, the totals lines and the spreadsheet line.
    Buckets net = emp.allow.amounts[kGross];
    // Bucket by bucket, as the buckets hold different currencies. Local 1,000 less 300 and US$ 200
    // less 50 give a net of 700 and 150, with no set-off between them.
    subtract(net, emp.dedn.amounts[kTotals]);
    Buckets grossBen = emp.allow.amounts[kGross];
    add(grossBen, emp.allow.amounts[kBenefits]);
    Buckets netBen = net;
    add(netBen, emp.allow.amounts[kBenefits]);
    const Buckets credits = ytdCredits(number);
    // Adds just the figures worked out here. Gross, benefits and both totals reached the pay point
    // and the company while the rows were booked; adding them again would double them.
    for (Sides* s : {&pptSides, &company_}) {
        add(s->allow.amounts[kCredits], credits);
        add(s->dedn.amounts[kGross], net);
        add(s->allow.amounts[kGrossBen], grossBen);
        add(s->dedn.amounts[kGrossBen], netBen);
        add(s->dedn.amounts[kCredits], medExp);
    }
    const bool anyBenefit = nonZero(emp.allow.amounts[kBenefits]);
    writeTotalsLine(number, ppt, 102, kTotals, emp.allow.amounts[kTotals], kTotals, emp.dedn.amounts[kTotals], 0);
    writeTotalsLine(number, ppt, 103, kGross, emp.allow.amounts[kGross], kGross, net, 0);
    if (anyBenefit)
        writeTotalsLine(number, ppt, 101, kBenefits, emp.allow.amounts[kBenefits], -1, Buckets{}, 0);
    if (anyBenefit || o_.spreadsheet)
        writeTotalsLine(number, ppt, 104, kGrossBen, grossBen, kGrossBen, netBen, 0);
    if (nonZero(credits) || nonZero(medExp))
        writeTotalsLine(number, ppt, 105, kCredits, credits, kCredits, medExp, 0);

    if (!o_.spreadsheet)
        return;
    // The cells must follow the column order of ytdTotalsHeadings, including the blank ones.
    QStringList cells{number, ppt, surname, first};
    // Adds one cell in a single-currency view and four otherwise, as the heading groups do.
    auto four = [&](const Buckets& b) {
        if (single_) {
            cells << cellOf(b[0]);
            return;
        }
        for (int i = 0; i < 4; ++i)
            cells << cellOf(b[size_t(i)]);
    };
    four(emp.allow.amounts[0]);
    if (!single_)
        cells << QString();  // the US$ salary cell has no figure of its own
    four(emp.allow.amounts[kTotals]);
    four(emp.allow.amounts[kBenefits]);
    four(emp.allow.amounts[kGross]);
    four(grossBen);
    four(emp.dedn.amounts[100]);
    if (!single_) {
        // The "US$ PAYE" column takes the US$ bucket of deduction code 111; code 100 fills the
        // four columns before it.
        cells << cellOf(emp.dedn.amounts[111][JustUsd]);
    }
    four(emp.dedn.amounts[kTotals]);
    four(net);
    four(netBen);
    four(medExp);
    if (single_) {
        cells << cellOf(credits[0]);
    } else {
        cells << cellOf(credits[0]) << cellOf(credits[3]) << QString() << QString() << QString() << QString();
    }
    csv_ += csvLine(cells);
}

// Writes the sums gathered during the walk, one code at a time, under the totals employee number,
// first per pay point and then for the company. It has to follow the last employee, and codes with
// no figure on either side take no row.
void YtdTotalsRun::writePayPointTotals()
{
    auto writeFor = [&](const QString& ppt, const Sides& s) {
        for (int code = 0; code < kCodes; ++code) {
            const Buckets& a = s.allow.amounts[size_t(code)];
            const Buckets& d = s.dedn.amounts[size_t(code)];
            if (!nonZero(a) && !nonZero(d))
                continue;
            const QString adesc = allowDesc(code).left(12), ddesc = dednDesc(code).left(12);
            const QString atype = (code <= kLastOrdinary && allowCodes_.count(code)) ? allowCodes_.at(code).type.left(1) : QString();
            const QString dtype = (code <= kLastOrdinary && dednCodes_.count(code)) ? dednCodes_.at(code).type.left(1) : QString();
            try {
                // A single-currency view puts both sides of a code in one qvallp row. Otherwise
                // the allowance side goes to qvallp and the deduction side to qvdedp, each just
                // when it has a figure.
                if (single_) {
                    db_.exec(QStringLiteral("insert into qvallp (a3comp, a3ppt, a3number, a3allow, a3seq, a3desc, a3dedndesc, "
                                            "a3amt, a3amt2, a3amt3, a3amt4, a3aqty, a3qty, a3damt2, a3damt3, a3damt4, a3dqty, "
                                            "a3atype, a3dtype) values (?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                             {o_.comp, ppt, kTotalsEmployee, code, adesc, ddesc, double(a[0]), double(a[1]), double(a[2]),
                              double(a[3]), s.allow.used[size_t(code)], double(d[0]), double(d[1]), double(d[2]),
                              double(d[3]), s.dedn.used[size_t(code)], atype, dtype});
                } else {
                    if (nonZero(a))
                        db_.exec(QStringLiteral("insert into qvallp (a3comp, a3ppt, a3number, a3allow, a3seq, a3desc, "
                                                "a3amt, a3amt2, a3amt3, a3amt4, a3aqty, a3atype) "
                                                "values (?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?)"),
                                 {o_.comp, ppt, kTotalsEmployee, code, adesc, double(a[0]), double(a[1]), double(a[2]),
                                  double(a[3]), s.allow.used[size_t(code)], atype});
                }
            } catch (const DbError& e) {
                fail(QStringLiteral("Posting qvallptbl Error - Pay Point ") + ppt + QStringLiteral(" Employee Number ")
                     + kTotalsEmployee + QStringLiteral(" Allowance ") + QString::number(code) + QLatin1Char(' ')
                     + e.message());
            }
            if (!single_ && nonZero(d)) {
                try {
                    db_.exec(QStringLiteral("insert into qvdedp (d4comp, d4ppt, d4number, d4dedn, d4seq, d4desc, d4amt, "
                                            "d4damt2, d4damt3, d4damt4, d4dqty, d4dtype) values (?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?)"),
                             {o_.comp, ppt, kTotalsEmployee, code, ddesc, double(d[0]), double(d[1]), double(d[2]),
                              double(d[3]), s.dedn.used[size_t(code)], dtype});
                } catch (const DbError& e) {
                    fail(QStringLiteral("Posting qvdedptbl Error - pay point ") + ppt + QStringLiteral(" manno ")
                         + kTotalsEmployee + QStringLiteral(" allowcode ") + QString::number(code) + QLatin1Char(' ')
                         + e.message());
                }
            }
            // Looks at the company's figures alone, after their rows are written. An amount of
            // exactly 100,000,000 does not raise the mark; one above it does.
            if (ppt == kCompany)
                for (long double v : {a[0], a[1], a[2], a[3], d[0], d[1], d[2], d[3]})
                    if (v > 100000000.0L)
                        result_.wideAmounts = true;
        }
    };
    // Pay points without a walked employee have no entry and are passed over. The company's
    // figures were gathered on their own and cover the employees walked, so a run over a range of
    // employees gives the totals of that range.
    for (const QString& ppt : pptList_)
        if (auto it = pptTotals_.find(ppt); it != pptTotals_.end())
            writeFor(ppt, it->second);
    writeFor(kCompany, company_);
}

// Database and standard exceptions do not leave this method: they end up as the failure text, and
// ok is set just before the last return.
YtdTotalsResult YtdTotalsRun::run()
{
    // The totals are of one tax year: without one the last run's work rows stay and the
    // parameters keep their year.
    if (o_.year <= 0) {
        result_.failure = QStringLiteral("No tax year was chosen for the YTD totals; nothing was changed.");
        return result_;
    }
    try {
        RunTransaction tx(db_);
        // The order counts: the headings below need the view mode settled here, and the employees
        // need the code tables and control flags that follow.
        readPeriods();
        readCodes();
        readControlFlags();
        // Allowance codes above 220 are US$ codes from 2022 on, and in a year with lines above 240;
        // before that the boundary is 120.
        usdAllowFrom_ = (o_.year > 2021
                         || db_.scalar(QStringLiteral("select count(*) from qvytdallow where y1comp = ? and y1year = ? "
                                                      "and y1allow > 240"),
                                       {o_.comp, o_.year})
                                    .toInt()
                                > 0)
                            ? 220
                            : 120;
        if (o_.spreadsheet)
            csv_ = ytdTotalsHeadings(single_, result_.viewMode);

        // This company's work rows of the last run go, with its run marks.
        db_.exec(QStringLiteral("delete from qvytdtotals where y10comp = ?"), {o_.comp});
        db_.exec(QStringLiteral("delete from qvallp where a3comp = ?"), {o_.comp});
        db_.exec(QStringLiteral("delete from qvdedp where d4comp = ?"), {o_.comp});
        // Clears the company's run marks first; stepEmployee then sets "Y" for the employees it
        // walks, so afterwards the marks show who was in this run.
        db_.exec(QStringLiteral("update qvpmaster set p5fmedaid = 'N', p6print = 'N' where p5comp = ?"), {o_.comp});

        pmasterPpt_ = payMasterPayPoints(db_, o_.comp);
        QSqlQuery pq = db_.exec(QStringLiteral("select p1ppt from qvppt where p1comp = ? order by p1ppt"), {o_.comp});
        while (pq.next())
            pptList_.push_back(withoutTrailingBlanks(pq.value(0).toString()));   // pay points as stored: "  1"

        // "99999" holds the company's totals, no one's pay: it is neither walked nor counted.
        QString sql = QStringLiteral("select m1number, m1ppt, m1name, m1first from qvmaster where m1comp = ? and m1number <> '99999'");
        QVariantList binds{o_.comp};
        // An empty limit leaves that end open. Limits that are given include their own value, and
        // pay-point and employee ranges must both be met.
        if (!o_.fromPpt.isEmpty()) {
            sql += QStringLiteral(" and m1ppt >= ?");
            binds << o_.fromPpt;
        }
        if (!o_.toPpt.isEmpty()) {
            sql += QStringLiteral(" and m1ppt <= ?");
            binds << o_.toPpt;
        }
        if (!o_.fromEmployee.isEmpty()) {
            sql += QStringLiteral(" and m1number >= ?");
            binds << o_.fromEmployee;
        }
        if (!o_.toEmployee.isEmpty()) {
            sql += QStringLiteral(" and m1number <= ?");
            binds << o_.toEmployee;
        }
        sql += QStringLiteral(" order by m1ppt, m1number");
        struct Emp {
            QString number, ppt, surname, first;
        };
        std::vector<Emp> employees;
        // The list is read to its end before the walk begins, because stepEmployee updates rows of
        // qvmaster, the table this query reads.
        QSqlQuery eq = db_.exec(sql, binds);
        while (eq.next())
            employees.push_back({numberText(eq.value(0)), withoutTrailingBlanks(eq.value(1).toString()),
                                 eq.value(2).toString().trimmed(), eq.value(3).toString().trimmed().left(20)});
        for (const Emp& e : employees) {
            // The pay-point totals are written from this list, so an employee outside it would
            // count in the company's figures and in no pay point's. The run stops instead. Both
            // sides keep their leading blanks, so "1" does not match "  1".
            if (std::find(pptList_.begin(), pptList_.end(), e.ppt) == pptList_.end())
                fail(QStringLiteral("Employee ") + e.number + QStringLiteral(" is in pay point ") + e.ppt
                     + QStringLiteral(", which is not in the pay point list"));
            ++result_.employees;
            stepEmployee(e.number, e.ppt, e.surname, e.first);
            if (progress_)
                progress_->breathe();
        }
        writePayPointTotals();
        // Without a ready mark neither the mark nor the year parameter changes. With one, both
        // belong to the same transaction as the totals, so they are committed together with them.
        if (!o_.readyMark.isEmpty()) {
            db_.exec(QStringLiteral("update qvquest set q1flag52 = ? where q1comp = ? and q1seq = '0'"), {o_.readyMark, o_.comp});
            try {
                db_.exec(QStringLiteral("update qvparam set p7taxyear = ? where p7comp = ?"), {o_.year, o_.comp});
            } catch (const DbError& e) {
                fail(QStringLiteral("qvparam Posting Error Year ") + QString::number(o_.year) + QLatin1Char(' ') + e.message());
            }
        }
        tx.commit();
    } catch (const DbError& e) {
        result_.failure = e.message();
        return result_;
    } catch (const std::exception& e) {
        result_.failure = QString::fromLocal8Bit(e.what());
        return result_;
    }

    if (o_.spreadsheet) {
        // The totals are already committed here, so a file that cannot be written makes the result
        // a failure but leaves the new totals in the database. QSaveFile replaces an existing file
        // at commit(), so a failed write leaves the earlier one in place.
        QSaveFile f(o_.csvPath);
        if (!f.open(QIODevice::WriteOnly) || f.write(csv_) != csv_.size() || !f.commit()) {
            result_.failure = QStringLiteral("The file ") + o_.csvPath + QStringLiteral(" could not be written: ")
                              + f.errorString();
            return result_;
        }
    }
    result_.ok = true;
    return result_;
}

YtdTotalsResult runYtdTotals(Database& db, const YtdTotalsOptions& options, Progress* progress)
{
    return YtdTotalsRun(db, options, progress).run();
}

} // namespace qv::zimra
