// Photos and logo: the photo folders under the root folder, the file of each kind of picture
// stored for an employee, and the company logo loaded for a screen or a report.
#include "employees/photos.h"

#include "common/context.h"
#include "common/sharedvars.h"
#include "db/qvdtmscr.h"
#include "employees/employeerows.h"
#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using emptest::EmployeeTest;
using namespace qv;

namespace {

// The two companies share the employee number and hold complementary copies: ABC has a photo, an
// ID and a licence but no passport, and XYZ has only a passport. A search without the company
// would find pp10 where ABC must find nothing.
class Photos : public EmployeeTest {
protected:
    // Created anew with the fixture object of each test, so each test begins without a photos
    // folder.
    qvtest::TempRoot root;
    void SetUp() override
    {
        EmployeeTest::SetUp();
        addEmployee("ABC", "   10");
        insertRow(QStringLiteral("QVPERSONAL"), {{"P6COMP", "ABC"}, {"P6NUMBER", "   10"}, {"P6PHOTO", "emp10"},
                                                  {"P6IDCOPY", "id10"}, {"P6DLCOPY", "dl10"}});
        addEmployee("XYZ", "   10");
        insertRow(QStringLiteral("QVPERSONAL"), {{"P6COMP", "XYZ"}, {"P6NUMBER", "   10"}, {"P6PPCOPY", "pp10"}});
        ctx().m1number = QStringLiteral("   10");
    }
    // The folder must exist already, because QImage::save makes no directories. The sides differ,
    // 8 by 6, so that a swapped width and height would be noticed.
    void writeJpeg(const QString& path)
    {
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(path, "JPG"));
    }
};

TEST_F(Photos, FoldersOfEachKindAreCreated)
{
    struct Case {
        const char* kind;
        const char* folder;
        const char* field;
        const char* caption;
    } cases[] = {{"I", "ID Numbers", "p6idcopy", "ID"},
                 {"A", "Passports", "p6ppcopy", "Passport"},
                 {"D", "Drivers Licences", "p6dlcopy", "Drivers Licence"},
                 {"P", "Images", "p6photo", "Employee Image"},
                 {"Q", "Images", "p6photo", "Employee Image"}};
    // Checked before the first call, so the folders found below must have been made by
    // d51photofolder.
    EXPECT_FALSE(QFileInfo(photosFolder()).exists());
    Context& c = ctx();
    // Kinds "P" and "Q" lead to the same folder, field and caption, so the last pass also covers a
    // folder that is already there.
    for (const Case& k : cases) {
        c.photokind = QString::fromLatin1(k.kind);
        d51photofolder();
        EXPECT_EQ(c.photosubfolder, QString::fromLatin1(k.folder));
        EXPECT_EQ(c.photofolder, root.path() + QStringLiteral("/photos/") + QString::fromLatin1(k.folder));
        EXPECT_TRUE(QFileInfo(c.photofolder).isDir()) << k.kind;
        EXPECT_EQ(c.photofield, QString::fromLatin1(k.field));
        EXPECT_EQ(c.photocaption, QString::fromLatin1(k.caption));
    }
}

TEST_F(Photos, FolderThatCannotBeCreated)
{
    // A plain file takes the name of the folder, so no directory can be made under it.
    QFile blocker(root.path() + QStringLiteral("/photos"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ctx().photokind = QStringLiteral("A");
    try {
        d51photofolder();
        // Reached only if nothing was thrown; without it the test would pass silently.
        FAIL() << "no error";
    } catch (const PhotoFolderError& e) {
        // The message names the top photos folder, not the "Passports" folder below it.
        EXPECT_EQ(e.text(), QStringLiteral("Cannot create ") + photosFolder());
    }
}

TEST_F(Photos, StoredCopiesOfTheEmployee)
{
    Context& c = ctx();
    c.photokind = QStringLiteral("P");
    d51photofolder();
    writeJpeg(c.photofolder + QStringLiteral("/emp10.jpg"));
    // Set to "N" first, so the "Y" further down must come from d49rdcopies.
    c.foundflag = QStringLiteral("N");
    d49rdcopies();
    EXPECT_EQ(c.p6photo, "emp10");
    EXPECT_EQ(c.photopath, c.photofolder + QStringLiteral("/emp10.jpg"));
    EXPECT_EQ(c.foundflag, "Y");
    EXPECT_TRUE(dialogs->texts().isEmpty());

    // A stored ID copy whose file is gone.
    c.photokind = QStringLiteral("I");
    d51photofolder();
    d49rdcopies();
    // p6photo carries the stored name of whichever kind was asked for, so here it holds the ID
    // copy and no longer the employee's photo.
    EXPECT_EQ(c.p6photo, "id10");
    EXPECT_EQ(c.photopath, root.path() + QStringLiteral("/photos/ID Numbers/id10.jpg"));
    // The path is still filled in for a missing file; the message is what tells the user that the
    // file is gone.
    EXPECT_EQ(dialogs->last(), kCopyRemoved);

    // No passport copy stored (the other company's employee has one).
    dialogs->clear();
    c.photokind = QStringLiteral("A");
    d51photofolder();
    d49rdcopies();
    EXPECT_EQ(c.p6photo, "");
    // With no name stored the path is emptied too, so the ID path of the step before cannot be
    // shown by mistake. No message appears, since having no copy is a normal state.
    EXPECT_EQ(c.photopath, "");
    EXPECT_TRUE(dialogs->texts().isEmpty());
    EXPECT_EQ(c.p6dlcopy, "dl10");
}

TEST_F(Photos, CompanyLogo)
{
    Context& c = ctx();
    // No logo: nothing on disk is touched.
    c.p7logo.clear();
    d50fullphoto();
    EXPECT_EQ(vars().existflag, "N");
    EXPECT_EQ(c.photopath, "");
    EXPECT_FALSE(QFileInfo(photosFolder()).exists());
    EXPECT_TRUE(d50showlogo().isNull());

    c.p7logo = QStringLiteral("logo");
    d50fullphoto();
    EXPECT_EQ(vars().existflag, "N");   // named but missing
    EXPECT_EQ(c.photopath, root.path() + QStringLiteral("/photos/Images/logo.jpg"));
    EXPECT_TRUE(d50showlogo().isNull());
    EXPECT_TRUE(dialogs->texts().isEmpty());

    // Uses the path that d50fullphoto has just set. The Images folder it lies in exists by now,
    // which the save needs.
    writeJpeg(c.photopath);
    d50fullphoto();
    EXPECT_EQ(vars().existflag, "Y");
    const QImage shown = d50showlogo();
    EXPECT_EQ(shown.size(), QSize(8, 6));
    EXPECT_EQ(d52printlogo().size(), QSize(8, 6));

    // A file that is not a picture.
    c.p7logo = QStringLiteral("broken");
    QFile broken(root.path() + QStringLiteral("/photos/Images/broken.jpg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    // The report variant is called first, while the message list is still empty: it returns a null
    // image silently, and the screen variant below reports the same file.
    EXPECT_TRUE(d52printlogo().isNull());
    EXPECT_TRUE(dialogs->texts().isEmpty());
    EXPECT_TRUE(d50showlogo().isNull());
    EXPECT_EQ(dialogs->last(), kCannotDisplayJpg);
}

} // namespace
