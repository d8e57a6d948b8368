/*
 * Builds the TaRMS return: for each employee 24 categories, each with a US$ and a ZWG amount,
 * written as one CSV line. TarmsRun::text loads the periods and allowance codes first, because
 * every later step looks up modes and types in them, then walks the employees and gathers each
 * one's figures in an Amounts array. Given a record list, it stores the arrays there instead of
 * writing lines. runTarms passes the text on to deliverWorkbook, while runOriginalTarms posts the
 * records to the pay-master rows in one transaction and writes its own CSV after the commit.
 */
#include "returns/zimra/zimratarms.h"
#include "common/ytdvalues.h"
#include "returns/zimra/zimrafiles.h"
#include "returns/zimra/zimraperiods.h"
#include "returns/returntext.h"

#include "common/amounts.h"
#include "common/formatting.h"
#include "common/runtransaction.h"
#include "db/database.h"
#include "db/dberror.h"
#include "employees/employeenames.h"
#include "platform/progress.h"
#include "platform/spreadsheet.h"
#include "reports/engine/reportoutput.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlQuery>
#include <QVariant>
#include <array>
#include <map>

namespace qv::zimra {

namespace {

constexpr int kCategories = 24;
// Period numbers 0 to 200 have an entry; period() answers for any other number with a default one.
constexpr int kPeriods = 201;

// The headings of the 24 categories, as ZIMRA's template words them.
const char* const kHeadings[kCategories] = {
    "Current Salary, wages, fees, Commissions etc (regular earnings)",
    "Other Exemptions on Current Salary, wages, fees, Commissions etc (regular earnings)",
    "Current Overtime",
    "Current Bonus",
    "Current Irregular Commission",
    "Current Other Irregular earnings",
    "Current Severance pay, gratuity or similar benefit,  on  retrenchment (with exemption)",
    "Current Gratuity without exemption",
    "Current Housing Benefit",
    "Current Vehicle Benefit",
    "Current Education Benefit",
    "Current  Other Benefits",
    "Current Non-taxable earnings",
    "Current Pension Contributions",
    "Current NSSA Contributions",
    "Current Retirement Annuity Fund  Contributions",
    "Current NEC/Subscriptions",
    "Current Other Deductions",
    "Current Medical Aid Contributions",
    "Current Medical Expenses",
    "Current Blind persons credit",
    "Current Disabled persons credit",
    "Current Elderly person credit",
    "Cumulative Bonus (from last tax period",
};

// Category numbers (1-based as the return numbers them).
enum Category {
    // The values index Amounts directly and follow the order of kHeadings, so neither can be
    // renumbered alone.
    Regular = 1, Overtime = 3, Bonus = 4, Commission = 5, OtherIrregular = 6, Severance = 7, Gratuity = 8,
    Housing = 9, Vehicle = 10, Education = 11, OtherBenefits = 12, NonTaxable = 13, Pension = 14, Nssa = 15,
    NecSubs = 17, MedicalAid = 19, MedicalExpenses = 20, Blind = 21, Disabled = 22, Elderly = 23, CumulativeBonus = 24
};

// The sums stay unrounded while they are gathered; rounding to cents happens when an amount is
// tested, printed or stored.
struct Pair {
    long double usd = 0, zwg = 0;
};
using Amounts = std::array<Pair, kCategories + 1>;  // index 1..24

// The mode decides which column an amount goes to, while the letter is kept beside it because "U"
// stands for several letters that the allowance rules still tell apart from "A" and "N".
struct PeriodInfo {
    QString mode = QStringLiteral("U");  // "A", "Z" or "U"
    QString letter;                      // the period's usage letter
    QString usdlrate;
    double rate = 1.0;
};

// An allowance code's settings, trimmed, as classify() compares them.
struct AllowCode {
    QString type, benType, reg;
};

using returns::is;

// The line's "Currency": a company paying one currency gives its own; one paying both gives the
// currency of the line's amounts, "USD/ZWG" when it holds both (or none).
QString lineCurrency(const QString& companyMode, const Amounts& a)
{
    if (is(companyMode, "A"))
        return QStringLiteral("USD");
    if (is(companyMode, "N"))
        return QStringLiteral("ZWG");
    bool usd = false, zwg = false;
    for (int c = 1; c <= kCategories; ++c) {
        // Tested after rounding to cents, so that a remainder that prints as nothing does not name
        // a currency: 0.004 US$ with 50 ZWG gives "ZWG".
        usd = usd || b10cents(a[size_t(c)].usd) != 0;
        zwg = zwg || b10cents(a[size_t(c)].zwg) != 0;
    }
    // Equal flags mean both currencies or neither, and both cases share one text.
    return usd == zwg ? QStringLiteral("USD/ZWG") : usd ? QStringLiteral("USD") : QStringLiteral("ZWG");
}

// Reduces a usage letter to the three modes; a letter other than "A" or "N", an empty one
// included, gives "U".
QString modeOf(const QString& letter)
{
    if (is(letter, "A"))
        return QStringLiteral("A");
    if (is(letter, "N"))
        return QStringLiteral("Z");
    return QStringLiteral("U");
}

// Adds an amount by the mode rule: "A" the whole to US$, "Z" the whole to ZWG, "U" each part to
// its own column.
void addByMode(Pair& p, const QString& mode, long double whole, long double usdPart, long double zwgPart)
{
    if (is(mode, "A"))
        p.usd += whole;
    else if (is(mode, "Z"))
        p.zwg += whole;
    else {
        // The whole is ignored here. With whole 100 and parts 30 and 70, mode "A" adds US$ 100,
        // mode "Z" adds ZWG 100, and "U" adds US$ 30 and ZWG 70.
        p.usd += usdPart;
        p.zwg += zwgPart;
    }
}

QByteArray cell(const QString& text) { return csvCell(text); }

// Rounds before formatting, so the file and the stored records go through the same rounding to
// cents.
QString amountText(long double v) { return formatFloat(b10cents(v), QStringLiteral("##0.00")); }

using returns::dmy;

// One employee of the Original TaRMS Export, as stored in his pay-master row.
struct OriginalRecord {
    QString number, ppt, tin, id, name;
    // Unrounded, as gathered; runOriginalTarms rounds when it binds or prints them.
    Amounts a{};
};

// One run over the employees. It keeps references to the database and the options, so both must
// outlive it, and it throws on failure; the callers turn that into a TarmsResult.
class TarmsRun {
public:
    TarmsRun(Database& db, const TarmsOptions& o, Progress* p, std::vector<OriginalRecord>* originals = nullptr)
        : db_(db), o_(o), progress_(p), originals_(originals)
    {
    }
    QByteArray text(TarmsResult& result);

private:
    void readPeriods();
    void readCodes();
    const PeriodInfo& period(int p) const
    {
        // A period number outside the array gets mode "U", no letter and rate 1, so a stray row in
        // a table is still added without reading past the array.
        static const PeriodInfo none;
        return p >= 0 && p < kPeriods ? periods_[size_t(p)] : none;
    }
    void classify(Amounts& a, int code, const QString& mode, long double whole, long double usd, long double zwg,
                  bool currentEarnings);
    [[noreturn]] void fail(const QString& why) { throw DbError(why); }

    Database& db_;
    const TarmsOptions& o_;
    Progress* progress_;
    std::array<PeriodInfo, kPeriods> periods_{};
    std::map<int, AllowCode> allow_;
    std::vector<OriginalRecord>* originals_;  // the Original TaRMS Export: records instead of lines
};

void TarmsRun::readPeriods()
{
    // Asks for exactly kPeriods entries so that the loop below can index both containers alike.
    // Periods without a letter arrive with the company's mode already filled in.
    const std::vector<YearPeriod> year = readYearPeriods(db_, o_.comp, o_.year, o_.companyMode, kPeriods);
    for (int p = 0; p < kPeriods; ++p) {
        PeriodInfo& info = periods_[size_t(p)];
        info.letter = year[size_t(p)].letter;
        info.mode = modeOf(info.letter);
        info.usdlrate = year[size_t(p)].usdlrate;
        info.rate = year[size_t(p)].rate;
    }
}

void TarmsRun::readCodes()
{
    QSqlQuery a = db_.exec(QStringLiteral("select a1allow, a1type, a1bentype, a1reg from qvallow where a1comp = ?"), {o_.comp});
    while (a.next()) {
        AllowCode c{a.value(1).toString().trimmed(), a.value(2).toString().trimmed(), a.value(3).toString().trimmed()};
        // An unset benefit type reads as "S", which matches none of the housing, vehicle or
        // education tests, so a type "B" code then lands in OtherBenefits.
        if (c.benType.isEmpty())
            c.benType = QStringLiteral("S");
        allow_[a.value(0).toInt()] = c;
    }
}

// Puts one allowance into one category by the code's type, with the first matching test winning.
// Bonuses of the current earnings are added to CumulativeBonus as well.
void TarmsRun::classify(Amounts& a, int code, const QString& mode, long double whole, long double usd, long double zwg,
                        bool currentEarnings)
{
    // A code missing from the allowance table gets an empty type and flag, matches no test below
    // and so stays in OtherIrregular.
    const AllowCode c = allow_.count(code) ? allow_.at(code) : AllowCode{QString(), QStringLiteral("S"), QString()};
    int category = OtherIrregular;
    if (is(c.type, "X")) {
        category = Bonus;
        // The year's bonus rows are counted in category 24 from the year-to-date table; the
        // current period's earnings are not there yet.
        if (currentEarnings)
            addByMode(a[CumulativeBonus], mode, whole, usd, zwg);
    } else if (is(c.type, "S")) {
        category = Severance;
    } else if (is(c.type, "G") || is(c.type, "Q")) {
        category = Gratuity;
    } else if (is(c.type, "N")) {
        category = NonTaxable;
    } else if (is(c.type, "B")) {
        category = is(c.benType, "H") ? Housing : is(c.benType, "V") ? Vehicle : is(c.benType, "E") ? Education : OtherBenefits;
    } else if ((is(c.type, "O") || is(c.type, "F")) && is(c.reg, "N")) {
        // Types "O" and "F" count as overtime when their a1reg is "N"; with "Y" they fall through
        // to Regular, and with any other value they stay in OtherIrregular.
        category = Overtime;
    } else if (is(c.type, "M")) {
        category = Commission;
    } else if (is(c.reg, "Y")) {
        category = Regular;
    }
    addByMode(a[size_t(category)], mode, whole, usd, zwg);
}

QByteArray TarmsRun::text(TarmsResult& result)
{
    readPeriods();
    readCodes();
    // The month-to-date table serves a range that starts at the current period of a company paying
    // monthly; everything else reads the history. With current period 5, a range of 5 to 5 takes
    // this path and 3 to 5 does not.
    const bool currentPath = o_.paysMonthly && o_.fromPeriod == o_.currentPeriod;
    // Narrower than currentPath, since the range must also end at the current period. It decides
    // whether the rounding amounts are added to NonTaxable.
    const bool rangeIsCurrent = currentPath && o_.toPeriod == o_.currentPeriod;
    // FDS staff are those employed before the year's February (the screen's "started after 31st Jan").
    const QDate fdsStart(o_.year, 2, 1);

    // The left join keeps an employee who has no dates row; his birth and start then read as
    // empty.
    QString sql = QStringLiteral("select m.m1number, m.m1ppt, m.m1tinno, m.m1idno, m.m1first, m.m1name, m.m1blind, "
                                 "m.m1disabled, d.d3birth, d.d3start from qvmaster m left join qvdates d on "
                                 "d.d3comp = m.m1comp and d.d3number = m.m1number where m.m1comp = ?");
    // Each condition added below appends its value here at the same time, because the placeholders
    // are bound by position.
    QVariantList binds{o_.comp};
    if (currentPath)
        sql += QStringLiteral(" and exists (select 1 from qvmtd t where t.m3comp = m.m1comp and t.m3number = m.m1number)");
    // An empty bound leaves that side of the pay-point range open.
    if (!o_.fromPpt.isEmpty()) {
        sql += QStringLiteral(" and m.m1ppt >= ?");
        binds << o_.fromPpt;
    }
    if (!o_.toPpt.isEmpty()) {
        sql += QStringLiteral(" and m.m1ppt <= ?");
        binds << o_.toPpt;
    }
    sql += QStringLiteral(" order by m.m1number");
    struct Emp {
        QString number, ppt, tin, id, first, name, blind, disabled, birth, start;
    };
    // The employees are read in full before the walk, so this query is finished when the queries
    // for each employee begin.
    std::vector<Emp> emps;
    {
        QSqlQuery q = db_.exec(sql, binds);
        auto t = [&](int i) { return q.value(i).toString().trimmed(); };
        // The number goes through numberText rather than t(), since trimming its leading blanks
        // would keep the later lookups by number from finding his rows.
        while (q.next())
            emps.push_back({numberText(q.value(0)), t(1), t(2), t(3), t(4), t(5), t(6), t(7), t(8), t(9)});
    }

    // Made in a record run too, where the caller discards the returned text.
    QByteArray out = tarmsHeadingLine(o_.withIds, o_.checkVersion);
    for (const Emp& e : emps) {
        if (progress_)
            progress_->breathe();
        const QDate started = dmy(e.start);
        // A missing or unreadable start date counts as not late, which places the employee in the
        // FDS list.
        const bool startedLate = started.isValid() && started >= fdsStart;
        // Keeps FDS staff in an FDS run and the late starters otherwise. For 2025, a start on 31
        // January belongs to the FDS run and one on 1 February to the other.
        if (o_.fds == startedLate)
            continue;

        // Made anew for each employee, so no amount carries over to the next.
        Amounts a{};
        // Medical expenses, each by the mode of its own period.
        {
            QSqlQuery m = db_.exec(QStringLiteral("select m5period, m5amt, m5curr from qvmedexp where m5comp = ? and "
                                                  "m5number = ? and m5year = ? and m5period >= ? and m5period <= ?"),
                                   {o_.comp, e.number, o_.year, o_.fromPeriod, o_.toPeriod});
            while (m.next()) {
                const PeriodInfo& p = period(m.value(0).toInt());
                long double amount = m.value(1).toDouble();
                QString curr = m.value(2).toString().trimmed();
                // A record without a currency is treated as "R", which the tests below put in the
                // ZWG column, except where both the period and the view are "A".
                if (curr.isEmpty())
                    curr = QStringLiteral("R");
                // An "N" record in a ZWG-only period is converted at that period's rate first,
                // because the "Z" branch below adds the amount to the ZWG column as it then
                // stands.
                if (is(curr, "N") && is(p.mode, "Z"))
                    amount = b04nstamt(amount, p.rate);
                // Used by the first branch alone: an "R" record reaches the US$ column converted
                // when both the period's mode and the view mode are "A".
                const long double converted = (is(curr, "R") && !is(p.mode, "Z")) ? b05frate(amount, p.rate) : amount;
                Pair& x = a[MedicalExpenses];
                if (is(p.mode, "A") && is(o_.viewMode, "A"))
                    x.usd += converted;
                else if (is(p.mode, "Z"))
                    x.zwg += amount;
                else if (is(curr, "R"))
                    x.zwg += amount;  // a ZWG record keeps its own amount in the ZWG column
                else
                    x.usd += amount;
            }
        }

        // Period figures.
        bool anyPeriod = false;
        // Chooses the period whose mode and rate the tax credits use. The history loop moves it
        // on; the month-to-date path leaves it at the current period.
        int lastPeriod = o_.currentPeriod;
        // The period row's amounts by name: the statements below select exactly these columns
        // (prefixed "t1" in the history, "m3" in the month to date), in this order, then the US$
        // salary and the history's second pension term.
        static const QStringList kAmountColumns{
            QStringLiteral("netsal"),   QStringLiteral("shortdamt"), QStringLiteral("shortudamt"), QStringLiteral("pensione"),
            QStringLiteral("penue"),    QStringLiteral("nssae"),     QStringLiteral("usdnssae"),   QStringLiteral("nece"),
            QStringLiteral("usdnece"),  QStringLiteral("uunionb"),   QStringLiteral("zunionb"),    QStringLiteral("union"),
            QStringLiteral("usdunion"), QStringLiteral("medaide"),   QStringLiteral("nstmedaide"), QStringLiteral("roundall"),
            QStringLiteral("uroundall"), QStringLiteral("ussalary"), QStringLiteral("pension2e")};
        // Builds the select list from kAmountColumns, so that a name's place in that list is also
        // its column in the result. "pension2e" must stay last: leaving it out for the month to
        // date then shifts none of the other columns.
        auto columnList = [](const QString& prefix, const QString& usdSalary, bool pension2) {
            QStringList cols;
            for (const QString& c : kAmountColumns) {
                if (c == QLatin1String("ussalary"))
                    cols << usdSalary;
                else if (c != QLatin1String("pension2e") || pension2)
                    cols << prefix + c;
            }
            return cols.join(QStringLiteral(", "));
        };
        // Adds one period row to the employee's categories by that period's mode. Called once for
        // the month to date, or once for each history row, so the categories add up over the
        // range.
        auto periodAmounts = [&](const QString& mode, const QSqlQuery& q, bool current, long double pension2Extra,
                                 long double otherNec) {
            // Finds a value by its name's place in kAmountColumns; a name used here must be in
            // that list and in the statement that was run.
            auto f = [&](const char* name) {
                return (long double)q.value(int(kAmountColumns.indexOf(QLatin1String(name)))).toDouble();
            };
            const long double usdSalary = f("ussalary");
            // The local net salary less its short-time amount serves as both the whole and the ZWG
            // part; the US$ salary less its own counts in mode "U" alone.
            addByMode(a[Regular], mode, f("netsal") - f("shortdamt"), usdSalary - f("shortudamt"), f("netsal") - f("shortdamt"));
            // The second pension term comes from the caller for the month to date, whose select
            // leaves the column out, and from the row itself in the history.
            const long double pensionLocal = f("pensione") + (current ? pension2Extra : f("pension2e"));
            // In mode "A" the whole goes to US$, so the separate US$ pension has to be joined to
            // it first: 80 local and 20 US$ give US$ 100. In mode "U" they stay 80 ZWG and 20 US$.
            addByMode(a[Pension], mode, is(mode, "A") ? pensionLocal + f("penue") : pensionLocal, f("penue"), pensionLocal);
            addByMode(a[Nssa], mode, f("nssae"), f("usdnssae"), f("nssae"));
            Pair& nec = a[NecSubs];
            // Written out instead of using addByMode because the terms differ by mode: the whole
            // for "A" takes uunionb and usdunion, the whole for "Z" takes zunionb, and otherNec
            // goes to US$ in mode "U".
            if (is(mode, "A"))
                nec.usd += f("nece") + otherNec + f("uunionb") + f("union") + f("usdunion");
            else if (is(mode, "Z"))
                nec.zwg += f("nece") + otherNec + f("zunionb") + f("union");
            else {
                nec.usd += f("usdnece") + otherNec + f("uunionb") + f("usdunion");
                nec.zwg += f("nece") + f("zunionb") + f("union");
            }
            // Both medical aid amounts are joined in mode "A", as with the pension; otherwise
            // nstmedaide counts in the US$ part alone.
            addByMode(a[MedicalAid], mode, is(mode, "A") ? f("medaide") + f("nstmedaide") : f("medaide"), f("nstmedaide"),
                      f("medaide"));
            if (rangeIsCurrent)
                addByMode(a[NonTaxable], mode, f("roundall"), f("uroundall"), f("roundall"));
        };
        if (currentPath) {
            QSqlQuery q = db_.exec(QStringLiteral("select ") + columnList(QStringLiteral("m3"), QStringLiteral("m3nstsal"), false)
                                       + QStringLiteral(", m3othernec from qvmtd where m3comp = ? and m3number = ?"),
                                   {o_.comp, e.number});
            // One row is read. Without it the period amounts stay zero.
            if (q.next()) {
                // Passed on as pension2Extra, so it ends up in the Pension category; a missing
                // qvmoney row adds 0.
                const long double gratuity =
                    db_.scalar(QStringLiteral("select m2gratuity from qvmoney where m2comp = ? and m2number = ?"),
                               {o_.comp, e.number})
                        .toDouble();
                // The month-to-date select has one amount column fewer than the list, so
                // m3othernec stands at index 18 of the 19 names.
                periodAmounts(period(o_.currentPeriod).mode, q, true, gratuity,
                              q.value(int(kAmountColumns.size()) - 1).toDouble());
            }
            // The employee query has already required a month-to-date row on this path, so no
            // further test is made.
            anyPeriod = true;
        } else {
            QSqlQuery q = db_.exec(QStringLiteral("select ") + columnList(QStringLiteral("t1"), QStringLiteral("t1nstsalary"), true)
                                       + QStringLiteral(", t1period from qvtran where t1comp = ? and t1number = ? and "
                                                        "t1year = ? and t1period >= ? and t1period <= ? order by t1period"),
                                   {o_.comp, e.number, o_.year, o_.fromPeriod, o_.toPeriod});
            while (q.next()) {
                // Here all 19 amounts are selected and t1period follows at index 19. The rows come
                // in period order, which leaves the last one's number in lastPeriod.
                lastPeriod = q.value(int(kAmountColumns.size())).toInt();
                periodAmounts(period(lastPeriod).mode, q, false, 0, 0);
                anyPeriod = true;
            }
        }
        // No history row in the range means no line, even when medical expenses were found above.
        if (!anyPeriod)
            continue;

        // Tax credits by the mode of his last period, once.
        {
            const PeriodInfo& p = period(lastPeriod);
            const QDate birth = dmy(e.birth);
            // Compares years only, whatever the birthday: for 2025, birth in 1969 gives 56 and the
            // credit applies, while 1970 gives 55 and it does not.
            const bool elderly = birth.isValid() && o_.year - birth.year() > 55;
            const bool blind = is(e.blind, "Y"), disabled = is(e.disabled, "Y");
            const long double credit = 75;
            for (const auto& [applies, category] : {std::pair{elderly, Elderly}, std::pair{blind, Blind},
                                                    std::pair{disabled, Disabled}}) {
                if (!applies)
                    continue;
                // Assigned, not added, so a range of several periods still carries each credit
                // once. A ZWG-only period gets the 75 converted at its rate; modes "A" and "U"
                // both keep it in US$.
                if (is(p.mode, "Z"))
                    a[size_t(category)].zwg = b04nstamt(credit, p.rate);
                else
                    a[size_t(category)].usd = credit;
            }
        }

        // Allowances, each by the mode of its own period.
        if (currentPath && o_.payGenerated) {
            // Taken from the current earnings when the pay has been generated. Otherwise even the
            // current period's allowances come from the year-to-date table in the other branch.
            const QString mode = period(o_.currentPeriod).mode;
            QSqlQuery q = db_.exec(QStringLiteral("select e2allow, e2amt, e2ntsamt, e2rtgsamt from qvearn where e2comp = ? and "
                                                  "e2number = ?"),
                                   {o_.comp, e.number});
            while (q.next()) {
                const int code = q.value(0).toInt();
                const long double whole = q.value(1).toDouble(), usd = q.value(2).toDouble(), zwg = q.value(3).toDouble();
                // Code 20 goes straight to Regular whatever its type in the allowance table; the
                // others are sorted by classify().
                if (code == 20)
                    addByMode(a[Regular], mode, whole, usd, zwg);
                else
                    classify(a, code, mode, whole, usd, zwg, true);
            }
        } else {
            // Each line's value: a line stored by its quantity alone (overtime hours) has amount 0.
            QSqlQuery q = db_.exec(QStringLiteral("select y1period, y1allow, %1, y1money from qvytdallow where y1comp = ? and "
                                                  "y1number = ? and y1year = ? and y1period >= ? and y1period <= ?")
                                       .arg(ytdAllowValue()),
                                   {o_.comp, e.number, o_.year, o_.fromPeriod, o_.toPeriod});
            while (q.next()) {
                const int code = q.value(1).toInt();
                // Code 100 and codes of 0 or less are not counted as allowances.
                if (code <= 0 || code == 100)
                    continue;
                const PeriodInfo& p = period(q.value(0).toInt());
                const long double amount = q.value(2).toDouble();
                const QString money = q.value(3).toString().trimmed();
                const QString type = allow_.count(code) ? allow_.at(code).type : QString();
                // The first test that matches decides, and a line that matches none stays US$.
                // Code 50 of no special type, in a period of both currencies, is US$ when its
                // money mark is "Y" or empty and ZWG when it is "N" or "B".
                bool usd = true;
                if (code > 220)
                    usd = true;
                else if (is(type, "C") || is(type, "L"))
                    usd = is(p.usdlrate, "U");
                else if (is(p.letter, "A") || is(money, "Y"))
                    usd = true;
                else if (is(p.letter, "N") || is(money, "N"))
                    usd = false;
                else if (is(money, "B"))
                    usd = false;
                // The split matters in mode "U" alone: in a one-currency period addByMode takes
                // the whole amount and ignores the parts.
                const long double usdPart = usd ? amount : 0, zwgPart = usd ? 0 : amount;
                if (code == 20 || code == 240)
                    addByMode(a[Regular], p.mode, amount, usdPart, zwgPart);
                else
                    classify(a, code, p.mode, amount, usdPart, zwgPart, false);
            }
        }

        // The year's bonus rows, each once.
        {
            // Reads the whole year rather than the chosen range, as the category is cumulative.
            // This is why classify() is told not to add the year-to-date bonuses a second time.
            QSqlQuery q = db_.exec(QStringLiteral("select y1period, y1allow, %1, y1money from qvytdallow where y1comp = ? and "
                                                  "y1number = ? and y1year = ? and y1allow > 0")
                                       .arg(ytdAllowValue()),
                                   {o_.comp, e.number, o_.year});
            while (q.next()) {
                const int code = q.value(1).toInt();
                // Skips every code that is not a known bonus, so the other allowances of the year
                // add nothing here.
                if (!allow_.count(code) || !is(allow_.at(code).type, "X"))
                    continue;
                const long double amount = q.value(2).toDouble();
                // Decided by the line's own mark or the period's letter, without addByMode: a
                // bonus of 100 marked "Y" counts as US$ even in a period lettered "N".
                if (is(q.value(3).toString().trimmed(), "Y") || is(period(q.value(0).toInt()).letter, "A"))
                    a[CumulativeBonus].usd += amount;
                else
                    a[CumulativeBonus].zwg += amount;
            }
        }

        // His line.
        QString first = e.first;
        first.remove(QLatin1Char('.'));
        // An employee without a first name gets his name alone, with no leading blank. "J.P." and
        // "Moyo" join as "JP Moyo" before a79capname.
        QString full = first.isEmpty() ? e.name : first + QLatin1Char(' ') + e.name;
        full.replace(QLatin1Char(','), QLatin1Char(' '));
        QString name;
        a79capname(full, name, 30);
        // A record run ends here for each employee, before any cell is made; runOriginalTarms does
        // its own character check on these texts.
        if (originals_) {
            originals_->push_back({e.number, e.ppt, e.tin, e.id, name, a});
            ++result.lines;
            continue;
        }
        // The cells must keep the order and the optional columns of tarmsHeadingLine, or the
        // figures move under the wrong headings.
        QList<QByteArray> cells{cell(e.tin)};
        if (o_.withIds)
            cells << cell(e.id);
        cells << cell(name) << cell(lineCurrency(o_.companyMode, a));
        if (o_.checkVersion)
            cells << cell(e.number) << cell(e.ppt);
        for (int c = 1; c <= kCategories; ++c)
            cells << amountText(a[size_t(c)].usd).toLatin1() << amountText(a[size_t(c)].zwg).toLatin1();
        // A "?" that appears only after conversion marks a character missing from the code page.
        // The run then stops with the employee's number instead of writing a changed name.
        for (const QString& t : {e.tin, e.id, name})
            if (rep::toCp1252(t).contains('?') && !t.contains(QLatin1Char('?')))
                fail(QStringLiteral("Employee ") + e.number + QStringLiteral(": \"") + t
                     + QStringLiteral("\" holds a character that the file cannot carry"));
        out += cells.join(',') + "\r\n";
        ++result.lines;
    }
    return out;
}

} // namespace

// Must agree with the cells that text() writes for the same two flags.
QByteArray tarmsHeadingLine(bool withIds, bool checkVersion)
{
    QList<QByteArray> cells{"TIN"};
    if (withIds)
        cells << "ID/Passport Number";
    cells << "Employee Name" << "Currency";
    if (checkVersion)
        cells << "Employee No" << "Ppt No";
    // Each heading is followed by an empty cell, because a category takes two columns, US$ and
    // then ZWG.
    for (const char* h : kHeadings)
        cells << cell(QString::fromLatin1(h)) << QByteArray();
    return cells.join(',') + "\r\n";
}

// For company "ABC", all pay points, periods 1 to 3 of 2025, both currencies, without IDs and for
// FDS staff, the name is "ABC TaRMS 2025 Per 1-3 ZWG & US$ No IDs FDS.csv".
QString tarmsFileName(const QString& companyCode, const QString& fromPpt, const QString& toPpt, bool wholePptRange,
                      int year, int fromPeriod, int toPeriod, bool twoCurrencies, bool withIds, bool fds,
                      bool checkVersion, bool original)
{
    QString name = companyCode.trimmed() + QStringLiteral(" TaRMS");
    if (!wholePptRange) {
        QString from = fromPpt, to = toPpt;
        from.remove(QLatin1Char(' '));
        to.remove(QLatin1Char(' '));
        // Compared after the blanks are removed, so bounds that differ in padding alone give the
        // single form, "Ppt 5" rather than "Ppts 5 to 5".
        name += from == to ? QStringLiteral(" Ppt ") + from : QStringLiteral(" Ppts ") + from + QStringLiteral(" to ") + to;
    }
    name += QLatin1Char(' ') + QString::number(year) + QStringLiteral(" Per ") + QString::number(fromPeriod);
    if (toPeriod != fromPeriod)
        name += QLatin1Char('-') + QString::number(toPeriod);
    if (twoCurrencies)
        name += QStringLiteral(" ZWG & US$");
    if (original)
        name += withIds ? QStringLiteral(" with IDNos") : QStringLiteral(" No IDNos");
    else
        name += withIds ? QStringLiteral(" with IDs") : QStringLiteral(" No IDs");
    name += fds ? QStringLiteral(" FDS") : QStringLiteral(" Non-FDS");
    if (checkVersion)
        name += QStringLiteral(" EmpNo");
    // A company code or pay point may bring in these characters, which would act as folder or
    // drive separators in a path.
    for (const QChar c : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':')})
        name.remove(c);
    return name + QStringLiteral(".csv");
}

// Standard exceptions end here: the caller gets ok false with the cause in failure, and never part
// of a text.
TarmsResult tarmsText(Database& db, const TarmsOptions& options, QByteArray& text, Progress* progress)
{
    TarmsResult r;
    try {
        text = TarmsRun(db, options, progress).text(r);
        r.ok = true;
    } catch (const std::exception& e) {
        r.failure = failureCause(e);
        // A DbError's own message replaces the general cause, which keeps the employee named by
        // fail().
        if (const auto* d = dynamic_cast<const DbError*>(&e))
            r.failure = d->message();
        text.clear();
    }
    return r;
}

namespace {

// The Original TaRMS Export's record: the fields of the pay-master row and the category pair
// (1-based category, false US$ / true ZWG) each holds, in the order of the layout's columns.
struct OriginalField {
    const char* field;
    int category;
    bool zwg;
};
// The one source of the column order: the update statement, its bound values, the headings and the
// file's cells all loop over it. The p5amt numbers break off from category 20's ZWG to category
// 22's US$, where four p6 fields step in, so a field name cannot be worked out from its category.
const OriginalField kOriginalFields[] = {
    {"p5amt1", 1, false},    {"p5amt2", 1, true},     {"p5amt3", 3, false},    {"p5amt4", 3, true},
    {"p5amt5", 4, false},    {"p5amt6", 4, true},     {"p5amt7", 5, false},    {"p5amt8", 5, true},
    {"p5amt9", 6, false},    {"p5amt10", 6, true},    {"p5amt11", 7, false},   {"p5amt12", 7, true},
    {"p5amt13", 8, false},   {"p5amt14", 8, true},    {"p5amt15", 9, false},   {"p5amt16", 9, true},
    {"p5amt17", 10, false},  {"p5amt18", 10, true},   {"p5amt19", 11, false},  {"p5amt20", 11, true},
    {"p5amt21", 12, false},  {"p5amt22", 12, true},   {"p5amt23", 13, false},  {"p5amt24", 13, true},
    {"p5amt25", 14, false},  {"p5amt26", 14, true},   {"p5amt27", 15, false},  {"p5amt28", 15, true},
    {"p5amt29", 17, false},  {"p5amt30", 17, true},   {"p5amt31", 18, false},  {"p5amt32", 18, true},
    {"p5amt33", 19, false},  {"p5amt34", 19, true},   {"p5amt35", 20, false},  {"p6btotal1", 20, true},
    {"p6btotal2", 21, false}, {"p6total1", 21, true}, {"p6total2", 22, false}, {"p5amt36", 22, true},
    {"p5amt37", 23, false},  {"p5amt38", 23, true},   {"p5amt39", 24, false},  {"p5amt40", 24, true},
};

long double originalValue(const OriginalRecord& r, const OriginalField& f)
{
    // The regular earnings' two parts are stored together in p5amt1 and p5amt2 alike.
    if (f.category == 1)
        return r.a[1].usd + r.a[1].zwg;
    return f.zwg ? r.a[size_t(f.category)].zwg : r.a[size_t(f.category)].usd;
}

// Quotes every cell, the amounts included, and converts the text to the Windows code page.
QByteArray quotedRow(const QStringList& cells)
{
    QByteArray out;
    for (int i = 0; i < cells.size(); ++i) {
        if (i)
            out += ',';
        out += '"' + rep::toCp1252(cells[i]) + '"';
    }
    return out + "\r\n";
}

} // namespace

// Two rows: a title row with the company's name, then the headings. The six fixed headings match
// the cells that runOriginalTarms puts before the amounts.
QByteArray originalTarmsHeadingLines(const QString& companyName)
{
    QStringList heads{QStringLiteral("Ppt"), QStringLiteral("Emp No"), QStringLiteral("Tin No"), QStringLiteral("ID No"),
                      QStringLiteral("Name"), QStringLiteral("Appt")};
    for (const OriginalField& f : kOriginalFields)
        heads << QString::number(f.category) + (f.zwg ? QStringLiteral(" ZWG") : QStringLiteral(" US$"));
    return quotedRow({QStringLiteral("Toskane"), QStringLiteral("Tarms export"), companyName}) + quotedRow(heads);
}

// Gathers the records, posts them and builds the file's text, all before the commit. A record that
// cannot be posted or written to the file ends the run with no new file.
TarmsResult runOriginalTarms(Database& db, const TarmsOptions& options, Progress* progress)
{
    TarmsResult r;
    std::vector<OriginalRecord> records;
    QByteArray out;
    try {
        // Opened before the figures are read, so the reading and the posting belong to the same
        // transaction.
        RunTransaction tx(db);
        (void)TarmsRun(db, options, progress, &records).text(r);
        // This company's run marks are cleared; each listed employee's row holds his record.
        db.exec(QStringLiteral("update qvpmaster set p5fmedaid = 'N' where p5comp = ?"), {options.comp});
        // The values are bound by position: name, TIN and ID first, then the amounts in table
        // order, then the three key values.
        QString sets = QStringLiteral("p5fmedaid = 'Y', p5fullname = ?, p5tinno = ?, p5idno = ?");
        for (const OriginalField& f : kOriginalFields)
            sets += QStringLiteral(", ") + QString::fromLatin1(f.field) + QStringLiteral(" = ?");
        const QString companyName =
            db.scalar(QStringLiteral("select c2name from qvcompany where c2comp = ?"), {options.comp}).toString().trimmed();
        out = originalTarmsHeadingLines(companyName);
        // Read once before the loop; an employee without an entry is one whose row has to be
        // inserted.
        const std::map<QString, QString> pmasterPpt = payMasterPayPoints(db, options.comp);
        for (const OriginalRecord& rec : records) {
            // The name is cut to 40 characters for the row; the file's cell below carries it
            // uncut.
            QVariantList binds{rec.name.left(40), rec.tin, rec.id};
            for (const OriginalField& f : kOriginalFields)
                binds << double(b10cents(originalValue(rec, f)));
            // His pay-master row by its whole key (made when he has none).
            QString ppt = rec.ppt;
            // An existing row is addressed by the pay point it is stored under, which may differ
            // from the employee's present one. The present one is used as the key of a new row.
            const auto pm = pmasterPpt.find(rec.number);
            if (pm != pmasterPpt.end())
                ppt = pm->second;
            const QVariantList where{options.comp, ppt, rec.number};
            try {
                // A new row is inserted with its key alone and then takes the same update as an
                // existing one.
                if (pm == pmasterPpt.end())
                    db.exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number) values (?, ?, ?)"), where);
                db.exec(QStringLiteral("update qvpmaster set ") + sets
                            + QStringLiteral(" where p5comp = ? and p5ppt = ? and p5number = ?"),
                        binds + where);
            } catch (const DbError& e) {
                // Thrown again with the employee's number in front, since the database's message
                // alone would not tell whose row failed.
                throw DbError(QStringLiteral("TaRMS File Posting error Employee Number ") + rec.number + QLatin1Char(' ')
                              + e.message());
            }
            // This run does not set the value, so it is read back from the row for the file.
            const QString appt = db.scalar(QStringLiteral("select p5appt from qvpmaster where p5comp = ? and p5ppt = ? and "
                                                          "p5number = ?"),
                                           where)
                                     .toString()
                                     .trimmed();
            QStringList cells{rec.ppt, rec.number, rec.tin, rec.id, rec.name, appt};
            for (const OriginalField& f : kOriginalFields)
                cells << amountText(originalValue(rec, f));
            // Thrown before the commit, so a name the file cannot hold stops the posting as well.
            for (const QString& t : {rec.tin, rec.id, rec.name})
                if (!fitsCp1252(t))
                    throw DbError(QStringLiteral("Employee ") + rec.number + QStringLiteral(": \"") + t
                                  + QStringLiteral("\" holds a character that the file cannot carry"));
            out += quotedRow(cells);
        }
        tx.commit();
    } catch (const DbError& e) {
        r.failure = e.message();
        // The count was raised while the records were gathered; it is reset because none of them
        // was posted.
        r.lines = 0;
        return r;
    } catch (const std::exception& e) {
        r.failure = failureCause(e);
        r.lines = 0;
        return r;
    }
    // QSaveFile replaces the target at its commit, so a failed write leaves an earlier file of
    // that name as it was. The rows are already posted by then, and the line count is kept.
    QSaveFile f(options.csvPath);
    if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size() || !f.commit()) {
        r.failure = QStringLiteral("Could not write ") + options.csvPath + QStringLiteral(": ") + f.errorString();
        return r;
    }
    r.workbook = options.csvPath;
    r.ok = true;
    return r;
}

// Makes the text first and delivers it only when that succeeded, so a failed run touches no file.
TarmsResult runTarms(Database& db, const TarmsOptions& options, Progress* progress)
{
    QByteArray text;
    TarmsResult r = tarmsText(db, options, text, progress);
    if (!r.ok)
        return r;
    // The check version passes no template path, as its lines carry the employee number and pay
    // point columns as well. An empty return value means success.
    r.failure = deliverWorkbook(text, options.csvPath, options.checkVersion ? QString() : options.templatePath, &r.workbook,
                                &r.notice);
    r.ok = r.failure.isEmpty();
    return r;
}

} // namespace qv::zimra
