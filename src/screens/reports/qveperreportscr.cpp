#include "screens/reports/qveperreportscr.h"

#include "common/connect.h"
#include "common/context.h"
#include "common/sharedvars.h"
#include "common/startup.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "reports/commonoptions.h"
#include "reports/reporttitles.h"
#include "screens/common/screenfit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

QLineEdit* lineEdit(QWidget* parent, const char* name, bool readOnly = true)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(readOnly);
    return e;
}

QToolButton* image(QWidget* parent, const char* name, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(hint);
    b->setToolTip(hint);
    return b;
}

// The option boxes of the screen, with the label beside each.
const char* const kOptionBoxes[] = {"cmball",     "cmbsalary",   "cmbnostra", "cmbusd",       "cmbnec",  "cmbpmethod",
                                    "cmbnewpage", "cmbpptorder", "cmbwhat",   "cmbendofyear", "cmbrange", "cmbppt",
                                    "cmbfdsfilter"};

} // namespace

Tqveperreport::Tqveperreport(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qveperreport"));
    setWindowTitle(QStringLiteral("Common Reports"));
    // The fields stand on a page that scrolls; the action buttons stay in view below it.
    auto* page = new QWidget(this);
    auto* top = new QVBoxLayout(page);

    auto* head = new QGridLayout;
    edtcompany = lineEdit(this, "edtcompany");
    edtcompanyname = lineEdit(this, "edtcompanyname");
    edtcompanyname->setStyleSheet(QStringLiteral("background-color: #87CEEB"));
    edttaxyear = lineEdit(this, "edttaxyear");
    edtperiod = lineEdit(this, "edtperiod");
    edtpaydate = lineEdit(this, "edtpaydate");
    head->addWidget(edtcompany, 0, 0);
    head->addWidget(edtcompanyname, 0, 1, 1, 2);
    head->addWidget(new QLabel(QStringLiteral("Tax Year"), this), 1, 0);
    head->addWidget(edttaxyear, 2, 0);
    head->addWidget(new QLabel(QStringLiteral("Pay Period"), this), 1, 1);
    head->addWidget(edtperiod, 2, 1);
    head->addWidget(new QLabel(QStringLiteral("Pay Date"), this), 1, 2);
    head->addWidget(edtpaydate, 2, 2);
    top->addLayout(head);

    auto* rep = new QGridLayout;
    edtrepno = lineEdit(this, "edtrepno");
    edtrepname = lineEdit(this, "edtrepname");
    cmbreport = new QComboBox(this);
    cmbreport->setObjectName(QStringLiteral("cmbreport"));
    lblpast = new QLabel(this);
    lblpast->setObjectName(QStringLiteral("lblpast"));
    rep->addWidget(lblpast, 0, 0, 1, 3);
    rep->addWidget(edtrepno, 1, 0);
    rep->addWidget(edtrepname, 1, 1);
    rep->addWidget(cmbreport, 1, 2);
    top->addLayout(rep);

    auto* ranges = new QGridLayout;
    edtscryear = lineEdit(this, "edtscryear");
    edtfromperiod = lineEdit(this, "edtfromperiod");
    edttoperiod = lineEdit(this, "edttoperiod");
    edtfromppt = lineEdit(this, "edtfromppt");
    edttoppt = lineEdit(this, "edttoppt");
    const std::pair<const char*, QLineEdit*> rangeBoxes[] = {{"Year to Report ", edtscryear},  {"Pay Period From", edtfromperiod},
                                                             {"Pay Period To", edttoperiod},   {"From Pay Point", edtfromppt},
                                                             {"To Pay Point", edttoppt}};
    int col = 0;
    for (const auto& [caption, edit] : rangeBoxes) {
        ranges->addWidget(new QLabel(QString::fromLatin1(caption), this), 0, col);
        ranges->addWidget(edit, 1, col++);
    }
    top->addLayout(ranges);

    auto* files = new QGridLayout;
    edtfilename = lineEdit(this, "edtfilename");
    edtfolder = lineEdit(this, "edtfolder");
    edtpfolder = lineEdit(this, "edtpfolder");
    files->addWidget(new QLabel(QStringLiteral("Excel  / PDF File Name"), this), 0, 0);
    files->addWidget(edtfilename, 0, 1);
    files->addWidget(new QLabel(QStringLiteral("Excel Folder"), this), 1, 0);
    files->addWidget(edtfolder, 1, 1);
    files->addWidget(new QLabel(QStringLiteral("PDF Folder"), this), 2, 0);
    files->addWidget(edtpfolder, 2, 1);
    top->addLayout(files);

    auto* options = new QGridLayout;
    int row = 0;
    for (const char* name : kOptionBoxes) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("lbl") + QLatin1String(name).mid(3));
        auto* b = new QComboBox(this);
        b->setObjectName(QLatin1String(name));
        options->addWidget(label, row, 0);
        options->addWidget(b, row++, 1);
    }
    lblallded = new QLabel(this);
    lblallded->setObjectName(QStringLiteral("lblallded"));
    edtcode = lineEdit(this, "edtcode", false);
    edtdesc = lineEdit(this, "edtdesc");
    options->addWidget(lblallded, row, 0);
    options->addWidget(edtcode, row, 1);
    options->addWidget(edtdesc, row, 2);
    top->addLayout(options);

    lblwait = new QLabel(QStringLiteral("Please wait whilst we Set up this Program"), this);
    lblwait->setObjectName(QStringLiteral("lblwait"));
    top->addWidget(lblwait);

    auto* actions = new QHBoxLayout;
    imgpreview = image(this, "imgpreview", QStringLiteral("Preview Report (F5)"));
    imgpdf = image(this, "imgpdf", QStringLiteral("Create a PDF File of this Report (F10)"));
    imgexit = image(this, "imgexit", QStringLiteral("Exit Screen (Esc)"));
    btnoptions = new QPushButton(QStringLiteral("Show all Options (F1)"), this);
    btnoptions->setObjectName(QStringLiteral("btnoptions"));
    btnoptions->setAutoDefault(false);
    for (QWidget* w : {static_cast<QWidget*>(imgpreview), static_cast<QWidget*>(imgpdf), static_cast<QWidget*>(btnoptions),
                       static_cast<QWidget*>(imgexit)})
        actions->addWidget(w);
    auto* screen = new QVBoxLayout(this);
    screen->addWidget(scrollingPage(page), 1);
    screen->addLayout(actions);

    connect(imgpreview, &QToolButton::clicked, this, [this] { imgpreviewClick(); });
    connect(imgpdf, &QToolButton::clicked, this, [this] { imgpdfClick(); });
    connect(imgexit, &QToolButton::clicked, this, [this] { btnexitClick(); });
    connect(btnoptions, &QPushButton::clicked, this, [this] { btnoptionsClick(); });
    connect(cmbreport, &QComboBox::currentTextChanged, this, [this] {
        if (!filling_)
            cmbreportChange();
    });
    for (const char* name : kOptionBoxes)
        connect(box(QLatin1String(name)), &QComboBox::currentTextChanged, this, [this] {
            if (!filling_)
                filename();
        });
    // The payment method chosen: its caption and letter, then the file name.
    connect(box(QStringLiteral("cmbpmethod")), &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (filling_)
            return;
        request().pmethodcaption = text;
        ctx().m1pmethod = paymentMethodLetter(text);
        filename();
    });

    // Creation: the company context, the titles of the scope, the header, the ranges, the name.
    Context& c = ctx();
    a003startup();
    if (c.callmode == QLatin1String("C"))
        h45currentnames();
    else
        h35periodnames();
    if (c.callmode != QLatin1String("P")) {
        c.fromperiod = c.c2period;
        c.toperiod = c.c2period;
    }
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    edttaxyear->setText(QString::number(c.c2taxyear));
    edtperiod->setText(QString::number(c.c2period));
    edtpaydate->setText(c.c2paydate);
    edtscryear->setText(QString::number(c.viewyear));
    edtfromppt->setText(c.fromppt);
    edttoppt->setText(c.toppt);
    c.printmode = QStringLiteral("P");
    namesetup();
    optionsshown_ = true;
    btnoptionsClick();   // the screen opens with the option panels hidden
    lblwait->hide();
}

QComboBox* Tqveperreport::box(const QString& name) const { return findChild<QComboBox*>(name); }

void Tqveperreport::namesetup()
{
    Context& c = ctx();
    filling_ = true;
    const bool past = c.callmode == QLatin1String("P");
    lblpast->setText(past ? QStringLiteral("Reports by Pay Period") : QStringLiteral("Current Pay Period"));
    edtrepno->setText(QString::number(c.reportno));
    edtrepname->setText(reportNameCaption(c.reportno, c.callmode));
    // Every titled report of the scope, as its number, a blank and its title.
    cmbreport->clear();
    const int last = past ? 160 : 159;
    QString current;
    for (int r = 1; r <= last; ++r) {
        const QString title = reportLongTitle(r, c.callmode);
        if (title.trimmed().isEmpty())
            continue;
        const QString line = reportListLine(r, title);
        cmbreport->addItem(line);
        if (r == c.reportno)
            current = line;
    }
    cmbreport->setCurrentText(current);
    edtfromperiod->setText(QString::number(c.fromperiod));
    edttoperiod->setText(QString::number(c.toperiod));
    // The code panel: an allowance for reports 5, 46 and 59, a deduction for 6 and 60.
    const int r = c.reportno;
    const bool allowance = r == 5 || r == 46 || r == 59;
    const bool deduction = r == 6 || r == 60;
    lblallded->setText(allowance ? QStringLiteral("Allowance Code") : deduction ? QStringLiteral("Deduction Code") : QString());
    lblallded->setVisible(allowance || deduction);
    edtcode->setVisible(allowance || deduction);
    edtdesc->setVisible(allowance || deduction);
    filling_ = false;
    optionsetup();
    filename();
}

void Tqveperreport::optionsetup()
{
    Context& c = ctx();
    OptionFacts f;
    f.reportno = c.reportno;
    f.callmode = c.callmode;
    f.p7flag122 = c.p7flag122;
    f.periodmode = c.periodmode;
    f.q1flag87 = c.q1flag87;
    f.q1flag75 = c.q1flag75;
    f.viewyear = c.viewyear;
    f.twocurrencies = c.periodmode != QLatin1String("A") && c.periodmode != QLatin1String("N") && !c.periodmode.isEmpty();
    // Every report but the transfer and payment files starts with all payment methods.
    if (c.reportno != 47 && c.reportno != 49 && c.reportno != 55 && c.reportno != 60)
        c.m1pmethod = QStringLiteral("A");
    filling_ = true;
    for (const OptionRule& rule : optionRules(f)) {
        QComboBox* b = box(rule.box);
        if (!b)
            continue;
        b->clear();
        b->addItems(rule.items.isEmpty() ? QStringList{QStringLiteral("Yes"), QStringLiteral("No")} : rule.items);
        b->setCurrentText(rule.defaulttext);
        b->setVisible(rule.shown);
        if (auto* label = findChild<QLabel*>(QStringLiteral("lbl") + rule.box.mid(3))) {
            label->setText(rule.caption);
            label->setVisible(rule.shown);
        }
    }
    // The page change box reads the stored setting.
    if (QComboBox* page = box(QStringLiteral("cmbnewpage")))
        page->setCurrentText(c.p7flag61 == QLatin1String("Y") ? QStringLiteral("Yes") : QStringLiteral("No"));
    for (const char* name : {"cmbppt", "cmbfdsfilter"}) {
        QComboBox* b = box(QLatin1String(name));
        b->setVisible(false);
        if (auto* label = findChild<QLabel*>(QStringLiteral("lbl") + QLatin1String(name).mid(3)))
            label->setVisible(false);
    }
    box(QStringLiteral("cmbfdsfilter"))->clear();
    box(QStringLiteral("cmbfdsfilter"))->addItems({QStringLiteral("Just Non-Zero"), QStringLiteral("Just Positive"),
                                                   QStringLiteral("Just Negative"), QStringLiteral("None")});
    box(QStringLiteral("cmbfdsfilter"))->setCurrentText(QStringLiteral("None"));
    filling_ = false;
}

CommonRunBoxes Tqveperreport::boxes() const
{
    CommonRunBoxes b;
    auto text = [this](const char* name) {
        QComboBox* x = box(QLatin1String(name));
        return x ? x->currentText() : QString();
    };
    b.boxes.cmball = text("cmball");
    b.boxes.cmbsalary = text("cmbsalary");
    b.boxes.cmbnostra = text("cmbnostra");
    b.boxes.cmbusd = text("cmbusd");
    b.boxes.cmbnec = text("cmbnec");
    b.boxes.cmbpptorder = text("cmbpptorder");
    b.boxes.cmbwhat = text("cmbwhat");
    b.boxes.cmbfdsfilter = text("cmbfdsfilter");
    b.boxes.cmbrange = text("cmbrange");
    b.cmbppt = text("cmbppt");
    b.cmbendofyear = text("cmbendofyear");
    b.cmbpmethod = text("cmbpmethod");
    b.cmbnewpage = text("cmbnewpage");
    return b;
}

void Tqveperreport::filename()
{
    Context& c = ctx();
    buildReportFileName(boxes().boxes);
    edtfilename->setText(vars().outfilename);
    edtfolder->setText(c.csvfolder);
    edtpfolder->setText(c.pdffolder);
}

void Tqveperreport::cmbreportChange()
{
    const int n = reportNumberOfListLine(cmbreport->currentText());
    if (n <= 0)
        return;
    ctx().reportno = n;
    namesetup();
}

void Tqveperreport::btnoptionsClick()
{
    optionsshown_ = !optionsshown_;
    for (QWidget* w : {static_cast<QWidget*>(edtfromppt), static_cast<QWidget*>(edttoppt), static_cast<QWidget*>(edtfolder),
                       static_cast<QWidget*>(edtpfolder)})
        w->setVisible(optionsshown_);
    btnoptions->setText(optionsshown_ ? QStringLiteral("Hide all Options (F1)") : QStringLiteral("Show all Options (F1)"));
}

bool Tqveperreport::confirmAndRun(const QString& printmode, const QString& question)
{
    Context& c = ctx();
    c.printmode = printmode;
    if (!dialogs().confirm(question))
        return false;
    if (c.reportno == 34) {
        dialogs().message(QStringLiteral("Please use Loans report to print current loan deductions"));
        btnexitClick();
        return false;
    }
    if (c.yearupdates == 0 && c.callmode == QLatin1String("P")) {
        dialogs().message(QStringLiteral("No Pay Updates Run this Year "));
        c.fromperiod = 0;
        c.toperiod = 0;
        btnexitClick();
        return false;
    }
    return b00stdpreview();
}

bool Tqveperreport::b00stdpreview()
{
    Context& c = ctx();
    const QString refusal = notInThisVersion(c.reportno, c.callmode, c.printmode);
    if (!refusal.isEmpty()) {
        dialogs().message(refusal);
        return false;
    }
    runbusy_ = true;
    lblwait->setText(QStringLiteral("Preparing PDF file for ") + edtrepname->text());
    const bool prepared = preparerun(boxes());
    runbusy_ = false;
    if (!prepared)
        return false;
    CommonRun& run = commonrun();
    if (run.printcount == 0 && run.emptyrun == QLatin1String("Y") && c.reportno != 22) {
        lblwait->hide();
        dialogs().message(kNoInformationToPrint);
        if (c.reportno != 44)
            btnexitClick();
        return false;
    }
    bool out = false;
    if (run.anyrows == QLatin1String("Y"))
        out = b25select();
    lblwait->hide();
    return out;
}

void Tqveperreport::imgpreviewClick()
{
    try {
        confirmAndRun(QStringLiteral("P"), QStringLiteral("Are you sure you want to Preview this report"));
    } catch (const std::exception& e) {
        dialogs().error(QString::fromUtf8(e.what()));
    }
}

void Tqveperreport::imgpdfClick()
{
    try {
        confirmAndRun(QStringLiteral("F"), QStringLiteral("Are you sure you want to Create this PDF"));
    } catch (const std::exception& e) {
        dialogs().error(QString::fromUtf8(e.what()));
    }
}

void Tqveperreport::btnexitClick()
{
    dm().qvpmastertbl.setFiltered(false);
    reject();
}

void Tqveperreport::keyPressEvent(QKeyEvent* e)
{
    if (runbusy_)
        return;
    try {
        switch (e->key()) {
        case Qt::Key_Escape: btnexitClick(); return;
        case Qt::Key_F10: imgpdfClick(); return;
        case Qt::Key_F1: btnoptionsClick(); return;
        case Qt::Key_F5: b00stdpreview(); return;
        default: QDialog::keyPressEvent(e);
        }
    } catch (const std::exception& ex) {
        dialogs().error(QString::fromUtf8(ex.what()));
    }
}

} // namespace qv
