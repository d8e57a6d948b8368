// Imports of the standard import run on a company the take-on run made, its employees made as the
// employee screen makes them: every table of the company compared before and after, so that an
// import is seen to write what its file says and nothing else.
#include "employees/currentemployee.h"
#include "input/importrun.h"
#include "input/loancapture.h"
#include "payroll/loans.h"
#include "support/payruncompany.h"
#include "support/tablerows.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

using namespace qv;

namespace {

const QString kFirst = QStringLiteral("00001"), kSecond = QStringLiteral("00002"), kThird = QStringLiteral("00003");

class ImportOnTakenOnCompany : public qvtest::PayRunCompany<> {
protected:
    QTemporaryDir folder;

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure()) return;
        for (const QString& n : {kFirst, kSecond, kThird}) {
            createEmployee(n, ppt);
            setSalary(n, 22000, 0, QStringLiteral("m1pmethod = 'C'"));
        }
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        // Each employee read once, as his screen reads him: the read fills his blank fields
        // (pension number "n/a" ...) there and then, not in the middle of an import.
        for (const QString& n : {kFirst, kSecond, kThird}) {
            ctx().m1number = n;
            e51locatemaster();
        }
        dm().ibquorin.commit();
    }

    // Every table of the database, each as its sorted rows.
    static std::map<QString, QStringList> everyTable()
    {
        if (dm().ibquorin.inTransaction()) dm().ibquorin.commit();
        std::map<QString, QStringList> out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select trim(rdb$relation_name) from rdb$relations "
                                                        "where rdb$system_flag = 0 and rdb$view_blr is null"));
        QStringList names;
        while (q.next()) names << q.value(0).toString();
        q.finish();
        for (const QString& t : names) out[t] = qvtest::tableRows(t, false);
        return out;
    }
    // The rows a run added and removed, table by table ("+row" / "-row"); the tables it left alone
    // are not named.
    static std::map<QString, QStringList> changes(const std::map<QString, QStringList>& before, const std::map<QString, QStringList>& after)
    {
        std::map<QString, QStringList> out;
        for (const auto& [table, rows] : after) {
            const QStringList was = before.count(table) ? before.at(table) : QStringList();
            QStringList d;
            for (const QString& r : was)
                if (!rows.contains(r)) d << QStringLiteral("-") + r;
            for (const QString& r : rows)
                if (!was.contains(r)) d << QStringLiteral("+") + r;
            if (!d.isEmpty()) out[table] = d;
        }
        return out;
    }
    static std::string show(const std::map<QString, QStringList>& m)
    {
        QStringList out;
        for (const auto& [t, rows] : m) out << t + QStringLiteral(": ") + rows.join(QStringLiteral("\n  "));
        return out.join('\n').toStdString();
    }
    static QStringList tablesOf(const std::map<QString, QStringList>& m)
    {
        QStringList out;
        for (const auto& [t, rows] : m) out << t;
        return out;
    }

    import::ImportResult importFile(const QString& entry, const QByteArray& bytes, import::ImportOptions o)
    {
        const QString path = folder.filePath(QStringLiteral("import.csv"));
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        f.close();
        o.entry = entry;
        dialogs->clear();
        const auto r = import::runImport(o, path);
        if (dm().ibquorin.inTransaction()) dm().ibquorin.commit();
        return r;
    }
    static QString cell(const QString& sql, const QVariantList& binds = {}) { return scalar(sql, binds).toString().trimmed(); }
};

// A Leave Taken file dated with two-digit years: "25" is 2025, the year the company pays in, and
// the leave row is the only row the import adds.
TEST_F(ImportOnTakenOnCompany, LeaveTakenWithATwoDigitYearIsThisCentury)
{
    import::ImportOptions o;
    o.pptIncluded = false;
    o.headerLines = 1;
    const auto before = everyTable();
    const auto r = importFile(QStringLiteral("Leave Taken"), "Ppt,No,Days,From,To\n1,1,3,02/05/25,04/05/25,REF1,Annual,Moyo,x\n", o);
    ASSERT_TRUE(r.committed) << r.message.toStdString() << r.refused.join('|').toStdString();
    const auto after = everyTable();
    const auto d = changes(before, after);
    EXPECT_EQ(tablesOf(d), QStringList({"QVLTRAN"})) << show(d);
    ASSERT_EQ(d.at("QVLTRAN").size(), 1);
    EXPECT_EQ(cell("select l3from from qvltran where l3comp = 'ABC' and l3number = ?", {kFirst}), "2025/05/02");
    EXPECT_EQ(cell("select l3datefrom from qvltran where l3comp = 'ABC' and l3number = ?", {kFirst}), "02/05/2025");
    EXPECT_EQ(cell("select l3to from qvltran where l3comp = 'ABC' and l3number = ?", {kFirst}), "04/05/2025");

    // A date the rule cannot place refuses the file, with its line; nothing is written.
    const auto again = everyTable();
    const auto bad = importFile(QStringLiteral("Leave Taken"), "Ppt,No,Days\n1,2,1,02/05/25,,R,,Moyo,x\n1,3,1,31/02/25,,R,,Moyo,x\n", o);
    EXPECT_FALSE(bad.committed);
    ASSERT_EQ(bad.refused.size(), 1);
    EXPECT_TRUE(bad.refused[0].startsWith("Line 3")) << bad.refused[0].toStdString();
    const auto left = changes(again, everyTable());
    EXPECT_TRUE(left.empty()) << show(left);
}

} // namespace
