// The employee photo and document image screen.
#include "screens/employees/qvphotoscr.h"
#include "screens/common/namedwidgets.h"
#include "common/passwords.h"

#include "common/context.h"
#include "common/runtransaction.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "employees/photos.h"
#include "platform/dialogs.h"
#include "screens/common/screenkeys.h"
#include "screens/common/screenregistry.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

namespace qv {

namespace {

// The text after the bar is the mask that fillFiles() gives to the folder listing, here "*.jpg";
// the text before it is for reading. Setting the filter box to this value and calling fillFiles()
// brings the full list back.
const QString kAllFiles = QStringLiteral("All files (*.jpg)|*.jpg");
// In pixels. It is both the least height of the picture label and the height showPicture() scales
// to, so the two stay in step.
constexpr int kPictureHeight = 500;


// Clicks and focus on the image-name box set the list's mask back to every picture.
class ImageBoxWatch : public QObject {
public:
    // The two callbacks are kept as copies, and the parent given here deletes the watcher together
    // with the dialog.
    ImageBoxWatch(QObject* parent, std::function<void()> onEnter, std::function<void()> onClick)
        : QObject(parent), enter_(std::move(onEnter)), click_(std::move(onClick))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn)
            enter_();
        else if (e->type() == QEvent::MouseButtonPress)
            click_();
        // The base result lets the event go on to the box, so it still takes the focus and places
        // its cursor. Returning true here would leave the box unable to react to a click.
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<void()> enter_, click_;
};

} // namespace

// With folder "C:/pics", the file "C:/pics/ID7.jpg" first becomes "ID7.jpg" and then "ID7". A name
// that holds neither the folder nor an extension comes back unchanged.
QString photoImageName(const QString& fileName, const QString& folder)
{
    QString name = fileName;
    for (const QString& prefix : {folder + QLatin1Char('/'), folder + QLatin1Char('\\')}) {
        const int at = name.indexOf(prefix);
        // An empty folder is passed over because the prefix would then be a bare slash, and the
        // first slash of the path would be cut out of the name.
        if (!folder.isEmpty() && at >= 0) {
            name.remove(at, prefix.size());
            break;
        }
    }
    // The search is case-sensitive, so "ID7.JPG" gets through the first pass and is shortened by
    // the second.
    for (const QString& ext : {QStringLiteral(".jpg"), QStringLiteral(".JPG")}) {
        const int at = name.indexOf(ext);
        if (at >= 0)
            name.remove(at, ext.size());
    }
    return name;
}

QString photoNameTooLong(const QString& name, int width)
{
    return QStringLiteral("Name of ") + name + QStringLiteral(" cannot be longer than ") + QString::number(width)
           + QStringLiteral(" characters");
}

Tqvphoto::Tqvphoto(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvphoto"));
    setWindowTitle(QStringLiteral("Employee Photo"));
    buildScreen();
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Save, [this] { btnupdateClick(); });
    keys->on(ScreenKey::Leave, [this] { btnexitClick(); });
    auto* f6 = new QShortcut(QKeySequence(Qt::Key_F6), this);
    connect(f6, &QShortcut::activated, this, [this] { btndeleteClick(); });
}

void Tqvphoto::buildScreen()
{
    auto* top = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    edtnumber = makeEdit(this, "edtnumber", true);
    edtname = makeEdit(this, "edtname", true);
    edtfirst = makeEdit(this, "edtfirst", true);
    edtfilename = makeEdit(this, "edtfilename", true);
    edtimage = makeEdit(this, "edtimage", false);
    // Holds the folder that fillFiles() lists and flbcurrentDblClick() builds paths from. It stays
    // hidden and is filled by FormActivate().
    directto = makeEdit(this, "directto", true);
    directto->hide();
    head->addWidget(edtcompany, 0, 0);
    head->addWidget(edtcompanyname, 0, 1, 1, 3);
    head->addWidget(new QLabel(QStringLiteral("Number"), this), 1, 0);
    head->addWidget(edtnumber, 1, 1);
    head->addWidget(new QLabel(QStringLiteral("Surname"), this), 2, 0);
    head->addWidget(edtname, 2, 1);
    head->addWidget(new QLabel(QStringLiteral("First Name"), this), 2, 2);
    head->addWidget(edtfirst, 2, 3);
    head->addWidget(new QLabel(QStringLiteral("File Name + Location"), this), 3, 0);
    head->addWidget(edtfilename, 3, 1, 1, 3);
    head->addWidget(new QLabel(QStringLiteral("Image Name"), this), 4, 0);
    head->addWidget(edtimage, 4, 1);
    top->addLayout(head);

    auto* body = new QHBoxLayout;
    flbcurrent = makeNamed<QListWidget>(this, "flbcurrent");
    // The hidden filter box is where the current mask lives. It is editable so that setEditText()
    // can hold a mask that is not among its items, of which it has none.
    cmbfilter = makeCombo(this, "cmbfilter", {}, {.editable = true});
    cmbfilter->hide();
    imgphoto = makeLabel(this, "imgphoto", {});
    imgphoto->setAlignment(Qt::AlignCenter);
    imgphoto->setMinimumHeight(kPictureHeight);
    body->addWidget(flbcurrent, 1);
    body->addWidget(imgphoto, 3);
    top->addLayout(body, 1);

    auto* buttons = new QHBoxLayout;
    btnupdate = makeButton(this, "btnupdate", QStringLiteral("Save (F9)"), {.enterMayPress = true});
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"), {.enterMayPress = true});
    // The hidden buttons still do the work: a click on an image calls click() on its button, which
    // runs the handler for a hidden button as long as it is enabled. Disabling a button therefore
    // stops its image too.
    btnexit->hide();
    btndelete = makeButton(this, "btndelete", QStringLiteral("&Delete Record (F6) "), {.enterMayPress = true});
    btndelete->hide();
    imgupdate = makeImage(this, "imgupdate", QStringLiteral("Update Record (F9)"), {.hintIsText = false});
    imgdelete = makeImage(this, "imgdelete", QStringLiteral("Delete Record (F6)"), {.hintIsText = false});
    imgexit = makeImage(this, "imgexit", QStringLiteral("Exit Screen (Esc)"), {.hintIsText = false});
    buttons->addWidget(btnupdate);
    buttons->addWidget(imgupdate);
    buttons->addWidget(imgdelete);
    buttons->addWidget(imgexit);
    buttons->addWidget(btndelete);
    buttons->addWidget(btnexit);
    top->addLayout(buttons);

    connect(btnupdate, &QPushButton::clicked, this, [this] { btnupdateClick(); });
    connect(imgupdate, &QToolButton::clicked, this, [this] { btnupdate->click(); });
    connect(btndelete, &QPushButton::clicked, this, [this] { btndeleteClick(); });
    connect(imgdelete, &QToolButton::clicked, this, [this] { btndelete->click(); });
    connect(btnexit, &QPushButton::clicked, this, [this] { btnexitClick(); });
    connect(imgexit, &QToolButton::clicked, this, [this] { btnexit->click(); });
    // A single click is enough to choose a file; a double-click runs the same handler again on the
    // same current item.
    connect(flbcurrent, &QListWidget::itemClicked, this, [this] { flbcurrentDblClick(); });
    connect(flbcurrent, &QListWidget::itemDoubleClicked, this, [this] { flbcurrentDblClick(); });
    // textEdited fires for the operator's typing but not for setText() or clear(), so filling the
    // box from a chosen file does not narrow the list. With textChanged, choosing a file would
    // refill the list and drop its selection.
    connect(edtimage, &QLineEdit::textEdited, this, [this] { edtimageChange(); });
    // Gaining the focus restores the full list but keeps the name in the box; a mouse press also
    // empties the box.
    edtimage->installEventFilter(new ImageBoxWatch(
        this, [this] { cmbfilter->setEditText(kAllFiles); fillFiles(); }, [this] { edtimageClick(); }));
}

// Activation runs for the first show and not again, so a later show event keeps the file chosen
// meanwhile. The flag is set before the call, which covers a show event that arrives while
// FormActivate() has a message open.
void Tqvphoto::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!activated_) {
        activated_ = true;
        if (!FormActivate())
            closeScreen();
    }
}

// Returns false when the photo folder cannot be had, after showing the reason; showEvent() then
// closes the screen.
bool Tqvphoto::FormActivate()
{
    Context& c = ctx();
    Tqvdtm& d = dm();
    d.qvmastertbl.ensureOpen();
    d.qvpersonaltbl.ensureOpen();
    try {
        d51photofolder();
    } catch (const PhotoFolderError& e) {
        dialogs().message(e.text());
        return false;
    }
    // Must come before fillFiles(), which lists whatever folder this box names.
    directto->setText(c.photofolder);
    setWindowState(windowState() | Qt::WindowMaximized);
    cmbfilter->setEditText(kAllFiles);
    fillFiles();
    mode_ = QStringLiteral("A");
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    edtnumber->setText(c.m1number);
    e51locatemaster();
    edtname->setText(c.m1name);
    edtfirst->setText(c.m1first);
    d49rdcopies();
    // An employee without a stored name gets an empty path whatever photopath holds, so
    // showPicture() clears the label instead of showing another picture.
    imagename_ = c.p6photo.trimmed();
    filename_ = imagename_.isEmpty() ? QString() : c.photopath;
    edtfilename->setText(filename_);
    edtimage->setText(imagename_);
    showPicture(filename_);
    return true;
}

QString Tqvphoto::fileFilter() const { return cmbfilter->currentText(); }

// For "All files (ID*.jpg)|ID*.jpg" the mask is "ID*.jpg"; a filter without a bar falls back to
// "*.jpg". Refilling drops the list's current item, but the file name box and the picture keep the
// last choice.
void Tqvphoto::fillFiles()
{
    const QString filter = cmbfilter->currentText();
    const int bar = filter.indexOf(QLatin1Char('|'));
    const QString mask = bar >= 0 ? filter.mid(bar + 1) : QStringLiteral("*.jpg");
    flbcurrent->clear();
    const QDir dir(directto->text());
    // Windows-style masks: letter case does not matter.
    for (const QString& name : dir.entryList({mask}, QDir::Files, QDir::Name | QDir::IgnoreCase))
        flbcurrent->addItem(name);
}

// An empty path, a missing file and one that cannot be read as an image all end with an empty
// label. Otherwise the width follows the height in proportion: 1000 by 2000 pixels is shown as 250
// by 500, and a smaller picture is enlarged.
void Tqvphoto::showPicture(const QString& path)
{
    QImage image;
    if (path.isEmpty() || !image.load(path)) {
        imgphoto->clear();
        return;
    }
    imgphoto->setPixmap(QPixmap::fromImage(image.scaledToHeight(kPictureHeight, Qt::SmoothTransformation)));
}

void Tqvphoto::flbcurrentDblClick()
{
    QListWidgetItem* item = flbcurrent->currentItem();
    if (!item)
        return;
    filename_ = QDir(directto->text()).filePath(item->text());
    imagename_ = photoImageName(filename_, ctx().photofolder);
    // A name of 20 characters passes, one of 21 brings the message. The file is shown all the
    // same, so the operator sees which one is meant; btnupdateClick() repeats the test and refuses
    // to store it.
    if (imagename_.size() > 20) {
        dialogs().message(photoNameTooLong(imagename_));
        flbcurrent->setFocus();
    }
    edtfilename->setText(filename_);
    showPicture(filename_);
    edtimage->setText(imagename_);
}

// Typing "ID" sets the mask "ID*.jpg", which lists the files whose names begin with those letters
// in either case. The typed text is a search aid and does not choose a file.
void Tqvphoto::edtimageChange()
{
    const QString text = edtimage->text();
    if (text.isEmpty())
        return;
    cmbfilter->setEditText(QStringLiteral("All files (") + text + QStringLiteral("*.jpg)|") + text + QStringLiteral("*.jpg"));
    fillFiles();
}

void Tqvphoto::edtimageClick()
{
    cmbfilter->setEditText(kAllFiles);
    edtimage->clear();
    fillFiles();
}

// False means that the master row was not found. The personal row is not searched for here:
// writeName() asks the opened table whether it is empty and adds a row if so.
bool Tqvphoto::locatePersonal()
{
    const Context& c = ctx();
    if (!dm().qvmastertbl.ensureOpen().locate(QStringLiteral("m1comp;m1number"), {c.c2comp, c.m1number},
                                              Locate::CaseInsensitive))
        return false;
    dm().qvpersonaltbl.ensureOpen();
    return true;
}

// Shared by Save and Delete, the latter passing an empty name that blanks the column and keeps the
// row. True is returned after the commit; a database error is shown and gives false, which keeps
// the screen open.
bool Tqvphoto::writeName(const QString& name)
{
    Context& c = ctx();
    try {
        RunTransaction run;
        // The error thrown here is caught below in the same method, so an unknown employee is
        // reported like any other database failure.
        if (!locatePersonal())
            throw DbError(kInvalidEmployeeNumber);
        Table& p = dm().qvpersonaltbl;
        if (p.isEmpty()) {
            // A new row needs the company and employee number before it is posted, since they tie
            // it to the employee.
            p.append();
            p.field("p6comp").setString(c.c2comp);
            p.field("p6number").setString(c.m1number);
        } else {
            p.edit();
        }
        Field f = p.field(c.photofield);
        // The column is the one the caller chose, so its own width is tested as well as the fixed
        // 20. A reported size of 0 skips the test. The pending append or edit is cancelled before
        // the message, so no half-filled row stays open.
        if (f.size() > 0 && name.size() > f.size()) {
            p.cancel();
            dialogs().message(photoNameTooLong(name, f.size()));
            return false;
        }
        f.setString(name);
        p.post();
        run.commit();
    } catch (const DbError& e) {
        dialogs().message(e.message());
        return false;
    }
    return true;
}

// The checks run from access level to name length to the operator's consent, and nothing is
// written before the last one. A refusal at any step leaves the screen open with the choice
// intact.
bool Tqvphoto::btnupdateClick()
{
    Context& c = ctx();
    if (c.accesslevel == QLatin1String("E")) {
        dialogs().message(kEnquireOnly);
        return false;
    }
    // The name is worked out again from the full file name, not from the image box, where the
    // operator may have typed a search text.
    filename_ = edtfilename->text();
    imagename_ = photoImageName(filename_, c.photofolder);
    if (imagename_.size() > 20) {
        dialogs().message(photoNameTooLong(imagename_));
        flbcurrent->setFocus();
        return false;
    }
    if (!dialogs().confirm(QStringLiteral("Are you sure you want to update this copy of the ") + c.photocaption
                           + QStringLiteral("? ")))
        return false;
    if (!writeName(imagename_))
        return false;
    closeScreen();
    return true;
}

bool Tqvphoto::btndeleteClick()
{
    Context& c = ctx();
    if (c.accesslevel == QLatin1String("E")) {
        dialogs().message(kEnquireOnly);
        return false;
    }
    if (!dialogs().confirm(QStringLiteral("Are you sure you want to Delete this copy of the ") + c.photocaption
                           + QStringLiteral("? ")))
        return false;
    if (!writeName(QString()))
        return false;
    closeScreen();
    return true;
}

// A file chosen from the list and not saved is dropped without a question. The tables stay open:
// the calling employee screen goes on with them.
void Tqvphoto::btnexitClick() { closeScreen(); }

// The flag makes a second call do nothing, so closing cannot run in a circle through closeEvent().
// done() is called on the base class because reject() is overridden to come back here. The result
// is Rejected after a save too, so it does not tell a caller whether a name was stored.
void Tqvphoto::closeScreen()
{
    if (closing_)
        return;
    closing_ = true;
    QDialog::done(QDialog::Rejected);
}

// QDialog calls this for Esc, which thus takes the same way out as the exit button.
void Tqvphoto::reject() { btnexitClick(); }

void Tqvphoto::closeEvent(QCloseEvent* e)
{
    // Closing from the window frame arrives here first and still has to end the dialog; after
    // closeScreen() the flag is already set and the event is just accepted.
    if (!closing_)
        btnexitClick();
    e->accept();
}

void installPhotoScreen()
{
    // Each call of the factory makes a new dialog, so the activation and closing flags start out
    // false.
    screens().registerScreen(QStringLiteral("Tqvphoto"), [](QWidget* parent) -> QDialog* { return new Tqvphoto(parent); });
}

} // namespace qv
