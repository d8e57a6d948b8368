// The history queries: the first pay date of the history against the archive's, another
// company's dates ignored; the lines of an output file, a missing one counted as none with a
// message.
#include "common/companytest.h"

#include "common/sqlhelpers.h"
#include "common/tranqueries.h"
#include "support/fixtures.h"

#include <QFile>
#include <QTemporaryDir>

using qv::ctx;

namespace {

class TranQueries : public qvtest::CompanyTest {
protected:
    qvtest::ScriptedDialogsGuard dialogs;

    void tran(const char* table, const QString& comp, const QString& number, int actyear, int period, const QString& paydate)
    {
        const bool history = QLatin1String(table) == QLatin1String("qvtran");
        const QString p = history ? "t1" : "x4";
        exec(QStringLiteral("insert into %1 (%2comp, %2number, %2%3, %2period, %2actyear, %2paydate) values (?, ?, ?, ?, ?, ?)")
                 .arg(QLatin1String(table), p, history ? "year" : "taxyear"),
             {comp, number, actyear, period, actyear, paydate});
    }
};

TEST_F(TranQueries, FirstPayDateOfTheHistoryAndTheArchive)
{
    struct Row {
        const char* table;
        const char* comp;
        int actyear, period;
        const char* paydate;
    };
    struct Case {
        const char* name;
        std::vector<Row> rows;
        const char* first;
    };
    const std::vector<Case> cases = {
        {"history only", {{"qvtran", "ABC", 2024, 2, "25/02/2024"}, {"qvtran", "ABC", 2024, 1, "25/01/2024"}}, "25/01/2024"},
        {"archive only", {{"qvxtran", "ABC", 2022, 3, "25/03/2022"}}, "25/03/2022"},
        {"the archive earlier: the history's", {{"qvtran", "ABC", 2024, 1, "25/01/2024"}, {"qvxtran", "ABC", 2022, 1, "25/01/2022"}}, "25/01/2024"},
        {"the history earlier: the archive's", {{"qvtran", "ABC", 2021, 1, "25/01/2021"}, {"qvxtran", "ABC", 2022, 1, "25/01/2022"}}, "25/01/2022"},
        {"none", {}, ""},
        {"another company's earlier date is ignored", {{"qvtran", "ABC", 2024, 1, "25/01/2024"}, {"qvtran", "XYZ", 2020, 1, "25/01/2020"}},
         "25/01/2024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("delete from qvtran");
        exec("delete from qvxtran");
        int n = 0;
        for (const Row& r : c.rows) tran(r.table, r.comp, QStringLiteral("%1").arg(++n, 5), r.actyear, r.period, r.paydate);
        qv::dm().ibquorin.commit();
        EXPECT_EQ(qv::n470sqlfirsttran(), QString::fromLatin1(c.first));
    }
}

TEST_F(TranQueries, SumsAndCountsAreTheOpenCompanys)
{
    exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1paye) values ('ABC', '    1', 2024, 1, 100.25)");
    exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1paye) values ('ABC', '    1', 2024, 2, 50)");
    exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1paye) values ('XYZ', '    1', 2024, 1, 999)");
    qv::dm().ibquorin.commit();
    auto& v = qv::sqlvars();
    v.sqltable = "qvtran";
    v.sqlfield = "t1paye";
    v.sqlwhere = "where t1period = ?";
    v.sqlwherebinds = {1};
    ASSERT_TRUE(qv::n455addfield());
    EXPECT_DOUBLE_EQ(v.sqlsum, 100.25);
    EXPECT_EQ(qv::n473numtrans().trancount, 2);
}

TEST_F(TranQueries, LinesOfAnOutputFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.csv");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("a,b\n\n   \nc,d\r\ne,f");   // the last line has no line end
    f.close();
    EXPECT_EQ(qv::n690csvcount(path), 3);
    EXPECT_TRUE(dialogs->entries().empty());
    EXPECT_EQ(qv::n690csvcount(dir.filePath("missing.csv")), 0);
    ASSERT_EQ(dialogs->entries().size(), 1u);
    EXPECT_TRUE(dialogs->last().startsWith("The file ")) << dialogs->last().toStdString();
}

} // namespace
