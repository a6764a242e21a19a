// The keyboard: Tab follows the reading order on every page and dialog
// (top to bottom, left to right within a line), and the control that has the
// focus always shows it.
#include "Info.h"
#include "Jahresansicht.h"
#include "Konto.h"
#include "KontoTestHilfe.h"
#include "SettingsTestHilfe.h"
#include "Stil.h"
#include "ZeitenDialog.h"
#include "Zustand.h"

#include <QImage>
#include <QPushButton>
#include <QtTest>

using namespace kk;
using namespace kk::test;

namespace {

// The controls Tab reaches from `start`, in order, once round; only those
// inside `bereich` and visible.
QList<QWidget*> tabKette(QWidget* start, QWidget* bereich) {
    QList<QWidget*> kette;
    QWidget* w = start;
    do {
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            (w == bereich || bereich->isAncestorOf(w)))
            kette << w;
        w = w->nextInFocusChain();
    } while (w && w != start);
    return kette;
}

QRect lage(QWidget* w) {
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

// b comes after a when reading: below it, or beside it to the right.
bool folgt(QWidget* a, QWidget* b) {
    const QRect ra = lage(a), rb = lage(b);
    if (rb.top() >= ra.bottom()) return true;
    const bool nebeneinander = rb.top() < ra.bottom() && ra.top() < rb.bottom();
    return nebeneinander && rb.left() >= ra.right();
}

QString name(QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

// The pairs of the chain that jump back against the reading order.
QStringList gegenLeserichtung(const QList<QWidget*>& kette) {
    QStringList fehler;
    for (int i = 0; i + 1 < kette.size(); ++i)
        if (!folgt(kette[i], kette[i + 1]))
            fehler << name(kette[i]) + QStringLiteral(" -> ") + name(kette[i + 1]);
    return fehler;
}

// Goes round the window with Tab, as a user does, from the control that has
// the focus; returns those that look the same with and without it. A table
// keeps Tab for its cells: Ctrl+Tab leaves it.
QStringList ohneSichtbarenFokus(int schritte) {
    QStringList fehler;
    // A window shows the focus once the keyboard has moved it.
    if (QWidget* w = QApplication::focusWidget()) {
        QTest::keyClick(w, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    }
    for (int i = 0; i < schritte; ++i) {
        QWidget* w = QApplication::focusWidget();
        if (!w) return {QStringLiteral("niemand hat den Fokus")};
        const QImage mit = w->grab().toImage();
        QTest::keyClick(w, Qt::Key_Tab);
        if (QApplication::focusWidget() == w) QTest::keyClick(w, Qt::Key_Tab, Qt::ControlModifier);
        if (w->grab().toImage() == mit) fehler << name(w);
    }
    return fehler;
}

} // namespace

class TestTastatur : public QObject {
    Q_OBJECT
    std::unique_ptr<Zustand> z;
private slots:
    void initTestCase() { QApplication::setStyle(new KrakenStil(QStringLiteral("fusion"))); }
    void init() { z = std::make_unique<Zustand>(); }
    void cleanup() { z.reset(); }

    // Each page of the settings, the tariff entry page included.
    void einstellungen_data() {
        QTest::addColumn<int>("knoten"); // -1: the tariff entry page
        QTest::newRow("Tarife") << 0;
        QTest::newRow("Programm") << 1;
        QTest::newRow("Benutzer") << 2;
        QTest::newRow("Neuer Tarif") << -1;
    }
    void einstellungen() {
        QFETCH(int, knoten);
        const auto e = std::make_unique<Einstellungen>();
        e->tarifAnlegen(1, "Abend");
        e->starten();
        e->oeffnen();
        QWidget* seite = nullptr;
        if (knoten >= 0) {
            e->knoten(knoten);
            seite = e->dlg->PageControl1->currentWidget();
        } else {
            e->knoten(0);
            e->dlg->NewTarif->click();
            seite = e->dlg->TabNewTarif;
        }
        QVERIFY(seite && seite->isVisible());
        const QList<QWidget*> kette = tabKette(e->dlg->TreeView1, e->dlg);
        QVERIFY(kette.size() > 2);
        const QList<QWidget*> aufSeite = tabKette(e->dlg->TreeView1, seite);
        QVERIFY2(gegenLeserichtung(aufSeite).isEmpty(),
                 qPrintable(gegenLeserichtung(aufSeite).join(u'\n')));
        kette.first()->setFocus();
        const QStringList unsichtbar = ohneSichtbarenFokus(kette.size());
        QVERIFY2(unsichtbar.isEmpty(), qPrintable(unsichtbar.join(u'\n')));
    }

    // Tab then Space after the base fee opens the bands, not the store.
    void nachGrundgebuehrDieTageszeiten() {
        const auto e = std::make_unique<Einstellungen>();
        e->starten();
        e->oeffnen();
        e->dlg->NewTarif->click();
        e->dlg->EGrundpreis->setFocus();
        QTest::keyClick(e->dlg->EGrundpreis, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), e->dlg->TageszeitenBtn);
    }

    // Tab leaves the year table forwards, on to the buttons; the arrow keys
    // move within it.
    void ausDerJahrestabelle() {
        TestPlattform p;
        p.uhr.wand = Zeitpunkt(2000, 3, 15, 12, 0, 0);
        z->Daten.Anzahl = 1;
        z->AktiverBenutzer = 1;
        SlotFuellen(z->Daten.benutzer(1).Monate.at(3), Beispielmonat());
        TForm4 f(*z);
        f.show();
        f.Ansichten->setCurrentWidget(f.Jahresansicht);
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        TJahresansicht* j = f.Jahresansicht;
        j->JahrTabelle->setFocus();
        j->JahrTabelle->setCurrentCell(0, 0);
        QTest::keyClick(j->JahrTabelle, Qt::Key_Down);
        QCOMPARE(j->JahrTabelle->currentRow(), 1);
        QList<QWidget*> erreicht;
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            erreicht << QApplication::focusWidget();
        }
        QVERIFY(erreicht.first() != j->JahrTabelle);
        QVERIFY(erreicht.indexOf(j->JahrDruckenBtn) > 0);
        QCOMPARE(erreicht.indexOf(j->JahrSichernBtn), erreicht.indexOf(j->JahrDruckenBtn) + 1);
    }

    void dialoge_data() {
        QTest::addColumn<QString>("welcher");
        QTest::newRow("Tageszeiten") << QStringLiteral("zeiten");
        QTest::newRow("Info") << QStringLiteral("info");
    }
    void dialoge() {
        QFETCH(QString, welcher);
        TestPlattform p;
        std::unique_ptr<QDialog> d;
        if (welcher == QLatin1String("zeiten"))
            d = std::make_unique<TZeitenDialog>();
        else
            d = std::make_unique<TForm3>();
        d->show();
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        QWidget* start = d->focusWidget() ? d->focusWidget() : d.get();
        const QList<QWidget*> kette = tabKette(start, d.get());
        QVERIFY(!kette.isEmpty());
        const QStringList unsichtbar = ohneSichtbarenFokus(kette.size());
        QVERIFY2(unsichtbar.isEmpty(), qPrintable(unsichtbar.join(u'\n')));
    }
};

QTEST_MAIN(TestTastatur)
#include "test_tastatur.moc"
