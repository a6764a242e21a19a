// The real message and input boxes: their parent is the program's topmost
// open window, also between two boxes, and they are wide enough for their
// caption; Qt's own texts are German.
#include "Plattform.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <functional>

using namespace kk;

namespace {

struct Gesehen {
    QWidget* eltern = nullptr;
    int breite = 0;
    QString titel;
};

// Looks at the next box once it is open, then closes it.
void naechsteBoxAnsehen(Gesehen& gesehen) {
    QTimer::singleShot(0, [&gesehen] {
        QWidget* box = QApplication::activeModalWidget();
        QVERIFY(box);
        gesehen.eltern = box->parentWidget();
        gesehen.breite = box->width();
        gesehen.titel = box->windowTitle();
        if (auto* d = qobject_cast<QDialog*>(box)) d->reject();
    });
}

int titelBreite(const QString& titel) {
    QFont f = QApplication::font();
    f.setBold(true);
    return QFontMetrics(f).horizontalAdvance(titel);
}

} // namespace

class BoxenTest : public QObject {
    Q_OBJECT
    QtDialoge dialoge;

private slots:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Kostenkrake")); }

    // Every kind of box, with the main window only, and from inside a modal
    // dialog: the box belongs to the topmost window and fits its caption.
    void elternUndBreite_data() {
        QTest::addColumn<int>("art");
        QTest::addColumn<bool>("imDialog");
        const char* namen[] = {"nachricht", "bestaetigung", "warnung", "fehlerbox",
                               "ausnahme",  "wiederholen",  "eingabe", "kennwort"};
        QTest::addColumn<bool>("versteckt");
        for (int art = 0; art < 8; ++art) {
            QTest::addRow("%s, Hauptfenster", namen[art]) << art << false << false;
            QTest::addRow("%s, im Dialog", namen[art]) << art << true << false;
            QTest::addRow("%s, Hauptfenster versteckt", namen[art]) << art << false << true;
        }
    }
    void elternUndBreite() {
        QFETCH(int, art);
        QFETCH(bool, imDialog);
        QFETCH(bool, versteckt);
        QWidget haupt;
        haupt.setWindowTitle(QStringLiteral("Kostenkrake"));
        HauptfensterSetzen(&haupt);
        haupt.show();
        QVERIFY(QTest::qWaitForWindowExposed(&haupt));
        // Stands for the tray icon's own small window, which the closing
        // deletes: never a box's parent, even when it is the active one.
        QWidget symbolfenster;
        if (versteckt) {
            haupt.hide();
            symbolfenster.show();
            QVERIFY(QTest::qWaitForWindowExposed(&symbolfenster));
            QApplication::setActiveWindow(&symbolfenster);
        }
        QDialog dialog(&haupt);
        dialog.setWindowTitle(QStringLiteral("Einstellungen"));

        const std::function<void()> zeigen = [&] {
            switch (art) {
            case 0:
                dialoge.nachricht(QStringLiteral("Text"));
                break;
            case 1:
                dialoge.bestaetigung(QStringLiteral("Text"));
                break;
            case 2:
                dialoge.warnung(QStringLiteral("Text"));
                break;
            case 3:
                dialoge.fehlerbox(QStringLiteral("Text"));
                break;
            case 4:
                dialoge.ausnahme(QStringLiteral("Text"));
                break;
            case 5:
                dialoge.wiederholen(QStringLiteral("Text"));
                break;
            case 6:
                dialoge.eingabe(QStringLiteral("Ein recht langer Titel eines Eingabefelds"),
                                QStringLiteral("?"), QString());
                break;
            default:
                dialoge.kennwort(QStringLiteral("Kennwort eingeben"), QStringLiteral("?"));
                break;
            }
        };
        Gesehen erste, zweite;
        if (imDialog) {
            // Two boxes one after the other from inside the dialog: the
            // second must find the dialog too, though nothing is active then.
            QTimer::singleShot(0, [&] {
                naechsteBoxAnsehen(erste);
                zeigen();
                naechsteBoxAnsehen(zweite);
                zeigen();
                dialog.reject();
            });
            dialog.exec();
            QCOMPARE(erste.eltern, &dialog);
            QCOMPARE(zweite.eltern, &dialog);
        } else {
            if (!versteckt) QApplication::setActiveWindow(nullptr);
            naechsteBoxAnsehen(erste);
            zeigen();
            QCOMPARE(erste.eltern, &haupt);
        }
        QVERIFY2(
            erste.breite >= titelBreite(erste.titel),
            qPrintable(QStringLiteral("%1 < %2").arg(erste.breite).arg(titelBreite(erste.titel))));
    }

    void qtTexteDeutsch() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QTranslator t;
        QVERIFY(QtDeutschLaden(t));
        QCOMPARE(t.translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    }

    // A notice returns at once, without a modal loop, and stays open beside
    // the program until the user closes it.
    void hinweisWartetNicht() {
        QWidget haupt;
        haupt.show();
        QVERIFY(QTest::qWaitForWindowExposed(&haupt));
        dialoge.hinweis(
            QStringLiteral("Kostenkrake: 80 % des Monatslimits erreicht (24 von 30 DM)"));
        QVERIFY(!QApplication::activeModalWidget());
        QMessageBox* box = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) box = b;
        QVERIFY(box);
        QCOMPARE(box->windowModality(), Qt::NonModal);
        QCOMPARE(box->windowTitle(), QStringLiteral("Kostenkrake"));
        QCOMPARE(box->text(),
                 QStringLiteral("Kostenkrake: 80 % des Monatslimits erreicht (24 von 30 DM)"));
        QCOMPARE(box->buttons().size(), 1);
        QCOMPARE(box->buttons().first()->text(), QStringLiteral("OK"));
        QPointer<QMessageBox> weg(box);
        box->buttons().first()->click();
        QTRY_VERIFY_WITH_TIMEOUT(weg.isNull(), 5000); // closed and gone
    }
};

QTEST_MAIN(BoxenTest)
#include "test_boxen.moc"
