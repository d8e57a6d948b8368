// The year-to-date code summaries (112 "All YTD Allowances", 113 "All YTD Deductions") run from
// the User Defined Reports screen over a history the pay run made (two periods paid and closed,
// a third generated and left open): previewing, writing the PDF and writing the spreadsheet leave
// every stored row of the database as it was, the generated period's pay-master rows and their
// marks among them; so do the other definitions the screen runs. The NSSA report by period over
// the same history leaves the history rows as the pay update stored them. The preview prints the employees' year-to-date sums as the pay update posted
// them, and run twice prints the same text.
#include "companytables.h"
#include "common/amounts.h"
#include "common/sharedvars.h"
#include "reports/engine/reportoutput.h"
#include "returns/nssa/nssabyperiod.h"
#include "screens/reports/qvexreportscr.h"
#include "support/payruncompany.h"
#include "support/previewviewers.h"
#include "support/tablerows.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTest>
#include "support/untimed.h"

using namespace qv;

namespace {

const QString kSummaryEarner = QStringLiteral("    1"), kSummaryMedical = QStringLiteral("    2");

class PayRunYtdSummaryRows : public qvtest::PayRunCompany<> {
protected:
    std::vector<rep::Document> docs;

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        // 20,000 with a recurring allowance 12 of 150.50 and a deduction 5 of 12.50.
        createEmployee(kSummaryEarner, ppt);
        setSalary(kSummaryEarner, 20000, 0, QStringLiteral("m1pmethod = 'C'"));
        addEarning(kSummaryEarner, 1, 12, 150.5, 0, QStringLiteral("N"));
        addDeduction(kSummaryEarner, 1, 5, 12.5, QStringLiteral("N"));
        // 9,000 with a deduction 85 of 10.
        createEmployee(kSummaryMedical, ppt);
        setSalary(kSummaryMedical, 9000, 0, QStringLiteral("m1pmethod = 'C'"));
        addDeduction(kSummaryMedical, 1, 85, 10, QStringLiteral("N"));
        payHistory(2);
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
        installUserReportScreen();
        rep::setReportViewer(std::make_unique<qvtest::DocumentCapture>(&docs));
    }
    void TearDown() override
    {
        rep::setReportViewer(nullptr);
        PayRunCompany::TearDown();
    }

    // Every stored row of every table.
    static std::map<QString, QStringList> everyRow()
    {
        std::map<QString, QStringList> out;
        for (const QString& t : apptest::allTables())
            out[t] = qvtest::tableRows(t, false);
        return out;
    }

    // Report `number` run from the screen in `mode` ("P" preview, "F" PDF, "E" spreadsheet)
    // over the closed periods, as the predefined list opens it; the rows before the run key
    // (after the screen wrote the report's definition on opening) into `before`.
    void runFromScreen(int number, const QString& mode, std::map<QString, QStringList>* before)
    {
        Context& c = ctx();
        c.exportno = number;
        c.userreportmode = QStringLiteral("P");
        c.viewyear = historyYear;
        Tqvexreport screen;
        screen.show();
        QApplication::processEvents();
        c.fromperiod = closedPeriods.front();
        c.toperiod = closedPeriods.back();
        QDir().mkpath(QFileInfo(vars().outfilepath).absolutePath());
        dm().ibquorin.commit();
        *before = everyRow();
        dialogs->clear();
        dialogs->setDefaultAnswer(Answer::Yes);
        QTest::keyClick(&screen, mode == QLatin1String("P") ? Qt::Key_F5 : mode == QLatin1String("F") ? Qt::Key_F10 : Qt::Key_F8);
        dm().ibquorin.commit();
        EXPECT_FALSE(dialogs->texts().join('|').contains(QStringLiteral("Cannot"))) << dialogs->texts().join('|').toStdString();
    }
};

// The stored rows after each output of both summaries, and of other predefined definitions, are
// those before it, table by table; the pay-master rows of the generated period keep their figures
// and marks.
TEST_F(PayRunYtdSummaryRows, EveryOutputLeavesTheStoredRowsAsTheyWere)
{
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GT(num(QStringLiteral("select count(*) from qvpmaster where p5comp = 'ABC'")), 0);
    const struct {
        int report;
        const char* mode;
    } cases[] = {{112, "P"}, {113, "P"}, {112, "F"}, {113, "F"}, {112, "E"}, {113, "E"},
                 // The other definitions the screen runs fill the same work fields.
                 {101, "P"}, {101, "E"}, {104, "F"}, {110, "P"}, {111, "E"}};
    for (const auto& k : cases) {
        std::map<QString, QStringList> before;
        runFromScreen(k.report, QString::fromLatin1(k.mode), &before);
        if (HasFatalFailure())
            return;
        const std::map<QString, QStringList> after = everyRow();
        for (const auto& [table, rows] : before) {
            const auto found = after.find(table);
            ASSERT_TRUE(found != after.end()) << table.toStdString();
            EXPECT_EQ(found->second, rows) << "report " << k.report << " mode " << k.mode << ": " << table.toStdString() << " changed; said "
                                           << dialogs->texts().join('|').toStdString();
        }
    }
}

// The preview prints each employee's year-to-date sums as the pay update posted them (salary and
// allowance 12 of 112; deductions 5 and 85 of 113) under his pay point, with the pay point's and
// the company's totals and the count printed; run twice, the same text.
TEST_F(PayRunYtdSummaryRows, ThePreviewPrintsThePostedSumsAndRepeats)
{
    ASSERT_FALSE(HasFatalFailure());
    const int p1 = closedPeriods.front(), p2 = closedPeriods.back();
    auto allowSum = [&](const QString& number, int code) {
        return num(QStringLiteral("select coalesce(sum(y1amt), 0) from qvytdallow where y1comp = 'ABC' and y1number = ? and y1allow = ? "
                                  "and y1year = ? and y1period between ? and ?"),
                   {number, code, historyYear, p1, p2});
    };
    auto dednSum = [&](const QString& number, int code) {
        return num(QStringLiteral("select coalesce(sum(y2amt), 0) from qvytddedn where y2comp = 'ABC' and y2number = ? and y2dedn = ? "
                                  "and y2year = ? and y2period between ? and ?"),
                   {number, code, historyYear, p1, p2});
    };
    EXPECT_EQ(cents(allowSum(kSummaryEarner, 0)), cents(40000));
    EXPECT_EQ(cents(allowSum(kSummaryEarner, 12)), cents(301));
    EXPECT_EQ(cents(dednSum(kSummaryEarner, 5)), cents(25));
    EXPECT_EQ(cents(dednSum(kSummaryMedical, 85)), cents(20));
    const struct {
        int report;
        QStringList shown;
    } cases[] = {{112,
                  {QStringLiteral(R"("Tendai 1 Moyo","","","","40,000","","301")"), QStringLiteral(R"("Tendai 2 Moyo","","","","18,000","","")"),
                   QStringLiteral(R"("Pay Point Totals","","","","","58,000.00","","301.00")"), QStringLiteral(R"("Company Totals","","","","","58,000.00","","301.00")"),
                   QStringLiteral(R"("Employees Printed","","","2")")}},
                 {113,
                  {QStringLiteral(R"("Tendai 1 Moyo","","","","25","","")"), QStringLiteral(R"("Tendai 2 Moyo","","","","","","20")"),
                   QStringLiteral(R"("Company Totals","","","","","25.00","","20.00")"), QStringLiteral(R"("Employees Printed","","","2")")}}};
    for (const auto& k : cases) {
        QByteArray first;
        for (int round = 0; round < 2; ++round) {
            docs.clear();
            std::map<QString, QStringList> before;
            runFromScreen(k.report, QStringLiteral("P"), &before);
            if (HasFatalFailure())
                return;
            ASSERT_EQ(docs.size(), 1u) << k.report << " said " << dialogs->texts().join('|').toStdString();
            const QByteArray text = rep::csvBytes(docs.front());
            if (round == 0) {
                first = text;
                for (const QString& s : k.shown)
                    EXPECT_TRUE(text.contains(s.toLatin1())) << k.report << " lacks " << s.toStdString() << ":\n" << text.toStdString();
            } else {
                EXPECT_EQ(qvtest::untimed(text).toStdString(), qvtest::untimed(first).toStdString()) << k.report << " run twice";
            }
        }
    }
}

// The NSSA report by period finds each employee's history by his stored number, and reads it
// without writing any of it: every QVTRAN row, its insurable earnings (t1insure) among them,
// stays as the pay update stored it, in a local and in a US$ run.
TEST_F(PayRunYtdSummaryRows, TheNssaReportByPeriodLeavesTheHistoryAsStored)
{
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GT(num(QStringLiteral("select count(*) from qvtran where t1comp = 'ABC' and t1insure <> 0")), 0);
    const QStringList before = qvtest::tableRows(QStringLiteral("QVTRAN"), false);
    for (bool toUsd : {false, true}) {
        nssa::ByPeriodOptions o;
        o.comp = ctx().c2comp;
        o.companyMode = QStringLiteral("N");
        o.year = historyYear;
        o.fromPeriod = closedPeriods.front();
        o.toPeriod = closedPeriods.back();
        o.companyCouncil = ctx().c2nec;
        o.toUsd = toUsd;
        const nssa::ByPeriodResult r = nssa::runNssaByPeriod(dm().ibquorin, o);
        ASSERT_TRUE(r.ok) << r.failure.toStdString();
        // Each employee of the take-on ("    1", "    2") found by his stored number: his insurable
        // earnings are his history's, in a US$ run each local period's at its own rate.
        ASSERT_EQ(r.lines.size(), 2u) << toUsd;
        const QString numbers[] = {kSummaryEarner, kSummaryMedical};
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(r.lines[i].number, numbers[i].trimmed());
            long double insurable = 0;
            QSqlQuery t = dm().ibquorin.exec(QStringLiteral("select t.t1nssai, d.c3crossrate from qvtran t join qvcodates d on d.c3comp = t.t1comp "
                                                            "and d.c3year = t.t1year and d.c3period = t.t1period where t.t1comp = 'ABC' "
                                                            "and t.t1number = ? and t.t1year = ? and t.t1period between ? and ?"),
                                             {numbers[i], historyYear, o.fromPeriod, o.toPeriod});
            while (t.next())
                insurable += toUsd ? b05frate(t.value(0).toDouble(), t.value(1).toDouble()) : (long double)t.value(0).toDouble();
            EXPECT_EQ(cents(double(r.lines[i].insurable)), cents(double(insurable))) << toUsd;
            EXPECT_NE(cents(double(r.lines[i].insurable)), 0);
        }
        EXPECT_EQ(qvtest::tableRows(QStringLiteral("QVTRAN"), false), before) << (toUsd ? "US$" : "local");
    }
}

} // namespace
