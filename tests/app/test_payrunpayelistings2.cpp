// The NSSA P9 claim forms of the terminated staff (report 41) and the cash in lieu of leave of the
// last three periods (58), over what the pay run itself stored: a company made by the take-on run
// paying in local currency, employees made through their own routine, periods paid by pay
// generation and closed by the pay update, an employee ended through his dates screen's save.
// The forms and lines are the stored history's, the totals the sums of the lines; run twice, the
// same text; a second company's copy of the rows never printed.
#include "common/calendar.h"
#include "common/sharedvars.h"
#include "employees/personaldates.h"
#include "employees/personaldetails.h"
#include "reports/commonrun.h"
#include "reports/pdftext.h"
#include "reports/reportheads.h"
#include "reports/reportrequest.h"
#include "support/payruncompany.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QSqlQuery>
#include <QRegularExpression>
#include <QTemporaryDir>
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

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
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
    QString run(int reportno, const QString& printmode, int from, int to)
    {
        Context& c = ctx();
        c.viewyear = historyYear;
        a139checkdate();
        c.reportno = reportno;
        c.callmode = QStringLiteral("P");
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
        boxes.boxes.cmball = QStringLiteral("No");
        boxes.boxes.cmbsalary = salaryBox;
        boxes.boxes.cmbnostra = QStringLiteral("ZWG");
        boxes.cmbppt = QStringLiteral("No");
        dialogs->clear();
        if (!runCommonReport(boxes))
            return {};
        return printmode == QLatin1String("E") ? vars().outfilepath : repvars().pdffile;
    }
    QStringList pdf(int reportno, int from, int to)
    {
        const QString file = run(reportno, QStringLiteral("F"), from, to);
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
        const int next = all.indexOf(QRegularExpression(QStringLiteral("^Employee Number ")), at + 1);
        const QStringList own = all.mid(at, next < 0 ? -1 : next - at);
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

} // namespace
