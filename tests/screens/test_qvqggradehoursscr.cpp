// Hours worked by grade, driven offscreen over a company beside a second one with the same employee
// numbers: the current period (net time and current overtime earnings, every employee counted), a
// grade missing from QVGRADE and a pay point missing from QVPPT counted under their own codes, and
// QVNECENG left as the NEC return wrote it.
#include "screens/reports/qvqggradehoursscr.h"

#include "common/context.h"
#include "common/loaderfixture.h"
#include "reports/period/gradehours.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"
#include "screens/previewviewers.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <gtest/gtest.h>

using qv::ctx;

namespace {

using screentest::Capture;

// Two companies hold the same employee numbers, pay points and grades, but XYZ's hours are a
// hundred times larger, so a query that forgets the company shows up at once in the figures.
// Previews are collected in docs, and the counted lines are read from the screen's last result.
class GradeHours : public h6test::LoaderTest {
protected:
    std::vector<qv::rep::Document> docs;

    void SetUp() override
    {
        LoaderTest::SetUp();
        connectAbcTraders();
        addCompany(QStringLiteral("XYZ"), QStringLiteral("Xyz Mining"));
        sql("insert into QVQUEST (Q1COMP, Q1SEQ) values ('ABC', '0')");
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString k = QString::fromLatin1(comp);
            // ABC's 20 hours become 2,000 for XYZ, far from any figure expected here.
            const double scale = k == QLatin1String("ABC") ? 1 : 100;
            sql("insert into QVPPT (P1COMP, P1PPT, P1DESC) values (?, '001', 'Head Office')", {k});
            sql("insert into QVPPT (P1COMP, P1PPT, P1DESC) values (?, '002', 'Mine')", {k});
            // Only A1 and B2 are put on file; grade ZZ is used below without a row of its own.
            for (const char* g : {"A1", "B2"}) sql("insert into QVGRADE (G1COMP, G1GRADE, G1DESC) values (?, ?, 'Grade')", {k, QString::fromLatin1(g)});
            for (int p = 1; p <= 2; ++p)
                sql("insert into QVCODATES (C3COMP, C3YEAR, C3PERIOD, C3PAYDAY, C3ENDDAY) values (?, 2025, ?, ?, ?)",
                    {k, p, p == 1 ? QStringLiteral("31/01/2025") : QStringLiteral("28/02/2025"), p == 1 ? QStringLiteral("31/01/2025") : QStringLiteral("28/02/2025")});
            // Periods 1 and 2 count as updated, which leaves period 3 as the current one.
            for (int p = 1; p <= 2; ++p)
                sql("insert into QVCNTR (C8COMP, C8COST, C8TAXYEAR, C8PERIOD, C8PAYDATE) values (?, 'ADMIN', 2025, ?, ?)",
                    {k, p, p == 1 ? QStringLiteral("31/01/2025") : QStringLiteral("28/02/2025")});
            struct Emp {
                const char* number;
                const char* ppt;
                const char* grade;
                double nettime;
            };
            // 00012's grade and 00013's pay point are not on file.
            const Emp staff[] = {{"00010", "001", "A1", 20}, {"00011", "001", "A1", 18}, {"00012", "002", "ZZ", 5},
                                 {"00013", "077", "B2", 7},  {"00014", "001", "B2", 0},  {"99999", "001", "A1", 99}};
            for (const Emp& e : staff)
                sql("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1FIRST, M1PPT, M1GRADE, M1NETTIME, M1CURRENT) values (?, ?, 'N', 'F', ?, ?, ?, 'Y')",
                    {k, QString::fromLatin1(e.number), QString::fromLatin1(e.ppt), QString::fromLatin1(e.grade), e.nettime * scale});
            // Codes 30 and 31 have columns of their own in the result, with 2 and 3 hours for ABC.
            sql("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2QTY, E2AMT) values (?, '00010', 1, 30, ?, 50)", {k, 2 * scale});
            sql("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2QTY, E2AMT) values (?, '00010', 2, 31, ?, 50)", {k, 3 * scale});
            // Code 5 is not among the overtime columns, so its quantity of 9 must appear nowhere.
            sql("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2QTY, E2AMT) values (?, '00010', 3, 5, 9, 50)", {k});
            // What the NEC engineering return left.
            sql("insert into QVNECENG (N2COMP, N2GRADE, N2COUNT, N2SALARY) values (?, 'A1', 4, 1234.5)", {k});
        }
        ctx().c2comp = "ABC";
        ctx().accesslevel = "Y";
        // The viewer writes into docs, so TearDown removes it while docs still exists.
        qv::rep::setReportViewer(std::make_unique<Capture>(&docs));
    }
    void TearDown() override
    {
        qv::rep::setReportViewer(nullptr);
        LoaderTest::TearDown();
    }
    // Turns the whole table into one string, every column of each row, for comparison before and
    // after a report. The ordering matters: without it the same rows could come back in another
    // order and look like a change.
    QString neceng()
    {
        QString all;
        QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral("select * from QVNECENG order by N2COMP, N2GRADE"));
        while (q.next()) {
            for (int i = 0; i < q.record().count(); ++i) all += q.value(i).toString() + QLatin1Char('|');
            all += QLatin1Char('\n');
        }
        return all;
    }
    // Writes each result line as pay point/grade, workers, normal hours, then codes 30, 31, 32, 33
    // and 45, so that one comparison covers every line and its order.
    static QString lines(const qv::GradeHoursResult& r)
    {
        QStringList out;
        for (const qv::GradeLine& l : r.lines)
            out << QStringLiteral("%1/%2 %3 %4 %5 %6 %7 %8 %9")
                       .arg(l.ppt, l.grade)
                       .arg(l.workers)
                       .arg(l.normal)
                       .arg(l.c30)
                       .arg(l.c31)
                       .arg(l.c32)
                       .arg(l.c33)
                       .arg(l.c45);
        return out.join(QLatin1Char(';'));
    }
    std::unique_ptr<qv::Tqvqggradehours> open()
    {
        auto s = std::make_unique<qv::Tqvqggradehours>();
        s->show();
        QApplication::processEvents();
        return s;
    }
};

// Compares the result, the printed pages and the untouched QVNECENG in a single run. The screen
// opens on Year-To-Date, so Current must be chosen before the preview.
TEST_F(GradeHours, CurrentCountsEveryEmployeeAndPrintsLinesWithTime)
{
    const QString before = neceng();
    auto s = open();
    EXPECT_EQ(s->findChild<QComboBox*>("cmbytd")->currentText(), "Year-To-Date");
    EXPECT_EQ(s->findChild<QComboBox*>("cmbnewpage")->currentText(), "Yes");
    s->findChild<QComboBox*>("cmbytd")->setCurrentText("Current");
    // The period range has no use for the current period, so its box disappears.
    EXPECT_FALSE(s->findChild<QLineEdit*>("edtfromperiod")->isVisible());
    // The answer is queued before the click, because the click runs through the question without
    // returning to the test.
    dialogs->answer(qv::Answer::Yes);
    s->findChild<QPushButton*>("btnpreview")->click();
    // This refers to a result held by the screen, so s must stay alive while r is used.
    const qv::GradeHoursResult& r = s->lastResult();
    EXPECT_EQ(r.counted, 5);   // 00014 counts without time; 99999 never
    // For 001/A1 the hours are 20 + 18 = 38, with 2 and 3 from codes 30 and 31. 00014, the only B2
    // employee at point 001, has no time, so there is no 001/B2 line although the employee is in
    // the count of 5.
    EXPECT_EQ(lines(r), "001/A1 2 38 2 3 0 0 0;002/ZZ 1 5 0 0 0 0 0;077/B2 1 7 0 0 0 0 0");
    ASSERT_EQ(docs.size(), 1u);
    // The points are 001, 002 and 077; the last gets its page although it is not in QVPPT.
    EXPECT_EQ(docs[0].pages.size(), 3u);   // a page per pay point
    QStringList texts;
    for (const auto& p : docs[0].pages)
        for (const auto& i : p.items) texts << i.text;
    // 38.00 is the normal time of A1, and 50.00 that of the company, 38 + 5 + 7. ZZ and 077 are
    // printed as bare codes, having no description on file.
    for (const char* t : {"Hours Worked by Grade", "ZZ", "077", "Company Totals", "Grades Printed", "38.00", "50.00"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(t))) << t << " in " << texts.join("|").toStdString();
    // The rows of both companies must be as they were, since the NEC return keeps its own figures
    // in that table.
    EXPECT_EQ(neceng(), before);
}

} // namespace
