// The report tables of user reports: the seven tables with their short names and prefixes, the
// joined read of a detail under its master (this company's rows only), and the five tables linked
// under the pay points either through the pay-master rows or through the transaction history, on
// a company beside another with the same numbers; unlinking puts the designed links back.
#include "reports/reporttables.h"

#include "common/companytest.h"
#include "db/qvdtmscr.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// These tests check how the report tables are named, joined in SQL and linked as master and
// detail. The names and statements are compared as plain text; the links are tested by moving a
// master table and reading what its details then show. The links are set on the tables of dm(),
// which the tests share, so every linking has to be undone by unlinkReportTables() before other
// work relies on the designed links.
TEST(ReportTables, SevenTablesWithTheirShortNamesAndPrefixes)
{
    const std::array<ReportTable, 7>& t = h215reporttables();
    // In the order of the array: short name, table, field prefix. The short name is not always the
    // table's name in small letters, as qvpersonaltbl for QVPERSONAL shows.
    const char* expected[7][3] = {{"qvmaster", "QVMASTER", "M1"}, {"qvpmaster", "QVPMASTER", "P5"}, {"qvdates", "QVDATES", "D3"},
                                  {"qvppt", "QVPPT", "P1"},       {"qvtran", "QVTRAN", "T1"},       {"qvmtd", "QVMTD", "M3"},
                                  {"qvpersonaltbl", "QVPERSONAL", "P6"}};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(t[size_t(i)].shortname, QString::fromLatin1(expected[i][0]));
        EXPECT_EQ(t[size_t(i)].table, QString::fromLatin1(expected[i][1]));
        EXPECT_EQ(h218prefix(QString::fromLatin1(expected[i][0])), QString::fromLatin1(expected[i][2]));
    }
    // A name outside the seven gives an empty prefix, a null table and, below, an empty statement,
    // so callers can test for it.
    EXPECT_EQ(h218prefix(QStringLiteral("qvloans")), QString());
    EXPECT_EQ(h221datasource(QStringLiteral("qvppt")), &dm().qvppttbl);
    EXPECT_EQ(h221datasource(QStringLiteral("qvpersonaltbl")), &dm().qvpersonaltbl);
    EXPECT_EQ(h221datasource(QStringLiteral("qvloans")), nullptr);
    // The join compares company as well as pay point, and the company asked for stays a parameter.
    EXPECT_EQ(subtableStatement(QStringLiteral("qvtran"), QStringLiteral("qvppt"), kLinkByPayPoint),
              "select * from QVTRAN inner join QVPPT on QVPPT.P1COMP = QVTRAN.T1COMP and QVPPT.P1PPT = QVTRAN.T1PPT where QVTRAN.T1COMP = ?");
    EXPECT_EQ(subtableStatement(QStringLiteral("qvdates"), QStringLiteral("qvpmaster"), kLinkByNumber),
              "select * from QVDATES inner join QVPMASTER on QVPMASTER.P5COMP = QVDATES.D3COMP and QVPMASTER.P5NUMBER = QVDATES.D3NUMBER "
              "where QVDATES.D3COMP = ?");
    // A link kind of 1 is not known and gives no statement.
    EXPECT_EQ(subtableStatement(QStringLiteral("qvdates"), QStringLiteral("qvpmaster"), 1), QString());
    EXPECT_EQ(subtableStatement(QStringLiteral("qvloans"), QStringLiteral("qvpmaster"), kLinkByNumber), QString());
}

// Both companies get the same pay point, employee numbers and dates; only descriptions and names
// carry the company, so a link that leaves out the company shows in those.
class LinkedTables : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString c = QString::fromLatin1(comp);
            exec(QStringLiteral("insert into QVPPT (P1COMP, P1PPT, P1DESC) values (?, '001', ?)"), {c, c + QStringLiteral(" Office")});
            for (const char* n : {"00001", "00002"}) {
                const QString number = QString::fromLatin1(n);
                exec(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1PPT, M1NAME) values (?, ?, '001', ?)"), {c, number, c + number});
                exec(QStringLiteral("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME) values (?, '001', ?, ?)"), {c, number, c + number});
                exec(QStringLiteral("insert into QVDATES (D3COMP, D3NUMBER, D3START) values (?, ?, '01/01/2020')"), {c, number});
                // One transaction for each employee, so a walk through the history meets the same
                // numbers in the same order as one through the pay master.
                exec(QStringLiteral("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1PPT) values (?, ?, 2024, 1, '001')"), {c, number});
            }
        }
    }
    void TearDown() override
    {
        // TearDown also runs after a failed assertion, so a test that stops half-way does not
        // leave its links to the next one.
        unlinkReportTables();
        CompanyTest::TearDown();
    }
    static QStringList column(Table& t, const char* field)
    {
        QStringList out;
        // This leaves the table at its end; a caller that needs a current row must position it
        // again.
        for (t.first(); !t.eof(); t.next()) out << t.field(QString::fromLatin1(field)).asString().trimmed();
        return out;
    }
};

TEST_F(LinkedTables, AJoinedReadHoldsThisCompanysRowsOnly)
{
    QSqlQuery q = h217subtables(QStringLiteral("qvpmaster"), QStringLiteral("qvppt"), kLinkByPayPoint);
    int rows = 0;
    while (q.next()) {
        ++rows;
        EXPECT_EQ(q.value(QStringLiteral("P1DESC")).toString().trimmed(), "ABC Office");
    }
    // ABC's two employees. Joined on the pay point alone, each would also meet XYZ's 001 and there
    // would be four rows.
    EXPECT_EQ(rows, 2);
    // The same call also links the table components, beside returning the query.
    EXPECT_EQ(dm().qvpmastertbl.masterSource(), &dm().qvppttbl);
    EXPECT_EQ(dm().qvpmastertbl.masterFields(), "P1COMP;P1PPT");
    // An unknown table links nothing.
    EXPECT_FALSE(h217subtables(QStringLiteral("qvloans"), QStringLiteral("qvppt"), kLinkByPayPoint).isActive());
}

TEST_F(LinkedTables, ThroughThePayMasterRowsOrThroughTheTransactions)
{
    for (bool needtoread : {false, true}) {
        h216ordertables(needtoread);
        Tqvdtm& d = dm();
        EXPECT_EQ(column(d.qvppttbl, "p1desc"), QStringList{"ABC Office"}) << needtoread;
        // column() has run the pay points to their end; the tables below need a current pay point
        // to follow.
        d.qvppttbl.first();
        // The table directly under the pay points, which the other details follow: transactions or
        // pay master.
        Table& head = needtoread ? d.qvtrantbl : d.qvpmastertbl;
        QStringList numbers, names, starts;
        for (head.first(); !head.eof(); head.next()) {
            numbers << head.field(needtoread ? QStringLiteral("t1number") : QStringLiteral("p5number")).asString().trimmed();
            // Moving head must narrow the detail to one employee, so each step adds one name. An
            // unlinked table would add every name at each step.
            names << column(d.qvmastertbl, "m1name");
            starts << column(d.qvdatestbl, "d3start");
        }
        EXPECT_EQ(numbers, (QStringList{"00001", "00002"})) << needtoread;
        EXPECT_EQ(names, (QStringList{"ABC00001", "ABC00002"})) << needtoread;
        EXPECT_EQ(starts, (QStringList{"01/01/2020", "01/01/2020"})) << needtoread;
        // QVMTD gets no rows in this fixture, so its link is checked instead of its contents.
        EXPECT_EQ(d.qvmtdtbl.masterSource(), &head) << needtoread;
        // Undone inside the loop, so the second way of linking starts from the designed links and
        // not from the first way's.
        unlinkReportTables();
    }
    // The designed links are back.
    EXPECT_EQ(dm().qvdatestbl.masterSource(), &dm().qvmastertbl);
    EXPECT_EQ(dm().qvpmastertbl.masterSource(), nullptr);
    // The index order has to come back along with the master.
    EXPECT_EQ(dm().qvpmastertbl.indexFieldNames(), "P5COMP;P5PPT;P5NUMBER");
}

} // namespace
