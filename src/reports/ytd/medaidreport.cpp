/*
 * Produces two medical-aid contribution lists: one over a range of pay periods from qvtran, the
 * other for the current period from qvmtd. Both work in two passes. A run step first picks the
 * employees into work rows (the report frame's own for the first list, qvalpha for the second); a
 * layout step then reads those rows back, looks up membership details by stored employee number
 * and fills memory rows for printing. The run must therefore come before the layout, and the
 * preview functions keep that order. The forms owning rows and layout are kept in the session, so
 * they outlive the function that builds them. Period, year and mode reach the shared code through
 * ctx(), whose values are held and put back around the calls.
 */
#include "reports/ytd/medaidreport.h"

#include "common/context.h"
#include "common/runtransaction.h"
#include "common/session.h"
#include "common/textfield.h"
#include "db/dberror.h"
#include "db/filter.h"
#include "employees/employeefilters.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "reports/engine/engineframe.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <QTime>
#include <algorithm>
#include <vector>

namespace qv {

using rep::BandKind;
using rep::Element;

namespace {

using reportshared::db;
using reportshared::kMoney;
using reportshared::kCount;
using reportshared::numberKey;

// The sums and the mark are independent: a row with T1MEDAIDTOT 50 and the other three amounts 0
// adds 50 to employee but leaves any false, so on its own it doesn't put him on the report.
struct Contribution {
    double employee = 0, company = 0;   // sums of T1MEDAIDTOT and T1MEDAIDC
    bool any = false;                   // a row with T1MEDAIDE, T1MEDAIDC or T1MEDAIDDEP not 0
};

// The medical-aid transactions of the range by employee: a row with an employee, company or
// dependants' contribution marks him; the sums are of T1MEDAIDTOT and T1MEDAIDC. The range is of
// the tax year (t1year), as every report by period takes it, whatever year the period was paid in.
QHash<QString, Contribution> contributionsOf(const MedAidOptions& o)
{
    QHash<QString, Contribution> out;
    QSqlQuery q = db().exec(QStringLiteral("select t1number, t1medaide, t1medaidc, t1medaiddep, t1medaidtot from qvtran where t1comp = ? and "
                                           "t1year = ? and t1period >= ? and t1period <= ? and (t1medaidtot <> 0 or t1medaidc <> 0 or "
                                           "t1medaide <> 0 or t1medaiddep <> 0)"),
                            {ctx().c2comp, o.year, o.fromperiod, o.toperiod});
    while (q.next()) {
        // The first row of an employee creates a zeroed entry and his later periods add to it:
        // totals of 40 and 60 in two periods give 100.
        Contribution& c = out[numberKey(q.value(0))];
        // Column 4 is t1medaidtot; t1medaide (column 1) serves only for the mark below.
        c.employee += q.value(4).toDouble();
        c.company += q.value(2).toDouble();
        // Tested row by row and not on the sums, so contributions of 20 and -20 in two periods
        // still mark him although they add up to 0.
        if (q.value(1).toDouble() != 0 || q.value(2).toDouble() != 0 || q.value(3).toDouble() != 0)
            c.any = true;
    }
    return out;
}

// Text is held without its outer blanks. A missing employee looked up with value() gives a default
// Member, whose empty medaid makes memberOf refuse him.
struct Member {
    QString medaid, scheme, schemedesc, medaidno, birth;
    int age = 0;
};

// The employees' society, scheme, membership number and birth date.
QHash<QString, Member> membersOf()
{
    const QString comp = ctx().c2comp;
    QHash<QString, Member> out;
    // Left joins keep an employee who has no scheme or no qvdates row; coalesce then gives an
    // empty text or age 0 in place of null.
    QSqlQuery q = db().exec(QStringLiteral("select m.m1number, m.m1medaid, m.m1mscheme, coalesce(s.m6desc, ''), m.m1medaidno, coalesce(d.d3birth, ''), "
                                           "coalesce(d.d3age, 0) from qvmaster m "
                                           "left join qvmscheme s on s.m6comp = m.m1comp and s.m6medaid = m.m1medaid and s.m6scheme = m.m1mscheme "
                                           "left join qvdates d on d.d3comp = m.m1comp and d.d3number = m.m1number where m.m1comp = ?"),
                            {comp});
    while (q.next())
        out.insert(numberKey(q.value(0)), {q.value(1).toString().trimmed(), q.value(2).toString().trimmed(), q.value(3).toString().trimmed(),
                                           q.value(4).toString().trimmed(), q.value(5).toString().trimmed(), q.value(6).toInt()});
    return out;
}

// An employee without a society compares as three blanks: never a member of a chosen one.
bool memberOf(const Member& m, const QString& medaid) { return !m.medaid.isEmpty() && m.medaid == medaid.trimmed(); }

using reportshared::runOn;
using reportshared::runAt;

// Owns the rows. The layout is handed just the bare pointer from rows.get(), so this form must
// live for as long as the layout is used.
struct MedAidForm : LayoutForm {
    MedAidForm() : LayoutForm(QStringLiteral("Tqvqfmedaid")) {}
    std::unique_ptr<rep::MemoryRows> rows;
    rep::LayoutPtr layout;
};

// Holds one form at a time: building a new layout replaces the form and frees the rows of the one
// before, so a layout from an earlier call must not be printed afterwards.
struct MedAidForms {
    std::unique_ptr<MedAidForm> form;
};

// One printed column: two heading lines, the name of the memory-row field it shows, and its place.
// amount selects a number with the mask, aligned right; otherwise the field is shown as text.
struct MedAidPeriodCol {
    const char* top;
    const char* bottom;
    const char* field;
    double left, width;
    bool amount;
};

// Common to both lists. It makes the page heading, column headings and detail band from the column
// table; the caller still has to add the summary band and attach the rows. Column 0 with field
// "ppt", for example, becomes qrhtop0, qrhbot0 and qrdppt.
rep::LayoutPtr buildLayout(const QString& title, const QString& desc, const std::vector<MedAidPeriodCol>& cols, const QString& mask, bool birth)
{
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
    // h, ch and d are references into bands. Room reserved beforehand keeps them valid while
    // further bands are added; if more than eight are ever needed, raise this number too.
    l->bands.reserve(8);
    l->title = title;
    // Turned before the width is taken, because the right-hand heading elements are placed by that
    // width.
    l->page.landscape();
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    rep::Band& h = l->addBand(QStringLiteral("phb"), BandKind::PageHeader, 60);
    h.add(Element::label(QStringLiteral("qrlprog"), 0, 0, QStringLiteral("Quorin"), 120)).size(8);
    h.add(Element::label(QStringLiteral("qrlcomp"), 130, 0, QStringLiteral("Company"), 260)).bold();
    h.add(Element::label(QStringLiteral("qrlversion"), width - 150, 0, QStringLiteral("Version"), 150)).right();
    h.add(Element::label(QStringLiteral("qrltitle"), 130, 14, title, 260)).bold();
    h.add(Element::label(QStringLiteral("qrldesc"), 400, 14, desc, 200));
    h.add(Element::label(QStringLiteral("qrlrunon"), width - 150, 14, QStringLiteral("Run on ") + runOn() + QStringLiteral(" at ") + runAt(), 150))
        .right();
    h.add(Element::label(QStringLiteral("qrldate"), 0, 28, QStringLiteral("Pay Date"), 120)).enabled = birth;
    h.add(Element::label(QStringLiteral("qrlfrom"), 130, 28, QStringLiteral("Pay Period"), 200));
    h.add(Element::label(QStringLiteral("qrlupdates"), 340, 28, QStringLiteral("Pay Updates"), 100));
    h.add(Element::label(QStringLiteral("qrlyear"), 450, 28, QStringLiteral("Tax Year"), 120));
    // Built as a label for its place and caption, then given the page-number kind before it is
    // added.
    Element pn = Element::label(QStringLiteral("qrlpage"), width - 100, 28, QStringLiteral("Page Number "), 100);
    pn.kind = rep::ElementKind::PageNumber;
    h.add(pn).right();
    rep::Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 24);
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 12);
    int n = 0;
    for (const MedAidPeriodCol& c : cols) {
        const QString f = QString::fromLatin1(c.field);
        Element a = Element::label(QStringLiteral("qrhtop") + QString::number(n), c.left, 0, QString::fromLatin1(c.top), c.width);
        Element b = Element::label(QStringLiteral("qrhbot") + QString::number(n), c.left, 11, QString::fromLatin1(c.bottom), c.width);
        Element v = c.amount ? Element::number(QStringLiteral("qrd") + f, c.left, 0, f, mask, c.width)
                             : Element::text(QStringLiteral("qrd") + f, c.left, 0, f, c.width);
        if (c.amount) {
            a.right();
            b.right();
            v.right();
        }
        // Only these two columns follow the birth switch. Positions are fixed, so switching them
        // off leaves a gap and doesn't move the columns to their right.
        const bool birthCol = f == QLatin1String("birth") || f == QLatin1String("age");
        if (birthCol)
            a.enabled = b.enabled = v.enabled = birth;
        // The elements are moved into the bands here, so alignment and enabled must be settled
        // above this point.
        ch.add(std::move(a)).bold();
        ch.add(std::move(b)).bold();
        d.add(std::move(v));
        ++n;
    }
    return l;
}

} // namespace

// Marks the employees for the by-period list. The frame run gets no range as an argument, so year
// and periods stand in the context while it works; they are put back before ok is tested, so a
// false result leaves the context as it was found too.
bool runMedicalAidByPeriod(const MedAidOptions& o, MedAidResult& out, Progress* progress)
{
    // Cleared first, so after a failed run the caller doesn't see the counts of an earlier one.
    out = MedAidResult{};
    Context& c = ctx();
    const int heldYear = c.viewyear, heldFrom = c.fromperiod, heldTo = c.toperiod;
    c.viewyear = o.year;
    c.fromperiod = o.fromperiod;
    c.toperiod = o.toperiod;
    // Declared outside the steps because both lambdas hold them by reference: start fills them
    // once, employee then looks up each person without a further query.
    QHash<QString, Contribution> contributions;
    QHash<QString, Member> members;
    FrameOptions f;
    f.staffscope = QStringLiteral("Y");
    f.showabsent = QStringLiteral("Y");
    FrameSteps steps;
    steps.start = [&] {
        contributions = contributionsOf(o);
        members = membersOf();
    };
    // Decides whether an employee belongs on the list: he must be in the chosen society, unless
    // all are wanted, and have a row that set any. With "A" chosen, a member of "B" is refused
    // before his figures are looked at.
    steps.employee = [&](const FrameEmployee& e) {
        if (!o.allSocieties && !memberOf(members.value(e.key), o.medaid))
            return false;
        const auto found = contributions.constFind(e.key);
        return found != contributions.constEnd() && found->any;
    };
    FrameCounts n;
    const bool ok = runWorkRows(f, steps, n, progress);
    c.viewyear = heldYear;
    c.fromperiod = heldFrom;
    c.toperiod = heldTo;
    if (!ok)
        return false;
    out.ran = true;
    out.read = n.read;
    out.marked = n.marked;
    return true;
}

// Reads back the rows marked by runMedicalAidByPeriod, so call it after that run and with the same
// options. The society isn't tested again here, it only changes the caption; the figures are
// summed afresh from qvtran.
rep::LayoutPtr medAidLayout(const MedAidOptions& o)
{
    MedAidForms& forms = currentSession().kept<MedAidForms>();
    forms.form = std::make_unique<MedAidForm>();
    MedAidForm& form = *forms.form;
    form.rows = std::make_unique<rep::MemoryRows>(QStringList{QStringLiteral("ppt"), QStringLiteral("number"), QStringLiteral("name"),
                                                              QStringLiteral("medaid"), QStringLiteral("scheme"), QStringLiteral("medaidno"),
                                                              QStringLiteral("birth"), QStringLiteral("employee"), QStringLiteral("company"),
                                                              QStringLiteral("total")});
    const QHash<QString, Contribution> contributions = contributionsOf(o);
    const QHash<QString, Member> members = membersOf();
    // '~' sorts after the ASCII letters and digits, so as an upper limit "~~~" takes in the
    // ordinary pay points.
    FrameOptions all;
    all.toppt = QStringLiteral("~~~");
    const std::unique_ptr<rep::MemoryRows> marked = printedWorkRows(all);
    // Each line's figures by his stored number ("9" and "    9" are two employees); the number
    // printed without its blanks.
    struct Line {
        QString ppt, number, name, key;
    };
    std::vector<Line> lines;
    for (int i = 0; i < marked->count(); ++i)
        lines.push_back({marked->at(i, QStringLiteral("p5ppt")).toString().trimmed(), marked->at(i, QStringLiteral("p5number")).toString().trimmed(),
                         marked->at(i, QStringLiteral("p5name")).toString().trimmed(), marked->at(i, QStringLiteral("numberkey")).toString()});
    // Without nameOrder the lines stay in the order of the marked rows. With it, equal names are
    // separated by number, compared as text: "10" comes before "9".
    if (o.nameOrder)
        std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
            return a.name != b.name ? a.name < b.name : a.number < b.number;
        });
    for (const Line& l : lines) {
        // value() returns blanks and zeros for a key not found, so a marked employee still gets
        // his line.
        const Member m = members.value(l.key);
        const Contribution c = contributions.value(l.key);
        // Values are given in the order of the field list above; change both together. Employee
        // 120.50 and company 80.00 make a total of 200.50.
        form.rows->append({l.ppt, l.number, l.name, m.medaid, (m.scheme + QLatin1Char(' ') + m.schemedesc).trimmed(), m.medaidno, m.birth, c.employee,
                           c.company, c.employee + c.company});
    }
    QString desc = QStringLiteral("All Medical Aids");
    if (!o.allSocieties) {
        // If the society has no row in qvmedaid, the caption shows its code without a name.
        QSqlQuery q = db().exec(QStringLiteral("select m4name from qvmedaid where m4comp = ? and m4medaid = ?"), {ctx().c2comp, o.medaid});
        desc = QStringLiteral("Medical Aid ") + o.medaid + QLatin1Char(' ') + (q.next() ? q.value(0).toString().trimmed() : QString());
    }
    // Field names must match those of the memory rows. Each left leaves 2 units after the column
    // before it: employee starts at 490, is 80 wide, and company follows at 572.
    const std::vector<MedAidPeriodCol> cols{{"Pay", "Point", "ppt", 0, 30, false},          {"", "Number", "number", 32, 40, false},
                                {"Employee", "Name", "name", 74, 120, false},   {"Medical Aid", "Code", "medaid", 196, 50, false},
                                {"Medical Aid", "Scheme", "scheme", 248, 110, false}, {"Medical Aid", "Number", "medaidno", 360, 70, false},
                                {"Date of", "Birth", "birth", 432, 56, false},  {"Employee", "Contribution", "employee", 490, 80, true},
                                {"Company", "Contribution", "company", 572, 80, true}, {"Total", "Contribution", "total", 654, 80, true}};
    rep::LayoutPtr l = buildLayout(o.nameOrder ? QStringLiteral("Medical Aid Contributions - Name Order")
                                               : QStringLiteral("Medical Aid Contributions - Employee Order"),
                                   desc, cols, kMoney, true);
    if (rep::Element* y = l->findElement(QStringLiteral("qrlyear")))
        y->caption = QStringLiteral("Screen Year ") + QString::number(o.year);
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 40);
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    s.add(Element::count(QStringLiteral("qrlcount"), 0, 4, 40)).mask = kCount;
    s.add(Element::label(QStringLiteral("qrsprinted"), 42, 4, QStringLiteral("Employees Printed"), 100));
    s.add(Element::label(QStringLiteral("qrstotals"), 360, 4, QStringLiteral("Totals"), 60)).bold();
    for (const char* f : {"employee", "company", "total"}) {
        // The first letter tells the three fields apart and gives the left of the matching column
        // (490, 572, 654), so each sum stands under its own figures. Move a column and its value
        // here must follow.
        const double left = f[0] == 'e' ? 490 : f[0] == 'c' ? 572 : 654;
        s.add(Element::sum(QStringLiteral("qrs") + QString::fromLatin1(f), left, 4, QString::fromLatin1(f), kMoney, 80)).right();
    }
    s.add(Element::label(QStringLiteral("qrlend"), 0, 24, QString(61, QLatin1Char('*')) + kEndOfReport + QString(63, QLatin1Char('*')), width))
        .centre();
    form.layout = l;
    // A bare pointer: the form kept in the session goes on owning the rows.
    form.layout->rows = form.rows.get();
    return form.layout;
}

// Prints what the last run marked; it builds the layout itself but doesn't mark anybody. The
// context carries the range and call mode "P" during printing and gets its former values back
// whatever the outcome.
bool printMedicalAidByPeriod(const MedAidOptions& o)
{
    Context& c = ctx();
    // Must come before the next line, which dereferences the form that medAidLayout creates.
    const rep::LayoutPtr lay = medAidLayout(o);
    MedAidForm& f = *currentSession().kept<MedAidForms>().form;
    const QString heldCallmode = c.callmode;
    const int heldFrom = c.fromperiod, heldTo = c.toperiod, heldYear = c.viewyear;
    c.callmode = QStringLiteral("P");
    c.viewyear = o.year;
    c.fromperiod = o.fromperiod;
    c.toperiod = o.toperiod;
    startHeadingMode();
    ReportVars& r = repvars();
    r.headingmode = QStringLiteral("N");
    // A local object whose address goes into the shared report variables: newpagebox has to be
    // cleared before this function returns, or it would point to a field that no longer exists.
    PlainTextField page;
    page.setText(QStringLiteral("No"));
    r.newpagebox = &page;
    f.selectPrinted(lay, QStringLiteral("dtb"));
    r.headyear = {};
    const bool out = n114pdatehds();
    r.newpagebox = nullptr;
    c.callmode = heldCallmode;
    c.fromperiod = heldFrom;
    c.toperiod = heldTo;
    c.viewyear = heldYear;
    return out;
}

// False means that either the run or the printing failed; out.ran tells which, being true once the
// run has succeeded.
bool medAidByPeriodPreview(const MedAidOptions& o, MedAidResult& out, Progress* progress)
{
    if (!runMedicalAidByPeriod(o, out, progress))
        return false;
    return printMedicalAidByPeriod(o);
}

namespace {

// number is for display, without blanks, while look-ups and comparisons go by key. scheme already
// holds code and description joined.
struct CurrentLine {
    QString number, name, first, medaid, scheme, medaidno, birth;
    QString key;   // his stored number, the key of his figures ("9" and "    9" are two employees)
    int age = 0;
    double employee = 0, company = 0;
};

// The current employees of the company within the ranges, in number order.
std::vector<CurrentLine> currentStaff(const FrameOptions& r)
{
    // Which employees count as current is left to e28filtercurrentmaster: the filter it sets on
    // the master table is turned into an SQL condition and added to the query. Scope and absent
    // mode are held around that call so the caller finds them as before.
    Context& c = ctx();
    const QString scope = c.staffscope, absent = c.absentmode;
    c.absentmode = QStringLiteral("N");
    e28filtercurrentmaster();
    c.staffscope = scope;
    c.absentmode = absent;
    Table& t = dm().qvmastertbl;
    // The filter has to be read before the next line clears it; the shared table is left without
    // one.
    const SqlCondition cond = parseFilterOn(db().meta(QStringLiteral("QVMASTER")), t.filtered() ? t.filter() : QString());
    applyFilter(&t, QString());
    QString sql = QStringLiteral("select m.m1number, m.m1name, m.m1first, m.m1medaid, m.m1mscheme, coalesce(s.m6desc, ''), m.m1medaidno, "
                                 "coalesce(d.d3birth, ''), coalesce(d.d3age, 0), m.m1ppt from qvmaster m "
                                 "left join qvmscheme s on s.m6comp = m.m1comp and s.m6medaid = m.m1medaid and s.m6scheme = m.m1mscheme "
                                 "left join qvdates d on d.d3comp = m.m1comp and d.d3number = m.m1number "
                                 "where m.m1comp = ? and m.m1number <> '99999'");
    QVariantList binds{c.c2comp};
    // The brackets keep an "or" inside the condition from reaching past the company test. Its
    // binds follow the company's, in the order of the question marks.
    if (!cond.sql.isEmpty()) {
        sql += QStringLiteral(" and (") + cond.sql + QLatin1Char(')');
        binds << cond.binds;
    }
    QSqlQuery q = db().exec(sql + QStringLiteral(" order by m.m1number"), binds);
    std::vector<CurrentLine> out;
    while (q.next()) {
        // The range holds stored keys ("  1", "   10"), as the other reports' work rows compare
        // them: the pay point and the number are compared as stored, not without their blanks.
        const QString ppt = withoutTrailingSpace(q.value(9).toString());
        CurrentLine l;
        l.number = q.value(0).toString().trimmed();
        l.key = numberKey(q.value(0));
        // With both pay points blank everybody passes. With the same one twice, the employee
        // numbers limit the list as well, a blank limit being open; between two different pay
        // points the numbers are ignored. From "    5" to "   10", "    9" is inside, since a
        // blank sorts before "1".
        if (!r.fromppt.isEmpty() || !r.toppt.isEmpty()) {
            if (r.fromppt == r.toppt) {
                if (ppt != r.fromppt || (!r.firstemp.isEmpty() && l.key < r.firstemp) || (!r.lastemp.isEmpty() && l.key > r.lastemp))
                    continue;
            } else if (ppt < r.fromppt || ppt > r.toppt) {
                continue;
            }
        }
        l.name = q.value(1).toString().trimmed();
        l.first = q.value(2).toString().trimmed();
        l.medaid = q.value(3).toString().trimmed();
        // The outer trim removes the joining blank when code or description is missing.
        l.scheme = (q.value(4).toString().trimmed() + QLatin1Char(' ') + q.value(5).toString().trimmed()).trimmed();
        l.medaidno = q.value(6).toString().trimmed();
        l.birth = q.value(7).toString().trimmed();
        l.age = q.value(8).toInt();
        out.push_back(l);
    }
    return out;
}

// The payee-index key of a name: its first five letters or digits, upper case.
QString alphaKey(const QString& name)
{
    // Other characters are skipped, not counted: "O'Neill" gives "ONEIL". A shorter name gives a
    // shorter key, and one without letters or digits an empty key.
    QString k;
    for (QChar ch : name) {
        if (ch.isLetterOrNumber())
            k += ch.toUpper();
        if (k.size() == 5)
            break;
    }
    return k;
}

// Has the same ownership as MedAidForm: rows must outlive the use of layout.
struct CurrentForm : LayoutForm {
    CurrentForm() : LayoutForm(QStringLiteral("Tqvqkamedaid")) {}
    std::unique_ptr<rep::MemoryRows> rows;
    rep::LayoutPtr layout;
};

struct CurrentForms {
    std::unique_ptr<CurrentForm> form;
};

} // namespace

// Fills qvalpha with the current period's contributors, replacing the company's earlier rows. Two
// checks come first and end the run with a message before anything is deleted. read counts the
// current employees within the ranges, printed those who got a row.
bool runCurrentMedicalAid(const CurrentMedAidOptions& o, int& read, int& printed, Progress* progress)
{
    read = printed = 0;
    Context& c = ctx();
    // Two blank limits become "" to "~~~", the whole span of pay points; if either is given, both
    // are used as they stand.
    const QString fromppt = o.ranges.fromppt.isEmpty() && o.ranges.toppt.isEmpty() ? QString() : o.ranges.fromppt;
    const QString toppt = o.ranges.fromppt.isEmpty() && o.ranges.toppt.isEmpty() ? QStringLiteral("~~~") : o.ranges.toppt;
    // The medical-aid deduction (code 93) in the period's control lines of the pay points.
    const int lines = db().scalar(QStringLiteral("select count(*) from qvcontrol where c6comp = ? and c6period = ? and c6taxyear = ? and "
                                                 "c6dcode = 93 and c6ppt >= ? and c6ppt <= ?"),
                                  {c.c2comp, c.c2period, c.c2taxyear, fromppt, toppt})
                          .toInt();
    if (lines == 0) {
        dialogs().message(kNoCurrentMedAid);
        return false;
    }
    // Blank counts as "N" here; any other value ends the run.
    if (c.c2f6.trimmed() != QLatin1String("N") && !c.c2f6.trimmed().isEmpty()) {
        dialogs().message(kNoMedAidSeparateRun);
        return false;
    }
    bool ok = false;
    try {
        // Delete and inserts belong to one transaction. A DbError on the way jumps past the
        // commit.
        RunTransaction run;
        std::vector<CurrentLine> staff = currentStaff(o.ranges);
        // By stored number: [0] is m3medaide, [1] m3medaidc, [2] m3medaiddep.
        QHash<QString, std::array<double, 3>> mtd;
        QSqlQuery m = db().exec(QStringLiteral("select m3number, m3medaide, m3medaidc, m3medaiddep from qvmtd where m3comp = ?"), {c.c2comp});
        while (m.next())
            mtd.insert(numberKey(m.value(0)), {m.value(1).toDouble(), m.value(2).toDouble(), m.value(3).toDouble()});
        // This company's payee-index rows only.
        db().exec(QStringLiteral("delete from qvalpha where a9comp = ?"), {c.c2comp});
        if (progress)
            progress->start(qint64(staff.size()));
        QHash<QString, int> seqs;
        for (const CurrentLine& l : staff) {
            // Counted before the tests below, so employees without a contribution are in read but
            // not in printed.
            ++read;
            if (progress)
                progress->breathe(l.number + QLatin1Char(' ') + l.name);
            const auto found = mtd.constFind(l.key);
            // Left out when there is no qvmtd row or all three amounts are 0; a single amount
            // other than 0 is enough to keep him.
            if (found == mtd.constEnd() || ((*found)[0] == 0 && (*found)[1] == 0 && (*found)[2] == 0))
                continue;
            // The blank test stops an employee without a society from matching a blank choice.
            if (o.specific && (l.medaid.isEmpty() || l.medaid != o.medaid.trimmed()))
                continue;
            const QString key = alphaKey(l.name);
            // Numbers the names that share a key, starting at 1: two called "O'Neill" become ONEIL
            // 1 and ONEIL 2, in employee-number order, as staff is sorted. The pair of key and
            // sequence thus stays unique within the run.
            const int seq = ++seqs[key];
            // Stores the number with its blanks, so the layout can find the details by it. The
            // first amount joins the employee's and dependants' parts, 30 and 12 giving 42; the
            // second is the company's.
            db().exec(QStringLiteral("insert into qvalpha (a9comp, a9alpha, a9seq, a9number, a9name, a9first, a9amt1, a9amt2) "
                                     "values (?, ?, ?, ?, ?, ?, ?, ?)"),
                      {c.c2comp, key, seq, l.key, l.name, l.first, (*found)[0] + (*found)[2], (*found)[1]});
            ++printed;
        }
        // ok is set after the commit, so an error raised by the commit itself also counts as a
        // failed run.
        run.commit();
        ok = true;
    } catch (const DbError& err) {
        dialogs().error(kWorkRowsFailed + failureCause(err));
    }
    if (progress)
        progress->finish();
    // The counts may have advanced before the error, though no rows were committed.
    if (!ok)
        read = printed = 0;
    return ok;
}

// Prints the company's whole content of qvalpha, so runCurrentMedicalAid must have filled it just
// before. Amounts come from those rows; society, scheme, membership number, birth date and age are
// read afresh from the master data.
rep::LayoutPtr currentMedAidLayout(const CurrentMedAidOptions& o)
{
    CurrentForms& forms = currentSession().kept<CurrentForms>();
    forms.form = std::make_unique<CurrentForm>();
    CurrentForm& form = *forms.form;
    form.rows = std::make_unique<rep::MemoryRows>(QStringList{QStringLiteral("number"), QStringLiteral("name"), QStringLiteral("medaid"),
                                                              QStringLiteral("scheme"), QStringLiteral("medaidno"), QStringLiteral("birth"),
                                                              QStringLiteral("age"), QStringLiteral("employee"), QStringLiteral("company"),
                                                              QStringLiteral("total")});
    // The members' details of the rows just written, in payee-name order.
    QHash<QString, CurrentLine> details;
    // No ranges are passed on: the choice was made when the rows were written, and this map serves
    // only to look up details.
    for (const CurrentLine& l : currentStaff(FrameOptions{}))
        details.insert(l.key, l);
    QSqlQuery q = db().exec(QStringLiteral("select a9number, a9name, a9amt1, a9amt2 from qvalpha where a9comp = ? order by a9name, a9first, a9number"),
                            {ctx().c2comp});
    while (q.next()) {
        const QString number = q.value(0).toString().trimmed();
        // An employee not found here is still printed, with blank details and age 0.
        const CurrentLine d = details.value(numberKey(q.value(0)));
        const double e = q.value(2).toDouble(), c = q.value(3).toDouble();
        form.rows->append({number, q.value(1).toString().trimmed(), d.medaid, d.scheme, d.medaidno, d.birth, d.age, e, c, e + c});
    }
    QString caption = QStringLiteral("All Medical Aids Printed");
    if (o.specific) {
        QSqlQuery n = db().exec(QStringLiteral("select m4name from qvmedaid where m4comp = ? and m4medaid = ?"), {ctx().c2comp, o.medaid});
        caption = QStringLiteral("Just Printed ") + (n.next() ? n.value(0).toString().trimmed() : QString());
    }
    // The same mask goes to the detail figures and the sums, so they line up and show alike.
    const QString mask = ctx().amtmask.isEmpty() ? kMoney : ctx().amtmask;
    const std::vector<MedAidPeriodCol> cols{{"", "Number", "number", 0, 40, false},          {"Employee", "Name", "name", 42, 130, false},
                                {"Medical", "Aid", "medaid", 174, 40, false},    {"Medaid", "Scheme", "scheme", 216, 100, false},
                                {"Medaid", "Number", "medaidno", 318, 70, false}, {"Date of", "Birth", "birth", 390, 56, false},
                                {"", "Age", "age", 448, 26, false},              {"", "Employee", "employee", 476, 80, true},
                                {"", "Company", "company", 558, 80, true},       {"", "Total", "total", 640, 80, true}};
    rep::LayoutPtr l = buildLayout(QStringLiteral("Current Medical Aid Deductions - Name order"), caption, cols, mask, o.birth);
    // Renamed after building; from here on the element is found as qrlmedaid and no longer as
    // qrldesc.
    if (rep::Element* e = l->findElement(QStringLiteral("qrldesc")))
        e->name = QStringLiteral("qrlmedaid");
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 40);
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    s.add(Element::count(QStringLiteral("qrscount"), 0, 4, 40)).mask = kCount;
    s.add(Element::label(QStringLiteral("qrsprinted"), 42, 4, QStringLiteral("Employees Printed"), 100));
    s.add(Element::label(QStringLiteral("qrscotot"), 318, 4, QStringLiteral("Company Totals"), 100)).bold();
    // The lefts repeat those of the three amount columns above and must change with them.
    for (const auto& [f, left] : std::vector<std::pair<const char*, double>>{{"employee", 476}, {"company", 558}, {"total", 640}})
        s.add(Element::sum(QStringLiteral("qrs") + QString::fromLatin1(f), left, 4, QString::fromLatin1(f), mask, 80)).right();
    s.add(Element::label(QStringLiteral("qrlend"), 0, 24, QString(61, QLatin1Char('*')) + kEndOfReport + QString(63, QLatin1Char('*')), width))
        .centre();
    form.layout = l;
    form.layout->rows = form.rows.get();
    return form.layout;
}

// Runs and then prints. A false result with printed above 0 comes from the printing, since a
// failed run sets both counts to 0.
bool currentMedAidPreview(const CurrentMedAidOptions& o, int& read, int& printed, Progress* progress)
{
    if (!runCurrentMedicalAid(o, read, printed, progress))
        return false;
    Context& c = ctx();
    // Creates the form that the next line takes from the session, so the order matters.
    const rep::LayoutPtr lay = currentMedAidLayout(o);
    CurrentForm& f = *currentSession().kept<CurrentForms>().form;
    const QString heldCallmode = c.callmode, heldFlag = c.p7flag84;
    c.callmode = QStringLiteral("C");
    c.p7flag84 = QStringLiteral("X");
    startHeadingMode();
    ReportVars& r = repvars();
    r.headingmode = QStringLiteral("N");
    PlainTextField page;
    page.setText(QStringLiteral("No"));
    // Points to the local field above until it is cleared after printing; it must not stay set
    // past the return.
    r.newpagebox = &page;
    f.selectPrinted(lay, QStringLiteral("dtb"));
    r.headyear = {};
    // The result is held so that the pointer, call mode and flag are put back before returning, on
    // failure too.
    const bool out = n114pdatehds();
    r.newpagebox = nullptr;
    c.callmode = heldCallmode;
    c.p7flag84 = heldFlag;
    return out;
}

} // namespace qv
