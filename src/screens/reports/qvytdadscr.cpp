// The employees of one allowance or deduction code's year-to-date totals.
#include "screens/reports/qvytdadscr.h"
#include "screens/common/namedwidgets.h"

#include "common/calendar.h"
#include "common/context.h"
#include "common/formatting.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "platform/dialogs.h"
#include "reports/engine/reportheads.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/numberkeys.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenkeys.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {
const QString kAmountMask = QStringLiteral("##,###,###,###.##");
}

// One class serves two screens: deductions_ picks the captions, the object names and, later, the
// queries and the context field. The grids, connections and filters are set up first because
// FormCreate, called last, fills the grids and chooses a code.
YtdCodeEmployeesScreen::YtdCodeEmployeesScreen(bool deductions, QWidget* parent) : QDialog(parent), deductions_(deductions)
{
    setObjectName(deductions ? QStringLiteral("qvytdda") : QStringLiteral("qvytdad"));
    setWindowTitle(deductions ? QStringLiteral("YTD Deductions by Employee ") : QStringLiteral("YTD Allowances by Employee "));
    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    edttaxyear = makeEdit(this, "edttaxyear", true);
    edtupdates = makeEdit(this, "edtupdates", true);
    edtscryear = makeEdit(this, "edtscryear", false);
    edtallow = makeEdit(this, "edtallow", false);
    edtallow->setMaxLength(5);
    edtadesc = makeEdit(this, "edtadesc", true);
    g->addWidget(edtcompany, 0, 0, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Tax Year"), this), 1, 0);
    g->addWidget(edttaxyear, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Pay Updates"), this), 1, 2);
    g->addWidget(edtupdates, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Tax Year"), this), 2, 0);
    g->addWidget(edtscryear, 2, 1);
    g->addWidget(new QLabel(deductions ? QStringLiteral("Deduction") : QStringLiteral("Allowance"), this), 3, 0);
    g->addWidget(edtallow, 3, 1);
    g->addWidget(edtadesc, 4, 1, 1, 3);
    top->addLayout(g);
    auto* grids = new QHBoxLayout;
    auto column = [&](const QString& caption, QTableWidget* grid) {
        auto* v = new QVBoxLayout;
        v->addWidget(new QLabel(caption, this));
        v->addWidget(grid);
        grids->addLayout(v);
    };
    const QString codeHead = deductions ? QStringLiteral("Deduction Code") : QStringLiteral("Allowance Code");
    dbgcodes = makeGrid(this, deductions ? "dbgdedn" : "dbgallow", {codeHead, QStringLiteral("Description")});
    dbgemployees = makeGrid(this, deductions ? "dbgless" : "dbgallp", {QStringLiteral("Number"), QStringLiteral("Amount")});
    dbgtotals = makeGrid(this, deductions ? "dbgytdcdedn" : "dbgcallow", {QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Amount")});
    column(codeHead, dbgcodes);
    column(deductions ? QStringLiteral("Employees with Deduction") : QStringLiteral("Employees with Allowance"), dbgemployees);
    column(deductions ? QStringLiteral("Non Zero Deductions") : QStringLiteral("Non Zero Allowances"), dbgtotals);
    top->addLayout(grids);
    auto* bar = new QHBoxLayout;
    imgpreview = makeImage(this, "imgpreview", "Preview Report (F5)");
    imgexit = makeImage(this, "imgexit", "Exit Screen (Esc)");
    btnpreview = makeButton(this, "btnpreview", QStringLiteral("Pre&view (F5)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    btnpreview->hide();
    btnexit->hide();
    bar->addStretch();
    for (QWidget* w : {static_cast<QWidget*>(imgpreview), static_cast<QWidget*>(imgexit), static_cast<QWidget*>(btnpreview),
                       static_cast<QWidget*>(btnexit)})
        bar->addWidget(w);
    top->addLayout(bar);

    connect(imgpreview, &QToolButton::clicked, this, [this] { btnpreviewClick(); });
    connect(btnpreview, &QPushButton::clicked, this, [this] { btnpreviewClick(); });
    connect(imgexit, &QToolButton::clicked, this, [this] { QDialog::reject(); });
    connect(btnexit, &QPushButton::clicked, this, [this] { QDialog::reject(); });
    // Rows are added in the order of codes_, so the row number is the index. Sorting the grid on
    // its own would break this.
    connect(dbgcodes, &QTableWidget::cellClicked, this, [this](int r, int) {
        if (r >= 0 && r < int(codes_.size()))
            chooseCode(codes_[size_t(r)].code);
    });
    connect(dbgtotals, &QTableWidget::cellClicked, this, [this](int r, int) {
        if (r >= 0 && r < int(totals_.size()))
            chooseCode(totals_[size_t(r)].code);   // chosen only when the code list holds it
    });
    // This signal comes on Enter as well as on leaving the box, so edtallowExit has to cope with
    // unchanged text.
    connect(edtallow, &QLineEdit::editingFinished, this, [this] { edtallowExit(); });
    for (QWidget* w : {static_cast<QWidget*>(edtallow), static_cast<QWidget*>(edtadesc), static_cast<QWidget*>(edtscryear)})
        w->installEventFilter(this);
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Leave, [this] { QDialog::reject(); });
    keys->on(ScreenKey::Preview, [this] { btnpreviewClick(); });
    FormCreate();
}

// Clicking the year box starts the year change instead of editing. Entering the code box keeps its
// text in entryText_, and a click then blanks it for typing; that click is not consumed, so the
// box still handles it. Key presses that are not fit for a whole number are refused in the watched
// boxes.
bool YtdCodeEmployeesScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtscryear && event->type() == QEvent::MouseButtonPress) {
        edtscryearClick();
        return true;
    }
    if (watched == edtallow && event->type() == QEvent::MouseButtonPress)
        edtallow->clear();
    if (watched == edtallow && event->type() == QEvent::FocusIn)
        entryText_ = edtallow->text();
    if (event->type() == QEvent::KeyPress && refuseNumberKey(static_cast<QKeyEvent*>(event), NumericSet::Digits)) return true;
    return QDialog::eventFilter(watched, event);
}

void YtdCodeEmployeesScreen::FormCreate()
{
    Context& c = ctx();
    a003startup();
    c.callmode = QStringLiteral("P");
    edtcompany->setText(c.c2comp + QStringLiteral("  ") + c.c2name);
    edttaxyear->setText(QString::number(c.c2taxyear));
    // The screen opens on the company's current tax year. viewyear is set before a137thisyrlastyr
    // runs, and yearupdates is read after it.
    c.viewyear = c.c2taxyear;
    a137thisyrlastyr();
    edtupdates->setText(QString::number(c.yearupdates));
    edtscryear->setText(QString::number(c.viewyear));
    try {
        codes_ = deductions_ ? deductionCodes(kMaxDednListed) : allowanceCodes(kMaxAllowListed);
    } catch (const DbError& err) {
        dialogs().error(QStringLiteral("Cannot read the Code Table\n") + err.message());
    }
    for (const YtdCodeTotal& t : codes_)
        appendGridRow(dbgcodes, {QString::number(t.code), t.desc});
    // Fills the totals even when the code list is empty or could not be read; with codes present,
    // chooseCode refreshes again for the first one.
    refresh();
    if (!codes_.empty())
        chooseCode(codes_.front().code);
}

// Makes a code the current one, for grid clicks, typed codes and the opening alike. A code missing
// from codes_ returns false and changes nothing, so callers can use it as the validity test.
// Otherwise the code goes to the context, the boxes and the grid selection before the employees
// are read.
bool YtdCodeEmployeesScreen::chooseCode(int code)
{
    auto it = std::find_if(codes_.begin(), codes_.end(), [code](const YtdCodeTotal& t) { return t.code == code; });
    if (it == codes_.end())
        return false;
    code_ = code;
    desc_ = it->desc;
    Context& c = ctx();
    if (deductions_)
        c.dedncode = code;
    else
        c.allowcode = code;
    edtallow->setText(QString::number(code));
    // The accepted code becomes the text to fall back on, so a later blank or invalid entry
    // returns to it and not to an older one.
    entryText_ = edtallow->text();
    edtadesc->setText(desc_);
    dbgcodes->selectRow(int(it - codes_.begin()));
    refresh();
    return true;
}

// Reads both right-hand grids for the context's viewyear and the current code. Row n of the totals
// grid matches totals_[n], which the click handler relies on, so the two are filled together.
void YtdCodeEmployeesScreen::refresh()
{
    const int year = ctx().viewyear;
    try {
        totals_.clear();
        const std::vector<YtdCodeTotal> all = deductions_ ? companyDednTotals(year, QString()) : companyAllowTotals(year, false);
        dbgtotals->setRowCount(0);
        for (const YtdCodeTotal& t : all) {
            totals_.push_back(t);
            appendGridRow(dbgtotals, {QString::number(t.code), t.desc, formatFloat(t.amt, kAmountMask)});
        }
        dbgemployees->setRowCount(0);
        // A negative code_ means that none is chosen yet, and the employee grid then stays empty.
        if (code_ >= 0)
            for (const CodeEmployee& e : deductions_ ? dednEmployees(code_, year) : allowEmployees(code_, year))
                appendGridRow(dbgemployees, {e.number, formatFloat(e.amt, kAmountMask)});
    } catch (const DbError& err) {
        dialogs().error(QStringLiteral("Cannot read the Year To Date Totals\n") + err.message());
    }
}

// Checks a typed code. A blank gets the earlier text back and unchanged text returns without a new
// read. With 105 current, "0105" differs as text, is read as 105, and chooseCode writes it back as
// "105". Text that is no number, or a code not in the list, brings the message, the earlier text
// and the focus back.
void YtdCodeEmployeesScreen::edtallowExit()
{
    const QString typed = edtallow->text().trimmed();
    if (typed.isEmpty()) {
        edtallow->setText(entryText_);
        return;
    }
    if (typed == entryText_.trimmed())
        return;
    bool numeric = false;
    const int code = typed.toInt(&numeric);
    if (!numeric || !chooseCode(code)) {
        dialogs().message(deductions_ ? QStringLiteral("Invalid Deduction Code - Please re-enter") : QStringLiteral("Invalid Allowance Code - Please re-enter"));
        edtallow->setText(entryText_);
        edtallow->setFocus();
    }
}

void YtdCodeEmployeesScreen::edtscryearClick()
{
    Context& c = ctx();
    LineEditField year(edtscryear);
    // n25chgyear works on the context, so the year is compared before and after; an unchanged year
    // costs no new read.
    const int before = c.viewyear;
    n25chgyear(year);
    if (c.viewyear != before)
        changeYear(c.viewyear);
}

void YtdCodeEmployeesScreen::changeYear(int year)
{
    // refresh takes its year from the context, so this comes first. The chosen code stays, and its
    // employees are read for the new year.
    ctx().viewyear = year;
    edtscryear->setText(QString::number(year));
    refresh();
}

// Prints the employees of the current code, read afresh for the viewed year and not taken from the
// grid. It returns false with no code chosen or after a database error, otherwise what
// n114pdatehds returns.
bool YtdCodeEmployeesScreen::btnpreviewClick()
{
    Context& c = ctx();
    if (code_ < 0)
        return false;
    bool ok = false;
    try {
        // The print settings are shared state and go in before the form is created and opened.
        c.printmode = QStringLiteral("P");
        c.callmode = QStringLiteral("P");
        c.holdoutput = QStringLiteral("N");
        repvars().headingmode = QStringLiteral("X");
        YtdCodeEmployeesForm form(deductions_);
        // The last argument is true for allowances in every case; for deductions it is what
        // companyColumn() returns.
        form.open(code_, desc_, deductions_ ? dednEmployees(code_, c.viewyear) : allowEmployees(code_, c.viewyear), !deductions_ || companyColumn());
        form.selectPrinted(form.QuickRep1, QString());
        ok = n114pdatehds();
    } catch (const DbError& err) {
        dialogs().error(QStringLiteral("Cannot print the Employees of Code ") + QString::number(code_) + QLatin1Char('\n') + err.message());
    }
    // Reached after a print and after a caught database error alike, so neither leaves a current
    // report set for the next one.
    repvars().currep.reset();
    return ok;
}

} // namespace qv
