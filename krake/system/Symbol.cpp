#include "Symbol.h"

#include <QDir>
#include <QIconEngine>
#include <QImageReader>
#include <QPixmap>

#include <optional>

namespace kk {

namespace {

// Knows the sizes from the file names (krake-SIZE.png) and reads the pictures
// at the first use. They are read as PNG by name: guessing the format would
// load every image plugin, the SVG one included.
class SymbolMaschine final : public QIconEngine {
public:
    SymbolMaschine() {
        // Matched by hand: a name filter would compile a regular expression.
        const QDir ordner(QStringLiteral(":/symbol"));
        for (const QString& name : ordner.entryList(QDir::Files)) {
            if (!name.startsWith(QLatin1String("krake-")) || !name.endsWith(QLatin1String(".png")))
                continue;
            bool zahl = false;
            const int seite = QStringView(name).sliced(6, name.size() - 10).toInt(&zahl);
            if (!zahl) continue;
            dateien_ << ordner.filePath(name);
            seiten_ << QSize(seite, seite);
        }
    }

    QPixmap pixmap(const QSize& groesse, QIcon::Mode modus, QIcon::State zustand) override {
        return geladen().pixmap(groesse, 1.0, modus, zustand);
    }
    void paint(QPainter* maler, const QRect& rahmen, QIcon::Mode modus,
               QIcon::State zustand) override {
        geladen().paint(maler, rahmen, Qt::AlignCenter, modus, zustand);
    }
    QSize actualSize(const QSize& groesse, QIcon::Mode modus, QIcon::State zustand) override {
        return geladen().actualSize(groesse, modus, zustand);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return seiten_; }
    bool isNull() override { return seiten_.isEmpty(); }
    QString key() const override { return QStringLiteral("kk-symbol"); }
    QIconEngine* clone() const override { return new SymbolMaschine(*this); }

private:
    const QIcon& geladen() {
        if (!bilder_) {
            bilder_.emplace();
            for (const QString& datei : dateien_) {
                QImageReader leser(datei, "png");
                leser.setAutoDetectImageFormat(false);
                bilder_->addPixmap(QPixmap::fromImage(leser.read()));
            }
        }
        return *bilder_;
    }

    QStringList dateien_;
    QList<QSize> seiten_;
    std::optional<QIcon> bilder_;
};

} // namespace

QIcon ProgrammSymbol() {
    return QIcon(new SymbolMaschine);
}

} // namespace kk
