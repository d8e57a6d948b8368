/*
 * Writes one period's QVPAYE workings as a comma-separated file, one line per working. A single
 * constant table drives the work: it supplies the headings, the field list of the query and the
 * field each cell reads for the line's currency mark. preppayeexcel gathers the lines and their
 * marks in memory, lets payeFileKind accept or refuse the marks, and opens the output file only
 * after that, so a refused period touches no file. The caller must have put the base path in
 * vars().outfilepath; on success it is replaced by the path really written.
 */
#include "reports/statutory/payecalcfile.h"

#include "common/context.h"
#include "common/formatting.h"
#include "common/sharedvars.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "reports/statutory/payefigures.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportshared.h"

#include <QDate>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTime>
#include <vector>

namespace qv {

namespace {

// A cell by mark: a field ("" the fixed "000"), "+"-joined fields summed, "=" the both-currencies
// cell's field.
struct CalcColumn {
    const char* heading;
    // The sources for marks U, Z and A, in that order. A "=" in z or a is replaced by u just once,
    // so u itself must hold a field or a sum of fields.
    const char *u, *z, *a;
};

// The order here is the order of the columns in the file. Headings, query fields and cells are all
// taken from this table, so a row added or moved stays in step in the three places. Its 51 rows
// and the 5 fixed text columns make the 56 headings.
const CalcColumn kPayeCalcColumns[] = {
    {"USD PAYE", "P2NSTPAYE", "", "P2PAYE"},
    {"ZWG PAYE", "P2ZPAYE", "P2PAYE", ""},
    {"USD Salary", "P2NSTSAL", "", "P2SALARY"},
    {"ZWG Salary", "P2RTGSSAL", "", ""},
    {"Converted Salary", "P2SALARY", "P2SALARY", ""},
    {"Combined Salary", "P2NSTSAL+P2SALARY", "", ""},
    {"USD Reg Allow", "P2NSTALLOW", "", "P2REGALLOW"},
    {"ZWG Reg Allow", "P2RTGSALLOW", "", ""},
    {"Conv Reg Allow", "P2REGALLOW", "P2REGALLOW", ""},
    {"Comb Reg Allow", "P2NSTALLOW+P2REGALLOW", "", ""},
    {"USD Reg Gross Income", "P2REGUGROSS", "", "P2REGGROSS"},
    {"Conv Reg Gross Income", "P2REGZGROSS", "P2REGGROSS", ""},
    {"Comb Reg Gross Income", "P2REGGROSS", "", ""},
    {"USD Curr Pen", "P2UCPENCRED", "", "P2ZCONVPENCRED"},
    {"Conv Curr Pension", "P2ZCPENCRED", "P2ZCONVPENCRED", ""},
    {"Comb Curr Pension", "P2ZCONVPENCRED", "", ""},
    {"PayDays Left", "P2PDAYSLEFT", "=", "="},
    {"USD Extra Income", "P2EXTRAUGROSS", "", "P2EXTRAGROSS"},
    {"Conv Extra Income", "P2EXTRAZGROSS", "P2EXTRAGROSS", ""},
    {"Comb Extra Income", "P2EXTRAGROSS", "", ""},
    {"USD Bonus", "P2UTAXABLEBONUS", "", "P2TAXABLEBONUS"},
    {"Bonus ZWG", "P2ZTAXABLEBONUS", "P2TAXABLEBONUS", ""},
    {"Taxable Bonus", "P2TAXABLEBONUS", "", ""},
    {"USD YTD Gross Income", "P2YTDNINCOME", "", "P2YTDGROSS"},
    {"Conv YTD Gross Income", "P2YTDZINCOME", "P2YTDGROSS", ""},
    {"Comb YTD Gross Income", "P2YTDGROSS", "", ""},
    {"USD Irreg Income", "P2NSTIRREG", "", "P2IRREG"},
    {"Conv Irreg Income", "P2RTGSIRREG", "P2IRREG", ""},
    {"Comb Irreg Income", "P2IRREG", "", ""},
    {"USD YTD Pension", "P2UPENCRED", "", "P2NSTPENDEDN"},
    {"Conv YTD Pension", "P2ZPENCRED", "P2NSTPENDEDN", ""},
    {"Comb YTD Pension", "P2ZPENCRED", "", ""},
    {"USD Ann Taxable Income", "P2TOTUSD", "", "P2TAXABLE"},
    {"Conv Taxable Income", "P2TOTRTGS", "P2TAXABLE", ""},
    {"Comb Taxable Income", "P2TAXABLE", "", ""},
    {"Forecast Annual PAYE (Excl AIDS)", "P2PAYEBEFORE", "=", "="},
    {"Aids Levy", "P2NAIDS", "=", "="},
    {"Forecast Annual PAYE (Incl AIDS)", "P2EXPREGPAYE", "=", "="},
    {"YTD PAYE", "P2YTDPAYE", "=", "="},
    {"YTD Credits", "P2YCREDANDAIDS", "=", "="},
    {"YTD Med Credit", "P2YMEDAIDCREDIT", "=", "="},
    {"Rem Annual PAYE", "P2PAYELEFT", "=", "="},
    {"Pay Days Left", "P2PDAYSLEFT", "=", "="},
    {"Curr Paye Before Credits", "P2IPAYE", "=", "="},
    {"Curr Medical Credits", "P2MEDAIDCREDIT", "=", "="},
    {"Curr Other Credits", "P2CURRTAXCREDITS", "=", "="},
    {"Comb Current PAYE", "P2NETPAYE", "=", "="},
    {"Exp USD PAYE", "P2NEXPREGPAYE", "", "P2PAYE"},
    {"Exp ZWG PAYE", "P2ZIMPAYE", "P2PAYE", ""},
    {"USD Current PAYE", "P2NSTPAYE", "", "P2PAYE"},
    {"ZWG Current PAYE", "P2ZPAYE", "P2PAYE", ""},
};

QString cellOf(const CalcColumn& col, const QString& mark, const QSqlRecord& rec)
{
    QString source = QString::fromLatin1(mark == QLatin1String("U") ? col.u : mark == QLatin1String("Z") ? col.z : col.a);
    if (source == QLatin1String("="))
        source = QString::fromLatin1(col.u);
    // The text 000 tells a cell that does not apply from a computed zero, which goes through the
    // mask below and shows decimals.
    if (source.isEmpty())
        return QStringLiteral("000");
    // A source without "+" splits into one part, so single fields and sums share this loop. A null
    // field adds 0.
    long double sum = 0;
    for (const QString& f : source.split(QLatin1Char('+')))
        sum += rec.value(f.toLower()).toDouble();
    return formatFloat(sum, QStringLiteral("########0.00"));
}

// Each cell is put in quotes, numbers included, so a comma inside a name or a description does not
// start a new column.
QString payeCalcCsvLine(const QStringList& cells)
{
    QString line;
    for (int i = 0; i < cells.size(); ++i) {
        if (i)
            line += QLatin1Char(',');
        line += QLatin1Char('"') + cells[i] + QLatin1Char('"');
    }
    return line + QStringLiteral("\r\n");
}

using reportshared::modeOf;

} // namespace

const QStringList& payeCalcHeadings()
{
    // Built at the first call and kept. The five fixed headings stand in the same order as the
    // five text cells preppayeexcel puts at the front of each line; change both together.
    static const QStringList headings = [] {
        QStringList h{QStringLiteral("Pay Point"), QStringLiteral("Desc"), QStringLiteral("Number"), QStringLiteral("Name"), QStringLiteral("Tin No")};
        for (const CalcColumn& c : kPayeCalcColumns)
            h << QString::fromLatin1(c.heading);
        return h;
    }();
    return headings;
}

bool preppayeexcel(bool tinorder)
{
    const Context& c = ctx();
    SharedVars& v = vars();
    const QString periodMode = modeOf(c.fromperiod);
    // The period's workings, this company's only, with the employee's pay point and names.
    QString columns;
    // Collects each field of the table once, although several columns share one. The "w." in front
    // and the comma behind make the test match whole names, so w.p2paye is not taken as present
    // because w.p2payeleft is. The list ends in a comma and runs straight on into the fixed fields
    // of the query.
    for (const CalcColumn& col : kPayeCalcColumns)
        for (const char* f : {col.u, col.z, col.a})
            for (const QString& part : QString::fromLatin1(f).split(QLatin1Char('+'), Qt::SkipEmptyParts))
                if (part != QLatin1String("=") && !columns.contains(QStringLiteral("w.") + part.toLower() + QLatin1Char(',')))
                    columns += QStringLiteral("w.") + part.toLower() + QStringLiteral(", ");
    // The left joins keep a working whose employee or pay point has no record; its text cells are
    // then empty. With tinorder the employee number still follows the tax number, which settles
    // the order of equal or empty tax numbers.
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select ") + columns
                                         + QStringLiteral("w.p2zimorusd, w.p2number, m.m1ppt, p.p1desc, m.m1name, m.m1first, m.m1tinno "
                                                          "from qvpaye w left join qvmaster m on m.m1comp = w.p2comp and m.m1number = w.p2number "
                                                          "left join qvppt p on p.p1comp = m.m1comp and p.p1ppt = m.m1ppt "
                                                          "where w.p2comp = ? and w.p2taxyear = ? and w.p2period = ? order by m.m1ppt, ")
                                         + (tinorder ? QStringLiteral("m.m1tinno, w.p2number") : QStringLiteral("w.p2number")),
                                     {c.c2comp, c.viewyear, c.fromperiod});
    struct Line {
        QString mark;
        QStringList cells;
    };
    std::vector<Line> lines;
    std::vector<QString> marks;
    while (q.next()) {
        const QSqlRecord rec = q.record();
        const QString mark = rec.value(QStringLiteral("p2zimorusd")).toString().trimmed();
        // The stored mark is kept even when the period is taken as US$, because payeFileKind
        // checks the marks as stored.
        marks.push_back(mark);
        const QString first = rec.value(QStringLiteral("m1first")).toString().trimmed();
        const QString name = rec.value(QStringLiteral("m1name")).toString().trimmed();
        lines.push_back({mark,
                         {rec.value(QStringLiteral("m1ppt")).toString().trimmed(), rec.value(QStringLiteral("p1desc")).toString().trimmed(),
                          rec.value(QStringLiteral("p2number")).toString().trimmed(), (first.isEmpty() ? name : first + QLatin1Char(' ') + name),
                          rec.value(QStringLiteral("m1tinno")).toString().trimmed()}});
        // A US$-only period's workings are all taken as US$.
        const QString own = periodMode == QLatin1String("A") ? QStringLiteral("A") : mark;
        // A line with an unknown mark keeps just its five text cells. It never reaches the file,
        // since payeFileKind refuses the whole period for such a mark.
        if (own == QLatin1String("U") || own == QLatin1String("Z") || own == QLatin1String("A"))
            for (const CalcColumn& col : kPayeCalcColumns)
                lines.back().cells << cellOf(col, own, rec);
    }
    const PayeFileKind kind = payeFileKind(periodMode, marks);
    if (!kind.error.isEmpty()) {
        dialogs().message(kind.error);
        return false;
    }
    // The suffix before the extension of the output file.
    const QFileInfo info(v.outfilepath);
    // With the suffix " ZWG", out/paye.csv becomes out/paye ZWG.csv. completeBaseName cuts at the
    // last dot only, so paye.06.csv becomes paye.06 ZWG.csv.
    const QString path = info.path() + QLatin1Char('/') + info.completeBaseName() + kind.suffix + QLatin1Char('.') + info.suffix();
    // A title line of nine cells stands above the headings, so the headings are the second line of
    // the file. The company name fills in when no company heading is set.
    QString text = payeCalcCsvLine({QStringLiteral("Toskane"), c.versioncaption, c.compheading.isEmpty() ? c.c2name : c.compheading, c.c2paydate.trimmed(),
                            QStringLiteral("-----"), QStringLiteral("Period %1").arg(c.fromperiod), QStringLiteral("PAYE Calculation Figures"),
                            QStringLiteral("Updates %1").arg(c.yearupdates),
                            QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ')
                                + QTime::currentTime().toString(QStringLiteral("hh:mm"))});
    text += payeCalcCsvLine(payeCalcHeadings());
    for (const Line& l : lines)
        text += payeCalcCsvLine(l.cells);
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failed write
    // leaves an earlier file of that name as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toLatin1()) < 0 || !file.commit()) {
        dialogs().message(QStringLiteral("Cannot Create File ") + path);
        return false;
    }
    // Set only after the commit. A caller that runs this again must first set the base path anew,
    // or the suffix would be added a second time.
    v.outfilepath = path;
    repvars().lastoutput = QStringLiteral("E");
    return true;
}

} // namespace qv
