/*
 * Wraps an icon in a QIconEngine that calls the caller's function at the first request that needs
 * a picture. Painting, pixmap and size requests go through one private accessor, which fills a
 * holder shared by the engine's clones. Listing the sizes skips the loading when they were given
 * beforehand.
 */
#include "VerzoegertesSymbol.h"

#include <QIconEngine>
#include <QPixmap>

#include <memory>
#include <optional>

namespace kk {

namespace {

class BeiBedarfGeladen final : public QIconEngine {
public:
    BeiBedarfGeladen(std::function<QIcon()> laden, QList<QSize> seiten)
        : laden_(std::move(laden)), seiten_(std::move(seiten)) {}

    QPixmap pixmap(const QSize& groesse, QIcon::Mode modus, QIcon::State zustand) override {
        // The ratio is fixed at 1.0 so that groesse counts as plain pixels; the overload without
        // it would bring in the application's own ratio.
        return geladen().pixmap(groesse, 1.0, modus, zustand);
    }
    void paint(QPainter* maler, const QRect& rahmen, QIcon::Mode modus,
               QIcon::State zustand) override {
        geladen().paint(maler, rahmen, Qt::AlignCenter, modus, zustand);
    }
    QSize actualSize(const QSize& groesse, QIcon::Mode modus, QIcon::State zustand) override {
        return geladen().actualSize(groesse, modus, zustand);
    }
    QList<QSize> availableSizes(QIcon::Mode modus, QIcon::State zustand) override {
        return seiten_.isEmpty() ? geladen().availableSizes(modus, zustand) : seiten_;
    }
    // Answered without loading, so the icon counts as present even if laden_ later yields no
    // pictures.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("kk-verzoegert"); }
    QIconEngine* clone() const override { return new BeiBedarfGeladen(*this); }

private:
    // The pointer is set from construction on; the optional behind it is empty until the first
    // call.
    const QIcon& geladen() {
        if (!*bild_) *bild_ = laden_();
        return **bild_;
    }

    std::function<QIcon()> laden_;
    QList<QSize> seiten_;
    // Shared by copies, so the pictures are made once for all of them.
    std::shared_ptr<std::optional<QIcon>> bild_ = std::make_shared<std::optional<QIcon>>();
};

} // namespace

QIcon VerzoegertesSymbol(std::function<QIcon()> laden, QList<QSize> seiten) {
    return QIcon(new BeiBedarfGeladen(std::move(laden), std::move(seiten)));
}

} // namespace kk
