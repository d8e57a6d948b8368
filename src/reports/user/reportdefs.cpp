/*
 * Finds, lists, loads and seeds the current company's rows of QVREPORT. A row reaches the program
 * in one way: the component's current row is copied by h04repnames into the one definition in
 * hand, which h05reportfields then prepares with headings and counts. New rows go the other way by
 * SQL statements, past the component, which must then be refreshed to show them. Callers and
 * methods pass numbers and results through the context: exportno and reportno go in, foundflag and
 * anyrows come out.
 */
#include "reports/user/reportdefs.h"
#include "reports/engine/reportshared.h"
#include "reports/user/userfields.h"

#include "codes/codetables.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/runtransaction.h"
#include "common/session.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"

namespace qv {

namespace {

using flagtext::kY;
using flagtext::kN;

// A fixed-width text without the blanks it is padded with.
QString defText(Table& t, const QString& field)
{
    // Cuts trailing blanks only; leading ones belong to the text and stay.
    QString s = t.field(field).asString();
    while (s.endsWith(QLatin1Char(' '))) s.chop(1);
    return s;
}

int number(Table& t, const QString& field) { return t.field(field).asInteger(); }

// A blank sign reads as "+", so a calculated column with no stored sign adds its operand.
QString sign(Table& t, const QString& field)
{
    const QString s = defText(t, field).trimmed();
    return s.isEmpty() ? QStringLiteral("+") : s;
}

// Each column's width as stored; columns 11 to 13 print 60 wide, 14 and 15 not at all.
using reportshared::kStoredWidths;
constexpr int kWideColumnsTo = 13;
constexpr int kWideWidth = 60;
constexpr int kSampleColumns = 8;

// fields[0] is column 1. A pair {0, 0} is stored as a blank column, as for columns 7 and 8 of
// number 12.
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

// Counts in the database, not through the component, so neither the list filter nor rows read
// earlier can hide a definition.
int companyDefinitions(Database& db)
{
    return db.scalar(QStringLiteral("select count(*) from QVREPORT where R2COMP = ?"), {ctx().c2comp}).toInt();
}

// Inserts the company's definition `number` with type "M" and columns 1 to 8 unless it has one;
// true when written. Inside the caller's transaction.
bool insertSample(Database& db, int number, const QString& name, const int (&fields)[kSampleColumns][2])
{
    // The key serves twice: for the check below, and as the start of the inserted values. Its
    // order must therefore match the first two entries of names.
    const QVariantList key{ctx().c2comp, number};
    if (db.scalar(QStringLiteral("select count(*) from QVREPORT where R2COMP = ? and R2REPNO = ?"), key).toInt() > 0) return false;
    QStringList names{QStringLiteral("R2COMP"), QStringLiteral("R2REPNO"), QStringLiteral("R2NAME"), QStringLiteral("R2MY")};
    QVariantList values = key;
    // The name is cut to 30 characters before it is stored.
    values << name.left(30) << QStringLiteral("M");
    for (int i = 1; i <= kSampleColumns; ++i) {
        names << QStringLiteral("R2FTYPE%1").arg(i) << QStringLiteral("R2CODE%1").arg(i);
        values << fields[i - 1][0] << fields[i - 1][1];
    }
    // One placeholder per name: 2 key fields, name, type and 8 pairs make 20, so "?" is followed
    // by 19 times ", ?". A field added to names needs its value at the same position in values.
    db.exec(QStringLiteral("insert into QVREPORT (") + names.join(QStringLiteral(", ")) + QStringLiteral(") values (?") +
                QStringLiteral(", ?").repeated(names.size() - 1) + QStringLiteral(")"),
            values);
    return true;
}

// The component reads the rows written by statements.
void reopenReports()
{
    // A component that is not open is left closed.
    Table& t = dm().qvreporttbl;
    if (t.isActive()) t.refresh();
}

} // namespace

ReportDefVars& reportdefvars() { return currentSession().kept<ReportDefVars>(); }

// An unlisted mode leaves list empty, and the company condition then stands alone. Otherwise the
// list is put in parentheses before that condition is joined to it: mode "V" contains an "or", and
// without them the company would bind to one side of it only and let in other companies' rows.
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
    t.applyFilter(list.isEmpty() ? company : QStringLiteral("(") + list + QStringLiteral(")") + companyAnd("r2comp"));
}

// With an empty list the definition in hand stays as it was, so callers must look at anyrows
// before using it. Because reportno is set to 0 first, loading a row here also resets singlecolumn
// to "N".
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

// A held predefined definition has no row to read, so its number is answered from memory without
// touching the component. Asking for a different number gives up the hold before the search, even
// when that search fails; the held number must then be prepared again. The test for 0 keeps an
// exportno of 0 from matching "none held".
void h04locatereport()
{
    Context& c = ctx();
    ReportDefVars& v = reportdefvars();
    if (v.predefheld != 0 && v.predefheld == c.exportno) {
        c.foundflag = kY;
        return;
    }
    v.predefheld = 0;
    c.foundflag = kN;
    Table& t = dm().qvreporttbl.ensureOpen();
    // The definitions may have been written by statements since the component read its rows.
    t.refresh();
    if (!t.locate(QStringLiteral("r2comp;r2repno"), {c.c2comp, c.exportno})) return;
    c.foundflag = kY;
    h04repnames();
}

// Needs an open component standing on a row. Headings are not part of the row and are left alone
// here; h05reportfields clears them for a run.
void h04repnames()
{
    Context& c = ctx();
    Table& t = dm().qvreporttbl;
    UserReportDef& d = userreportdef();
    d.exportno = number(t, QStringLiteral("r2repno"));
    c.exportno = d.exportno;
    d.repname = defText(t, QStringLiteral("r2name"));
    d.reptype = defText(t, QStringLiteral("r2my"));
    d.includenames = defText(t, QStringLiteral("r2rdnames"));
    for (int i = 1; i <= kReportColumns; ++i) {
        ReportColumnDef& col = d.column[std::size_t(i)];
        const QString n = QString::number(i);
        col.fieldtype = number(t, QStringLiteral("r2ftype") + n);
        col.code = number(t, QStringLiteral("r2code") + n);
        // Only the stored widths have a field to read, so the test must come before the field name
        // is used: column 12 gets 60 and column 15 gets 0 without any read.
        col.width = i <= kStoredWidths ? number(t, QStringLiteral("r2width") + n) : i <= kWideColumnsTo ? kWideWidth : 0;
        col.operanda = number(t, QStringLiteral("r2a") + n);
        col.operandb = number(t, QStringLiteral("r2b") + n);
        col.operandc = number(t, QStringLiteral("r2c") + n);
        col.signa = sign(t, QStringLiteral("r2asign") + n);
        col.signb = sign(t, QStringLiteral("r2bsign") + n);
    }
    // Tests reportno, the number the operator is working with, not the exportno just loaded.
    if (c.reportno < 100) reportdefvars().singlecolumn = kN;
}

// The caller sets exportno beforehand. The counts are replaced as a whole, so nothing of an
// earlier run is added to. The change to includenames affects the definition in hand, not the
// stored row.
void h05reportfields()
{
    Context& c = ctx();
    ReportDefVars& v = reportdefvars();
    v.counts = ReportFieldCounts{};
    h04locatereport();
    UserReportDef& d = userreportdef();
    if (c.exportno > 8)
        d.includenames = kN;
    else if (d.includenames != kN)
        d.includenames = kY;
    // For these three types only column 1 is prepared, yet the headings of all 15 are cleared
    // below, so none remains from an earlier definition.
    const bool single = d.reptype == QLatin1String("S") || d.reptype == QLatin1String("T") || d.reptype == QLatin1String("A");
    const int columns = single ? 1 : kReportColumns;
    for (int n = 1; n <= kReportColumns; ++n) {
        d.column[std::size_t(n)].headline1.clear();
        d.column[std::size_t(n)].headline2.clear();
    }
    for (int n = 1; n <= columns; ++n)
        if (d.column[std::size_t(n)].fieldtype > 0) h07whattype(n);
}

namespace {

// The description of an allowance or deduction code of the company.
QString codeDescription(bool deduction, int code)
{
    // Codes are numbered per company, so both the company and the code are needed to find the
    // description.
    const QString sql = deduction ? QStringLiteral("select d1desc from qvdedn where d1comp = ? and d1dedn = ?")
                                  : QStringLiteral("select a1desc from qvallow where a1comp = ? and a1allow = ?");
    QString s = dm().ibquorin.scalar(sql, {ctx().c2comp, code}).toString();
    while (s.endsWith(QLatin1Char(' '))) s.chop(1);
    return s;
}

} // namespace

// The heading is set whether or not there is data; only the count depends on that. For a deduction
// column with rows on file, code 40 counts under deductions, while code 90 counts under
// paydeductions when p7flag87 is "Y" and under nothing when it is not.
void h07whattype(int n)
{
    const Context& c = ctx();
    ReportFieldCounts& k = reportdefvars().counts;
    UserReportDef& d = userreportdef();
    ReportColumnDef& col = d.column[std::size_t(n)];
    const UserFieldCatalogue& cat = userfields();
    const bool generated = c.p7flag87.trimmed() == kY;
    switch (col.fieldtype) {
    case 1:
        col.headline1 = codeDescription(false, col.code);
        if (h08anyallowdedn(false)) ++k.allowances;
        else ++k.nothing;
        break;
    case 2:
        col.headline1 = codeDescription(true, col.code);
        if (!h08anyallowdedn(true)) ++k.nothing;
        else if (col.code < 86) ++k.deductions;
        else if (generated) ++k.paydeductions;
        else ++k.nothing;
        break;
    // Company columns are counted without looking for data, and split at the same border: 85 is
    // low, 86 is high.
    case 3:
        col.headline1 = codeDescription(true, col.code);
        if (col.code < 86) ++k.companyLow;
        else ++k.companyHigh;
        break;
    case 4:
        // The range check guards the catalogue index. A code outside it leaves the heading empty,
        // but the column is still counted.
        if (col.code >= 1 && col.code <= kMasterFields) col.headline1 = cat.master[std::size_t(col.code)].name;
        ++k.master;
        break;
    case 6:
        if (col.code >= 1 && col.code <= kDateFields) col.headline1 = cat.dates[std::size_t(col.code)].heading;
        ++k.dates;
        break;
    case 7:
        col.headline1 = c.timecaption;
        ++k.timeworked;
        break;
    case 9:
        if (col.code >= 1 && col.code <= kPayTotalFields) {
            col.headline1 = cat.totals[std::size_t(col.code)].lower;
            col.headline2 = cat.totals[std::size_t(col.code)].upper;
        }
        // Only type "M" depends on the generated flag; for other types the totals are counted
        // regardless.
        if (generated || d.reptype != QLatin1String("M")) ++k.totals;
        else ++k.nothing;
        break;
    default:   // blank, uniforms, calculation: no heading here
        break;
    }
}

// Looks for one row of the company, not for the column's own code: a code nobody uses still counts
// as having data when another code has a row. The statement selects a constant from the first row
// found, so a valid value means that there is one.
bool h08anyallowdedn(bool deduction)
{
    const QString& type = userreportdef().reptype;
    const bool ytd = type == QLatin1String("Y") || type == QLatin1String("P");
    const char* sql = deduction ? (ytd ? "select first 1 1 from qvytddedn where y2comp = ?" : "select first 1 1 from qvless where l1comp = ?")
                                : (ytd ? "select first 1 1 from qvytdallow where y1comp = ?" : "select first 1 1 from qvearn where e2comp = ?");
    return dm().ibquorin.scalar(QString::fromLatin1(sql), {ctx().c2comp}).isValid();
}

// The count is taken again after the samples, since an operator with enquiry access may still have
// none and must get "N".
void h02anyreports()
{
    dm().qvreporttbl.ensureOpen();
    h163createlayouts();
    ctx().anyrows = companyDefinitions(dm().ibquorin) > 0 ? kY : kN;
}

// The reopening follows the commit, so the component reads rows already stored.
void h163createlayouts()
{
    Database& db = dm().ibquorin;
    if (companyDefinitions(db) > 0) return;
    // An operator with enquiry access sees what is stored: the samples wait for one who may write.
    if (ctx().accesslevel == QLatin1String("E")) return;
    RunTransaction run;
    for (const Sample& s : kSamples) insertSample(db, s.number, QString::fromLatin1(s.name), s.fields);
    run.commit();
    reopenReports();
}

// Takes its number from reportno, not from the exportno of the definition in hand. Widths,
// operands, signs and columns 9 to 15 are not written. An existing definition of that number stays
// unchanged, and the caller is not told.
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
