#include "screens/common/imagebuttons.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QStyle>
#include <QWidget>

namespace qv {

namespace {

struct ImageKind {
    const char* part;   // a part of the button's name (lower case)
    QStyle::StandardPixmap picture;
    const char* tip;    // the tip of a button made without one
};

// In the order they are looked for: the first part found in the name gives the picture.
const ImageKind kImageKinds[] = {
    {"update", QStyle::SP_DialogSaveButton, "Save"},
    {"save", QStyle::SP_DialogSaveButton, "Save"},
    {"exit", QStyle::SP_DialogCloseButton, "Exit Screen"},
    {"close", QStyle::SP_DialogCloseButton, "Exit Screen"},
    {"delete", QStyle::SP_TrashIcon, "Delete Record"},
    {"preview", QStyle::SP_FileDialogContentsView, "Preview"},
    {"print", QStyle::SP_FileDialogContentsView, "Print"},
    {"pdf", QStyle::SP_FileIcon, "Create a PDF File"},
    {"excel", QStyle::SP_FileDialogDetailedView, "Create a Spreadsheet"},
    {"first", QStyle::SP_MediaSkipBackward, "First"},
    {"prior", QStyle::SP_ArrowBack, "Previous"},
    {"next", QStyle::SP_ArrowForward, "Next"},
    {"last", QStyle::SP_MediaSkipForward, "Last"},
};

} // namespace

void dressImageButtons(QWidget* screen)
{
    if (!screen)
        return;
    QStyle* style = screen->style() ? screen->style() : QApplication::style();
    for (QAbstractButton* b : screen->findChildren<QAbstractButton*>()) {
        // A screen's exit closes the screen, not the program (the menu's own is "Exit Quorin").
        if (QString(b->text()).remove(QLatin1Char('&')).startsWith(QLatin1String("Exit Program")))
            b->setText(QString(b->text()).replace(QLatin1String("Program"), QLatin1String("Screen")));
        if (!b->text().trimmed().isEmpty() || (!b->icon().isNull() && !b->toolTip().trimmed().isEmpty()))
            continue;
        if (qobject_cast<QAbstractItemView*>(b->parentWidget()))
            continue;   // a table's own corner button
        const QString name = b->objectName().toLower();
        bool dressed = false;
        for (const ImageKind& k : kImageKinds) {
            if (!name.contains(QLatin1String(k.part)))
                continue;
            if (b->icon().isNull()) {
                const QIcon picture = style->standardIcon(k.picture, nullptr, b);
                if (!picture.isNull())
                    b->setIcon(picture);
            }
            dressed = !b->icon().isNull();
            if (b->toolTip().trimmed().isEmpty())
                b->setToolTip(QString::fromLatin1(k.tip));
            break;
        }
        if (!b->toolTip().trimmed().isEmpty()) {
            if (!dressed)
                b->setText(b->toolTip());
        }
    }
}

} // namespace qv
