// Photos and logo.
#include "employees/photos.h"

#include "common/context.h"
#include "common/sharedvars.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "platform/folders.h"

#include <QDir>
#include <QFileInfo>

namespace qv {

namespace {

// One kind of picture: the photokind letter that selects it, its sub-folder, the QVPERSONAL column
// that holds its file name, and the caption.
struct Kind {
    const char* letter;
    const char* folder;
    const char* field;
    const char* caption;
};
// The last entry is every other letter.
constexpr Kind kKinds[] = {{"I", "ID Numbers", "p6idcopy", "ID"},
                           {"A", "Passports", "p6ppcopy", "Passport"},
                           {"D", "Drivers Licences", "p6dlcopy", "Drivers Licence"},
                           {"P", "Images", "p6photo", "Employee Image"}};

// Compares the letters in turn and falls back to index 3, so "P", an empty text and an unknown
// letter all give Images. A new kind must go before that entry and the index must move with it.
const Kind& kindOf(const QString& letter)
{
    for (const Kind& k : kKinds)
        if (letter == QLatin1String(k.letter))
            return k;
    return kKinds[3];
}

// mkpath also makes missing parent folders. A failure is thrown, so no caller goes on with a
// folder that is not there.
void makeFolder(const QString& path)
{
    if (QFileInfo(path).isDir())
        return;
    if (!QDir().mkpath(path))
        throw PhotoFolderError(QStringLiteral("Cannot create ") + path);
}

// d50fullphoto answers through existflag and photopath, which are read here straight after it. A
// null image means either no logo file or one that cannot be read; `tell` decides only whether the
// second case is reported.
QImage loadLogo(bool tell)
{
    d50fullphoto();
    if (vars().existflag != QLatin1String("Y"))
        return {};
    QImage image;
    if (!image.load(ctx().photopath)) {
        if (tell)
            dialogs().message(kCannotDisplayJpg);
        return {};
    }
    return image;
}

} // namespace

// The root photos folder is made before the sub-folder. The results stay in the context, where
// d49rdcopies and d50fullphoto build their paths from photofolder.
void d51photofolder()
{
    Context& c = ctx();
    const Kind& k = kindOf(c.photokind);
    c.photosubfolder = QString::fromLatin1(k.folder);
    makeFolder(photosFolder());
    c.photofolder = joinPath(photosFolder(), c.photosubfolder);
    makeFolder(c.photofolder);
    c.photofield = QString::fromLatin1(k.field);
    c.photocaption = QString::fromLatin1(k.caption);
}

// Uses photofolder as it stands, so d51photofolder must have run for the same photokind
// beforehand. With no name stored it returns with photopath empty and foundflag untouched.
void d49rdcopies()
{
    Context& c = ctx();
    // QVPERSONAL is a detail of the employee's QVMASTER row.
    dm().qvmastertbl.ensureOpen().locate(QStringLiteral("m1comp;m1number"), {c.c2comp, c.m1number});
    Table& p = dm().qvpersonaltbl.ensureOpen();
    // Cleared before the search, so an employee without a row does not show the names of the one
    // read before.
    c.p6photoname.clear();
    c.p6dlcopy.clear();
    c.p6ppcopy.clear();
    c.p6idcopy.clear();
    if (p.locate(QStringLiteral("p6comp;p6number"), {c.c2comp, c.m1number})) {
        c.p6photoname = p.field("p6photo").asString();
        c.p6dlcopy = p.field("p6dlcopy").asString();
        c.p6ppcopy = p.field("p6ppcopy").asString();
        c.p6idcopy = p.field("p6idcopy").asString();
    }
    if (c.photokind == QLatin1String("I"))
        c.p6photo = c.p6idcopy;
    else if (c.photokind == QLatin1String("A"))
        c.p6photo = c.p6ppcopy;
    else if (c.photokind == QLatin1String("D"))
        c.p6photo = c.p6dlcopy;
    else
        c.p6photo = c.p6photoname;
    c.photopath.clear();
    if (c.p6photo.trimmed().isEmpty())
        return;
    c.photopath = joinPath(c.photofolder, c.p6photo.trimmed() + QStringLiteral(".jpg"));
    c.foundflag = QStringLiteral("Y");
    if (!QFileInfo::exists(c.photopath))
        dialogs().message(kCopyRemoved);
}

// The flag and path are reset before the early return, so nothing of an earlier picture remains
// when no logo is set. photokind is left at "P": a caller working on another kind must set it
// again and rerun d51photofolder.
void d50fullphoto()
{
    Context& c = ctx();
    vars().existflag = QStringLiteral("N");
    c.photopath.clear();
    c.photokind = QStringLiteral("P");
    if (c.p7logo.trimmed().isEmpty())
        return;
    d51photofolder();
    c.photopath = joinPath(c.photofolder, c.p7logo.trimmed() + QStringLiteral(".jpg"));
    if (QFileInfo::exists(c.photopath))
        vars().existflag = QStringLiteral("Y");
}

QImage d50showlogo() { return loadLogo(true); }

QImage d52printlogo() { return loadLogo(false); }

} // namespace qv
