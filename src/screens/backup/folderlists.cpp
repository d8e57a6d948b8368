#include "screens/backup/folderlists.h"

#include "backup/localbackup.h"
#include "platform/folders.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>

namespace qv {

DirectoryList::DirectoryList(QWidget* parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("directto"));
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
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
    connect(this, &QComboBox::textActivated, this, [list](const QString& text) {
        if (QFileInfo(text).isDir())
            list->setFolder(text);
    });
}

QTreeWidget* makeFileList(QWidget* parent, const QStringList& captions)
{
    auto* l = new QTreeWidget(parent);
    l->setObjectName(QStringLiteral("ListView1"));
    l->setRootIsDecorated(false);
    l->setColumnCount(4);
    l->setHeaderLabels(captions);
    l->setColumnHidden(3, true);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    return l;
}

void fillFileList(QTreeWidget* list, const QString& folder)
{
    list->clear();
    for (const ListedFile& f : listFolderFiles(folder))
        list->addTopLevelItem(new QTreeWidgetItem(QStringList{f.name, f.date, f.time, f.path}));
}

} // namespace qv
