/*
 * Collects a year, a range of pay periods and an optional council, runs the commercial council
 * figures over them and sends the result to the viewer or the printer. The read-only boxes act as
 * the input: eventFilter() turns a click on them into the year or range dialog, or a move to the
 * council grid. The range is also kept in the shared context, while shownec() holds the shown
 * council's details ready for the captions. output() reads the choices back from the boxes, so
 * whatever changes the year, range or council has to update them too.
 */
#include "screens/returns/qvqgcommnecscr.h"

#include "common/connect.h"
#include "common/context.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"
#include "returns/nec/neccommercial.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenregistry.h"
#include "screens/returns/returnscreenparts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QEvent>
#include <QTableWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace qv {

Tqvqgcommnec::Tqvqgcommnec(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvqgcommnec"));
    setWindowTitle(QStringLiteral("NEC Commercial Sector"));
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    edtscryear = makeEdit(this, "edtscryear", true);
    edtscryear->setToolTip(QStringLiteral("Click here to See figures for another financial year"));
    edtfromperiod = makeEdit(this, "edtfromperiod", true);
    edttoperiod = makeEdit(this, "edttoperiod", true);
    edtfromdate = makeEdit(this, "edtfromdate", true);
    edttodate = makeEdit(this, "edttodate", true);
    // The year and the range are chosen in the report engine's dialog, opened by a click.
    for (QLineEdit* e : {edtscryear, edtfromperiod, edttoperiod, edtfromdate, edttodate})
        e->installEventFilter(this);
    cmbnec = makeCombo(this, "cmbnec", {QStringLiteral("Yes"), QStringLiteral("No")}, {.current = QStringLiteral("No")});
    edtcode = makeEdit(this, "edtcode", true);
    edtdesc = makeEdit(this, "edtdesc", true);
    dbgnec = retscr::councilGrid(this);
    edtcode->installEventFilter(this);
    edtdesc->installEventFilter(this);
    edttcount = makeEdit(this, "edttcount", true);
    lblwait = makeLabel(this, "lblwait", QStringLiteral("Please wait whilst Report is being set up"));
    lblwait->hide();
    const std::pair<const char*, QWidget*> rows[] = {
        {"Company", edtcompany},           {"", edtcompanyname}, {"Year to View", edtscryear}, {"Pay Period From", edtfromperiod},
        {"", edtfromdate},                 {"Pay Period To", edttoperiod},   {"", edttodate},    {"Specific NEC", cmbnec}, {"NEC Code", edtcode},    {"", edtdesc},
        {"", dbgnec},                      {"Employees to Print", edttcount}};
    int r = 0;
    for (const auto& [caption, w] : rows) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), this), r, 0);
        grid->addWidget(w, r++, 1);
    }
    top->addLayout(grid);
    top->addWidget(lblwait);
    auto* buttons = new QHBoxLayout;
    btnpreview = makeButton(this, "btnpreview", QStringLiteral("Pre&view (F5)"));
    btnprint = makeButton(this, "btnprint", QStringLiteral("&Print (F8)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    for (QPushButton* b : {btnpreview, btnprint, btnexit})
        buttons->addWidget(b);
    top->addLayout(buttons);
    connect(btnpreview, &QPushButton::clicked, this, &Tqvqgcommnec::btnpreviewClick);
    connect(btnprint, &QPushButton::clicked, this, &Tqvqgcommnec::btnprintClick);
    connect(btnexit, &QPushButton::clicked, this, &Tqvqgcommnec::btnexitClick);
    // Connected only after the combo has its starting "No", so cmbnecChange() does not run during
    // construction; FormActivate() calls it once the boxes are filled.
    connect(cmbnec, &QComboBox::currentTextChanged, this, &Tqvqgcommnec::cmbnecChange);
    connect(dbgnec, &QTableWidget::cellClicked, this, [this](int row, int) { dbgnecCellClick(row); });
}

void Tqvqgcommnec::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!created_) {
        // Set before the call so that a show event arriving during FormActivate() cannot start it
        // twice. Later shows keep the user's choices.
        created_ = true;
        FormActivate();
    }
}

void Tqvqgcommnec::keyPressEvent(QKeyEvent* e)
{
    // The function keys go through click(), so they do nothing while their button is disabled, and
    // Enter moves the focus instead of pressing QDialog's default button.
    switch (e->key()) {
    case Qt::Key_F5: btnpreview->click(); return;
    case Qt::Key_F8: btnprint->click(); return;
    case Qt::Key_Escape: btnexit->click(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    default: QDialog::keyPressEvent(e);
    }
}

void Tqvqgcommnec::FormActivate()
{
    Context& c = ctx();
    try {
        a003startup();
        b58companyfolder();
        // Loaded before shownec(), which selects the company's council in this grid. If an earlier
        // call throws, the grid is not loaded, and the boxes are still filled from the context.
        retscr::loadCouncils(dbgnec);
    } catch (const DbError& e) {
        dialogs().error(e.message());
    }
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    // A year already being viewed is kept: viewyear 2023 stays 2023 although the tax year is 2024,
    // and 0 falls back to 2024. showrange() reads this box, so it must be filled first.
    edtscryear->setText(QString::number(c.viewyear > 0 ? c.viewyear : c.c2taxyear));
    showrange();
    shownec(c.c2nec.trimmed());
    cmbnecChange();
}

bool Tqvqgcommnec::eventFilter(QObject* watched, QEvent* e)
{
    // Only mouse presses are handled here. Returning true further down consumes the click, so the
    // box itself does not see it.
    if (e->type() != QEvent::MouseButtonPress)
        return QDialog::eventFilter(watched, e);
    if (watched == edtscryear) {
        edtscryearClick();
        return true;
    }
    if (watched == edtfromperiod || watched == edtfromdate || watched == edttoperiod || watched == edttodate) {
        pickperiods(watched == edttoperiod || watched == edttodate);
        return true;
    }
    if (watched == edtcode || watched == edtdesc) {
        dbgnec->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

// The order is year, first period, last period, first date, last date. The five pointers share one
// type, so a swapped pair would still compile and put values in the wrong boxes.
retscr::RangeBoxes Tqvqgcommnec::rangeBoxes() const { return {edtscryear, edtfromperiod, edttoperiod, edtfromdate, edttodate}; }

// The range of the viewed year: the periods updated in it, shown when there are any.
void Tqvqgcommnec::showrange()
{
    Context& c = ctx();
    c.viewyear = edtscryear->text().toInt();
    const int updates = retscr::updatesOfYear(c.c2comp, c.viewyear);
    // With 7 updates the range becomes 1 to 7. With none, the context's range and the boxes are
    // left as they were.
    if (updates > 0) {
        c.fromperiod = 1;
        c.toperiod = updates;
        retscr::showRange(rangeBoxes());
    }
}

void Tqvqgcommnec::edtscryearClick() { retscr::chooseYear(rangeBoxes()); }

// The range dialog opens only over a range already shown (a year without updates has none).
void Tqvqgcommnec::pickperiods(bool to)
{
    const QLineEdit* shown = to ? edttoperiod : edtfromperiod;
    if (!shown->text().trimmed().isEmpty())
        retscr::chooseRange(rangeBoxes(), to);
}

void Tqvqgcommnec::shownec(const QString& code)
{
    Context& c = ctx();
    // The old council's details are cleared before the query, so an unknown code or a failed read
    // shows the code with a blank name and cannot leave another council's address for the
    // captions.
    c.neccode = code;
    c.necname.clear();
    addr1_.clear();
    addr2_.clear();
    necemail_.clear();
    necphone_.clear();
    try {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select n2name, n2addr1, n2addr2, n2phone from qvnec where n2nec = ?"), {code});
        if (q.next()) {
            c.necname = q.value(0).toString().trimmed();
            addr1_ = q.value(1).toString().trimmed();
            addr2_ = q.value(2).toString().trimmed();
            necphone_ = q.value(3).toString().trimmed();
        }
    } catch (const DbError& e) {
        dialogs().error(e.message());
    }
    edtcode->setText(code);
    edtdesc->setText(c.necname);
    retscr::selectCouncil(dbgnec, code);
}

void Tqvqgcommnec::cmbnecChange()
{
    const bool one = cmbnec->currentText() == QLatin1String("Yes");
    // Switching to "Yes" goes back to the company's own council, even if another was clicked
    // earlier. Switching to "No" only hides the boxes and the grid.
    if (one)
        shownec(ctx().c2nec.trimmed());
    for (QWidget* w : {static_cast<QWidget*>(edtcode), static_cast<QWidget*>(edtdesc), static_cast<QWidget*>(dbgnec)})
        w->setVisible(one);
}

void Tqvqgcommnec::dbgnecCellClick(int row)
{
    // A row that yields no code is ignored, so the council shown stays.
    const QString code = retscr::councilAt(dbgnec, row);
    if (!code.isEmpty())
        shownec(code);
}

bool Tqvqgcommnec::output(bool preview)
{
    Context& c = ctx();
    const bool one = cmbnec->currentText() == QLatin1String("Yes");
    nec::CommercialOptions o;
    o.comp = c.c2comp;
    o.year = edtscryear->text().toInt();
    o.fromPeriod = edtfromperiod->text().toInt();
    o.toPeriod = edttoperiod->text().toInt();
    // With "No" the council is left empty, which stands for all councils, even though the hidden
    // code box still holds one.
    o.council = one ? edtcode->text().trimmed() : QString();  // the council the heading names
    c.viewyear = o.year;
    const nec::CommercialFigures f = nec::runCommercial(dm().ibquorin, o, &progress());
    if (!f.ok) {
        dialogs().error(f.failure);
        return false;
    }
    edttcount->setText(QString::number(f.taken));
    // The count is shown even when it is 0. Preview then closes the screen, while print leaves it
    // open so the choices can be changed.
    if (f.taken == 0) {
        if (preview) {
            dialogs().message(QStringLiteral("There are no records to Print "));
            reject();
        } else {
            dialogs().message(QStringLiteral("There are no records to Print"));
            dbgnec->setFocus();
        }
        return false;
    }
    lblwait->show();
    nec::CommercialCaptions cap;
    cap.company = c.compheading.trimmed().isEmpty() ? c.c2comp + QLatin1Char(' ') + c.c2name.trimmed() : c.compheading;
    cap.version = c.versioncaption;
    cap.range = QStringLiteral("Pay Periods ") + QString::number(o.fromPeriod) + QStringLiteral(" to ") + QString::number(o.toPeriod);
    cap.year = QStringLiteral("Tax Year ") + QString::number(o.year);
    // Counted again for the year being viewed, which may not be the current tax year.
    cap.updates = QStringLiteral("Pay Updates ") + QString::number(retscr::updatesOfYear(c.c2comp, o.year));
    cap.necLine = one ? QStringLiteral("NEC Printed: ") + edtcode->text().trimmed() + QStringLiteral(" - ") + edtdesc->text()
                      : QStringLiteral("Printed for all NECs");
    cap.necNumber = c.c2necno.trimmed();
    cap.address1 = c.c2addr1;
    cap.address2 = c.c2addr2;
    cap.address3 = c.c2addr3;
    cap.phone = c.c2phone;
    cap.cell = c.c2cell;
    cap.email = c.c2email;
    // Filled by the last shownec() call, so they belong to the council in the code box.
    cap.councilAddress1 = addr1_;
    cap.councilAddress2 = addr2_;
    cap.councilPhone = necphone_;
    nec::Tqvqgcommnecform form;
    form.build(f, cap);
    lblwait->hide();
    const bool ok = retscr::sendLayout(preview ? QStringLiteral("P") : QStringLiteral("S"), *form.QuickRep1, nullptr, QString());
    // Closes the screen even when sending failed; the result is kept first and returned.
    reject();
    return ok;
}

void Tqvqgcommnec::btnpreviewClick() { output(true); }
void Tqvqgcommnec::btnprintClick() { output(false); }
void Tqvqgcommnec::btnexitClick() { reject(); }

void installCommercialNecScreen()
{
    screens().registerScreen(QStringLiteral("Tqvqgcommnec"), [](QWidget* parent) -> QDialog* { return new Tqvqgcommnec(parent); });
}

} // namespace qv
