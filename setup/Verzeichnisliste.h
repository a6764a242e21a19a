#pragma once
// Drive list and directory list of the target-directory window: mounted
// volumes, and the folder tree with its current path.
#include <QComboBox>
#include <QTreeView>

class QFileSystemModel;

namespace kk::setup {

class TDirectoryListBox : public QTreeView {
    Q_OBJECT
public:
    explicit TDirectoryListBox(QWidget* parent = nullptr);

    // Current path: "/" at the root, else without a trailing '/'.
    QString Directory() const { return pfad_; }
    void setDirectory(const QString& pfad);
    // Re-reads the folder tree around the current path.
    void Update();

private:
    QFileSystemModel* modell_;
    QString pfad_;
};

class TDriveComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TDriveComboBox(QWidget* parent = nullptr);
    // Choosing a volume moves the list to its root.
    void setDirList(TDirectoryListBox* liste);

private:
    TDirectoryListBox* liste_ = nullptr;
};

} // namespace kk::setup
