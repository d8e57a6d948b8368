/*
 * Builds the employee master spreadsheet for NSSA from the employees that the run selected. One
 * table of columns drives both the sheet's layout and the field names of its rows, while the
 * values are appended by position, so the two orders must agree. The opener sets the print mode,
 * has the form read its lines and only then writes the sheet.
 */
#include "reports/statutory/nssamaster.h"

#include "common/context.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "reports/engine/columnlayouts.h"
#include "reports/statutory/payelistings.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"

#include <QHash>
#include <QSqlQuery>
#include <array>

namespace qv {

namespace {

struct NssaMasterColumn {
    const char *name, *head, *field;
    bool amount;
};
// The spreadsheet's columns, left to right.
constexpr NssaMasterColumn kNssaMasterColumns[] = {
    {"ppt", "Pay Point", "p5ppt", false},          {"desc", "Desc", "p1desc", false},
    {"number", "Number", "p5number", false},       {"name", "Surname", "p5name", false},
    {"first", "First Name", "p5firstname", false}, {"idno", "ID Number", "m1idno", false},
    {"nssano", "NSSA Number", "m1nssano", false},  {"birth", "Date of Birth", "d3birth", false},
    {"start", "Start Date", "d3start", false},     {"sex", "Sex", "p5field2", false},
    {"mstat", "Marital Status", "p5field1", false}, {"country", "Home Country", "p5field3", false},
    {"listed", "Country Listed", "p5field4", false}, {"etype", "Employment Type", "p5field5", false},
    {"salary", "First Salary", "p6total1", true},
};

using reportshared::trimmed;

} // namespace

NssaMasterForm::NssaMasterForm() : LayoutForm(QStringLiteral("Tqvqsnssamaster"))
{
    QuickRep2 = sheetFrame(QStringLiteral("QuickRep2"), kNssaMasterTitle);
    int i = 0;
    for (const NssaMasterColumn& c : kNssaMasterColumns)
        addSheetColumn(*QuickRep2, i++, QString::fromLatin1(c.name), QString::fromLatin1(c.head), QString::fromLatin1(c.field),
                       c.amount ? QStringLiteral("##0.00") : QString(), c.amount);
    addSheetTotalsCaptions(*QuickRep2);
}

void NssaMasterForm::open()
{
    const Context& c = ctx();
    // Holds ID number, NSSA number, birth date and start date, in the order that p[0] to p[3]
    // below rely on.
    QHash<QString, std::array<QString, 4>> people;
    {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m.m1number, m.m1idno, m.m1nssano, d.d3birth, d.d3start from qvmaster m "
                                                        "left join qvdates d on d.d3comp = m.m1comp and d.d3number = m.m1number "
                                                        "where m.m1comp = ?"),
                                         {c.c2comp});
        while (q.next())
            people.insert(reportshared::numberKey(q.value(0)), {trimmed(q.value(1)), trimmed(q.value(2)), trimmed(q.value(3)), trimmed(q.value(4))});
    }
    QStringList fields;
    for (const NssaMasterColumn& col : kNssaMasterColumns)
        fields << QString::fromLatin1(col.field);
    auto rows = std::make_unique<rep::MemoryRows>(fields);
    walkRunRows([&](Table& ppt, const RunRow& pm) {
        const QString number = pm.text("p5number");
        // An employee without a master row gets a default array: his four cells are blank and his
        // line stays.
        const auto p = people.value(pm.numberKey());   // by his stored number: "9" and "    9" are two
        auto text = [&](const char* f) { return pm.text(f); };
        // Values go in by position, in the order of kNssaMasterColumns, so a new column needs its
        // value at the same place here.
        rows->append({trimmed(ppt.field(QStringLiteral("p1ppt")).asString()), trimmed(ppt.field(QStringLiteral("p1desc")).asString()), number,
                      text("p5name"), text("p5firstname"), p[0], p[1], p[2], p[3], text("p5field2"), text("p5field1"), text("p5field3"),
                      text("p5field4"), text("p5field5"), pm.amount("p6total1")});
    });
    // The form owns the rows and the layout has only a bare pointer to them, so replacing them
    // means setting that pointer again.
    cursors_.clear();
    cursors_.push_back(std::move(rows));
    QuickRep2->rows = cursors_.back().get();
}

int NssaMasterForm::rowCount() const
{
    // The cast relies on the last cursor being the MemoryRows that open() put there; before open()
    // the count is 0.
    return cursors_.empty() ? 0 : static_cast<const rep::MemoryRows*>(cursors_.back().get())->count();
}

bool excelnssamaster()
{
    Context& c = ctx();
    c.printmode = QStringLiteral("E");
    NssaMasterForm form;
    form.open();
    form.selectSpreadsheet(form.QuickRep2);
    return n114pdatehds();
}

} // namespace qv
