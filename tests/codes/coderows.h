/*
 * Gives the code-table tests a company database in a known state and a short way to put rows in
 * and look at what a routine left behind. Set-up settles the context values and takes the filters
 * off the three code tables; a test then inserts rows, calls the routine under test and reads the
 * stored columns or the set of codes back. Rows go in through plain statements, while the routines
 * may work through the shared data module, so the reading helpers commit its pending changes
 * before they select.
 */
#pragma once
// Code-table rows for the tests of the allowance, deduction and built-in code routines: a company
// database (company ABC, tax year 2024, with a second company XYZ beside it when a test adds one)
// and helpers that insert QVALLOW, QVDEDN and QVDCOMP rows and read stored values back.
#include "common/companytest.h"
#include "common/context.h"
#include "db/qvdtmscr.h"
#include "support/fixtures.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariantMap>
#include <set>

namespace codetest {

class CodeTest : public qvtest::CompanyTest {
protected:
    // A member of the fixture, so it is in place before SetUp runs and until the test object goes.
    // Tests ask it which messages a routine raised.
    qvtest::ScriptedDialogsGuard dialogs;

    void SetUp() override
    {
        CompanyTest::SetUp();
        qv::Context& c = qv::ctx();
        // Starting values only. Routines read them from the shared context at the time of the
        // call, so a test that needs another mode must change it after SetUp and before the load.
        c.p7flag122 = QStringLiteral("E");
        c.periodmode = QStringLiteral("E");
        c.q1flag60 = QStringLiteral("N");
        c.p7flag119 = QStringLiteral("N");
        c.nssacaption = QStringLiteral("NSSA");
        c.q1servallowcode = 91;
        // The tables belong to the shared data module, so a filter set by one test would otherwise
        // hide rows from the next one.
        for (qv::Table* t : {&qv::dm().qvallowtbl, &qv::dm().qvdedntbl, &qv::dm().qvdcomptbl}) {
            t->setFiltered(false);
            t->setFilter(QString());
        }
    }

    // Table and column names are pasted into the statement and only the values are bound, so names
    // must be literals of the tests. Columns not given are left to the database's defaults.
    void insertRow(const QString& table, const QVariantMap& cols)
    {
        QStringList names, marks;
        QVariantList binds;
        // Names and values come from one walk over the map, which keeps each mark in step with its
        // value. Keys A1COMP and A1ALLOW give "(A1ALLOW,A1COMP) values (?,?)", in the map's sorted
        // order.
        for (auto it = cols.begin(); it != cols.end(); ++it) {
            names << it.key();
            marks << QStringLiteral("?");
            binds << it.value();
        }
        exec(QStringLiteral("insert into %1 (%2) values (%3)").arg(table, names.join(','), marks.join(',')), binds);
    }

    // An allowance code; `extra` overrides or adds columns.
    void allow(int code, const QString& type, const QVariantMap& extra = {}, const QString& comp = QStringLiteral("ABC"))
    {
        QVariantMap cols{{"A1COMP", comp},
                         {"A1ALLOW", code},
                         {"A1DESC", QStringLiteral("Allowance %1").arg(code)},
                         {"A1SHORT", QStringLiteral("Allow %1").arg(code)},
                         {"A1TYPE", type},
                         {"A1REG", QStringLiteral("Y")},
                         {"A1RDESC", QStringLiteral("Yes")},
                         {"A1CLEAR", QStringLiteral("N")},
                         {"A1NSTFLAG", QStringLiteral("N")},
                         {"A1NSTPCENT", 0.0},
                         {"A1BIGRATE", 0.0},
                         {"A1ALLXMAS", QStringLiteral("N")}};
        // Map keys are case-sensitive: an override must be written in capitals like the defaults,
        // or the column would be named twice in the insert.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            cols[it.key()] = it.value();
        insertRow(QStringLiteral("QVALLOW"), cols);
    }

    // A deduction code; `extra` overrides or adds columns.
    void dedn(int code, const QString& type, const QVariantMap& extra = {}, const QString& comp = QStringLiteral("ABC"))
    {
        QVariantMap cols{{"D1COMP", comp},
                         {"D1DEDN", code},
                         {"D1DESC", QStringLiteral("Deduction %1").arg(code)},
                         {"D1SHORT", QStringLiteral("Dedn %1").arg(code)},
                         {"D1TYPE", type},
                         {"D1CLEAR", QStringLiteral("N")},
                         {"D1NSTFLAG", QStringLiteral("N")},
                         {"D1PERCENT", 0.0}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            cols[it.key()] = it.value();
        insertRow(QStringLiteral("QVDEDN"), cols);
    }

    void dcomp(int code, const QString& desc, const QString& comp = QStringLiteral("ABC"))
    {
        // The short name is the first 12 characters of the description; a shorter description is
        // used whole.
        insertRow(QStringLiteral("QVDCOMP"),
                  {{"D6COMP", comp}, {"D6CODE", code}, {"D6DESC", desc}, {"D6SHORT", desc.left(12)}});
    }

    // Settles the data module's pending rows so that statements see them.
    void settle() { qv::dm().ibquorin.commitRetaining(); }

    // A stored column of one allowance, deduction or component row (right-trimmed text).
    QVariant allowValue(int code, const char* column, const QString& comp = QStringLiteral("ABC"))
    {
        return stored(QStringLiteral("select %1 from qvallow where a1comp = ? and a1allow = ?").arg(QLatin1String(column)),
                      comp, code);
    }
    QVariant dednValue(int code, const char* column, const QString& comp = QStringLiteral("ABC"))
    {
        return stored(QStringLiteral("select %1 from qvdedn where d1comp = ? and d1dedn = ?").arg(QLatin1String(column)),
                      comp, code);
    }
    QVariant dcompValue(int code, const char* column, const QString& comp = QStringLiteral("ABC"))
    {
        return stored(QStringLiteral("select %1 from qvdcomp where d6comp = ? and d6code = ?").arg(QLatin1String(column)),
                      comp, code);
    }

    // Every code of a table of one company.
    std::set<int> codes(const char* table, const char* codeColumn, const char* compColumn,
                        const QString& comp = QStringLiteral("ABC"))
    {
        // Codes added by the routine may still be pending in the data module.
        settle();
        // A set, so tests compare codes without regard to row order; two rows with one code would
        // show as one.
        std::set<int> out;
        QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral("select %1 from %2 where %3 = ?")
                                                 .arg(QLatin1String(codeColumn), QLatin1String(table),
                                                      QLatin1String(compColumn)),
                                             {comp});
        while (q.next())
            out.insert(q.value(0).toInt());
        return out;
    }
    std::set<int> allowCodes(const QString& comp = QStringLiteral("ABC")) { return codes("qvallow", "a1allow", "a1comp", comp); }
    std::set<int> dednCodes(const QString& comp = QStringLiteral("ABC")) { return codes("qvdedn", "d1dedn", "d1comp", comp); }
    std::set<int> dcompCodes(const QString& comp = QStringLiteral("ABC")) { return codes("qvdcomp", "d6code", "d6comp", comp); }

    // Both ends are included: range(3, 5) gives 3, 4 and 5, and a start above the end gives an
    // empty set.
    static std::set<int> range(int from, int to)
    {
        std::set<int> out;
        for (int i = from; i <= to; ++i)
            out.insert(i);
        return out;
    }

private:
    // Common end of the three value readers; the statement must have two marks, company first and
    // code second.
    QVariant stored(const QString& sql, const QString& comp, int code)
    {
        settle();
        QVariant v = qv::dm().ibquorin.scalar(sql, {comp, code});
        // Only text is trimmed, so that blanks padding a stored column do not matter in a
        // comparison. Numbers and other types come back as the database gave them.
        if (v.typeId() == QMetaType::QString) {
            QString s = v.toString();
            while (s.endsWith(QLatin1Char(' ')))
                s.chop(1);
            return s;
        }
        return v;
    }
};

} // namespace codetest
