// Ticks of the online counter write two labels and the icon's tooltip; they
// repaint, but do not lay out or resize the main window each second.
#include "HauptTestHilfe.h"
#include "TrayIcon.h"

#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QTest>

using namespace kk;
using namespace kk::test;

namespace {

// Counts layout requests and resizes of the widgets it watches.
struct Zaehler : QObject {
    int layout = 0;
    int groesse = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::LayoutRequest) ++layout;
        if (e->type() == QEvent::Resize) ++groesse;
        return false;
    }
};

} // namespace

class TaktTest : public QObject, HauptFenster {
    Q_OBJECT

    void tick(qint64 ms) {
        weiter(ms);
        QCoreApplication::sendPostedEvents(); // layout requests are posted
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void init() {
        anfangen(Zeitpunkt(2000, 3, 15, 20, 0, 0));
        AnnaMitAbendAblegen(2.9, 6);
        QVERIFY(form->FormCreate());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    void cleanup() { aufhoeren(); }

    // Ten minutes of ticks: the texts change every second, the window's
    // layout at most when a label first needs more room.
    void zehnMinutenOhneNeuesLayout() {
        pollen(QStringLiteral("192.0.2.1"));
        QCoreApplication::sendPostedEvents();
        Zaehler z;
        for (QWidget* w :
             {static_cast<QWidget*>(form.get()), form->centralWidget(),
              static_cast<QWidget*>(form->ZeitLabel), static_cast<QWidget*>(form->KostenLabel)})
            w->installEventFilter(&z);
        const QSize fenster = form->size();
        QStringList zeiten;
        for (int s = 1; s <= 600; ++s) {
            tick(1000);
            zeiten << form->ZeitLabel->text();
            QVERIFY(form->size().width() >= fenster.width());
        }
        QCOMPARE(zeiten.first(), QStringLiteral("00:00:01"));
        QCOMPARE(zeiten.last(), QStringLiteral("00:10:00"));
        QCOMPARE(form->KostenLabel->text(), QStringLiteral("0,35 DM"));
        QCOMPARE(form->TrayIcon1->Hint(), QStringLiteral("00:10:00 - 0,35 DM"));
        QVERIFY2(z.layout <= 2, qPrintable(QString::number(z.layout)));
        QVERIFY2(z.groesse <= 2, qPrintable(QString::number(z.groesse)));
        // The label is never narrower than its text.
        QVERIFY(form->KostenLabel->width() >= form->KostenLabel->sizeHint().width());
        QVERIFY(form->ZeitLabel->width() >= form->ZeitLabel->sizeHint().width());

        // Hung up: the labels fit their texts again, as offline.
        pollen(QString());
        QCoreApplication::sendPostedEvents();
        QCOMPARE(form->KostenLabel->minimumWidth(), 0);
        QCOMPARE(form->KostenLabel->maximumWidth(), QWIDGETSIZE_MAX);
        QCOMPARE(form->ZeitLabel->maximumWidth(), QWIDGETSIZE_MAX);
    }

    // A text that needs more room than the label has makes it grow, so
    // nothing is cut off.
    void breitererTextWaechst() {
        pollen(QStringLiteral("192.0.2.1"));
        const int vorher = form->ZeitLabel->width();
        tick(100LL * 3600 * 1000); // 100 hours: one digit more
        QCOMPARE(form->ZeitLabel->text(), QStringLiteral("100:00:00"));
        QVERIFY(form->ZeitLabel->width() > vorher);
        QVERIFY(form->ZeitLabel->width() >= form->ZeitLabel->sizeHint().width());
    }

    // A tick that changes no text sets no tooltip.
    void gleicherTextKeinTooltip() {
        pollen(QStringLiteral("192.0.2.1"));
        tick(1000);
        const int vorher = form->TrayIcon1->ShellAufrufe(NIM_MODIFY);
        tick(0);
        tick(0);
        QCOMPARE(form->TrayIcon1->ShellAufrufe(NIM_MODIFY), vorher);
        tick(1000);
        QCOMPARE(form->TrayIcon1->ShellAufrufe(NIM_MODIFY), vorher + 1);
    }
};

QTEST_MAIN(TaktTest)
#include "test_takt_ohne_layout.moc"
