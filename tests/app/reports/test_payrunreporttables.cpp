// The report tables of user reports linked over what the pay run wrote: a company made by the
// take-on run, two employees made through their own routine, one period paid by pay generation
// and closed by the pay update (its transaction history) and the next generated (the pay-master
// rows). The joined read of a detail under its master holds this company's rows only, and the
// five tables linked under the pay points, through the pay-master rows or through the
// transactions, give each employee his own name and dates, never those of a second company kept
// in the same file under the same numbers; unlinking puts the designed links back.
#include "reports/user/reporttables.h"

#include "db/qvdtmscr.h"
#include "support/payruncompany.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

const QString kPurFirst = QStringLiteral("    1");
const QString kPurSecond = QStringLiteral("    2");

class PurLinkedTables : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        createEmployee(kPurFirst, ppt, QStringLiteral("Rudo"), QStringLiteral("F"), QStringLiteral("Dube"));
        createEmployee(kPurSecond, ppt, QStringLiteral("Farai"));
        setSalary(kPurFirst, 15000, 0, QStringLiteral("m1pmethod = 'C'"));
        setSalary(kPurSecond, 11000, 0, QStringLiteral("m1pmethod = 'C'"));
        payHistory(1);
        if (HasFatalFailure())
            return;
        // Two companies in one file: the take-on gives each company a database file of its own, so
        // a second company "XYZ" with this company's pay points, staff, dates, work rows and
        // history under the same numbers is copied by hand, its texts its own.
        // The second company's rows, by hand: two companies in one file.
        for (const char* table : {"QVPPT", "QVMASTER", "QVPMASTER", "QVDATES", "QVTRAN", "QVMTD"})
            copyToSecondCompany(table, {}, 1);
        ASSERT_FALSE(HasFatalFailure());
        // The second company's own texts on its copied rows (two companies in one file).
        exec(QStringLiteral("update qvppt set p1desc = 'Other Office' where p1comp = 'XYZ'"));
        exec(QStringLiteral("update qvmaster set m1name = 'Other' where m1comp = 'XYZ'"));
        exec(QStringLiteral("update qvdates set d3start = '02/02/2002' where d3comp = 'XYZ'"));
        dm().ibquorin.commit();
    }
    void TearDown() override
    {
        unlinkReportTables();
        PayRunCompany::TearDown();
    }
    static QStringList purColumn(Table& t, const char* field)
    {
        QStringList out;
        for (t.first(); !t.eof(); t.next())
            out << t.field(QString::fromLatin1(field)).asString().trimmed();
        return out;
    }
    // One of the two employees: the company-total row ("99999") the take-on keeps among the
    // pay-master rows is no one's pay, and the walk is compared on the employees' rows.
    static bool purOurs(const QString& number) { return number.trimmed() == kPurFirst.trimmed() || number.trimmed() == kPurSecond.trimmed(); }
    // A stored text of this company's rows, in the order given.
    static QStringList purStored(const QString& sql, const QVariantList& binds = {})
    {
        QSqlQuery q = dm().ibquorin.exec(sql, binds);
        QStringList out;
        while (q.next())
            out << q.value(0).toString().trimmed();
        return out;
    }
};

// h217subtables: the pay-master rows under the pay points, joined, are this company's rows as the
// pay generation wrote them, each with its own pay point's description; the link stays in place.
TEST_F(PurLinkedTables, AJoinedReadHoldsThisCompanysRowsOnly)
{
    if (HasFatalFailure())
        return;
    // The rows the runs wrote under the company's pay points, both employees among them.
    const QStringList numbers = purStored(QStringLiteral("select p.p5number from qvpmaster p join qvppt t on t.p1comp = p.p5comp and "
                                                         "t.p1ppt = p.p5ppt where p.p5comp = 'ABC' order by p.p5number"));
    ASSERT_TRUE(numbers.contains(kPurFirst.trimmed()) && numbers.contains(kPurSecond.trimmed())) << numbers.join(',').toStdString();
    const QString desc = scalar(QStringLiteral("select p1desc from qvppt where p1comp = 'ABC' and p1ppt = ?"), {ppt}).toString().trimmed();
    ASSERT_FALSE(desc.isEmpty());
    ASSERT_NE(desc, QStringLiteral("Other Office"));
    QSqlQuery q = h217subtables(QStringLiteral("qvpmaster"), QStringLiteral("qvppt"), kLinkByPayPoint);
    QStringList got;
    while (q.next()) {
        got << q.value(QStringLiteral("P5NUMBER")).toString().trimmed();
        EXPECT_EQ(q.value(QStringLiteral("P5COMP")).toString().trimmed(), QStringLiteral("ABC"));
        EXPECT_EQ(q.value(QStringLiteral("P1DESC")).toString().trimmed(), desc);
    }
    got.sort();
    EXPECT_EQ(got, numbers);
    EXPECT_EQ(dm().qvpmastertbl.masterSource(), &dm().qvppttbl);
    EXPECT_EQ(dm().qvpmastertbl.masterFields(), "P1COMP;P1PPT");
    // The history under the pay points: the closed period's rows of this company.
    QSqlQuery t = h217subtables(QStringLiteral("qvtran"), QStringLiteral("qvppt"), kLinkByPayPoint);
    QStringList tran;
    while (t.next()) {
        EXPECT_EQ(t.value(QStringLiteral("T1COMP")).toString().trimmed(), QStringLiteral("ABC"));
        EXPECT_EQ(t.value(QStringLiteral("P1DESC")).toString().trimmed(), desc);
        tran << t.value(QStringLiteral("T1NUMBER")).toString().trimmed() + QLatin1Char('/') + t.value(QStringLiteral("T1PERIOD")).toString();
    }
    tran.sort();
    const QString closed = QString::number(closedPeriods.front());
    EXPECT_EQ(tran, (QStringList{kPurFirst.trimmed() + QLatin1Char('/') + closed, kPurSecond.trimmed() + QLatin1Char('/') + closed}));
    // An unknown table links nothing.
    EXPECT_FALSE(h217subtables(QStringLiteral("qvloans"), QStringLiteral("qvppt"), kLinkByPayPoint).isActive());
}

// h216ordertables, through the pay-master rows and through the transactions: the pay points are
// this company's, and under each head row the employee's own master row and dates; the
// month-to-date rows hang from the head; unlinked, the designed links are back.
TEST_F(PurLinkedTables, ThroughThePayMasterRowsOrThroughTheTransactions)
{
    if (HasFatalFailure())
        return;
    const QStringList points = purStored(QStringLiteral("select p1desc from qvppt where p1comp = 'ABC' order by p1ppt"));
    ASSERT_FALSE(points.isEmpty());
    ASSERT_FALSE(points.contains(QStringLiteral("Other Office")));
    ASSERT_EQ(text("qvmaster", "m1", kPurFirst, "m1name"), QStringLiteral("Dube"));
    ASSERT_EQ(text("qvmaster", "m1", kPurSecond, "m1name"), QStringLiteral("Moyo"));
    for (const bool needtoread : {false, true}) {
        // The head rows as stored (pay point, then the key), and under each its employee's own
        // stored surname and start.
        const QString head = needtoread ? QStringLiteral("select t.t1number from qvtran t join qvppt p on p.p1comp = t.t1comp and p.p1ppt = t.t1ppt "
                                                         "where t.t1comp = 'ABC' order by t.t1ppt, t.t1number, t.t1year, t.t1period")
                                        : QStringLiteral("select t.p5number from qvpmaster t join qvppt p on p.p1comp = t.p5comp and p.p1ppt = t.p5ppt "
                                                         "where t.p5comp = 'ABC' order by t.p5ppt, t.p5number");
        QStringList heads, names, starts;
        QSqlQuery hq = dm().ibquorin.exec(head);
        while (hq.next()) {
            const QString number = hq.value(0).toString();
            heads << number.trimmed();
            if (!purOurs(number))
                continue;
            names << purStored(QStringLiteral("select m1name from qvmaster where m1comp = 'ABC' and m1number = ?"), {number});
            starts << purStored(QStringLiteral("select d3start from qvdates where d3comp = 'ABC' and d3number = ?"), {number});
        }
        ASSERT_TRUE(heads.contains(kPurFirst.trimmed()) && heads.contains(kPurSecond.trimmed())) << heads.join(',').toStdString();
        ASSERT_TRUE(names.contains(QStringLiteral("Dube")) && names.contains(QStringLiteral("Moyo")))
            << names.join(',').toStdString() << " under " << heads.join(',').toStdString();
        ASSERT_FALSE(names.contains(QStringLiteral("Other")));
        SCOPED_TRACE(needtoread ? "through the transactions" : "through the pay-master rows");
        h216ordertables(needtoread);
        Tqvdtm& d = dm();
        EXPECT_EQ(purColumn(d.qvppttbl, "p1desc"), points);
        QStringList numbers, gotNames, gotStarts;
        for (d.qvppttbl.first(); !d.qvppttbl.eof(); d.qvppttbl.next()) {
            Table& head = needtoread ? d.qvtrantbl : d.qvpmastertbl;
            for (head.first(); !head.eof(); head.next()) {
                const QString number = head.field(needtoread ? QStringLiteral("t1number") : QStringLiteral("p5number")).asString();
                numbers << number.trimmed();
                if (!purOurs(number))
                    continue;
                gotNames << purColumn(d.qvmastertbl, "m1name");
                gotStarts << purColumn(d.qvdatestbl, "d3start");
            }
            EXPECT_EQ(d.qvmtdtbl.masterSource(), &head);
        }
        EXPECT_EQ(numbers, heads);
        EXPECT_EQ(gotNames, names);
        EXPECT_EQ(gotStarts, starts);
        unlinkReportTables();
    }
    EXPECT_EQ(dm().qvdatestbl.masterSource(), &dm().qvmastertbl);
    EXPECT_EQ(dm().qvpmastertbl.masterSource(), nullptr);
    EXPECT_EQ(dm().qvpmastertbl.indexFieldNames(), "P5COMP;P5PPT;P5NUMBER");
}

} // namespace
