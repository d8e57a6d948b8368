// The pension reports of the Common Reports (4 the first fund, 10 the second, 64 the US$ pension)
// over what the pay run stored: a company made by the take-on run working out pension
// automatically (first fund 5 % / 7 %, second fund 3 % / 4 %, set on System Settings), each
// employee's fund choice saved as Financial Details saves it, two periods paid by pay generation
// and closed by the pay update and a third generated, in each payment currency. The current reports
// print the generated period's month-to-date contributions, the reports by period the closed
// periods' history; each line is the stored figures of its employee and each total the sum of its
// lines.
#include "common/sharedvars.h"
#include "company/systemsettings.h"
#include "employees/financialdetails.h"
#include "reports/commonrun.h"
#include "reports/reportheads.h"
#include "reports/reportrequest.h"
#include "support/payruncompany.h"

#include <QFile>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

struct PensionChoice {
    const char* number;
    bool deduct, first, second;
};
const PensionChoice kPensionChoices[] = {
    {"    1", true, true, false},
    {"    2", true, false, true},
    {"    3", true, true, true},
    {"    4", false, true, true},
};

class PayRunPensionReports : public qvtest::PayRunCompany<::testing::TestWithParam<const char*>> {
protected:
    QString mode() const { return QString::fromLatin1(GetParam()); }

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(mode());
        if (HasFatalFailure())
            return;
        SystemSettings s;
        ASSERT_TRUE(readSystemSettings(s));
        s.autopension = QStringLiteral("Y");
        s.pense = 5;
        s.pensc = 7;
        s.scalea = thousandths(3);
        s.scaleb = thousandths(4);
        s.flag72 = QStringLiteral("Y");
        ASSERT_EQ(saveSystemSettings(s), SettingsSave::Written) << dialogs->texts().join('\n').toStdString();
        // In a US$-only company the salary is the US$ one; in both currencies a US$ salary beside it.
        const bool us = mode() == QLatin1String("A"), both = mode() == QLatin1String("E");
        for (const PensionChoice& k : kPensionChoices) {
            const QString number = QString::fromLatin1(k.number);
            createEmployee(number, ppt);
            setSalary(number, us ? 800 : 20000, both ? 800 : 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        }
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        for (const PensionChoice& k : kPensionChoices) {
            const QString number = QString::fromLatin1(k.number);
            FinancialRecord r;
            ASSERT_TRUE(readFinancialRecord(QStringLiteral("ABC"), number, r));
            r.penfl = k.deduct ? QStringLiteral("Y") : QStringLiteral("N");
            r.autopen = autopenCode(k.deduct, k.first, k.second);
            ASSERT_TRUE(saveFinancialRecord(QStringLiteral("ABC"), number, r, FinancialSaveParts{}))
                << dialogs->texts().join('\n').toStdString();
            dm().ibquorin.commit();
            ASSERT_TRUE(a003startup());
        }
        payHistory(2);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(closedPeriods.size(), 2u);
        dm().ibquorin.commit();
    }

    // The report's spreadsheet, one list of cells a line.
    std::vector<QStringList> sheet(int reportno, const QString& callmode)
    {
        Context& c = ctx();
        c.reportno = reportno;
        c.callmode = callmode;
        c.printmode = QStringLiteral("E");
        c.fromperiod = closedPeriods.front();
        c.toperiod = closedPeriods.back();
        vars().firstemp.clear();
        vars().lastemp.clear();
        vars().outfilename = QStringLiteral("ABC Pen.csv");
        vars().outfilepath = QDir(qv::filesFolder()).filePath(QStringLiteral("ABC Pen.csv"));
        QFile::remove(vars().outfilepath);
        dialogs->clear();
        std::vector<QStringList> out;
        if (!runCommonReport(CommonRunBoxes{})) {
            ADD_FAILURE() << "report " << reportno << " " << callmode.toStdString() << ": " << dialogs->texts().join('|').toStdString();
            return out;
        }
        QFile f(vars().outfilepath);
        if (!f.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "no spreadsheet: " << dialogs->texts().join('|').toStdString();
            return out;
        }
        for (const QByteArray& raw : f.readAll().split('\n')) {
            QString l = QString::fromUtf8(raw).trimmed();
            if (l.isEmpty())
                continue;
            QStringList cells;
            for (QString cell : l.split(QLatin1String("\",\""))) {
                cell.remove(QLatin1Char('"'));
                cells << cell;
            }
            out.push_back(cells);
        }
        return out;
    }
};

// The stored contributions of the employee for a report's fund: from the month-to-date record of
// the generated period (scope "C") or summed over the closed periods' history (scope "P"), the
// local pair then the US$ pair.
struct Stored {
    double e = 0, c = 0, ue = 0, uc = 0;
};

struct ReportCase {
    int reportno;
    const char* scope;
};
const ReportCase kReportCases[] = {{4, "C"}, {4, "P"}, {10, "C"}, {10, "P"}};

TEST_P(PayRunPensionReports, EachLineIsTheStoredContributionsAndTheTotalTheirSum)
{
    const bool both = mode() == QLatin1String("E");
    for (const ReportCase& rc : kReportCases) {
        const QString scope = QString::fromLatin1(rc.scope);
        const bool current = scope == QLatin1String("C");
        SCOPED_TRACE(QStringLiteral("report %1 scope %2").arg(rc.reportno).arg(scope).toStdString());
        const bool second = rc.reportno == 10;
        // The US$ contributions stand beside the local ones in a period of both currencies.
        const bool usdColumns = both && !second;
        auto stored = [&](const QString& number) {
            Stored s;
            QSqlQuery q = current
                              ? dm().ibquorin.exec(QStringLiteral("select %1, m3penue, m3penuc from qvmtd where m3comp = 'ABC' and m3number = ?")
                                                       .arg(second ? QStringLiteral("m3pension2e, m3pension2c") : QStringLiteral("m3pensione, m3pensionc")),
                                                   {number})
                              : dm().ibquorin.exec(QStringLiteral("select %1, sum(t1penue), sum(t1penuc) from qvtran where t1comp = 'ABC' and t1number = ? "
                                                                  "and t1year = ? and t1period >= ? and t1period <= ?")
                                                       .arg(second ? QStringLiteral("sum(t1pension2e), sum(t1pension2c)")
                                                                   : QStringLiteral("sum(t1pensione), sum(t1pensionc)")),
                                                   {number, historyYear, closedPeriods.front(), closedPeriods.back()});
            if (q.next())
                s = {q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble()};
            return s;
        };
        auto amounts = [&](const Stored& s) {
            QStringList a{QString::number(s.e, 'f', 2), QString::number(s.c, 'f', 2), QString::number(s.e + s.c, 'f', 2)};
            if (usdColumns)
                a << QString::number(s.ue, 'f', 2) << QString::number(s.uc, 'f', 2) << QString::number(s.ue + s.uc, 'f', 2);
            return a;
        };
        std::map<QString, QStringList> expected;   // by number as printed
        Stored company;
        for (const PensionChoice& k : kPensionChoices) {
            const QString number = QString::fromLatin1(k.number);
            const Stored s = stored(number);
            const bool chose = k.deduct && (second ? k.second : k.first);
            // The run deducted the fund from those who chose it, and from no one else.
            EXPECT_EQ(s.e != 0, chose) << k.number << " employee " << s.e;
            EXPECT_EQ(s.c != 0, chose) << k.number << " company " << s.c;
            if (s.e == 0 && s.c == 0 && s.ue == 0 && s.uc == 0)
                continue;
            expected[number.trimmed()] = amounts(s);
            company.e += s.e;
            company.c += s.c;
            company.ue += s.ue;
            company.uc += s.uc;
        }
        const auto lines = sheet(rc.reportno, scope);
        if (HasFailure())
            return;
        // The amounts follow the employee's fixed columns: grade, sex, dates and numbers in the
        // current layout, the ID and pension numbers by period.
        const int first = current ? 11 : 7;
        std::map<QString, QStringList> printed;
        QStringList totals;
        int count = -1;
        std::vector<double> sums(usdColumns ? 6 : 3, 0.0);
        for (const QStringList& l : lines) {
            if (l.size() <= first)
                continue;
            if (l[0] == QLatin1String("Company Totals")) {
                totals = l.mid(first);
                count = l[1].toInt();
            } else if (l[0] == ppt.trimmed() && l[3] == QLatin1String("Moyo")) {
                EXPECT_FALSE(printed.count(l[2])) << "printed twice: " << l[2].toStdString();
                printed[l[2]] = l.mid(first);
                for (size_t i = 0; i < sums.size() && int(i) < l.size() - first; ++i)
                    sums[i] += l[first + int(i)].toDouble();
            }
        }
        EXPECT_EQ(printed, expected);
        EXPECT_EQ(totals, amounts(company));
        EXPECT_EQ(count, int(expected.size()));
        QStringList summed;
        for (double v : sums) summed << QString::number(v, 'f', 2);
        EXPECT_EQ(totals, summed) << "the company total is the sum of the lines";
        // Run again, the same lines.
        const auto again = sheet(rc.reportno, scope);
        ASSERT_EQ(again.size(), lines.size());
        for (size_t i = 2; i < lines.size(); ++i) EXPECT_EQ(again[i], lines[i]);
    }
}

// The US$ pension (64): the fund of these companies is a local-currency deduction (code 90's US$
// flag "N"), so no US$ pension was stored and the report says so rather than print a line. In a
// US$-only company the first fund's report is the US$ pension, so 64 is for the local currency
// and both.
class PayRunUsdPensionReport : public PayRunPensionReports {};

TEST_P(PayRunUsdPensionReport, UsdPensionPrintsNothingWhereNoneWasStored)
{
    EXPECT_EQ(cents(num(QStringLiteral("select coalesce(sum(abs(m3penue)) + sum(abs(m3penuc)), 0) from qvmtd where m3comp = 'ABC'"))), 0);
    EXPECT_EQ(cents(num(QStringLiteral("select coalesce(sum(abs(t1penue)) + sum(abs(t1penuc)), 0) from qvtran where t1comp = 'ABC'"))), 0);
    for (const char* scope : {"C", "P"}) {
        Context& c = ctx();
        c.reportno = 64;
        c.callmode = QString::fromLatin1(scope);
        c.printmode = QStringLiteral("E");
        c.fromperiod = closedPeriods.front();
        c.toperiod = closedPeriods.back();
        vars().outfilepath = QDir(qv::filesFolder()).filePath(QStringLiteral("ABC Pen.csv"));
        QFile::remove(vars().outfilepath);
        dialogs->clear();
        EXPECT_FALSE(runCommonReport(CommonRunBoxes{})) << scope;
        EXPECT_EQ(dialogs->texts().join('|').trimmed().toStdString(), "No Information to Print") << scope;
        EXPECT_FALSE(QFile::exists(vars().outfilepath)) << scope;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, PayRunPensionReports, ::testing::Values("N", "A", "E"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });
INSTANTIATE_TEST_SUITE_P(Modes, PayRunUsdPensionReport, ::testing::Values("N", "E"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

} // namespace
