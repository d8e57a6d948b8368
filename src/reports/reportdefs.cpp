/*
 * Keeps the user-defined report definitions of a company in QVREPORT and loads one at a time into
 * userreportdef(). h09filterreports narrows the table to the company and the number range of
 * replistmode; h03firstreport takes the first row of that list, h04locatereport looks up
 * ctx().exportno, and both leave the unpacking to h04repnames. h163createlayouts and
 * h181createreport write by statement and refresh the table after the commit. Outcomes are passed
 * through the anyrows and foundflag flags in ctx(), not as return values.
 */
#include "reports/reportdefs.h"

#include "codes/codetables.h"
#include "common/context.h"
#include "common/runtransaction.h"
#include "common/session.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"

namespace qv {

namespace {

const QString kY = QStringLiteral("Y");
const QString kN = QStringLiteral("N");

// A fixed-width text without the blanks it is padded with.
QString text(Table& t, const QString& field)
{
    // Cuts blanks at the end only; leading ones are kept, which trimmed() would also remove.
    QString s = t.field(field).asString();
    while (s.endsWith(QLatin1Char(' '))) s.chop(1);
    return s;
}

int number(Table& t, const QString& field) { return t.field(field).asInteger(); }

QString sign(Table& t, const QString& field)
{
    // A sign left blank in the row reads as "+", so the callers get a usable sign for columns that
    // never had one stored.
    const QString s = text(t, field).trimmed();
    return s.isEmpty() ? QStringLiteral("+") : s;
}

// Each column's width as stored; columns 11 to 13 print 60 wide, 14 and 15 not at all.
constexpr int kStoredWidths = 10;
constexpr int kWideColumnsTo = 13;
constexpr int kWideWidth = 60;
constexpr int kSampleColumns = 8;

struct Sample {
    int number;
    const char* name;
    int fields[kSampleColumns][2];   // field type, code
};

// The sample input layouts of a company's first use of the definitions.
const Sample kSamples[] = {
    {3, "Employee Takeon", {{7, 0}, {2, 21}, {2, 22}, {2, 23}, {1, 1}, {1, 2}, {1, 21}, {1, 22}}},
    {10, "New Employee Details", {{4, 6}, {4, 17}, {4, 7}, {6, 1}, {4, 8}, {4, 15}, {4, 16}, {4, 9}}},
    {11, "Basic Employee Details", {{4, 18}, {4, 7}, {4, 8}, {4, 16}, {6, 1}, {4, 13}, {6, 2}, {4, 22}}},
    {12, "Standard TxtaCash", {{4, 4}, {4, 6}, {4, 17}, {6, 1}, {4, 7}, {4, 19}, {0, 0}, {0, 0}}},
};

int companyDefinitions(Database& db)
{
    return db.scalar(QStringLiteral("select count(*) from QVREPORT where R2COMP = ?"), {ctx().c2comp}).toInt();
}

// Inserts the company's definition `number` with type "M" and columns 1 to 8 unless it has one;
// true when written. Inside the caller's transaction.
bool insertSample(Database& db, int number, const QString& name, const int (&fields)[kSampleColumns][2])
{
    const QVariantList key{ctx().c2comp, number};
    if (db.scalar(QStringLiteral("select count(*) from QVREPORT where R2COMP = ? and R2REPNO = ?"), key).toInt() > 0) return false;
    QStringList names{QStringLiteral("R2COMP"), QStringLiteral("R2REPNO"), QStringLiteral("R2NAME"), QStringLiteral("R2MY")};
    QVariantList values = key;
    values << name.left(30) << QStringLiteral("M");
    for (int i = 1; i <= kSampleColumns; ++i) {
        names << QStringLiteral("R2FTYPE%1").arg(i) << QStringLiteral("R2CODE%1").arg(i);
        values << fields[i - 1][0] << fields[i - 1][1];
    }
    // Two key columns, name, type and eight pairs make 20 columns: one "?" plus 19 repeats. Names
    // and values must be extended together and in the same order.
    db.exec(QStringLiteral("insert into QVREPORT (") + names.join(QStringLiteral(", ")) + QStringLiteral(") values (?") +
                QStringLiteral(", ?").repeated(names.size() - 1) + QStringLiteral(")"),
            values);
    return true;
}

// The component reads the rows written by statements.
void reopenReports()
{
    // A closed table needs nothing, as it reads the new rows when it is opened.
    Table& t = dm().qvreporttbl;
    if (t.isActive()) t.refresh();
}

} // namespace

ReportDefVars& reportdefvars() { return currentSession().kept<ReportDefVars>(); }

void h09filterreports()
{
    const QString mode = reportdefvars().replistmode;
    QString list;
    if (mode == QLatin1String("U"))
        list = QStringLiteral("(r2repno < 21)");
    else if (mode == QLatin1String("V"))
        list = QStringLiteral("((r2repno > 20) and (r2repno < 101)) or (r2repno = 10)");
    else if (mode == QLatin1String("P"))
        list = QStringLiteral("(r2repno > 100) and (r2repno < 1000)");
    else if (mode == QLatin1String("T"))
        list = QStringLiteral("(r2repno > 1000)");
    // The database holds every company's definitions: the list is always the company's own.
    const QString company = QStringLiteral("(r2comp = ") + quoted(ctx().c2comp) + QStringLiteral(")");
    Table& t = dm().qvreporttbl;
    // The list is put in parentheses because mode "V" contains an "or"; without them the company
    // condition would bind to its last part alone and let in other companies' reports 21 to 100.
    t.applyFilter(list.isEmpty() ? company : QStringLiteral("(") + list + QStringLiteral(")") + companyAnd("r2comp"));
}

// An empty list leaves anyrows at "N" and the previously loaded definition in place. With reportno
// at 0, the load below also resets singlecolumn.
void h03firstreport()
{
    Context& c = ctx();
    h09filterreports();
    c.reportno = 0;
    c.anyrows = kN;
    Table& t = dm().qvreporttbl.ensureOpen();
    t.first();
    if (t.isEmpty()) return;
    c.anyrows = kY;
    h04repnames();
}

void h04locatereport()
{
    Context& c = ctx();
    c.foundflag = kN;
    Table& t = dm().qvreporttbl.ensureOpen();
    // The definitions may have been written by statements since the component read its rows.
    t.refresh();
    // On a miss foundflag stays "N" and userreportdef() still holds the earlier definition, so
    // callers have to test the flag first.
    if (!t.locate(QStringLiteral("r2comp;r2repno"), {c.c2comp, c.exportno})) return;
    c.foundflag = kY;
    h04repnames();
}

// Unpacks the row the table stands on and does not move it; the caller must have positioned it.
// The row's number also becomes ctx().exportno.
void h04repnames()
{
    Context& c = ctx();
    Table& t = dm().qvreporttbl;
    UserReportDef& d = userreportdef();
    d.exportno = number(t, QStringLiteral("r2repno"));
    c.exportno = d.exportno;
    d.repname = text(t, QStringLiteral("r2name"));
    d.reptype = text(t, QStringLiteral("r2my"));
    d.includenames = text(t, QStringLiteral("r2rdnames"));
    for (int i = 1; i <= kReportColumns; ++i) {
        ReportColumnDef& col = d.column[std::size_t(i)];
        const QString n = QString::number(i);
        col.fieldtype = number(t, QStringLiteral("r2ftype") + n);
        col.code = number(t, QStringLiteral("r2code") + n);
        // Column 4 takes r2width4, column 12 gets 60 and column 14 gets 0.
        col.width = i <= kStoredWidths ? number(t, QStringLiteral("r2width") + n) : i <= kWideColumnsTo ? kWideWidth : 0;
        col.operanda = number(t, QStringLiteral("r2a") + n);
        col.operandb = number(t, QStringLiteral("r2b") + n);
        col.operandc = number(t, QStringLiteral("r2c") + n);
        col.signa = sign(t, QStringLiteral("r2asign") + n);
        col.signb = sign(t, QStringLiteral("r2bsign") + n);
    }
    if (c.reportno < 100) reportdefvars().singlecolumn = kN;
}

// The flag needs no count, since h163createlayouts has just seen to it that the company has
// definitions.
void h02anyreports()
{
    dm().qvreporttbl.ensureOpen();
    h163createlayouts();
    ctx().anyrows = kY;
}

void h163createlayouts()
{
    Database& db = dm().ibquorin;
    // One definition of whatever number is enough to skip the samples, so a sample deleted later
    // does not come back while others remain.
    if (companyDefinitions(db) > 0) return;
    RunTransaction run;
    for (const Sample& s : kSamples) insertSample(db, s.number, QString::fromLatin1(s.name), s.fields);
    run.commit();
    reopenReports();
}

// Stores the loaded definition under ctx().reportno, not its own exportno. Name, type and code of
// the first eight columns are written; widths, operands and signs are not. A number already in use
// is left unchanged.
void h181createreport()
{
    const UserReportDef& d = userreportdef();
    int fields[kSampleColumns][2];
    for (int i = 1; i <= kSampleColumns; ++i) {
        fields[i - 1][0] = d.column[std::size_t(i)].fieldtype;
        fields[i - 1][1] = d.column[std::size_t(i)].code;
    }
    RunTransaction run;
    insertSample(dm().ibquorin, ctx().reportno, d.repname, fields);
    run.commit();
    reopenReports();
}

} // namespace qv
