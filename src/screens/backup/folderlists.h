#pragma once
// The folder controls the Backup and Restore screens share: the drive box (drvto: the roots this
// computer offers, and any folder typed into it), the directory list (directto: the folder itself,
// its parent and its sub-folders; a double-click opens the folder and takes it) and the file list (ListView1: every
// file of a folder with its date and time, the full path in a hidden column).
#include <QComboBox>
#include <QGridLayout>
#include <QListWidget>
#include <QTreeWidget>
#include <functional>

namespace qv {

class DirectoryList : public QListWidget {
public:
    explicit DirectoryList(QWidget* parent);
    QString folder() const { return folder_; }
    // Shows `path` (made absolute); calls the change action when `notify`.
    void setFolder(const QString& path, bool notify = true);
    std::function<void()> changed;

private:
    QString folder_;
};

class DriveBox : public QComboBox {
public:
    DriveBox(QWidget* parent, DirectoryList* list);
};

// ListView1: fills the list with the files of `folder` (a41FillListView).
QTreeWidget* makeFileList(QWidget* parent, const QStringList& captions);
void fillFileList(QTreeWidget* list, const QString& folder);

// The top of the Backup and Restore screens, in the first rows of `grid`: the company's code, name
// and version, the screen's heading across, the drive box with its caption, then the folder and
// file captions over the directory list and the file list. Returns the first row left under them.
struct FolderPickerFrame {
    QWidget *company, *companyName, *version, *heading;
    QString driveCaption;
    DriveBox* drive;
    QString folderCaption, filesCaption;
    DirectoryList* folders;
    QTreeWidget* files;
};
int layFolderPicker(QWidget* screen, QGridLayout* grid, const FolderPickerFrame& f);

} // namespace qv
