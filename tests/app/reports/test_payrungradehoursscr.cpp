// Hours worked by grade over what the pay run stored: a company made by the take-on run, three
// employees made through their own routine in two grades, two periods paid by pay generation and
// closed by the pay update, each with the days the monetary details screen keeps and one an
// overtime line with its hours. A range of periods prints, grade by grade, the days the pay update
// stored and the hours of the lines it stored, of its own company only; a range with no period
// paid says so.
#include "common/startup.h"
#include "reports/period/gradehours.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"
#include "screens/reports/qvqggradehoursscr.h"
#include "support/payruncompany.h"
#include "support/previewviewers.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QPushButton>
#include <QSqlQuery>
#include <QStringList>

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using namespace qv;

namespace {

const QString kPsoGradeA = QStringLiteral("    1");
const QString kPsoGradeA2 = QStringLiteral("    2");
const QString kPsoGradeB = QStringLiteral("    3");
// At a pay point the company has no row for and a grade of no grade row.
const QString kPsoStray = QStringLiteral("    4");
const QString kPsoStrayPpt = QStringLiteral(" 77");

class PsoGradeHoursRun : public qvtest::PayRunCompany<> {
protected:
    std::vector<rep::Document> docs;

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        const std::pair<QString, const char*> staff[] = {{kPsoGradeA, "A1"}, {kPsoGradeA2, "A1"}, {kPsoGradeB, "B2"}};
        for (const auto& [number, grade] : staff) {
            createEmployee(number, ppt);
            setSalary(number, 2200, 0, QStringLiteral("m1pmethod = 'C', m1grade = '%1'").arg(QLatin1String(grade)));
        }
        createEmployee(kPsoStray, kPsoStrayPpt);
        setSalary(kPsoStray, 2200, 0, QStringLiteral("m1pmethod = 'C', m1grade = 'ZZ'"));
        ASSERT_EQ(num(QStringLiteral("select count(*) from qvppt where p1comp = 'ABC' and p1ppt = ?"), {kPsoStrayPpt}), 0);
        // Code 45, the company's own overtime code of the engineering return, added through its
        // allowance codes as a copy of the take-on's time-and-a-half code.
        {
            QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select trim(rdb$field_name) from rdb$relation_fields "
                                                            "where rdb$relation_name = 'QVALLOW' order by rdb$field_position"));
            QStringList cols, values;
            while (q.next()) {
                const QString col = q.value(0).toString();
                cols << col;
                values << (col == QLatin1String("A1ALLOW") ? QStringLiteral("45")
                           : col == QLatin1String("A1DESC") ? QStringLiteral("'Overtime Engineering'")
                                                            : col);
            }
            exec(QStringLiteral("insert into QVALLOW (%1) select %2 from QVALLOW where A1COMP = 'ABC' and A1ALLOW = 1")
                     .arg(cols.join(QLatin1Char(',')), values.join(QLatin1Char(','))));
            ASSERT_EQ(num(QStringLiteral("select count(*) from qvallow where a1comp = 'ABC' and a1allow = 45")), 1);
        }
        // Period 1's days; employee 1 also worked four hours of overtime.
        setDays({10, 9, 7, 5});
        addEarning(kPsoGradeA, 1, 45, 50, 4, QStringLiteral("N"));
        payAndClosePeriod();
        if (HasFatalFailure())
            return;
        startNextPeriod();
        if (HasFatalFailure())
            return;
        exec(QStringLiteral("delete from qvearn where e2comp = 'ABC'"));
        setDays({12, 8, 6, 5});
        payAndClosePeriod();
        if (HasFatalFailure())
            return;
        startNextPeriod();
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ctx().accesslevel = QStringLiteral("Y");
        rep::setReportViewer(std::make_unique<qvtest::DocumentCapture>(&docs));
    }
    void TearDown() override
    {
        rep::setReportViewer(nullptr);
        PayRunCompany::TearDown();
    }
    // The days of each employee as the monetary details screen keeps them.
    static void setDays(const std::vector<double>& days)
    {
        const QString numbers[] = {kPsoGradeA, kPsoGradeA2, kPsoGradeB, kPsoStray};
        for (size_t i = 0; i < days.size(); ++i)
            exec(QStringLiteral("update qvmaster set m1days = ? where m1comp = 'ABC' and m1number = ?"), {days[i], numbers[i]});
    }
    static double storedDays(const QString& number)
    {
        return num(QStringLiteral("select coalesce(sum(t1days), 0) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = 2025 "
                                  "and t1period between 1 and 2"),
                   {number});
    }
    static double storedHours(const QString& number, int code)
    {
        return num(QStringLiteral("select coalesce(sum(y1qty), 0) from qvytdallow where y1comp = 'ABC' and y1number = ? and y1year = 2025 "
                                  "and y1period between 1 and 2 and y1allow = ?"),
                   {number, code});
    }
    static QString lines(const GradeHoursResult& r)
    {
        QStringList out;
        for (const GradeLine& l : r.lines)
            out << QStringLiteral("%1/%2 %3 %4 %5").arg(l.ppt.trimmed(), l.grade.trimmed()).arg(l.workers).arg(l.normal).arg(l.c45);
        return out.join(QLatin1Char(';'));
    }
    std::unique_ptr<Tqvqggradehours> runRange(int from, int to)
    {
        auto s = std::make_unique<Tqvqggradehours>();
        s->show();
        QApplication::processEvents();
        ctx().fromperiod = from;
        ctx().toperiod = to;
        dialogs->clear();
        dialogs->answer(Answer::Yes);
        s->findChild<QPushButton*>(QStringLiteral("btnpreview"))->click();
        return s;
    }
};

TEST_F(PsoGradeHoursRun, ARangePrintsTheStoredDaysAndLineHoursOfEachGradeOfItsOwnCompany)
{
    // What the runs stored: the days of each period and the overtime hours of the first.
    ASSERT_EQ(cents(storedDays(kPsoGradeA)), cents(22));
    ASSERT_EQ(cents(storedDays(kPsoGradeA2)), cents(17));
    ASSERT_EQ(cents(storedDays(kPsoGradeB)), cents(13));
    ASSERT_EQ(cents(storedHours(kPsoGradeA, 45)), cents(4));
    // Two companies in one file: the other company's history, a hundred times larger.
    copyToSecondCompany("QVTRAN", {QStringLiteral("T1DAYS")}, 100);
    copyToSecondCompany("QVYTDALLOW", {QStringLiteral("Y1QTY")}, 100);
    const QString key = ppt.trimmed();
    ASSERT_EQ(cents(storedDays(kPsoStray)), cents(10));
    const QString expected = QStringLiteral("%1/A1 2 %2 %3;%1/B2 1 %4 0;77/ZZ 1 %5 0")
                                 .arg(key)
                                 .arg(storedDays(kPsoGradeA) + storedDays(kPsoGradeA2))
                                 .arg(storedHours(kPsoGradeA, 45))
                                 .arg(storedDays(kPsoGradeB))
                                 .arg(storedDays(kPsoStray));
    QString first;
    for (int pass = 0; pass < 2; ++pass) {
        docs.clear();
        auto s = runRange(1, 2);
        const GradeHoursResult& r = s->lastResult();
        EXPECT_EQ(r.counted, 4) << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(lines(r), expected);
        ASSERT_EQ(docs.size(), 1u) << dialogs->texts().join('|').toStdString();
        QStringList texts;
        for (const auto& p : docs[0].pages)
            for (const auto& i : p.items)
                texts << i.text;
        // The company's total: the sum of its printed lines.
        double total = 0;
        for (const GradeLine& l : r.lines)
            total += l.total();
        EXPECT_EQ(cents(total), cents(22 + 17 + 13 + 10 + 4));
        EXPECT_TRUE(texts.contains(QString::number(total, 'f', 2))) << texts.join('|').toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("Company Totals"))) << texts.join('|').toStdString();
        if (pass == 0)
            first = texts.join('|');
        else
            EXPECT_EQ(texts.join('|'), first);
        s->close();
    }
}

TEST_F(PsoGradeHoursRun, ARangeWithNoPeriodPaidSaysThereIsNothingToPrint)
{
    auto s = runRange(3, 3);
    EXPECT_TRUE(dialogs->saw(QStringLiteral("There are no records to Print"))) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(docs.empty());
    EXPECT_TRUE(s->isVisible());
}

} // namespace

namespace {

TEST_F(PsoGradeHoursRun, ARangeWrittenAsCsvCarriesTheStoredFiguresAndLeavesTheEngineeringReturnAlone)
{
    const QString neceng = QString::number(num(QStringLiteral("select count(*) from qvneceng")));
    auto s = std::make_unique<Tqvqggradehours>();
    s->show();
    QApplication::processEvents();
    ctx().fromperiod = 1;
    ctx().toperiod = 2;
    QDir().mkpath(ctx().csvfolder);
    dialogs->clear();
    dialogs->answer(Answer::Yes);
    QTest::keyClick(s.get(), Qt::Key_F8);
    const QStringList files = QDir(ctx().csvfolder).entryList({QStringLiteral("*cgradehrs*.csv")}, QDir::Files);
    ASSERT_EQ(files.size(), 1) << dialogs->texts().join('|').toStdString();
    QFile f(QDir(ctx().csvfolder).filePath(files.first()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> rows = f.readAll().split('\n');
    const auto field2 = [](double v) { return QStringLiteral("\"%1\"").arg(QString::number(v, 'f', 2)).toLatin1(); };
    const QString payday1 = scalar(QStringLiteral("select c3payday from qvcodates where c3comp = 'ABC' and c3year = 2025 and c3period = 1")).toString();
    const QString payday2 = scalar(QStringLiteral("select c3payday from qvcodates where c3comp = 'ABC' and c3year = 2025 and c3period = 2")).toString();
    ASSERT_GE(rows.size(), 6);
    EXPECT_TRUE(rows[0].startsWith("\"Overtime Hours by Grade\",\"Acme Trading\"")) << rows[0].toStdString();
    EXPECT_TRUE(rows[0].contains(QStringLiteral("\"From %1 to %2\"").arg(payday1.trimmed(), payday2.trimmed()).toLatin1())) << rows[0].toStdString();
    const double a1 = storedDays(kPsoGradeA) + storedDays(kPsoGradeA2), hours = storedHours(kPsoGradeA, 45), b2 = storedDays(kPsoGradeB);
    const QByteArray pptKey = "\"" + ppt.trimmed().toLatin1() + "\"";
    const QByteArray desc = scalar(QStringLiteral("select p1desc from qvppt where p1comp = 'ABC' and p1ppt = ?"), {ppt}).toString().trimmed().toLatin1();
    const auto line = [&](const QByteArray& head, const QByteArray& grade, int workers, double days, double ot) {
        return head + ",\"" + grade + "\",\"" + QByteArray::number(workers) + "\"," + field2(days) + ",\"0.00\",\"0.00\",\"0.00\",\"0.00\"," +
               field2(ot) + "," + field2(days + ot) + "\r";
    };
    // A line a grade, then the pay point's total: the sum of its lines.
    EXPECT_EQ(rows[2], line(pptKey + ",\"" + desc + "\"", "A1", 2, a1, hours));
    EXPECT_EQ(rows[3], line(pptKey + ",\"" + desc + "\"", "B2", 1, b2, 0));
    // The count of grades printed, then of workers.
    EXPECT_EQ(rows[4], line("\"Pay Point Totals\",\"2\"", "Grades Printed", 3, a1 + b2, hours)) << rows[4].toStdString();
    // The pay point with no row of its own: under its code, with no description.
    ASSERT_GE(rows.size(), 7);
    const double stray = storedDays(kPsoStray);
    EXPECT_EQ(rows[5], line("\"77\",\"\"", "ZZ", 1, stray, 0)) << rows[5].toStdString();
    EXPECT_EQ(rows[6], line("\"Pay Point Totals\",\"1\"", "Grades Printed", 1, stray, 0)) << rows[6].toStdString();
    EXPECT_EQ(QString::number(num(QStringLiteral("select count(*) from qvneceng"))), neceng);
    s->close();
}

} // namespace
