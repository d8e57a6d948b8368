// The employee photo and document image screen, driven offscreen by widget name on a real company
// database with picture files under a temporary root folder.
#include "screens/employees/qvphotoscr.h"
#include "common/passwords.h"

#include "common/context.h"
#include "common/loaderfixture.h"
#include "db/qvdtmscr.h"
#include "employees/photos.h"
#include "platform/folders.h"
#include "screens/common/screenregistry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

using qv::ctx;

namespace {

// Checks the two pure naming helpers by themselves, with no database or widgets. The screen tests
// below rely on the same rules, since the base name produced here is what ends up in the
// employee's column.
TEST(PhotoRules, ImageNameWithoutFolderAndExtension)
{
    const QString folder = QStringLiteral("/root/photos/Images");
    struct Case {
        const char* file;
        const char* name;
    };
    // The folder and its separator are dropped only when the path starts with them, so
    // "/other/Moyo.jpg" keeps its path and loses just the extension. In "a.jpg.jpg" one removal
    // leaves "a.jpg". An empty path stays empty.
    const Case cases[] = {
        {"/root/photos/Images/Moyo.jpg", "Moyo"},
        {"/root/photos/Images/Moyo Tendai.JPG", "Moyo Tendai"},
        {"/root/photos/Images/a.jpg.jpg", "a.jpg"},      // the first ".jpg" only
        {"/root/photos/Images/Scan.Jpg", "Scan.Jpg"},    // neither ".jpg" nor ".JPG"
        {"/other/Moyo.jpg", "/other/Moyo"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qv::photoImageName(QString::fromLatin1(c.file), folder), QString::fromLatin1(c.name)) << c.file;
    // The helper only builds the message and does not measure the name: "abc" has 3 characters,
    // well within 20, and still gets the full text.
    EXPECT_EQ(qv::photoNameTooLong(QStringLiteral("abc")), QStringLiteral("Name of abc cannot be longer than 20 characters"));
}

// Fixture that gives each test two employees, a current employee in the shared context and a
// folder with three pictures and one text file. Tests adjust the context or the rows first and
// then call open(), because the screen reads both while opening.
class PhotoScreen : public h6test::LoaderTest {
protected:
    const QString longName = QStringLiteral("Employee Number Twelve Passport");   // 31 characters

    void SetUp() override
    {
        LoaderTest::SetUp();
        connectAbcTraders();
        sql("insert into QVMASTER (M1COMP, M1NUMBER, M1PPT, M1NAME, M1FIRST) values ('ABC', '   12', '  1', 'Moyo', 'Tendai')");
        sql("insert into QVMASTER (M1COMP, M1NUMBER, M1PPT, M1NAME, M1FIRST) values ('ABC', '   13', '  1', 'Banda', 'Rudo')");
        // Only number 12 gets a personal row, with an empty photo. Number 13 has none, which lets
        // a test check that saving creates the row.
        sql("insert into QVPERSONAL (P6COMP, P6NUMBER, P6PHOTO) values ('ABC', '   12', '')");
        ctx().c2comp = "ABC";
        ctx().c2name = "Abc Traders";
        ctx().accesslevel = "Y";
        // Employee numbers are padded with leading spaces to five characters, and the same padded
        // form is used in the rows above, so it must be kept in every lookup.
        ctx().m1number = "   12";
        ctx().photokind = "P";
        images = qv::joinPath(qv::photosFolder(), QStringLiteral("Images"));
        QDir().mkpath(images);
        // One extension is in capitals and the others are in small letters, so the list and the
        // name rule are tried with both spellings.
        picture(QStringLiteral("Moyo Tendai.JPG"));
        picture(QStringLiteral("Banda.jpg"));
        picture(longName + QStringLiteral(".jpg"));
        // Opening for writing is enough to create the file. It is there to be left out: the
        // expected lists hold pictures only.
        QFile note(qv::joinPath(images, QStringLiteral("note.txt")));
        ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    }
    // Writes a small real JPEG, into the Images folder unless another is given. The folder must
    // already exist, as saving an image does not create it. The format is passed explicitly and so
    // does not depend on the extension in the name.
    void picture(const QString& name, const QString& folder = QString())
    {
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(Qt::darkGreen);
        ASSERT_TRUE(img.save(qv::joinPath(folder.isEmpty() ? images : folder, name), "JPG")) << name.toStdString();
    }
    std::unique_ptr<qv::Tqvphoto> open()
    {
        auto s = std::make_unique<qv::Tqvphoto>();
        s->show();
        // Lets pending show and paint events run, so the tests look at a screen that has finished
        // opening.
        QApplication::processEvents();
        return s;
    }
    template <typename T>
    T* w(QWidget* s, const char* name)
    {
        // The lookup matches both object name and widget type, so a renamed widget or one changed
        // to another class is reported here by name.
        T* x = s->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(x, nullptr) << name;
        return x;
    }
    QStringList files(QWidget* s)
    {
        QStringList names;
        auto* list = w<QListWidget>(s, "flbcurrent");
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        return names;
    }
    // Selects a row the way a user would. Changing the current item in code does not emit
    // itemClicked, so the signal is emitted by hand to reach the screen's click handling.
    void choose(QWidget* s, const QString& name)
    {
        auto* list = w<QListWidget>(s, "flbcurrent");
        const auto found = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        list->setCurrentItem(found.first());
        emit list->itemClicked(found.first());
    }
    QString stored(const char* column, const char* number = "   12")
    {
        // A column name cannot be a bound parameter, so it is put into the text, while the
        // employee number is bound with its padding intact.
        return value(QStringLiteral("select %1 from QVPERSONAL where P6COMP = 'ABC' and P6NUMBER = ?").arg(QString::fromLatin1(column)),
                     {QString::fromLatin1(number)})
            .toString()
            .trimmed();
    }
    QString images;
};

TEST_F(PhotoScreen, ChoosingAFileAndSavingStoresItsBaseName)
{
    auto s = open();
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Employee Photo"));
    EXPECT_EQ(w<QLineEdit>(s.get(), "edtname")->text(), QStringLiteral("Moyo"));
    EXPECT_EQ(w<QLineEdit>(s.get(), "edtfirst")->text(), QStringLiteral("Tendai"));
    EXPECT_TRUE(w<QLineEdit>(s.get(), "edtfilename")->text().isEmpty());
    EXPECT_TRUE(w<QLineEdit>(s.get(), "edtimage")->text().isEmpty());
    // The order matters in this comparison: the names are expected sorted, and note.txt must be
    // absent.
    EXPECT_EQ(files(s.get()), (QStringList{QStringLiteral("Banda.jpg"), longName + QStringLiteral(".jpg"),
                                           QStringLiteral("Moyo Tendai.JPG")}));
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->last().toStdString();

    choose(s.get(), QStringLiteral("Moyo Tendai.JPG"));
    EXPECT_EQ(w<QLineEdit>(s.get(), "edtfilename")->text(), qv::joinPath(images, QStringLiteral("Moyo Tendai.JPG")));
    EXPECT_EQ(w<QLineEdit>(s.get(), "edtimage")->text(), QStringLiteral("Moyo Tendai"));
    EXPECT_FALSE(w<QLabel>(s.get(), "imgphoto")->pixmap().isNull());

    // The answer is set before the click because click() runs the handler, and with it the
    // question, before it returns.
    dialogs->answer(qv::Answer::Yes);
    w<QToolButton>(s.get(), "imgupdate")->click();
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Are you sure you want to update this copy of the Employee Image? ")});
    EXPECT_EQ(stored("P6PHOTO"), QStringLiteral("Moyo Tendai"));
    EXPECT_FALSE(s->isVisible());
    EXPECT_TRUE(QFile::exists(qv::joinPath(images, QStringLiteral("Moyo Tendai.JPG"))));
}

TEST_F(PhotoScreen, NoIsAnsweredNothingStoredAndAMissingRowIsCreated)
{
    // Must come before open(), which loads the employee named in the context.
    ctx().m1number = "   13";   // no personal row yet
    auto s = open();
    choose(s.get(), QStringLiteral("Banda.jpg"));
    dialogs->answer(qv::Answer::No);
    w<QPushButton>(s.get(), "btnupdate")->click();
    EXPECT_TRUE(s->isVisible());
    EXPECT_TRUE(value("select count(*) from QVPERSONAL where P6NUMBER = '   13'").toInt() == 0);
    // The second click follows without choosing again, so a No must leave both the screen and the
    // chosen file as they were.
    dialogs->answer(qv::Answer::Yes);
    w<QPushButton>(s.get(), "btnupdate")->click();
    EXPECT_EQ(stored("P6PHOTO", "   13"), QStringLiteral("Banda"));
}

TEST_F(PhotoScreen, DeleteEmptiesTheColumnAndLeavesTheFile)
{
    sql("update QVPERSONAL set P6PHOTO = 'Banda' where P6NUMBER = '   12'");
    auto s = open();
    // The stored picture is shown.
    EXPECT_EQ(w<QLineEdit>(s.get(), "edtimage")->text(), QStringLiteral("Banda"));
    // The column holds only "Banda"; the screen has to add the folder and extension back to find
    // the picture.
    EXPECT_EQ(w<QLineEdit>(s.get(), "edtfilename")->text(), qv::joinPath(images, QStringLiteral("Banda.jpg")));
    EXPECT_FALSE(w<QLabel>(s.get(), "imgphoto")->pixmap().isNull());
    EXPECT_TRUE(dialogs->texts().isEmpty());
    dialogs->answer(qv::Answer::Yes);
    w<QToolButton>(s.get(), "imgdelete")->click();
    EXPECT_EQ(dialogs->last(), QStringLiteral("Are you sure you want to Delete this copy of the Employee Image? "));
    EXPECT_EQ(stored("P6PHOTO"), QString());
    EXPECT_TRUE(QFile::exists(qv::joinPath(images, QStringLiteral("Banda.jpg"))));
    EXPECT_FALSE(s->isVisible());
}

TEST_F(PhotoScreen, EnquiryAccessRefusesSaveAndDelete)
{
    sql("update QVPERSONAL set P6PHOTO = 'Banda' where P6NUMBER = '   12'");
    ctx().accesslevel = "E";
    auto s = open();
    choose(s.get(), QStringLiteral("Moyo Tendai.JPG"));
    w<QPushButton>(s.get(), "btnupdate")->click();
    w<QToolButton>(s.get(), "imgdelete")->click();
    // Exactly two messages, one per button, also shows that the refusal comes before any
    // confirmation question. Choosing a file is still allowed.
    EXPECT_EQ(dialogs->texts(), (QStringList{qv::kEnquireOnly, qv::kEnquireOnly}));
    EXPECT_EQ(stored("P6PHOTO"), QStringLiteral("Banda"));
    EXPECT_TRUE(s->isVisible());
}

TEST_F(PhotoScreen, ANameLongerThanTheColumnIsRefusedNotCut)
{
    auto s = open();
    choose(s.get(), longName + QStringLiteral(".jpg"));
    // The first refusal comes as soon as the file is chosen, with the base name of 31 characters
    // in the message.
    EXPECT_EQ(dialogs->texts(), QStringList{qv::photoNameTooLong(longName)});
    dialogs->clear();
    // A Yes is prepared although no question is expected, so a save that did ask would go through
    // and fail the checks below.
    dialogs->answer(qv::Answer::Yes);
    w<QPushButton>(s.get(), "btnupdate")->click();
    EXPECT_EQ(dialogs->texts(), QStringList{qv::photoNameTooLong(longName)}) << "refused before the question";
    EXPECT_EQ(stored("P6PHOTO"), QString());
    EXPECT_TRUE(s->isVisible());
}

TEST_F(PhotoScreen, TypedLettersNarrowTheList)
{
    auto s = open();
    auto* image = w<QLineEdit>(s.get(), "edtimage");
    image->setText(QStringLiteral("Mo"));
    // setText does not emit textEdited, which Qt keeps for typing by the user, so the test emits
    // it itself.
    emit image->textEdited(image->text());
    EXPECT_EQ(s->fileFilter(), QStringLiteral("All files (Mo*.jpg)|Mo*.jpg"));
    // The pattern Mo*.jpg has to find a file ending in .JPG, so matching ignores case.
    EXPECT_EQ(files(s.get()), QStringList{QStringLiteral("Moyo Tendai.JPG")});
    // Clicking the name field clears it and drops the filter, which brings back all three
    // pictures.
    s->edtimageClick();
    EXPECT_TRUE(image->text().isEmpty());
    EXPECT_EQ(files(s.get()).size(), 3);
}

TEST_F(PhotoScreen, KindsHaveTheirOwnFolderColumnAndCaption)
{
    // No picture called "gone" exists, so opening must report the removed copy and show no image.
    sql("update QVPERSONAL set P6IDCOPY = 'gone' where P6NUMBER = '   12'");
    ctx().photokind = "I";
    qv::installPhotoScreen();
    // Creates the screen by its registered name, as a plain QDialog, which is why the cast below
    // is needed to reach its own methods.
    std::unique_ptr<QDialog> d(qv::screens().create(QStringLiteral("Tqvphoto"), nullptr));
    ASSERT_NE(d, nullptr);
    d->show();
    QApplication::processEvents();
    auto* s = static_cast<qv::Tqvphoto*>(d.get());
    EXPECT_EQ(dialogs->texts(), QStringList{qv::kCopyRemoved});
    EXPECT_TRUE(w<QLabel>(s, "imgphoto")->pixmap().isNull());
    const QString ids = qv::joinPath(qv::photosFolder(), QStringLiteral("ID Numbers"));
    // The fixture makes only the Images folder; this one is expected to be there once the screen
    // has opened, and the picture saved below needs it.
    EXPECT_TRUE(QDir(ids).exists());
    EXPECT_TRUE(files(s).isEmpty());
    picture(QStringLiteral("ID 12.jpg"), ids);
    // The picture was added after the list was filled, so the folder is read again before
    // choosing.
    s->edtimageClick();
    choose(s, QStringLiteral("ID 12.jpg"));
    dialogs->clear();
    dialogs->answer(qv::Answer::Yes);
    s->btnupdateClick();
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Are you sure you want to update this copy of the ID? ")});
    EXPECT_EQ(stored("P6IDCOPY"), QStringLiteral("ID 12"));
    // Saving an ID copy must not touch the photo column of the same row.
    EXPECT_EQ(stored("P6PHOTO"), QString());
    // The registry outlives this test, so the entry is taken out again to keep it from reaching
    // later ones.
    qv::screens().unregisterScreen(QStringLiteral("Tqvphoto"));
}

} // namespace
