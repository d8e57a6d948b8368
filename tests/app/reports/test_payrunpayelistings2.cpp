// Reports over what the pay run itself stored: the NSSA P9 claim forms of the terminated staff
// (report 41), the cash in lieu of leave of the last three periods (58), the NSSA remittance
// advice over its industry councils (23) and the YTD PAYE listing (1) over a range whose last
// period was paid in US$ only. A company made by the take-on run, employees made through their
// own routine, periods paid by pay generation and closed by the pay update; an employee ended
// through his dates screen's save, the company's currency switched through Currency Flags. The
// forms and lines are the stored figures, the totals the sums of the lines; run twice, the same
// text; a second company's copy of the rows never printed.
#include "common/calendar.h"
#include "common/sharedvars.h"
#include "employees/financialdetails.h"
#include "employees/personaldates.h"
#include "employees/personaldetails.h"
#include "db/separateread.h"
#include "reports/common/commonrun.h"
#include "reports/common/payereads.h"
#include "reports/pdftext.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportrequest.h"
#include "support/payruncompany.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QSqlQuery>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace qv;

namespace {

QString pl2Printed(double v) { return QLocale(QLocale::English).toString(v, 'f', 2); }
QString pl2Cell(double v) { return QString::number(v, 'f', 2); }
QString pl2Quoted(const QStringList& cells) { return QLatin1Char('"') + cells.join(QStringLiteral("\",\"")) + QLatin1Char('"'); }

class Pl2Run : public qvtest::PayRunCompany<> {
protected:
    QTemporaryDir out;
    QString salaryBox = QStringLiteral("Yes");
    QString currencyBox = QStringLiteral("ZWG");
    QString allBox = QStringLiteral("No");
    QString currencyMode = QStringLiteral("N");   // the company's, saved through Currency Flags

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(currencyMode);
    }

    // A second company "XYZ" in the same file holding a copy of every row the reports read (two
    // companies in one file: the take-on gives each company a database file of its own, so no run
    // makes them). A report that strays into it prints its forms or lines twice.
    static void otherCompany()
    {
        for (const char* table : {"QVPPT", "QVMASTER", "QVMTD", "QVTRAN", "QVYTDDEDN", "QVYTDALLOW", "QVCOTOTS", "QVEARN", "QVCODATES",
                                  "QVCONTROL", "QVDATES", "QVPERSONAL", "QVPMASTER"}) {
            QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select trim(rdb$field_name) from rdb$relation_fields where rdb$relation_name = ? "
                                                            "order by rdb$field_position"),
                                             {QString::fromLatin1(table)});
            QStringList cols, values;
            while (q.next()) {
                const QString col = q.value(0).toString();
                cols << col;
                values << (col.endsWith(QLatin1String("COMP")) && values.isEmpty() ? QStringLiteral("'XYZ'") : col);
            }
            ASSERT_FALSE(cols.isEmpty()) << table;
            // Two companies in one file: no run of this program makes the second company's rows.
            exec(QStringLiteral("insert into %1 (%2) select %3 from %1 where %4 = 'ABC'")
                     .arg(QLatin1String(table), cols.join(QLatin1Char(',')), values.join(QLatin1Char(',')), cols.first()));
        }
    }

    QString payday(int period) const
    {
        return scalar(QStringLiteral("select c3payday from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"), {historyYear, period})
            .toString()
            .trimmed();
    }
    QString master(const QString& number, const char* col) const { return text("qvmaster", "m1", number, col); }

    // Report `reportno` over periods `from` to `to` as `printmode` ("E" a spreadsheet, "F" a
    // PDF), the year's calendar read first as the Common Reports screen reads it: the file, empty
    // when the run fails.
    QString run(int reportno, const QString& printmode, int from, int to, const QString& callmode = QStringLiteral("P"))
    {
        Context& c = ctx();
        c.viewyear = historyYear;
        a139checkdate();
        c.reportno = reportno;
        c.callmode = callmode;
        c.printmode = printmode;
        c.fromperiod = from;
        c.toperiod = to;
        c.csvfolder = c.pdffolder = out.path();
        c.outfileext = QStringLiteral("csv");
        c.outfiletitle = QStringLiteral("Report");
        vars().outfilename = QStringLiteral("ABC Report.csv");
        vars().outfilepath = out.filePath(vars().outfilename);
        QFile::remove(vars().outfilepath);
        CommonRunBoxes boxes;
        boxes.boxes.cmball = allBox;
        boxes.boxes.cmbsalary = salaryBox;
        boxes.boxes.cmbnostra = currencyBox;
        boxes.cmbppt = QStringLiteral("No");
        dialogs->clear();
        if (!runCommonReport(boxes))
            return {};
        return printmode == QLatin1String("E") ? vars().outfilepath : repvars().pdffile;
    }
    QStringList pdf(int reportno, int from, int to, const QString& callmode = QStringLiteral("P"))
    {
        const QString file = run(reportno, QStringLiteral("F"), from, to, callmode);
        EXPECT_TRUE(QFile::exists(file)) << reportno << " " << dialogs->texts().join('|').toStdString();
        QStringList lines = qvtest::pdfLines(file);
        for (QString& l : lines)
            if (l.contains(QLatin1String("Run on")))
                l = l.left(l.indexOf(QLatin1String("Run on")));
        return lines;
    }
};

// ---- report 41 -----------------------------------------------------------------------------------

class Pl2P9 : public Pl2Run {
protected:
    QString leaving;   // the second employee's termination date, in the second period
    void SetUp() override
    {
        Pl2Run::SetUp();
        if (HasFatalFailure())
            return;
        for (const char* n : {"    1", "    2", "    3"}) {
            const QString number = QString::fromLatin1(n);
            createEmployee(number, ppt, number == QLatin1String("    2") ? QStringLiteral("Rudo") : QString());
            setSalary(number, 1000 * number.trimmed().toInt(), 0, QStringLiteral("m1pmethod = 'C', m1job = 'Clerk'"));
        }
        // The NSSA numbers as the employee screen saves them.
        exec(QStringLiteral("update qvmaster set m1nssano = 'NS' || trim(m1number) where m1comp = 'ABC'"));
        payHistory(2, {}, [this](int closed) {
            if (closed != 1)
                return;
            // In the second period the second employee leaves: his marital status and home address
            // as Personal Details saves them, his termination date as his dates screen saves it.
            dm().ibquorin.commit();
            SundryDetails d;
            d.mstatname = QStringLiteral("Married");
            d.addr1 = QStringLiteral("4 Fife Avenue");
            ASSERT_EQ(saveSundryDetails(QStringLiteral("    2"), d, false), QString()) << dialogs->texts().join('|').toStdString();
            const QDate pay = QDate::fromString(payday(ctx().c2period), QStringLiteral("dd/MM/yyyy"));
            ASSERT_TRUE(pay.isValid()) << payday(ctx().c2period).toStdString();
            leaving = pay.addDays(-5).toString(QStringLiteral("dd/MM/yyyy"));
            PersonalDates dates;
            dates.terminated = true;
            dates.end = leaving;
            dialogs->setDefaultAnswer(Answer::Yes);
            ASSERT_EQ(saveEmployeeDates(QStringLiteral("    2"), dates, true), QString()) << dialogs->texts().join('|').toStdString();
            dm().ibquorin.commit();
            ASSERT_TRUE(a003startup());
        });
        if (HasFatalFailure())
            return;
        // The company's NSSA number as Company Details saves it.
        exec(QStringLiteral("update qvcompany set c2nssano = 'SSR-9' where c2comp = 'ABC'"));
        otherCompany();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
};

// "Terminated Only": the claim form of the employee who left within the range, ended through his
// dates screen: his particulars as his screens saved them, a line for each period the runs paid
// him (its pay day, insurable earnings and the NSSA of employee and company as the pay update
// stored them), his totals the sums of the lines; nobody who is still employed, nothing of the
// other company; run twice, the same text. A range that opens with the tax year reads the year's
// opening date as the calendar keeps it. The range must hold his leaving: one that ends before it,
// or opens after it, prints nobody. With "Terminated Only" at "No" each employee's own form.
TEST_F(Pl2P9, ClaimFormsOfTheTerminatedStaff)
{
    ASSERT_FALSE(HasFatalFailure());
    const int p1 = closedPeriods.front(), p2 = closedPeriods.back();
    ASSERT_EQ(p1, 1) << "the range opens with the tax year";
    // The employee's form: his lines and totals from his stored history.
    auto form = [&](const QString& n) {
        QStringList want;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select t1paydate, t1nssai, t1nssae, t1nssac, t1usdnssae, t1usdnssac, t1salary from qvtran "
                                                        "where t1comp = 'ABC' and t1number = ? order by t1year, t1period"),
                                         {n});
        double sums[5] = {}, last = 0;
        while (q.next()) {
            QStringList line{q.value(0).toString().trimmed()};
            for (int i = 0; i < 5; ++i) {
                line << pl2Printed(q.value(i + 1).toDouble());
                sums[i] += q.value(i + 1).toDouble();
            }
            last = q.value(6).toDouble();
            want << line.join(QLatin1Char(' '));
        }
        EXPECT_EQ(want.size(), 2) << n.toStdString();
        EXPECT_GT(sums[1], 0) << "the runs paid his NSSA";
        QStringList totals{QStringLiteral("Totals")};
        for (double v : sums)
            totals << pl2Printed(v);
        want << totals.join(QLatin1Char(' '));
        QString salary = pl2Printed(last);
        while (salary.endsWith(QLatin1Char('0')) && salary.contains(QLatin1Char('.')))
            salary.chop(1);
        if (salary.endsWith(QLatin1Char('.')))
            salary.chop(1);
        want.prepend(QStringLiteral("Last Salary ") + salary);
        want.prepend(QStringLiteral("Employee Number ") + n.trimmed());
        return want;
    };
    const QStringList lines = pdf(41, p1, p2);
    const QString text = lines.join(QLatin1Char('\n'));
    for (const QString& want : form(QStringLiteral("    2")))
        EXPECT_EQ(lines.count(want), 1) << want.toStdString() << "\n" << text.toStdString();
    for (const QString& s : {QStringLiteral("NSSA P9 Claim Form"), QStringLiteral("Company SSR No. SSR-9"), QStringLiteral("Rudo Moyo"),
                             QStringLiteral("Social Security Number NS2"), QStringLiteral("Marital Status Married"),
                             QStringLiteral("Termination Date ") + leaving, QStringLiteral("Home Address 4 Fife Avenue"),
                             QStringLiteral("Job Title Clerk")})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("Employee Number 1"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("Employee Number 3"))) << text.toStdString();
    EXPECT_EQ(pdf(41, p1, p2), lines);
    // Ranges without his leaving in them.
    for (const auto& [from, to] : {std::pair{p1, p1}, std::pair{openPeriod, openPeriod}}) {
        SCOPED_TRACE(std::to_string(from) + "-" + std::to_string(to));
        EXPECT_TRUE(run(41, QStringLiteral("F"), from, to).isEmpty());
        EXPECT_TRUE(dialogs->saw(QStringLiteral("No Information to Print "))) << dialogs->texts().join('|').toStdString();
    }
    // A range of the period he left in alone.
    const QStringList own = pdf(41, p2, p2);
    EXPECT_EQ(own.count(QStringLiteral("Employee Number 2")), 1) << own.join('\n').toStdString();
    EXPECT_EQ(own.count(QStringLiteral("Employee Number 1")), 0) << own.join('\n').toStdString();
    // Every employee with contributions in his last twelve months, each on his own form.
    salaryBox = QStringLiteral("No");
    const QStringList all = pdf(41, p1, p2);
    for (const char* n : {"    1", "    2", "    3"}) {
        SCOPED_TRACE(n);
        const QStringList want = form(QString::fromLatin1(n));
        // His form: from his number to the next employee's.
        const int at = all.indexOf(want.first());
        ASSERT_GE(at, 0) << all.join('\n').toStdString();
        int next = at + 1;
        while (next < all.size() && !all[next].startsWith(QLatin1String("Employee Number ")))
            ++next;
        const QStringList own = all.mid(at, next - at);
        for (const QString& w : want) {
            EXPECT_EQ(all.count(w), 1) << w.toStdString() << "\n" << all.join('\n').toStdString();
            EXPECT_TRUE(own.contains(w)) << w.toStdString() << "\n" << own.join('\n').toStdString();
        }
    }
    EXPECT_EQ(all.filter(QRegularExpression(QStringLiteral("^Employee Number "))).size(), 3) << all.join('\n').toStdString();
    salaryBox = QStringLiteral("Yes");
    // Not served as a spreadsheet.
    EXPECT_TRUE(run(41, QStringLiteral("E"), p1, p2).isEmpty());
    EXPECT_TRUE(dialogs->texts().join('|').contains(QLatin1String("option 41 is not available in Excel"))) << dialogs->texts().join('|').toStdString();
}


// ---- report 58 -----------------------------------------------------------------------------------

class Pl2Cill : public Pl2Run {
protected:
    QString second = QStringLiteral("  2");
    // Employee, period (1 to 3), days of cash in lieu entered for the period (the run values them
    // at the period's leave rate). The salaries rise each period: 3000, 3300 and 3600.
    struct Line {
        const char* number;
        int period;
        double days;
    };
    std::vector<Line> lines = {{"    1", 3, 2}, {"    1", 2, 2}, {"    1", 1, 1}, {"    2", 3, 1}, {"    3", 1, 1}, {"    3", 2, 1}};
    void SetUp() override
    {
        Pl2Run::SetUp();
        if (HasFatalFailure())
            return;
        // A second pay point as the Pay Points screen saves one (a code table row).
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc, p1bank, p1branch, p1autocill) "
                            "select p1comp, ?, 'Mine', p1bank, p1branch, p1autocill from qvppt where p1comp = 'ABC' and p1ppt = ?"),
             {second, ppt});
        for (const char* n : {"    1", "    2", "    3"}) {
            const QString number = QString::fromLatin1(n);
            createEmployee(number, number == QLatin1String("    3") ? second : ppt);
        }
        // Each month's salaries as the employee screen saves them and its CILL days as the
        // earnings input enters them, the month before's lines gone.
        auto month = [this](int period) {
            for (const char* n : {"    1", "    2", "    3"})
                setSalary(QString::fromLatin1(n), 2700 + 300 * period, 0, QStringLiteral("m1pmethod = 'C'"));
            exec(QStringLiteral("delete from qvearn where e2comp = 'ABC' and e2allow = 8"));
            int seq = 5;
            for (const Line& l : lines)
                if (l.period == period)
                    addEarning(QString::fromLatin1(l.number), ++seq, 8, 0, l.days, QStringLiteral("N"));
        };
        historyYear = ctx().c2taxyear;
        for (int period = 1; period <= 3; ++period) {
            ASSERT_EQ(ctx().c2period, period);
            month(period);
            payAndClosePeriod();
            if (HasFatalFailure())
                return;
            closedPeriods.push_back(period);
            startNextPeriod();
            if (HasFatalFailure())
                return;
        }
        // The fourth period started, its CILL not yet entered.
        exec(QStringLiteral("delete from qvearn where e2comp = 'ABC' and e2allow = 8"));
        otherCompany();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
};

// The cash in lieu of leave (allowance 8) of the last three closed periods, the next period
// started and not yet generated: each line the employee's CILL as the pay update posted it for
// each period, against what the period's leave rate gives for the days paid (the period's stored
// salary over the employee's days); an employee whose days on his record the employee screen then
// set to 0 expects nothing, so his CILL is all difference. In pay-point and number order, each pay
// point's totals and the company's the sums of the lines; nothing of the other company, whose
// print rows stay as they were; run twice, the same file.
TEST_F(Pl2Cill, LastThreePeriodsAgainstTheLeaveRate)
{
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(closedPeriods, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(ctx().p7flag87.trimmed(), QStringLiteral("N")) << "the fourth period is not generated";
    // The second employee's days, as the employee screen saves them.
    exec(QStringLiteral("update qvmaster set m1days = 0 where m1comp = 'ABC' and m1number = '    2'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    const double normal = ctx().c2normaltime;
    ASSERT_GT(normal, 0);
    auto xyz = [] {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p5number, p5fmedaid, p6btotal1, p6total1, p6total2, p5amt3, p5amt4, p5amt5, "
                                                        "p5amt6, p5amt7, p5amt8 from qvpmaster where p5comp = 'XYZ' order by p5number"));
        QStringList out;
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < 11; ++i)
                row << q.value(i).toString().trimmed();
            out << row.join(QLatin1Char(' '));
        }
        return out;
    };
    const QStringList before = xyz();
    ASSERT_FALSE(before.isEmpty());
    auto posted = [&](const QString& n, int period, const char* col) {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvytdallow where y1comp = 'ABC' and y1number = ? and y1year = ? and y1period = ? "
                                  "and y1allow = 8")
                       .arg(QLatin1String(col)),
                   {n, historyYear, period});
    };
    QStringList want{QStringLiteral("\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"First Name\",\"Grade\",\"ID Number\",\"CILL Per 3\",\"Expected\","
                                    "\"Diff\",\"CILL Per 2\",\"Expected\",\"Diff\",\"CILL Per 1\",\"Expected\",\"Diff\"")};
    QStringList printed;
    double company[9] = {}, point[9] = {};
    QString lastPoint;
    int pointCount = 0, listed = 0, diffs = 0;
    auto closePoint = [&] {
        if (lastPoint.isNull())
            return;
        printed << QStringLiteral("Employees Printed %1").arg(pointCount);
        QStringList t{QStringLiteral("Pay Point Totals")};
        for (double v : point)
            t << pl2Printed(v);
        printed << t.join(QLatin1Char(' '));
        std::fill(std::begin(point), std::end(point), 0);
        pointCount = 0;
    };
    for (const char* key : {"    1", "    2", "    3"}) {
        const QString n = QString::fromLatin1(key);
        const double days = money("qvmaster", "m1", n, "m1days");
        double v[9];
        bool any = false;
        for (int k = 0; k < 3; ++k) {
            const int period = 3 - k;
            const double paid = posted(n, period, "y1amt"), qty = posted(n, period, "y1qty");
            const double salary = num(QStringLiteral("select t1salary from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?"),
                                      {n, historyYear, period});
            const double expected = days > 0 ? std::round(salary / normal * qty * 100) / 100 : 0;
            // The run paid the days at the period's own leave rate.
            if (days > 0) {
                EXPECT_EQ(cents(paid), cents(expected)) << n.toStdString() << " " << period;
            }
            v[3 * k] = paid;
            v[3 * k + 1] = expected;
            v[3 * k + 2] = expected - paid;
            any = any || paid != 0;
            diffs += cents(expected - paid) != 0;
        }
        if (!any)
            continue;
        const QString pt = scalar(QStringLiteral("select m1ppt from qvmaster where m1comp = 'ABC' and m1number = ?"), {n}).toString();
        if (pt != lastPoint) {
            closePoint();
            lastPoint = pt;
            printed << QStringLiteral("Pay Point %1 %2").arg(pt.trimmed(), scalar(QStringLiteral("select p1desc from qvppt where p1comp = 'ABC' and p1ppt = ?"),
                                                                                    {pt}).toString().trimmed());
        }
        const QString desc = scalar(QStringLiteral("select p1desc from qvppt where p1comp = 'ABC' and p1ppt = ?"), {pt}).toString().trimmed();
        QStringList cells{pt.trimmed(), desc, n.trimmed(), master(n, "m1name"), master(n, "m1first"), master(n, "m1grade"), master(n, "m1idno")};
        QStringList line{n.trimmed(), master(n, "m1name"), master(n, "m1first"), master(n, "m1grade"), master(n, "m1idno")};
        for (int i = 0; i < 9; ++i) {
            cells << pl2Cell(v[i]);
            line << pl2Printed(v[i]);
            point[i] += v[i];
            company[i] += v[i];
        }
        want << pl2Quoted(cells);
        printed << line.join(QLatin1Char(' ')).simplified();
        ++pointCount;
        ++listed;
    }
    closePoint();
    EXPECT_EQ(listed, 3);
    EXPECT_EQ(diffs, 1) << "the second employee's CILL of the third period";
    QStringList totals{QStringLiteral("Company Totals"), QString::number(listed), QStringLiteral("Employees Printed"), {}, {}, {}, {}};
    QStringList printedTotals{QStringLiteral("Company Totals")};
    for (double v : company) {
        totals << pl2Cell(v);
        printedTotals << pl2Printed(v);
    }
    want << pl2Quoted(totals);
    printed << printedTotals.join(QLatin1Char(' ')) << QStringLiteral("Employees Printed %1").arg(listed);
    // The company totals the periods' posted CILL.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(cents(company[3 * k]),
                  cents(num(QStringLiteral("select coalesce(sum(y1amt), 0) from qvytdallow where y1comp = 'ABC' and y1year = ? and y1period = ? and y1allow = 8"),
                            {historyYear, 3 - k})));

    auto sheet = [&] {
        QFile f(run(58, QStringLiteral("E"), 1, 3));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << dialogs->texts().join('|').toStdString();
        QStringList got = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        int at = 0;
        while (at < got.size() && !got[at].startsWith(QLatin1String("\"Pay Point\"")))
            ++at;
        EXPECT_GE(at, 1) << got.join('\n').toStdString();
        EXPECT_TRUE(at >= 1 && got[at - 1].contains(QLatin1String("Specific Allowance for last 3 Periods"))) << got.join('\n').toStdString();
        return got.mid(at);
    };
    const QStringList got = sheet();
    EXPECT_EQ(got.join('\n').toStdString(), want.join('\n').toStdString());
    EXPECT_EQ(sheet(), got);
    // Printed: every line, the pay-point totals and the company's, under the tax year.
    const QStringList lines = pdf(58, 1, 3);
    const QString text = lines.join(QLatin1Char('\n'));
    for (const QString& t : {QStringLiteral("Specific Allowance for last 3 Periods"), QStringLiteral("Tax Year %1").arg(historyYear),
                             QStringLiteral("CILL Per 3 Expected Diff CILL Per 2 Expected Diff CILL Per 1 Expected Diff")})
        EXPECT_TRUE(text.contains(t)) << t.toStdString() << "\n" << text.toStdString();
    const int first = int(lines.indexOf(printed.first()));
    ASSERT_GE(first, 0) << printed.first().toStdString() << "\n" << text.toStdString();
    EXPECT_EQ(lines.mid(first, printed.size()).join('\n').toStdString(), printed.join('\n').toStdString());
    EXPECT_EQ(pdf(58, 1, 3), lines);
    EXPECT_EQ(xyz(), before);
}


// ---- report 23 -----------------------------------------------------------------------------------

class Pl2Nssa : public Pl2Run {
protected:
    void SetUp() override
    {
        Pl2Run::SetUp();
        if (HasFatalFailure())
            return;
        // The councils as the Industry Councils screen keeps them (code table rows), the
        // company's council as Company Details saves it, the employees' as the employee screen.
        exec(QStringLiteral("delete from qvnec where n2nec in ('ENG', 'COM', 'GON')"));
        exec(QStringLiteral("insert into qvnec (n2nec, n2name, n2wcif) values ('ENG', 'Engineering', 1.25)"));
        exec(QStringLiteral("insert into qvnec (n2nec, n2name, n2wcif) values ('COM', 'Commerce', 2)"));
        exec(QStringLiteral("insert into qvnec (n2nec, n2name, n2wcif) values ('GON', 'Gone', 3)"));
        exec(QStringLiteral("update qvcompany set c2nec = 'ENG', c2nssano = 'NS-42', c2autonec = 'N' where c2comp = 'ABC'"));
        const char* councils[] = {"ENG", "COM", "GON"};
        for (int i = 0; i < 3; ++i) {
            const QString number = QStringLiteral("    %1").arg(i + 1);
            createEmployee(number, ppt);
            setSalary(number, 1000 * (i + 1), currencyMode == QLatin1String("E") ? 100 * (i + 1) : 0, QStringLiteral("m1pmethod = 'C', m1nec = '%1', m1nssano = 'N%2'").arg(QLatin1String(councils[i])).arg(i + 1));
        }
        payHistory(2);
        if (HasFatalFailure())
            return;
        otherCompany();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
};

class Pl2NssaBoth : public Pl2Nssa {
protected:
    Pl2NssaBoth() { currencyMode = QStringLiteral("E"); }
};

// The advice's amounts: thousands marked, no trailing zeros of the cents.
QString pl2Advice(double v)
{
    QString s = pl2Printed(v);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

// The month and due date of a pay day as the advice heads them.
QStringList pl2Month(const QString& payday)
{
    const QDate d = QDate::fromString(payday.trimmed(), QStringLiteral("dd/MM/yyyy"));
    const QDate due = d.addMonths(1);
    return {QStringLiteral("Contribution Month ") + QLocale(QLocale::English).monthName(d.month()) + QLatin1Char(' ') + QString::number(d.year()),
            QStringLiteral("Due Date 10 / %1 / %2").arg(due.month()).arg(due.year())};
}

// One employee's figures on the advice.
struct Pl2Advised {
    QString number;
    double insurable = 0, nssa = 0, base = 0, wcif = 0, usdNssa = 0, usdBase = 0, usdWcif = 0;
};

class Pl2NssaFigures {
public:
    // The council's WCIF rate as the Industry Councils screen keeps it; the company council's for
    // one no longer on it.
    static double rateOf(const QString& number)
    {
        const QString council = qv::dm().ibquorin.scalar(QStringLiteral("select m1nec from qvmaster where m1comp = 'ABC' and m1number = ?"), {number})
                                    .toString()
                                    .trimmed();
        const QVariant own = qv::dm().ibquorin.scalar(QStringLiteral("select n2wcif from qvnec where n2nec = ?"), {council});
        if (own.isValid() && !own.isNull())
            return own.toDouble();
        return qv::dm().ibquorin.scalar(QStringLiteral("select n2wcif from qvnec where n2nec = 'ENG'")).toDouble();
    }
    static double levy(double base, double rate) { return std::round(base * rate) / 100; }
};

// The current period, in local currency: each line the employee's month-to-date record as pay
// generation stored it (insurable earnings, the NSSA of both sides, the WCIF base) and its WCIF at
// his own council's rate; the totals the sums of the lines, the WCIF due each council's base at
// that council's rate (not all at the company's), the heading the period's month and due date;
// a council struck off the Industry Councils screen afterwards is taken at the company council's
// rate. Nothing of the other company; run twice, the same text.
TEST_F(Pl2Nssa, WcifDueByEachCouncilsRate)
{
    ASSERT_FALSE(HasFatalFailure());
    for (const bool struckOff : {false, true}) {
        SCOPED_TRACE(struckOff ? "council struck off" : "each council on file");
        if (struckOff) {
            // The third employee's council struck off the Industry Councils screen.
            exec(QStringLiteral("delete from qvnec where n2nec = 'GON'"));
            dm().ibquorin.commit();
        }
        QStringList want;
        Pl2Advised sum;
        double atCompanyRate = 0;
        for (const char* key : {"    1", "    2", "    3"}) {
            const QString n = QString::fromLatin1(key);
            Pl2Advised a;
            a.insurable = money("qvmtd", "m3", n, "m3nssai");
            a.nssa = money("qvmtd", "m3", n, "m3nssae") + money("qvmtd", "m3", n, "m3nssac");
            a.base = money("qvmtd", "m3", n, "m3wcifamt");
            a.wcif = Pl2NssaFigures::levy(a.base, Pl2NssaFigures::rateOf(n));
            EXPECT_GT(a.nssa, 0);
            EXPECT_GT(a.base, 0);
            atCompanyRate += Pl2NssaFigures::levy(a.base, 1.25);
            want << QStringList{n.trimmed(), master(n, "m1name"), master(n, "m1first"), master(n, "m1nssano"), pl2Printed(a.insurable), pl2Printed(a.nssa),
                                pl2Printed(a.base), pl2Printed(a.wcif)}
                        .join(QLatin1Char(' '))
                        .simplified();
            sum.insurable += a.insurable;
            sum.nssa += a.nssa;
            sum.base += a.base;
            sum.wcif += a.wcif;
        }
        if (!struckOff)
            EXPECT_NE(cents(sum.wcif), cents(atCompanyRate)) << "the councils' rates differ from the company's";
        else
            EXPECT_EQ(cents(sum.wcif), cents(Pl2NssaFigures::levy(1000, 1.25) + Pl2NssaFigures::levy(2000, 2) + Pl2NssaFigures::levy(3000, 1.25)));
        want << QStringList{QStringLiteral("Company Totals"), pl2Printed(sum.insurable), pl2Printed(sum.nssa), pl2Printed(sum.base), pl2Printed(sum.wcif)}.join(
            QLatin1Char(' '));
        const QStringList lines = pdf(23, openPeriod, openPeriod, QStringLiteral("C"));
        const QString text = lines.join(QLatin1Char('\n'));
        const int first = int(lines.indexOf(want.first()));
        ASSERT_GE(first, 0) << want.first().toStdString() << "\n" << text.toStdString();
        EXPECT_EQ(lines.mid(first, want.size()).join('\n').toStdString(), want.join('\n').toStdString());
        QStringList block = pl2Month(ctx().c2paydate);
        block << QStringLiteral("Employees for NSSA 3") << QStringLiteral("Employees for WCIF 3")
              << QStringLiteral("Insurable Earnings Z$ ") + pl2Advice(sum.insurable) << QStringLiteral("POBS (NSSA) Z$ ") + pl2Advice(sum.nssa)
              << QStringLiteral("WCIF Total Z$ ") + pl2Advice(sum.base) << QStringLiteral("WCIF Z$ ") + pl2Advice(sum.wcif)
              << QStringLiteral("NSSA & WCIF Z$ ") + pl2Advice(sum.nssa + sum.wcif) << QStringLiteral("NSSA Number NS-42")
              << QStringLiteral("Industry Code ENG") << QStringLiteral("Employees Printed 3");
        for (const QString& s : block)
            EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1String("US$"))) << text.toStdString();
        EXPECT_EQ(text.count(QStringLiteral("Company Totals")), 1) << text.toStdString();
        EXPECT_EQ(pdf(23, openPeriod, openPeriod, QStringLiteral("C")), lines);
    }
}

// A range of closed periods: "Period 1 to Period 2", the month and due date of the last period's
// pay day; each employee's NSSA and WCIF base summed over his stored history (the base his net
// salary: no back pay, leave pay or short time here), his insurable earnings those of the last
// period read (not a sum), the WCIF at his council's rate period by period. A logo that cannot be
// loaded is named and the advice goes out without it.
TEST_F(Pl2Nssa, RangeTakesTheLastPeriodsMonthAndABadLogoIsNamed)
{
    ASSERT_FALSE(HasFatalFailure());
    const int p1 = closedPeriods.front(), p2 = closedPeriods.back();
    auto history = [&](const QString& n, const char* expr, int from, int to) {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period between ? and ?")
                       .arg(QLatin1String(expr)),
                   {n, historyYear, from, to});
    };
    QStringList want;
    Pl2Advised sum;
    for (const char* key : {"    1", "    2", "    3"}) {
        const QString n = QString::fromLatin1(key);
        Pl2Advised a;
        a.insurable = history(n, "t1nssai", p2, p2);
        a.nssa = history(n, "t1nssae + t1nssac", p1, p2);
        a.base = history(n, "t1netsal", p1, p2);
        for (int p = p1; p <= p2; ++p)
            a.wcif += Pl2NssaFigures::levy(history(n, "t1netsal", p, p), Pl2NssaFigures::rateOf(n));
        EXPECT_GT(a.nssa, history(n, "t1nssae + t1nssac", p2, p2)) << "both periods";
        want << QStringList{n.trimmed(), master(n, "m1name"), master(n, "m1first"), master(n, "m1nssano"), pl2Printed(a.insurable), pl2Printed(a.nssa),
                            pl2Printed(a.base), pl2Printed(a.wcif)}
                    .join(QLatin1Char(' '))
                    .simplified();
        sum.insurable += a.insurable;
        sum.nssa += a.nssa;
        sum.base += a.base;
        sum.wcif += a.wcif;
    }
    want << QStringList{QStringLiteral("Company Totals"), pl2Printed(sum.insurable), pl2Printed(sum.nssa), pl2Printed(sum.base), pl2Printed(sum.wcif)}.join(
        QLatin1Char(' '));
    ctx().logofile = out.filePath(QStringLiteral("missing.png"));
    const QStringList lines = pdf(23, p1, p2);
    const QString text = lines.join(QLatin1Char('\n'));
    const int first = int(lines.indexOf(want.first()));
    ASSERT_GE(first, 0) << want.first().toStdString() << "\n" << text.toStdString();
    EXPECT_EQ(lines.mid(first, want.size()).join('\n').toStdString(), want.join('\n').toStdString());
    QStringList block = pl2Month(payday(p2));
    block << QStringLiteral("Period %1 to Period %2").arg(p1).arg(p2) << QStringLiteral("POBS (NSSA) Z$ ") + pl2Advice(sum.nssa)
          << QStringLiteral("WCIF Z$ ") + pl2Advice(sum.wcif) << QStringLiteral("NSSA & WCIF Z$ ") + pl2Advice(sum.nssa + sum.wcif);
    for (const QString& s : block)
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    EXPECT_TRUE(dialogs->saw(QStringLiteral("No Company Logo Available ") + out.filePath(QStringLiteral("missing.png"))))
        << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(ctx().logofile.isEmpty());
    EXPECT_EQ(pdf(23, p1, p2), lines);
}

// A company paying in both currencies, the current period: with "Both" each line the local and
// the US$ figures of the month-to-date record, the US$ block of the totals the sums of the US$
// columns; in US$ alone the US$ NSSA and WCIF with the insurable earnings' US$ share, in the US$
// format, no Z$ anywhere.
TEST_F(Pl2NssaBoth, BothCurrenciesAndUsdOnly)
{
    ASSERT_FALSE(HasFatalFailure());
    const double rate = num(QStringLiteral("select c3crossrate from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"), {historyYear, openPeriod});
    ASSERT_GT(rate, 0);
    for (const char* box : {"Both", "US$"}) {
        SCOPED_TRACE(box);
        const bool both = QLatin1String(box) == QLatin1String("Both");
        currencyBox = QLatin1String(box);
        QStringList want;
        Pl2Advised sum;
        for (const char* key : {"    1", "    2", "    3"}) {
            const QString n = QString::fromLatin1(key);
            auto m = [&](const char* f) { return money("qvmtd", "m3", n, f); };
            const double councilRate = Pl2NssaFigures::rateOf(n);
            Pl2Advised a;
            a.usdNssa = m("m3usdnssae") + m("m3usdnssac");
            a.usdBase = m("m3usdwcifamt");
            a.usdWcif = Pl2NssaFigures::levy(a.usdBase, councilRate);
            EXPECT_GT(a.usdNssa, 0);
            EXPECT_GT(a.usdBase, 0);
            QStringList line{n.trimmed(), master(n, "m1name"), master(n, "m1first"), master(n, "m1nssano")};
            if (both) {
                a.insurable = m("m3nssai");
                a.nssa = m("m3nssae") + m("m3nssac");
                a.base = m("m3wcifamt");
                a.wcif = Pl2NssaFigures::levy(a.base, councilRate);
                line << pl2Printed(a.insurable) << pl2Printed(a.nssa) << pl2Printed(a.base) << pl2Printed(a.wcif) << pl2Printed(a.usdNssa)
                     << pl2Printed(a.usdBase) << pl2Printed(a.usdWcif);
            } else {
                // The US$ share of his NSSA earnings, at the period's rate.
                const double usd = m("m3nstsal"), local = m("m3salary");
                a.insurable = std::round(m("m3nssai") * (usd / (usd + local / rate)) / rate * 100) / 100;
                line << pl2Printed(a.insurable) << pl2Printed(a.usdNssa) << pl2Printed(a.usdBase) << pl2Printed(a.usdWcif);
            }
            want << line.join(QLatin1Char(' ')).simplified();
            sum.insurable += a.insurable;
            sum.nssa += a.nssa;
            sum.base += a.base;
            sum.wcif += a.wcif;
            sum.usdNssa += a.usdNssa;
            sum.usdBase += a.usdBase;
            sum.usdWcif += a.usdWcif;
        }
        const QStringList lines = pdf(23, openPeriod, openPeriod, QStringLiteral("C"));
        const QString text = lines.join(QLatin1Char('\n'));
        const int first = int(lines.indexOf(want.first()));
        ASSERT_GE(first, 0) << want.first().toStdString() << "\n" << text.toStdString();
        EXPECT_EQ(lines.mid(first, want.size()).join('\n').toStdString(), want.join('\n').toStdString());
        QStringList block;
        if (both)
            block << QStringLiteral("US$ POBS (NSSA) US$ ") + pl2Advice(sum.usdNssa) << QStringLiteral("US$ WCIF US$ ") + pl2Advice(sum.usdWcif)
                  << QStringLiteral("US$ Total Due US$ ") + pl2Advice(sum.usdNssa + sum.usdWcif)
                  << QStringLiteral("ZWG Total Due Z$ ") + pl2Advice(sum.nssa + sum.wcif) << QStringLiteral("POBS (NSSA) Z$ ") + pl2Advice(sum.nssa)
                  << QStringLiteral("ZWG POBS (NSSA)");
        else
            block << QStringLiteral("Insurable Earnings US$ ") + pl2Advice(sum.insurable) << QStringLiteral("POBS (NSSA) US$ ") + pl2Advice(sum.usdNssa)
                  << QStringLiteral("WCIF US$ ") + pl2Advice(sum.usdWcif) << QStringLiteral("NSSA & WCIF US$ ") + pl2Advice(sum.usdNssa + sum.usdWcif);
        for (const QString& s : block)
            EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
        if (!both) {
            EXPECT_FALSE(text.contains(QLatin1String("Z$"))) << text.toStdString();
        }
        EXPECT_EQ(pdf(23, openPeriod, openPeriod, QStringLiteral("C")), lines);
    }
}


// ---- report 1 over a range whose last period was paid in US$ ------------------------------------

class Pl2Switch : public Pl2Run {
protected:
    void pay(double factor) const
    {
        const double base[] = {30000, 600, 6000};
        for (int i = 0; i < 3; ++i)
            setSalary(QStringLiteral("    %1").arg(i + 1), base[i] * factor, 0, QStringLiteral("m1pmethod = 'C', m1tinno = 'T%1'").arg(i + 1));
    }
    void SetUp() override
    {
        Pl2Run::SetUp();
        if (HasFatalFailure())
            return;
        for (int i = 1; i <= 3; ++i)
            createEmployee(QStringLiteral("    %1").arg(i), ppt);
        pay(1);
        // A ZWG PAYE adjustment of the third employee's in the first period, as Financial Details
        // saves it.
        dm().ibquorin.commit();
        FinancialRecord own;
        ASSERT_TRUE(readFinancialRecord(QStringLiteral("ABC"), QStringLiteral("    3"), own));
        own.zwgadjust = 10.30;
        ASSERT_TRUE(saveFinancialRecord(QStringLiteral("ABC"), QStringLiteral("    3"), own, FinancialSaveParts{})) << dialogs->texts().join('\n').toStdString();
        historyYear = ctx().c2taxyear;
        closedPeriods.push_back(ctx().c2period);
        payAndClosePeriod();
        if (HasFatalFailure())
            return;
        startNextPeriod();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("A"));
        if (HasFatalFailure())
            return;
        pay(1.0 / 25);
        dm().ibquorin.commit();
        FinancialRecord r;
        ASSERT_TRUE(readFinancialRecord(QStringLiteral("ABC"), QStringLiteral("    1"), r));
        r.usdadjust = 0.25;
        ASSERT_TRUE(saveFinancialRecord(QStringLiteral("ABC"), QStringLiteral("    1"), r, FinancialSaveParts{})) << dialogs->texts().join('\n').toStdString();
        closedPeriods.push_back(ctx().c2period);
        payAndClosePeriod();
        if (HasFatalFailure())
            return;
        startNextPeriod();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        pay(1);
        openPeriod = ctx().c2period;
        generatePeriod();
        if (HasFatalFailure())
            return;
        otherCompany();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
};

// The range's lines from the spreadsheet: from the column headings on.
QStringList pl2SheetLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList got = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    int at = 0;
    while (at < got.size() && !got[at].startsWith(QLatin1String("\"Pay Point\"")))
        ++at;
    return got.mid(at);
}

// A company paying in local currency whose second period was paid in US$ only (its currency
// switched through Currency Flags between the periods and back after it, the salaries entered in
// US$ for that month, a ZWG PAYE adjustment of the first period and a US$ one of the second saved
// through Financial Details): the YTD PAYE listing of a range in either currency states each
// period in the report's currency at the period's own rate, the PAYE and salary and the
// adjustment of the period's currency, so a range over both periods adds like amounts and keeps
// both adjustments; the company totals the sums of the lines; a period alone agrees with its
// reconciliation, the period's company-total row converted the same way.
TEST_F(Pl2Switch, RangeRestatesEachPeriodInTheReportsCurrency)
{
    ASSERT_FALSE(HasFatalFailure());
    const int p1 = closedPeriods.front(), p2 = closedPeriods.back();
    auto stored = [](const char* sql, const QVariantList& binds) { return scalar(QString::fromLatin1(sql), binds); };
    ASSERT_EQ(stored("select c7usenostra from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?", {historyYear, p1})
                  .toString()
                  .trimmed(),
              QStringLiteral("N"));
    ASSERT_EQ(stored("select c7usenostra from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?", {historyYear, p2})
                  .toString()
                  .trimmed(),
              QStringLiteral("A"));
    EXPECT_EQ(cents(money("qvtran", "t1", QStringLiteral("    1"), "max(t1usdadjust)")), 25);
    EXPECT_EQ(cents(money("qvtran", "t1", QStringLiteral("    3"), "max(t1zwgadjust)")), 1030);
    for (const char* box : {"ZWG", "US$"}) {
        const bool usd = QLatin1String(box) == QLatin1String("US$");
        currencyBox = QLatin1String(box);
        for (const auto& [from, to] : {std::pair{p1, p2}, std::pair{p2, p2}, std::pair{p1, p1}}) {
            SCOPED_TRACE(std::string(box) + " " + std::to_string(from) + "-" + std::to_string(to));
            QStringList want{QStringLiteral("\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"First Name\",\"Grade\",\"ID Number\",\"Adjustment\",\"Std PAYE\","
                                            "\"PAYE + Adjustment\",\"Salary\"")};
            double sums[4] = {};
            int listed = 0;
            for (const char* key : {"    1", "    2", "    3"}) {
                const QString n = QString::fromLatin1(key);
                double adj = 0, paye = 0, salary = 0;
                for (int p = from; p <= to; ++p) {
                    const bool usdPeriod = p == p2;
                    const double rate = stored("select c3crossrate from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?", {historyYear, p})
                                            .toDouble();
                    EXPECT_EQ(cents(rate), 2500);
                    auto restate = [&](double v) {
                        if (usd && !usdPeriod)
                            return std::round(v / rate * 100) / 100;
                        if (!usd && usdPeriod)
                            return std::round(v * rate * 100) / 100;
                        return v;
                    };
                    auto t = [&](const char* col) {
                        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and "
                                                  "t1period = ?")
                                       .arg(QLatin1String(col)),
                                   {n, historyYear, p});
                    };
                    adj += restate(t(usdPeriod ? "t1usdadjust" : "t1zwgadjust"));
                    paye += restate(t("t1paye"));
                    salary += restate(t("t1netsal"));
                }
                if (paye == 0)
                    continue;
                const QString point = scalar(QStringLiteral("select m1ppt from qvmaster where m1comp = 'ABC' and m1number = ?"), {n}).toString();
                QStringList cells{point.trimmed(), scalar(QStringLiteral("select p1desc from qvppt where p1comp = 'ABC' and p1ppt = ?"), {point}).toString().trimmed(),
                                  n.trimmed(), master(n, "m1name"), master(n, "m1first"), master(n, "m1grade"), master(n, "m1idno")};
                const double v[4] = {adj, paye, paye + adj, salary};
                for (int i = 0; i < 4; ++i) {
                    cells << pl2Cell(v[i]);
                    sums[i] += v[i];
                }
                want << pl2Quoted(cells);
                ++listed;
            }
            EXPECT_EQ(listed, 2);
            QStringList totals{QStringLiteral("Company Totals"), QString::number(listed), QStringLiteral("Employees Printed"), {}, {}, {}, {}};
            for (double v : sums)
                totals << pl2Cell(v);
            want << pl2Quoted(totals);
            const QStringList got = pl2SheetLines(run(1, QStringLiteral("E"), from, to));
            EXPECT_EQ(got.join('\n').toStdString(), want.join('\n').toStdString()) << dialogs->texts().join('|').toStdString();
            if (from == to) {
                // The period's reconciliation under its lines: its company-total row in the same
                // currency, the sum of the lines' PAYE.
                const QString text = pdf(1, from, to).join(QLatin1Char('\n'));
                EXPECT_TRUE(text.contains(QStringLiteral(" PAYE %1").arg(pl2Printed(sums[1])))) << text.toStdString();
            }
        }
    }
}

// The run's two large reads made on connections of their own, or failing to open and read on the
// run's own, give the lines the run's own reads give over a range whose last period was paid in
// US$ only.
TEST_F(Pl2Switch, SeparateReadsGiveThePlainReadsLines)
{
    ASSERT_FALSE(HasFatalFailure());
    PayeReadSettings& settings = payereadsettings();
    const PayeReadCounts& counts = payereadcounts();
    auto cannotOpen = [] {
        ConnectionLogin l = ConnectionLogin::of(dm().ibquorin);
        l.path += QStringLiteral(".missing");
        return l;
    };
    const int p1 = closedPeriods.front(), p2 = closedPeriods.back();
    const struct {
        int from, to;
        const char *all, *box;
    } cases[] = {{p1, p2, "No", "ZWG"}, {p2, p2, "Yes", "ZWG"}, {p1, p2, "Yes", "US$"}, {p2, p2, "No", "US$"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.from) + "-" + std::to_string(k.to) + " " + k.all + " " + k.box);
        currencyBox = QLatin1String(k.box);
        allBox = QLatin1String(k.all);
        const PayeReadCounts before = counts;
        settings.separate = false;
        const QStringList plain = pl2SheetLines(run(1, QStringLiteral("E"), k.from, k.to));
        EXPECT_EQ(counts.taken + counts.failed + counts.differed, before.taken + before.failed + before.differed);
        ASSERT_TRUE(plain.join('\n').contains(QLatin1String("\"Company Totals\""))) << plain.join('\n').toStdString();
        // The US$ adjustment of the last period, in the report's currency.
        EXPECT_TRUE(plain.join('\n').contains(QLatin1String(k.box) == QLatin1String("US$") ? QLatin1String("\"0.25\"") : QLatin1String("\"6.25\"")))
            << plain.join('\n').toStdString();
        settings.separate = true;
        EXPECT_EQ(pl2SheetLines(run(1, QStringLiteral("E"), k.from, k.to)), plain);
        EXPECT_EQ(counts.taken, before.taken + 2);
        settings.login = cannotOpen;
        const QStringList failing = pl2SheetLines(run(1, QStringLiteral("E"), k.from, k.to));
        settings.login = {};
        EXPECT_EQ(counts.failed, before.failed + 2);
        EXPECT_EQ(counts.taken, before.taken + 2);
        EXPECT_EQ(counts.differed, before.differed);
        EXPECT_EQ(failing, plain);
    }
    settings.separate = false;
    allBox = QStringLiteral("No");
}

} // namespace
