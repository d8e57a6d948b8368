// The PAYE listings over a company the take-on run made and paid with the program's own steps, in
// each currency mode: periods 1 and 2 generated and updated, period 3 generated, beside a copy of
// the company under another code (the same employee numbers, pay points and codes). Report 1 of
// the current period and of periods 1-2, report 20 over periods 1-2, and reports 31 and 33 over the last three periods, as
// spreadsheets: every employee's line holds his stored figures (QVMTD, his history summed), the
// company totals are the sums of the lines and, for the current period, the company-total row of
// QVCOTOTS; nothing of the other company.
#include "common/startup.h"
#include "periods/payupdate.h"
#include "periods/periodstart.h"
#include "reports/common/commonrun.h"
#include "reports/pdftext.h"
#include "reports/engine/reportheads.h"
#include "support/payruncompany.h"

#include "common/sharedvars.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cmath>
#include <map>

using namespace qv;

namespace {

using Lines = std::map<QString, QStringList>;   // employee number -> the cells of his line

// The test parameter is the currency mode. SetUp pays the company through three periods and copies
// it, sheet() runs one listing and reads it back into cells by employee, and the tests compare
// those cells with the figures queried from the tables.
class PayeListingModes : public qvtest::PayRunCompany<::testing::TestWithParam<const char*>> {
protected:
    QString mode;
    QTemporaryDir out;

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        mode = QString::fromLatin1(GetParam());
        // The mode goes into the company's parameters and into the period rows that exist by now.
        // Periods started later get it from startNext.
        exec(QStringLiteral("update qvparam set p7flag122 = ? where p7comp = 'ABC'"), {mode});
        exec(QStringLiteral("update qvcodates set c3usenostra = ? where c3comp = 'ABC'"), {mode});
        const bool two = mode == QLatin1String("E") || mode == QLatin1String("C");
        if (two) {
            // The US$ salaries too, and the US$ nets rounded up to the whole dollar (report 20).
            exec(QStringLiteral("update qvquest set q1flag25 = 'Y', q1uroundamt = 1, q1flag43 = 'Y'"));
            exec(QStringLiteral("update qvparam set p7flag68 = 'B' where p7comp = 'ABC'"));
        }
        if (mode == QLatin1String("C"))
            exec(QStringLiteral("update qvparam set p7nstamt = 40 where p7comp = 'ABC'"));
        // Four salaries far apart, two of them with a US$ part and two without, so the lines
        // differ from each other and a figure put on the wrong employee shows.
        const std::tuple<const char*, double, double> staff[] = {{"00001", 30000, 400}, {"00002", 20000, 0}, {"00003", 6000, 150}, {"00004", 900, 0}};
        for (const auto& [number, zwg, usd] : staff) {
            createEmployee(QString::fromLatin1(number), ppt);
            // Mode A pays in one currency, so the local salary is converted at 25, rounded to
            // cents and joined with the US$ part: 30000 / 25 + 400 = 1600 for 00001 and 6000 / 25
            // + 150 = 390 for 00003. The rate is the cross rate that startNext sets.
            const double local = mode == QLatin1String("A") ? std::round(zwg / 25 * 100) / 100 + usd : zwg;
            // A separate US$ salary is passed in mode E alone; in N and C the dollar figure of the
            // table above goes unused. The pay method 'C' makes them cash staff, whose rounded
            // nets the report 20 test relies on.
            setSalary(QString::fromLatin1(number), local, mode == QLatin1String("E") ? usd : 0, QStringLiteral("m1pmethod = 'C'"));
        }
        // A housing allowance for two of them.
        addEarning(QStringLiteral("00001"), 1, 14, mode == QLatin1String("A") ? 100 : 2500, 0, QStringLiteral("N"));
        // The mode A amounts are the others divided by 25: 2500 becomes 100 and 1000 becomes 40.
        // Employees 00002 and 00004 get no code 14, and the allowance test counts on 00002 being
        // absent.
        addEarning(QStringLiteral("00003"), 1, 14, mode == QLatin1String("A") ? 40 : 1000, 0, QStringLiteral("N"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup()) << dialogs->texts().join('|').toStdString();
        // Periods 1 and 2 are generated, updated and followed by the start of the next one. Period
        // 3 is generated and left there, so its figures stand in the month-to-date records while
        // those of 1 and 2 are in the history.
        for (int p = 1; p <= 3; ++p) {
            ASSERT_EQ(startRun(), PayGenOutcome::Finished) << p << " " << dialogs->texts().join('\n').toStdString();
            dm().ibquorin.commit();
            if (p == 3)
                break;
            update::resetPayUpdate();
            // Emptied so that a failure message shows the texts of this update and not those of
            // the generation before it.
            dialogs->clear();
            ASSERT_EQ(update::startPayUpdate(), update::PayUpdateOutcome::Finished) << p << " " << dialogs->texts().join('\n').toStdString();
            dm().ibquorin.commit();
            ASSERT_TRUE(a003startup());
            startNext(p + 1);
            // The assertions in startNext return from startNext only, so without this check the
            // loop would go on to pay a period that was never started.
            if (HasFatalFailure())
                return;
        }
        // Copied last, so that the second company holds the same history and the same generated
        // period 3. A copy made earlier would have less to stray into the reports.
        copyCompany();
        ASSERT_TRUE(a003startup());
        // Confirms that the copy left the first company as the current one, in period 3 with two
        // updates behind it. The period ranges used in the tests depend on this.
        ASSERT_EQ(ctx().c2period, 3);
        ASSERT_EQ(ctx().yearupdates, 2);
    }

    // The start of period `p` of 2025 as the pay calendar makes it: the month's last Friday as pay
    // day, the month's end, the cross rate 25, the company's currency mode.
    void startNext(int p)
    {
        // The new period begins as a copy of the one before, so whatever is not set below carries
        // over. Without a record for p - 1 there is nothing to start from.
        std::optional<PeriodRecord> last = readperiodrecord(QStringLiteral("ABC"), 2025, p - 1);
        ASSERT_TRUE(last.has_value());
        StartValues v;
        v.period = *last;
        v.period.period = p;
        // Goes to the first of the next month and back one day, which suits months of any length:
        // for p = 2 that is 1 March less a day, 28/02/2025.
        const QDate end = QDate(2025, p, 1).addMonths(1).addDays(-1);
        v.period.payDay = QDate(2025, p, 25).toString(QStringLiteral("dd/MM/yyyy"));
        v.period.endDay = end.toString(QStringLiteral("dd/MM/yyyy"));
        v.period.crossRate = 25;
        v.period.currencyMode = mode;
        v.period.lastPayRun = QStringLiteral("N");
        v.month = p;
        // Still the end of period p - 1, because v.period is a copy and setting its endDay did not
        // touch last.
        v.lastEndDay = last->endDay;
        v.salaryCurrency = ctx().c2usebase;
        ASSERT_EQ(startperiod(v), StartOutcome::Started) << p << " " << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        // Run again so that the context moves on to the period just started before the loop
        // generates its pay.
        ASSERT_TRUE(a003startup());
    }

    // Every row of the company's tables under the code "XYZ", the same employees, pay points,
    // codes and figures: a report that strays into it shows twice the lines or twice the totals.
    void copyCompany()
    {
        // The names are in capitals because Firebird keeps unquoted names that way in its system
        // tables, and the column query compares them as text. A lower-case name would find no
        // columns.
        for (const char* table : {"QVPPT", "QVMASTER", "QVPMASTER", "QVMTD", "QVTRAN", "QVYTDDEDN", "QVYTDALLOW", "QVCOTOTS", "QVEARN",
                                  "QVCODATES", "QVCONTROL", "QVDATES", "QVALLOW"}) {
            QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select trim(rdb$field_name) from rdb$relation_fields where rdb$relation_name = ? "
                                                            "order by rdb$field_position"),
                                             {QString::fromLatin1(table)});
            QStringList cols, values;
            while (q.next()) {
                const QString col = q.value(0).toString();
                cols << col;
                // Just the first column can be replaced, since values is empty for that one alone.
                // A table added to the list must therefore have its company code as first column;
                // the remaining columns are selected as they are.
                values << (col.endsWith(QLatin1String("COMP")) && values.isEmpty() ? QStringLiteral("'XYZ'") : col);
            }
            ASSERT_FALSE(cols.isEmpty()) << table;
            // For QVTRAN this reads: insert into QVTRAN (T1COMP, ...) select 'XYZ', ... from
            // QVTRAN where T1COMP = 'ABC'. The first column serves both as the replaced value and
            // as the filter.
            exec(QStringLiteral("insert into %1 (%2) select %3 from %1 where %4 = 'ABC'")
                     .arg(QLatin1String(table), cols.join(QLatin1Char(',')), values.join(QLatin1Char(',')), cols.first()));
        }
        dm().ibquorin.commit();
        // Checks the history and the month-to-date records, the two tables that most of the
        // expected PAYE figures come from, for equal row counts under both codes.
        for (const auto& [table, prefix] : {std::pair{"qvtran", "t1"}, std::pair{"qvmtd", "m3"}})
            ASSERT_EQ(num(QStringLiteral("select count(*) from %1 where %2comp = 'XYZ'").arg(QLatin1String(table), QLatin1String(prefix))),
                      num(QStringLiteral("select count(*) from %1 where %2comp = 'ABC'").arg(QLatin1String(table), QLatin1String(prefix))));
    }

    // Report `reportno` as a spreadsheet of the range (scope "C": the current period): its lines
    // by employee number, and its company totals line.
    Lines sheet(int reportno, const QString& callmode, int from, int to, QStringList& totals, QStringList& head)
    {
        // The report takes its number, scope, range and output from this shared context, so all of
        // it is set before the run. What sheet() does not set, such as the allowance code, the
        // test has to set first.
        Context& c = ctx();
        c.reportno = reportno;
        c.callmode = callmode;
        // Asks for the spreadsheet file; the printed test uses "F" and reads a PDF instead.
        c.printmode = QStringLiteral("E");
        c.fromperiod = from;
        c.toperiod = to;
        c.viewyear = c.c2taxyear;
        c.csvfolder = c.pdffolder = out.path();
        c.outfileext = QStringLiteral("csv");
        c.outfiletitle = QStringLiteral("Paye");
        vars().outfilename = QStringLiteral("ABC Paye.csv");
        vars().outfilepath = out.filePath(vars().outfilename);
        // Every call writes to the same path. If an old file stayed, a report that wrote nothing
        // would be judged by the output of the one before, for example 33 by that of 31.
        QFile::remove(vars().outfilepath);
        CommonRunBoxes boxes;
        boxes.boxes.cmball = QStringLiteral("Yes");
        boxes.boxes.cmbsalary = QStringLiteral("No");
        // The currency as the Common Reports screen sets it: US$ for a company paying in US$ only.
        boxes.boxes.cmbnostra = mode == QLatin1String("A") ? QStringLiteral("US$") : QStringLiteral("ZWG");
        boxes.cmbppt = QStringLiteral("No");
        dialogs->clear();
        Lines lines;
        // An EXPECT and not an ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value. A missing file is reported further down and gives back no lines.
        EXPECT_TRUE(runCommonReport(boxes)) << reportno << " " << dialogs->texts().join('|').toStdString();
        QFile f(vars().outfilepath);
        if (!f.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "no file for report " << reportno << " " << dialogs->texts().join('|').toStdString();
            return lines;
        }
        bool inBody = false;
        for (const QByteArray& raw : f.readAll().split('\n')) {
            QString l = QString::fromLatin1(raw).trimmed();
            if (l.isEmpty())
                continue;
            // Splits at the quote-comma-quote between cells, so a comma inside a cell does no
            // harm. The outermost quotes remain and are removed after that: "1","20" gives 1 and
            // 20.
            QStringList cells = l.split(QStringLiteral("\",\""));
            for (QString& cell : cells)
                cell.remove(QLatin1Char('"'));
            // Title rows above the column headings are passed over; employee lines count from the
            // heading row on, which is kept so that cell() can find columns by name.
            if (cells.value(0) == QLatin1String("Pay Point")) {
                head = cells;
                inBody = true;
            } else if (cells.value(0) == QLatin1String("Company Totals")) {
                totals = cells;
            } else if (inBody) {
                // The third cell is the employee number. Text that is no number becomes "0", so an
                // unexpected kind of line turns up as an employee who is in none of the tables and
                // fails the checks against them.
                const QString number = trimmedNumber(cells.value(2));
                // The copied company has the same employee numbers, so a listing that took in both
                // would show here as a number listed twice.
                EXPECT_FALSE(lines.count(number)) << "employee " << number.toStdString() << " listed twice";
                lines[number] = cells;
            }
        }
        return lines;
    }

    // Finds a column by its heading. A heading may occur more than once, as "Incr" does, and nth
    // picks which: 0 the first, 1 the second. A heading that is not there is a failure and gives
    // 0.
    static double cell(const QStringList& cells, const QStringList& head, const QString& name, int nth = 0)
    {
        int at = -1;
        for (int i = 0, seen = 0; i < head.size(); ++i)
            if (head[i] == name && seen++ == nth) {
                at = i;
                break;
            }
        EXPECT_GE(at, 0) << name.toStdString() << " not in " << head.join(',').toStdString();
        return at < 0 ? 0 : cells.value(at).toDouble();
    }
    // The company totals line is the sum of the lines, column by column.
    static void expectTotalsAreTheSums(const Lines& lines, const QStringList& totals, const QStringList& head, const QStringList& amounts)
    {
        ASSERT_FALSE(totals.isEmpty());
        // The second cell of the totals line holds the number of employees listed.
        EXPECT_EQ(totals.value(1).toInt(), int(lines.size()));
        for (const QString& name : amounts) {
            double sum = 0;
            for (const auto& [n, cells] : lines)
                sum += cell(cells, head, name);
            // Compared in cents, because a sum of doubles may differ from the printed total in the
            // last binary digits. cell() takes the first column of each name, so a repeated
            // heading is checked once.
            EXPECT_EQ(cents(cell(totals, head, name)), cents(sum)) << name.toStdString();
        }
    }
    // Brings the numbers of the tables and of the sheet to one form, "00003" and "3" both to "3",
    // so that they can be map keys. What is not a number becomes "0".
    static QString trimmedNumber(const QVariant& v) { return QString::number(v.toString().trimmed().toInt()); }
};

TEST_P(PayeListingModes, CurrentPeriodLinesAreTheMonthToDateRecords)
{
    if (HasFatalFailure())
        return;
    QStringList totals, head;
    const Lines lines = sheet(1, QStringLiteral("C"), 3, 3, totals, head);
    // The order is PAYE, local-currency PAYE, US$ PAYE and then the aids figure; the checks below
    // go by these positions.
    std::map<QString, std::array<double, 4>> mtd;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m3number, m3paye, m3rtgspaye, m3nstpaye, m3aids from qvmtd where m3comp = 'ABC'"));
    while (q.next())
        mtd[trimmedNumber(q.value(0))] = {q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble(), q.value(4).toDouble()};
    ASSERT_FALSE(lines.empty()) << head.join(',').toStdString();
    const bool two = mode == QLatin1String("E") || mode == QLatin1String("C");
    // Every PAYE payer is listed; whoever else is listed (the all-staff box) has no PAYE.
    double companyPaye = 0;
    for (const auto& [number, m] : mtd) {
        SCOPED_TRACE(number.toStdString());
        const bool pays = m[0] != 0 || m[1] != 0 || m[2] != 0;
        // An employee may be missing from the sheet if he has no PAYE in any of the three figures,
        // and a payer who is missing fails.
        if (!lines.count(number)) {
            EXPECT_FALSE(pays);
            continue;
        }
        const QStringList& cells = lines.at(number);
        if (two) {
            EXPECT_EQ(cents(cell(cells, head, QStringLiteral("ZWG PAYE"))), cents(m[1]));
            EXPECT_EQ(cents(cell(cells, head, QStringLiteral("US$ PAYE"))), cents(m[2]));
            // With two currencies just the local PAYE is added up, because it is compared below
            // with c7rtpaye, which holds no US$.
            companyPaye += m[1];
        } else {
            EXPECT_EQ(cents(cell(cells, head, QStringLiteral("PAYE"))), cents(m[0]));
            companyPaye += m[0];
        }
    }
    // The other direction: a line for somebody without a record of this company would not be
    // noticed by the loop above.
    for (const auto& [number, cells] : lines)
        EXPECT_TRUE(mtd.count(number)) << number.toStdString() << " has no month-to-date record";
    expectTotalsAreTheSums(lines, totals, head, two ? QStringList{QStringLiteral("ZWG PAYE"), QStringLiteral("US$ PAYE")} : QStringList{QStringLiteral("PAYE")});
    // The company's own total of the period.
    const QVariantList key{ctx().c2taxyear, ctx().c2period};
    const double stored = num(QStringLiteral("select %1 from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?")
                                  .arg(QLatin1String(two ? "c7rtpaye" : "c7payeamt")),
                              key);
    EXPECT_EQ(cents(stored), cents(companyPaye));
    // Without this, a run that taxed nobody would pass, with zero equal to zero throughout.
    EXPECT_GT(companyPaye, 0);
    // Both currencies: someone pays US$ PAYE.
    if (mode == QLatin1String("E")) {
        EXPECT_GT(cell(totals, head, QStringLiteral("US$ PAYE")), 0);
    }
}

// "1,234.50": the printed amounts' form.
QString printed(double v)
{
    // Works in whole cents to keep the two parts exact: 1234.5 becomes 123450, then "1234" and 50,
    // printed as 1,234.50.
    const long long c = std::llround(std::fabs(v) * 100);
    QString whole = QString::number(c / 100);
    // Commas go in from the right, so the places still to come do not shift: "1234567" becomes
    // "1234,567" and then "1,234,567". Three digits or fewer get none.
    for (int i = int(whole.size()) - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(','));
    return (v < 0 ? QStringLiteral("-") : QString()) + whole + QStringLiteral(".%1").arg(c % 100, 2, 10, QLatin1Char('0'));
}

// Runs the same report as a PDF and looks for its lines as text, with the expected amounts worked
// out from the month-to-date records and put in printed form.
TEST_P(PayeListingModes, CurrentPeriodPrintedLinesAndTotals)
{
    if (HasFatalFailure())
        return;
    Context& c = ctx();
    c.reportno = 1;
    c.callmode = QStringLiteral("C");
    c.printmode = QStringLiteral("F");
    c.fromperiod = c.toperiod = 3;
    c.csvfolder = c.pdffolder = out.path();
    c.outfileext = QStringLiteral("csv");
    c.outfiletitle = QStringLiteral("Paye");
    vars().outfilename = QStringLiteral("ABC Paye.csv");
    vars().outfilepath = out.filePath(vars().outfilename);
    CommonRunBoxes boxes;
    boxes.boxes.cmball = QStringLiteral("Yes");
    boxes.boxes.cmbsalary = QStringLiteral("No");
    boxes.boxes.cmbnostra = QStringLiteral("ZWG");
    boxes.cmbppt = QStringLiteral("No");
    ASSERT_TRUE(runCommonReport(boxes)) << dialogs->texts().join('|').toStdString();
    const QStringList lines = qvtest::pdfLines(repvars().pdffile);
    const QString text = lines.join(QLatin1Char('\n'));
    const bool two = mode == QLatin1String("E") || mode == QLatin1String("C");
    double local = 0, usd = 0;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m3number, m3paye, m3rtgspaye, m3nstpaye from qvmtd where m3comp = 'ABC' order by m3number"));
    while (q.next()) {
        const QString number = q.value(0).toString().trimmed();
        const double paye = two ? q.value(2).toDouble() : q.value(1).toDouble(), nst = q.value(3).toDouble();
        // Those without PAYE may or may not be printed, so no line is demanded for them.
        if (paye == 0 && nst == 0)
            continue;
        local += paye;
        usd += nst;
        // His line: number, names, then his PAYE (and, in two currencies, his US$ PAYE beside it).
        bool found = false;
        // The blank before the amount matters: without it 234.50 would also be found inside
        // 1,234.50. In two currencies the US$ amount must follow straight after the local one.
        for (const QString& l : lines)
            if (l.startsWith(number + QLatin1Char(' ')) && l.contains(QLatin1Char(' ') + printed(paye) + (two ? QLatin1Char(' ') + printed(nst) : QString())))
                found = true;
        EXPECT_TRUE(found) << number.toStdString() << " " << printed(paye).toStdString() << "\n" << text.toStdString();
    }
    EXPECT_GT(local, 0);
    // The company's totals line, as its company-total row holds them; nothing of the other company.
    bool totals = false;
    // The totals line must hold the sums gathered in the loop above, so an employee left out of
    // the total or added twice is found even if each single line is right.
    for (const QString& l : lines)
        if (l.startsWith(QLatin1String("Company Totals")) && l.contains(QLatin1Char(' ') + printed(local) + (two ? QLatin1Char(' ') + printed(usd) : QString())))
            totals = true;
    EXPECT_TRUE(totals) << printed(local).toStdString() << "\n" << text.toStdString();
    EXPECT_EQ(cents(num(QStringLiteral("select %1 from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = 2025 and c7period = 3")
                            .arg(QLatin1String(two ? "c7rtpaye" : "c7payeamt")))),
              cents(local));
    // Had the copied company been added in, the total would be exactly twice as high. The check
    // that local is above zero makes this a real test, as twice nothing would be the same text.
    EXPECT_FALSE(text.contains(printed(2 * local))) << text.toStdString();
}

// Compares the range listing with each employee's history rows of periods 1 and 2 added together.
// Both directions are checked: no line without history and no payer without a line.
TEST_P(PayeListingModes, UpdatedPeriodsLinesAreTheHistorySummed)
{
    if (HasFatalFailure())
        return;
    QStringList totals, head;
    const Lines lines = sheet(1, QStringLiteral("P"), 1, 2, totals, head);
    const bool two = mode == QLatin1String("E") || mode == QLatin1String("C");
    std::map<QString, std::array<double, 3>> history;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select t1number, sum(t1paye), sum(t1rtpaye), sum(t1nstpaye) from qvtran where t1comp = 'ABC' "
                                                    "and t1year = 2025 and t1period between 1 and 2 group by t1number"));
    while (q.next())
        history[trimmedNumber(q.value(0))] = {q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble()};
    ASSERT_FALSE(lines.empty()) << head.join(',').toStdString();
    for (const auto& [number, cells] : lines)
        EXPECT_TRUE(history.count(number)) << number.toStdString() << " has no history of the periods";
    for (const auto& [number, h] : history) {
        SCOPED_TRACE(number.toStdString());
        if (!lines.count(number)) {
            EXPECT_FALSE(h[0] != 0 || h[1] != 0 || h[2] != 0) << "a PAYE payer left out";
            continue;
        }
        const QStringList& cells = lines.at(number);
        if (two) {
            // The both-currencies layout reads the year's deduction rows: each currency's PAYE.
            EXPECT_EQ(cents(cell(cells, head, QStringLiteral("ZWG PAYE"))), cents(h[1])) << head.join(',').toStdString();
            EXPECT_EQ(cents(cell(cells, head, QStringLiteral("US$ PAYE"))), cents(h[2]));
        } else {
            // Over a range of periods the single-currency column is headed "Std PAYE", where the
            // current period has "PAYE".
            EXPECT_EQ(cents(cell(cells, head, QStringLiteral("Std PAYE"))), cents(h[0]));
        }
    }
    expectTotalsAreTheSums(lines, totals, head, two ? QStringList{QStringLiteral("ZWG PAYE"), QStringLiteral("US$ PAYE")} : QStringList{QStringLiteral("Std PAYE")});
}

TEST_P(PayeListingModes, LastThreePeriodsOfReports31And33)
{
    if (HasFatalFailure())
        return;
    // Employee number, then period, then PAYE. The history fills the updated periods 1 and 2, and
    // the month-to-date records fill period 3, which has not been updated yet.
    std::map<QString, std::map<int, double>> paye;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select t1number, t1period, t1paye from qvtran where t1comp = 'ABC' and t1year = 2025"));
    while (q.next())
        paye[trimmedNumber(q.value(0))][q.value(1).toInt()] = q.value(2).toDouble();
    QSqlQuery m = dm().ibquorin.exec(QStringLiteral("select m3number, m3paye from qvmtd where m3comp = 'ABC'"));
    while (m.next())
        paye[trimmedNumber(m.value(0))][3] = m.value(1).toDouble();
    for (int reportno : {31, 33}) {
        SCOPED_TRACE(reportno);
        QStringList totals, head;
        // The range is period 3 alone; the report goes back to the two periods before it by
        // itself.
        const Lines lines = sheet(reportno, QStringLiteral("P"), 3, 3, totals, head);
        ASSERT_FALSE(lines.empty());
        for (const auto& [number, cells] : lines) {
            SCOPED_TRACE(number.toStdString());
            // A listed employee without any figures gets an empty entry here, and the last loop
            // then finds him listed with no PAYE and fails.
            const auto& p = paye[number];
            const double current = p.count(3) ? p.at(3) : 0, last = p.count(2) ? p.at(2) : 0, previous = p.count(1) ? p.at(1) : 0;
            EXPECT_EQ(cents(cell(cells, head, QStringLiteral("Current"))), cents(current));
            EXPECT_EQ(cents(cell(cells, head, QStringLiteral("Per 2"))), cents(last));
            EXPECT_EQ(cents(cell(cells, head, QStringLiteral("Per 1"))), cents(previous));
            // The first "Incr" is the step from period 2 to 3 and the second the step from period
            // 1 to 2. With 100, 120 and 150 they would be 30 and 20, and a drop gives a negative
            // figure.
            EXPECT_EQ(cents(cell(cells, head, QStringLiteral("Incr"), 0)), cents(current - last));
            EXPECT_EQ(cents(cell(cells, head, QStringLiteral("Incr"), 1)), cents(last - previous));
        }
        expectTotalsAreTheSums(lines, totals, head, {QStringLiteral("Current"), QStringLiteral("Per 2"), QStringLiteral("Per 1")});
        // Only those with PAYE in one of the periods.
        for (const auto& [number, p] : paye) {
            bool any = false;
            for (const auto& [period, amt] : p)
                any = any || amt != 0;
            // Works both ways: a payer of any of the three periods must be there, and someone with
            // zero in all of them must not.
            EXPECT_EQ(lines.count(number) == 1, any) << number.toStdString();
        }
    }
}

TEST_P(PayeListingModes, AllowanceOfTheLastThreePeriods)
{
    if (HasFatalFailure())
        return;
    // sheet() leaves the allowance code alone, so it has to be set before the call. 14 is the
    // housing allowance that SetUp gave to 00001 and 00003.
    ctx().allowcode = 14;
    QStringList totals, head;
    const Lines lines = sheet(46, QStringLiteral("P"), 3, 3, totals, head);
    // The report's "Current" column is checked against the earnings table, and "Per 3" and "Per 2"
    // against the history of those periods. Someone missing from a map counts as 0.
    std::map<QString, double> current, per2, per3;
    QSqlQuery e = dm().ibquorin.exec(QStringLiteral("select e2number, sum(e2amt) from qvearn where e2comp = 'ABC' and e2allow = 14 group by e2number"));
    while (e.next())
        current[trimmedNumber(e.value(0))] = e.value(1).toDouble();
    QSqlQuery y = dm().ibquorin.exec(QStringLiteral("select y1number, y1period, sum(y1amt) from qvytdallow where y1comp = 'ABC' and y1year = 2025 "
                                                    "and y1allow = 14 group by y1number, y1period"));
    // Rows of periods 2 and 3 go to their own maps. A row of another period lands on the current
    // map but adds 0, so it changes no amount there.
    while (y.next())
        (y.value(1).toInt() == 2 ? per2 : y.value(1).toInt() == 3 ? per3 : current)[trimmedNumber(y.value(0))] += y.value(1).toInt() >= 2 ? y.value(2).toDouble() : 0;
    ASSERT_FALSE(lines.empty()) << head.join(',').toStdString() << dialogs->texts().join('|').toStdString();
    EXPECT_GT(per2[QStringLiteral("1")], 0) << "the allowance of period 2 in the history";
    for (const auto& [number, cells] : lines) {
        SCOPED_TRACE(number.toStdString());
        EXPECT_EQ(cents(cell(cells, head, QStringLiteral("Current"))), cents(current[number]));
        EXPECT_EQ(cents(cell(cells, head, QStringLiteral("Per 3"))), cents(per3[number]));
        EXPECT_EQ(cents(cell(cells, head, QStringLiteral("Per 2"))), cents(per2[number]));
        EXPECT_EQ(cents(cell(cells, head, QStringLiteral("Incr"), 0)), cents(current[number] - per3[number]));
        EXPECT_EQ(cents(cell(cells, head, QStringLiteral("Incr"), 1)), cents(per3[number] - per2[number]));
    }
    // Everyone with the allowance in one of the periods is listed, no one else.
    for (const auto& [number, amt] : per2)
        EXPECT_TRUE(lines.count(number) || amt == 0) << number.toStdString();
    // Employee 00002 has no housing allowance, so a line for him would mean that the report does
    // not choose by the code. The message reads his line only if it exists, because at() throws
    // otherwise.
    EXPECT_EQ(lines.count(QStringLiteral("2")), 0u) << (lines.count(QStringLiteral("2")) ? lines.at(QStringLiteral("2")).join(QLatin1Char(',')).toStdString() : std::string());
    expectTotalsAreTheSums(lines, totals, head, {QStringLiteral("Current"), QStringLiteral("Per 3"), QStringLiteral("Per 2")});
}

// Report 20 over the updated periods: each employee's net-pay roundings of periods 1-2 as the
// update posted them (allowances 99 and 95, the roundings brought forward as deductions 99 and
// 85); everyone with one of them listed, nobody else; totals the sums of the lines.
TEST_P(PayeListingModes, RoundingOfTheUpdatedPeriods)
{
    if (HasFatalFailure())
        return;
    std::map<QString, std::array<double, 4>> rounding;   // allowance 99, 95; deduction 99, 85
    QSqlQuery a = dm().ibquorin.exec(QStringLiteral("select y1number, y1allow, sum(y1amt) from qvytdallow where y1comp = 'ABC' and y1year = 2025 "
                                                    "and y1period between 1 and 2 and y1allow in (95, 99) group by y1number, y1allow"));
    // The query returns codes 95 and 99 alone, so whatever is not 99 belongs in the second place.
    // The deductions below fill the third and fourth places in the same way.
    while (a.next())
        rounding[trimmedNumber(a.value(0))][a.value(1).toInt() == 99 ? 0 : 1] += a.value(2).toDouble();
    QSqlQuery d = dm().ibquorin.exec(QStringLiteral("select y2number, y2dedn, sum(y2amt) from qvytddedn where y2comp = 'ABC' and y2year = 2025 "
                                                    "and y2period between 1 and 2 and y2dedn in (85, 99) group by y2number, y2dedn"));
    while (d.next())
        rounding[trimmedNumber(d.value(0))][d.value(1).toInt() == 99 ? 2 : 3] += d.value(2).toDouble();
    // The cash staff's nets are rounded to the whole unit: someone has a rounding.
    bool any = false;
    for (const auto& [number, r] : rounding)
        any = any || r[0] != 0 || r[1] != 0 || r[2] != 0 || r[3] != 0;
    // With no rounding posted, the loops below would have nothing to compare and would pass on an
    // empty report.
    ASSERT_TRUE(any) << "no rounding posted in mode " << mode.toStdString();
    QStringList totals, head;
    const Lines lines = sheet(20, QStringLiteral("P"), 1, 2, totals, head);
    // The order must follow the places of the array, since both are read with the same index k.
    // The fourth column is compared with the amounts posted as deduction 85.
    const QStringList columns{QStringLiteral("Code 99 Allow"), QStringLiteral("Code 95 Allow"), QStringLiteral("Code 99 Dedn"),
                              QStringLiteral("Code 95 Dedn")};
    for (const auto& [number, r] : rounding) {
        SCOPED_TRACE(number.toStdString());
        const bool has = r[0] != 0 || r[1] != 0 || r[2] != 0 || r[3] != 0;
        // Fatal on purpose: for an employee with a rounding but no line, lines.at() below would
        // throw.
        ASSERT_EQ(lines.count(number) == 1, has);
        if (!has)
            continue;
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(cents(cell(lines.at(number), head, columns[k])), cents(r[size_t(k)])) << columns[k].toStdString();
    }
    for (const auto& [number, cells] : lines)
        EXPECT_TRUE(rounding.count(number)) << number.toStdString() << " listed without a rounding";
    expectTotalsAreTheSums(lines, totals, head, columns);
    // Two currencies: the US$ nets' roundings under their own code.
    if (mode == QLatin1String("E") || mode == QLatin1String("C")) {
        EXPECT_GT(cell(totals, head, QStringLiteral("Code 95 Allow")), 0) << totals.join(',').toStdString();
    }
}

// Runs each of the six tests once per mode, and each run pays a company of its own from the start.
// N and A show one PAYE column, E and C one per currency.
INSTANTIATE_TEST_SUITE_P(CurrencyModes, PayeListingModes, ::testing::Values("N", "A", "E", "C"));

} // namespace
