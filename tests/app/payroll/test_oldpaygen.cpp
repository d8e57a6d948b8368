// The old pay generation on a company made by the take-on run: a refused start leaves every table as
// it was, the walk's decisions (names, nameless and "Total" rows, unusable dates records, stray
// import rows, status, dates marks, leave periods, pays left), the clearing of this company's
// control totals only, the parameters written at the end, the one-employee run, and the screen
// opened from its menu item.
#include "app/qvmenuscr.h"
#include "common/codereads.h"
#include "codes/paypoints.h"
#include "codes/taxyears.h"
#include "employees/currentemployee.h"
#include "common/runtransaction.h"
#include "employees/employeedates.h"
#include "payroll/oldpay/oldpaygen.h"
#include "payroll/records/payerecord.h"
#include "payroll/rules/pensionlevy.h"
#include "payroll/rules/payrun.h"
#include "payroll/paygen/runchecks.h"
#include "payroll/paygen/runcostsplit.h"
#include "screens/common/screenregistry.h"
#include "screens/payroll/payrollscreens.h"
#include "screens/payroll/qvoldpaygenscr.h"
#include "support/payruncompany.h"
#include "app/companytables.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>
#include <cmath>
#include <map>

using namespace qv;
using namespace qv::oldpay;

namespace {

using apptest::Rows;
using apptest::allTables;

// What one employee looked like to the calculation of the walk.
struct WalkSeen {
    QString status, currentpost, current;
    int paysleft = 0;
};

class OldPayRun : public qvtest::PayRunCompany<> {
protected:
    std::map<QString, WalkSeen> seen;
    std::map<QString, int> leaveperiods;   // leave periods the earnings step finds, by employee

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        createEmployee(QStringLiteral("00001"), ppt);
        createEmployee(QStringLiteral("00002"), ppt);
        setSalary(QStringLiteral("00001"), 5000, 0, QStringLiteral("m1absent = 'N'"));
        setSalary(QStringLiteral("00002"), 6000, 0, QStringLiteral("m1absent = 'N'"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        installPaySteps();
    }

    // The routines the later parts of the run provide, each as doing nothing but noting what the
    // walk handed them.
    void installQuietSteps()
    {
        for (const QString& name : oldPayStepNames())
            installOldPayStep(name, [] {});
        installOldPayStep(QStringLiteral("earnings"), [this] {
            const Context& c = ctx();
            const QString n = c.m1number.trimmed();
            seen[n] = {oldrun().statustext, oldrun().currentpost, c.m1current, c.c2pdaysleft};
            if (leaveperiods.count(n)) {
                payemp().m2lveperiods = leaveperiods.at(n);
                onleavecount();
            }
        });
    }

    // The run's routines are those of the program (installPaySteps, in SetUp) unless a test puts
    // its own in their place.
    Outcome run(bool full = true, const QString& only = QString())
    {
        resetPayGen();
        resetOldRun();
        oldrun().fullrun = full;
        oldrun().runempno = only;
        dialogs->clear();
        const Outcome o = startOldPayGeneration();
        dm().ibquorin.commit();
        return o;
    }

    static Rows snapshot()
    {
        dm().ibquorin.commit();
        Rows out;
        for (const QString& table : allTables()) {
            QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select * from %1").arg(table));
            QStringList rows;
            while (q.next()) {
                QStringList cols;
                for (int i = 0; i < q.record().count(); ++i)
                    cols << q.value(i).toString();
                rows << cols.join(QLatin1Char('|'));
            }
            rows.sort();
            out[table] = rows;
        }
        return out;
    }
    static void expectSame(const Rows& before, const Rows& after, const std::string& what)
    {
        for (const auto& [table, rows] : before)
            EXPECT_EQ(rows, after.at(table)) << what << ": " << table.toStdString() << " changed";
    }
    static QString masterText(const QString& number, const char* field)
    {
        return scalar(QStringLiteral("select %1 from qvmaster where m1comp = 'ABC' and m1number = ?").arg(QLatin1String(field)), {number})
            .toString()
            .trimmed();
    }
    static int rows(const QString& sql, const QVariantList& binds = {}) { return scalar(sql, binds).toInt(); }
};

// Every refusal of the start leaves every table as it was, the period's control totals (which the
// set-up clears before the later checks) among them.
TEST_F(OldPayRun, ARefusedStartWritesNothing)
{
    ASSERT_FALSE(HasFatalFailure());
    const Context& c = ctx();
    // The company-total row and one control line of the start period, keys only, standing for what
    // an earlier start of the period left: the start's set-up clears them, so a refused start must
    // leave them as they were. By hand so that there is exactly the one control line counted below
    // after every case, and no generated period whose flags would change the refusals.
    exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7actyear) values ('ABC', '999', ?, ?, ?)"),
         {c.c2taxyear, c.startperiod, c.c2taxyear});
    exec(QStringLiteral("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6actyear) values ('ABC', ?, ?, ?, 1, ?)"),
         {ppt, c.c2taxyear, c.startperiod, c.c2taxyear});
    dm().ibquorin.commit();
    const QString sector = c.p7sector;
    struct Case {
        const char* what;
        QString setup;
        QString message;
        bool answerNo = false;
    } cases[] = {
        {"unnamed pay point", QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', '  7', '')"), kNamePayPoints},
        {"no cost centre", QStringLiteral("delete from qvcost where c1comp = 'ABC'"), kNoCostCentres},
        {"pay update done", QStringLiteral("update qvparam set p7flag88 = 'Y' where p7comp = 'ABC'"), kRunStartOfPay},
        {"split costs, No", QStringLiteral("update qvparam set p7flag43 = 'Y' where p7comp = 'ABC'"), QStringLiteral("The split costs are not set up"),
         true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        for (const QString& s : k.setup.split(QStringLiteral("; ")))
            exec(s);
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        const Rows before = snapshot();
        if (k.answerNo)
            dialogs->answer(Answer::No);
        EXPECT_EQ(run(), Outcome::Refused) << dialogs->texts().join('|').toStdString();
        EXPECT_TRUE(dialogs->saw(k.message)) << dialogs->texts().join('|').toStdString();
        expectSame(before, snapshot(), k.what);
        EXPECT_EQ(rows(QStringLiteral("select count(*) from qvcontrol where c6comp = 'ABC'")), 1);
        EXPECT_NE(ctx().paygendone, QStringLiteral("Y"));
        // the company as it was for the next case
        exec(QStringLiteral("update qvparam set p7sector = ? where p7comp = 'ABC'"), {sector});
        exec(QStringLiteral("update qvcodates set c3crossrate = 25 where c3comp = 'ABC'"));
        exec(QStringLiteral("update qvparam set p7flag122 = 'N', p7flag88 = 'N', p7flag43 = 'N' where p7comp = 'ABC'"));
        exec(QStringLiteral("delete from qvppt where p1comp = 'ABC' and p1ppt = '  7'"));
        if (rows(QStringLiteral("select count(*) from qvcost where c1comp = 'ABC'")) == 0)
            exec(QStringLiteral("insert into qvcost (c1comp, c1cost, c1desc) values ('ABC', ?, 'Admin')"), {cost});
        dm().ibquorin.commit();
    }
}

// The set-up's deduction codes: the missing system codes made, the class of this company's codes
// below 120 kept (another company's never), and with split costing the overtime multipliers of
// the columns from this company's allowance rates.
TEST_F(OldPayRun, DeductionCodesAndOvertimeRatesOfTheSetUp)
{
    ASSERT_FALSE(HasFatalFailure());
    exec(QStringLiteral("delete from qvdedn where d1comp = 'ABC' and d1dedn in (47, 48, 130, 100)"));
    exec(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc, d1clear) values ('ABC', 47, 'Club', '3')"));
    exec(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc, d1clear) values ('ABC', 48, 'Shop', '7')"));
    exec(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc, d1clear) values ('ABC', 130, 'Loan', '2')"));
    exec(QStringLiteral("delete from qvdedn where d1comp = 'XYZ' and d1dedn = 49"));
    exec(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc, d1clear) values ('XYZ', 49, 'Theirs', '4')"));
    exec(QStringLiteral("update qvallow set a1bigrate = 2, a1type = 'O' where a1comp = 'ABC' and a1allow = 2"));
    exec(QStringLiteral("update qvallow set a1bigrate = 7 where a1comp <> 'ABC' and a1allow in (1, 2)"));
    exec(QStringLiteral("update qvparam set p7flag43 = 'Y' where p7comp = 'ABC'"));
    exec(QStringLiteral("insert into qvmcost (c10comp, c10number, c10cost, c10hours) values ('ABC', '00001', ?, 8)"), {cost});
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    f50readallow();   // as the screen loads the codes when it opens
    installQuietSteps();
    installOldPayStep(QStringLiteral("clearworkvalues"), {});   // the run stops at the first employee
    run();
    const qv::oldpay::OldPayRun& r = oldrun();
    EXPECT_EQ(rows(QStringLiteral("select count(*) from qvdedn where d1comp = 'ABC' and d1dedn = 100")), 0)
        << "the run kept nothing";
    EXPECT_EQ(r.dednclass[47], 3);
    EXPECT_EQ(r.dednclass[48], 0);
    EXPECT_EQ(r.dednclass[130], 0) << "codes from 120 have no class";
    EXPECT_EQ(r.dednclass[49], 0) << "another company's code";
    EXPECT_EQ(r.dednclear[48], QStringLiteral("7"));
    EXPECT_EQ(r.dednclear[130], QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(double(payrun().mcmult[1]), 1.5);
    EXPECT_DOUBLE_EQ(double(payrun().mcmult[2]), 2.0);
    // the same set-up kept: the missing system code made
    {
        RunTransaction t;
        loaddedncodes();
        EXPECT_EQ(rows(QStringLiteral("select count(*) from qvdedn where d1comp = 'ABC' and d1dedn = 100")), 1);
    }
}

// The deductions step of a current employee on the company's own rows: his deduction of the period
// into his totals and his pay point's, his salary into the gross of the year forecast over his pays
// left; the other employee's figures are his own.
TEST_F(OldPayRun, DeductionsStepOnTheCompanyRows)
{
    ASSERT_FALSE(HasFatalFailure());
    exec(QStringLiteral("delete from qvdedn where d1comp = 'ABC' and d1dedn = 47"));
    exec(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc, d1short, d1type, d1clear, d1nstflag) "
                        "values ('ABC', 47, 'Club', 'Club', 'A', 'N', 'N')"));
    exec(QStringLiteral("insert into qvless (l1comp, l1number, l1seq, l1dedn, l1amt) values ('ABC', '00001', 1, 47, 50)"));
    exec(QStringLiteral("delete from qvallow where a1comp = 'ABC' and a1allow = 55"));
    exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1short, a1type, a1nstflag, a1reg) "
                        "values ('ABC', 55, 'Housing Allowance', 'Housing', 'T', 'N', 'Y')"));
    exec(QStringLiteral("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2amt) values ('ABC', '00001', 1, 55, 250)"));
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    struct Got {
        double otherdedns = 0, gross = 0, ytdgross = 0, expgross = 0, pptcode47 = 0;
        double line1 = 0, pptcode55 = 0;
        QString line1desc;
        double levy = 0;
        double taxable = 0, payebefore = 0, payeleft = 0, regpaye = 0, paye = 0, ytdpaye = 0, dedns = 0;
        int divisor = 0, pptindex = 0;
    };
    std::map<QString, Got> got;
    installQuietSteps();
    installOldPayStep(QStringLiteral("ytdallowances"), [] { ytdallowances(); });
    installOldPayStep(QStringLiteral("earnings"), [] { earnings(); });
    installOldPayStep(QStringLiteral("deductions"), [] { deductions(); });
    installOldPayStep(QStringLiteral("taxandnet"), [] { taxandnet(); });
    // What the pay step hands the net pay.
    installOldPayStep(QStringLiteral("netpay"), [&got] {
        const OldWork& w = oldwork();
        const qv::oldpay::OldPayRun& r = oldrun();
        Got g;
        g.otherdedns = double(w.localotherdedns);
        g.gross = double(w.p2gross);
        g.ytdgross = double(w.p2ytdgross);
        g.expgross = double(w.expgross);
        g.divisor = w.divisor;
        g.pptindex = r.pptindex;
        g.pptcode47 = double(r.dedntotals.at(size_t(r.pptindex)).amount[47]);
        g.line1 = double(w.lines[1].amount);
        g.line1desc = w.lines[1].desc;
        g.pptcode55 = double(r.codetotals.at(size_t(r.pptindex)).amount[55]);
        g.taxable = double(w.tax.p2taxable);
        g.payebefore = double(w.tax.p2payebefore);
        g.payeleft = double(w.tax.p2payeleft);
        g.regpaye = double(w.tax.p2regpaye);
        g.paye = double(w.tax.p2paye);
        g.ytdpaye = double(w.ytdd.p2ytdpaye);
        g.dedns = double(w.perioddedns);
        g.levy = double(w.levy);
        got[ctx().m1number.trimmed()] = g;
    });
    run();
    ASSERT_EQ(got.count(QStringLiteral("00001")), 1u) << dialogs->texts().join('|').toStdString();
    ASSERT_EQ(got.count(QStringLiteral("00002")), 1u);
    const Got& a = got.at(QStringLiteral("00001"));
    const Got& b = got.at(QStringLiteral("00002"));
    EXPECT_DOUBLE_EQ(a.otherdedns, 50.0);
    EXPECT_DOUBLE_EQ(a.pptcode47, 50.0);
    EXPECT_DOUBLE_EQ(b.otherdedns, 0.0) << "the first employee's deduction is not the second's";
    EXPECT_DOUBLE_EQ(b.pptcode47, 50.0) << "the pay point's total holds the first employee's";
    // His allowance as his payslip's first line and in his pay point's code totals.
    EXPECT_DOUBLE_EQ(a.line1, 250.0);
    EXPECT_EQ(a.line1desc, QStringLiteral("Housing Allowance"));
    EXPECT_DOUBLE_EQ(a.pptcode55, 250.0);
    EXPECT_DOUBLE_EQ(b.line1, 0.0);
    EXPECT_DOUBLE_EQ(a.gross, 5250.0);
    EXPECT_DOUBLE_EQ(b.gross, 6000.0);
    EXPECT_DOUBLE_EQ(a.ytdgross, 5250.0);
    EXPECT_GT(a.divisor, 0);
    // The year: this pay and the pays after it (the pays left count this one), never this one twice.
    EXPECT_DOUBLE_EQ(a.expgross, a.divisor * 5250.0);
    EXPECT_DOUBLE_EQ(b.expgross, b.divisor * 6000.0);
    // The PAYE of the year's forecast, spread over his pays left: a higher salary pays more.
    for (const Got* g : {&a, &b}) {
        EXPECT_GT(g->payebefore, 0.0);
        EXPECT_NEAR(g->payeleft, g->payebefore * 1.03 - g->ytdpaye, 0.011) << "the tax with its levy, no credits";
        EXPECT_NEAR(g->regpaye, g->payeleft / g->divisor, 0.005);
        EXPECT_DOUBLE_EQ(g->paye, g->regpaye);
        EXPECT_NEAR(g->levy, g->paye * 3 / 103, 0.006) << "the levy his PAYE holds";
    }
    EXPECT_GT(b.paye, a.paye);
    EXPECT_EQ(oldrun().currentcount, 2);
    EXPECT_EQ(oldrun().currentstaff, 2) << "the staff of the run as selected";
}

// A company beyond the room of the run's lists, or a tax year without its bands, is refused at the
// start with nothing written, never run with the excess dropped.
TEST_F(OldPayRun, BeyondTheListsOrWithoutBandsIsRefused)
{
    ASSERT_FALSE(HasFatalFailure());
    struct Case {
        const char* what;
        std::function<void()> setup, undo;
        std::function<bool(const QString&)> said;
    } cases[] = {
        {"eleven medical aid societies",
         [] {
             for (int i = 1; i <= 11; ++i) {
                 const QString code = QStringLiteral("M%1").arg(i, 2, 10, QLatin1Char('0'));
                 exec(QStringLiteral("insert into qvmedaid (m4comp, m4medaid, m4name) values ('ABC', ?, ?)"), {code, QStringLiteral("Society ") + code});
                 exec(QStringLiteral("insert into qvmscheme (m6comp, m6medaid, m6scheme, m6desc, m6self) values ('ABC', ?, 'A', 'Basic', 10)"),
                      {code});
             }
         },
         [] {
             exec(QStringLiteral("delete from qvmscheme where m6comp = 'ABC' and m6medaid starting with 'M'"));
             exec(QStringLiteral("delete from qvmedaid where m4comp = 'ABC' and m4medaid starting with 'M'"));
         },
         [](const QString& m) { return m.contains(QStringLiteral("M11")) && !m.contains(QStringLiteral("M10")); }},
        {"200 pay points",
         [] {
             for (int i = 100; i < 300; ++i)
                 exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', ?, 'Branch')"), {QString::number(i)});
         },
         [] { exec(QStringLiteral("delete from qvppt where p1comp = 'ABC' and p1ppt >= '100' and p1ppt < '300'")); },
         [](const QString& m) { return m == tooManyPptsText(); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        k.setup();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        const Rows before = snapshot();
        EXPECT_EQ(run(), Outcome::Refused) << dialogs->texts().join('|').toStdString();
        EXPECT_TRUE(k.said(dialogs->last())) << dialogs->last().toStdString();
        expectSame(before, snapshot(), k.what);
        k.undo();
        dm().ibquorin.commit();
    }
    // a tax year whose bands are not built in
    exec(QStringLiteral("update qvcompany set c2taxyear = 2014 where c2comp = 'ABC'"));
    dm().ibquorin.commit();
    a003startup();
    if (ctx().c2taxyear == 2014) {
        const Rows before = snapshot();
        EXPECT_EQ(run(), Outcome::Refused);
        EXPECT_EQ(dialogs->last(), noTaxTablesMessage(2014));
        expectSame(before, snapshot(), "tax year 2014");
    } else {
        ADD_FAILURE() << "the company did not open in 2014";
    }
}

// Until the calculation is installed a run stops at its first employee with nothing kept.
TEST_F(OldPayRun, WithoutItsCalculationARunStopsAndKeepsNothing)
{
    ASSERT_FALSE(HasFatalFailure());
    const Rows before = snapshot();
    installPaySteps();
    resetPayGen();
    resetOldRun();
    // Every routine of the run is the program's but the company totals: the run gets through every
    // employee and the control totals, then stops, and nothing of it is kept.
    installOldPayStep(QStringLiteral("cototsrecords"), {});
    EXPECT_EQ(startOldPayGeneration(), Outcome::Failed);
    dm().ibquorin.commit();
    EXPECT_TRUE(dialogs->last().contains(QStringLiteral("old cototsrecords"))) << dialogs->last().toStdString();
    expectSame(before, snapshot(), "stopped run");
    EXPECT_NE(ctx().paygendone, QStringLiteral("Y"));
}

// The walk: each employee kept, repaired, deleted or listed, with his status and pays left.
TEST_F(OldPayRun, TheWalkKeepsRepairsDeletesOrListsEachEmployee)
{
    ASSERT_FALSE(HasFatalFailure());
    // names
    exec(QStringLiteral("update qvmaster set m1name = 'o\"brien', m1first = 'tendai' where m1comp = 'ABC' and m1number = '00001'"));
    createEmployee(QStringLiteral("00003"), ppt, QStringLiteral("Rudo"));
    exec(QStringLiteral("update qvmaster set m1name = '' where m1comp = 'ABC' and m1number = '00003'"));
    // nameless, no transactions: asked about twice (No, then Yes in the second run)
    createEmployee(QStringLiteral("00004"), ppt);
    exec(QStringLiteral("update qvmaster set m1name = '', m1first = '' where m1comp = 'ABC' and m1number = '00004'"));
    // a birth date typed with dashes: no usable dates record, no transactions
    createEmployee(QStringLiteral("00005"), ppt);
    exec(QStringLiteral("update qvdates set d3birth = '01-02-1980' where d3comp = 'ABC' and d3number = '00005'"));
    // started on 15 March of the tax year
    createEmployee(QStringLiteral("00006"), ppt);
    exec(QStringLiteral("update qvdates set d3start = '15/03/2025' where d3comp = 'ABC' and d3number = '00006'"));
    // starters: after the last end-of-period day (counted), on it (not), no start date at all
    for (const char* n : {"00008", "00009", "00010"})
        createEmployee(QString::fromLatin1(n), ppt);
    exec(QStringLiteral("update qvdates set d3start = '26/08/2025' where d3comp = 'ABC' and d3number = '00008'"));
    exec(QStringLiteral("update qvdates set d3start = '25/08/2025' where d3comp = 'ABC' and d3number = '00009'"));
    exec(QStringLiteral("update qvdates set d3start = null where d3comp = 'ABC' and d3number = '00010'"));
    // left in an earlier tax year
    createEmployee(QStringLiteral("00011"), ppt);
    exec(QStringLiteral("update qvdates set d3end = '31/12/2024' where d3comp = 'ABC' and d3number = '00011'"));
    // no pension number: the load's repair is written whether he is paid (00001), not posted in
    // full (00011) or listed for his dates (00005)
    exec(QStringLiteral("update qvmaster set m1pensionno = null where m1comp = 'ABC' and m1number in ('00001', '00005', '00011')"));
    // a tax directive, last: his own pays left, the company's for everyone else
    createEmployee(QStringLiteral("00007"), ppt);
    setSalary(QStringLiteral("00007"), 7000, 0, QStringLiteral("m1taxind = 'C', m1absent = 'N'"));
    // rows left by an import
    createEmployee(QStringLiteral("Total"), ppt);
    createEmployee(QStringLiteral("No"), ppt);
    exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number) values ('ABC', ?, 'Mr')"), {ppt});
    // another company's and this one's control totals of the period
    const Context& c = ctx();
    for (const char* comp : {"ABC", "XYZ", "A'C"})
        exec(QStringLiteral("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6actyear) values (?, ?, ?, ?, 1, ?)"),
             {QString::fromLatin1(comp), ppt, c.c2taxyear, c.startperiod, c.c2taxyear});
    exec(QStringLiteral("update qvparam set p7flag37 = 'Y', p7flag57 = 'N', p7period = 5 where p7comp = 'ABC'"));
    // a September pay date: the company has 4 pays left, a directive the whole year's 12
    exec(QStringLiteral("update qvcompany set c2paydate = '25/09/2025' where c2comp = 'ABC'"));
    exec(QStringLiteral("update qvparam set p7lastendday = '25/08/2025' where p7comp = 'ABC'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    const int companyDays = ctx().c2pdaysleft;
    ASSERT_NE(companyDays, 12) << "the directive's own count must differ from the company's";

    installQuietSteps();
    leaveperiods = {{QStringLiteral("00001"), 7}, {QStringLiteral("00002"), 1}, {QStringLiteral("00003"), 1}};
    dialogs->answer(Answer::No);
    ASSERT_EQ(run(), Outcome::Finished) << dialogs->texts().join('|').toStdString();

    EXPECT_EQ(masterText(QStringLiteral("00001"), "m1name"), QStringLiteral("Obrien"));
    EXPECT_EQ(masterText(QStringLiteral("00001"), "m1first"), QStringLiteral("Tendai"));
    EXPECT_EQ(masterText(QStringLiteral("00003"), "m1name"), QStringLiteral("Rudo"));
    for (const char* n : {"00001", "00005", "00011"})
        EXPECT_EQ(masterText(QString::fromLatin1(n), "m1pensionno"), QStringLiteral("n/a")) << n;
    EXPECT_TRUE(dialogs->saw(kNoNameDelete));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from qvmaster where m1comp = 'ABC' and m1number = '00004'")), 1) << "answered No";
    EXPECT_EQ(rows(QStringLiteral("select count(*) from qvmaster where m1comp = 'ABC' and m1number = '00005'")), 1)
        << "an unusable dates record is listed, not a reason to delete";
    EXPECT_EQ(rows(QStringLiteral("select count(*) from qvdates where d3comp = 'ABC' and d3number = '00005'")), 1);
    EXPECT_TRUE(dialogs->last().contains(QStringLiteral("00005"))) << dialogs->last().toStdString();
    EXPECT_EQ(seen.count(QStringLiteral("00005")), 0u);
    for (const char* gone : {"Total", "No"})
        EXPECT_EQ(rows(QStringLiteral("select count(*) from qvmaster where m1comp = 'ABC' and trim(m1number) = ?"), {QString::fromLatin1(gone)}), 0)
            << gone;
    EXPECT_EQ(rows(QStringLiteral("select count(*) from qvpmaster where p5comp = 'ABC' and trim(p5number) = 'Mr'")), 0);

    const auto dates = [](const char* n, const char* field) {
        return scalar(QStringLiteral("select %1 from qvdates where d3comp = 'ABC' and d3number = ?").arg(QLatin1String(field)),
                      {QString::fromLatin1(n)})
            .toString()
            .trimmed();
    };
    EXPECT_EQ(dates("00006", "d3absent"), QStringLiteral("c"));
    EXPECT_EQ(dates("00009", "d3absent"), QStringLiteral("h"));
    EXPECT_EQ(dates("00010", "d3start"), QStringLiteral("25/08/2025"));
    EXPECT_EQ(dates("00011", "d3left"), QStringLiteral("u"));
    EXPECT_EQ(dates("00001", "d3left"), QString());
    EXPECT_EQ(payrun().pptstarters[size_t(ctx().pptcount + 1)], 1) << "only the start after the last end-of-period day";
    ASSERT_EQ(seen.count(QStringLiteral("00011")), 1u);
    EXPECT_EQ(seen.at(QStringLiteral("00011")).currentpost, QStringLiteral("N")) << "exempt: not posted in full";
    for (const char* n : {"00001", "00002", "00003", "00006", "00007"}) {
        ASSERT_EQ(seen.count(QString::fromLatin1(n)), 1u) << n;
        const WalkSeen& s = seen.at(QString::fromLatin1(n));
        EXPECT_EQ(s.status, QStringLiteral("Current")) << n;
        EXPECT_EQ(s.currentpost, QStringLiteral("Y")) << n;
        EXPECT_EQ(s.paysleft, QString::fromLatin1(n) == QLatin1String("00007") ? 12 : companyDays) << n;
    }
    EXPECT_EQ(ctx().c2pdaysleft, companyDays) << "the company's figure after the last employee's own";
    // leave periods: 7 kept as 0 and not counted; 1 counted for the first and the second alike
    EXPECT_EQ(oldrun().companyonleave, 2);

    // this company's control totals of the period cleared, another company's kept
    EXPECT_EQ(rows(QStringLiteral("select count(*) from qvcontrol where c6comp = 'ABC'")), 0);
    EXPECT_EQ(rows(QStringLiteral("select count(*) from qvcontrol where c6comp = 'XYZ'")), 1);
    EXPECT_EQ(rows(QStringLiteral("select count(*) from qvcontrol where c6comp = 'A''C'")), 1);
    // the parameters written at the end: Mandev kept at "Y", the period reset, the run marked
    EXPECT_EQ(scalar(QStringLiteral("select p7flag37 from qvparam where p7comp = 'ABC'")).toString().trimmed(), QStringLiteral("Y"));
    EXPECT_EQ(scalar(QStringLiteral("select p7flag57 from qvparam where p7comp = 'ABC'")).toString().trimmed(), QStringLiteral("N"));
    EXPECT_EQ(scalar(QStringLiteral("select p7period from qvparam where p7comp = 'ABC'")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("select p7flag91 from qvparam where p7comp = 'ABC'")).toString().trimmed(), QStringLiteral("G"));
    EXPECT_EQ(scalar(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")).toString().trimmed(), QStringLiteral("Y"));
    EXPECT_EQ(ctx().paygendone, QStringLiteral("Y"));

    // the nameless employee answered Yes goes
    seen.clear();
    dialogs->answer(Answer::Yes);
    ASSERT_EQ(run(), Outcome::Finished) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(rows(QStringLiteral("select count(*) from qvmaster where m1comp = 'ABC' and m1number = '00004'")), 0);
    EXPECT_EQ(rows(QStringLiteral("select count(*) from qvmaster where m1comp = 'ABC' and m1number = '00005'")), 1);
}

// The not-paid step: his master row says he is neither current nor here this period.
TEST_F(OldPayRun, NotPaidMarksTheMasterRow)
{
    ASSERT_FALSE(HasFatalFailure());
    exec(QStringLiteral("update qvmaster set m1current = 'Y', m1herenow = 'Y' where m1comp = 'ABC'"));
    dm().ibquorin.commit();
    installQuietSteps();
    {
        RunTransaction run;
        ctx().m1number = QStringLiteral("00001");
        e51locatemaster();
        ASSERT_EQ(ctx().foundflag, QStringLiteral("Y"));
        ctx().m1current = QStringLiteral("Y");
        oldrun().currentpost = QStringLiteral("Y");
        notpaid();
        run.commit();
    }
    EXPECT_EQ(masterText(QStringLiteral("00001"), "m1current"), QStringLiteral("N"));
    EXPECT_EQ(masterText(QStringLiteral("00001"), "m1herenow"), QStringLiteral("N"));
    EXPECT_EQ(masterText(QStringLiteral("00002"), "m1current"), QStringLiteral("Y"));
    EXPECT_EQ(oldrun().currentpost, QStringLiteral("N"));
    EXPECT_EQ(oldrun().m2curr, QStringLiteral("N"));
    EXPECT_EQ(oldrun().forecastyear, QStringLiteral("N"));
    EXPECT_EQ(ctx().m1current, QStringLiteral("N"));
}

// Monetary PAYE Calc: one employee; every other employee's bank amount and current marks stay; a
// number that is not there is refused and nothing is written.
TEST_F(OldPayRun, OneEmployeeLeavesTheOthersAlone)
{
    ASSERT_FALSE(HasFatalFailure());
    createEmployee(QStringLiteral("00003"), ppt);
    exec(QStringLiteral("update qvparam set p7flag99 = 'Y' where p7comp = 'ABC'"));
    exec(QStringLiteral("update qvmaster set m1masterman = '00003', m1bankamt = 50 where m1comp = 'ABC' and m1number = '00002'"));
    addEarning(QStringLiteral("00002"), 1, 5, 100, 0, QStringLiteral("Y"));
    dm().ibquorin.commit();
    exec(QStringLiteral("update qvparam set p7period = 5 where p7comp = 'ABC'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    installQuietSteps();
    const Rows before = snapshot();
    ASSERT_EQ(run(false, QStringLiteral("00001")), Outcome::Finished) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen.count(QStringLiteral("00001")), 1u);
    EXPECT_DOUBLE_EQ(money("QVMASTER", "M1", QStringLiteral("00002"), "m1bankamt"), 50.0);
    EXPECT_EQ(text("QVEARN", "E2", QStringLiteral("00002"), "e2curr"), QStringLiteral("Y"));
    EXPECT_EQ(scalar(QStringLiteral("select p7period from qvparam where p7comp = 'ABC'")).toInt(), 5);
    EXPECT_NE(ctx().paygendone, QStringLiteral("Y")) << "a one-employee run is no pay generation of the period";

    const Rows after = snapshot();
    EXPECT_EQ(run(false, QStringLiteral("99998")), Outcome::Refused);
    EXPECT_TRUE(dialogs->saw(kInvalidEmployee)) << dialogs->texts().join('|').toStdString();
    expectSame(after, snapshot(), "unknown employee");
    (void)before;
}

// Each employee's own figures reach the calculation: the further master fields (the funeral switch
// "N" unless "Y", the status "N" unless "E" or "Y", the NEC switch), his own short-time days in the
// days to cost, the leave value at his leave rate, and the funeral contributions.
TEST_F(OldPayRun, EachEmployeeGetsHisOwnFigures)
{
    ASSERT_FALSE(HasFatalFailure());
    exec(QStringLiteral("update qvmaster set m1deductfun = 'Y', m1status = 'E', m1paynec = 'Y', m1days = 20 "
                        "where m1comp = 'ABC' and m1number = '00001'"));
    exec(QStringLiteral("update qvmaster set m1deductfun = 'X', m1status = 'Q', m1paynec = 'N', m1days = 22 "
                        "where m1comp = 'ABC' and m1number = '00002'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    installQuietSteps();
    struct Got {
        QString deductfun, status, paynec;
        double daystocost = -1, leavevalue = -1, fune = -1, func = -1;
    };
    std::map<QString, Got> got;
    installOldPayStep(QStringLiteral("earnings"), [&got] {
        Context& c = ctx();
        const QString n = c.m1number.trimmed();
        Got g{paygen().m1deductfun, paygen().m1status, paygen().m1paynec};
        if (n == QLatin1String("00001"))
            oldrun().stdays = 2;   // short time of the first employee only
        c.p7flag43 = QStringLiteral("N");
        costdays();
        g.daystocost = oldrun().daystocost;
        payemp().m2lveallow = n == QLatin1String("00001") ? 2.5 : 1;
        leavedue();
        g.leavevalue = oldrun().leavevalue;
        // funeral: 1.5 % and 3 % of a net salary of 333.33, the previous employee's figures in hand
        c.p7autofun = QStringLiteral("Y");
        c.p7fune = 1.5;
        c.p7func = 3;
        c.netsal = 333.33;
        payemp().m2fune = payemp().m2func = 77;
        funeral();
        g.fune = double(payemp().m2fune);
        g.func = double(payemp().m2func);
        got[n] = g;
    });
    dialogs->answer(Answer::No);
    ASSERT_EQ(run(), Outcome::Finished) << dialogs->texts().join('|').toStdString();
    ASSERT_EQ(got.size(), 2u);
    const Got& a = got.at(QStringLiteral("00001"));
    const Got& b = got.at(QStringLiteral("00002"));
    EXPECT_EQ(a.deductfun, QStringLiteral("Y"));
    EXPECT_EQ(b.deductfun, QStringLiteral("N")) << "a switch other than Y is N";
    EXPECT_EQ(a.status, QStringLiteral("E"));
    EXPECT_EQ(b.status, QStringLiteral("N"));
    EXPECT_EQ(a.paynec, QStringLiteral("Y"));
    EXPECT_EQ(b.paynec, QStringLiteral("N"));
    EXPECT_DOUBLE_EQ(a.daystocost, 18.0);
    EXPECT_DOUBLE_EQ(b.daystocost, 22.0) << "the first employee's short time is not the second's";
    // leave rates of the fixture: 5000 / 22 and 6000 / 22, four decimals
    EXPECT_DOUBLE_EQ(a.leavevalue, 568.18);   // 2.5 x 227.2727
    EXPECT_DOUBLE_EQ(b.leavevalue, 272.73);   // 1 x 272.7273
    EXPECT_DOUBLE_EQ(a.fune, 5.00);           // round(499.995) / 100
    EXPECT_DOUBLE_EQ(a.func, 10.00);
    EXPECT_DOUBLE_EQ(b.fune, 0.0) << "his switch is N: nothing, whatever was in hand";
    EXPECT_DOUBLE_EQ(b.func, 0.0);
}

// Split costing without overtime still rewrites the days and salary of the master row and adds no
// line; daily costing takes the rows' days and salary and leaves the rate 0 (the pay run's own
// daily costing works a rate out of them).
TEST_F(OldPayRun, SplitAndDailyCosting)
{
    ASSERT_FALSE(HasFatalFailure());
    installPaySteps();
    SplitCostTotals split;
    split.hours = 10;
    costsplitsources().splitrows = [&split] { return split; };
    costsplitsources().dailyrows = [] { return DailyCostTotals{true, 4, 820}; };
    {
        RunTransaction run;
        Context& c = ctx();
        c.m1number = QStringLiteral("00001");
        e51locatemaster();
        ASSERT_EQ(c.foundflag, QStringLiteral("Y"));
        c.m1rate = 100;
        splitcostpay();
        EXPECT_DOUBLE_EQ(c.m1days, 10.0);
        EXPECT_DOUBLE_EQ(c.m1salary, 1000.0);
        for (int i = 1; i <= 20; ++i)
            EXPECT_EQ(payemp().earnslots[size_t(i)].code, 0) << "no line without overtime, slot " << i;
        // an overtime column with time: one line at the multiplier
        split.columns[3] = 2;
        split.multipliers[3] = 1.5;
        splitcostpay();
        int lines = 0;
        for (int i = 1; i <= 20; ++i)
            if (payemp().earnslots[size_t(i)].code == 63) {
                ++lines;
                EXPECT_DOUBLE_EQ(payemp().earnslots[size_t(i)].quantity, 3.0);
            }
        EXPECT_EQ(lines, 1);

        c.p7flag43 = QStringLiteral("D");
        c.m1current = QStringLiteral("N");
        c.m1minwage = QStringLiteral("Y");
        dailycostpay();
        EXPECT_DOUBLE_EQ(c.m1days, 4.0);
        EXPECT_DOUBLE_EQ(c.m1salary, 820.0);
        EXPECT_DOUBLE_EQ(c.m1rate, 0.0);
        EXPECT_EQ(c.m1minwage, QStringLiteral("N"));
        EXPECT_EQ(c.m1current, QStringLiteral("Y"));
        run.commit();
    }
    EXPECT_DOUBLE_EQ(money("QVMASTER", "M1", QStringLiteral("00001"), "m1days"), 10.0);
    EXPECT_DOUBLE_EQ(money("QVMASTER", "M1", QStringLiteral("00001"), "m1salary"), 1000.0);
    EXPECT_DOUBLE_EQ(money("QVMASTER", "M1", QStringLiteral("00002"), "m1salary"), 6000.0);
    costsplitsources() = {};
}

// The days to cost by the costing switch.
TEST(OldPayDays, DaysToCost)
{
    EXPECT_DOUBLE_EQ(daysToCost(QStringLiteral("N"), 22, 3, 9), 19.0);
    EXPECT_DOUBLE_EQ(daysToCost(QStringLiteral("Y"), 22, 0, 9), 22.0);
    EXPECT_DOUBLE_EQ(daysToCost(QStringLiteral("D"), 22, 3, 9), 9.0);
    EXPECT_DOUBLE_EQ(daysToCost(QStringLiteral("M"), 22, 3, 9), 9.0);
}

// A missing US$ twin of an allowance code is made from the code's own row, once.
TEST_F(OldPayRun, TheUsdTwinOfAllowance15Is235)
{
    ASSERT_FALSE(HasFatalFailure());
    exec(QStringLiteral("delete from qvallow where a1comp = 'ABC' and a1allow in (15, 235)"));
    exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1type, a1rate, a1bigrate, a1reg, a1clear, a1desc, a1short, a1nstflag) "
                        "values ('ABC', 15, 'O', 1.5, 1.5, 'Y', 'N', 'Overtime Sunday', 'Sunday', 'N')"));
    dm().ibquorin.commit();
    {
        RunTransaction run;
        usdtwinallowance(15);
        usdtwinallowance(221);   // past the twins: nothing
        run.commit();
    }
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select a1type, a1bigrate, a1reg, a1clear, trim(a1desc), trim(a1short), a1nstflag, "
                                                    "trim(a1rdesc), trim(a1cdesc) from qvallow where a1comp = 'ABC' and a1allow = 235"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString().trimmed(), QStringLiteral("O"));
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 1.5);
    EXPECT_EQ(q.value(2).toString().trimmed(), QStringLiteral("Y"));
    EXPECT_EQ(q.value(3).toString().trimmed(), QStringLiteral("N"));
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("Overtime Sunday"));
    EXPECT_EQ(q.value(5).toString(), QStringLiteral("Overtime Sun"));
    EXPECT_EQ(q.value(6).toString().trimmed(), QStringLiteral("Y"));
    EXPECT_EQ(q.value(7).toString(), QStringLiteral("Yes"));
    EXPECT_EQ(q.value(8).toString(), QStringLiteral("No"));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from qvallow where a1comp = 'ABC' and a1allow = 441")), 0);
    // a twin that is there is left as it is
    exec(QStringLiteral("update qvallow set a1desc = 'Own Twin' where a1comp = 'ABC' and a1allow = 235"));
    dm().ibquorin.commit();
    {
        RunTransaction run;
        usdtwinallowance(15);
        run.commit();
    }
    EXPECT_EQ(scalar(QStringLiteral("select trim(a1desc) from qvallow where a1comp = 'ABC' and a1allow = 235")).toString(), QStringLiteral("Own Twin"));
}

// The screen from its menu item: the settings shown, the combos, F9 running once and the keys idle
// while it runs, the form closed after the run and the menu told that the period is generated.
TEST_F(OldPayRun, TheScreenFromTheMenu)
{
    ASSERT_FALSE(HasFatalFailure());
    exec(QStringLiteral("update qvparam set p7flag37 = 'Y', p7flag57 = 'N', p7flag88 = 'N' where p7comp = 'ABC'"));
    exec(QStringLiteral("update qvcompany set c2monthend = 'C' where c2comp = 'ABC'"));   // week 3, a month-end run
    // a pay-master row of "Mr" without an employee "No": not an import's leftover, it stays
    exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number) values ('ABC', ?, 'Mr')"), {ppt});
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    installQuietSteps();
    installPaySteps();
    resetPayGen();
    installPayrollScreens();
    struct Shown {
        QString taxyear, period, currency, memo, mandevAfterTyping, mandevAfterDouble, stdsVisible, otherjobVisible, monthend;
        bool closed = false;
        int runs = 0;
    } shown;
    // A key pressed while the run is going is ignored: the earnings step presses F9 and Esc.
    Tqvoldpaygen* screen = nullptr;
    installOldPayStep(QStringLiteral("clearworkvalues"), [&] {
        if (!screen)
            return;
        for (int key : {int(Qt::Key_F9), int(Qt::Key_Escape)}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(screen->edtcompany, &press);
        }
        shown.closed = shown.closed || screen->result() == QDialog::Accepted;
    });
    installOldPayStep(QStringLiteral("companyandcontrols"), [&] { ++shown.runs; });
    screens().setModalRunner([&](QDialog* d) {
        screen = qobject_cast<Tqvoldpaygen*>(d);
        if (!screen)
            return 0;
        screen->show();
        QApplication::processEvents();
        shown.taxyear = screen->edttaxyear->text();
        shown.period = screen->edtperiod->text();
        shown.currency = screen->lblusenostra->text();
        shown.memo = screen->Memo3->toPlainText();
        shown.monthend = screen->edtmonthend->text();
        QComboBox* mandev = screen->cmbmandev;
        mandev->lineEdit()->setText(QStringLiteral("Maybe"));
        emit mandev->lineEdit()->editingFinished();
        shown.mandevAfterTyping = mandev->currentText();
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(mandev->lineEdit(), &dbl);
        shown.mandevAfterDouble = mandev->currentText();
        shown.stdsVisible = screen->cmbstds->isVisibleTo(screen) ? "shown" : "hidden";
        shown.otherjobVisible = screen->cmbotherjob->isVisibleTo(screen) ? "shown" : "hidden";
        QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
        QApplication::sendEvent(screen->edtcompany, &f9);
        const int r = screen->result();
        screen = nullptr;
        return r;
    });
    Tqvmenu menu;
    dialogs->setDefaultAnswer(Answer::No);   // no backups
    menu.click(QStringLiteral("Pay Run|Useful Extras|Old Pay Generation"));
    screens().setModalRunner({});
    EXPECT_EQ(shown.taxyear, QStringLiteral("2025"));
    EXPECT_EQ(shown.period, QString::number(ctx().startperiod));
    EXPECT_EQ(shown.currency, QStringLiteral("All Payments in ZWL"));
    EXPECT_TRUE(shown.memo.endsWith(QStringLiteral("It can be run as often as you like")));
    EXPECT_EQ(shown.monthend, QStringLiteral("Yes"));
    EXPECT_EQ(oldpay::oldrun().weekofmonth, 3);
    EXPECT_EQ(shown.mandevAfterTyping, QStringLiteral("No"));
    EXPECT_EQ(shown.mandevAfterDouble, QStringLiteral("Yes"));
    EXPECT_EQ(shown.stdsVisible, QStringLiteral("hidden"));
    EXPECT_EQ(shown.otherjobVisible, QStringLiteral("hidden"));
    EXPECT_EQ(shown.runs, 1) << dialogs->texts().join('|').toStdString();
    EXPECT_FALSE(shown.closed) << "Esc while the run goes closes nothing";
    EXPECT_EQ(ctx().paygendone, QStringLiteral("Y"));
    EXPECT_EQ(scalar(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")).toString().trimmed(), QStringLiteral("Y"));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from qvpmaster where p5comp = 'ABC' and trim(p5number) = 'Mr'")), 1);
}


// One employee in each currency mode, and in a final FDS period, through the run's own steps up to
// his net pay: a salary of 5,000 (or US$ 200), a housing allowance of 250 and a bonus of 1,000 with
// the year's tax-free bonus of 400. The bonus is irregular income: tax-free up to the limit, the
// rest taxed at the margin, never forecast over his pays left.
TEST_F(OldPayRun, EachCurrencyModeUpToTheNetPay)
{
    ASSERT_FALSE(HasFatalFailure());
    exec(QStringLiteral("delete from qvallow where a1comp = 'ABC' and a1allow in (55, 60)"));
    exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1short, a1type, a1nstflag, a1reg) "
                        "values ('ABC', 55, 'Housing Allowance', 'Housing', 'T', 'N', 'Y')"));
    exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1short, a1type, a1nstflag, a1reg, a1allxmas) "
                        "values ('ABC', 60, 'Bonus', 'Bonus', 'X', 'N', 'N', 'N')"));
    exec(QStringLiteral("delete from qvmaster where m1comp = 'ABC' and m1number = '00002'"));
    addEarning(QStringLiteral("00001"), 1, 55, 250, 0, QStringLiteral("N"));
    addEarning(QStringLiteral("00001"), 2, 60, 1000, 0, QStringLiteral("N"));
    dm().ibquorin.commit();
    struct Got {
        bool reached = false;
        double gross = 0, bonus = 0, usdbonus = 0, localbonus = 0, ctaxfree = 0, ctbonus = 0, irreg = 0;
        double regincome = 0, expgross = 0, taxable = 0, payebefore = 0, iregpaye = 0, paye = 0, nstprata = 0;
        double nettime = 0;
        int divisor = 0;
    };
    struct Case {
        const char* mode;
        bool finalfds;
    } cases[] = {{"N", false}, {"A", false}, {"E", false}, {"C", false}, {"N", true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.mode) + (k.finalfds ? " final FDS" : ""));
        exec(QStringLiteral("update qvparam set p7flag122 = ?, p7nstamt = 40 where p7comp = 'ABC'"), {QString::fromLatin1(k.mode)});
        exec(QStringLiteral("update qvcodates set c3finalfds = ?, c3crossrate = ? where c3comp = 'ABC'"),
             {k.finalfds ? QStringLiteral("Y") : QStringLiteral("N"), k.mode == std::string("N") ? 25 : 5000});
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        Got g;
        installQuietSteps();
        installOldPayStep(QStringLiteral("ytdallowances"), [] { ytdallowances(); });
        installOldPayStep(QStringLiteral("earnings"), [] { earnings(); });
        installOldPayStep(QStringLiteral("deductions"), [] { deductions(); });
        installOldPayStep(QStringLiteral("taxandnet"), [] { taxandnet(); });
        installOldPayStep(QStringLiteral("bonusworking"), [] {
            // The tax table's figure for the year, in US$ (the local tables of the year carry the
            // US$ figures): for an employee taxed locally it is 400 in local money at the period's
            // rate.
            Context& c = ctx();
            c.taxfreebonus = c.taxcurrency == QLatin1String("Z") ? 400 / c.c3crossrate : 400;
            bonusworking();
        });
        installOldPayStep(QStringLiteral("mixedbonus"), [] { mixedbonus(); });
        installOldPayStep(QStringLiteral("netpay"), [&g] {
            const OldWork& w = oldwork();
            g.reached = true;
            g.gross = double(w.p2gross);
            g.bonus = double(w.p2bonus);
            g.usdbonus = double(w.t1usdbonus);
            g.localbonus = double(w.localbonus);
            g.ctaxfree = double(w.bonus.ctaxfree);
            g.ctbonus = double(w.bonus.ctbonus);
            g.irreg = double(w.p2irreg);
            g.regincome = double(w.regincome);
            g.expgross = double(w.expgross);
            g.taxable = double(w.tax.p2taxable);
            g.payebefore = double(w.tax.p2payebefore);
            g.iregpaye = double(w.tax.p2iregpaye);
            g.paye = double(w.tax.p2paye);
            g.nstprata = double(w.p2nstprata);
            g.divisor = w.divisor;
            g.nettime = ctx().m1nettime;
        });
        const Outcome o = run();
        ASSERT_EQ(o, Outcome::Finished) << dialogs->texts().join('|').toStdString();
        ASSERT_TRUE(g.reached) << dialogs->texts().join('|').toStdString();
        if (k.finalfds) {
            // Nothing earned in a final FDS period: no bonus, no forecast, no time worked.
            EXPECT_DOUBLE_EQ(g.gross, 0.0);
            EXPECT_DOUBLE_EQ(g.bonus, 0.0);
            EXPECT_DOUBLE_EQ(g.expgross, 0.0);
            EXPECT_DOUBLE_EQ(g.paye, 0.0);
            EXPECT_DOUBLE_EQ(g.nettime, 0.0);
            continue;
        }
        EXPECT_EQ(g.divisor, 12);
        EXPECT_DOUBLE_EQ(g.nettime, 22.0);
        const std::string mode = k.mode;
        if (mode == "C") {
            // Paid a percentage of the gross in US$ (at 5,000 to the US$), he is taxed on his whole
            // pay in US$ terms: his salary of US$ 5,000.00, the local housing of 250 (US$ 0.05) and
            // the local bonus of 1,000 (US$ 0.20), all of it within the year's tax-free bonus.
            EXPECT_DOUBLE_EQ(g.bonus, 0.20);
            EXPECT_DOUBLE_EQ(g.usdbonus, 0.0);
            EXPECT_DOUBLE_EQ(g.localbonus, 0.20);
            EXPECT_DOUBLE_EQ(g.ctaxfree, 0.20);
            EXPECT_DOUBLE_EQ(g.ctbonus, 0.0);
            EXPECT_DOUBLE_EQ(g.irreg, 0.0);
            EXPECT_NEAR(g.regincome, 5000.05, 0.001);
            EXPECT_NEAR(g.expgross, 60000.60, 0.001);   // 5,000.25 + 11 x 5,000.05 - 0.20
            EXPECT_DOUBLE_EQ(g.iregpaye, 0.0);
            continue;
        }
        // The bonus: US$ in US$-only pay, else local; 400 of it tax-free, 600 taxed at the margin.
        EXPECT_DOUBLE_EQ(g.bonus, 1000.0);
        EXPECT_DOUBLE_EQ(g.usdbonus, k.mode == std::string("A") ? 1000.0 : 0.0);
        EXPECT_DOUBLE_EQ(g.localbonus, k.mode == std::string("A") ? 0.0 : 1000.0);
        EXPECT_DOUBLE_EQ(g.ctaxfree, 400.0);
        EXPECT_DOUBLE_EQ(g.ctbonus, 600.0);
        EXPECT_DOUBLE_EQ(g.irreg, 600.0);
        // The year: this pay and the regular income of the pays after it, the bonus in none of them.
        EXPECT_NEAR(g.regincome, g.gross - 1000, 0.001);
        EXPECT_NEAR(g.expgross, g.gross + 11 * g.regincome - 1000, 0.01);
        // In both currencies ("E") with nothing in US$ this period he is paid and taxed in the
        // local currency alone, as in "N".
        if (mode == "N" || mode == "E") {
            EXPECT_DOUBLE_EQ(g.gross, 6250.0);          // 5,000 + 250 + 1,000
            EXPECT_DOUBLE_EQ(g.expgross, 63000.0);      // 6,250 + 11 x 5,250 - 1,000
            EXPECT_DOUBLE_EQ(g.iregpaye, 123.60);       // 600 at the 20 % margin, with its 3 % levy
            EXPECT_NEAR(g.paye, 581.95, 0.001);         // 5,340.00 x 1.03 / 12 = 458.35, + 123.60
        } else {
            // Paid wholly in US$, his lines are his pay as in local currency.
            EXPECT_DOUBLE_EQ(g.gross, 6250.0);          // 5,000 + 250 + 1,000
            EXPECT_DOUBLE_EQ(g.expgross, 63000.0);      // 6,250 + 11 x 5,250 - 1,000
            EXPECT_DOUBLE_EQ(g.iregpaye, 247.20);       // 600 at the 40 % margin, with its 3 % levy
        }
    }
}

// Both currencies at 25 to the US$: a local salary of 5,000 (US$ 200.00), a local housing allowance
// of 250 (US$ 10.00) and an irregular bonus line of US$ 1,000.00 (a US$ code), which has him taxed
// in US$. His pay is taken in US$ terms: a gross of US$ 1,210.00, the bonus apart from it, so his
// regular income is US$ 210.00 a pay and the year's expected gross 1,210.00 + 11 x 210.00 less the
// bonus. The bonus's US$ part is his bonus only, not his irregular income as well: taken off twice,
// it left him a regular income of US$ -790.00 and no PAYE on his salary at all.
TEST_F(OldPayRun, BothCurrenciesUsdBonusLineOffTheRegularIncomeOnce)
{
    ASSERT_FALSE(HasFatalFailure());
    exec(QStringLiteral("delete from qvallow where a1comp = 'ABC' and a1allow in (55, 60)"));
    exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1short, a1type, a1nstflag, a1reg) "
                        "values ('ABC', 55, 'Housing Allowance', 'Housing', 'T', 'N', 'Y')"));
    exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1short, a1type, a1nstflag, a1reg, a1allxmas) "
                        "values ('ABC', 60, 'Bonus', 'Bonus', 'X', 'Y', 'N', 'N')"));
    exec(QStringLiteral("delete from qvmaster where m1comp = 'ABC' and m1number = '00002'"));
    addEarning(QStringLiteral("00001"), 1, 55, 250, 0, QStringLiteral("N"));
    addEarning(QStringLiteral("00001"), 2, 60, 1000, 0, QStringLiteral("Y"));
    exec(QStringLiteral("update qvparam set p7flag122 = 'E' where p7comp = 'ABC'"));
    exec(QStringLiteral("update qvcodates set c3finalfds = 'N', c3crossrate = 25 where c3comp = 'ABC'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    struct Got {
        bool reached = false;
        double bonus = 0, regincome = 0, expgross = 0, extragross = 0;
        int divisor = 0;
        QString taxcurrency;
    } g;
    installQuietSteps();
    installOldPayStep(QStringLiteral("ytdallowances"), [] { ytdallowances(); });
    installOldPayStep(QStringLiteral("earnings"), [] { earnings(); });
    installOldPayStep(QStringLiteral("deductions"), [] { deductions(); });
    installOldPayStep(QStringLiteral("taxandnet"), [] { taxandnet(); });
    installOldPayStep(QStringLiteral("bonusworking"), [] { bonusworking(); });
    installOldPayStep(QStringLiteral("mixedbonus"), [] { mixedbonus(); });
    installOldPayStep(QStringLiteral("netpay"), [&g] {
        const OldWork& w = oldwork();
        g.reached = true;
        g.bonus = double(w.p2bonus);
        g.regincome = double(w.regincome);
        g.expgross = double(w.expgross);
        g.extragross = double(w.p2extragross);
        g.divisor = w.divisor;
        g.taxcurrency = ctx().taxcurrency;
    });
    const Outcome o = run();
    ASSERT_EQ(o, Outcome::Finished) << dialogs->texts().join('|').toStdString();
    ASSERT_TRUE(g.reached) << dialogs->texts().join('|').toStdString();
    ASSERT_EQ(g.divisor, 12);
    EXPECT_EQ(g.taxcurrency, QStringLiteral("U"));
    EXPECT_NEAR(g.bonus, 1000.00, 0.001);
    EXPECT_NEAR(g.regincome, 210.00, 0.001);     // 200.00 + 10.00: the gross less the bonus, once
    EXPECT_NEAR(g.extragross, 2310.00, 0.001);   // 11 pays after this one at 210.00
    EXPECT_NEAR(g.expgross, 2520.00, 0.01);      // 1,210.00 + 2,310.00 - 1,000.00
}

// The routines of the run up to the posting of each employee; the steps of other parts quiet, the
// payslip layout "B".
void installThroughThePosting()
{
    for (const QString& name : oldPayStepNames())
        installOldPayStep(name, [] {});
    installOldPayStep(QStringLiteral("deletepayerow"), [] { qv::deletepayerow(); });
    installOldPayStep(QStringLiteral("ytdallowances"), [] { ytdallowances(); });
    installOldPayStep(QStringLiteral("earnings"), [] { earnings(); });
    installOldPayStep(QStringLiteral("deductions"), [] { deductions(); });
    installOldPayStep(QStringLiteral("paysliptype"), [] { oldwork().payslipkind = QStringLiteral("B"); });
    installOldPayStep(QStringLiteral("taxandnet"), [] { taxandnet(); });
    installOldPayStep(QStringLiteral("bonusworking"), [] { bonusworking(); });
    installOldPayStep(QStringLiteral("mixedbonus"), [] { mixedbonus(); });
    installOldPayStep(QStringLiteral("netpay"), [] { netpay(); });
    installOldPayStep(QStringLiteral("prepaye"), [] { prepaye(); });
    installOldPayStep(QStringLiteral("paymethods"), [] { paymethods(); });
    installOldPayStep(QStringLiteral("deductionlines"), [] { deductionlines(); });
    installOldPayStep(QStringLiteral("paydednrecord"), [] { paylinerecord(); });
    installOldPayStep(QStringLiteral("postemployee"), [] { qv::oldpay::postemployee(); });
    installOldPayStep(QStringLiteral("postmtd"), [] { postmtd(); });
    installOldPayStep(QStringLiteral("postmoney"), [] { postmoney(); });
    installOldPayStep(QStringLiteral("postpmaster"), [] { postpmaster(); });
    installOldPayStep(QStringLiteral("paymentanalysis"), [] { paymentanalysis(); });
}

// The run through the posting of each employee (the steps of other parts quiet): every record of an
// employee written, the same rows from a one-employee run made twice, and a post failing on the
// third employee leaving every table as it was.
TEST_F(OldPayRun, EmployeesPostedThroughTheirRecords)
{
    ASSERT_FALSE(HasFatalFailure());
    createEmployee(QStringLiteral("00003"), ppt);
    setSalary(QStringLiteral("00003"), 7000, 0, QStringLiteral("m1absent = 'N'"));
    // The load's repair of his row (no pension number) goes with the run's own write of it: the row
    // holds both that and the run's figures.
    exec(QStringLiteral("update qvmaster set m1pensionno = '' where m1comp = 'ABC' and m1number = '00003'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    installThroughThePosting();
    ASSERT_EQ(run(), Outcome::Finished) << dialogs->texts().join('|').toStdString();
    const Context& c = ctx();
    EXPECT_EQ(masterText(QStringLiteral("00003"), "m1pensionno"), QStringLiteral("n/a"));
    for (const char* n : {"00001", "00002", "00003"}) {
        const QString number = QString::fromLatin1(n);
        SCOPED_TRACE(n);
        const double net = scalar(QStringLiteral("select m1net from qvmaster where m1comp = 'ABC' and m1number = ?"), {number}).toDouble();
        const double gross = scalar(QStringLiteral("select m1gross from qvmaster where m1comp = 'ABC' and m1number = ?"), {number}).toDouble();
        const double paye = scalar(QStringLiteral("select m1paye from qvmaster where m1comp = 'ABC' and m1number = ?"), {number}).toDouble();
        const double dedns = scalar(QStringLiteral("select m1totdedns from qvmaster where m1comp = 'ABC' and m1number = ?"), {number}).toDouble();
        EXPECT_GT(net, 0);
        EXPECT_NEAR(net, gross - dedns, 0.005) << "the net is the gross less every deduction";
        EXPECT_GT(paye, 0);
        EXPECT_EQ(rows(QStringLiteral("select count(*) from qvpaye where p2comp = 'ABC' and p2number = ? and p2taxyear = ? and p2period = ?"),
                       {number, c.c2taxyear, c.c2period}),
                  1);
        EXPECT_NEAR(scalar(QStringLiteral("select p2paye from qvpaye where p2comp = 'ABC' and p2number = ?"), {number}).toDouble(), paye, 0.005);
        EXPECT_NEAR(scalar(QStringLiteral("select m3net from qvmtd where m3comp = 'ABC' and m3number = ?"), {number}).toDouble(), net, 0.005);
        EXPECT_NEAR(scalar(QStringLiteral("select p5net from qvpmaster where p5comp = 'ABC' and p5number = ?"), {number}).toDouble(), net, 0.005);
        EXPECT_NEAR(scalar(QStringLiteral("select m2rtnet from qvmoney where m2comp = 'ABC' and m2number = ?"), {number}).toDouble(), net, 0.005);
        EXPECT_EQ(rows(QStringLiteral("select count(*) from qvpayallow where p3comp = 'ABC' and p3number = ?"), {number}), 1);
        EXPECT_EQ(rows(QStringLiteral("select count(*) from qvpaydedn where p4comp = 'ABC' and p4number = ?"), {number}), 1);
        // The records agree: his NSSA in the PAYE record and the money record, the register's net
        // (local here) and the NSSA ceiling mark in the month-to-date record.
        EXPECT_NEAR(scalar(QStringLiteral("select p2nssa from qvpaye where p2comp = 'ABC' and p2number = ?"), {number}).toDouble(),
                    scalar(QStringLiteral("select m2nssae from qvmoney where m2comp = 'ABC' and m2number = ?"), {number}).toDouble(), 0.005);
        EXPECT_NEAR(scalar(QStringLiteral("select m3prnet from qvmtd where m3comp = 'ABC' and m3number = ?"), {number}).toDouble(), net, 0.005);
        EXPECT_NEAR(scalar(QStringLiteral("select m3prtotdedns from qvmtd where m3comp = 'ABC' and m3number = ?"), {number}).toDouble(), dedns,
                    0.005);
        const QString capped = scalar(QStringLiteral("select m3maxnssa from qvmtd where m3comp = 'ABC' and m3number = ?"), {number}).toString().trimmed();
        EXPECT_TRUE(capped == QLatin1String("Y") || capped == QLatin1String("N")) << capped.toStdString();
    }
    // One employee run twice: the same rows as once.
    ASSERT_EQ(run(false, QStringLiteral("00002")), Outcome::Finished) << dialogs->texts().join('|').toStdString();
    const Rows once = snapshot();
    ASSERT_EQ(run(false, QStringLiteral("00002")), Outcome::Finished) << dialogs->texts().join('|').toStdString();
    expectSame(once, snapshot(), "a one-employee run again");
    // A post failing on the third employee: every table as before.
    const Rows before = snapshot();
    int posted = 0;
    installOldPayStep(QStringLiteral("postmoney"), [&posted] {
        if (++posted == 3)
            throw std::runtime_error("the money record of the third employee cannot be written");
        postmoney();
    });
    EXPECT_EQ(run(), Outcome::Failed);
    expectSame(before, snapshot(), "a failed run");
}

// Paid in both currencies and by percentage split: each record of an employee carries the same US$
// and local figures, the levy of each PAYE part is its 3/103 part, and the nets are what is left.
TEST_F(OldPayRun, TwoCurrencyRecordsAgree)
{
    ASSERT_FALSE(HasFatalFailure());
    setSalary(QStringLiteral("00001"), 5000000, 300, QStringLiteral("m1absent = 'N', m1nstrate = 13.6364"));
    setSalary(QStringLiteral("00002"), 6000000, 0, QStringLiteral("m1absent = 'N'"));
    for (const char* mode : {"E", "C"}) {
        SCOPED_TRACE(mode);
        exec(QStringLiteral("update qvparam set p7flag122 = ?, p7nstamt = 40 where p7comp = 'ABC'"), {QString::fromLatin1(mode)});
        exec(QStringLiteral("update qvcodates set c3finalfds = 'N', c3crossrate = 5000 where c3comp = 'ABC'"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        installThroughThePosting();
        ASSERT_EQ(run(), Outcome::Finished) << dialogs->texts().join('|').toStdString();
        for (const char* n : {"00001", "00002"}) {
            SCOPED_TRACE(n);
            const QVariantList who{QString::fromLatin1(n)};
            auto v = [&who](const char* sql) { return scalar(QString::fromLatin1(sql), who).toDouble(); };
            const double usdnet = v("select p2nstnet from qvpaye where p2comp = 'ABC' and p2number = ?");
            const double usdpaye = v("select p2nstpaye from qvpaye where p2comp = 'ABC' and p2number = ?");
            const double zpaye = v("select p2zpaye from qvpaye where p2comp = 'ABC' and p2number = ?");
            EXPECT_NEAR(v("select m2nstnet from qvmoney where m2comp = 'ABC' and m2number = ?"), usdnet, 0.005);
            EXPECT_NEAR(v("select m3nstnet from qvmtd where m3comp = 'ABC' and m3number = ?"), usdnet, 0.005);
            EXPECT_NEAR(v("select m2nstpaye from qvmoney where m2comp = 'ABC' and m2number = ?"), usdpaye, 0.005);
            EXPECT_NEAR(v("select m3nstpaye from qvmtd where m3comp = 'ABC' and m3number = ?"), usdpaye, 0.005);
            EXPECT_NEAR(v("select m3nstaids from qvmtd where m3comp = 'ABC' and m3number = ?"), double(a341aidspart(usdpaye)), 0.005);
            EXPECT_NEAR(v("select m3rtaids from qvmtd where m3comp = 'ABC' and m3number = ?"), double(a341aidspart(zpaye)), 0.005);
            const double net = v("select m1net from qvmaster where m1comp = 'ABC' and m1number = ?");
            EXPECT_NEAR(v("select m3net from qvmtd where m3comp = 'ABC' and m3number = ?"), net, 0.005);
            EXPECT_NEAR(v("select p5net from qvpmaster where p5comp = 'ABC' and p5number = ?"), net, 0.005);
            EXPECT_NEAR(net, v("select m1gross from qvmaster where m1comp = 'ABC' and m1number = ?")
                                 - v("select m1totdedns from qvmaster where m1comp = 'ABC' and m1number = ?"),
                        0.005);
            EXPECT_GE(usdnet, 0);
            EXPECT_GT(net, 0);
            // By percentage split his salary is paid partly in US$.
            if (QLatin1String(mode) == QLatin1String("C")) {
                EXPECT_GT(usdnet, 0);
            }
        }
    }
}

} // namespace
