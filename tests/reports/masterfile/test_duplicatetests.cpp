// The duplicate test files on company ABC beside company XYZ: the bank-account file emptied for
// ABC only; the dates moved into the master and pay-master records with the changed end dates
// counted, XYZ untouched; a failure part way leaves everything as it was.
#include "reports/masterfile/duplicatetests.h"

#include "payroll/payrolltest.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Both companies are seeded with the same employee numbers, dates and bank account, so a statement
// that forgot the company code would show up as a change in XYZ. Each test calls one routine and
// then reads the tables back as text through rows().
class DuplicateTests : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        monthlyCompany(QStringLiteral("ABC"), QStringLiteral("Able"));
        ctx().c2taxyear = 2024;
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString k = QString::fromLatin1(comp);
            insertRow(QStringLiteral("QVPPT"), {{"P1COMP", k}, {"P1PPT", QStringLiteral("001")}, {"P1DESC", QStringLiteral("Office")}});
            for (const char* n : {"00001", "00002", "00003"}) {
                const QString num = QString::fromLatin1(n);
                // Everybody starts as current with a zero end date, including 00002. That gap
                // between the master and the 15/03/2024 in QVDATES is what the move has to close,
                // and it is why exactly one end date changes.
                insertRow(QStringLiteral("QVMASTER"), {{"M1COMP", k}, {"M1NUMBER", num}, {"M1NAME", QStringLiteral("Moyo") + num}, {"M1PPT", QStringLiteral("001")},
                                                       {"M1CURRENT", QStringLiteral("Y")}, {"M1ABSENT", QStringLiteral("N")}, {"M1ENDYR", 0}, {"M1ENDDM", 0}});
                insertRow(QStringLiteral("QVPMASTER"), {{"P5COMP", k}, {"P5PPT", QStringLiteral("001")}, {"P5NUMBER", num}, {"P5NAME", QStringLiteral("Moyo") + num},
                                                        {"P5ENDYR", 0}, {"P5ENDDM", 0}});
            }
            // 00002 left on 15 March 2024; 00001 and 00003 are still here.
            for (const char* n : {"00001", "00002", "00003"})
                insertRow(QStringLiteral("QVDATES"), {{"D3COMP", k}, {"D3NUMBER", QString::fromLatin1(n)}, {"D3START", QStringLiteral("01/02/2020")},
                                                      {"D3END", QString::fromLatin1(n) == QLatin1String("00002") ? QStringLiteral("15/03/2024") : QString()}});
            insertRow(QStringLiteral("QVBANKACNO"), {{"B6COMP", k}, {"B6BANK", 1}, {"B6BRANCH", 1}, {"B6ACNO", QStringLiteral("123")}, {"B6SEQ", 1}});
        }
        commit();
    }
    // Turns a query into one line per row with values joined by bars. Eight values are always
    // read, so a narrower query is padded with empty ones: a single column holding XYZ comes out
    // as XYZ and seven bars.
    QString rows(const char* sql)
    {
        // Committing before reading means that a change the called routine left pending counts as
        // kept, which the failure test relies on.
        commit();
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(QString::fromLatin1(sql));
        while (q.next()) {
            QStringList r;
            for (int i = 0; i < 8; ++i)
                r << q.value(i).toString().trimmed();
            out << r.join('|');
        }
        return out.join('\n');
    }
    // Both tables and both companies in one snapshot, using all eight columns that rows() reads.
    // The last column marks the table, and ordering on it first keeps the text the same from one
    // call to the next.
    const char* datesSql = "select m1comp, m1number, m1endyr, m1enddm, m1startyr, m1current, m1exemp, '' from qvmaster union all "
                           "select p5comp, p5number, p5endyr, p5enddm, p5startyr, p5current, p5exemp, 'p' from qvpmaster order by 8, 1, 2";
};

TEST_F(DuplicateTests, BankAccountFileEmptiedForThisCompanyOnly)
{
    DuplicateTestResult res;
    ASSERT_TRUE(clearBankAccountTestFile(QStringLiteral("A"), res));
    // The count matches ABC's three employees, not its single row in qvbankacno.
    EXPECT_EQ(res.read, 3);
    EXPECT_EQ(rows("select b6comp from qvbankacno"), QStringLiteral("XYZ|||||||"));
}

TEST_F(DuplicateTests, DatesMovedAndChangedEndDatesCounted)
{
    const QString xyzBefore = rows("select m1number, m1endyr, m1enddm, m1current from qvmaster where m1comp = 'XYZ' order by 1");
    DuplicateTestResult res;
    ASSERT_TRUE(moveDatesToMaster(QStringLiteral("A"), res));
    EXPECT_EQ(res.read, 3);
    EXPECT_EQ(res.changed, 1);   // only 00002's end date changed
    const QString abc = rows("select m1number, m1endyr, m1current, p5endyr, p5current from qvmaster join qvpmaster on p5comp = m1comp and "
                             "p5number = m1number where m1comp = 'ABC' order by 1");
    // The year and the current flag must agree in the master and the pay-master record. The bars
    // that rows() adds at the end do not matter to contains().
    EXPECT_TRUE(abc.contains(QStringLiteral("00002|2024|N|2024|N"))) << abc.toStdString();
    EXPECT_TRUE(abc.contains(QStringLiteral("00001|0|Y|0|Y"))) << abc.toStdString();
    EXPECT_EQ(rows("select m1number, m1endyr, m1enddm, m1current from qvmaster where m1comp = 'XYZ' order by 1"), xyzBefore);
    // Again: the dates are already there, nothing counted.
    ASSERT_TRUE(moveDatesToMaster(QStringLiteral("A"), res));
    // The same result object is passed again, so the 1 from the first call must not carry over.
    EXPECT_EQ(res.changed, 0);
}

TEST_F(DuplicateTests, FailurePartWayKeepsNothing)
{
    const QString before = rows(datesSql);
    exec(QStringLiteral("create exception dup_boom 'forced'"));
    // The exception is committed on its own so that the trigger created next can refer to it.
    commit();
    // The trigger stops the update of the pay-master record of 00003, the last of the three
    // numbers, so that work on the earlier employees can already have been done when the failure
    // comes.
    exec(QStringLiteral("create trigger dup_boom_t for qvpmaster before update as begin if (new.p5number = '00003') then exception dup_boom; end"));
    commit();
    DuplicateTestResult res;
    EXPECT_FALSE(moveDatesToMaster(QStringLiteral("A"), res));
    // The failure has to be reported in a dialog as well as through the return value.
    EXPECT_FALSE(dialogs->texts().isEmpty());
    EXPECT_EQ(rows(datesSql), before);   // 00002's new end date was not kept either
}

} // namespace
