// The history queries: the first pay date of the history against the archive's, another
// company's dates ignored; the lines of an output file, a missing one counted as none with a
// message.
#include "common/companytest.h"

#include "common/sqlhelpers.h"
#include "common/tranqueries.h"
#include "db/dberror.h"
#include "db/table.h"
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
    // Bare history rows holding only the figure summed: the repairs program links no take-on run to
    // make a company the pay runs could pay. Period 1 of ABC, counted and summed.
    exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1paye) values ('ABC', '    1', 2024, 1, 100.25)");
    // Period 2 of ABC: counted, not summed (another period).
    exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1paye) values ('ABC', '    1', 2024, 2, 50)");
    // XYZ's row of the same period (two companies in one file): neither counted nor summed.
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

// Each employee's latest pay date: his latest year of this company's history, its last period
// with a pay date; one message per employee; XYZ's later year and XYZ's own employee are not read.
// A statement the database refuses is shown once and stops the listing.
TEST_F(TranQueries, LatestPayDateOfEachEmployee)
{
    // Bare history rows with only their pay dates (no take-on run is linked here to make a company for
    // the pay runs): employee 1's row of an earlier year.
    exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1paydate) values ('ABC', '    1', 2023, 12, '25/12/2023')");
    // His latest period with a pay date.
    exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1paydate) values ('ABC', '    1', 2024, 3, '25/03/2024')");
    // A later period without a pay date: passed over.
    exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1paydate) values ('ABC', '    1', 2024, 4, null)");
    // Employee 2's only row.
    exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1paydate) values ('ABC', '    2', 2024, 1, '25/01/2024')");
    // XYZ's later year under the same number (two companies in one file): not read.
    exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1paydate) values ('XYZ', '    1', 2025, 1, '25/01/2025')");
    // XYZ's own employee: not listed.
    exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1paydate) values ('XYZ', '    3', 2024, 1, '25/01/2024')");
    qv::dm().ibquorin.commit();
    qv::n480latesttran();
    EXPECT_EQ(dialogs->texts(), QStringList({"SQLQuery3 thisdate 25/03/2024 manno     1", "SQLQuery3 thisdate 25/01/2024 manno     2"}));

    auto& v = qv::sqlvars();
    v.sqltext = "select t1nosuchcolumn from qvtran";
    v.sqlbinds = {};
    EXPECT_FALSE(qv::n483sqlquery3());
    EXPECT_EQ(dialogs->last(), "SQL did not work - sqltext select t1nosuchcolumn from qvtran");
    EXPECT_TRUE(v.sqlresult.isEmpty());
}

// A pay point has rows of the viewed year's range in this company's history, or not.
TEST_F(TranQueries, PayPointRowsInTheRange)
{
    // Bare history rows with only their pay points (no take-on run is linked here to make a company for
    // the pay runs): pay point 1 in period 3 of the viewed year.
    exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1ppt) values ('ABC', '    1', 2024, 3, '  1')");
    // Pay point 2 in another year only.
    exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1ppt) values ('ABC', '    1', 2023, 2, '  2')");
    // Pay point 3 in XYZ only (two companies in one file).
    exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1ppt) values ('XYZ', '    1', 2024, 2, '  3')");
    qv::dm().ibquorin.commit();
    auto& v = qv::sqlvars();
    v.sqltable = "qvtran";
    v.sqlfield = "t1number";
    v.sqlfield2 = "t1ppt";
    v.sqlfield3 = "t1period";
    v.sqlfield4 = "t1year";
    struct Case {
        const char* ppt;
        int from, to;
        bool rows;
    };
    const Case cases[] = {{"  1", 1, 3, true}, {"  1", 3, 3, true}, {"  1", 1, 2, false}, {"  1", 4, 6, false},
                          {"  2", 1, 12, false},   // another year
                          {"  3", 1, 12, false}};  // another company's
    ctx().viewyear = 2024;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ppt) + " " + std::to_string(c.from) + "-" + std::to_string(c.to));
        ctx().c7ppt = c.ppt;
        ctx().fromperiod = c.from;
        ctx().toperiod = c.to;
        EXPECT_EQ(qv::n530pptflag(), c.rows);
    }
    v.sqlfield2 = "t1ppt = t1ppt or 1";
    EXPECT_THROW(qv::n530pptflag(), qv::DbError);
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

// The reader of a history row in both currencies: every amount from its own column, the medical
// aid total, the period into viewperiod; the row is the cursor's (ABC's period 2), not XYZ's row
// under the same employee number and period.
TEST_F(TranQueries, ReadsBothCurrenciesOfTheCurrentHistoryRow)
{
    const std::vector<std::pair<const char*, double qv::BothTrans::*>> columns = {
        {"t1salary", &qv::BothTrans::salary},         {"t1nstsalary", &qv::BothTrans::nstsalary},   {"t1gross", &qv::BothTrans::gross},
        {"t1ben", &qv::BothTrans::ben},               {"t1rtsalary", &qv::BothTrans::rtsalary},     {"t1rtearn", &qv::BothTrans::rtearn},
        {"t1rtben", &qv::BothTrans::rtben},           {"t1rtgross", &qv::BothTrans::rtgross},       {"t1rtdedns", &qv::BothTrans::rtdedns},
        {"t1rtodedns", &qv::BothTrans::rtodedns},     {"t1rtpaye", &qv::BothTrans::rtpaye},         {"t1rtnet", &qv::BothTrans::rtnet},
        {"t1nstearn", &qv::BothTrans::nstearn},       {"t1nstgross", &qv::BothTrans::nstgross},     {"t1nstpaye", &qv::BothTrans::nstpaye},
        {"t1nstnet", &qv::BothTrans::nstnet},         {"t1nstben", &qv::BothTrans::nstben},         {"t1pensione", &qv::BothTrans::pensione},
        {"t1pensionc", &qv::BothTrans::pensionc},     {"t1pension2e", &qv::BothTrans::pension2e},   {"t1pension2c", &qv::BothTrans::pension2c},
        {"t1medaide", &qv::BothTrans::medaide},       {"t1medaiddep", &qv::BothTrans::medaiddep},   {"t1medaidc", &qv::BothTrans::medaidc},
        {"t1nstmedaide", &qv::BothTrans::nstmedaide}, {"t1umedaiddep", &qv::BothTrans::umedaiddep}, {"t1nssae", &qv::BothTrans::nssae},
        {"t1nssac", &qv::BothTrans::nssac},           {"t1nssai", &qv::BothTrans::nssai},           {"t1usdnssae", &qv::BothTrans::usdnssae},
        {"t1usdnssac", &qv::BothTrans::usdnssac},     {"t1union", &qv::BothTrans::unionamt},        {"t1usdunion", &qv::BothTrans::usdunion},
        {"t1zunionb", &qv::BothTrans::zunionb},       {"t1uunionb", &qv::BothTrans::uunionb},       {"t1nece", &qv::BothTrans::nece},
        {"t1necc", &qv::BothTrans::necc},             {"t1fune", &qv::BothTrans::fune},             {"t1func", &qv::BothTrans::func},
    };
    QStringList names, marks;
    for (const auto& c : columns) {
        names << QLatin1String(c.first);
        marks << QStringLiteral("?");
    }
    // Each column holds its own value: column i of company k, period p is k*1000 + p*100 + i + 0.25.
    for (int k : {1, 2})
        for (int p : {1, 2}) {
            QVariantList binds{k == 1 ? QStringLiteral("ABC") : QStringLiteral("XYZ"), QStringLiteral("    1"), 2024, p};
            for (size_t i = 0; i < columns.size(); ++i) binds << k * 1000 + p * 100 + double(i) + 0.25;
            // Every column a figure of its own, so that one read from the wrong column shows: no pay run writes
            // such a row, and no take-on run is linked here to make a company for the pay runs.
            exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, %1) values (?, ?, ?, ?, %2)")
                     .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                 binds);
        }
    qv::Table& t = qv::dm().qvtrantbl;
    t.setFilter(QStringLiteral("t1comp = 'ABC'"));
    t.setFiltered(true);
    t.ensureOpen();
    ASSERT_TRUE(t.locate(QStringLiteral("t1comp;t1number;t1year;t1period"), {QStringLiteral("ABC"), QStringLiteral("    1"), 2024, 2}));
    ctx().viewperiod = 7;
    const qv::BothTrans b = qv::n595readbothtrans(t);
    for (size_t i = 0; i < columns.size(); ++i) EXPECT_DOUBLE_EQ(b.*(columns[i].second), 1200 + double(i) + 0.25) << columns[i].first;
    EXPECT_DOUBLE_EQ(b.medaidtotal, b.medaide + b.medaiddep);
    EXPECT_DOUBLE_EQ(b.medaidtotal, 1221.25 + 1222.25);
    EXPECT_EQ(b.period, 2);
    EXPECT_EQ(ctx().viewperiod, 2);
}

} // namespace
