/*
 * Shows the folder tree and the mounted volumes around one current path, pfad_. Selecting a folder
 * or calling setDirectory changes it, and picking a volume goes through setDirectory as well.
 * QFileSystemModel loads folders in the background, so rows may arrive after a folder was
 * selected; its signals start a timer that scrolls back to the current row as long as folgen_ is
 * set. The user's own scrolling, clicking or typing clears folgen_, and setDirectory sets it again
 * once the folder is found.
 */
#include "Verzeichnisliste.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScrollBar>
#include <QStorageInfo>
#include <QTimer>

namespace kk::setup {

TDirectoryListBox::TDirectoryListBox(QWidget* parent)
    : QTreeView(parent), modell_(new QFileSystemModel(this)), nachziehen_(new QTimer(this)) {
    modell_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    modell_->setRootPath(QDir::rootPath());
    // setModel creates the selection model that the connection below needs, so it has to come
    // first.
    setModel(modell_);
    for (int spalte = 1; spalte < modell_->columnCount(); ++spalte)
        hideColumn(spalte);
    setHeaderHidden(true);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& aktuell) {
                // An invalid index means that nothing is current; the last path is kept then.
                if (aktuell.isValid()) pfad_ = modell_->filePath(aktuell);
            });
    connect(this, &QTreeView::doubleClicked, this,
            [this](const QModelIndex& i) { setDirectory(modell_->filePath(i)); });

    // Restarting a single-shot timer folds a burst of model signals into one scroll.
    nachziehen_->setSingleShot(true);
    connect(nachziehen_, &QTimer::timeout, this, &TDirectoryListBox::zeigen);
    const auto folgen = [this] {
        if (folgen_) nachziehen_->start(0);
    };
    connect(modell_, &QFileSystemModel::rowsInserted, this, folgen);
    connect(modell_, &QFileSystemModel::layoutChanged, this, folgen);
    connect(modell_, &QFileSystemModel::directoryLoaded, this, folgen);
    // actionTriggered comes from the user's handling of the bar, not from setValue, so the
    // scrolling done by zeigen does not end the following.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { folgen_ = false; });

    setDirectory(QDir::currentPath());
}

void TDirectoryListBox::zeigen() {
    const QModelIndex i = currentIndex();
    if (i.isValid()) scrollTo(i, QAbstractItemView::PositionAtCenter);
}

void TDirectoryListBox::showEvent(QShowEvent* event) {
    QTreeView::showEvent(event);
    if (folgen_) nachziehen_->start(0);
}

void TDirectoryListBox::mousePressEvent(QMouseEvent* event) {
    folgen_ = false;
    QTreeView::mousePressEvent(event);
}

void TDirectoryListBox::keyPressEvent(QKeyEvent* event) {
    folgen_ = false;
    QTreeView::keyPressEvent(event);
}

void TDirectoryListBox::wheelEvent(QWheelEvent* event) {
    folgen_ = false;
    QTreeView::wheelEvent(event);
}

void TDirectoryListBox::setDirectory(const QString& pfad) {
    // The path is stored before the lookup, so Directory() returns it even when the model finds no
    // such folder.
    pfad_ = QDir::cleanPath(pfad);
    const QModelIndex i = modell_->index(pfad_);
    if (!i.isValid()) return;
    setCurrentIndex(i);
    expand(i);
    folgen_ = true;
    zeigen();
}

void TDirectoryListBox::Update() {
    // The model follows the disk by itself, but a folder it was asked for by
    // path before its own report came stands last until its next sort. It
    // sorts again only for another column: hence the detour.
    modell_->sort(1);
    modell_->sort(0);
    const QModelIndex i = modell_->index(pfad_);
    if (i.isValid()) setCurrentIndex(i);
}

TDriveComboBox::TDriveComboBox(QWidget* parent) : QComboBox(parent) {
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid() || !v.isReady()) continue;
        QString text = v.rootPath();
        if (!v.displayName().isEmpty() && v.displayName() != v.rootPath())
            text += QStringLiteral(" [") + v.displayName() + QLatin1Char(']');
        addItem(text, v.rootPath());
    }
    // activated is sent for the user's choice only; setCurrentIndex in setDirList therefore does
    // not move the list to a volume's root.
    connect(this, &QComboBox::activated, this, [this](int i) {
        if (liste_) liste_->setDirectory(itemData(i).toString());
    });
}

void TDriveComboBox::setDirList(TDirectoryListBox* liste) {
    liste_ = liste;
    // Show the volume that holds the list's path.
    int beste = -1;
    qsizetype laenge = -1;
    for (int i = 0; i < count(); ++i) {
        const QString wurzel = itemData(i).toString();
        // The added '/' keeps "/home" from matching "/homework". Of several matches the longest
        // root wins: for "/home/x", "/home" beats "/". Without a match the index stays -1 and no
        // volume is shown.
        const bool passt = liste->Directory() == wurzel ||
                           liste->Directory().startsWith(wurzel.endsWith(QLatin1Char('/'))
                                                             ? wurzel
                                                             : wurzel + QLatin1Char('/'));
        if (passt && wurzel.size() > laenge) {
            beste = i;
            laenge = wurzel.size();
        }
    }
    setCurrentIndex(beste);
}

} // namespace kk::setup
