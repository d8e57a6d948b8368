#pragma once
// The import fixture with the loan and leave tables: pay point 1 on file in both companies, and
// snapshots that take in loans, loan transactions, leave transactions and the pay history.
#include "importtest.h"

namespace importtest {

class ImportBookTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        qv::Context& c = qv::ctx();
        c.c2period = 3;
        c.c2paydate = "31/03/2024";
        for (const char* comp : {"ABC", "XYZ"}) exec("insert into QVPPT (P1COMP, P1PPT, P1DESC) values (?, '  1', 'Head Office')", {comp});
        commit();
    }

    // Every row of the tables an import writes, of one company or of all.
    std::map<QString, QStringList> books(const QString& comp = QString())
    {
        auto s = snapshot(comp);
        for (const auto& [table, prefix] : {std::pair{"QVLOAN", "L6"}, {"QVLNTRAN", "L5"}, {"QVLTRAN", "L3"}, {"QVTRAN", "T1"}}) {
            QString sql = QStringLiteral("select * from ") + table;
            QVariantList binds;
            if (!comp.isEmpty()) {
                sql += QStringLiteral(" where ") + prefix + QStringLiteral("COMP = ?");
                binds << comp;
            }
            QStringList out;
            QSqlQuery q = qv::dm().ibquorin.exec(sql, binds);
            while (q.next()) {
                QStringList cells;
                for (int i = 0; i < q.record().count(); ++i) cells << q.value(i).toString();
                out << cells.join('|');
            }
            out.sort();
            s[table] = out;
        }
        return s;
    }

    // One bad line of a file and what its refusal names.
    struct BadLine {
        const char* name;
        QString entry;
        QByteArray line;
        const char* reason;
    };
    // Imports `bytes` (the file holding `c.line`) and expects the whole file refused with the one
    // refusal naming `c.reason`, and no book changed.
    void expectRefusedWhole(const BadLine& c, const QByteArray& bytes, const qv::import::ImportOptions& o)
    {
        const auto before = books();
        const auto r = run(c.entry, bytes, o);
        EXPECT_FALSE(r.committed) << c.name;
        ASSERT_EQ(r.refused.size(), 1) << c.name;
        EXPECT_TRUE(r.refused[0].contains(c.reason)) << c.name << ": " << r.refused[0].toStdString();
        EXPECT_EQ(books(), before) << c.name;
    }

    void loan(const QString& n, const QString& loanno, double amt, double repay, const QString& acnt = "501", const QString& comp = "ABC")
    {
        exec("insert into QVLOAN (L6COMP, L6NUMBER, L6LOANNO, L6AMT, L6REPAY, L6BAL, L6ACNT, L6TAXYEAR, L6PERIOD) values (?, ?, ?, ?, ?, ?, ?, 2024, 1)",
             {comp, n, loanno, amt, repay, amt, acnt});
    }
    void loanTran(const QString& n, const QString& loanno, const QString& date, const QString& type, double amt, int year,
                  const QString& comp = "ABC")
    {
        exec("insert into QVLNTRAN (L5COMP, L5NUMBER, L5LOANNO, L5DATE, L5TYPE, L5AMT, L5TAXYEAR, L5PERIOD) values (?, ?, ?, ?, ?, ?, ?, 1)",
             {comp, n, loanno, date, type, amt, year});
    }
    // Rows of a query as "a|b|c" lines, padding after each value dropped.
    QStringList list(const QString& sql, const QVariantList& binds = {})
    {
        commit();
        QStringList out;
        QSqlQuery q = qv::dm().ibquorin.exec(sql, binds);
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i) {
                QString v = q.value(i).toString();
                while (v.endsWith(' ')) v.chop(1);
                cells << v;
            }
            out << cells.join('|');
        }
        return out;
    }
};

} // namespace importtest
