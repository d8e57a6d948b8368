// The year-to-date take-on: whatever is saved, changed, deleted, zeroised or saved again, the year
// totals per code hold the updated periods plus the period-0 lines, the company totals the sum of
// the employees', and the company totals of period 0 the period-0 history rows; the figures of
// the screens (the AIDS levy inside the PAYE, two currencies at the cross rate) land where the
// returns read them.
#include "common/companytest.h"
#include "common/context.h"
#include "db/qvdtmscr.h"
#include "input/ytdimport.h"
#include "periods/takeon.h"
#include "support/fixtures.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

using namespace qv::takeon;

class TakeOnTest : public qvtest::CompanyTest {
public:
    qvtest::ScriptedDialogsGuard dialogs;

    void insert(const QString& table, const QVariantMap& cols)
    {
        QStringList names, marks;
        QVariantList binds;
        for (auto it = cols.begin(); it != cols.end(); ++it) {
            names << it.key();
            marks << QStringLiteral("?");
            binds << it.value();
        }
        exec(QStringLiteral("insert into %1 (%2) values (%3)").arg(table, names.join(','), marks.join(',')), binds);
    }
    double num(const QString& sql, const QVariantList& binds = {}) { return scalar(sql, binds).toDouble(); }
    long long cents(const QString& sql, const QVariantList& binds = {}) { return std::llround(num(sql, binds) * 100); }

    void SetUp() override
    {
        CompanyTest::SetUp();
        qv::ctx().c2country = QStringLiteral("Zim");
        qv::ctx().c2pdaysleft = 7;
        for (const char* comp : {"ABC", "XYZ"}) {
            insert("QVCOMPANY", {{"C2COMP", comp}, {"C2NAME", "Test Co"}, {"C2TAXYEAR", 2024}, {"C2PERIOD", 3},
                                 {"C2PAYDATE", "25/03/2024"}, {"C2POWERON", "N"}, {"C2COUNTRY", "Zim"}});
            insert("QVPARAM", {{"P7COMP", comp}, {"P7FLAG87", "Y"}});
        }
        for (const auto& [number, ppt, cost] : std::vector<std::tuple<const char*, const char*, const char*>>{
                 {"00001", "  1", "ADMIN"}, {"00002", "  2", "SALES"}}) {
            insert("QVMASTER", {{"M1COMP", "ABC"}, {"M1NUMBER", number}, {"M1NAME", "Moyo"}, {"M1PPT", ppt}, {"M1COST", cost},
                                {"M1CURRENT", "Y"}, {"M1SALARY", 900.0}});
        }
        // Two updated periods of 00001 already in the totals, and a paid allowance 93 (not the
        // medical aid) that no take-on may wipe.
        for (int period : {1, 2}) {
            insert("QVTRAN", {{"T1COMP", "ABC"}, {"T1NUMBER", "00001"}, {"T1YEAR", 2024}, {"T1PERIOD", period}, {"T1SALARY", 1000.0},
                              {"T1GROSS", 1100.0}, {"T1ALLOWS", 100.0}, {"T1NET", 800.0}, {"T1PAYE", 200.0},
                              {"T1NSSAE", 45.0}, {"T1NSSAC", 45.0}, {"T1DEDNS", 100.0}, {"T1MEDAIDE", 40.0}, {"T1MEDAIDDEP", 15.0}});
            insert("QVYTDALLOW", {{"Y1COMP", "ABC"}, {"Y1NUMBER", "00001"}, {"Y1YEAR", 2024}, {"Y1PERIOD", period}, {"Y1SEQ", 0},
                                  {"Y1ALLOW", 0}, {"Y1AMT", 1000.0}});
            insert("QVYTDALLOW", {{"Y1COMP", "ABC"}, {"Y1NUMBER", "00001"}, {"Y1YEAR", 2024}, {"Y1PERIOD", period}, {"Y1SEQ", 1},
                                  {"Y1ALLOW", 93}, {"Y1AMT", 100.0}});
            insert("QVYTDDEDN", {{"Y2COMP", "ABC"}, {"Y2NUMBER", "00001"}, {"Y2YEAR", 2024}, {"Y2PERIOD", period}, {"Y2SEQ", 20},
                                 {"Y2DEDN", 100}, {"Y2AMT", 200.0}});
        }
        insert("QVYTDEARN", {{"Y7COMP", "ABC"}, {"Y7NUMBER", "00001"}, {"Y7YEAR", 2024}, {"Y7ALLOW", 0}, {"Y7AMT", 2000.0}});
        insert("QVYTDEARN", {{"Y7COMP", "ABC"}, {"Y7NUMBER", "00001"}, {"Y7YEAR", 2024}, {"Y7ALLOW", 93}, {"Y7AMT", 200.0}});
        insert("QVYTDCALLOW", {{"Y6COMP", "ABC"}, {"Y6YEAR", 2024}, {"Y6ALLOW", 0}, {"Y6AMT", 2000.0}});
        insert("QVYTDCALLOW", {{"Y6COMP", "ABC"}, {"Y6YEAR", 2024}, {"Y6ALLOW", 93}, {"Y6AMT", 200.0}});
        insert("QVYTDLESS", {{"Y8COMP", "ABC"}, {"Y8NUMBER", "00001"}, {"Y8YEAR", 2024}, {"Y8DEDN", 100}, {"Y8AMT", 400.0}});
        insert("QVYTDCDEDN", {{"Y7COMP", "ABC"}, {"Y7YEAR", 2024}, {"Y7DEDN", 100}, {"Y7AMT", 400.0}});
        insert("QVYTDMONEY", {{"Y3COMP", "ABC"}, {"Y3NUMBER", "00001"}, {"Y3YEAR", 2024}, {"Y3SALARY", 2000.0}, {"Y3GROSS", 2200.0}});
        insert("QVYTDCOMP", {{"Y4COMP", "ABC"}, {"Y4YEAR", 2024}, {"Y4SALARY", 2000.0}, {"Y4GROSS", 2200.0}});
        // Another company's totals, which no take-on of ABC touches.
        insert("QVYTDCALLOW", {{"Y6COMP", "XYZ"}, {"Y6YEAR", 2024}, {"Y6ALLOW", 0}, {"Y6AMT", 77.0}});
        insert("QVCOTOTS", {{"C7COMP", "XYZ"}, {"C7PPT", "999"}, {"C7TAXYEAR", 2024}, {"C7PERIOD", 0}, {"C7SALARY", 77.0}});
        // The updated periods' local parts, as the pay update adds them (the company's not for code 0).
        exec("update qvytdallow set y1rtgsamt = y1amt where y1comp = 'ABC' and y1period > 0");
        exec("update qvytdearn set y7rtgsamt = y7amt where y7comp = 'ABC'");
        exec("update qvytdcallow set y6rtgsamt = y6amt where y6comp = 'ABC' and y6allow <> 0");
        qv::dm().ibquorin.commit();
        baseline_ = totals();
    }

    // Every per-code and pay total, keyed "table|key|column", in cents.
    std::map<QString, long long> totals()
    {
        std::map<QString, long long> t;
        auto read = [&](const QString& table, const QString& key, const QStringList& cols) {
            QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral("select %1, %2 from %3 where %4").arg(key, cols.join(','), table,
                                                                                                  table == "QVYTDEARN" || table == "QVYTDLESS"
                                                                                                      ? QStringLiteral("y%1comp = 'ABC'").arg(table == "QVYTDEARN" ? 7 : 8)
                                                                                                      : QStringLiteral("1 = 1")));
            while (q.next())
                for (int i = 0; i < cols.size(); ++i)
                    t[table + '|' + q.value(0).toString().trimmed() + '|' + cols[i]] += std::llround(q.value(i + 1).toDouble() * 100);
        };
        read("QVYTDEARN", "y7number || '/' || y7allow", {"y7amt"});
        read("QVYTDCALLOW", "y6comp || '/' || y6allow", {"y6amt"});
        read("QVYTDLESS", "y8number || '/' || y8dedn", {"y8amt", "y8qty"});
        read("QVYTDCDEDN", "y7comp || '/' || y7dedn", {"y7amt", "y7qty"});
        read("QVYTDMONEY", "y3comp || y3number", {"y3salary", "y3netsal", "y3gross", "y3net", "y3paye", "y3allows", "y3nssae", "y3nssai"});
        read("QVYTDCOMP", "y4comp", {"y4salary", "y4netsal", "y4gross", "y4net", "y4paye", "y4allows", "y4nssae", "y4nssai"});
        read("QVCOTOTS", "c7comp || c7ppt || '/' || c7period",
             {"c7salary", "c7netsal", "c7gross", "c7net", "c7payeamt", "c7allows", "c7ben", "c7dedns", "c7odedns", "c7xbonus",
              "c7nssaamt", "c7pensionamt", "c7necamt", "c7medaidamt", "c7unionamt", "c7roundbf"});
        read("QVCONTROL", "c6comp || c6ppt || '/' || c6seq", {"c6aamt", "c6damt"});
        for (auto it = t.begin(); it != t.end();) it = it->second == 0 ? t.erase(it) : std::next(it);
        return t;
    }

    // What the period-0 rows on file say the totals should hold over the baseline.
    std::map<QString, long long> expected()
    {
        std::map<QString, long long> t = baseline_;
        std::map<QString, double> raw;   // summed before the rounding, as the totals are
        auto add = [&](const QString& k, double v) { raw[k] += v; };
        {
            QSqlQuery q = qv::dm().ibquorin.exec(
                "select y1number, y1allow, y1amt, t1takeon from qvytdallow left join qvtran on t1comp = y1comp and "
                "t1number = y1number and t1year = y1year and t1period = 0 where y1comp = 'ABC' and y1period = 0");
            while (q.next()) {
                const QString code = q.value(1).toString();
                add("QVYTDEARN|" + q.value(0).toString().trimmed() + '/' + code + "|y7amt", q.value(2).toDouble());
                add("QVYTDCALLOW|ABC/" + code + "|y6amt", q.value(2).toDouble());
                if (q.value(3).toString() == "I" && q.value(1).toInt() <= 100) add("QVCONTROL|ABC999/" + code + "|c6aamt", q.value(2).toDouble());
            }
        }
        {
            QSqlQuery q = qv::dm().ibquorin.exec(
                "select y2number, y2dedn, y2amt, y2qty, t1takeon from qvytddedn left join qvtran on t1comp = y2comp and "
                "t1number = y2number and t1year = y2year and t1period = 0 where y2comp = 'ABC' and y2period = 0");
            while (q.next()) {
                const QString code = q.value(1).toString();
                add("QVYTDLESS|" + q.value(0).toString().trimmed() + '/' + code + "|y8amt", q.value(2).toDouble());
                add("QVYTDLESS|" + q.value(0).toString().trimmed() + '/' + code + "|y8qty", q.value(3).toDouble());
                add("QVYTDCDEDN|ABC/" + code + "|y7amt", q.value(2).toDouble());
                add("QVYTDCDEDN|ABC/" + code + "|y7qty", q.value(3).toDouble());
                if (q.value(4).toString() == "I" && q.value(1).toInt() <= 100) add("QVCONTROL|ABC999/" + code + "|c6damt", q.value(2).toDouble());
            }
        }
        QSqlQuery q = qv::dm().ibquorin.exec("select * from qvtran where t1comp = 'ABC' and t1period = 0");
        while (q.next()) {
            auto v = [&](const char* col) { return q.value(QString::fromLatin1(col).toUpper()).toDouble(); };
            const QString kind = q.value("T1TAKEON").toString(), number = q.value("T1NUMBER").toString().trimmed();
            QStringList ppts{"999"};
            if (kind != "I") {
                QString ppt = q.value("T1PPT").toString();
                while (ppt.endsWith(' ')) ppt.chop(1);
                ppts << ppt;
            }
            for (const QString& p : ppts) {
                const QString k = "QVCOTOTS|ABC" + p + "/0|";
                for (const auto& [c7, t1] : std::vector<std::pair<const char*, const char*>>{
                         {"c7salary", "t1salary"}, {"c7netsal", "t1netsal"}, {"c7gross", "t1gross"}, {"c7net", "t1net"},
                         {"c7payeamt", "t1paye"}, {"c7allows", "t1allows"}, {"c7ben", "t1ben"}, {"c7dedns", "t1dedns"},
                         {"c7odedns", "t1odedns"}})
                    add(k + c7, v(t1));
                if (kind == "I") {
                    for (const auto& [c7, t1] : std::vector<std::pair<const char*, const char*>>{
                             {"c7nssaamt", "t1nssae"}, {"c7pensionamt", "t1pensione"}, {"c7necamt", "t1nece"},
                             {"c7medaidamt", "t1medaide"}, {"c7unionamt", "t1union"}, {"c7roundbf", "t1roundall"}})
                        add(k + c7, v(t1));
                } else {
                    add(k + "c7xbonus", v("t1xbonus"));
                }
            }
            if (kind == "S") {
                for (const char* f : {"salary", "netsal", "gross", "net", "paye", "allows", "nssae", "nssai"}) {
                    add(QString("QVYTDMONEY|ABC") + number + "|y3" + f, v((QByteArray("t1") + f).constData()));
                    add(QString("QVYTDCOMP|ABC|y4") + f, v((QByteArray("t1") + f).constData()));
                }
            }
        }
        for (const auto& [k, v] : raw) t[k] += std::llround(v * 100);
        for (auto it = t.begin(); it != t.end();) it = it->second == 0 ? t.erase(it) : std::next(it);
        return t;
    }

    // The local and US$ parts of the year totals per code: the employee's those of his lines of
    // every period (period 0 too), the company's (codes other than 0) those of its employees.
    void expectCurrencyParts(const char* step)
    {
        std::map<QString, long long> lines, employees, company, employeeSums;
        auto read = [&](const char* sql, std::map<QString, long long>& into) {
            QSqlQuery q = qv::dm().ibquorin.exec(QString::fromLatin1(sql));
            while (q.next())
                for (int part = 0; part < 2; ++part) {
                    const long long v = std::llround(q.value(2 + part).toDouble() * 100);
                    if (v != 0) into[q.value(0).toString().trimmed() + '/' + q.value(1).toString() + (part ? "|nst" : "|rtgs")] = v;
                }
        };
        read("select y1number, y1allow, sum(coalesce(y1rtgsamt, 0)), sum(coalesce(y1nstamt, 0)) from qvytdallow "
             "where y1comp = 'ABC' and y1year = 2024 group by y1number, y1allow", lines);
        read("select y7number, y7allow, y7rtgsamt, y7nstamt from qvytdearn where y7comp = 'ABC' and y7year = 2024", employees);
        read("select 'ABC', y6allow, y6rtgsamt, y6nstamt from qvytdcallow where y6comp = 'ABC' and y6year = 2024 and y6allow <> 0",
             company);
        read("select 'ABC', y7allow, sum(coalesce(y7rtgsamt, 0)), sum(coalesce(y7nstamt, 0)) from qvytdearn where y7comp = 'ABC' "
             "and y7year = 2024 and y7allow <> 0 group by y7allow",
             employeeSums);
        EXPECT_EQ(employees, lines) << step;
        EXPECT_EQ(company, employeeSums) << step;
    }

    void expectInvariant(const char* step)
    {
        qv::dm().ibquorin.commit();
        expectCurrencyParts(step);
        const auto have = totals(), want = expected();
        EXPECT_EQ(have, want) << step;
        if (have != want) {
            for (const auto& [k, v] : want)
                if (!have.count(k) || have.at(k) != v) ADD_FAILURE() << step << ": " << k.toStdString() << " want " << v << " have " << (have.count(k) ? have.at(k) : 0);
            for (const auto& [k, v] : have)
                if (!want.count(k)) ADD_FAILURE() << step << ": " << k.toStdString() << " unexpected " << v;
        }
    }

    void saveSingle(const QString& number, const SingleFigures& f)
    {
        const QString failure = saveTakeOn(singleTakeOn(number, 2024, f));
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    }

    std::map<QString, long long> baseline_;
};

SingleFigures figures(double salary)
{
    SingleFigures f;
    f.salary = salary;
    f.allows = 150;
    f.benefit = 20;
    f.bonus = 300;
    f.paye = 230;
    f.aids = aidsLevyOf(230);
    f.medaide = 40;
    f.medaidc = 60;
    f.pensione = 33.333;
    f.pensionc = 50;
    f.nssae = 45;
    f.nssac = 45;
    f.nece = 5.125;
    f.necc = 5.125;
    f.odedns = 12.5;
    return f;
}

TEST_F(TakeOnTest, EveryStepKeepsTheTotalsEqualToTheUpdatedPeriodsAndPeriodZero)
{
    saveSingle("00001", figures(1000));
    expectInvariant("save");
    saveSingle("00001", figures(1200));
    expectInvariant("1000 -> 1200");
    // The change adds the difference to the pay totals and the code's year total is the updated
    // periods' plus the take-on (not the take-on alone).
    EXPECT_EQ(cents("select y3salary from qvytdmoney where y3number = '00001'"), (2000 + 1200) * 100);
    EXPECT_EQ(cents("select y4salary from qvytdcomp where y4comp = 'ABC'"), (2000 + 1200) * 100);
    EXPECT_EQ(cents("select c7salary from qvcotots where c7comp = 'ABC' and c7ppt = '  1' and c7period = 0"), 1200 * 100);
    EXPECT_EQ(cents("select y7amt from qvytdearn where y7number = '00001' and y7allow = 0"), 3200 * 100);
    EXPECT_EQ(cents("select y6amt from qvytdcallow where y6comp = 'ABC' and y6allow = 0"), 3200 * 100);
    saveSingle("00001", figures(1200));
    expectInvariant("same again");
    SingleFigures zeroBonus = figures(1200);
    zeroBonus.bonus = 0;
    saveSingle("00001", zeroBonus);
    expectInvariant("a figure to 0");
    EXPECT_EQ(num("select count(*) from qvytdallow where y1period = 0 and y1allow = 4"), 0);
    EXPECT_EQ(cents("select coalesce(sum(y7amt), 0) from qvytdearn where y7allow = 4"), 0);
    saveSingle("00002", figures(500));
    expectInvariant("second employee");
    // The paid allowance 93 is still the updated periods' total.
    EXPECT_EQ(cents("select y7amt from qvytdearn where y7number = '00001' and y7allow = 93"), 200 * 100);
    ASSERT_TRUE(deleteTakeOn("00001", 2024).isEmpty());
    expectInvariant("delete");
    EXPECT_EQ(num("select count(*) from qvtran where t1number = '00001' and t1period = 0"), 0);
    EXPECT_EQ(num("select count(*) from qvytddedn where y2number = '00001' and y2period = 0"), 0);
    EXPECT_EQ(cents("select y3salary from qvytdmoney where y3number = '00001'"), 2000 * 100);

    // Zeroise after a take-on: the negatives of the updated periods only, so the year ends at 0.
    saveSingle("00001", figures(1000));
    long double grossSum = 0;
    const SingleFigures z = zeroiseFigures("00001", 2024, &grossSum);
    EXPECT_EQ(std::llround(double(grossSum) * 100), 2200 * 100);
    EXPECT_EQ(std::llround(double(z.medaide) * 100), -110 * 100);
    saveSingle("00001", z);
    expectInvariant("zeroise");
    EXPECT_EQ(cents("select sum(t1salary) from qvtran where t1number = '00001'"), 0);
    EXPECT_EQ(cents("select sum(t1gross) from qvtran where t1number = '00001'"), 0);
    EXPECT_EQ(cents("select y7amt from qvytdearn where y7number = '00001' and y7allow = 0"), 0);
    EXPECT_EQ(cents("select y3salary from qvytdmoney where y3number = '00001'"), 0);

    // The two-currency screen twice, over the single-currency take-on: what that one added to the
    // pay totals comes out, and saving the same again adds nothing.
    BothFigures b;
    b.zwg.salary = 500;
    b.usd.salary = 100;
    b.zwg.irregular = 50;
    b.usd.paye = 10;
    b.zwg.medaide = 7;
    b.usd.unionamt = 3;
    for (int i = 0; i < 2; ++i) {
        const QString failure = saveTakeOn(bothTakeOn("00001", 2024, b, 25));
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        expectInvariant(i == 0 ? "two currencies" : "two currencies again");
    }
    EXPECT_EQ(cents("select y3salary from qvytdmoney where y3number = '00001'"), 2000 * 100);

    // The import over both employees' take-ons, then the same import again.
    QTemporaryDir dir;
    const QString path = dir.filePath("abc inytd.csv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("h\nh\n"
               "  1,00001,Moyo,T,900,100,1000,150,30,20,800,45,10,1000,\n"
               "  2,00002,Moyo,T,600,0,600,60,20,0,520,20,0,600,\n");
    file.close();
    exec("insert into qvppt (p1comp, p1ppt) values ('ABC', '  1')");
    exec("insert into qvppt (p1comp, p1ppt) values ('ABC', '  2')");
    qv::dm().ibquorin.commit();
    for (const char* step : {"import", "same import"}) {
        qv::YtdImportOptions o;
        o.path = path;
        qv::YtdImportResult r;
        ASSERT_TRUE(qv::importytdtotals(o, &r)) << r.message.toStdString();
        EXPECT_EQ(r.written, 2);
        expectInvariant(step);
    }
    EXPECT_EQ(cents("select y7amt from qvytdearn where y7number = '00001' and y7allow = 0"), (2000 + 900) * 100);
    EXPECT_EQ(cents("select c7salary from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7period = 0"), 1500 * 100);
    EXPECT_EQ(cents("select coalesce(sum(c7salary), 0) from qvcotots where c7comp = 'ABC' and c7ppt <> '999' and c7period = 0"), 0);
    // Another company's totals are not touched.
    EXPECT_EQ(cents("select y6amt from qvytdcallow where y6comp = 'XYZ'"), 7700);
    EXPECT_EQ(cents("select c7salary from qvcotots where c7comp = 'XYZ'"), 7700);
}

TEST_F(TakeOnTest, ZeroiseLeavesEveryFigureOfTheEmployeesYearAtZeroTheLevyToo)
{
    // The updated periods as the pay update writes them: the levy of each PAYE of 200.00 and the
    // figures the take-on derives (net salary, insurable earnings, medical aid total) consistent.
    exec("update qvtran set t1aids = 5.83, t1netsal = 1000, t1nssai = 1100, t1medaidtot = 55, t1pensione = 12.5, "
         "t1pensionc = 20, t1nece = 3.25, t1necc = 3.25, t1xbonus = 0, t1ben = 7, t1odedns = 0, t1medaidc = 30 "
         "where t1comp = 'ABC' and t1number = '00001' and t1period > 0");
    exec("update qvtran set t1dedns = t1nssae + t1medaide + t1medaiddep + t1pensione + t1nece, "
         "t1net = t1gross - (t1nssae + t1medaide + t1medaiddep + t1pensione + t1nece) - t1paye - t1odedns "
         "where t1comp = 'ABC' and t1number = '00001' and t1period > 0");
    qv::dm().ibquorin.commit();
    // A take-on first: the zeroise cancels the updated periods, and replaces it.
    saveSingle("00001", figures(1000));
    saveSingle("00001", zeroiseFigures("00001", 2024));
    expectInvariant("zeroise");
    for (const char* col : {"t1salary", "t1netsal", "t1allows", "t1xbonus", "t1gross", "t1ben", "t1paye", "t1aids", "t1net",
                            "t1dedns", "t1odedns", "t1nssae", "t1nssac", "t1nssai", "t1nece", "t1necc", "t1pensione",
                            "t1pensionc", "t1medaidc", "t1medaidtot"})
        EXPECT_EQ(cents(QString("select sum(%1) from qvtran where t1comp = 'ABC' and t1number = '00001' and t1year = 2024").arg(col)), 0)
            << col;
    EXPECT_EQ(cents("select sum(coalesce(t1medaide, 0) + coalesce(t1medaiddep, 0)) from qvtran where t1comp = 'ABC' and "
                    "t1number = '00001' and t1year = 2024"),
              0);
    EXPECT_EQ(cents("select t1aids from qvtran where t1number = '00001' and t1period = 0"), -1166);
}

TEST_F(TakeOnTest, ZeroiseCancelsTheHistorysOwnFiguresWhereItsPartsDoNotAddUp)
{
    // Updated periods as the pay update leaves them when the parts do not give the whole: a union
    // deduction inside the deductions and the net, insurable earnings at the NSSA ceiling, short
    // time below the salary, the dependants' medical aid in the total.
    exec("update qvtran set t1union = 10, t1dedns = 110, t1net = 790, t1nssai = 700, t1netsal = 950, t1medaidtot = 60 "
         "where t1comp = 'ABC' and t1number = '00001' and t1period > 0");
    qv::dm().ibquorin.commit();
    long double grossSum = 0, netSum = 0;
    const SingleFigures z = zeroiseFigures("00001", 2024, &grossSum, &netSum);
    EXPECT_NE(std::llround(double(-netSum) * 100), std::llround(double(z.net()) * 100));   // the parts miss the union
    saveSingle("00001", z);
    expectInvariant("zeroise");
    for (const char* col : {"t1gross", "t1net", "t1dedns", "t1nssai", "t1netsal", "t1medaidtot", "t1salary", "t1paye"})
        EXPECT_EQ(cents(QString("select sum(%1) from qvtran where t1comp = 'ABC' and t1number = '00001' and t1year = 2024").arg(col)), 0)
            << col;
    // The pay totals the single-currency take-on keeps take the history's own figures too.
    EXPECT_EQ(cents("select y3net from qvytdmoney where y3number = '00001'"), -1580 * 100);
    EXPECT_EQ(cents("select y3nssai from qvytdmoney where y3number = '00001'"), -1400 * 100);
}

TEST_F(TakeOnTest, TheScreensFiguresLandWhereTheYearReadsThem)
{
    // The AIDS levy inside a PAYE of 230.00 is 6.70 (3/103), and the history row carries it.
    EXPECT_EQ(std::llround(double(aidsLevyOf(230)) * 100), 670);
    SingleFigures f = figures(1000);
    saveSingle("00001", f);
    EXPECT_EQ(cents("select t1aids from qvtran where t1number = '00001' and t1period = 0"), 670);
    // The medical aid is deduction 93 at its sequence 14, as the pay update posts it.
    EXPECT_EQ(num("select y2dedn from qvytddedn where y2number = '00001' and y2period = 0 and y2seq = 14"), 93);
    EXPECT_EQ(num("select count(*) from qvytddedn where y2period = 0 and y2dedn = 94"), 0);
    EXPECT_EQ(QString(scalar("select t1takeon from qvtran where t1number = '00001' and t1period = 0").toString()), "S");
    EXPECT_EQ(scalar("select t1paydate from qvtran where t1number = '00001' and t1period = 0").toString().trimmed(), "01/01/2024");
    // The company's pay date is its own; the pay is no longer generated.
    EXPECT_EQ(qv::ctx().c2paydate, QString());
    EXPECT_EQ(scalar("select p7flag87 from qvparam where p7comp = 'ABC'").toString().trimmed(), "N");

    // Cross rate 25: US$ 100.00 and ZWG 500.00 are 3000.00; each half a line of its own.
    BothFigures b;
    b.zwg.salary = 500;
    b.usd.salary = 100;
    b.usd.paye = 103;
    ASSERT_TRUE(saveTakeOn(bothTakeOn("00002", 2024, b, 25)).isEmpty());
    for (const char* col : {"t1salary", "t1netsal", "t1nssai"})
        EXPECT_EQ(cents(QString("select %1 from qvtran where t1number = '00002' and t1period = 0").arg(col)), 300000) << col;
    EXPECT_EQ(cents("select t1paye from qvtran where t1number = '00002' and t1period = 0"), 257500);
    EXPECT_EQ(cents("select t1aids from qvtran where t1number = '00002' and t1period = 0"), 7500);
    EXPECT_EQ(cents("select y1amt + y1rtgsamt from qvytdallow where y1number = '00002' and y1allow = 0 and y1seq = 0"), 100000);
    EXPECT_EQ(cents("select y1amt + y1nstamt from qvytdallow where y1number = '00002' and y1allow = 100 and y1seq = 29"), 20000);
    EXPECT_EQ(scalar("select y1money || y1zimorusd from qvytdallow where y1number = '00002' and y1allow = 100").toString(), "YU");
    // The year totals per code keep each line in its own currency: ZWG 500.00 of the salary in the
    // local part, US$ 100.00 of code 100 in the US$ part (the amount is 2500.00 at the cross rate).
    EXPECT_EQ(cents("select y7rtgsamt from qvytdearn where y7number = '00002' and y7allow = 0"), 50000);
    EXPECT_EQ(cents("select coalesce(y7nstamt, 0) from qvytdearn where y7number = '00002' and y7allow = 0"), 0);
    EXPECT_EQ(cents("select y7nstamt from qvytdearn where y7number = '00002' and y7allow = 100"), 10000);
    EXPECT_EQ(cents("select y6nstamt from qvytdcallow where y6comp = 'ABC' and y6allow = 100"), 10000);

    // A single-currency take-on: each line in its code's currency, the salary local.
    exec("insert into qvallow (a1comp, a1allow, a1type, a1nstflag, a1desc) values ('ABC', 92, 'T', 'Y', 'Bfwd Balances')");
    qv::dm().ibquorin.commit();
    saveSingle("00002", figures(800));
    EXPECT_EQ(cents("select y7rtgsamt from qvytdearn where y7number = '00002' and y7allow = 0"), 80000);
    EXPECT_EQ(cents("select y7nstamt from qvytdearn where y7number = '00002' and y7allow = 92"), 15000);
    EXPECT_EQ(cents("select coalesce(y7rtgsamt, 0) from qvytdearn where y7number = '00002' and y7allow = 92"), 0);
    EXPECT_EQ(cents("select y7rtgsamt from qvytdearn where y7number = '00002' and y7allow = 94"), 2000);
    // The two-currency take-on's parts came out with it.
    EXPECT_EQ(cents("select coalesce(y7nstamt, 0) from qvytdearn where y7number = '00002' and y7allow = 100"), 0);
    expectCurrencyParts("single over two currencies");
}

TEST_F(TakeOnTest, AHeldLockOrAFailedWriteChangesNothing)
{
    saveSingle("00001", figures(1000));
    qv::dm().ibquorin.commit();
    const auto before = totals();
    exec("update qvcompany set c2poweron = 'Y' where c2comp = 'ABC'");
    qv::dm().ibquorin.commit();
    dialogs->setDefaultAnswer(qv::Answer::No);   // the override question
    EXPECT_FALSE(saveTakeOn(singleTakeOn("00001", 2024, figures(1500))).isEmpty());
    EXPECT_EQ(totals(), before);
    exec("update qvcompany set c2poweron = 'N' where c2comp = 'ABC'");
    qv::dm().ibquorin.commit();
    // A write that fails part way (the history row refused after the old take-on came out) keeps
    // nothing of the save.
    TakeOn t = singleTakeOn("00001", 2024, figures(1500));
    t.tran.money("t1nosuchfigure", 1);
    EXPECT_FALSE(saveTakeOn(t).isEmpty());
    EXPECT_EQ(totals(), before);
    EXPECT_EQ(cents("select t1salary from qvtran where t1number = '00001' and t1period = 0"), 100000);
    EXPECT_EQ(scalar("select c2poweron from qvcompany where c2comp = 'ABC'").toString().trimmed(), "N");
}

} // namespace
