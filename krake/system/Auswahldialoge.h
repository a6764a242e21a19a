#pragma once
// The file and print dialogs: a seam of the main program's windows alone.
// The logic never opens them, and setup has no use for them.
#include <QString>

class QPrinter;
class QWidget;

namespace kk {

class Auswahldialoge {
public:
    virtual ~Auswahldialoge() = default;
    // Save-file dialog; "" when cancelled. `gewaehlt`, if given, gets the
    // file type chosen from `filter` (types separated by ";;").
    virtual QString speicherDatei(QWidget* eltern, const QString& vorschlag, const QString& filter,
                                  QString* gewaehlt = nullptr) = 0;
    // Print dialog for the given printer; false when cancelled.
    virtual bool druckDialog(QWidget* eltern, QPrinter& drucker) = 0;
};

class QtAuswahldialoge : public Auswahldialoge {
public:
    QString speicherDatei(QWidget* eltern, const QString& vorschlag, const QString& filter,
                          QString* gewaehlt = nullptr) override;
    bool druckDialog(QWidget* eltern, QPrinter& drucker) override;
};

// The ones in use; main() sets the real ones, tests their doubles.
inline Auswahldialoge*& auswahldialoge() {
    static Auswahldialoge* dialoge = nullptr;
    return dialoge;
}

} // namespace kk
