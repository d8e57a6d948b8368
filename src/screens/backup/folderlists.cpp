/*
 * Provides the controls for picking a folder and seeing its files. DirectoryList holds the current
 * folder and reports changes through its changed hook; DriveBox drives that list, and fillFileList
 * shows the files of whatever folder the screen passes in. The file list does not follow the
 * directory list by itself: the screen has to refill it.
 */
#include "screens/backup/folderlists.h"

#include "backup/localbackup.h"
#include "platform/folders.h"
#include "screens/common/namedwidgets.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>

namespace qv {

DirectoryList::DirectoryList(QWidget* parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("directto"));
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // From C:/a/b, ".." gives C:/a/b/.., which setFolder cleans to C:/a, and "." gives C:/a/b
        // again. The path is built before setFolder clears the list and deletes the item.
        if (item)
            setFolder(QDir(folder_).filePath(item->text()));
    });
}

void DirectoryList::setFolder(const QString& path, bool notify)
{
    folder_ = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    clear();
    QDir d(folder_);
    addItem(QStringLiteral("."));   // the folder itself: a double-click takes it
    if (!d.isRoot())
        addItem(QStringLiteral(".."));
    for (const QString& sub : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        addItem(sub);
    // With notify false the owner's handler is skipped, which lets that handler call setFolder
    // itself.
    if (notify && changed)
        changed();
}

DriveBox::DriveBox(QWidget* parent, DirectoryList* list) : QComboBox(parent)
{
    setObjectName(QStringLiteral("drvto"));
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    for (const QFileInfo& d : QDir::drives())
        addItem(d.absoluteFilePath());
    addItem(rootFolder());
    addItem(QDir::homePath());
    // textActivated reports a choice by the user, not a change made by code. Text that is no
    // existing directory leaves the list as it is.
    connect(this, &QComboBox::textActivated, this, [list](const QString& text) {
        if (QFileInfo(text).isDir())
            list->setFolder(text);
    });
}

QTreeWidget* makeFileList(QWidget* parent, const QStringList& captions)
{
    auto* l = makeNamed<QTreeWidget>(parent, "ListView1");
    l->setRootIsDecorated(false);
    l->setColumnCount(4);
    l->setHeaderLabels(captions);
    // Column 3 carries the full path for code that acts on the selected row.
    l->setColumnHidden(3, true);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    return l;
}

// row++ closes a grid row. The header, heading, drive, captions and lists take rows 0 to 4, so the
// result is 5.
int layFolderPicker(QWidget* screen, QGridLayout* grid, const FolderPickerFrame& f)
{
    int row = 0;
    grid->addWidget(f.company, row, 0);
    grid->addWidget(f.companyName, row, 1);
    grid->addWidget(f.version, row++, 2);
    grid->addWidget(f.heading, row++, 0, 1, 3);
    grid->addWidget(new QLabel(f.driveCaption, screen), row, 0);
    grid->addWidget(f.drive, row++, 1, 1, 2);
    grid->addWidget(new QLabel(f.folderCaption, screen), row, 0);
    grid->addWidget(new QLabel(f.filesCaption, screen), row++, 1);
    grid->addWidget(f.folders, row, 0);
    grid->addWidget(f.files, row++, 1, 1, 2);
    return row;
}

void fillFileList(QTreeWidget* list, const QString& folder)
{
    list->clear();
    for (const ListedFile& f : listFolderFiles(folder))
        list->addTopLevelItem(new QTreeWidgetItem(QStringList{f.name, f.date, f.time, f.path}));
}

} // namespace qv
