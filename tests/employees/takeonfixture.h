/*
 * Builds two neighbouring companies in the database and supplies a complete take-on entry along
 * with readers for the stored result. SetUp() writes the rows directly with SQL; loadCompany()
 * then loads the context for a test, newEntry() gives it an entry to alter, and column(), rows()
 * and everyRow() read back what was stored. The readers default to company ABC, so checking that
 * XYZ stayed untouched means naming it. Employee "   12" exists only in XYZ at the start, and the
 * same number is free in ABC.
 */
#pragma once
// A company for the take-on tests: company ABC (salaries, 22 days a month, pay date 31/03/2025)
// with two pay points, a cost centre and a grade, and company XYZ beside it with an employee of
// the same number, so that a write to the wrong company shows.
#include "common/context.h"
#include "common/loaderfixture.h"
#include "common/startup.h"
#include "db/qvdtmscr.h"
#include "employees/employeetakeon.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace takeontest {

class TakeOnTest : public h6test::LoaderTest {
protected:
    void SetUp() override
    {
        LoaderTest::SetUp();
        connectAbcTraders();
        addCompany("XYZ", "Xyz Farming", 2025, 3, "31/03/2025");
        addParam("XYZ");
        // An UPDATE that matches no row succeeds without a sign, so the company and parameter rows
        // of both companies have to exist by this point.
        sql("update QVCOMPANY set C2SHOWFIRST = 'Y', C2NORMALTIME = 22, C2LVEPP = 30 where C2COMP in ('ABC', 'XYZ')");
        sql("update QVPARAM set P7LASTENDDAY = '28/02/2025', P7FLAG89 = 'N', P7FLAG39 = 'U', P7FLAG87 = 'Y', "
            "P7FLAG83 = 'B', P7FLAG85 = 'N', P7FLAG4 = 'N' where P7COMP in ('ABC', 'XYZ')");
        sql("insert into QVQUEST (Q1COMP, Q1SEQ, Q1FLAG21, Q1FLAG40, Q1FLAG64) values ('ABC', '0', 'N', 'N', 'N')");
        // Pay points are right-justified in three places. The leading blanks are part of the key:
        // '1' would not match '  1'.
        sql("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '  1', 'Head Office')");
        sql("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '  2', 'Farm')");
        sql("insert into QVCOST (C1COMP, C1PPT, C1COST, C1DESC) values ('ABC', '  1', 'ADMIN', 'Administration')");
        sql("insert into QVGRADE (G1COMP, G1GRADE, G1DESC) values ('ABC', '  WGR1', 'Worker Grade 1')");
        // The other company's employee "   12".
        sql("insert into QVMASTER (M1COMP, M1NUMBER, M1PPT, M1NAME, M1FIRST, M1ABSENT, M1CURRENT, M1EXEMP, M1ENDYR, "
            "M1ENDDM) values ('XYZ', '   12', '  1', 'Other', 'Company', 'N', 'Y', 'N', 0, 0)");
        // XYZ gets a row in five of the six tables that everyRow() reads; QVIDNUMBER has none for
        // this employee.
        sql("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME) values ('XYZ', '  1', '   12', 'Other')");
        sql("insert into QVDATES (D3COMP, D3NUMBER, D3BIRTH, D3START) values ('XYZ', '   12', '01/01/1980', '01/01/2010')");
        sql("insert into QVPERSONAL (P6COMP, P6NUMBER) values ('XYZ', '   12')");
        sql("insert into QVMONEY (M2COMP, M2NUMBER) values ('XYZ', '   12')");
        // The context points at ABC although XYZ was written last, so a test starts in the company
        // it is meant to change.
        qv::ctx().c2comp = "ABC";
        qv::ctx().accesslevel = "Y";
    }

    // The context of the company, as a screen loads it when it opens.
    void loadCompany()
    {
        // The company is set before the startup call and the access level again after it, so the
        // level is "Y" whatever that call leaves there.
        qv::ctx().c2comp = "ABC";
        qv::a003startup();
        qv::ctx().accesslevel = "Y";
    }

    // A new employee with every field pay generation reads.
    qv::TakeOnEntry newEntry(const QString& number)
    {
        // The entry holds text, as typed, with a thousands separator in the salary. The amounts
        // agree: 22.00 days at 100.00 make 2,200.00, so a test that changes one of them may need
        // to change the others.
        qv::TakeOnEntry e;
        e.number = number;
        e.isNew = true;
        e.payDataChanged = true;
        e.title = "Mrs";
        e.surname = "Chiwenga";
        e.first = "Rutendo";
        e.midname = "Anesu";
        e.job = "Clerk";
        e.idno = "63-123456X42";
        e.tinno = "2000123456";
        e.sex = "Female";
        // Pay point, cost centre and grade match rows that SetUp() inserted for ABC; another code
        // needs its own row first, except pay point "  2", which is there too.
        e.ppt = "  1";
        e.cost = "ADMIN";
        e.grade = "  WGR1";
        e.salary = "2,200.00";
        e.rate = "100.00";
        e.days = "22.00";
        e.pmethod = "Cash";
        e.autos = {"No", "No", "No", "No"};
        e.dedns = {"No", "No", "No", "No"};
        e.addr1 = "12 Samora Machel";
        e.addr2 = "Harare";
        e.addr3 = "Zimbabwe";
        e.phone = "024712345";
        e.cell = "0772123456";
        e.kin = "Tafadzwa";
        e.comment = "Taken on";
        e.mstat = "Married";
        e.spouse = "Tafadzwa";
        e.kids = "2";
        e.birth = "15/06/1990";
        // The day after P7LASTENDDAY (28/02/2025), so the employee starts on the first day of the
        // month that ends on the pay date.
        e.start = "01/03/2025";
        return e;
    }

    // Trims both ends, so a stored pay point "  1" comes back as "1" and has to be compared
    // without its blanks. NULL reads as an empty text.
    QString stored(const QString& sqlText, const QVariantList& binds = {})
    {
        return value(sqlText, binds).toString().trimmed();
    }
    // The prefix builds only the key columns, so col needs its full name: QVMASTER, M1 and M1NAME
    // give "select M1NAME from QVMASTER where M1COMP = ? and M1NUMBER = ?".
    QString column(const char* table, const char* prefix, const char* col, const QString& number,
                   const QString& comp = QStringLiteral("ABC"))
    {
        return stored(QStringLiteral("select %1 from %2 where %3COMP = ? and %3NUMBER = ?")
                          .arg(QLatin1String(col), QLatin1String(table), QLatin1String(prefix)),
                      {comp, number});
    }
    // A count tells a duplicate (2) from a single row (1) and a removed one (0).
    int rows(const char* table, const char* prefix, const QString& number, const QString& comp = QStringLiteral("ABC"))
    {
        return value(QStringLiteral("select count(*) from %1 where %2COMP = ? and %2NUMBER = ?")
                         .arg(QLatin1String(table), QLatin1String(prefix)),
                     {comp, number})
            .toInt();
    }
    // Every row of the employee in the tables a save or a removal writes, as text.
    QStringList everyRow(const QString& number, const QString& comp = QStringLiteral("ABC"))
    {
        QStringList out;
        // Each table is paired with the prefix of its key columns. A change in a table that is not
        // listed here goes unnoticed by the tests that compare these lists.
        const std::pair<const char*, const char*> tables[] = {{"QVMASTER", "M1"}, {"QVPERSONAL", "P6"}, {"QVDATES", "D3"},
                                                              {"QVPMASTER", "P5"}, {"QVMONEY", "M2"}, {"QVIDNUMBER", "I2"}};
        for (const auto& [table, prefix] : tables) {
            QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral("select * from %1 where %2COMP = ? and %2NUMBER = ?")
                                                     .arg(QLatin1String(table), QLatin1String(prefix)),
                                                 {comp, number});
            while (q.next())
                for (int i = 0; i < q.record().count(); ++i)
                    out << QLatin1String(table) + QLatin1Char('.') + q.record().fieldName(i) + QLatin1Char('=')
                               + q.value(i).toString();
        }
        // This flag belongs to the company, not the employee, and is added even when no employee
        // row is found. The list is therefore never empty: for an absent employee it holds just
        // this entry.
        out << QStringLiteral("P7FLAG87=") + stored(QStringLiteral("select P7FLAG87 from QVPARAM where P7COMP = ?"), {comp});
        return out;
    }
};

} // namespace takeontest
