// The arrears report (54) over what the pay run stored: a company made by the take-on run whose
// arrears are kept from its first period (saved as the Company Flags screen saves the start), two
// employees through their own routine paid in cash, the initial arrears and the amounts paid back
// taken on through the arrears routine, two periods paid by pay generation and closed by the pay
// update and a third generated. Each line is its employee's stored figures: arrears brought
// forward, paid back and net pay of the history from the arrears start, this period's net and
// what is paid now, carried forward. Beside them an employee away in the period now generated
// (no This Period figure, and what he is to be paid back now stays owed) and one never paid who is
// owed nothing and is not listed.
#include "common/sharedvars.h"
#include "company/companyflags.h"
#include "input/arrears.h"
#include "reports/amounttexts.h"
#include "reports/common/commonrun.h"
#include "reports/pdftext.h"
#include "reports/period/periodlistings.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportrequest.h"
#include "support/payruncompany.h"

#include <QFile>
#include <map>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class CtlArrears : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        createEmployee(QStringLiteral("    1"), ppt, QStringLiteral("Tendai"));
        setSalary(QStringLiteral("    1"), 20000, 0, QStringLiteral("m1pmethod = 'C', m1grade = 'G4'"));
        createEmployee(QStringLiteral("    2"), ppt, QStringLiteral("Rudo"));
        setSalary(QStringLiteral("    2"), 9000, 0, QStringLiteral("m1pmethod = 'C', m1grade = 'B2'"));
        ctlMoreStaff();
        // Arrears recorded in wage payments from the first period, as the Company Flags screen
        // saves its switch and the start.
        readCompanyFlags();
        ctx().p7flag114 = QStringLiteral("Y");
        ASSERT_TRUE(takeArrearsStart(ctx().c2period, ctx().c2taxyear));
        ASSERT_EQ(saveCompanyFlags(false), FlagSave::Written) << dialogs->texts().join('|').toStdString();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        // Tendai is owed 100.00 and is paid back 40.00 in the first period.
        ASSERT_EQ(saveArrears(QStringLiteral("    1"), 100, 40), QString()) << dialogs->texts().join('|').toStdString();
        ctlTakeOn();
        if (HasFatalFailure())
            return;
        payHistory(2, {}, [this](int closed) {
            // And 30.00 in the period now being paid.
            if (closed == 2)
                ASSERT_EQ(saveArrears(QStringLiteral("    1"), 100, 30), QString()) << dialogs->texts().join('|').toStdString();
            ctlStarted(closed);
        });
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    // Further employees through their routine before the arrears are taken on, the further
    // initial arrears taken on with Tendai's, and the clerk's changes as each next period starts
    // (`closed` periods closed so far).
    virtual void ctlMoreStaff() {}
    virtual void ctlTakeOn() {}
    virtual void ctlStarted(int closed) { (void)closed; }

    // Report 54 of the current period to the spreadsheet: its rows after the title and headings,
    // each split into its cells.
    QList<QStringList> ctlRows(QString& all)
    {
        Context& c = ctx();
        c.reportno = 54;
        c.callmode = QStringLiteral("C");
        c.printmode = QStringLiteral("E");
        c.outfileext = QStringLiteral("csv");
        c.outfiletitle = QStringLiteral("List");
        vars().outfilename = QStringLiteral("ABC List.csv");
        vars().outfilepath = QDir(qv::filesFolder()).filePath(vars().outfilename);
        QFile::remove(vars().outfilepath);
        dialogs->clear();
        if (!runCommonReport({})) {
            all = dialogs->texts().join(QLatin1Char('|'));
            return {};
        }
        QFile f(vars().outfilepath);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        all = QString::fromLatin1(f.readAll());
        QList<QStringList> rows;
        for (const QString& line : all.split(QStringLiteral("\r\n")).mid(2))
            if (!line.isEmpty())
                rows << line.mid(1, line.size() - 2).split(QStringLiteral("\",\""));
        return rows;
    }
    // The employee's sum of `expr` over the history from the arrears start.
    static double ctlHistory(const char* expr, const QString& number)
    {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1number = ?").arg(QLatin1String(expr)), {number});
    }
};

TEST_F(CtlArrears, EachLineIsTheStoredArrearsHistoryAndThisPeriod)
{
    ASSERT_FALSE(HasFatalFailure());
    // Two companies in one file (by hand): another company's employee "    1" with arrears, a
    // history from the arrears start and a net this period changes nothing here.
    exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1current, m1absent, m1endyr, m1enddm, m1arrears, "
                        "m1pdnow, m1exemp) values ('XYZ', '    1', ?, 'Dube', 'Nyasha', 'Y', 'N', 0, 0, 1000, 300, 'N')"),
         {ppt});
    // Two companies in one file (by hand): the other company's history row of the period closed first.
    exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1actyear, t1period, t1payback, t1net) values ('XYZ', '    1', ?, ?, ?, 400, 9999)"),
         {historyYear, historyYear, closedPeriods.front()});
    // Two companies in one file (by hand): the other company's month-to-date record.
    exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3net) values ('XYZ', '    1', 7777)"));
    dm().ibquorin.commit();
    // The pay update booked what was paid back in each period it closed.
    EXPECT_EQ(cents(ctlHistory("t1payback", QStringLiteral("    1"))), 4000);
    QString all;
    const QList<QStringList> rows = ctlRows(all);
    EXPECT_FALSE(all.contains(QLatin1String("Nyasha"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"First Name\",\"Grade\",\"ID No\",\"Arrears B/Fwd\","
                                           "\"Paid Back\",\"Net Pay Owed\",\"This Period\",\"Paid Now\",\"Arrears C/Fwd\"\r\n")))
        << all.toStdString();
    // The two employees and the company totals.
    ASSERT_EQ(rows.size(), 3) << all.toStdString();
    ASSERT_EQ(rows.last().value(0), QStringLiteral("Company Totals")) << all.toStdString();
    EXPECT_EQ(rows.last().value(1), QStringLiteral("2")) << all.toStdString();
    std::vector<long long> sums(13, 0);
    for (const QStringList& r : rows.mid(0, 2)) {
        ASSERT_EQ(r.size(), 13) << r.join('|').toStdString();
        for (int k = 7; k < 13; ++k)
            sums[size_t(k)] += cents(r[k].toDouble());
        const QString number = r[2].rightJustified(5, QLatin1Char(' '));
        SCOPED_TRACE(number.toStdString());
        const bool owed = number == QLatin1String("    1");
        const double bf = owed ? 100 : 0, paidback = ctlHistory("t1payback", number), net = ctlHistory("t1net", number);
        const double now = num(QStringLiteral("select m3net from qvmtd where m3comp = 'ABC' and m3number = ?"), {number});
        const double paidnow = owed ? 30 : 0;
        ASSERT_GT(now, 0);
        EXPECT_EQ(r[5], owed ? QStringLiteral("G4") : QStringLiteral("B2"));
        EXPECT_EQ(cents(r[7].toDouble()), cents(bf));
        EXPECT_EQ(cents(r[8].toDouble()), cents(paidback));
        EXPECT_EQ(cents(r[9].toDouble()), cents(net));
        EXPECT_EQ(cents(r[10].toDouble()), cents(now));
        EXPECT_EQ(cents(r[11].toDouble()), cents(paidnow));
        EXPECT_EQ(cents(r[12].toDouble()), cents(bf - paidback + net - paidnow + now));
    }
    // The company totals are the sums of the lines.
    ASSERT_EQ(rows.last().size(), 13) << all.toStdString();
    for (int k = 7; k < 13; ++k)
        EXPECT_EQ(cents(rows.last()[k].toDouble()), sums[size_t(k)]) << k << "\n" << all.toStdString();
    QString again;
    EXPECT_EQ(ctlRows(again), rows);
}

// Beside Tendai and Rudo: Farai, owed 50.00 from the arrears start, paid in the two closed periods
// and away in the period now generated, as the employee screen marks him, with 20.00 to be paid
// back now; and Chipo, away since she was taken on, never paid and owed nothing.
class PrlArrearsAway : public CtlArrears {
protected:
    void ctlMoreStaff() override
    {
        createEmployee(QStringLiteral("    3"), ppt, QStringLiteral("Farai"));
        setSalary(QStringLiteral("    3"), 16000, 0, QStringLiteral("m1pmethod = 'C', m1grade = 'A1'"));
        createEmployee(QStringLiteral("    4"), ppt, QStringLiteral("Chipo"), QStringLiteral("F"));
        // Away from the start, as the employee screen's absent flag keeps her.
        setSalary(QStringLiteral("    4"), 12000, 0, QStringLiteral("m1pmethod = 'C', m1grade = 'C3', m1absent = 'Y'"));
    }
    void ctlTakeOn() override
    {
        ASSERT_EQ(saveArrears(QStringLiteral("    3"), 50, 0), QString()) << dialogs->texts().join('|').toStdString();
    }
    void ctlStarted(int closed) override
    {
        if (closed != 2)
            return;
        ASSERT_EQ(saveArrears(QStringLiteral("    3"), 50, 20), QString()) << dialogs->texts().join('|').toStdString();
        // Away this period, as the employee screen marks him: the run makes him not current.
        exec(QStringLiteral("update qvmaster set m1absent = 'Y' where m1comp = 'ABC' and m1number = '    3'"));
    }

    // Report 54 of the current period printed: the PDF's lines, the whole text in `all`.
    QStringList prlPrinted(QString& all)
    {
        Context& c = ctx();
        c.reportno = 54;
        c.callmode = QStringLiteral("C");
        c.printmode = QStringLiteral("F");
        c.outfileext = QStringLiteral("csv");
        c.outfiletitle = QStringLiteral("List");
        vars().outfilename = QStringLiteral("ABC List.csv");
        vars().outfilepath = QDir(qv::filesFolder()).filePath(vars().outfilename);
        dialogs->clear();
        if (!runCommonReport({})) {
            all = dialogs->texts().join(QLatin1Char('|'));
            return {};
        }
        const QStringList lines = qvtest::pdfLines(repvars().pdffile);
        all = lines.join(QLatin1Char('\n'));
        return lines;
    }
};

// Report 54 once pay is generated: an employee away this period has no This Period figure and
// what he is to be paid back now stays owed (the pay update books nothing for him); his history
// net from the arrears start is owed. An employee who was never paid and is owed nothing is not
// listed. Printed and as a spreadsheet, each line its employee's stored figures and the company
// totals their sums.
TEST_F(PrlArrearsAway, AnEmployeeAwayThisPeriodHasNoThisPeriodFigure)
{
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(scalar(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")).toString().trimmed(), QStringLiteral("Y"));
    // The run made Farai not current and paid him nothing this period; Chipo was never paid.
    EXPECT_EQ(text("qvmaster", "m1", QStringLiteral("    3"), "m1current"), QStringLiteral("N"));
    EXPECT_EQ(cents(num(QStringLiteral("select coalesce(sum(m3net), 0) from qvmtd where m3comp = 'ABC' and m3number = '    3'"))), 0);
    EXPECT_GT(ctlHistory("t1net", QStringLiteral("    3")), 0);
    EXPECT_EQ(cents(ctlHistory("t1net", QStringLiteral("    4"))), 0);
    EXPECT_EQ(cents(ctlHistory("t1payback", QStringLiteral("    4"))), 0);

    QString all;
    const QList<QStringList> rows = ctlRows(all);
    EXPECT_FALSE(all.contains(QLatin1String("Chipo"))) << all.toStdString();
    ASSERT_EQ(rows.size(), 4) << all.toStdString();
    ASSERT_EQ(rows.last().value(0), QStringLiteral("Company Totals")) << all.toStdString();
    EXPECT_EQ(rows.last().value(1), QStringLiteral("3")) << all.toStdString();
    struct Figures {
        double bf, paidback, net, now, paidnow, cf;
    };
    std::map<QString, Figures> expected;
    for (const char* n : {"    1", "    2", "    3"}) {
        const QString number = QString::fromLatin1(n);
        const bool working = number != QLatin1String("    3");
        Figures f{};
        f.bf = number == QLatin1String("    1") ? 100 : number == QLatin1String("    3") ? 50 : 0;
        f.paidback = ctlHistory("t1payback", number);
        f.net = ctlHistory("t1net", number);
        f.now = working ? num(QStringLiteral("select m3net from qvmtd where m3comp = 'ABC' and m3number = ?"), {number}) : 0;
        f.paidnow = number == QLatin1String("    1") ? 30 : number == QLatin1String("    3") ? 20 : 0;
        f.cf = f.bf - f.paidback + f.net + (working ? f.now - f.paidnow : 0);
        expected[number] = f;
    }
    // Farai's 50.00 was taken on; nothing was paid back in the closed periods.
    EXPECT_EQ(cents(expected[QStringLiteral("    3")].paidback), 0);
    std::vector<long long> sums(13, 0);
    for (const QStringList& r : rows.mid(0, 3)) {
        ASSERT_EQ(r.size(), 13) << r.join('|').toStdString();
        const QString number = r[2].rightJustified(5, QLatin1Char(' '));
        SCOPED_TRACE(number.toStdString());
        ASSERT_TRUE(expected.count(number));
        const Figures& f = expected[number];
        // The lead cells: his pay point and its description, surname, first name, grade and ID.
        EXPECT_EQ(r[0], ppt.trimmed());
        EXPECT_EQ(r[1], scalar(QStringLiteral("select p1desc from qvppt where p1comp = 'ABC' and p1ppt = ?"), {ppt}).toString().trimmed());
        EXPECT_EQ(r[3], QStringLiteral("Moyo"));
        EXPECT_EQ(r[4], text("qvmaster", "m1", number, "m1first"));
        EXPECT_EQ(r[5], text("qvmaster", "m1", number, "m1grade"));
        EXPECT_EQ(r[6], text("qvmaster", "m1", number, "m1idno"));
        const double cells[] = {f.bf, f.paidback, f.net, f.now, f.paidnow, f.cf};
        for (int k = 7; k < 13; ++k) {
            EXPECT_EQ(cents(r[k].toDouble()), cents(cells[k - 7])) << r[k].toStdString() << " in column " << k;
            sums[size_t(k)] += cents(r[k].toDouble());
        }
    }
    ASSERT_EQ(rows.last().size(), 13) << all.toStdString();
    for (int k = 7; k < 13; ++k)
        EXPECT_EQ(cents(rows.last()[k].toDouble()), sums[size_t(k)]) << k << "\n" << all.toStdString();

    // Printed: the title, after generation, of the current staff; the same lines.
    QString printed;
    const QStringList lines = prlPrinted(printed);
    ASSERT_FALSE(lines.isEmpty()) << printed.toStdString();
    EXPECT_TRUE(printed.contains(kArrearsTitle)) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("After Generation"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("Current Staff Only"))) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QLatin1String("Chipo"))) << printed.toStdString();
    for (const QStringList& r : rows.mid(0, 3)) {
        const Figures& f = expected[r[2].rightJustified(5, QLatin1Char(' '))];
        QStringList words{r[2], r[3], r[4], r[5], r[6]};
        for (double v : {f.bf, f.paidback, f.net, f.now, f.paidnow, f.cf})
            words << reporttest::money(v);
        const QString line = words.join(QLatin1Char(' ')).simplified();
        EXPECT_TRUE(lines.contains(line)) << line.toStdString() << "\n" << printed.toStdString();
    }
    QString again;
    EXPECT_EQ(prlPrinted(again), lines);
}

} // namespace
