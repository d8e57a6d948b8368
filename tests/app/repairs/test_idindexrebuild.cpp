// The ID-number import rebuilds the company's ID index in its own transaction, on a company the
// take-on run made: the index holds every employee's ID in index form, numbered per ID, and
// nothing else of the database changes but the imported ID numbers (no master row takes a default
// grade or pension number on the way). The rebuild's time against the staff is bench_idindex's.
#include "support/payruncompany.h"
#include "support/tablerows.h"
#include "companytables.h"

#include "employees/idindexes.h"
#include "input/importrun.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class IdIndexRebuild : public qvtest::PayRunCompany<> {
protected:
    QTemporaryDir files;

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
    }
    void staff(int from, int to)
    {
        for (int n = from; n <= to; ++n) {
            const QString number = QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0'));
            createEmployee(number, ppt);
            setSalary(number, 30000, 0, QStringLiteral("m1pmethod = 'C'"));
            // An ID of the usual length (the helper's own is longer than an index entry).
            exec(QStringLiteral("update qvmaster set m1idno = ? where m1comp = 'ABC' and m1number = ?"),
                 {QStringLiteral("63-%1K%2").arg(n, 6, 10, QLatin1Char('0')).arg(n % 7), number});
        }
        dm().ibquorin.commit();
    }
    apptest::Rows database()
    {
        dm().ibquorin.commit();
        apptest::Rows out;
        for (const QString& t : apptest::allTables())
            out[t] = qvtest::tableRows(t, false);
        return out;
    }
    // The master rows with every column but the ID number.
    QStringList mastersWithoutIds()
    {
        dm().ibquorin.commit();
        QStringList columns;
        QSqlQuery c = dm().ibquorin.exec(QStringLiteral("select trim(rdb$field_name) from rdb$relation_fields where "
                                                        "rdb$relation_name = 'QVMASTER' and trim(rdb$field_name) <> 'M1IDNO' "
                                                        "order by rdb$field_position"));
        while (c.next()) columns << c.value(0).toString();
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select ") + columns.join(',') + QStringLiteral(" from QVMASTER order by M1COMP, M1NUMBER"));
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < columns.size(); ++i) cells << q.value(i).toString();
            out << cells.join('|');
        }
        return out;
    }
    QStringList index()
    {
        dm().ibquorin.commit();
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select i2idno, i2seq, i2number, i2name, i2ppt, i2enddate from qvidnumber where "
                                                        "i2comp = 'ABC' order by i2idno, i2seq"));
        while (q.next())
            out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                       .arg(q.value(0).toString().trimmed(), q.value(1).toString(), q.value(2).toString().trimmed(), q.value(3).toString().trimmed(),
                            q.value(4).toString(), q.value(5).toString().trimmed());
        return out;
    }
    import::ImportResult importIds(const QByteArray& bytes)
    {
        const QString path = files.filePath(QStringLiteral("ABC ids.csv"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        import::ImportOptions o;
        o.entry = QStringLiteral("ID Number");
        o.pptIncluded = false;
        dialogs->clear();
        const import::ImportResult r = import::runImport(o, path);
        dm().ibquorin.commit();
        return r;
    }
};

TEST_F(IdIndexRebuild, TheImportRebuildsTheIndexAndChangesNothingElse)
{
    if (HasFatalFailure()) return;
    staff(10, 14);
    if (HasFatalFailure()) return;
    // A leaver: his end date goes into his entry.
    exec(QStringLiteral("update qvdates set d3end = '30/04/2025' where d3comp = 'ABC' and d3number = '00013'"));
    const apptest::Rows before = database();
    const QStringList masters = mastersWithoutIds();
    const import::ImportResult r = importIds("No,ID,Name\n"
                                             "00010,63-111111A11,Moyo\n"
                                             "00011,63 111111 a 11,Moyo\n"   // the same ID as 00010's in index form
                                             "00012,tba,Moyo\n"              // a placeholder: not indexed
                                             "00013,12-345678Z99,Moyo\n");
    ASSERT_TRUE(r.committed) << dialogs->texts().join('\n').toStdString();
    EXPECT_EQ(r.written, 4);
    EXPECT_EQ(index(), (QStringList{QStringLiteral("12345678Z99|1|00013|Moyo|%1|30/04/2025").arg(ppt),
                                    QStringLiteral("63000014K0|1|00014|Moyo|%1|").arg(ppt),
                                    QStringLiteral("63111111A11|1|00010|Moyo|%1|").arg(ppt),
                                    QStringLiteral("63111111A11|2|00011|Moyo|%1|").arg(ppt)}));
    EXPECT_EQ(mastersWithoutIds(), masters) << "no master row written but its ID number";
    const apptest::Rows after = database();
    for (const auto& [table, rows] : before)
        if (table != QLatin1String("QVMASTER") && table != QLatin1String("QVIDNUMBER"))
            EXPECT_EQ(after.at(table), rows) << table.toStdString();
}

} // namespace
