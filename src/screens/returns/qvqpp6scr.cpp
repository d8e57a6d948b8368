/*
 * Lets the user choose a tax year, a pay-point range and a currency choice, and turns them into P6
 * certificates that are previewed or written as a PDF. The constructor builds and connects the
 * widgets without reading data; the first show event loads the company's stored values into year_,
 * single_, payPointHeadings_ and q1flag52_. From these takeYear sets the combos, and makefilename
 * derives the file name from the year and the combos. Printing gathers the same fields and boxes
 * into one options object, from which the certificate document is built. The shared context
 * carries company, year and folder between the dialog and the common routines.
 */
#include "screens/returns/qvqpp6scr.h"

#include "common/connect.h"
#include "common/context.h"
#include "common/currency.h"
#include "common/outputnotices.h"
#include "common/questrec.h"
#include "common/startup.h"
#include "common/boxkey.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "reports/engine/reportoutput.h"
#include "returns/zimra/zimrap6.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenregistry.h"
#include "screens/returns/returnscreenhelpers.h"
#include "screens/returns/returnscreenparts.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTime>
#include <QVBoxLayout>

namespace qv {

namespace {

using retscr::trimmedText;

using retscr::db;

} // namespace

Tqvqpp6::Tqvqpp6(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvqpp6"));
    setWindowTitle(QStringLiteral("Year End P6 Tax Return"));
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    edtscryear = makeEdit(this, "edtscryear", true);
    cmbsem = makeCombo(this, "cmbsem", {QStringLiteral("1"), QStringLiteral("2")});
    cmbnstflag = makeCombo(this, "cmbnstflag", {QStringLiteral("Just ZWL"), QStringLiteral("Both Currencies")},
                           {.hint = QStringLiteral("Print Just ZWL Periods or Both")});
    edtfromppt = makeEdit(this, "edtfromppt", false);
    edttoppt = makeEdit(this, "edttoppt", false);
    edtfrommanno = makeEdit(this, "edtfrommanno", false);
    edttomanno = makeEdit(this, "edttomanno", false);
    edtfilename = makeEdit(this, "edtfilename", false);
    edtfilename->setToolTip(QStringLiteral("This File will be created in the Folder shown below"));
    edtpfolder = makeEdit(this, "edtpfolder", true);
    edtpfolder->setToolTip(QStringLiteral("Click here if you want to Change the Folder for the PDF File"));
    const std::pair<const char*, QWidget*> rows[] = {
        {"Company", edtcompany},          {"", edtcompanyname},          {"Tax Year", edtscryear},
        {"Semester", cmbsem},             {"Just ZWL/ Both Currency Periods", cmbnstflag},
        {"From Pay Point", edtfromppt},   {"To Pay Point", edttoppt},    {"From Employee", edtfrommanno},
        {"To Employee", edttomanno},      {"Excel  / PDF File Name", edtfilename}, {"PDF Folder", edtpfolder}};
    int r = 0;
    for (const auto& [caption, w] : rows) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), this), r, 0);
        grid->addWidget(w, r++, 1);
    }
    top->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    btnpreview = placed(buttons, makeButton(this, "btnpreview", QStringLiteral("Pre&view (F5)")));
    btnpdf = placed(buttons, makeButton(this, "btnpdf", QStringLiteral("PD&F (F10)")));
    btnexit = placed(buttons, makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)")));
    top->addLayout(buttons);
    connect(btnpreview, &QPushButton::clicked, this, &Tqvqpp6::btnpreviewClick);
    connect(btnpdf, &QPushButton::clicked, this, &Tqvqpp6::btnpdfClick);
    connect(btnexit, &QPushButton::clicked, this, &Tqvqpp6::btnexitClick);
    // The activated signal comes from a user's choice and not from setCurrentText, so takeYear can
    // set both combos without triggering this slot and has to call makefilename itself.
    connect(cmbsem, &QComboBox::activated, this, &Tqvqpp6::cmbsemChange);
    connect(cmbnstflag, &QComboBox::activated, this, &Tqvqpp6::cmbsemChange);
    // Setting a box's text in code does not emit editingFinished, which is why FormCreate calls
    // rangeChanged by hand after filling the two boxes.
    for (QLineEdit* e : {edtfromppt, edttoppt})
        connect(e, &QLineEdit::editingFinished, this, &Tqvqpp6::rangeChanged);
    // A QLineEdit has no clicked signal, so presses on the year and folder boxes are caught
    // through the event filter.
    edtscryear->installEventFilter(this);
    edtpfolder->installEventFilter(this);
    edtscryear->setToolTip(QStringLiteral("Click here to choose another tax year"));
}

// Returning true swallows the press, so the box itself never handles it; other events go on to
// QDialog.
bool Tqvqpp6::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtscryear && event->type() == QEvent::MouseButtonPress) {
        edtscryearClick();
        return true;
    }
    if (watched == edtpfolder && event->type() == QEvent::MouseButtonPress) {
        edtpfolderClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The year travels through the context: viewyear is loaded with the current year, n25chgyear may
// change it, and a positive, different value is taken over. Zero, a negative value or the same
// year leaves the combos and the file name as they were.
void Tqvqpp6::edtscryearClick()
{
    Context& c = ctx();
    c.viewyear = year_;
    LineEditField year(edtscryear);
    n25chgyear(year);
    if (c.viewyear > 0 && c.viewyear != year_) {
        year_ = c.viewyear;
        takeYear();
    }
    // Puts the year in force back into the box, whatever text the year choice left there.
    edtscryear->setText(QString::number(year_));
}

// The shared folder dialog for PDF files; the folder chosen is the company's PDF folder, where
// the certificates are written.
void Tqvqpp6::edtpfolderClick()
{
    Context& c = ctx();
    c.outfileext = QStringLiteral("pdf");
    // The folder dialog is a handler installed elsewhere; while none is set, the user gets a
    // message and the folder stays unchanged.
    if (!rangeDialogs().showexfolder) {
        dialogs().message(kScreenNotBuilt);
        return;
    }
    rangeDialogs().showexfolder();
    edtpfolder->setText(c.pdffolder);
}

// The year's semester and currency choices (the final-FDS-ready mark of the settings row), then
// the file name.
void Tqvqpp6::takeYear()
{
    Context& c = ctx();
    // Set here as well as in edtscryearClick, because FormCreate reaches this method without
    // passing through the click.
    c.viewyear = year_;
    edtscryear->setText(QString::number(year_));
    a312storenstusage();
    const bool twosem = year_ >= 2022 && year_ <= 2024;
    // A mark of "2" selects semester 2; any other mark, blank and "A" included, selects semester
    // 1.
    cmbsem->setCurrentText(q1flag52_ == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1"));
    cmbnstflag->setCurrentText((q1flag52_ == QLatin1String("1") || q1flag52_ == QLatin1String("2") || !c.mixedcurrency)
                                   ? QStringLiteral("Just ZWL")
                                   : QStringLiteral("Both Currencies"));
    // Hiding the semester combo does not clear it: yearcode and the year-end caption in print
    // still read its text. Code that asks whether a semester applies must test the visibility, as
    // makefilename does.
    cmbsem->setVisible(twosem && q1flag52_ != QLatin1String("A"));
    cmbnstflag->setVisible(c.mixedcurrency);
    // Must come after the two setVisible calls, since the name includes the semester only when its
    // combo is visible.
    makefilename();
}

// One pay point: the ITF16's own one-pay-point return, or a range whose ends are the same.
bool Tqvqpp6::onePayPoint() const
{
    // A blank From box does not count as one pay point, although two blank boxes would compare
    // equal. Both ends go through boxKey so that they are compared as keys and not as typed text.
    const QString from = boxKey(edtfromppt->text(), KeyKind::PayPoint);
    return single_ || (!from.trimmed().isEmpty() && from == boxKey(edttoppt->text(), KeyKind::PayPoint));
}

void Tqvqpp6::rangeChanged()
{
    const bool one = onePayPoint();
    // Read before the visibility changes, so that the lookup below runs only when the employee
    // boxes go from hidden to shown. Leaving a pay-point box again while they are already shown
    // keeps an employee range the user has typed.
    const bool wasShown = edtfrommanno->isVisibleTo(this);
    edtfrommanno->setVisible(one);
    edttomanno->setVisible(one);
    if (!one || wasShown)
        return;
    // Its first and last employee (not the company-total row "99999"), shown as typed.
    try {
        QSqlQuery q = db().exec(QStringLiteral("select min(m1number), max(m1number) from qvmaster where m1comp = ? and m1ppt = ? "
                                               "and m1number <> '99999'"),
                                {ctx().c2comp, boxKey(edtfromppt->text(), KeyKind::PayPoint)});
        // An aggregate query without group by returns one row even when no employee matches, with
        // null in both columns. The null test therefore leaves the boxes untouched for a pay point
        // without employees.
        if (q.next() && !q.value(0).isNull()) {
            edtfrommanno->setText(q.value(0).toString().trimmed());
            edttomanno->setText(q.value(1).toString().trimmed());
        }
    } catch (const DbError& e) {
        dialogs().error(e.message());
    }
}

void Tqvqpp6::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A dialog gets a show event each time it is shown, but the stored values may be loaded just
    // once or they would overwrite the user's choices. The mark is set before the load, so a show
    // event arriving during it does not start a second one.
    if (!created_) {
        created_ = true;
        FormCreate();
    }
}

// The keys click the buttons instead of calling the slots, so both ways share one path. Enter
// moves to the next field and is not passed to QDialog, which would press the default button.
void Tqvqpp6::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F5: btnpreview->click(); return;
    case Qt::Key_F10: btnpdf->click(); return;
    case Qt::Key_Escape: btnexit->click(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    default: QDialog::keyPressEvent(e);
    }
}

// The order matters: a003startup comes before the company's fields are used, and year_ and
// q1flag52_ must be set before takeYear reads them. A database error ends the load at that step
// and is reported, leaving the later steps undone.
void Tqvqpp6::FormCreate()
{
    Context& c = ctx();
    try {
        a003startup();
        edtcompany->setText(c.c2comp);
        edtcompanyname->setText(c.c2name);
        QSqlQuery p = db().exec(QStringLiteral("select p7ppt, p7toppt, p7flag70, p7taxyear, p7flag84 from qvparam where p7comp = ?"),
                                {c.c2comp});
        if (p.next()) {
            edtfromppt->setText(trimmedText(p.value(0)));
            edttoppt->setText(trimmedText(p.value(1)));
            single_ = trimmedText(p.value(2)) == QLatin1String("Y");
            // toInt gives 0 for a null or non-numeric value and year_ starts at 0, so an unusable
            // value and a missing row both lead to the fallback below.
            year_ = p.value(3).toInt();
            payPointHeadings_ = trimmedText(p.value(4)) == QLatin1String("Y");
        }
        // The return's own year: the last ITF16 run's, else the company's.
        if (year_ <= 0)
            year_ = c.c2taxyear;
        a33rdquest();
        q1flag52_ = c.q1flag52.trimmed();
        takeYear();
        // With a single-pay-point return the To box is hidden and print uses the From key for both
        // ends.
        edttoppt->setVisible(!single_);
        // Hidden first so that rangeChanged sees the boxes as not yet shown and looks up the
        // employee range when there is one pay point.
        edtfrommanno->setVisible(false);
        edttomanno->setVisible(false);
        rangeChanged();
        zimra::markP6PayPoints(db(), c.c2comp);
        b58companyfolder();
        edtpfolder->setText(c.pdffolder);
    } catch (const DbError& e) {
        dialogs().error(e.message());
    }
    // Outside the try block, so the name box is filled even when the load stopped early.
    makefilename();
}

// Works from the combos' present text at each call, so nothing has to be refreshed when a choice
// changes. The last argument is true for a company without mixed currencies.
int Tqvqpp6::yearcode() const
{
    return zimra::p6PrintYearCode(year_, cmbsem->currentText().toInt(), cmbnstflag->currentText() == QLatin1String("Both Currencies"),
                                  !ctx().mixedcurrency);
}

// For company ABC with mixed currencies, year 2023, semester 2 shown and "Just ZWL" chosen, the
// name is "ABC P6s 2023 Sem 2 ZWL". Without mixed currencies the currency part is left out.
void Tqvqpp6::makefilename()
{
    QString name = ctx().c2comp.trimmed() + QStringLiteral(" P6s ") + QString::number(year_);
    if (cmbsem->isVisibleTo(this))
        name += QStringLiteral(" Sem ") + cmbsem->currentText();
    if (ctx().mixedcurrency) {
        // For 2021 to 2024 the currency combo decides the ending; for other years the print year
        // code does, with 2020 and 1920 giving ZWL and other codes US$.
        if (year_ == 2021 || (year_ >= 2022 && year_ <= 2024))
            name += cmbnstflag->currentText() == QLatin1String("Just ZWL") ? QStringLiteral(" ZWL") : QStringLiteral(" Both Currencies");
        else
            name += (yearcode() == 2020 || yearcode() == 1920) ? QStringLiteral(" ZWL") : QStringLiteral(" US$");
    }
    // Replaces a name the user typed, so a typed name lasts until the year or a combo is changed.
    edtfilename->setText(name);
}

void Tqvqpp6::cmbsemChange() { makefilename(); }

// Returns false after reporting a failed address read, build or PDF write. The preview branch
// leaves before the file steps and so does not touch lastfile_.
bool Tqvqpp6::print(bool pdf)
{
    Context& c = ctx();
    zimra::P6Options o;
    o.comp = c.c2comp;
    o.year = year_;
    o.yearCode = yearcode();
    // Needs both marks: pay-point headings have no effect on a return that covers a range.
    o.payPointAsEmployer = single_ && payPointHeadings_;
    const QString from = boxKey(edtfromppt->text(), KeyKind::PayPoint),
                  to = single_ ? from : boxKey(edttoppt->text(), KeyKind::PayPoint);
    o.fromPpt = from;
    o.toPpt = to;
    // The employee boxes keep their text when hidden, so they are read only for one pay point;
    // otherwise an old employee range would narrow a wider return.
    if (onePayPoint()) {
        o.fromEmployee = boxKey(edtfrommanno->text(), KeyKind::Employee);
        o.toEmployee = boxKey(edttomanno->text(), KeyKind::Employee);
    }
    // The caption depends on the combo's text, not on its visibility. For 2019 with a blank mark
    // the combo is hidden but holds "1", giving "31st July"; with mark "2" the same year gives
    // "31st December". Semester 1 of 2024 gives "5th April", and mark "A" gives "31st December" in
    // any year.
    const bool sem1 = cmbsem->currentText() == QLatin1String("1") && q1flag52_ != QLatin1String("A");
    o.yearEndCaption = (sem1 && year_ == 2024)                                           ? QStringLiteral("5th April")
                       : (sem1 && (year_ == 2019 || year_ == 2022 || year_ == 2023)) ? QStringLiteral("31st July")
                                                                                       : QStringLiteral("31st December");
    if (cmbsem->isVisibleTo(this))
        o.semesterCaption = QStringLiteral("Semester ") + cmbsem->currentText();
    o.runDate = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    o.runTime = QTime::currentTime().toString(QStringLiteral("hh:mm"));
    o.reportRef = QStringLiteral("Quorin P6");
    try {
        // The employer's address: the pay point's physical address for a one-pay-point return
        // (the company's physical address when the pay point has none), else the postal address.
        QString a1, a2, a3;
        if (single_) {
            QSqlQuery q = db().exec(QStringLiteral("select p1addr1, p1addr2, p1addr3 from qvppt where p1comp = ? and p1ppt = ?"),
                                    {c.c2comp, from});
            if (q.next()) {
                a1 = trimmedText(q.value(0));
                a2 = trimmedText(q.value(1));
                a3 = trimmedText(q.value(2));
            }
            // The first line alone decides: if it is blank, all three lines are replaced by the
            // company's, even when the pay point has a second or third line.
            if (a1.isEmpty()) {
                QSqlQuery p = db().exec(QStringLiteral("select p7paddr1, p7paddr2, p7paddr3 from qvparam where p7comp = ?"),
                                        {c.c2comp});
                if (p.next()) {
                    a1 = trimmedText(p.value(0));
                    a2 = trimmedText(p.value(1));
                    a3 = trimmedText(p.value(2));
                }
            }
        } else {
            a1 = c.c2addr1;
            a2 = c.c2addr2;
            a3 = c.c2addr3;
        }
        o.address1 = a1;
        o.address2 = a2;
        o.address3 = a3;
    } catch (const DbError& e) {
        dialogs().error(e.message());
        return false;
    }
    const zimra::P6Result r = zimra::buildP6Certificates(db(), o);
    if (!r.ok) {
        dialogs().error(r.failure);
        return false;
    }
    if (!pdf)
        return rep::previewDocument(r.document, 100);
    // The folder in the box may not exist yet; mkpath creates missing parent folders too and
    // accepts one that is already there.
    QDir().mkpath(edtpfolder->text());
    const QString path = QDir(edtpfolder->text()).filePath(edtfilename->text() + QStringLiteral(".pdf"));
    QString error;
    if (!rep::writePdf(r.document, path, &error)) {
        dialogs().error(error);
        return false;
    }
    // Set after a successful write, so lastFile() keeps the previous path when a later attempt
    // fails.
    lastfile_ = path;
    reportFileWritten(path, false);
    return true;
}

void Tqvqpp6::btnpreviewClick()
{
    // The result of print is not needed here, because print has already shown any error itself.
    if (dialogs().confirm(QStringLiteral("Are you sure you want to Preview this report?")))
        print(false);
}

void Tqvqpp6::btnpdfClick()
{
    if (dialogs().confirm(QStringLiteral("Are you sure you want to Create this PDF?")))
        print(true);
}

void Tqvqpp6::btnexitClick() { reject(); }

// The registry keeps a factory under the class name, and each call of it makes a new dialog owned
// by the given parent.
void installP6Screen()
{
    screens().registerScreen(QStringLiteral("Tqvqpp6"), [](QWidget* parent) -> QDialog* { return new Tqvqpp6(parent); });
}

} // namespace qv
