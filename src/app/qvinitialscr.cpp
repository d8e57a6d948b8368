/*
 * Takes the operator from a company code to the main menu and ends the program when that menu
 * closes. A code or a chosen folder leads to connectCompany; the Show action runs the start of the
 * company and logOn; the password box leads through edtpassExit to enterMenu and launchMenu, which
 * counts the start, purges old records and runs the menu modally. State passes through ctx(),
 * above all accesslevel, compexists and dbfile, while busy_, ended_, menuDepth_ and logonPending_
 * keep focus events and nested menus from running a step twice or too early.
 */
#include "app/qvinitialscr.h"

#include "app/apphelpers.h"
#include "app/menuversion.h"
#include "screens/common/screenregistry.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/passwords.h"
#include "common/questrec.h"
#include "common/startup.h"
#include "db/qvdbver.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/progress.h"
#include "platform/settings.h"
#include "platform/updater.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

namespace qv {

namespace {

using flagtext::kY;
using flagtext::kN;

// Holds the screen that instance() hands out. The static pointer is returned by reference so that
// the constructor can set it and the destructor can clear it; it owns nothing.
Tqvinitial*& current()
{
    static Tqvinitial* p = nullptr;
    return p;
}

using apphelpers::opened;

void setColour(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Button, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// The maintenance folders of the database server (the Windows installation's own folders there).
QString serverFolder()
{
    return setting(QStringLiteral("Maintenance/ServerFolder"), QStringLiteral("/opt/firebird/bin")).toString();
}
QString binFolder()
{
    return setting(QStringLiteral("Maintenance/BinFolder"), QStringLiteral("/opt/firebird/bin")).toString();
}

QString showCaption() { return QStringLiteral("&Show ") + ctx().progtitle + QStringLiteral(" Menu"); }

// Sets the purge mark in the database row and in the context, without a commit: the caller commits
// it in the same transaction as the deletions, or rolls both back.
void writeQuestFlag99(Database& db)
{
    db.exec(QStringLiteral("update QVQUEST set Q1FLAG99 = 'A' where Q1COMP = ? and Q1SEQ = '0'"), {ctx().c2comp});
    ctx().q1flag99 = QStringLiteral("A");
}

} // namespace

// ------------------------------------------------------------------------ housekeeping

std::function<void()>& programEndHandler()
{
    static std::function<void()> f = [] { QCoreApplication::quit(); };
    return f;
}

// Adds one to the company's backup counter in its row with sequence 0 and leaves the counter and
// its maximum in the context. A stored maximum of 0 counts as not set and becomes 10: a row with
// maximum 0 and count 4 is posted as 10 and 5. Without a row the context gets 10 and 0 and nothing
// is written.
void countBackupStart()
{
    Context& c = ctx();
    c.q1seq = QStringLiteral("0");
    Table& t = opened(dm().qvquesttbl);
    if (!t.locate(QStringLiteral("Q1COMP;Q1SEQ"), {c.c2comp, c.q1seq})) {
        c.q1backmax = 10;
        c.q1backcount = 0;
        return;
    }
    c.q1backmax = t.field("q1backmax").asInteger();
    c.q1backcount = t.field("q1backcount").asInteger();
    c.foundflag = kY;
    c.q1backcount += 1;
    t.edit();
    t.field("q1backcount").setInteger(c.q1backcount);
    if (c.q1backmax == 0) {
        c.q1backmax = 10;
        t.field("q1backmax").setInteger(c.q1backmax);
    }
    t.post();
    dm().ibquorin.commitRetaining();
}

// An entry gives the table, the column counted, the year column, the company column and whether
// the fixed limit applies, in that order. An empty company column marks a table shared by the
// companies. The names are joined into the SQL text and not bound, so they have to be plain
// constant identifiers.
const std::vector<PurgeTable>& purgeTables()
{
    static const std::vector<PurgeTable> tables = {
        {"qvpaye", "p2number", "p2taxyear", "p2comp", false},
        {"qvcontrol", "c6seq", "c6taxyear", "c6comp", false},
        {"qvcotots", "c7ppt", "c7taxyear", "c7comp", false},
        {"qvytdallow", "y1number", "y1year", "y1comp", false},
        {"qvytddedn", "y2number", "y2year", "y2comp", false},
        {"qvytdearn", "y7number", "y7year", "y7comp", false},
        {"qvytdless", "y8number", "y8year", "y8comp", false},
        {"qvytdcallow", "y6year", "y6year", "y6comp", false},
        {"qvytdcdedn", "y7year", "y7year", "y7comp", false},
        {"qvytdcomp", "y4year", "y4year", "y4comp", false},
        {"qvtax", "t2taxyear", "t2taxyear", "", false},
        {"qvytdmoney", "y3number", "y3year", "y3comp", true},
        {"qvnorm", "n1number", "n1taxyear", "n1comp", true},
    };
    return tables;
}

// Deletes the rows that are too old, or dated impossibly late, once per company: flag 99 at Y or A
// means there is nothing left to do. Returns true when the work is done or not needed, and false
// after an error in the purge, when it is rolled back. The status callback may be empty; it gets a
// text at the start and an empty one at the end. A DbError from before the try block goes to the
// caller.
bool purgeVeryOldRecords(const std::function<void(const QString&)>& status)
{
    Context& c = ctx();
    if (!a04rdcompany())
        return true;   // no company row: nothing to purge or mark (the load has told the operator)
    a33rdquest();
    if (c.q1flag99 == kY || c.q1flag99 == QLatin1String("A"))
        return true;
    Database& db = dm().ibquorin;
    db.commit();   // what the data module holds is settled before the purge's own transaction
    QString statement;
    try {
        // A company still in a year before 2025 is marked without losing rows, so later starts
        // skip it as well.
        if (c.c2taxyear < 2025) {
            writeQuestFlag99(db);
            db.commit();
            return true;
        }
        if (status)
            status(QStringLiteral("Please wait whilst we remove very old records"));
        // Eight years back from the company's tax year: for 2026 the limit is 2018, and rows of
        // 2018 or earlier go, as do rows with a year above 2100.
        const int limit = c.c2taxyear - 8;
        const int ceiling = 2100;
        // The tax tables are shared by every company of the database: only years that are old
        // for every one of them go.
        int taxLimit = limit;
        // The lowest tax year of the companies decides for the shared tables. With this company in
        // 2026 and another in 2024 the limits are 2018 and 2016, and 2016 is taken. Years of 0 are
        // left out, as they would pull the limit below zero; with no usable row the result is null
        // and this company's limit stays.
        const QVariant lowest =
            db.scalar(QStringLiteral("select min(C2TAXYEAR) from QVCOMPANY where C2TAXYEAR > 0"));
        if (!lowest.isNull() && lowest.toInt() - 8 < taxLimit)
            taxLimit = lowest.toInt() - 8;
        for (const PurgeTable& p : purgeTables()) {
            const QString table = QString::fromLatin1(p.table);
            const QString year = table + QLatin1Char('.') + QString::fromLatin1(p.yearField);
            const bool shared = QLatin1String(p.compField).isEmpty();
            // The fixed limit comes first, whatever the company's year: those tables lose their
            // rows up to 2024. The others use the shared limit or the company's own.
            const int lim = p.fixedLimit ? 2024 : (shared ? taxLimit : limit);
            QString where = QStringLiteral(" Where ((") + year + QStringLiteral("<=?) or (") + year +
                            QStringLiteral(">?))");
            // The values stand in the order of the question marks: limit, ceiling and then, for a
            // table with a company column, the company code. The count and the delete share them.
            QVariantList binds{lim, ceiling};
            if (!shared) {
                where += QStringLiteral(" and (") + table + QLatin1Char('.') + QString::fromLatin1(p.compField) +
                         QStringLiteral(" = ?)");
                binds << c.c2comp;
            }
            // The count uses the same condition as the delete, which is left out when there is
            // nothing to remove. The text stays in the variable so that the catch block can name
            // the SQL that failed.
            statement = QStringLiteral("select count(") + QString::fromLatin1(p.countField) +
                        QStringLiteral(") as icount from ") + table + QLatin1Char(' ') + where;
            if (db.scalar(statement, binds).toInt() > 0) {
                statement = QStringLiteral("delete from ") + table + where;
                db.exec(statement, binds);
            }
        }
        // writeQuestFlag99 builds its own SQL, so a short label stands here for the error message.
        statement = QStringLiteral("update QVQUEST");
        writeQuestFlag99(db);
        db.commit();
    } catch (const DbError& e) {
        try {
            // One rollback takes back the deletions and the mark together, so a later start tries
            // the purge again. A failing rollback is ignored, and the first error is the one
            // shown.
            db.rollback();
        } catch (const DbError&) {
        }
        // The context may already hold A from writeQuestFlag99 although the row does not.
        c.q1flag99.clear();
        dialogs().message(QStringLiteral("n403 sqltext ") + statement + QStringLiteral(" is not working") +
                          QLatin1Char(' ') + e.message());
        if (status)
            status(QString());
        return false;
    }
    if (status)
        status(QString());
    return true;
}

// ------------------------------------------------------------------------ the screen

Tqvinitial::Tqvinitial(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("qvinitial"));
    setWindowTitle(QStringLiteral("Quorin - Payroll Software"));
    buildControls();
    current() = this;
    // FormCreate
    cmbcheckgdb_->setCurrentText(QStringLiteral("No"));

    // Progress of a run that uses the shared object is mirrored here. An empty caption leaves the
    // status text standing, and the bar shows only while a run is active. The screen is the
    // connection's context object, so Qt drops the link when the screen goes.
    connect(&progress(), &Progress::changed, this, [this] {
        Progress& p = progress();
        if (!p.caption().isEmpty())
            setStatus(p.caption());
        edtstarttime_->setText(p.startTimeText());
        edtcurrenttime_->setText(p.currentTimeText());
        gaugeupdate_->setValue(p.percent());
        gaugeupdate_->setVisible(p.running());
        if (!p.running())
            lblwait_->hide();
    });
}

Tqvinitial::~Tqvinitial()
{
    // A newer screen may have taken the place; its pointer must not be wiped.
    if (current() == this)
        current() = nullptr;
}

Tqvinitial* Tqvinitial::instance() { return current(); }

// Creates the controls under their object names, lays them out, hides those that belong to later
// steps, connects the signals and then installs the event filter. The filter must come last,
// because findChildren sees just the controls that exist by then.
void Tqvinitial::buildControls()
{
    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        QFont f = l->font();
        f.setBold(true);
        f.setItalic(true);
        l->setFont(f);
        return l;
    };
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };

    lblcomp_ = label("lblcomp", QStringLiteral("Company Code"));
    edtcomp_ = edit("edtcomp");
    lblpass_ = label("lblpass", QStringLiteral("Enter Password"));
    edtpass_ = edit("edtpass");
    edtpass_->setEchoMode(QLineEdit::Password);
    btnshow_ = button("btnshow", QStringLiteral("&Show Quorin Menu"));
    btnexit_ = button("btnexit", QStringLiteral("E&xit (Esc)"));
    btnexit_->setToolTip(QStringLiteral("Exit Screen (Esc)"));
    lblcheckgdb_ = label("lblcheckgdb", QStringLiteral("Check Database"));
    cmbcheckgdb_ = new QComboBox(this);
    cmbcheckgdb_->setObjectName(QStringLiteral("cmbcheckgdb"));
    cmbcheckgdb_->setEditable(true);
    cmbcheckgdb_->addItems({QStringLiteral("Yes"), QStringLiteral("No")});
    lblcdrive_ = label("lblcdrive", QStringLiteral("Disk Drive"));
    dbcdrive_ = new QComboBox(this);
    dbcdrive_->setObjectName(QStringLiteral("dbcdrive"));
    dbcdrive_->addItem(QDir::rootPath());
    lbldouble_ = label("lbldouble", QStringLiteral("Double Click on this Grid to Change Folder"));
    directto_ = new QListWidget(this);
    directto_->setObjectName(QStringLiteral("directto"));
    flbcurrent_ = new QListWidget(this);
    flbcurrent_->setObjectName(QStringLiteral("flbcurrent"));
    cmbfilter_ = new QComboBox(this);
    cmbfilter_->setObjectName(QStringLiteral("cmbfilter"));
    lbldatabase_ = label("lbldatabase", QString());
    edtfilename_ = edit("edtfilename");
    edtfilename_->setReadOnly(true);
    edtcompany_ = edit("edtcompany");
    edtcompany_->setReadOnly(true);
    edtcompanyname_ = edit("edtcompanyname");
    edtcompanyname_->setReadOnly(true);
    lblversion_ = label("lblversion", QString());
    lblprog_ = label("lblprog", QStringLiteral("Quorin Version"));
    lbldbver_ = label("lbldbver", QString());
    lblwait_ = label("lblwait", QStringLiteral("Please Wait"));
    lblpsewait_ = label("lblpsewait", QStringLiteral("Please wait whilst we reactivate the Main Quorin Menu "));
    for (QLabel* l : {lblwait_, lblpsewait_}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, Qt::red);
        l->setPalette(p);
    }
    Memo2_ = new QPlainTextEdit(this);
    Memo2_->setObjectName(QStringLiteral("Memo2"));
    Memo2_->setReadOnly(true);
    Memo2_->setPlainText(QStringLiteral("Please wait a short while as your \nselected program is being \n"
                                        "loaded into memory.      Thank You"));
    btnbrelcove_ = button("btnbrelcove", QStringLiteral("Download Latest Version of Quorin"));
    btnbin_ = button("btnbin", QStringLiteral("Bin Test Database"));
    gaugeupdate_ = new QProgressBar(this);
    gaugeupdate_->setObjectName(QStringLiteral("gaugeupdate"));
    lblstarttime_ = label("lblstarttime", QStringLiteral("Start Time"));
    edtstarttime_ = edit("edtstarttime");
    lblcurrenttime_ = label("lblcurrenttime", QStringLiteral("Current Time"));
    edtcurrenttime_ = edit("edtcurrenttime");
    lblnumber_ = label("lblnumber", QStringLiteral("Employee"));
    edtnumber_ = edit("edtnumber");
    edtsurname_ = edit("edtsurname");
    lblread_ = label("lblread", QStringLiteral("Employees Read"));
    edtread_ = edit("edtread");

    auto* grid = new QGridLayout;
    // The last widget placed in a row carries row++, so a new widget for a row has to go before
    // that one.
    int row = 0;
    grid->addWidget(lblcomp_, row, 0);
    grid->addWidget(edtcomp_, row, 1);
    grid->addWidget(edtcompany_, row, 2);
    grid->addWidget(edtcompanyname_, row++, 3);
    grid->addWidget(lblpass_, row, 0);
    grid->addWidget(edtpass_, row++, 1);
    grid->addWidget(lblcheckgdb_, row, 0);
    grid->addWidget(cmbcheckgdb_, row++, 1);
    grid->addWidget(lblcdrive_, row, 0);
    grid->addWidget(dbcdrive_, row++, 1);
    grid->addWidget(lbldouble_, row, 0, 1, 2);
    grid->addWidget(lbldatabase_, row++, 2, 1, 2);
    grid->addWidget(directto_, row, 0, 1, 2);
    grid->addWidget(flbcurrent_, row++, 2, 1, 2);
    grid->addWidget(cmbfilter_, row, 2);
    grid->addWidget(edtfilename_, row++, 3);
    grid->addWidget(lblprog_, row, 0);
    grid->addWidget(lblversion_, row, 1);
    grid->addWidget(lbldbver_, row++, 2, 1, 2);
    grid->addWidget(lblwait_, row++, 0, 1, 4);
    grid->addWidget(lblpsewait_, row++, 0, 1, 4);
    grid->addWidget(Memo2_, row++, 0, 1, 4);
    auto* progressRow = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{lblstarttime_, edtstarttime_, lblcurrenttime_, edtcurrenttime_,
                                                      lblnumber_, edtnumber_, edtsurname_, lblread_, edtread_})
        progressRow->addWidget(w);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnshow_);
    buttons->addWidget(btnbrelcove_);
    buttons->addWidget(btnbin_);
    buttons->addStretch();
    buttons->addWidget(btnexit_);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addLayout(buttons);
    outer->addLayout(progressRow);
    outer->addWidget(gaugeupdate_);
    Memo2_->hide();
    gaugeupdate_->hide();
    lblwait_->hide();
    lblpsewait_->hide();
    lblpass_->hide();
    edtpass_->hide();

    connect(btnshow_, &QPushButton::clicked, this, &Tqvinitial::btnshowClick);
    connect(btnexit_, &QPushButton::clicked, this, &Tqvinitial::btnexitClick);
    connect(btnbrelcove_, &QPushButton::clicked, this, &Tqvinitial::btnbrelcoveClick);
    connect(btnbin_, &QPushButton::clicked, this, &Tqvinitial::btnbinClick);
    // The item's text is read before the list is refilled, which deletes the item. An entry ABC in
    // /data/files gives /data/files/ABC, and the entry .. gives /data. directtoChange then carries
    // the new folder into the context.
    connect(directto_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        setCurrentFolder(QDir(folder_).absoluteFilePath(item->text()));
        directtoChange();
    });
    connect(directto_, &QListWidget::itemClicked, this, [this] { edtcomp_->clear(); });
    connect(flbcurrent_, &QListWidget::currentTextChanged, this, [this](const QString& name) {
        if (!name.isEmpty())
            edtfilename_->setText(QDir(folder_).absoluteFilePath(name));
    });
    // Other text becomes No. Setting it signals once more, but the text then passes the test and
    // the handler stops there.
    connect(cmbcheckgdb_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (t != QLatin1String("Yes") && t != QLatin1String("No"))
            cmbcheckgdb_->setCurrentText(QStringLiteral("No"));
    });

    // One key handler for the form and its controls (Enter, Esc, F7, F11), and the enter and
    // leave events of the company box, the password box and the folder list.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    cmbcheckgdb_->lineEdit()->installEventFilter(this);
}

void Tqvinitial::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, as after minimising, and must not reset
    // the screen. A show() from the program does run the activation, also the one in runTakeOn.
    if (!event->spontaneous())
        FormActivate();
}

void Tqvinitial::setStatus(const QString& text)
{
    lblwait_->setText(text);
    lblwait_->setVisible(!text.isEmpty());
    // Painted at once, because callers go on with long work on this thread before the event loop
    // runs again.
    lblwait_->repaint();
}

void Tqvinitial::setCurrentFolder(const QString& folder)
{
    folder_ = QDir::cleanPath(QDir(folder).absolutePath());
    refreshFolderList();
}

void Tqvinitial::refreshFolderList()
{
    directto_->clear();
    const QDir d(folder_);
    if (!d.isRoot())
        directto_->addItem(QStringLiteral(".."));
    directto_->addItems(d.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name));
    flbcurrent_->clear();
    flbcurrent_->addItems(d.entryList({QStringLiteral("*.gdb"), QStringLiteral("*.iru")}, QDir::Files, QDir::Name));
}

// ---- A: activation

void Tqvinitial::FormActivate()
{
    Context& c = ctx();
    c.p7flag89 = kN;
    folderEntered_ = kN;
    c.dateformat = QStringLiteral("dd/mm/yyyy");
    edtpass_->clear();
    c.logonpass.clear();
    setProgramVersionLabel(GetApplicationVersion());
    c.releaseno = GetApplicationVersion().left(9);
    lblversion_->setText(c.releaseno);
    lblprog_->setText(QStringLiteral("Quorin Version"));
    c.filesfolder = filesFolder() + QLatin1Char('/');
    cmbfilter_->clear();
    cmbfilter_->addItem(QStringLiteral("All files (*.gdb)|*.gdb"));
    a10version();
    lblversion_->setText(c.releaseno);

    btnshow_->setVisible(true);
    btnshow_->setText(showCaption());
    lblcomp_->setVisible(true);
    edtcomp_->setVisible(true);
    lblpsewait_->hide();
    a11today();
    c.restoreactive = kN;
    c.readinitial = kY;

    setCurrentFolder(filesFolder());
    a00startup();
    for (QWidget* w : std::initializer_list<QWidget*>{directto_, dbcdrive_, cmbcheckgdb_})
        setColour(w, Qt::white);
    lbldatabase_->setText(c.versioncaption);
}

void Tqvinitial::a00startup()
{
    Context& c = ctx();
    const QString dbf = c.drive + c.dbfolder;
    if (!c.dbfolder.isEmpty() && QDir(dbf).exists())
        setCurrentFolder(dbf);
    if (!c.csvfolder.isEmpty() && QDir(c.csvfolder).exists()) {
        flbcurrent_->clear();
        flbcurrent_->addItems(QDir(c.csvfolder).entryList({QStringLiteral("*.gdb")}, QDir::Files, QDir::Name));
    }
    if (flbcurrent_->currentItem())
        edtfilename_->setText(QDir(folder_).absoluteFilePath(flbcurrent_->currentItem()->text()));
    edtcomp_->setText(b64firstfolder());
}

// ---- B: the company code

void Tqvinitial::edtcompExit()
{
    // While busy_ is set a connection is in progress or a message is open, and a read-only box
    // means a company is connected already. Either way the focus event must not start another
    // connection.
    if (busy_ || edtcomp_->isReadOnly())
        return;
    setColour(edtcomp_, Qt::white);
    const QString typed = edtcomp_->text().trimmed();
    if (typed.isEmpty())
        return;
    // The message shows the first three characters of what was typed, so ABCD is reported as ABC.
    // The box is emptied before it gets the focus back, and leaving an empty box does nothing, so
    // the operator is not held there.
    if (!setCompanyFolder(typed)) {
        dialogs().message(QStringLiteral("Folder ") + typed.left(3) + QStringLiteral(" does not exist"));
        edtcomp_->clear();
        edtcomp_->setFocus();
        return;
    }
    setCurrentFolder(ctx().dbfolder);
    connectCompany();
}

// Does what typing the code and leaving the box would do, so a password is still asked for. A
// connected company is left alone.
void Tqvinitial::chooseCompany(const QString& code)
{
    if (code.trimmed().isEmpty() || edtcomp_->isReadOnly())
        return;
    edtcomp_->setText(code.trimmed());
    edtcompExit();
}

// ---- C: a company folder chosen with the mouse

void Tqvinitial::directtoEnter()
{
    folderEntered_ = kY;
    entrytext_ = ctx().dbfolder;
}

void Tqvinitial::directtoChange()
{
    if (folderEntered_ != kY)
        return;
    Context& c = ctx();
    // Points the context at the chosen folder and its database file but connects nothing; that
    // happens in directtoExit when the list is left.
    c.csvfolder = folder_;
    c.dbfolder = folder_;
    c.dbfile = joinPath(folder_, QStringLiteral("vavarod.iru"));
    flbcurrent_->show();
    edtfilename_->show();
    lbldatabase_->show();
    refreshFolderList();
    edtfilename_->setText(c.dbfile);
    btnshow_->setText(showCaption());
    QPalette p = btnshow_->palette();
    p.setColor(QPalette::ButtonText, Qt::red);
    btnshow_->setPalette(p);
}

void Tqvinitial::directtoExit()
{
    Context& c = ctx();
    // Tested first, and without regard to case, because the server's folder leads to the
    // maintenance connection and need not pass the company folder check below.
    if (QDir::cleanPath(c.dbfolder).compare(QDir::cleanPath(serverFolder()), Qt::CaseInsensitive) == 0) {
        serverFolderMaintenance();
        return;
    }
    if (folderEntered_ != kY)
        return;
    btnshow_->setEnabled(false);
    // A company folder sits directly in the files folder.
    const QFileInfo info(c.dbfolder);
    // With /data/files as the files folder, /data/files/ABC is accepted and ABC becomes the
    // company code, while /data/files/ABC/old and /data/files itself are refused. Show stays
    // disabled after a refusal.
    const bool valid = !c.dbfolder.isEmpty() &&
                       QDir::cleanPath(info.absolutePath()) == QDir::cleanPath(QDir(filesFolder()).absolutePath());
    if (!valid) {
        dialogs().message(QStringLiteral("Please click on a valid folder"));
        lbldbver_->setText(QStringLiteral("Non existent Database"));
        lbldbver_->show();
        btnexit_->setFocus();
        return;
    }
    c.compfolder = info.fileName();
    c.c2comp = c.compfolder;
    edtcomp_->setText(c.c2comp);
    lbldbver_->setText(QStringLiteral("Checking your Data Base"));
    lbldbver_->show();
    connectCompany();
    lbldbver_->hide();
    btnshow_->setEnabled(true);
}

// ---- F: the connection of the chosen company

void Tqvinitial::connectCompany()
{
    Context& c = ctx();
    // Holds off edtcompExit and edtpassExit while the connection and its messages move the focus
    // about; it is released before the outcome is handled.
    busy_ = true;
    setStatus(QStringLiteral("Please wait whilst we try to connect this database"));
    c.readinitial = kY;
    c.compexists = kN;
    c.foundflag = kY;
    // The database check is asked for one connection: M goes in here, and after the attempt, good
    // or failed, both the flag and the box are back at No.
    c.dbcheckmode = cmbcheckgdb_->currentText() == QLatin1String("Yes") ? QStringLiteral("M") : kN;
    bool failed = false;
    try {
        b69connectqvdtm();
    } catch (const UpgradeError&) {
        failed = true;   // the chain has reported the step that failed
    } catch (const DbError& e) {
        dialogs().error(e.message());
        failed = true;
    } catch (const FolderError& e) {
        dialogs().error(e.message());
        failed = true;
    }
    cmbcheckgdb_->setCurrentText(QStringLiteral("No"));
    c.dbcheckmode = kN;
    cmbcheckgdb_->hide();
    lblcheckgdb_->hide();
    edtcomp_->setText(c.c2comp);
    edtfilename_->setText(c.drive + c.dbfile);
    busy_ = false;
    if (failed) {
        lblwait_->hide();
        edtcomp_->clear();
        edtcomp_->setFocus();
        return;
    }

    // The attempt raised no error but found no company. Refusing a new one ends the program; a
    // take-on that succeeds goes straight to the Show action.
    if (c.compexists != kY) {
        lblwait_->hide();
        if (!dialogs().confirm(QStringLiteral("Company does not exist - Do you want to Create a New Company now?"))) {
            endProgram();
            return;
        }
        // The new company is taken on and then logged on like any other (its password asked for).
        if (runTakeOn()) {
            edtcomp_->setText(c.c2comp);
            btnshowClick();
        }
        setColour(edtcomp_, c.editcolour);
        btnshow_->setEnabled(true);
        btnshow_->setText(showCaption());
        return;
    }

    try {
        a19rdcomp();
        if (c.foundflag == kY)
            c.startpaydate = dm().qvcompanytbl.field("c2paydate").asString();
    } catch (const DbError& e) {
        dialogs().error(e.message());
    }
    edtcompany_->setText(c.c2comp);
    edtcompanyname_->setText(c.c2name);
    setColour(edtcomp_, Qt::yellow);
    // Read-only is the sign that the company is settled. It has to be set before the focus moves
    // to Show, since leaving the box calls edtcompExit, which would otherwise connect again.
    edtcomp_->setReadOnly(true);
    btnshow_->setEnabled(true);
    btnshow_->setText(showCaption());
    btnshow_->setFocus();
    lblwait_->hide();
    flbcurrent_->show();
    edtfilename_->show();
    lbldatabase_->show();
    for (QWidget* w : std::initializer_list<QWidget*>{dbcdrive_, lblcdrive_, directto_, lbldouble_})
        w->hide();
}

// ---- D: the Show action

void Tqvinitial::btnshowClick()
{
    Context& c = ctx();
    if (edtcomp_->text().trimmed().isEmpty() && c.p7flag89 == kN) {
        dialogs().message(QStringLiteral("Please Enter a company code"));
        edtcomp_->setFocus();
        return;
    }
    // A code typed but not yet confirmed is connected first.
    if (!dm().ibquorin.isOpen() && !edtcomp_->isReadOnly()) {
        edtcompExit();
        // ended_ is tested as well, because refusing the take-on ends the program inside
        // edtcompExit while the database may be open.
        if (!dm().ibquorin.isOpen() || ended_)
            return;
    }
    try {
        b70startcompany();
    } catch (const UpgradeError&) {
        return;
    } catch (const DbError& e) {
        dialogs().error(e.message());
        return;
    } catch (const FolderError& e) {
        dialogs().error(e.message());
        return;
    }
    if (c.compexists == kY)
        logOn();
    else
        takeOnConfirmation();
    lblpsewait_->hide();
}

// ---- E: log-on

void Tqvinitial::logOn()
{
    Context& c = ctx();
    c.logonpass = c.cleanpass;
    lbldbver_->clear();
    // Full access stands when there is no password. Otherwise it is provisional: edtpassExit
    // replaces it with the result of the check before the menu is entered.
    c.accesslevel = kY;
    lblpsewait_->setText(QStringLiteral("Please wait whilst we reactivate the Main Menu for ") + c.progtitle);
    if (c.logonpass.isEmpty() || c.restoreactive == kY) {
        enterMenu();
        return;
    }
    lblpass_->show();
    edtpass_->show();
    edtpass_->clear();
    edtpass_->setFocus();
    // A depth above 0 means that this log-on was started from inside an open menu; launchMenu
    // looks at the mark when that menu closes.
    if (menuDepth_ > 0)
        logonPending_ = true;
}

void Tqvinitial::edtpassExit()
{
    Context& c = ctx();
    if (busy_ || !edtpass_->isVisible())
        return;
    c.typedpass = edtpass_->text();
    if (c.logonpass.isEmpty()) {
        c.accesslevel = kY;
        return;
    }
    // X is set by runTakeOn, and while it stands no password is checked.
    if (c.accesslevel == QLatin1String("X"))
        return;
    // Stored passwords are salted hashes (or clear text in a database whose columns are not yet
    // wide enough); case and blanks do not count. The second password counts only while one is set.
    c.accesslevel = logonAccess(c.typedpass);
    c.typedpass.clear();
    // N is a refusal. busy_ keeps the message box from bringing the focus loss back in here as
    // another attempt. Other results go to enterMenu, which lets Y and E through.
    if (c.accesslevel == kN) {
        busy_ = true;
        dialogs().message(QStringLiteral("Invalid password"));
        busy_ = false;
        edtpass_->clear();
        edtpass_->setFocus();
        return;
    }
    enterMenu();
}

// ---- G: company take-on from the start screen

void Tqvinitial::takeOnConfirmation()
{
    Context& c = ctx();
    c.dbfile = c.drive + c.dbfolder;
    if (!dialogs().confirm(QStringLiteral("Confirm you want to call up the Company Takeon program (Yes/No)"))) {
        endProgram();
        return;
    }
    if (!runTakeOn())
        return;
    lblpass_->show();
    edtpass_->show();
    // runTakeOn has left X here, with which edtpassExit does nothing; N brings the password check
    // back before the box gets the focus.
    c.accesslevel = kN;
    edtpass_->setFocus();
    edtcomp_->setText(c.c2comp);
    btnshowClick();
}

bool Tqvinitial::runTakeOn()
{
    // Runs the take-on screen in place of this one and returns true when the new company is
    // connected and its row found. A missing screen and a failed connection are reported; a
    // take-on left without a database returns false with no message from here.
    Context& c = ctx();
    if (!screens().has(QStringLiteral("Tqvnewcomp"))) {
        dialogs().message(kScreenNotBuilt);
        return false;
    }
    c.accesslevel = QStringLiteral("X");
    lblpass_->hide();
    edtpass_->hide();
    lbldbver_->setText(QStringLiteral("Updating Data Base for ") + c.compfolder);
    lbldbver_->show();
    try {
        if (dm().ibquorin.isOpen())
            butversionClick();
    } catch (const DbError&) {
        return false;
    }
    QDialog* screen = screens().create(QStringLiteral("Tqvnewcomp"), this);
    hide();
    if (screen) {
        screens().runModal(screen);
        delete screen;
    }
    // This show() runs FormActivate, which resets context fields and the code box. So dbfile and
    // readinitial are set after it, and the callers write the company code back into the box.
    show();
    c.dbfile = joinPath(joinPath(filesFolder(), c.compfolder), QStringLiteral("vavarod.iru"));
    c.readinitial = kY;
    // A take-on left without a company leaves no database to connect to.
    if (c.compfolder.isEmpty() || !QFileInfo::exists(c.dbfile))
        return false;
    try {
        b71connect();
        a19rdcomp();
    } catch (const DbError& e) {
        dialogs().error(e.message());
        return false;
    }
    return c.foundflag == kY;
}

// ---- H: entering the main menu

void Tqvinitial::enterMenu()
{
    Context& c = ctx();
    btnshow_->setEnabled(false);
    lbldbver_->clear();
    lbldbver_->hide();
    edtpass_->clear();
    edtpass_->hide();
    lblpass_->hide();
    // A level other than Y and E stops here, with the password box already hidden and Show
    // disabled.
    if (c.accesslevel != kY && c.accesslevel != QLatin1String("E"))
        return;
    // The colour of the waiting text follows the clock: second 25 gives cyan, second 15 magenta,
    // and seconds 0 to 9 and 40 to 59 keep light grey.
    const int s = QTime::currentTime().second();
    QColor colour = Qt::lightGray;
    if (s >= 10 && s < 20)
        colour = Qt::magenta;
    else if (s >= 20 && s < 30)
        colour = Qt::cyan;
    else if (s >= 30 && s < 40)
        colour = Qt::yellow;
    setColour(Memo2_, colour);
    Memo2_->show();
    for (QWidget* w : std::initializer_list<QWidget*>{dbcdrive_, lblcdrive_, directto_, lbldouble_})
        w->hide();
    lblpsewait_->setText(QStringLiteral("Please wait whilst we reactivate the Main Menu for ") + c.progtitle);
    for (QWidget* w : std::initializer_list<QWidget*>{lblnumber_, edtnumber_, edtsurname_, lblread_, edtread_})
        w->hide();
    launchMenu();
}

void Tqvinitial::launchMenu()
{
    Context& c = ctx();
    for (QWidget* w : std::initializer_list<QWidget*>{dbcdrive_, lblcdrive_, directto_, lbldouble_, btnshow_, btnexit_,
                                                      Memo2_, edtpass_, lblcomp_, btnbrelcove_})
        w->hide();
    lblpsewait_->hide();
    try {
        // The count comes before the purge and is committed on its own, so a purge that is rolled
        // back does not take it along.
        if (c.p7flag89 == kN)
            countBackupStart();
        setWindowState(Qt::WindowNoState);
        // The menu opens whatever the result, as the purge reports its own failure.
        purgeVeryOldRecords([this](const QString& t) { setStatus(t); });
    } catch (const DbError& e) {
        dialogs().error(e.message());
    }

    QDialog* menu = screens().create(QStringLiteral("Tqvmenu"), this);
    if (!menu) {
        dialogs().message(kScreenNotBuilt);
    } else {
        // Counts the menus that are open, since a log-on from inside a menu can open another one.
        // runModal returns when its menu closes, and the screen is then deleted here.
        ++menuDepth_;
        screens().runModal(menu);
        --menuDepth_;
        delete menu;
    }

    // A restore run from the menu has started the log-on of the restored company: the program
    // waits for its password instead of ending with the old menu.
    if (logonPending_ && menuDepth_ == 0) {
        logonPending_ = false;
        for (QWidget* w : std::initializer_list<QWidget*>{btnexit_, lblcomp_, edtcomp_, lblpass_, edtpass_})
            w->show();
        edtpass_->setFocus();
        return;
    }
    if (menuDepth_ > 0)
        return;   // the outer menu's launch ends the program

    // Closing the menu ends the program.
    endProgram();
    // quit() asks the event loop to end and returns, so these lines still run. They put the screen
    // back as before a company was chosen, which matters when programEndHandler has been given
    // another function.
    Memo2_->hide();
    btnshow_->setEnabled(true);
    btnshow_->show();
    btnexit_->show();
    lblcomp_->show();
    edtcomp_->show();
    if (c.p7flag89 != kY)
        for (QWidget* w : std::initializer_list<QWidget*>{dbcdrive_, lblcdrive_, directto_, lbldouble_})
            w->show();
    edtcomp_->setReadOnly(false);
    edtcomp_->clear();
    try {
        b60csvfolder();
        b57pdffolder();
    } catch (const FolderError& e) {
        dialogs().error(e.message());
    } catch (const DbError& e) {
        dialogs().error(e.message());
    }
}

void Tqvinitial::endProgram()
{
    // Set before the handler runs, for btnshowClick to test when control comes back to it.
    ended_ = true;
    if (programEndHandler())
        programEndHandler()();
}

void Tqvinitial::btnexitClick()
{
    endProgram();
    close();
}

// ---- I: maintenance connections

void Tqvinitial::serverFolderMaintenance()
{
    Context& c = ctx();
    if (!dialogs().okCancel(QStringLiteral("This option is meant for Brelcove support staff only - "
                                           "press OK only when they have asked you to")))
        return;
    const QString folder = serverFolder();
    setCurrentFolder(folder);
    c.csvfolder = folder;
    c.dbfolder = folder;
    c.dbfile = joinPath(folder, QStringLiteral("vavarod.iru"));
    // Keeps butversionClick for a connection that worked. Its progress goes to the version label,
    // and a database error in it is passed over without a message.
    bool connected = false;
    try {
        b71connect();
        connected = true;
    } catch (const DbError&) {
        dialogs().message(QStringLiteral("Data Base not set up for Windows XP or Later Version of Windows") + c.drive);
    }
    if (connected) {
        try {
            butversionClick([this](const QString& t) { lbldbver_->setText(t); lbldbver_->show(); });
        } catch (const DbError&) {
        }
    }
    btnshow_->setFocus();
}

void Tqvinitial::btnbinClick()
{
    Context& c = ctx();
    c.dbfolder = binFolder();
    c.dbfile = joinPath(c.dbfolder, QStringLiteral("VAVAROD.iru"));
    try {
        b71connect();
    } catch (const DbError& e) {
        dialogs().error(e.message());
    }
}

// ---- J: download of the latest version

void Tqvinitial::btnbrelcoveClick()
{
    setStatus(QStringLiteral("Please Wait"));
    // The same list hides and shows the controls, so they come back after a failure as well as
    // after a success.
    const QList<QWidget*> hidden{btnbrelcove_, btnshow_, edtcomp_, lblcomp_};
    for (QWidget* w : hidden)
        w->hide();
    const UpdateResult r = downloadLatestVersion(updaterDownloadUrl());
    if (r.downloaded)
        setStatus(QStringLiteral("Downloader program now installed"));
    for (QWidget* w : hidden)
        w->show();
    if (!r.ok) {
        lblwait_->hide();
        dialogs().error(r.error);
        return;
    }
    // The updater is not started from here: the checked package is unpacked into the program
    // folder and the operator installs it from there.
    setStatus(QStringLiteral("Latest Version about to be shown "));
    dialogs().message(QStringLiteral("The latest version has been checked and unpacked into ") + updaterFolder());
    lblwait_->hide();
}

// ---- keys and the enter / leave events

bool Tqvinitial::handleKey(QObject* watched, int key)
{
    // Returns true for a key it has used up, so that the event filter stops it before the control
    // sees it.
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (watched == edtcomp_) {
            // An empty or settled code has nothing to connect, so Enter just moves on.
            if (edtcomp_->text().trimmed().isEmpty() || edtcomp_->isReadOnly())
                focusNextChild();
            else
                edtcompExit();
        } else if (watched == edtpass_) {
            edtpassExit();
        } else if (auto* b = qobject_cast<QPushButton*>(watched)) {
            // Outside a dialog a push button does not react to Enter by itself.
            b->click();
        } else {
            focusNextChild();
        }
        return true;
    case Qt::Key_Escape:
        btnexitClick();
        return true;
    case Qt::Key_F7:
        takeOnConfirmation();
        return true;
    case Qt::Key_F11:
        serverFolderMaintenance();
        return true;
    default:
        return false;
    }
}

bool Tqvinitial::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (handleKey(watched, static_cast<QKeyEvent*>(event)->key()))
            return true;
        break;
    case QEvent::FocusIn:
        if (watched == edtcomp_) {
            setColour(edtcomp_, Qt::yellow);
            ctx().foundflag = kY;
            lblwait_->hide();
            btnbrelcove_->show();
        } else if (watched == edtpass_) {
            setColour(edtpass_, ctx().editcolour);
            edtpass_->clear();
            ctx().logonpass = ctx().cleanpass;
        } else if (watched == directto_) {
            directtoEnter();
        }
        break;
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Leaving for a message box or another window is not leaving the control.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || busy_)
            break;
        // Going to the exit button skips the checks, so the operator can leave with a wrong code
        // or password in the box.
        if (QApplication::focusWidget() == btnexit_)
            break;
        if (watched == edtcomp_)
            edtcompExit();
        else if (watched == edtpass_ && edtpass_->isVisible())
            edtpassExit();
        else if (watched == directto_)
            directtoExit();
        break;
    }
    case QEvent::MouseButtonPress:
        // A click empties the box for a new code; the code of a connected company stays.
        if (watched == edtcomp_ && !edtcomp_->isReadOnly())
            edtcomp_->clear();
        break;
    case QEvent::MouseButtonDblClick:
        // A double click turns Yes into No and No into Yes. Both objects are tested because the
        // click can land on the inner line edit or on the box around it.
        if (watched == cmbcheckgdb_ || watched == cmbcheckgdb_->lineEdit())
            cmbcheckgdb_->setCurrentText(cmbcheckgdb_->currentText() == QLatin1String("Yes") ? QStringLiteral("No")
                                                                                             : QStringLiteral("Yes"));
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void Tqvinitial::keyPressEvent(QKeyEvent* event)
{
    // Takes the keys sent to the form itself and those its controls have passed on; with the form
    // as the watched object, Enter moves the focus.
    if (!handleKey(this, event->key()))
        QWidget::keyPressEvent(event);
}

} // namespace qv
