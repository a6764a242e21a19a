/*
 * Opens Qt's own file and print dialogs over the given window and waits for the user's choice.
 */
#include "Auswahldialoge.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace kk {

QString QtAuswahldialoge::speicherDatei(QWidget* eltern, const QString& vorschlag,
                                        const QString& filter, QString* gewaehlt) {
    // An existing file's name is returned without a question; asking before overwriting is the
    // caller's part.
    return QFileDialog::getSaveFileName(eltern, QString(), vorschlag, filter, gewaehlt,
                                        QFileDialog::DontConfirmOverwrite);
}

bool QtAuswahldialoge::druckDialog(QWidget* eltern, QPrinter& drucker) {
    QPrintDialog d(&drucker, eltern);
    return d.exec() == QDialog::Accepted;
}

} // namespace kk
