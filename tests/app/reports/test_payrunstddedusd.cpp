// The standard deductions export ("CSV files for Reimport") of a company paying in US$ only: a
// company made by the take-on run (tax year 2025) saved in currency mode "A" through Currency Flags,
// working out pension, the council levy, union dues (two unions) and funeral insurance
// automatically, a medical aid by amounts, three employees made through their own routine (one
// with every standard deduction and the first union, one of the second union, one with NSSA
// alone), a period paid by pay generation and closed by the pay update and the next generated.
// Each kind's current and year-to-date sheets list the figures the run stored in the company's
// currency, US$: the company total is the sum of the printed lines and of the stored figures.
#include "company/systemsettings.h"
#include "employees/financialdetails.h"
#include "input/stddedexport.h"
#include "reports/engine/reportoutput.h"
#include "support/payruncompany.h"

#include "pensionsettings.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

using namespace qv;

namespace {

struct Qm2Member {
    const char* number;
    const char* first;
    double salary;
    const char* which;   // "A" first union, "B" second union, "" none
    bool all;            // pension, council levy, medical aid and funeral besides NSSA
};
const Qm2Member kQm2Members[] = {
    {"    1", "Tendai", 1500, "A", true},
    {"    2", "Rudo", 900, "B", false},
    {"    3", "Farai", 700, "", false},
};

class Qm2UsdStdExport : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("A"));
        if (HasFatalFailure())
            return;
        qvtest::saveSettings(*dialogs, [](SystemSettings& s) {
            s.autonec = QStringLiteral("Y");
            qvtest::bothUnions(s, 2);
            qvtest::firstPensionFund(s);
        });
        if (HasFatalFailure())
            return;
        const QString council = scalar(QStringLiteral("select c2nec from qvcompany where c2comp = 'ABC'")).toString();
        exec(QStringLiteral("update qvnec set n2epcent = 1.5, n2cpcent = 2, n2fflag = 'N', n2maxnec = 0, n2maxsal = 0 where n2nec = ?"), {council});
        exec(QStringLiteral("update qvparam set p7autofun = 'Y', p7fune = 0.5, p7func = 0.25 where p7comp = 'ABC'"));
        for (const Qm2Member& m : kQm2Members) {
            const QString number = QString::fromLatin1(m.number);
            createEmployee(number, ppt, QString::fromLatin1(m.first));
            setSalary(number, m.salary, 0,
                      QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C', m1grade = '    G4', m1deductfun = '%1'").arg(m.all ? "Y" : "N"));
            if (m.all)
                setUsdMedicalAid(number, 20, 30);
            dm().ibquorin.commit();
            ASSERT_TRUE(a003startup());
            FinancialRecord r;
            ASSERT_TRUE(readFinancialRecord(QStringLiteral("ABC"), number, r));
            r.paynec = m.all ? QStringLiteral("Y") : QStringLiteral("N");
            r.unionfl = *m.which ? QStringLiteral("Y") : QStringLiteral("N");
            r.whichunion = *m.which ? QString::fromLatin1(m.which) : QStringLiteral("A");
            r.penfl = m.all ? QStringLiteral("Y") : QStringLiteral("N");
            r.autopen = autopenCode(m.all, true, false);
            ASSERT_TRUE(saveFinancialRecord(QStringLiteral("ABC"), number, r, FinancialSaveParts{})) << dialogs->texts().join('\n').toStdString();
            dm().ibquorin.commit();
            ASSERT_TRUE(a003startup());
        }
        payHistory(1);
    }

    StdDednExportOptions qm2Options(int kind, bool yearToDate = false) const
    {
        StdDednExportOptions o;
        o.kind = kind;
        o.heads.program = QStringLiteral("Quorin");
        o.heads.version = QStringLiteral("Version 9");
        o.heads.period = QStringLiteral("Period");
        o.heads.runDate = QStringLiteral("14/12/2026");
        o.heads.runTime = QStringLiteral("10:00");
        if (yearToDate) {
            o.mode = QLatin1Char('P');
            o.year = historyYear;
            o.fromPeriod = closedPeriods.front();
            o.toPeriod = closedPeriods.back();
        }
        return o;
    }
    // The sheet's detail lines as "number|employee|company" and its company totals line's cells.
    static QStringList qm2Sheet(const QByteArray& bytes, QStringList* totals)
    {
        QStringList out;
        const QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        for (qsizetype i = 2; i < lines.size(); ++i) {
            const QString l = lines[i].mid(1, lines[i].size() - 2);
            const QStringList cells = l.split(QStringLiteral("\",\""));
            if (cells.value(0) == QLatin1String("Company Totals")) {
                *totals = cells;
                continue;
            }
            out << QStringLiteral("%1|%2|%3").arg(cells.value(1), cells.value(2), cells.value(4));
        }
        return out;
    }
    static QString qm2Cell(double v) { return QString::number(v, 'f', 2); }
};

// Each employee's deductions are the sum of the standard deductions the run stored for him, the
// second union's dues and the US$ medical aid among them, and his net his gross less all he pays.
TEST_F(Qm2UsdStdExport, TheDeductionsAreTheStandardDeductionsStored)
{
    ASSERT_FALSE(HasFatalFailure());
    // By hand: the second union's 2 % of 900.00 is 18.00; the medical aid is the US$ 20.00 entered.
    EXPECT_EQ(cents(money("qvmtd", "m3", QStringLiteral("    2"), "m3uunionb")), 1800);
    EXPECT_EQ(cents(money("qvmtd", "m3", QStringLiteral("    1"), "m3nstmedaide")), 2000);
    for (const Qm2Member& m : kQm2Members) {
        const QString number = QString::fromLatin1(m.number);
        SCOPED_TRACE(number.toStdString());
        long long stored = 0;
        for (const char* col : {"m3nssae", "m3pensione", "m3nece", "m3union", "m3zunionb", "m3uunionb", "m3medaide", "m3nstmedaide", "m3fune",
                                "m3savings"})
            stored += cents(money("qvmtd", "m3", number, col));
        ASSERT_GT(stored, 0);
        EXPECT_EQ(cents(money("qvmtd", "m3", number, "m3dedns")), stored);
        EXPECT_EQ(cents(money("qvmtd", "m3", number, "m3gross")) - cents(money("qvmtd", "m3", number, "m3totdedns")),
                  cents(money("qvmtd", "m3", number, "m3net")));
        EXPECT_EQ(cents(money("qvmtd", "m3", number, "m3totdedns")),
                  cents(money("qvmtd", "m3", number, "m3dedns")) + cents(money("qvmtd", "m3", number, "m3odedns"))
                      + cents(money("qvmtd", "m3", number, "m3paye")));
    }
}

// The medical-aid sheets list the US$ medical aid the run stored, the company's currency: the
// current sheet the period's, the year-to-date sheet the closed period's history, the company
// total the sum of the lines and of the stored figures; the NSSA sheet lists everyone at his own.
TEST_F(Qm2UsdStdExport, TheSheetsListWhatTheRunStoredInUsd)
{
    ASSERT_FALSE(HasFatalFailure());
    const int medical = 5, nssa = 3;
    const struct {
        int kind;
        bool ytd;
        QStringList expected;
    } cases[] = {
        {medical, false,
         {QStringLiteral("    1|%1|%2").arg(qm2Cell(money("qvmtd", "m3", QStringLiteral("    1"), "m3nstmedaide")),
                                           qm2Cell(money("qvmtd", "m3", QStringLiteral("    1"), "m3nstmedaidc")))}},
        {medical, true,
         {QStringLiteral("    1|%1|%2").arg(qm2Cell(money("qvtran", "t1", QStringLiteral("    1"), "t1nstmedaide")),
                                           qm2Cell(money("qvtran", "t1", QStringLiteral("    1"), "t1nstmedaidc")))}},
        {nssa, false,
         {QStringLiteral("    1|31.50|31.50"), QStringLiteral("    2|31.50|31.50"), QStringLiteral("    3|31.50|31.50")}},
    };
    ASSERT_EQ(cases[0].expected.front(), QStringLiteral("    1|20.00|30.00"));
    ASSERT_EQ(cases[1].expected.front(), QStringLiteral("    1|20.00|30.00"));
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.kind) + (k.ytd ? " year to date" : " current"));
        StdDednExportRun run;
        dialogs->clear();
        ASSERT_TRUE(runStdDednExport(qm2Options(k.kind, k.ytd), QStringLiteral("E"), run)) << dialogs->texts().join('\n').toStdString();
        QStringList totals;
        const QStringList lines = qm2Sheet(rep::csvBytes(run.doc), &totals);
        EXPECT_EQ(lines, k.expected);
        ASSERT_EQ(totals.size(), 8);
        double employee = 0, company = 0;
        for (const QString& l : k.expected) {
            employee += l.section(QLatin1Char('|'), 1, 1).toDouble();
            company += l.section(QLatin1Char('|'), 2, 2).toDouble();
        }
        EXPECT_EQ(totals[2], qm2Cell(employee));
        EXPECT_EQ(totals[4], qm2Cell(company));
        EXPECT_EQ(totals[6], QString::number(k.expected.size()));
    }
}

} // namespace
