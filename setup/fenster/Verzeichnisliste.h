#pragma once
// Drive list and directory list of the target-directory window: mounted
// volumes, and the folder tree with its current path.
#include <QComboBox>
#include <QTreeView>

class QFileSystemModel;
class QTimer;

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

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void zeigen();

    QFileSystemModel* modell_;
    QString pfad_;
    // The folders are read in the background and push the current one down
    // as they arrive; the list keeps it in sight until the user takes over.
    bool folgen_ = true;
    QTimer* nachziehen_;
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
