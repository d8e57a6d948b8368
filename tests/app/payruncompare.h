#pragma once
// The same month paid by both pay runs: a company made by the take-on run in the currency mode of
// the case, its employees made by their own routine, kept as a copy of its database file; pay
// generation runs the month and the pay update closes it, then the kept copy is put back and the
// old pay generation runs the same month and the pay update closes it. After each run and after
// each pay update every figure of the employees' rows is read, keyed by table, row and column,
// and the two runs' figures are compared: each difference is reported by its table, row and column
// with both figures, unless the case pins it (the two runs' rules give different money on purpose,
// or a figure worked by hand that both must hold).
#include "app/splitpayruns.h"
#include "db/schema.h"

#include <QFile>
#include <QSqlQuery>
#include <QStringList>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include <gtest/gtest.h>

namespace qvtest {

// The money each run stores, table by table: what the employee is paid and has deducted, in each
// currency, and what the pay update files of it. A table without a column list is compared whole
// (every number of its rows). The working figures a run keeps for its own reports (its PAYE
// working record beyond the PAYE deducted, the levies' shares, the take-home and leave-value
// workings, the payslip lines of the year to date) are each run's own and not compared: pay
// generation's working record, for one, keeps the year's PAYE and the gross in local currency where the old run keeps the period's
// PAYE and the gross in US$ terms.
struct MoneyTable {
    const char* table;
    QStringList columns;   // empty: every number of the row
    // Texts of the row compared as they stand (trimmed), beside its numbers: the currency a line
    // is booked in, the method a net is paid by. With `columns` {"-"} the row's numbers are not read.
    QStringList texts = {};
};
inline const std::vector<MoneyTable>& runTables()
{
    static const std::vector<MoneyTable> t{
        {"QVMTD",
         {"M3SALARY",    "M3NETSAL",    "M3GROSS",     "M3NET",      "M3EARNINGS",  "M3PENSIONE",   "M3PENSIONC", "M3NSSAE",
          "M3NSSAC",     "M3MEDAIDE",   "M3MEDAIDC",   "M3PAYE",     "M3DEDNS",     "M3ODEDNS",     "M3TOTDEDNS", "M3PENSION2E",
          "M3PENSION2C", "M3NSTMEDAIDE", "M3NSTMEDAIDC", "M3NSTSAL",  "M3NSTPAYE",   "M3NSTNET",     "M3NSTALLOW", "M3NSTGR",
          "M3NSTDEDNS",  "M3NSTODEDNS", "M3NSTTOTDEDNS", "M3PENUE",   "M3PENUC",     "M3USDNSSAE",   "M3USDNSSAC", "M3ROUNDALL",
          "M3NSTROUNDALL", "M3UROUNDALL", "M3NEGALL",  "M3NSTNEGALL", "M3NSSAI", "M3STDS", "M3USDSTDS", "M3RTGSNET"}},
        {"QVPAYE", {"P2NSTPAYE"}},
        {"QVMONEY",
         {"M2PENSIONE", "M2PENSIONC", "M2MEDAIDE",  "M2MEDAIDC",  "M2NSSAE",     "M2NSSAC",     "M2NSTMEDAIDE", "M2NSTMEDAIDC",
          "M2NSTGROSS", "M2NSTPAYE",  "M2NSTNET",   "M2NSTDEDNS", "M2NSTODEDNS", "M2PENUE",     "M2PENUC",      "M2NSSAUE",
          "M2NSSAUC",   "M2DEDNS",    "M2GRATUITY", "M2TAXABLE",  "M2NEGALL",    "M2NSTNEGALL", "M2ROUNDALL",   "M2NSTROUNDALL",
          "M2UROUNDALL", "M2NSSAI"}},
        {"QVLESS", {}},
        {"QVEARN", {}},
        {"QVBTRANSFER", {}},
        {"QVCOIN", {}},
        // The loans, the union dues and the medical expenses of the month: the repayments and
        // balances each run deducts and shows, the loan rows and the interest transactions the
        // run writes (the pay update adds the repayments to them).
        {"QVMTD",
         {"M3LOANAMT", "M3LOANBAL", "M3USDLOANAMT", "M3USDLOANBAL", "M3UNION", "M3USDUNION", "M3ZUNIONB", "M3UUNIONB", "M3CMEDEXP",
          "M3YMEDEXP"}},
        {"QVMONEY", {"M2LOANAMT", "M2LOANBAL", "M2UNION", "M2USDUNION", "M2ZUNIONB", "M2UUNIONB"}},
        {"QVPAYDEDN", {"P4LOANAMT", "P4LOANBAL", "P4USLOANAMT", "P4USLOANBAL"}},
        {"QVLOAN", {"L6AMT", "L6INTEREST", "L6BAL", "L6REPAY", "L6INTAMT", "L6PDSOFAR"}},
        {"QVLNTRAN", {}},
        // The method each net is paid by, as the payslip names it.
        {"QVPAYALLOW", {"-"}, {"P3PAYMETHOD", "P3USDPMETHOD"}},
        {"QVPAYLINE", {"-"}, {"P7PAYMETHOD"}},
    };
    return t;
}
inline const std::vector<MoneyTable>& updateTables()
{
    static const std::vector<MoneyTable> t{
        {"QVTRAN",
         {"T1SALARY",     "T1NETSAL",     "T1ALLOWS",   "T1GROSS",      "T1DEDNS",      "T1ODEDNS",     "T1PAYE",     "T1NET",
          "T1PENSIONE",   "T1PENSIONC",   "T1MEDAIDE",  "T1MEDAIDC",    "T1NSSAE",      "T1NSSAC",      "T1PENSION2E", "T1PENSION2C",
          "T1NSTPAYE",    "T1NSTNET",     "T1NSTGROSS", "T1NSTEARN",    "T1NSTDEDNS",   "T1NSTODEDNS",  "T1NSTMEDAIDE", "T1NSTMEDAIDC",
          "T1NSTSALARY",  "T1PENUE",      "T1PENUC",    "T1USDNSSAE",   "T1USDNSSAC",   "T1CREDITS",    "T1ROUNDALL", "T1NSTROUNDALL",
          "T1UROUNDALL", "T1NSSAI", "T1CILL"}},
        {"QVTRAN", {"T1LOANAMT", "T1UNION", "T1USDUNION", "T1ZUNIONB", "T1UUNIONB"}},
        {"QVYTDMONEY", {}},
        {"QVYTDEARN", {}},
        {"QVYTDLESS", {}},
        // The year's allowance lines the pay update files, with the currency each is booked in.
        {"QVYTDALLOW", {}, {"Y1MONEY"}},
    };
    return t;
}

// "after the run" or "after the pay update", the table, the row's key (its key columns after the
// company, trimmed, joined by "/") and the column.
struct FigureKey {
    std::string stage, table, row, column;
    auto operator<=>(const FigureKey&) const = default;
    std::string text() const { return stage + " " + table + " [" + row + "] " + column; }
};
// Every number of the rows, to the cent (a count as a hundred times itself); a figure that is 0 is
// left out, so that a row one run has and the other has not compares as its figures.
using Figures = std::map<FigureKey, long long>;
// The texts a table names, trimmed; an empty text is left out, as a figure of 0 is.
using Texts = std::map<FigureKey, std::string>;

inline bool numericColumn(const qv::schema::Column& c)
{
    const QString type = QString::fromLatin1(c.type);
    return !type.contains(QLatin1Char('[')) &&
           (type == QLatin1String("floating") || type.startsWith(QLatin1String("DOUBLE")) || type == QLatin1String("FLOAT") ||
            type == QLatin1String("INTEGER"));
}

// The figures of company "ABC"'s rows of the table (and its texts into `texts`, when given).
inline void readFigures(const std::string& stage, const MoneyTable& money, Figures& out, Texts* texts = nullptr)
{
    const QString table = QString::fromLatin1(money.table);
    const qv::schema::TableDef& def = qv::schema::table(table);
    // The key in key order: the company first, then the row's own columns.
    const QStringList key = def.primaryKey();
    const QStringList ordered = key.mid(1);
    QStringList numbers;
    for (const qv::schema::Column& c : def.cols())
        if (c.keyPosition == 0 && numericColumn(c) && (money.columns.isEmpty() || money.columns.contains(QString::fromLatin1(c.name))))
            numbers << QString::fromLatin1(c.name);
    const QStringList words = texts ? money.texts : QStringList();
    QStringList read = ordered;
    read << numbers << words;
    QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral("select %1 from %2 where %3 = 'ABC'").arg(read.join(QLatin1Char(',')), table, key.first()));
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < ordered.size(); ++i) row << q.value(i).toString().trimmed();
        const std::string at = row.join(QLatin1Char('/')).toStdString();
        for (int i = 0; i < numbers.size(); ++i) {
            const long long v = std::llround(q.value(ordered.size() + i).toDouble() * 100);
            if (v != 0)
                out[{stage, table.toStdString(), at, numbers[i].toStdString()}] = v;
        }
        for (int i = 0; i < words.size(); ++i) {
            const QString v = q.value(ordered.size() + numbers.size() + i).toString().trimmed();
            if (!v.isEmpty())
                (*texts)[{stage, table.toStdString(), at, words[i].toStdString()}] = v.toStdString();
        }
    }
}

// A figure of the comparison the case pins: what pay generation stores and what the old run
// stores (the same when it is a figure worked by hand), in cents, and why.
struct Pinned {
    FigureKey key;
    long long generated, old;
    const char* why;
};
inline FigureKey afterRun(const char* table, const char* row, const char* column) { return {"after the run", table, row, column}; }
inline FigureKey afterUpdate(const char* table, const char* row, const char* column) { return {"after the pay update", table, row, column}; }
inline FigureKey afterFirstRun(const char* table, const char* row, const char* column) { return {"after the first run", table, row, column}; }

template <class Base = ::testing::Test>
class PayRunCompare : public SplitPayRuns<Base> {
protected:
    using SplitPayRuns<Base>::dialogs;
    using SplitPayRuns<Base>::root;
    using SplitPayRuns<Base>::generateBy;

    // Both runs' figures after the run and after the pay update, and the texts the tables name.
    Figures byGeneration, byOldRun;
    Texts textsByGeneration, textsByOldRun;
    // When set, the month is generated a second time by the same run before the pay update: the
    // figures of the first run are read ("after the first run"), this changes what the clerk
    // changes between the two (and fails the test when it cannot), and the run generates the
    // month again.
    std::function<void()> beforeRunAgain;
    // Further figures a comparison of its own reads after the run and after the pay update, beside
    // the money of runTables() (e.g. an employer's levy of a kind of run).
    std::vector<MoneyTable> moreTables;

    // The company as it stands, committed, copied aside; the connection opened again.
    void keepCompany()
    {
        qv::dm().ibquorin.commit();
        const QString file = qv::dm().ibquorin.databaseName();
        reconnect(file, [&] {
            QFile::remove(keptFile());
            ASSERT_TRUE(QFile::copy(file, keptFile())) << file.toStdString();
        });
        keptHistory = historyRows();
    }
    // The kept copy put back in place of the company's database.
    void putBackCompany()
    {
        qv::dm().ibquorin.rollback();
        const QString file = qv::dm().ibquorin.databaseName();
        reconnect(file, [&] {
            ASSERT_TRUE(QFile::remove(file)) << file.toStdString();
            ASSERT_TRUE(QFile::copy(keptFile(), file)) << file.toStdString();
        });
        // The month the first run closed is gone with it.
        ASSERT_EQ(historyRows(), keptHistory);
    }

    // The month of the kept company generated and closed by one run; its figures in `out`.
    void payMonth(bool old, Figures& out)
    {
        out.clear();
        Texts& texts = old ? textsByOldRun : textsByGeneration;
        texts.clear();
        ASSERT_TRUE(generateBy(old)) << (old ? "the old run: " : "pay generation: ") << dialogs->texts().join('\n').toStdString();
        if (beforeRunAgain) {
            for (const MoneyTable& t : runTables()) readFigures("after the first run", t, out);
            beforeRunAgain();
            if (::testing::Test::HasFatalFailure())
                return;
            ASSERT_TRUE(generateBy(old)) << (old ? "the old run again: " : "pay generation again: ")
                                         << dialogs->texts().join('\n').toStdString();
        }
        for (const MoneyTable& t : runTables()) readFigures("after the run", t, out, &texts);
        for (const MoneyTable& t : moreTables) readFigures("after the run", t, out, &texts);
        this->closeMonth();
        if (::testing::Test::HasFatalFailure())
            return;
        for (const MoneyTable& t : runTables()) readFigures("after the pay update", t, out, &texts);
        for (const MoneyTable& t : moreTables) readFigures("after the pay update", t, out, &texts);
        for (const MoneyTable& t : updateTables()) readFigures("after the pay update", t, out, &texts);
    }

    // The company made, its month paid by pay generation, then, on the company as it was, by the old
    // run. A failure fails the test: the caller stops on HasFatalFailure().
    void payByBothRuns()
    {
        keepCompany();
        if (::testing::Test::HasFatalFailure())
            return;
        payMonth(false, byGeneration);
        if (::testing::Test::HasFatalFailure())
            return;
        putBackCompany();
        if (::testing::Test::HasFatalFailure())
            return;
        payMonth(true, byOldRun);
    }

    // Every figure where the runs differ that the case does not pin, and every pinned figure a run
    // does not hold, one a line. A figure `apart` names (one that follows figures the case pins) is
    // left out of the comparison.
    std::string differences(const std::vector<Pinned>& pins, const std::function<bool(const FigureKey&)>& apart = {}) const
    {
        std::map<FigureKey, const Pinned*> pinned;
        for (const Pinned& p : pins) pinned[p.key] = &p;
        std::ostringstream out;
        const auto at = [](const Figures& f, const FigureKey& k) {
            const auto i = f.find(k);
            return i == f.end() ? 0LL : i->second;
        };
        const auto money = [](long long c) {
            std::ostringstream s;
            s << (c < 0 ? "-" : "") << std::llabs(c) / 100 << "." << (std::llabs(c) % 100 < 10 ? "0" : "") << std::llabs(c) % 100;
            return s.str();
        };
        std::map<FigureKey, int> all;
        for (const auto& [k, v] : byGeneration) all[k];
        for (const auto& [k, v] : byOldRun) all[k];
        for (const auto& [k, p] : pinned) all[k];
        for (const auto& [k, unused] : all) {
            const long long g = at(byGeneration, k), o = at(byOldRun, k);
            const auto p = pinned.find(k);
            if (p != pinned.end()) {
                if (g != p->second->generated || o != p->second->old)
                    out << k.text() << ": pay generation " << money(g) << ", the old run " << money(o) << "; pinned "
                        << money(p->second->generated) << " and " << money(p->second->old) << " (" << p->second->why << ")\n";
            } else if (g != o && !(apart && apart(k))) {
                out << k.text() << ": pay generation " << money(g) << ", the old run " << money(o) << "\n";
            }
        }
        std::map<FigureKey, int> named;
        for (const auto& [k, v] : textsByGeneration) named[k];
        for (const auto& [k, v] : textsByOldRun) named[k];
        for (const auto& [k, unused] : named) {
            const auto g = textsByGeneration.find(k), o = textsByOldRun.find(k);
            const std::string gt = g == textsByGeneration.end() ? "" : g->second, ot = o == textsByOldRun.end() ? "" : o->second;
            if (gt != ot && !(apart && apart(k)))
                out << k.text() << ": pay generation \"" << gt << "\", the old run \"" << ot << "\"\n";
        }
        return out.str();
    }

private:
    long long keptHistory = 0;
    static long long historyRows()
    {
        return qv::dm().ibquorin.scalar(QStringLiteral("select count(*) from qvtran where t1comp = 'ABC'")).toLongLong();
    }
    QString keptFile() const { return root.file(QStringLiteral("kept-company.iru")); }

    // The connection closed, `change` done to the file, the connection opened on it again and the
    // company context read again.
    void reconnect(const QString& file, const std::function<void()>& change)
    {
        qv::dm().closeAll();
        qv::dm().ibquorin.close();
        change();
        if (::testing::Test::HasFatalFailure())
            return;
        qv::dm().ibquorin.setDatabaseName(file);
        qv::dm().ibquorin.useAdminCredentials();
        qv::dm().ibquorin.open();
        ASSERT_TRUE(qv::dm().ibquorin.isOpen());
        ASSERT_TRUE(qv::a003startup());
    }
};

} // namespace qvtest
