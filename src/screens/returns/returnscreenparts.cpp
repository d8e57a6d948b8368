/*
 * Makes the boxes, captioned rows and council grid that several return screens have in common,
 * keeps their range boxes in step with the shared context, and sends finished layouts out. The
 * make functions fill the screen's own pointers, so they have to run before anything reads those
 * members. For a range, the data goes round in a loop: the boxes are copied into the context, a
 * dialog changes the context, and showRange writes it back into the boxes. A DbError raised while
 * choosing becomes an error dialog and a false result.
 */
#include "screens/returns/returnscreenparts.h"

#include "common/calendar.h"
#include "common/context.h"
#include "common/outputnotices.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenregistry.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QDir>
#include <QLineEdit>
#include <QHeaderView>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>

#include <iterator>

namespace qv::retscr {

// The grid is made without a parent, so the screen has to install it on a widget or in another
// layout; FormRows itself does not delete it.
FormRows::FormRows(QWidget* owner) : grid(new QGridLayout), owner_(owner) {}

QLabel* FormRows::line(const QString& caption, QWidget* a, QWidget* b, const char* labelName)
{
    QLabel* label = labelName ? makeLabel(owner_, labelName, caption) : new QLabel(caption, owner_);
    grid->addWidget(label, row_, 0);
    grid->addWidget(a, row_, 1);
    if (b)
        grid->addWidget(b, row_, 2);
    // Moves on whether or not there was a second box, so each call gets a row of its own: the
    // first call fills row 0, the next row 1.
    ++row_;
    return label;
}

void makeFileHeading(QWidget* screen, FormRows& rows, const FileHeading& into)
{
    // boxes and names run in parallel, 14 entries each: entry i of one belongs to entry i of the
    // other. A new box must go into both at the same position, since the loop counts by boxes
    // alone.
    QLineEdit** const boxes[] = {into.company, into.companyName, into.taxYear, into.updates, into.period,
                                 into.daysLeft, into.payDate, into.year, into.fromPeriod, into.fromDate,
                                 into.toPeriod, into.toDate, into.fileName, into.folder};
    const char* const names[] = {"edtcompany", "edtcompanyname", "edttaxyear", "edtupdates", "edtperiod",
                                 "edtpdaysleft", "edtpaydate", "edtscryear", "edtfromperiod", "edtfromdate",
                                 "edttoperiod", "edttodate", "edtfilename", "edtfolder"};
    // Every box exists before the first row is laid out, because the tool tips and rows below
    // dereference the pointers filled here.
    for (size_t i = 0; i < std::size(boxes); ++i)
        *boxes[i] = makeEdit(screen, names[i], true);
    (*into.fileName)->setToolTip(QStringLiteral("This File will be created in the Folder shown below"));
    (*into.folder)->setToolTip(QStringLiteral("Click here if you want to Change the Folder for the Excel File"));
    rows.line(QStringLiteral("Company"), *into.company, *into.companyName);
    rows.line(QStringLiteral("Current Tax Year"), *into.taxYear);
    rows.line(QStringLiteral("Updates This Year"), *into.updates);
    rows.line(QStringLiteral("Pay Period"), *into.period);
    rows.line(QStringLiteral("Pay Days Left"), *into.daysLeft);
    rows.line(QStringLiteral("Pay Date"), *into.payDate);
    rows.line(QStringLiteral("Year to View"), *into.year);
    rows.line(QStringLiteral("Pay Period From"), *into.fromPeriod, *into.fromDate);
    rows.line(QStringLiteral("Pay Period To"), *into.toPeriod, *into.toDate);
    rows.line(QStringLiteral("Excel  / PDF File Name"), *into.fileName);
    rows.line(QStringLiteral("Excel Folder"), *into.folder);
}

void makePayPointRange(QWidget* screen, const PayPointRange& into)
{
    // Parallel to names, as in makeFileHeading, with 8 entries each. No rows are added here; the
    // screen places the boxes itself.
    QLineEdit** const boxes[] = {into.fromPpt,      into.fromPptDesc, into.toPpt,      into.toPptDesc,
                                 into.fromEmployee, into.fromName,    into.toEmployee, into.toName};
    const char* const names[] = {"edtfromppt",   "edtfrompptdesc", "edttoppt",   "edttopptdesc",
                                 "edtfrommanno", "edtfromname",    "edttomanno", "edttoname"};
    for (size_t i = 0; i < std::size(boxes); ++i)
        *boxes[i] = makeEdit(screen, names[i], true);
}

void showPayPoints(QLineEdit* from, QLineEdit* to, QLineEdit* fromDesc, QLineEdit* toDesc, bool choose)
{
    // The display holds only the addresses of these adapters, so they must stay in scope until the
    // handler has returned.
    LineEditField f1(from), f2(to), f3(fromDesc), f4(toDesc);
    RangeDisplay d;
    d.showedit1.text = &f1;
    d.showedit2.text = &f2;
    d.showedit3.text = &f3;
    d.showedit4.text = &f4;
    if (choose)
        n176chgppt(d);
    else
        n172showfromto(d);
}

// Both periods come before both dates, not in from/to pairs. All five arguments have the same
// type, so a call with two of them swapped still compiles.
RangeBoxes rangeBoxes(QLineEdit* year, QLineEdit* from, QLineEdit* to, QLineEdit* fromDate, QLineEdit* toDate)
{
    RangeBoxes b;
    b.year = year;
    b.fromPeriod = from;
    b.toPeriod = to;
    b.fromDate = fromDate;
    b.toDate = toDate;
    return b;
}

QTableWidget* councilGrid(QWidget* parent)
{
    return makeGrid(parent, "dbgnec", {QStringLiteral("NEC Code"), QStringLiteral("Description")}, {.stretchLast = true});
}

void loadCouncils(QTableWidget* grid)
{
    // Emptied first, so loading again does not list the councils twice.
    grid->setRowCount(0);
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select n2nec, n2name from qvnec order by n2nec"));
    while (q.next()) {
        const int row = grid->rowCount();
        grid->insertRow(row);
        // Trimmed because councilAt hands this text on as the code and selectCouncil compares it
        // with a trimmed code.
        grid->setItem(row, 0, new QTableWidgetItem(q.value(0).toString().trimmed()));
        grid->setItem(row, 1, new QTableWidgetItem(q.value(1).toString().trimmed()));
    }
}

QString councilAt(const QTableWidget* grid, int row)
{
    // Row -1, which Qt gives when no cell is current, and a row past the end both yield an empty
    // code.
    const QTableWidgetItem* item = row >= 0 ? grid->item(row, 0) : nullptr;
    return item ? item->text() : QString();
}

void selectCouncil(QTableWidget* grid, const QString& code)
{
    // The first match wins, whatever the case or outer blanks of the code: " a1 " finds the row
    // "A1".
    for (int row = 0; row < grid->rowCount(); ++row)
        if (councilAt(grid, row).compare(code.trimmed(), Qt::CaseInsensitive) == 0) {
            grid->setCurrentCell(row, 0);
            return;
        }
    grid->clearSelection();
}

void showRange(const RangeBoxes& b)
{
    // The pay days of the viewed year (the calendar is rebuilt for it, the range kept).
    Context& c = ctx();
    const int first = c.fromperiod, last = c.toperiod;
    try {
        a139checkdate();
    } catch (const DbError& e) {
        dialogs().error(e.message());
    }
    // Put back after a failed rebuild as well, so the boxes show the range the caller set and not
    // what the rebuild left.
    c.fromperiod = first;
    c.toperiod = last;
    LineEditField from(b.fromPeriod), to(b.toPeriod), fromDate(b.fromDate), toDate(b.toDate);
    RangeDisplay d;
    d.showedit1.text = &from;
    d.showedit2.text = &to;
    d.showedit3.text = &fromDate;
    d.showedit4.text = &toDate;
    n160newrange(d);
}

namespace {
bool dialogAvailable()
{
    // The dialog is a replaceable function; while none is set, the operator is told and the
    // callers stop before touching the context.
    if (rangeDialogs().showperiodrange)
        return true;
    dialogs().message(kScreenNotBuilt);
    return false;
}

// The context's year and range as the boxes show them, for the dialog to start from.
void takeRange(const RangeBoxes& b)
{
    Context& c = ctx();
    // An empty or non-numeric box converts to 0 and leaves the context's year alone. The periods
    // below have no such guard: an empty period box sets 0.
    if (b.year && b.year->text().toInt() > 0)
        c.viewyear = b.year->text().toInt();
    if (b.fromPeriod)
        c.fromperiod = b.fromPeriod->text().toInt();
    if (b.toPeriod)
        c.toperiod = b.toPeriod->text().toInt();
}
} // namespace

bool chooseYear(const RangeBoxes& b)
{
    if (!dialogAvailable())
        return false;
    Context& c = ctx();
    takeRange(b);
    // Taken after takeRange, so the comparison at the end is with the year in the box, not with an
    // older year of the context.
    const int before = c.viewyear;
    try {
        LineEditField year(b.year);
        n25chgyear(year);
        // A result of zero or less counts as no choice and the earlier year stays.
        if (c.viewyear <= 0)
            c.viewyear = before;
        const int updates = updatesOfYear(c.c2comp, c.viewyear);
        c.fromperiod = updates > 0 ? 1 : 0;
        c.toperiod = updates;
        if (b.year)
            b.year->setText(QString::number(c.viewyear));
        showRange(b);
    } catch (const DbError& e) {
        dialogs().error(e.message());
        return false;
    }
    // Choosing the same year again gives false, although its range has been reset and shown by
    // then.
    return c.viewyear != before;
}

bool chooseRange(const RangeBoxes& b, bool to)
{
    if (!dialogAvailable())
        return false;
    Context& c = ctx();
    takeRange(b);
    // Set before the dialog opens, to tell it which end of the range is being chosen.
    c.kindletter = to ? QStringLiteral("T") : QStringLiteral("F");
    try {
        if (!rangeDialogs().showperiodrange())
            return false;
        // showRange fills only periods and dates, so the year box is written here.
        if (b.year)
            b.year->setText(QString::number(c.viewyear));
        showRange(b);
    } catch (const DbError& e) {
        dialogs().error(e.message());
        return false;
    }
    return true;
}

int updatesOfYear(const QString& comp, int year)
{
    // Takes the highest period with a pay date, not a count: pay dates on periods 1 and 3 alone
    // give 3. With no such row, max is null and converts to 0.
    return dm().ibquorin
        .scalar(QStringLiteral("select max(c8period) from qvcntr where c8comp = ? and c8taxyear = ? "
                               "and trim(coalesce(c8paydate, '')) <> ''"),
                {comp, year})
        .toInt();
}

bool sendLayout(const QString& printmode, rep::Layout& printed, rep::Layout* sheet, const QString& baseName, QString* file)
{
    const Context& c = ctx();
    QString error;
    // Preview and print return before the folder check, so they work without an output folder and
    // leave `file` untouched.
    if (printmode == QLatin1String("P")) {
        if (!rep::previewDocument(rep::render(printed), 100)) {
            dialogs().error(QStringLiteral("There is no preview to show the report in"));
            return false;
        }
        return true;
    }
    if (printmode == QLatin1String("S")) {
        if (!rep::printDocument(rep::render(printed), &error)) {
            dialogs().error(error);
            return false;
        }
        return true;
    }
    // Any other letter than P, S or F is treated as the spreadsheet; without a sheet that ends in
    // false with no message.
    const bool pdf = printmode == QLatin1String("F");
    if (!pdf && !sheet)
        return false;
    const QString folder = pdf ? c.pdffolder : c.csvfolder;
    if (folder.trimmed().isEmpty()) {
        dialogs().error(QStringLiteral("The company's output folder is not set"));
        return false;
    }
    QDir().mkpath(folder);
    // The flag changes only the extension; writeCsv writes the file in both cases.
    const QString ext = pdf ? QStringLiteral("pdf") : c.p7flag109 == QLatin1String("Y") ? QStringLiteral("xls") : QStringLiteral("csv");
    const QString path = QDir(folder).filePath(baseName + QLatin1Char('.') + ext);
    const bool ok = pdf ? rep::writePdf(rep::render(printed), path, &error) : rep::writeCsv(rep::render(*sheet, false), path, &error);
    if (!ok) {
        // A writer that fails without giving a reason still gets a message that names the path.
        dialogs().error(error.isEmpty() ? QStringLiteral("The file ") + path + QStringLiteral(" could not be written") : error);
        return false;
    }
    if (file)
        *file = path;
    reportFileWritten(path, !pdf);
    return true;
}

} // namespace qv::retscr
