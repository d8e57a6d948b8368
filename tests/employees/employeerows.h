/*
 * Gives employee tests a prepared company context and short ways to write and read rows. The add
 * helpers build a map of column values, which insertRow() turns into one INSERT with bound values.
 * The row readers return each column as NAME=value text, so a test can take a row before a call
 * and compare it afterwards. Helpers insert only the row asked for: an employee's pay point, cost
 * centre and grade rows have to be added by the test when the code under test looks them up.
 */
#pragma once
// Employee rows for the tests of the current-employee record, filters, dates and numbers: a company
// database (company ABC, tax year 2024) with helpers that insert QVMASTER, QVDATES, QVPMASTER,
// QVPPT, QVCOST and QVGRADE rows and read stored rows back.
#include "common/companytest.h"
#include "common/context.h"
#include "db/qvdtmscr.h"
#include "support/fixtures.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantMap>

namespace emptest {

// The default codes fit together across the helpers: addEmployee() and addCost() both use pay
// point "  1", with its leading blanks.
class EmployeeTest : public qvtest::CompanyTest {
protected:
    qvtest::ScriptedDialogsGuard dialogs;

    void SetUp() override
    {
        // The base set-up runs first, so the context values below have the last word.
        CompanyTest::SetUp();
        qv::Context& c = qv::ctx();
        // Dates are text in day/month/year order; 29/02 is valid here because 2024 is a leap year.
        c.c2paydate = QStringLiteral("31/03/2024");
        c.p7lastendday = QStringLiteral("29/02/2024");
        c.c3endday = QStringLiteral("31/03/2024");
        c.c2normaltime = 22;
        c.c2sw = QStringLiteral("S");
        c.p7flag122 = QStringLiteral("N");
        c.c2country = QStringLiteral("Zim");
    }

    // Inserts a row into `table` with the given columns (names are the test's own constants).
    void insertRow(const QString& table, const QVariantMap& cols)
    {
        // Names, marks and values grow in the same pass, so each mark lines up with its value.
        // Columns A and B give "(A,B) values (?,?)". The map must hold at least one column, or the
        // statement is not valid SQL.
        QStringList names, marks;
        QVariantList binds;
        for (auto it = cols.begin(); it != cols.end(); ++it) {
            names << it.key();
            marks << QStringLiteral("?");
            binds << it.value();
        }
        exec(QStringLiteral("insert into %1 (%2) values (%3)").arg(table, names.join(','), marks.join(',')), binds);
    }

    // An employee with sensible stored values; `extra` overrides or adds columns.
    void addEmployee(const QString& comp, const QString& number, const QVariantMap& extra = {})
    {
        QVariantMap cols{{"M1COMP", comp},          {"M1NUMBER", number},       {"M1PPT", QStringLiteral("  1")},
                         {"M1NAME", QStringLiteral("Moyo")}, {"M1FIRST", QStringLiteral("Tendai")},
                         {"M1GRADE", QStringLiteral("  WGR1")}, {"M1COST", QStringLiteral("ADMIN")},
                         {"M1PENSIONNO", QStringLiteral("P123")}, {"M1DAYS", 22.0}, {"M1SALARY", 2200.0},
                         {"M1ABSENT", QStringLiteral("N")}, {"M1ENDYR", 0}, {"M1ENDDM", 0}};
        // Entries replace defaults by column name: {"M1DAYS", 11.0} takes the place of 22.0, and
        // an unlisted column is added. A default can be changed but not left out.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            cols[it.key()] = it.value();
        insertRow(QStringLiteral("QVMASTER"), cols);
    }

    // The date texts are passed on as given, without a format check.
    void addDates(const QString& comp, const QString& number, const QString& birth, const QString& start,
                  const QString& end = QString())
    {
        insertRow(QStringLiteral("QVDATES"), {{"D3COMP", comp}, {"D3NUMBER", number}, {"D3BIRTH", birth},
                                              {"D3START", start}, {"D3END", end}});
    }

    void addPayPoint(const QString& comp, const QString& ppt, const QVariantMap& extra = {})
    {
        QVariantMap cols{{"P1COMP", comp}, {"P1PPT", ppt}, {"P1DESC", QStringLiteral("Head Office")}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            cols[it.key()] = it.value();
        insertRow(QStringLiteral("QVPPT"), cols);
    }

    void addCost(const QString& comp, const QString& cost)
    {
        insertRow(QStringLiteral("QVCOST"), {{"C1COMP", comp}, {"C1PPT", QStringLiteral("  1")}, {"C1COST", cost},
                                             {"C1DESC", QStringLiteral("Cost centre")}});
    }

    void addGrade(const QString& comp, const QString& grade, double newmin = 0)
    {
        insertRow(QStringLiteral("QVGRADE"), {{"G1COMP", comp}, {"G1GRADE", grade}, {"G1DESC", QStringLiteral("Grade")},
                                              {"G1NEWMIN", newmin}});
    }

    // Every column of one stored row, as text (for before/after comparisons).
    QStringList storedRow(const QString& sql, const QVariantList& binds)
    {
        QSqlQuery q = qv::dm().ibquorin.exec(sql, binds);
        QStringList out;
        // No row gives an empty list, so a row missing both before and after compares as equal;
        // check for an empty list where the row must exist. Only the first row is read.
        if (!q.next())
            return out;
        const QSqlRecord r = q.record();
        // The column name in each entry makes a failed comparison show which column changed. NULL
        // and an empty text look alike here.
        for (int i = 0; i < r.count(); ++i)
            out << r.fieldName(i) + QLatin1Char('=') + q.value(i).toString();
        return out;
    }
    QStringList masterRow(const QString& comp, const QString& number)
    {
        return storedRow(QStringLiteral("select * from QVMASTER where M1COMP = ? and M1NUMBER = ?"), {comp, number});
    }
    QStringList datesRow(const QString& comp, const QString& number)
    {
        return storedRow(QStringLiteral("select * from QVDATES where D3COMP = ? and D3NUMBER = ?"), {comp, number});
    }
    QStringList pmasterRows(const QString& comp)
    {
        // The fixed order makes two readings comparable. All rows go into one flat list, so its
        // size is rows times columns, not the number of rows.
        QSqlQuery q = qv::dm().ibquorin.exec(
            QStringLiteral("select * from QVPMASTER where P5COMP = ? order by P5PPT, P5NUMBER"), {comp});
        QStringList out;
        while (q.next()) {
            const QSqlRecord r = q.record();
            for (int i = 0; i < r.count(); ++i)
                out << r.fieldName(i) + QLatin1Char('=') + q.value(i).toString();
        }
        return out;
    }
    QString masterText(const QString& column, const QString& comp, const QString& number)
    {
        // Cuts trailing blanks only. Leading blanks are part of right-justified codes, so "  1  "
        // becomes "  1", where trimmed() would give "1". The column name goes into the SQL as text
        // because a name cannot be bound.
        return scalar(QStringLiteral("select %1 from QVMASTER where M1COMP = ? and M1NUMBER = ?").arg(column), {comp, number})
            .toString()
            .replace(QRegularExpression(QStringLiteral(" +$")), QString());
    }
};

} // namespace emptest
