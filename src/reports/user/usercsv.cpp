// The user report runner's comma-separated outputs.
#include "reports/user/usercsv.h"

#include "common/context.h"
#include "db/qvdtmscr.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/sheetlayout.h"

#include <QDate>
#include <QRegularExpression>
#include <QSqlQuery>

namespace qv {

namespace {

// Column grid of the three sheets: column i starts at 40 * i and its element is 38 wide (kStep -
// 2), which leaves a gap of 2 before the next. Column 3, for example, runs from 120 to 158.
constexpr double kStep = 40;
double x(int i) { return kStep * i; }
const QString kSumMask = QStringLiteral("###,###,##0.##");

// The row field that carries the text of column n beyond the eighth.
QString textField(int n) { return QStringLiteral("x%1").arg(n); }

// The fields in a fixed order, 34 in all: 4 for the employee, 8 texts, 15 amounts and 7 from the
// joined tables. The same list starts the select list in open() and the row names in
// userCsvFields(), and the two are matched by position, so a field added here has to be a column
// that the statement can select.
const QStringList& rowFields()
{
    static const QStringList f = [] {
        QStringList l = {QStringLiteral("p5ppt"), QStringLiteral("p5number"), QStringLiteral("p5name"), QStringLiteral("p5firstname")};
        for (int n = 1; n <= 8; ++n)
            l << QStringLiteral("p5field%1").arg(n);
        for (int n = 1; n <= kUserCsvColumns; ++n)
            l << QStringLiteral("p5amt%1").arg(n);
        l << QStringLiteral("p1desc") << QStringLiteral("m1idno") << QStringLiteral("m1salary") << QStringLiteral("d3birth")
          << QStringLiteral("d3start") << QStringLiteral("d3promdate") << QStringLiteral("m3medaidc");
        return l;
    }();
    return f;
}

rep::Element cell(const QString& name, int col, double top, const QString& caption)
{
    return rep::Element::label(name, x(col), top, caption, kStep - 2);
}

rep::Element userCsvField(const QString& name, int col, const QString& f) { return rep::Element::text(name, x(col), 0, f, kStep - 2); }

// An amount printed plainly, and only when it is not 0.
rep::Element userCsvAmount(const QString& name, int col, const QString& f)
{
    // Value and test both read the field when a row is printed, after this function has returned,
    // so the lambdas hold their own copy of f.
    rep::Element e = userCsvField(name, col, f);
    e.computed([f](const rep::RowSource& r) { return QVariant(plainAmount(r.value(f).toDouble())); });
    e.when([f](const rep::RowSource& r) { return r.value(f).toDouble() != 0; });
    return e;
}

// The title row every object starts with: program, company, date, version.
void titleRow(rep::Band& t, const QString& suffix)
{
    t.add(cell(QStringLiteral("qrlprog") + suffix, 0, 0, QString()));
    t.add(cell(QStringLiteral("qrlcomp") + suffix, 1, 0, QString()));
    t.add(cell(QStringLiteral("qredate") + suffix, 2, 0, QString()));
    t.add(cell(QStringLiteral("qreversion") + suffix, 3, 0, QString()));
}

// Column n of the definition stands at grid place 3 + n, after the four employee columns: column 1
// at 4, column 15 at 18, then the pay point description at 19 and the end mark at 20. The kinds of
// the columns are not known yet, so each gets both an amount and a text element, and prepusercsv
// switches one of them on.
rep::LayoutPtr definitionSheet()
{
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
    rep::Band& t = l->addBand(QStringLiteral("tb"), rep::BandKind::Title, 24);
    titleRow(t, QStringLiteral("1"));
    t.add(cell(QStringLiteral("qrlclient"), 4, 0, QStringLiteral("Client Reports")));
    t.add(cell(QStringLiteral("qrlrepname1"), 5, 0, QString()));
    t.add(cell(QStringLiteral("qrlppt"), 0, 12, QStringLiteral("Pay Point")));
    t.add(cell(QStringLiteral("qrlnumber"), 1, 12, QStringLiteral("Number")));
    t.add(cell(QStringLiteral("qrlname"), 2, 12, QStringLiteral("Name")));
    t.add(cell(QStringLiteral("qrlfirst"), 3, 12, QStringLiteral("First Name")));
    for (int n = 1; n <= kUserCsvColumns; ++n)
        t.add(cell(QStringLiteral("qrlhead%1").arg(n), 3 + n, 12, QString()));
    rep::Band& d = l->addBand(QStringLiteral("dtb"), rep::BandKind::Detail, 12);
    d.add(userCsvField(QStringLiteral("qrdppt"), 0, QStringLiteral("p5ppt")));
    d.add(userCsvField(QStringLiteral("qrdnumber"), 1, QStringLiteral("p5number")));
    d.add(userCsvField(QStringLiteral("qrdname"), 2, QStringLiteral("p5name")));
    d.add(userCsvField(QStringLiteral("qrdfirst"), 3, QStringLiteral("p5firstname")));
    for (int n = 1; n <= kUserCsvColumns; ++n) {
        // Both elements of a column share one place and start disabled. prepusercsv finds them by
        // these names, so a name changed here has to change there too.
        d.add(userCsvAmount(QStringLiteral("qrdamt%1").arg(n), 3 + n, QStringLiteral("p5amt%1").arg(n))).enabled = false;
        // Columns 9 to 15 have no work-row text: their field is read with the row (textField).
        d.add(userCsvField(QStringLiteral("qrdfield%1").arg(n), 3 + n, n <= 8 ? QStringLiteral("p5field%1").arg(n) : textField(n))).enabled = false;
    }
    d.add(userCsvField(QStringLiteral("qrdpptdesc"), 4 + kUserCsvColumns, QStringLiteral("p1desc")));
    d.add(cell(QStringLiteral("qrdend"), 5 + kUserCsvColumns, 0, QStringLiteral("End")));
    // The company's employees and the sum of every amount column.
    rep::Band& s = l->addBand(QStringLiteral("sb"), rep::BandKind::Summary, 12);
    s.add(rep::Element::count(QStringLiteral("qrecount"), x(0), 0, kStep - 2));
    s.add(cell(QStringLiteral("qrlcompemp"), 1, 0, QStringLiteral("Company Employees")));
    s.add(cell(QStringLiteral("qrldash1"), 2, 0, QStringLiteral("--")));
    s.add(cell(QStringLiteral("qrldash2"), 3, 0, QStringLiteral("--")));
    // The sums start disabled as well, because a text column has nothing to add up. prepusercsv
    // shows qrsamtN together with qrdamtN.
    for (int n = 1; n <= kUserCsvColumns; ++n)
        s.add(rep::Element::sum(QStringLiteral("qrsamt%1").arg(n), x(3 + n), 0, QStringLiteral("p5amt%1").arg(n), kSumMask, kStep - 2))
            .enabled = false;
    return l;
}

// Two title rows, codes at 0 and headings at 12, stand over one text per column. The eight columns
// take places 4 to 11, which is why the end mark is at 12.
rep::LayoutPtr blankSheet()
{
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep2"));
    rep::Band& t = l->addBand(QStringLiteral("tb"), rep::BandKind::Title, 24);
    t.add(cell(QStringLiteral("qrlppt1"), 0, 0, QStringLiteral("Pay")));
    t.add(cell(QStringLiteral("qrlnumber1"), 1, 0, QStringLiteral("Code")));
    t.add(cell(QStringLiteral("qrlname1"), 2, 0, QStringLiteral("Last")));
    t.add(cell(QStringLiteral("qrlfirst1"), 3, 0, QStringLiteral("First ")));
    for (int n = 1; n <= 8; ++n)
        t.add(cell(QStringLiteral("qrecode%1").arg(n), 3 + n, 0, QString()));
    t.add(cell(QStringLiteral("qrlend1"), 12, 0, QStringLiteral("end")));
    t.add(cell(QStringLiteral("qrlppt2"), 0, 12, QStringLiteral("Point")));
    t.add(cell(QStringLiteral("qrlnumber2"), 1, 12, QStringLiteral("Number")));
    t.add(cell(QStringLiteral("qrlname2"), 2, 12, QStringLiteral("Name")));
    t.add(cell(QStringLiteral("qrlfirst2"), 3, 12, QStringLiteral("Name")));
    for (int n = 1; n <= 8; ++n)
        t.add(cell(QStringLiteral("qrehead%1").arg(n), 3 + n, 12, QString()));
    t.add(cell(QStringLiteral("qrlend2"), 12, 12, QStringLiteral("end")));
    rep::Band& d = l->addBand(QStringLiteral("dtb"), rep::BandKind::Detail, 12);
    d.add(userCsvField(QStringLiteral("qrdppt"), 0, QStringLiteral("p5ppt")));
    d.add(userCsvField(QStringLiteral("qrdnumber"), 1, QStringLiteral("p5number")));
    d.add(userCsvField(QStringLiteral("qrdname"), 2, QStringLiteral("p5name")));
    d.add(userCsvField(QStringLiteral("qrdfirst"), 3, QStringLiteral("p5firstname")));
    for (int n = 1; n <= 8; ++n)
        d.add(userCsvField(QStringLiteral("qrdfield%1").arg(n), 3 + n, QStringLiteral("p5field%1").arg(n)));
    d.add(cell(QStringLiteral("qrdend"), 12, 0, QStringLiteral("end")));
    return l;
}

// The extract does not use the definition's columns: its 15 columns are fixed in the table below,
// and heading, field and order all come from there.
rep::LayoutPtr extractSheet()
{
    // The index in this table is both the grid place and the element number: Basic Pay, at index
    // 10, is drawn at 400 as qrlcol10 and qrd10. A third value of true marks an amount.
    const std::vector<SheetColumn> cols = {
        {"Pay Point", "p5ppt"},     {"Number", "p5number"},          {"Name", "p5name"},       {"DOBirth", "d3birth"},
        {"ID No", "m1idno"},        {"Start Date", "d3start"},       {"Promotion Date", "d3promdate"},
        {"Perm/Contract", "p5field1"}, {"Gender", "p5field2"},       {"Skill", "p5field3"},
        {"Basic Pay", "m1salary", true}, {"Language", "p5field4"},   {"Medical Aid", "m3medaidc", true},
        {"Housing", "p5amt5", true}, {"Transport", "p5amt6", true}};
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep3"));
    rep::Band& t = l->addBand(QStringLiteral("tb"), rep::BandKind::Title, 24);
    titleRow(t, QStringLiteral("3"));
    for (int i = 0; i < int(cols.size()); ++i)
        t.add(cell(QStringLiteral("qrlcol%1").arg(i), i, 12, cols[size_t(i)].head));
    rep::Band& d = l->addBand(QStringLiteral("dtb"), rep::BandKind::Detail, 12);
    for (int i = 0; i < int(cols.size()); ++i) {
        const SheetColumn& c = cols[size_t(i)];
        rep::Element e = userCsvField(QStringLiteral("qrd%1").arg(i), i, c.field);
        // Amounts go through plainAmount here too, but without the not-0 test of userCsvAmount, so
        // a salary of 0 is still handed on.
        if (c.amount) {
            const QString f = c.field;
            e.computed([f](const rep::RowSource& r) { return QVariant(plainAmount(r.value(f).toDouble())); });
        }
        d.add(e);
    }
    rep::Band& s = l->addBand(QStringLiteral("sb"), rep::BandKind::Summary, 12);
    s.add(cell(QStringLiteral("qrlprinted"), 0, 0, QStringLiteral("Employees Printed")));
    rep::Element count = rep::Element::count(QStringLiteral("qrcount"), x(1), 0, kStep - 2);
    s.add(count);
    return l;
}

} // namespace

UserCsvForm::UserCsvForm() : LayoutForm(QStringLiteral("Tqvexcsv"))
{
    QuickRep1 = definitionSheet();
    QuickRep2 = blankSheet();
    QuickRep3 = extractSheet();
}

// Reads the rows into memory once and attaches them to all three layouts. The selected columns are
// rowFields() followed by one source for each of columns 9 to 15, which matches userCsvFields()
// position by position.
void UserCsvForm::open(const UserCsvDef& def)
{
    const QStringList names = userCsvFields();
    QStringList cols = rowFields();
    for (int n = 9; n <= kUserCsvColumns; ++n) {
        // A catalogue field name (letters and digits only), or nothing.
        const QString source = def.sources[size_t(n - 1)];
        // A column name cannot be bound the way the company is, so the source is joined into the
        // statement text only when it matches this pattern. Otherwise, as with an empty source, a
        // null column takes its place and the columns after it keep their positions.
        static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
        cols << (plain.match(source).hasMatch() ? source : QStringLiteral("cast(null as varchar(1))"));
    }
    rows_ = std::make_unique<rep::MemoryRows>(names);
    // The left joins keep an employee who has no row in one of the other tables; the fields of
    // that table then arrive as null. An inner join would drop the employee from the file.
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select ") + cols.join(QStringLiteral(", ")) +
                                         QStringLiteral(" from qvpmaster left join qvppt on p1comp = p5comp and p1ppt = p5ppt "
                                                        "left join qvmaster on m1comp = p5comp and m1number = p5number "
                                                        "left join qvdates on d3comp = p5comp and d3number = p5number "
                                                        "left join qvmtd on m3comp = p5comp and m3number = p5number "
                                                        "left join qvpersonal on p6comp = p5comp and p6number = p5number "
                                                        "where p5comp = ? and p5fmedaid = 'Y' order by p5ppt, p5number"),
                                     {ctx().c2comp});
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < cols.size(); ++i) {
            const QVariant v = q.value(i);
            // rowFields() ends at index 33, so index 34 onwards holds the sources of columns 9 to
            // 15. Only there is a date turned into text; d3birth, d3start and d3promdate, at 30 to
            // 32, keep their date type.
            if (i >= rowFields().size() && v.typeId() == QMetaType::QDate) {
                row << v.toDate().toString(QStringLiteral("dd/MM/yyyy"));   // as the work rows keep a date
                continue;
            }
            if (v.typeId() != QMetaType::QString) {
                row << v;
                continue;
            }
            QString t = v.toString();   // the padding the server adds goes; a key's leading blanks stay
            while (t.endsWith(QLatin1Char(' ')))
                t.chop(1);
            row << t;
        }
        rows_->append(row);
    }
    // The layouts get a plain pointer to rows that this form owns. All three have to be pointed at
    // the new rows, because replacing rows_ above destroyed the old ones.
    for (const rep::LayoutPtr& l : {QuickRep1, QuickRep2, QuickRep3})
        l->rows = rows_.get();
}

// Works in two steps: the print mode on entry decides whose captions and columns are set, then the
// report number and the mode decide which sheet is selected. The rows must already be attached by
// open or openRows. The result is that of n114pdatehds.
bool prepusercsv(UserCsvForm& form, const UserCsvDef& def)
{
    Context& c = ctx();
    const bool names = def.reportno != 10;
    if (c.printmode == QLatin1String("E")) {
        rep::Layout& l = *form.QuickRep1;
        l.element(QStringLiteral("qrlrepname1")).caption = def.name;
        for (int n = 1; n <= kUserCsvColumns; ++n) {
            l.element(QStringLiteral("qrlhead%1").arg(n)).caption = def.heads[size_t(n - 1)];
            // Any kind but "A" counts as text, an empty one included. For column 2 of kind "A",
            // qrdamt2 and the sum qrsamt2 are shown and qrdfield2 is hidden. The definition's
            // arrays count from 0, hence n - 1.
            const bool amt = def.kinds[size_t(n - 1)] == QLatin1String("A");
            l.show(QStringLiteral("qrdamt%1").arg(n), amt);
            l.show(QStringLiteral("qrdfield%1").arg(n), !amt);
            l.show(QStringLiteral("qrsamt%1").arg(n), amt);
        }
    } else {
        rep::Layout& l = *form.QuickRep2;
        for (int n = 1; n <= 8; ++n) {
            l.element(QStringLiteral("qrehead%1").arg(n)).caption = def.heads[size_t(n - 1)];
            l.element(QStringLiteral("qrecode%1").arg(n)).caption = QString::number(def.codes[size_t(n - 1)]);
        }
        // Report 10's import file has no pay-point, name or first-name columns.
        for (const char* e : {"qrlppt1", "qrlppt2", "qrdppt", "qrlname1", "qrlname2", "qrdname", "qrlfirst1", "qrlfirst2", "qrdfirst"})
            l.show(QString::fromLatin1(e), names);
    }
    // Report 33 is tested first and so gets its extract whatever the mode. The comparison with "I"
    // has to come before the mode is overwritten with "E".
    if (def.reportno == 33) {
        c.printmode = QStringLiteral("E");
        form.selectSpreadsheet(form.QuickRep3, QStringLiteral("3"));
    } else if (c.printmode == QLatin1String("I")) {
        c.printmode = QStringLiteral("E");
        form.selectSpreadsheet(form.QuickRep2, QStringLiteral("1"));
    } else {
        // Report 10 loses the name columns in the spreadsheet too, but its pay point column stays,
        // unlike in the import file.
        for (const char* e : {"qrlname", "qrdname", "qrlfirst", "qrdfirst"})
            form.QuickRep1->show(QString::fromLatin1(e), names);
        form.selectSpreadsheet(form.QuickRep1, QStringLiteral("1"));
    }
    return n114pdatehds();
}

// The 34 names of rowFields() and then x9 to x15, 41 in all. Both open() and directSheetRows()
// fill their rows in this order.
QStringList userCsvFields()
{
    QStringList names = rowFields();
    for (int n = 9; n <= kUserCsvColumns; ++n)
        names << textField(n);
    return names;
}

// Takes over ownership of the caller's rows and, as open() does, repoints every layout at them.
void UserCsvForm::openRows(std::unique_ptr<rep::MemoryRows> rows)
{
    rows_ = std::move(rows);
    for (const rep::LayoutPtr& l : {QuickRep1, QuickRep2, QuickRep3})
        l->rows = rows_.get();
}

bool previewusercsv(const UserCsvDef& def, std::unique_ptr<rep::MemoryRows> rows)
{
    // The form and its rows live only for this call, so excelrep is reset while they still exist,
    // and the result is kept in ok before that.
    UserCsvForm form;
    form.openRows(std::move(rows));
    const bool ok = prepusercsv(form, def);
    repvars().excelrep.reset();
    return ok;
}

bool previewusercsv(const UserCsvDef& def)
{
    // Same sequence as above, except that the form reads its own rows; they have to be there
    // before the preparer runs.
    UserCsvForm form;
    form.open(def);
    const bool ok = prepusercsv(form, def);
    repvars().excelrep.reset();
    return ok;
}

} // namespace qv
