#include "reports/period/stddednsperiod.h"

#include "reports/common/commonqueries.h"
#include "reports/common/commonrun.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/session.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/fbrows.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportrequest.h"
#include "reports/engine/reportshared.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace qv {

namespace {

using flagtext::Y;
using reportshared::cents;

QString localField(int k) { return QStringLiteral("c%1").arg(k); }
QString usdField(int k) { return QStringLiteral("u%1").arg(k); }

// Text bytes without the blanks a CHAR pads them with.
QByteArrayView unpadded(QByteArrayView b)
{
    while (!b.isEmpty() && b.back() == ' ')
        b.chop(1);
    return b;
}
// A text column of a read without the blanks a CHAR pads it with: a key as the engine compares it
// (trailing blanks do not count).
QString keyOf(const FbRows& rows, int col) { return QString::fromUtf8(unpadded(rows.bytes(col))); }
// The order of two keys of a binary collation as the engine gives it: byte by byte (UTF-8 bytes
// in the order of their characters), the shorter one taken as padded with blanks.
int padOrder(QByteArrayView a, QByteArrayView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    if (const int d = n ? std::memcmp(a.data(), b.data(), size_t(n)) : 0)
        return d;
    const QByteArrayView rest = a.size() > n ? a.sliced(n) : b.sliced(n);
    for (const char ch : rest)
        if (ch != ' ') {
            const int d = static_cast<unsigned char>(ch) < static_cast<unsigned char>(' ') ? -1 : 1;
            return a.size() > n ? d : -d;
        }
    return 0;
}
// A text column of a read as the report shows it: without leading or trailing white space.
QString textOf(const FbRows& rows, int col) { return keyOf(rows, col).trimmed(); }

// The columns with a US$ amount beside them.
std::vector<int> stdPeriodUsdColumns(bool employee)
{
    std::vector<int> out;
    const auto& cols = stdDednColumns(employee);
    for (size_t k = 0; k < cols.size(); ++k)
        if (!cols[k].usd.isEmpty())
            out.push_back(int(k) + 1);
    return out;
}

QStringList stdPeriodRowFields(bool employee)
{
    QStringList f{QStringLiteral("ppt"),   QStringLiteral("pptdesc"), QStringLiteral("number"), QStringLiteral("name"),
                  QStringLiteral("first"), QStringLiteral("grade"),   QStringLiteral("idno")};
    const int n = int(stdDednColumns(employee).size());
    for (int k = 1; k <= n; ++k)
        f << localField(k);
    f << QStringLiteral("total");
    for (int k = 1; k <= n; ++k)
        f << usdField(k);
    f << QStringLiteral("utotal");
    return f;
}

LayoutColumns printedColumns(bool employee, bool both)
{
    const double w = both ? 44 : 56;
    LayoutColumns out{{QStringLiteral("number"), QStringLiteral("Emp"), QStringLiteral("Number"), QStringLiteral("number"), {}, false, 36},
                      {QStringLiteral("name"), {}, QStringLiteral("Name"), QStringLiteral("name"), {}, false, both ? 70.0 : 90.0},
                      {QStringLiteral("first"), {}, QStringLiteral("First Name"), QStringLiteral("first"), {}, false, both ? 50.0 : 70.0}};
    const auto& cols = stdDednColumns(employee);
    const QString local = both ? QStringLiteral("ZWG") : QString();
    for (size_t k = 0; k < cols.size(); ++k)
        out.push_back({cols[k].name, local, cols[k].caption, localField(int(k) + 1), kColumnMoney, true, w});
    out.push_back({QStringLiteral("total"), local, QStringLiteral("Total"), QStringLiteral("total"), kColumnMoney, true, w});
    if (both) {
        for (int k : stdPeriodUsdColumns(employee))
            out.push_back({QStringLiteral("usd") + cols[size_t(k - 1)].name, QStringLiteral("US$"), cols[size_t(k - 1)].caption, usdField(k),
                           kColumnMoney, true, w});
        out.push_back({QStringLiteral("usdtotal"), QStringLiteral("US$"), QStringLiteral("Total"), QStringLiteral("utotal"), kColumnMoney, true, w});
    }
    return out;
}

LayoutColumns sheetColumns(bool employee)
{
    LayoutColumns out;
    const char* const texts[][3] = {{"ppt", "Pay Point", "ppt"}, {"desc", "Desc", "pptdesc"}, {"number", "Number", "number"},
                                    {"name", "Name", "name"},    {"grade", "Grade", "grade"},  {"idno", "ID No", "idno"}};
    for (const auto& t : texts)
        out.push_back({QString::fromLatin1(t[0]), {}, QString::fromLatin1(t[1]), QString::fromLatin1(t[2]), {}, false, 60});
    const auto& cols = stdDednColumns(employee);
    for (size_t k = 0; k < cols.size(); ++k)
        out.push_back({cols[k].name, {}, cols[k].caption, localField(int(k) + 1), kColumnMoney, true});
    out.push_back({QStringLiteral("total"), {}, QStringLiteral("Total"), QStringLiteral("total"), kColumnMoney, true});
    return out;
}

// "coalesce(a, 0) + coalesce(b, 0)" of the fields, or "0".
QString addedFields(const QStringList& fields)
{
    QStringList parts;
    for (const QString& f : fields)
        parts << QStringLiteral("coalesce(") + f + QStringLiteral(", 0)");
    return parts.isEmpty() ? QStringLiteral("0") : parts.join(QStringLiteral(" + "));
}

} // namespace

const std::vector<StdDednColumn>& stdDednColumns(bool employee)
{
    // The US$ twins: the history's US$ pension, NSSA, medical aid (employee and dependants), NEC
    // and union (both unions); funeral and the second pension have none.
    static const std::vector<StdDednColumn> employeeCols{
        {QStringLiteral("pension"), QStringLiteral("Pension"), {QStringLiteral("t1pensione")}, {QStringLiteral("t1penue")}},
        {QStringLiteral("nssa"), QStringLiteral("NSSA"), {QStringLiteral("t1nssae")}, {QStringLiteral("t1usdnssae")}},
        {QStringLiteral("medaid"), QStringLiteral("Med Aid"), {QStringLiteral("t1medaidtot")},
         {QStringLiteral("t1nstmedaide"), QStringLiteral("t1umedaiddep")}},
        {QStringLiteral("nec"), QStringLiteral("NEC"), {QStringLiteral("t1nece")}, {QStringLiteral("t1usdnece")}},
        {QStringLiteral("union"), QStringLiteral("Union"), {QStringLiteral("t1union"), QStringLiteral("t1zunionb")},
         {QStringLiteral("t1uunionb"), QStringLiteral("t1usdunion")}},
        {QStringLiteral("funeral"), QStringLiteral("Funeral"), {QStringLiteral("t1fune")}, {}},
        {QStringLiteral("pension2"), QStringLiteral("2nd Pension"), {QStringLiteral("t1pension2e")}, {}},
    };
    static const std::vector<StdDednColumn> companyCols{
        {QStringLiteral("pension"), QStringLiteral("Pension"), {QStringLiteral("t1pensionc")}, {QStringLiteral("t1penuc")}},
        {QStringLiteral("nssa"), QStringLiteral("NSSA"), {QStringLiteral("t1nssac")}, {QStringLiteral("t1usdnssac")}},
        {QStringLiteral("medaid"), QStringLiteral("Med Aid"), {QStringLiteral("t1medaidc")}, {QStringLiteral("t1nstmedaidc")}},
        {QStringLiteral("nec"), QStringLiteral("NEC"), {QStringLiteral("t1necc")}, {QStringLiteral("t1usdnecc")}},
        {QStringLiteral("funeral"), QStringLiteral("Funeral"), {QStringLiteral("t1func")}, {}},
        {QStringLiteral("pension2"), QStringLiteral("2nd Pension"), {QStringLiteral("t1pension2c")}, {}},
    };
    return employee ? employeeCols : companyCols;
}

QStringList stdDednCurrentFields(const QString& tranField)
{
    if (tranField == QLatin1String("t1medaidtot"))
        return {QStringLiteral("m3medaide"), QStringLiteral("m3medaiddep")};
    return {QStringLiteral("m3") + tranField.mid(2)};
}

QString stdDednTitle(const QString& callmode, bool employee)
{
    if (callmode != QLatin1String("P"))
        return QStringLiteral("Current Std Deductions Report");
    return employee ? QStringLiteral("YTD Std Deductions Report") : QStringLiteral("YTD Company Dedns Report");
}

QString stdDednObject(bool employee, bool combined, bool sheet)
{
    if (sheet)
        return employee ? QStringLiteral("QuickRep2") : QStringLiteral("QuickRep6");
    if (employee)
        return combined ? QStringLiteral("QuickRep1") : QStringLiteral("QuickRep5");
    return combined ? QStringLiteral("QuickRep3") : QStringLiteral("QuickRep4");
}

Tqvqdydedns::Tqvqdydedns() : LayoutForm(QStringLiteral("Tqvqdydedns"))
{
    QuickRep1 = columnPrintedLayout(QStringLiteral("QuickRep1"), QStringLiteral("Std Dedns by Period"), printedColumns(true, true));
    QuickRep5 = columnPrintedLayout(QStringLiteral("QuickRep5"), QStringLiteral("Std Dedns by Period"), printedColumns(true, false));
    QuickRep3 = columnPrintedLayout(QStringLiteral("QuickRep3"), QStringLiteral("Std Dedns by Period"), printedColumns(false, true));
    QuickRep4 = columnPrintedLayout(QStringLiteral("QuickRep4"), QStringLiteral("Std Dedns by Period"), printedColumns(false, false));
    QuickRep2 = columnSheetLayout(QStringLiteral("QuickRep2"), QStringLiteral("Std Dedns by Period"), sheetColumns(true));
    QuickRep6 = columnSheetLayout(QStringLiteral("QuickRep6"), QStringLiteral("Std Company Dedns by Period"), sheetColumns(false));
}

rep::LayoutPtr Tqvqdydedns::object(const QString& name) const
{
    for (const rep::LayoutPtr& l : {QuickRep1, QuickRep2, QuickRep3, QuickRep4, QuickRep5, QuickRep6})
        if (l && l->name == name)
            return l;
    return {};
}

QStringList stdDednRangeSums(bool employee)
{
    // The local amounts in ZWG where 2024 periods of the range were paid in ZWL.
    // A column of one field is summed as it is: the engine leaves out a null, which is what adding
    // its 0 would do (a sum of nulls alone reads as 0); a column of no field is 0, not a sum of
    // zeros. The engine then works out no coalesce per history row.
    const std::vector<int> zwl = zwlPeriods2024(ctx().fromperiod, ctx().toperiod);
    QStringList exprs;
    for (const bool usd : {false, true})
        for (const StdDednColumn& col : stdDednColumns(employee)) {
            if (usd || zwl.empty()) {
                const QStringList& fields = usd ? col.usd : col.local;
                exprs << (fields.isEmpty()       ? QStringLiteral("0")
                          : fields.size() == 1 ? QStringLiteral("sum(") + fields.front() + QLatin1Char(')')
                                               : QStringLiteral("sum(") + addedFields(fields) + QLatin1Char(')'));
                continue;
            }
            QStringList terms;
            for (const QString& f : col.local)
                terms << zwgTerm(f, zwl);
            exprs << QStringLiteral("sum(") + (terms.isEmpty() ? QStringLiteral("0") : terms.join(QStringLiteral(" + "))) + QLatin1Char(')');
        }
    return exprs;
}

void Tqvqdydedns::open(bool employee, bool current)
{
    const Context& c = ctx();
    Database& db = dm().ibquorin;
    const auto& cols = stdDednColumns(employee);
    const int n = int(cols.size());
    // Every amount of every employee of the company in one statement: the month-to-date record,
    // or the history of the range summed per employee. Over a range the run's walk has read these
    // sums already, with the amounts it selects by, in its own grouped statement of the same rows:
    // they are read where the walk keeps them.
    QHash<QString, std::vector<double>> read;
    const QHash<QString, std::vector<double>>* amounts = &read;
    const CommonRun& run = commonrun();
    if (!current && run.rangesumskind == (employee ? QLatin1String("E") : QLatin1String("C")) && run.rangesumsof == rangeSumsKey()) {
        amounts = &run.rangesums;
    } else {
        QStringList exprs;
        if (current) {
            for (const bool usd : {false, true})
                for (const StdDednColumn& col : cols) {
                    QStringList fields;
                    for (const QString& f : usd ? col.usd : col.local)
                        fields << stdDednCurrentFields(f);
                    exprs << addedFields(fields);
                }
        } else {
            exprs = stdDednRangeSums(employee);
        }
        QSqlQuery q = current ? db.exec(QStringLiteral("select m3number, ") + exprs.join(QStringLiteral(", "))
                                            + QStringLiteral(" from qvmtd where m3comp = ?"),
                                        {c.c2comp})
                              : db.exec(QStringLiteral("select t1number, ") + exprs.join(QStringLiteral(", "))
                                            + QStringLiteral(" from qvtran where t1comp = ? and t1year = ? and t1period >= ? and t1period <= ? "
                                                             "group by t1number"),
                                        {c.c2comp, c.viewyear, c.fromperiod, c.toperiod});
        FbRows rows(q);
        while (rows.next()) {
            std::vector<double> v(size_t(2 * n));
            for (int i = 0; i < 2 * n; ++i)
                v[size_t(i)] = rows.toDouble(i + 1);
            read.insert(keyOf(rows, 0), std::move(v));
        }
        if (rows.failed())
            throw DbError(rows.errorText());
        q.finish();
    }
    // The rows the run marked, this company's only, pay point then employee, with the pay point's
    // description and the master's grade and ID number. Where the keys compare as the engine
    // compares them (binary collations: equal but for trailing blanks), the pay points and masters
    // are read on their own and matched here, which costs the engine less than joining them to
    // every row; otherwise the engine joins them. The texts are taken from the driver's buffers.
    auto rows = std::make_unique<rep::MemoryRows>(stdPeriodRowFields(employee));
    // An employee's amounts are found by his number as the engine compares it (trailing blanks
    // aside): "9" and " 9" are two employees.
    auto append = [&](const QString& number, const QString (&texts)[7]) {
        const auto it = amounts->constFind(number);
        const std::vector<double>* v = it == amounts->cend() ? nullptr : &it.value();
        // An amount as the layout shows it: to the cent (none read: 0).
        auto amount = [v](int i) { return v && i < int(v->size()) ? cents((*v)[size_t(i)]) : 0.0; };
        QVariantList row;
        row.reserve(7 + 2 * (n + 1));
        for (const QString& t : texts)
            row << t;
        long double total = 0, utotal = 0;
        for (int k = 0; k < n; ++k) {
            const double a = amount(k);
            row << a;
            total += a;
        }
        row << cents(total);
        for (int k = 0; k < n; ++k) {
            const double a = amount(n + k);
            row << a;
            utotal += a;
        }
        row << cents(utotal);
        rows->append(std::move(row));
    };
    const auto exact = [&db](const char* table, const char* column) { return db.exactTextColumn(QLatin1String(table), QLatin1String(column)); };
    if (exact("QVPMASTER", "P5PPT") && exact("QVPMASTER", "P5NUMBER") && exact("QVPPT", "P1PPT") && exact("QVMASTER", "M1NUMBER")) {
        QHash<QString, QString> descs;
        {
            QSqlQuery q = db.exec(QStringLiteral("select p1ppt, p1desc from qvppt where p1comp = ?"), {c.c2comp});
            FbRows r(q);
            while (r.next())
                descs.insert(keyOf(r, 0), textOf(r, 1));
            if (r.failed())
                throw DbError(r.errorText());
        }
        QHash<QString, std::array<QString, 2>> masters;
        {
            QSqlQuery q = db.exec(QStringLiteral("select m1number, m1grade, m1idno from qvmaster where m1comp = ?"), {c.c2comp});
            FbRows r(q);
            while (r.next())
                masters.insert(keyOf(r, 0), {textOf(r, 1), textOf(r, 2)});
            if (r.failed())
                throw DbError(r.errorText());
        }
        // The marked rows are put in pay point and number order here, as the engine orders such
        // keys (see padOrder), rather than sorted by the engine with their names.
        struct Marked {
            QByteArray ppt, number;   // as the engine gave them, without trailing blanks
            QString name, first;
        };
        std::vector<Marked> marked;
        marked.reserve(size_t(masters.size()));
        {
            QSqlQuery q = db.exec(QStringLiteral("select p5ppt, p5number, p5name, p5firstname from qvpmaster where p5comp = ? and p5fmedaid = ?"),
                                  {c.c2comp, Y});
            FbRows m(q);
            while (m.next())
                marked.push_back({unpadded(m.bytes(0)).toByteArray(), unpadded(m.bytes(1)).toByteArray(), textOf(m, 2), textOf(m, 3)});
            if (m.failed())
                throw DbError(m.errorText());
        }
        std::sort(marked.begin(), marked.end(), [](const Marked& a, const Marked& b) {
            const int p = padOrder(a.ppt, b.ppt);
            return p != 0 ? p < 0 : padOrder(a.number, b.number) < 0;
        });
        // The rows come by pay point: its description is looked up once for its rows.
        QByteArray pptKey;
        QString ppt, desc;
        bool anyPpt = false;
        for (const Marked& r : marked) {
            if (!anyPpt || r.ppt != pptKey) {
                anyPpt = true;
                pptKey = r.ppt;
                const QString key = QString::fromUtf8(r.ppt);
                desc = descs.value(key);
                ppt = key.trimmed();
            }
            const QString number = QString::fromUtf8(r.number);
            const auto master = masters.constFind(number);
            const QString texts[7] = {ppt,
                                      desc,
                                      number.trimmed(),
                                      r.name,
                                      r.first,
                                      master == masters.cend() ? QString() : (*master)[0],
                                      master == masters.cend() ? QString() : (*master)[1]};
            append(number, texts);
        }
    } else {
        QSqlQuery q = db.exec(QStringLiteral("select p.p5ppt, t.p1desc, p.p5number, p.p5name, p.p5firstname, e.m1grade, e.m1idno "
                                             "from qvpmaster p left join qvppt t on t.p1comp = p.p5comp and t.p1ppt = p.p5ppt "
                                             "left join qvmaster e on e.m1comp = p.p5comp and e.m1number = p.p5number "
                                             "where p.p5comp = ? and p.p5fmedaid = ? order by p.p5ppt, p.p5number"),
                              {c.c2comp, Y});
        FbRows m(q);
        while (m.next()) {
            QString texts[7];
            for (int i = 0; i < 7; ++i)
                texts[i] = textOf(m, i);
            append(keyOf(m, 2), texts);
        }
        if (m.failed())
            throw DbError(m.errorText());
    }
    cursors_.clear();
    cursors_.push_back(std::move(rows));
    for (const rep::LayoutPtr& l : {QuickRep1, QuickRep2, QuickRep3, QuickRep4, QuickRep5, QuickRep6})
        l->rows = cursors_.back().get();
}

int Tqvqdydedns::rowCount() const
{
    return cursors_.empty() ? 0 : static_cast<const rep::MemoryRows*>(cursors_.back().get())->count();
}

StdDednForms& stddednforms() { return currentSession().kept<StdDednForms>(); }

bool prepstddedns()
{
    Context& c = ctx();
    ReportVars& r = repvars();
    StdDednForms& forms = stddednforms();
    Tqvqdydedns* form = forms.qvqdydedns.get();
    if (!form)
        return false;
    const bool employee = request().menuoption == Y;
    const bool current = c.callmode != QLatin1String("P");
    const QString title = stdDednTitle(c.callmode, employee);
    for (const rep::LayoutPtr& l : {form->QuickRep1, form->QuickRep3, form->QuickRep4, form->QuickRep5})
        l->element(QStringLiteral("qrlhead")).caption = title;
    prepcurrentcurrency();
    r.headingmode = QStringLiteral("N");
    // A read that fails, or is cut short, is no report: the failure is shown and nothing is put out.
    try {
        form->open(employee, current);
    } catch (const DbError& e) {
        forms.qvqdydedns.reset();
        dialogs().error(failureCause(e));
        return false;
    }
    const bool sheet = c.printmode == QLatin1String("E");
    const rep::LayoutPtr object = form->object(stdDednObject(employee, r.combinedcurr == Y, sheet));
    if (sheet)
        form->selectSpreadsheet(object);
    else
        form->selectPrinted(object, QStringLiteral("dtbppt"));
    const bool out = n114pdatehds();
    forms.qvqdydedns.reset();
    return out;
}

bool printstddedns()
{
    stddednforms().qvqdydedns = std::make_unique<Tqvqdydedns>();
    return prepstddedns();
}

bool excelstddedns()
{
    // The spreadsheet is put out here, by the opener, from the same form and rows.
    stddednforms().qvqdydedns = std::make_unique<Tqvqdydedns>();
    return prepstddedns();
}

// ---- the Common Reports run's rules of these reports ----------------------------------------------

namespace {
using reportshared::amt;
using reportshared::select;
} // namespace

// The amounts by which report 3 selects an employee: his deductions, or the company's
// contributions.
const std::vector<Amt>& stdDednSelectAmounts(bool employee)
{
    static const std::vector<Amt> mine{Amt::pensione, Amt::nssae,   Amt::penue,     Amt::usdnssae, Amt::usdnece,
                                       Amt::usdunion, Amt::uunionb, Amt::zunionb,   Amt::nece,     Amt::necc,
                                       Amt::savings,  Amt::medaidtot, Amt::union_,  Amt::roundbf};
    static const std::vector<Amt> company{Amt::pensionc, Amt::nssac, Amt::necc, Amt::penuc, Amt::usdnssac, Amt::usdnecc, Amt::medaidc};
    return employee ? mine : company;
}

// Report 3 selects an employee by his deductions (or the company's contributions) and adds nothing.
void stddednselectrule()
{
    for (Amt a : stdDednSelectAmounts(request().menuoption == Y))
        if (amt(a) != 0) {
            select();
            return;
        }
}

// Report 3 selects by its deductions (the employee's or the company's) and adds nothing; the
// medical aid total of a month-to-date record is made of the employee's and dependants' parts.
std::vector<Amt> stdDednAmounts()
{
    const bool employee = request().menuoption == Y;
    std::vector<Amt> v = stdDednSelectAmounts(employee);
    if (employee) {
        v.push_back(Amt::medaide);
        v.push_back(Amt::medaiddep);
    }
    return v;
}

} // namespace qv
