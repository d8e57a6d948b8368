// A full run writes each employee's dates row and master row once: the repairs that loading the
// master row makes and the dates that reading the dates row puts right go out in the run's own
// write of the row, with the same stored values as when each was written on its own. A trigger of
// the test database counts the updates of each row.
#include "payrolltest.h"

#include "employees/currentemployee.h"
#include "employees/employeedates.h"
#include "payroll/paygen/paygen.h"
#include "payroll/paygen/paysteps.h"
#include "payroll/paygen/rundates.h"
#include "payroll/records/writeback.h"

#include <QSqlQuery>

using namespace qv;

namespace {

class RowWrites : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        monthlyCompany(QStringLiteral("ABC"), QStringLiteral("Abc Ltd"));
        // 00001 is paid, 00002 has nothing to pay and is dropped, 00003 is absent (not current).
        // Each has a grade to widen and no pension number: both are repaired as the row is loaded.
        const struct {
            const char* number;
            const char* grade;
            const char* absent;
        } staff[] = {{"00001", "12", "N"}, {"00002", "7", "N"}, {"00003", "5", "Y"}};
        for (const auto& s : staff) {
            const QString n = QString::fromLatin1(s.number);
            addEmployee(n);
            exec("update qvmaster set m1ppt = '  1', m1cost = 'ADMIN', m1grade = ?, m1absent = ?, m1exemp = 'N', "
                 "m1current = 'Y', m1salary = 1000, m1endyr = 0, m1enddm = 0 where m1comp = 'ABC' and m1number = ?",
                 {QString::fromLatin1(s.grade), QString::fromLatin1(s.absent), n});
            // no contract date: reading the row puts the start date there
            insertRow("QVDATES", {{"D3COMP", "ABC"}, {"D3NUMBER", n}, {"D3BIRTH", "15/06/1980"}, {"D3START", "01/01/2020"}});
            insertRow("QVPMASTER", {{"P5COMP", "ABC"}, {"P5PPT", "  1"}, {"P5NUMBER", n}, {"P5CURRENT", "Y"}});
        }
        exec("create table rowwrites (tname varchar(31) not null, num char(5) not null, n integer, "
             "primary key (tname, num))");
        commit();
        for (const char* t : {"QVDATES:D3NUMBER", "QVMASTER:M1NUMBER"}) {
            const QStringList p = QString::fromLatin1(t).split(':');
            exec(QStringLiteral("create trigger %1_rowwrites for %1 after update as begin "
                                "update or insert into rowwrites (tname, num, n) values ('%1', new.%2, "
                                "coalesce((select n from rowwrites where tname = '%1' and num = new.%2), 0) + 1) "
                                "matching (tname, num); end")
                     .arg(p[0], p[1]));
        }
        commit();

        resetPayGen();
        for (const QString& name : payStepNames())
            installPayStep(name, [] {});
        installPayStep("processdates", [] { employeedates(); });
        installPayStep("calcnetpay", [] {
            if (ctx().m1number != QLatin1String("00002")) {
                paygen().gross = 1000;
                paygen().zwggross = 1000;
            }
        });
        installPayStep("writeback", [] {
            if (ctx().m1current == QLatin1String("Y"))
                writemaster();
            else
                writeleavermaster();
        });
        for (const char* call : {"writemtd", "shortmtd", "payslipextralines", "netpaypayment"})
            installWriteBackCall(QString::fromLatin1(call), [] {});
    }

    QString value(const QString& sql, const QVariantList& binds = {})
    {
        commit();
        return scalar(sql, binds).toString().trimmed();
    }
    // The stored grade with its leading blanks (the column's trailing padding cut).
    QString grade(const char* number)
    {
        commit();
        QString g = scalar("select m1grade from qvmaster where m1comp = 'ABC' and m1number = ?", {QString::fromLatin1(number)}).toString();
        while (g.endsWith(QLatin1Char(' ')))
            g.chop(1);
        return g;
    }
    int writes(const char* table, const char* number)
    {
        commit();
        return scalar("select coalesce(max(n), 0) from rowwrites where tname = ? and num = ?",
                      {QString::fromLatin1(table), QString::fromLatin1(number)})
            .toInt();
    }
};

TEST_F(RowWrites, AFullRunWritesEachDatesAndMasterRowOnceWithTheRepairs)
{
    ASSERT_EQ(runPayDriver(), PayGenOutcome::Finished) << dialogs->texts().join(" | ").toStdString();

    struct Case {
        const char* number;
        const char* grade;
        const char* herenow;
    };
    for (const Case& k : {Case{"00001", "    12", "Y"}, Case{"00002", "     7", "N"}, Case{"00003", "     5", nullptr}}) {
        SCOPED_TRACE(k.number);
        EXPECT_EQ(writes("QVMASTER", k.number), 1) << "paid, dropped or absent, the master row is written once";
        EXPECT_EQ(writes("QVDATES", k.number), 1);
        const QVariantList key{QString::fromLatin1(k.number)};
        EXPECT_EQ(grade(k.number), QString::fromLatin1(k.grade));
        EXPECT_EQ(value("select m1pensionno from qvmaster where m1comp = 'ABC' and m1number = ?", key), "n/a");
        if (k.herenow) {
            EXPECT_EQ(value("select m1herenow from qvmaster where m1comp = 'ABC' and m1number = ?", key), QString::fromLatin1(k.herenow));
        }
        // the dates read put right, and the run's own dates, in the one write
        EXPECT_EQ(value("select d3contract from qvdates where d3comp = 'ABC' and d3number = ?", key), "01/01/2020");
        EXPECT_EQ(value("select d3promdate from qvdates where d3comp = 'ABC' and d3number = ?", key), "01/01/2020");
        EXPECT_EQ(value("select d3startpension from qvdates where d3comp = 'ABC' and d3number = ?", key), "01/01/2020");
        EXPECT_EQ(value("select d3age from qvdates where d3comp = 'ABC' and d3number = ?", key), "44") << "age at the year end";
        EXPECT_EQ(value("select d3worked from qvdates where d3comp = 'ABC' and d3number = ?", key), "4");
    }
    EXPECT_EQ(value("select m1current from qvmaster where m1comp = 'ABC' and m1number = '00002'"), "N");
}

TEST_F(RowWrites, OutsideARunTheLoadAndTheDatesReadWriteTheirRowsThemselves)
{
    Context& c = ctx();
    c.c2comp = "ABC";
    c.m1number = "00001";
    ASSERT_TRUE(dm().qvmastertbl.ensureOpen().locate("m1comp;m1number", {c.c2comp, c.m1number}));
    e52masterfields();
    d05readdates();
    EXPECT_EQ(writes("QVMASTER", "00001"), 1);
    EXPECT_EQ(writes("QVDATES", "00001"), 1);
    EXPECT_EQ(grade("00001"), "    12");
    EXPECT_EQ(value("select d3contract from qvdates where d3comp = 'ABC' and d3number = '00001'"), "01/01/2020");
    EXPECT_TRUE(takemasterrepairs().isEmpty()) << "nothing is held for a later write";
    EXPECT_FALSE(takeheldateswrite());
}

TEST_F(RowWrites, HeldRepairsAreDroppedWhenTheNextLoadHoldsAgain)
{
    Context& c = ctx();
    c.c2comp = "ABC";
    c.m1number = "00002";
    ASSERT_TRUE(dm().qvmastertbl.ensureOpen().locate("m1comp;m1number", {c.c2comp, c.m1number}));
    holdmasterrepairs(true);
    e52masterfields();
    holdmasterrepairs(false);
    EXPECT_EQ(writes("QVMASTER", "00002"), 0) << "held, not posted";
    ASSERT_EQ(takemasterrepairs().size(), 2);
    holdmasterrepairs(true);
    holdmasterrepairs(false);
    postmasterrepairs();
    EXPECT_EQ(writes("QVMASTER", "00002"), 0) << "what was taken is not posted again";
}

} // namespace
