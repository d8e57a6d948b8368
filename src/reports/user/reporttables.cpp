/*
 * Ties seven short table names to their database table, field prefix and data-module component,
 * and uses these to join and link the tables for a report. h216ordertables arranges the components
 * in a chain of masters and details headed by the company's pay points, and unlinkReportTables
 * puts them back into their usual order afterwards. h217subtables handles a single pair: it links
 * the two components and also runs the matching join. The components are shared through dm(), so a
 * link made here stays in force for other users of them until it is changed.
 */
#include "reports/user/reporttables.h"

#include "common/context.h"
#include "db/database.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"

namespace qv {

namespace {

// Holds a pointer to member instead of a component's address, so the list can be built once while
// the component is looked up in whatever dm() returns at the call.
struct Entry {
    ReportTable t;
    Table Tqvdtm::*component;
};

// Built at the first call and kept, so the pointers that find gives out stay valid.
const std::array<Entry, 7>& entries()
{
    static const std::array<Entry, 7> e{{
        {{QStringLiteral("qvmaster"), QStringLiteral("QVMASTER"), QStringLiteral("M1")}, &Tqvdtm::qvmastertbl},
        {{QStringLiteral("qvpmaster"), QStringLiteral("QVPMASTER"), QStringLiteral("P5")}, &Tqvdtm::qvpmastertbl},
        {{QStringLiteral("qvdates"), QStringLiteral("QVDATES"), QStringLiteral("D3")}, &Tqvdtm::qvdatestbl},
        {{QStringLiteral("qvppt"), QStringLiteral("QVPPT"), QStringLiteral("P1")}, &Tqvdtm::qvppttbl},
        {{QStringLiteral("qvtran"), QStringLiteral("QVTRAN"), QStringLiteral("T1")}, &Tqvdtm::qvtrantbl},
        {{QStringLiteral("qvmtd"), QStringLiteral("QVMTD"), QStringLiteral("M3")}, &Tqvdtm::qvmtdtbl},
        {{QStringLiteral("qvpersonaltbl"), QStringLiteral("QVPERSONAL"), QStringLiteral("P6")}, &Tqvdtm::qvpersonaltbl},
    }};
    return e;
}

// Case does not matter; an unknown name gives nullptr, which callers must test.
const Entry* find(const QString& shortname)
{
    for (const Entry& e : entries())
        if (e.t.shortname.compare(shortname, Qt::CaseInsensitive) == 0) return &e;
    return nullptr;
}

// Any kind other than the pay point gives NUMBER, so the kind has to be checked before, as
// subtableStatement does.
QString keyField(int keykind) { return keykind == kLinkByPayPoint ? QStringLiteral("PPT") : QStringLiteral("NUMBER"); }

// The detail hangs from the master on the company and the key; its index starts with them.
void link(Table& detail, Table& master, const QString& detailIndex, const QString& masterFields)
{
    // The fields pair by position: with T1COMP;T1PPT leading the index and P1COMP;P1PPT as master
    // fields, company meets company and pay point meets pay point.
    detail.setIndexFieldNames(detailIndex);
    detail.setMasterSource(&master, masterFields);
}

} // namespace

// The same entries in the same order, without their components.
const std::array<ReportTable, 7>& h215reporttables()
{
    static const std::array<ReportTable, 7> tables = [] {
        std::array<ReportTable, 7> out;
        for (size_t i = 0; i < out.size(); ++i) out[i] = entries()[i].t;
        return out;
    }();
    return tables;
}

QString h218prefix(const QString& shortname)
{
    const Entry* e = find(shortname);
    return e ? e->t.prefix : QString();
}

// The component belongs to the data module; it is neither opened nor changed here.
Table* h221datasource(const QString& shortname)
{
    const Entry* e = find(shortname);
    return e ? &(dm().*(e->component)) : nullptr;
}

// For detail qvtran and master qvpmaster by pay point, the join compares QVPMASTER.P5COMP with
// QVTRAN.T1COMP and QVPMASTER.P5PPT with QVTRAN.T1PPT, and the detail's T1COMP is left as the one
// parameter. Table and field names come from the list above, not from the caller's text.
QString subtableStatement(const QString& detail, const QString& master, int keykind)
{
    const Entry* d = find(detail);
    const Entry* m = find(master);
    // An unknown name or kind gives an empty statement, which h217subtables takes as the sign to
    // do nothing.
    if (!d || !m || (keykind != kLinkByPayPoint && keykind != kLinkByNumber)) return QString();
    const QString key = keyField(keykind);
    const QString dt = d->t.table, mt = m->t.table, dp = d->t.prefix, mp = m->t.prefix;
    return QStringLiteral("select * from ") + dt + QStringLiteral(" inner join ") + mt + QStringLiteral(" on ") + mt + QLatin1Char('.') + mp +
           QStringLiteral("COMP = ") + dt + QLatin1Char('.') + dp + QStringLiteral("COMP and ") + mt + QLatin1Char('.') + mp + key +
           QStringLiteral(" = ") + dt + QLatin1Char('.') + dp + key + QStringLiteral(" where ") + dt + QLatin1Char('.') + dp +
           QStringLiteral("COMP = ?");
}

// The statement is built first because it also checks the arguments: once it is not empty, both
// names are known and the two component pointers cannot be null. On bad arguments the components
// stay untouched and the query returned was never run.
QSqlQuery h217subtables(const QString& detail, const QString& master, int keykind)
{
    const QString sql = subtableStatement(detail, master, keykind);
    if (sql.isEmpty()) return QSqlQuery();
    Table* d = h221datasource(detail);
    Table* m = h221datasource(master);
    const QString key = keyField(keykind);
    const QString dp = h218prefix(detail), mp = h218prefix(master);
    d->setMasterSource(m, mp + QStringLiteral("COMP;") + mp + key);
    // The detail's order starts with the fields it hangs by.
    const QStringList index = d->indexFieldNames().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // A longer order that already begins with the link fields is kept.
    // T1COMP;T1NUMBER;T1YEAR;T1PERIOD survives a link by number, but a link by pay point replaces
    // it with T1COMP;T1PPT. The size is tested first because an order of fewer than two fields has
    // no index[1].
    if (index.size() < 2 || index[0].compare(dp + QStringLiteral("COMP"), Qt::CaseInsensitive) != 0 ||
        index[1].compare(dp + key, Qt::CaseInsensitive) != 0)
        d->setIndexFieldNames(dp + QStringLiteral("COMP;") + dp + key);
    return dm().ibquorin.exec(sql, {ctx().c2comp});
}

// With needtoread, the transactions follow the pay point and the employee tables follow the
// current transaction. Without it, the pay point's employees lead, and the transactions and
// remaining tables follow the current employee.
void h216ordertables(bool needtoread)
{
    Tqvdtm& d = dm();
    // The pay points of this company head every link.
    d.qvppttbl.setIndexFieldNames(QStringLiteral("P1COMP;P1PPT"));
    // Only the head is filtered by company; the tables below it are held to the same company by
    // the COMP field that leads each link.
    d.qvppttbl.applyFilter(QStringLiteral("p1comp = ") + quoted(ctx().c2comp));
    if (needtoread) {
        // This link must come first. In their usual arrangement the transactions follow qvmaster,
        // and after the other branch they follow qvpmaster; hanging either of those under qvtran
        // before it has moved to the pay points would make two tables follow each other.
        link(d.qvtrantbl, d.qvppttbl, QStringLiteral("T1COMP;T1PPT;T1NUMBER;T1YEAR;T1PERIOD"), QStringLiteral("P1COMP;P1PPT"));
        link(d.qvpmastertbl, d.qvtrantbl, QStringLiteral("P5COMP;P5NUMBER"), QStringLiteral("T1COMP;T1NUMBER"));
        link(d.qvdatestbl, d.qvtrantbl, QStringLiteral("D3COMP;D3NUMBER"), QStringLiteral("T1COMP;T1NUMBER"));
        link(d.qvmastertbl, d.qvtrantbl, QStringLiteral("M1COMP;M1NUMBER"), QStringLiteral("T1COMP;T1NUMBER"));
        link(d.qvmtdtbl, d.qvtrantbl, QStringLiteral("M3COMP;M3NUMBER"), QStringLiteral("T1COMP;T1NUMBER"));
    } else {
        // First for the same reason: qvpmaster may still follow qvtran from an earlier call, and
        // has to leave it before qvtran is hung under it.
        link(d.qvpmastertbl, d.qvppttbl, QStringLiteral("P5COMP;P5PPT;P5NUMBER"), QStringLiteral("P1COMP;P1PPT"));
        link(d.qvtrantbl, d.qvpmastertbl, QStringLiteral("T1COMP;T1NUMBER;T1YEAR;T1PERIOD"), QStringLiteral("P5COMP;P5NUMBER"));
        link(d.qvdatestbl, d.qvpmastertbl, QStringLiteral("D3COMP;D3NUMBER"), QStringLiteral("P5COMP;P5NUMBER"));
        link(d.qvmastertbl, d.qvpmastertbl, QStringLiteral("M1COMP;M1NUMBER"), QStringLiteral("P5COMP;P5NUMBER"));
        link(d.qvmtdtbl, d.qvpmastertbl, QStringLiteral("M3COMP;M3NUMBER"), QStringLiteral("P5COMP;P5NUMBER"));
    }
    // Masters before their details.
    d.qvppttbl.ensureOpen();
    // The second table opened differs by branch, as it is the master of the remaining four.
    for (Table* t : needtoread ? std::array<Table*, 5>{&d.qvtrantbl, &d.qvpmastertbl, &d.qvdatestbl, &d.qvmastertbl, &d.qvmtdtbl}
                               : std::array<Table*, 5>{&d.qvpmastertbl, &d.qvtrantbl, &d.qvdatestbl, &d.qvmastertbl, &d.qvmtdtbl})
        t->ensureOpen();
}

void unlinkReportTables()
{
    // The data module's design of these components: their order and the master they follow.
    Tqvdtm& d = dm();
    // A null master with empty fields makes a table stand alone.
    struct Design {
        Table* table;
        const char* index;
        Table* master;
        const char* masterFields;
    } const designs[] = {
        {&d.qvppttbl, "P1COMP;P1PPT", nullptr, ""},
        {&d.qvpmastertbl, "P5COMP;P5PPT;P5NUMBER", nullptr, ""},
        {&d.qvmastertbl, "M1COMP;M1IDNO", nullptr, ""},
        {&d.qvtrantbl, "T1COMP;T1NUMBER;T1YEAR;T1PERIOD", &d.qvmastertbl, "M1COMP;M1NUMBER"},
        {&d.qvdatestbl, "D3COMP;D3NUMBER", &d.qvmastertbl, "M1COMP;M1NUMBER"},
        {&d.qvmtdtbl, "M3COMP;M3NUMBER", &d.qvmastertbl, "M1COMP;M1NUMBER"},
    };
    // The order of the entries matters: qvpmaster and qvmaster are released from their masters
    // before the transactions are hung under qvmaster again, so no two tables follow each other on
    // the way. Filters are switched off too, including the company filter on the pay points.
    for (const Design& g : designs) {
        g.table->setFiltered(false);
        g.table->setMasterSource(g.master, QString::fromLatin1(g.masterFields));
        g.table->setIndexFieldNames(QString::fromLatin1(g.index));
    }
}

} // namespace qv
