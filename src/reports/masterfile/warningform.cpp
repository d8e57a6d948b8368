// "Code of Conduct - Warning Form".
#include "reports/masterfile/warningform.h"

#include "common/context.h"
#include "common/session.h"
#include "db/qvdtmscr.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>

namespace qv {

namespace {

using rep::Band;
using rep::BandKind;
using rep::Element;
using rep::Layout;

using reportshared::kBlank;
// The step down from one numbered item to the next; signature lines take 4 more.
constexpr double kWarningRow = 22;

// The employee and warning fields that the blank form switches off.
const char* const kEmployeeFields[] = {"qrdnumber", "qrdname", "qrdfirst", "qrdidno", "qrdgrade", "qrdjob",
                                       "qrlcell",   "qrldate", "qrlauthor", "qrloffence1", "qrloffence2",
                                       "qrlaction", "qrdstart"};

QString dots(int n) { return QString(n, QLatin1Char('.')); }

} // namespace

// Places every element once, at fixed positions. The texts that do not come from the employee's
// row are laid down as empty labels, which printWarningForm fills by name. An element renamed here
// must be renamed there and in kEmployeeFields too.
Tqvqfwarning::Tqvqfwarning() : LayoutForm(QStringLiteral("Tqvqfwarning"))
{
    QuickRep2 = std::make_shared<Layout>(QStringLiteral("QuickRep2"));
    QuickRep2->title = QStringLiteral("Code of Conduct - Warning Form");
    QuickRep2->page.width = 612;   // Letter, portrait
    QuickRep2->page.height = 792;
    const double w = QuickRep2->page.width - QuickRep2->page.leftMargin - QuickRep2->page.rightMargin;
    // The time is taken when the form is built, so the "Run on" line is right only because each
    // print builds a new form.
    const QString now = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString at = QTime::currentTime().toString(QStringLiteral("hh:mm"));

    Band& head = QuickRep2->addBand(QStringLiteral("qrbhead"), BandKind::PageHeader, 0);
    head.add(Element::label(QStringLiteral("qrlprog"), 0, 0, QStringLiteral("Quorin"), 120)).size(8);
    head.add(Element::label(QStringLiteral("qrlrunon"), w - 180, 0, QStringLiteral("Run on ") + now + QStringLiteral(" at ") + at, 180))
        .right();
    head.add(Element::label(QStringLiteral("qrlversion"), w - 180, 12, QStringLiteral("Version"), 180)).right();
    head.add(Element::label(QStringLiteral("qrltitle"), 0, 30, QStringLiteral("Code of Conduct - Warning Form"), w))
        .bold()
        .size(12)
        .centre();

    head.height = 50;
    // The particulars print from the employee's row: a band of its own over the one row.
    Band& body = QuickRep2->addBand(QStringLiteral("qrbdetail"), BandKind::Detail, 0);
    // Captions take 200, then a gap of 6, and the value gets whatever is left of the width between
    // the margins.
    const double cap = 200, val = cap + 6, vw = w - val;
    double y = 0;
    // Puts a caption and its value on the current row and moves y down one row. The value is an
    // empty label to be filled later when computedLabel is set, otherwise a field of the row. The
    // caption's name is made from y, which keeps it unique: item 3 stands at 88 and becomes
    // "qrlitem88".
    auto item = [&](const QString& caption, const QString& name, const QString& field, bool computedLabel = false) {
        body.add(Element::label(QStringLiteral("qrlitem%1").arg(int(y)), 0, y, caption, cap));
        if (computedLabel)
            body.add(Element::label(name, val, y, QString(), vw));
        else if (!field.isEmpty())
            body.add(Element::text(name, val, y, field, vw));
        y += kWarningRow;
    };
    item(QStringLiteral("1. Name of Employer"), QStringLiteral("qrdcompany"), QStringLiteral("c2name"));
    item(QStringLiteral("2. Company Address"), QStringLiteral("qrdaddr1"), QStringLiteral("c2addr1"));
    body.add(Element::text(QStringLiteral("qrdaddr2"), val, y, QStringLiteral("c2addr2"), vw));
    y += kWarningRow;
    body.add(Element::text(QStringLiteral("qrdaddr3"), val, y, QStringLiteral("c2addr3"), vw));
    y += kWarningRow;
    item(QStringLiteral("3. Employee Number"), QStringLiteral("qrdnumber"), QStringLiteral("m1number"));
    item(QStringLiteral("4. Surname of Employee"), QStringLiteral("qrdname"), QStringLiteral("m1name"));
    item(QStringLiteral("5. Other Names"), QStringLiteral("qrdfirst"), QStringLiteral("m1first"));
    item(QStringLiteral("6. National Registration Number (ID No)"), QStringLiteral("qrdidno"), QStringLiteral("m1idno"));
    item(QStringLiteral("7. Grade"), QStringLiteral("qrdgrade"), QStringLiteral("m1grade"));
    item(QStringLiteral("8. Occupation"), QStringLiteral("qrdjob"), QStringLiteral("m1job"));
    item(QStringLiteral("9. Cell Phone"), QStringLiteral("qrlcell"), QString(), true);
    item(QStringLiteral("10. Warning Date"), QStringLiteral("qrldate"), QString(), true);
    item(QStringLiteral("11. Authorised by"), QStringLiteral("qrlauthor"), QString(), true);
    item(QStringLiteral("12. Description"), QStringLiteral("qrloffence1"), QString(), true);
    // The second part of the description goes on its own row under the first, in the value column.
    body.add(Element::label(QStringLiteral("qrloffence2"), val, y, QString(), vw));
    y += kWarningRow;
    item(QStringLiteral("13. Action Taken"), QStringLiteral("qrlaction"), QString(), true);
    item(QStringLiteral("Date Employment Commenced"), QStringLiteral("qrdstart"), QStringLiteral("d3start"));
    y += kWarningRow / 2;
    for (const char* line : {"Employer", "Employee Name", "Employee", "Capactiy Signed as Employer", "Signed at:", "Signatures",
                             "Official Use Only: Date Processed"}) {
        // The names come from y again; the rows are 26 apart, so they cannot meet. The first line
        // stands at 385 and is "qrlsign385".
        body.add(Element::label(QStringLiteral("qrlsign%1").arg(int(y)), 0, y, QString::fromLatin1(line), cap));
        body.add(Element::label(QStringLiteral("qrldots%1").arg(int(y)), val, y, dots(60), vw));
        y += kWarningRow + 4;
    }
    // The height is known only now. The items end at 374, half a row makes 385, seven signature
    // lines of 26 make 567, and the band becomes 571 high. A row added above lengthens it without
    // further change.
    body.height = y + 4;
    Band& end = QuickRep2->addBand(QStringLiteral("qrbsummary"), BandKind::Summary, 16);
    end.add(Element::label(QStringLiteral("qrlend"), 0, 2, QString(20, QLatin1Char('*')) + QStringLiteral(" End of Report ")
                                                              + QString(20, QLatin1Char('*')), w))
        .centre();
}

WarningFormForms& warningforms() { return currentSession().kept<WarningFormForms>(); }

// Replaces the form of an earlier call, so a reference kept from that call is no longer valid.
Tqvqfwarning& createqvqfwarning()
{
    warningforms().qvqfwarning = std::make_unique<Tqvqfwarning>();
    return *warningforms().qvqfwarning;
}

// All data is read before the form is created, so both early returns leave without a form to free.
// After that the order is fixed: fill the labels, switch the fields, attach the row, send it out,
// free the form.
bool printWarningForm(const QString& number, const WarningFormText& text)
{
    Context& c = ctx();
    const bool blank = number.trimmed() == kBlank;
    // The dates are joined loosely, so an employee without a dates record still prints, with an
    // empty starting date. The company join is strict: without a company row nothing is found.
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select m.M1NUMBER, m.M1NAME, m.M1FIRST, m.M1IDNO, m.M1GRADE, m.M1JOB, d.D3START, "
                       "co.C2NAME, co.C2ADDR1, co.C2ADDR2, co.C2ADDR3 from QVMASTER m "
                       "join QVCOMPANY co on co.C2COMP = m.M1COMP "
                       "left join QVDATES d on d.D3COMP = m.M1COMP and d.D3NUMBER = m.M1NUMBER "
                       "where m.M1COMP = ? and m.M1NUMBER = ?"),
        {c.c2comp, number});
    QStringList fields;
    QVariantList values;
    if (q.next()) {
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i) {
            // The names are lowered because the layout asks for lower-case fields while the query
            // names them in capitals.
            fields << rec.fieldName(i).toLower();
            values << q.value(i).toString().trimmed();
        }
    } else if (blank) {
        // The blank form needs no totals row: the employer's particulars only.
        QSqlQuery co = dm().ibquorin.exec(
            QStringLiteral("select C2NAME, C2ADDR1, C2ADDR2, C2ADDR3 from QVCOMPANY where C2COMP = ?"), {c.c2comp});
        if (!co.next())
            return false;
        // The row holds just these four fields. The body's employee fields have no value here,
        // which does no harm because they are switched off below.
        fields = QStringList{QStringLiteral("c2name"), QStringLiteral("c2addr1"), QStringLiteral("c2addr2"), QStringLiteral("c2addr3")};
        for (int i = 0; i < 4; ++i)
            values << co.value(i).toString().trimmed();
    } else {
        return false;
    }

    Tqvqfwarning& form = createqvqfwarning();
    const rep::LayoutPtr& l = form.QuickRep2;
    // A name that is not in the layout is passed over silently, so a misspelt one shows only as an
    // empty space on the page.
    auto set = [&](const char* name, const QString& caption) {
        if (Element* e = l->findElement(QString::fromLatin1(name)))
            e->caption = caption;
    };
    set("qrlversion", c.versioncaption);
    set("qrlcell", text.cell);
    set("qrldate", text.date);
    set("qrlauthor", text.author);
    set("qrloffence1", text.offence1.trimmed());
    set("qrloffence2", text.offence2.trimmed());
    set("qrlaction", text.action.trimmed());
    // The switch follows the number asked for and not the row found: if 99999 has a master row,
    // its fields are hidden all the same.
    for (const char* f : kEmployeeFields)
        l->show(QString::fromLatin1(f), !blank);
    auto rows = std::make_unique<rep::MemoryRows>(fields);
    rows->append(values);
    // The layout gets a plain pointer, while keep owns the row. Moving the owner does not move the
    // row itself, so the pointer stays good until the function returns.
    l->rows = rows.get();
    std::vector<std::unique_ptr<rep::RowSource>> keep;
    keep.push_back(std::move(rows));

    repvars().headingmode = QStringLiteral("X");
    c.callmode = QStringLiteral("C");
    form.selectPrinted(l, QString());
    // The result is kept first, because the form must exist during the output and is freed
    // straight after it.
    const bool out = n120pfore();
    warningforms().qvqfwarning.reset();
    return out;
}

} // namespace qv
