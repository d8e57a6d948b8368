/*
 * Puts a group of radio buttons on the common report frame and turns the chosen one into a list
 * number and a file title. A click goes through listClick, which sets reportno in the context and
 * title_; a run then comes to runReport, which names the file, shuts the controls and hands the
 * number to runSetupList. btnallClick drives the same runReport in a loop for the spreadsheets and
 * puts the earlier choice back afterwards. The context and the output name are shared state, so
 * setupFileName has to follow a change of title_ before the list is written.
 */
#include "screens/reports/qvqrsetupscr.h"

#include "common/context.h"
#include "common/sharedvars.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "reports/engine/reportheads.h"
#include "reports/masterfile/setuplists.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenregistry.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace qv {

Tqvqrsetup::Tqvqrsetup(QWidget* parent) : ReportFrameScreen(QStringLiteral("qvqrsetup"), QStringLiteral("Reports for Set Up Files"), parent)
{
    pptRangeShown = false;
    employeeRangeShown = false;
    cmbnewpage->hide();
    if (auto* l = findChild<QLabel*>(QStringLiteral("lblnewpage"))) l->hide();
    rdgsetup = makeNamed<QGroupBox>(this, "rdgsetup", QStringLiteral("Set Up Files"));
    auto* g = new QGridLayout(rdgsetup);
    // Stores each button in lists under its list number, so that listClick can find it again; slot
    // 0 stays null. The handler hangs on clicked, which setChecked does not emit, so listClick can
    // check the button without calling itself.
    auto radio = [&](const char* name, const char* caption, int list, int row, int col) {
        auto* r = makeNamed<QRadioButton>(rdgsetup, name, QString::fromLatin1(caption));
        r->setAutoExclusive(true);
        g->addWidget(r, row, col);
        lists[std::size_t(list)] = r;
        connect(r, &QRadioButton::clicked, this, [this, list] { listClick(list); });
        return r;
    };
    rdballow = radio("rdballow", "Allowances", kSetupAllowances, 0, 0);
    rdbdedn = radio("rdbdedn", "Deductions", kSetupDeductions, 1, 0);
    rdbcost = radio("rdbcost", "Cost Centres", kSetupCosts, 2, 0);
    rdbgrade = radio("rdbgrade", "Grades", kSetupGrades, 3, 0);
    rdbcostacnt = radio("rdbcostacnt", "Department Accounts", kSetupDeptAccounts, 4, 0);
    rdbppt = radio("rdbppt", "Pay Points", kSetupPayPoints, 0, 1);
    rdbmedaid = radio("rdbmedaid", "Medical Aids", kSetupMedaids, 1, 1);
    rdbbank = radio("rdbbank", "Banks", kSetupBanks, 2, 1);
    rdbbranch = radio("rdbbranch", "Bank Branches", kSetupBranches, 3, 1);
    rdbminimum = radio("rdbminimum", "Minimum Wage", kSetupMinimum, 4, 1);
    options->addWidget(rdgsetup, optionRows++, 0, 1, 3);
    btnall = makeButton(this, "btnall", QStringLiteral("&Create Excel Files for All"));
    btnimport = makeButton(this, "btnimport", QStringLiteral("&Import All Set Up Files"), {.enterMayPress = true});
    btnimport->hide();
    lblwait = makeLabel(this, "lblwait", QStringLiteral("Please Wait whilst Table is Set Up "));
    lblwait->hide();
    // The button and the wait label share one row: optionRows moves on with the second call, not
    // the first.
    options->addWidget(btnall, optionRows, 0);
    options->addWidget(lblwait, optionRows++, 1);
    connect(btnall, &QPushButton::clicked, this, &Tqvqrsetup::btnallClick);
    Context& c = ctx();
    c.reportno = kSetupAllowances;
    c.callmode = QStringLiteral("C");
}

// Starts from the allowances number without checking a radio button, so a run before any click
// prints the allowances.
void Tqvqrsetup::activateOptions()
{
    Context& c = ctx();
    c.reportno = kSetupAllowances;
    c.callmode = QStringLiteral("C");
    // Until a list is chosen the name is the company code and "allows" with no blank.
    title_ = c.c2comp + QStringLiteral("allows");
    rdbcostacnt->setVisible(c.p7flag2.trimmed() != QLatin1String("N"));
}

QString Tqvqrsetup::fileTitle() const { return title_; }

void Tqvqrsetup::setupFileName()
{
    Context& c = ctx();
    c.outfiletitle = title_;
    vars().outfilename = c.outfiletitle + QLatin1Char('.') + c.outfileext;
    // The slash is taken out of the file name alone, since it would otherwise be read as a further
    // folder in the path.
    vars().outfilepath = joinPath(folderUnderRoot(c.csvfolder), QString(vars().outfilename).remove(QLatin1Char('/')));
    edtfilename->setText(vars().outfilename);
    edtfolder->setText(c.csvfolder);
    edtpfolder->setText(c.pdffolder);
}

void Tqvqrsetup::listClick(int list)
{
    // A click during a run would change reportno and title_ under the running list, so it is
    // dropped. The two bounds also keep the index into lists within the array.
    if (busy_ || list < kSetupGrades || list > kSetupDeptAccounts) return;
    Context& c = ctx();
    c.reportno = list;
    title_ = c.c2comp + setupListTitle(list);
    if (QRadioButton* r = lists[std::size_t(list)]) r->setChecked(true);
    setupFileName();
}

QString Tqvqrsetup::question(const QString& printmode) const
{
    if (printmode == QLatin1String("P")) return QString();
    if (printmode == QLatin1String("F")) return kPdfQuestion;
    return kSetupExcelQuestion;
}

void Tqvqrsetup::setBusy(bool busy)
{
    busy_ = busy;
    for (QWidget* w : {static_cast<QWidget*>(imgexcel), static_cast<QWidget*>(imgpdf), static_cast<QWidget*>(imgexit),
                       static_cast<QWidget*>(rdgsetup)})
        w->setVisible(!busy);
    lblwait->setVisible(busy);
    for (QLineEdit* e : {edtfilename, edtfolder, edtpfolder}) e->setReadOnly(busy);
    // The department accounts button follows the company flag and not the busy state, so the rule
    // is applied again once the group is back.
    if (!busy) rdbcostacnt->setVisible(ctx().p7flag2.trimmed() != QLatin1String("N"));
}

bool Tqvqrsetup::runReport()
{
    Context& c = ctx();
    int list = c.reportno;
    // The minimum wages print the grades list, under its number and title.
    if (list == kSetupMinimum) {
        // The number goes back into the context as well as into the local, so both name the grades
        // list during and after the run.
        list = kSetupGrades;
        c.reportno = list;
        title_ = c.c2comp + setupListTitle(list);
    }
    setupFileName();
    setBusy(true);
    bool out = false;
    try {
        out = runSetupList(list);
    } catch (...) {
        // The controls come back before the error travels on; otherwise busy_ would stay set and
        // listClick and btnallClick would ignore later clicks.
        setBusy(false);
        throw;
    }
    setBusy(false);
    return out;
}

void Tqvqrsetup::btnallClick()
{
    if (busy_) return;
    Context& c = ctx();
    // The loop and runReport both overwrite reportno and title_, so the operator's choice is kept
    // here for the end.
    const int held = c.reportno;
    const QString heldTitle = title_;
    for (QWidget* w : {static_cast<QWidget*>(imgexcel), static_cast<QWidget*>(btnall), static_cast<QWidget*>(imgpreview)}) w->hide();
    c.printmode = QStringLiteral("E");
    // Every list's file named once, at the end; none after a list that failed.
    OutputNoticeHold written;
    bool failed = false;
    // The loop counts in its own variable because runReport may change reportno. The first list
    // that returns false or throws ends the loop, and the steps that restore the screen still
    // follow.
    for (int list = kSetupGrades; list <= kSetupMinimum; ++list) {
        c.reportno = list;
        title_ = c.c2comp + setupListTitle(list);
        try {
            if (!runReport()) {
                failed = true;
                break;
            }
        } catch (const std::exception& e) {
            dialogs().error(kWorkRowsFailed + QString::fromUtf8(e.what()));
            failed = true;
            break;
        }
    }
    if (!failed && !written.files().isEmpty()) {
        // A list written twice (the minimum wages print the grades list) is one file.
        QStringList names;
        for (const QString& f : written.files()) names << QFileInfo(f).fileName();
        names.removeDuplicates();
        dialogs().message(QString::number(names.size()) + QStringLiteral(" spreadsheet files written in ")
                          + QDir::toNativeSeparators(QFileInfo(written.files().first()).absolutePath()) + QStringLiteral(":\n")
                          + names.join(QLatin1Char('\n')));
    }
    for (QWidget* w : {static_cast<QWidget*>(imgexcel), static_cast<QWidget*>(btnall), static_cast<QWidget*>(imgpreview)}) w->show();
    c.reportno = held;
    title_ = heldTitle;
    setupFileName();
}

void installSetupListsScreen()
{
    screens().registerScreen(QStringLiteral("Tqvqrsetup"), [](QWidget* parent) -> QDialog* { return new Tqvqrsetup(parent); });
}

} // namespace qv
