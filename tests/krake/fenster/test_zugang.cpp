// What a screen reader hears: every control of every window says what it is
// (values stay their text), pages that are not offered are not in the tree,
// and links are reached and opened with the keyboard.
#include "Info.h"
#include "Jahresansicht.h"
#include "Konto.h"
#include "KontoTestHilfe.h"
#include "LinkLabel.h"
#include "SettingsTestHilfe.h"
#include "Tagesgrafik.h"
#include "ZeitenDialog.h"
#include "Zustand.h"

#include <QAccessible>
#include <QLabel>
#include <QtTest>

#include <functional>

using namespace kk;
using namespace kk::test;

namespace {

// Controls a screen reader stops at; a frame or a layout's filler is none.
bool istBedienelement(QAccessible::Role rolle) {
    switch (rolle) {
    case QAccessible::StaticText:
    case QAccessible::EditableText:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::PageTabList:
    case QAccessible::PageTab:
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::Graphic:
    case QAccessible::Link:
    case QAccessible::Chart:
    case QAccessible::Table:
        return true;
    default:
        return false;
    }
}

QString beschreibung(QAccessibleInterface* a) {
    QObject* o = a->object();
    return QStringLiteral("%1 %2 (Rolle %3)")
        .arg(o ? QString::fromLatin1(o->metaObject()->className()) : QStringLiteral("?"),
             o ? o->objectName() : QString())
        .arg(int(a->role()));
}

// Walks the visible part of the tree below `fenster`.
void durchlaufen(QWidget* fenster, const std::function<void(QAccessibleInterface*)>& besuch) {
    const std::function<void(QAccessibleInterface*)> gehen = [&](QAccessibleInterface* a) {
        if (!a || a->state().invisible) return;
        besuch(a);
        for (int i = 0; i < a->childCount(); ++i)
            gehen(a->child(i));
    };
    gehen(QAccessible::queryAccessibleInterface(fenster));
}

// The controls without a name.
QStringList ohneNamen(QWidget* fenster) {
    QStringList fehlt;
    durchlaufen(fenster, [&](QAccessibleInterface* a) {
        if (istBedienelement(a->role()) && a->text(QAccessible::Name).trimmed().isEmpty())
            fehlt << beschreibung(a);
    });
    return fehlt;
}

QStringList namenMitRolle(QWidget* fenster, QAccessible::Role rolle) {
    QStringList namen;
    durchlaufen(fenster, [&](QAccessibleInterface* a) {
        if (a->role() == rolle) namen << a->text(QAccessible::Name);
    });
    return namen;
}

// What a screen reader's review reads of an object: its text.
QString text(QWidget* w) {
    QAccessibleTextInterface* t = QAccessible::queryAccessibleInterface(w)->textInterface();
    return t ? t->text(0, t->characterCount()) : QStringLiteral("(kein Text)");
}

QList<QObject*>& meldungen() {
    static QList<QObject*> m;
    return m;
}

} // namespace

class TestZugang : public QObject {
    Q_OBJECT
    std::unique_ptr<Zustand> z;
private slots:
    void init() { z = std::make_unique<Zustand>(); }
    void cleanup() { z.reset(); }

    // The main window's values keep their text; their names say what they are.
    void hauptfenster() {
        const auto e = std::make_unique<Einstellungen>();
        e->starten();
        e->haupt->show();
        QVERIFY(QTest::qWaitForWindowExposed(e->haupt));
        QVERIFY2(ohneNamen(e->haupt).isEmpty(), qPrintable(ohneNamen(e->haupt).join(u'\n')));
        const auto name = [](QWidget* w) {
            return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
        };
        QCOMPARE(name(e->haupt->ZeitLabel), QStringLiteral("Onlinezeit"));
        QCOMPARE(e->haupt->ZeitLabel->text(), QStringLiteral("00:00:00"));
        QCOMPARE(name(e->haupt->KostenLabel), QStringLiteral("Onlinekosten"));
        QCOMPARE(e->haupt->KostenLabel->text(), QStringLiteral("0,00 DM"));
        // The value as shown, as text and description, also after it
        // changed; a change tells the screen reader nothing, so it does not
        // speak at every tick.
        const bool warAktiv = QAccessible::isActive();
        QAccessible::setActive(true);
        const auto alt = QAccessible::installUpdateHandler(
            [](QAccessibleEvent* ereignis) { meldungen().append(ereignis->object()); });
        meldungen().clear();
        e->haupt->ZeitLabel->setText(QStringLiteral("00:01:05"));
        e->haupt->KostenLabel->setText(QStringLiteral("0,12 DM"));
        QAccessible::installUpdateHandler(alt);
        QAccessible::setActive(warAktiv);
        QVERIFY(!meldungen().contains(e->haupt->ZeitLabel));
        QVERIFY(!meldungen().contains(e->haupt->KostenLabel));
        QCOMPARE(text(e->haupt->ZeitLabel), QStringLiteral("00:01:05"));
        QCOMPARE(text(e->haupt->KostenLabel), QStringLiteral("0,12 DM"));
        // Placed where the label shows it: a review shows what lies on screen.
        QLabel* zeit = e->haupt->ZeitLabel;
        const QRect erstes =
            QAccessible::queryAccessibleInterface(zeit)->textInterface()->characterRect(0);
        QVERIFY(!erstes.isEmpty());
        QVERIFY(QRect(zeit->mapToGlobal(QPoint(0, 0)), zeit->size()).contains(erstes));
        QCOMPARE(QAccessible::queryAccessibleInterface(e->haupt->ZeitLabel)
                     ->text(QAccessible::Description),
                 QStringLiteral("00:01:05"));
    }

    // The fields of the tariff entry page are named by their label and unit.
    void tarifFelder() {
        const auto e = std::make_unique<Einstellungen>();
        e->tarifAnlegen(1, "Abend");
        e->starten();
        e->oeffnen();
        e->knoten(0);
        e->dlg->TarifList->setCurrentRow(0);
        e->dlg->EditTarif->click();
        QVERIFY(e->dlg->TabNewTarif->isVisible());
        const QList<std::pair<QWidget*, QString>> felder = {
            {e->dlg->EName, QStringLiteral("Name des Tarifs")},
            {e->dlg->EPreis, QStringLiteral("Preis pro Minute in Pfennig")},
            {e->dlg->EEinwahl, QStringLiteral("Einwahlkosten in Pfennig")},
            {e->dlg->EGrundpreis, QStringLiteral("Grundgebühr pro Monat in DM")},
        };
        for (const auto& [feld, name] : felder)
            QCOMPARE(QAccessible::queryAccessibleInterface(feld)->text(QAccessible::Name), name);
    }

    // Every page the tree offers; the tab list names only those.
    void einstellungen() {
        const auto e = std::make_unique<Einstellungen>();
        e->tarifAnlegen(1, "Abend");
        e->starten();
        e->oeffnen();
        for (int knoten = 0; knoten < e->dlg->TreeView1->topLevelItemCount(); ++knoten) {
            e->knoten(knoten);
            QVERIFY2(ohneNamen(e->dlg).isEmpty(), qPrintable(ohneNamen(e->dlg).join(u'\n')));
        }
        const QStringList reiter = namenMitRolle(e->dlg, QAccessible::PageTab);
        QVERIFY(!reiter.isEmpty());
        QVERIFY2(!reiter.contains(QStringLiteral("Neuer Tarif")) &&
                     !reiter.contains(QStringLiteral("Update")),
                 qPrintable(reiter.join(u',')));
    }

    void zeitenDialog() {
        TestPlattform p;
        TZeitenDialog d;
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QVERIFY2(ohneNamen(&d).isEmpty(), qPrintable(ohneNamen(&d).join(u'\n')));
    }

    void info() {
        TestPlattform p;
        TForm3 f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QVERIFY2(ohneNamen(&f).isEmpty(), qPrintable(ohneNamen(&f).join(u'\n')));
    }

    // The report, the chart (with its figures as text) and the banner.
    void konto() {
        TestPlattform p;
        p.uhr.wand = Zeitpunkt(2000, 3, 15, 12, 0, 0);
        z->Daten.Anzahl = 1;
        z->AktiverBenutzer = 1;
        SlotFuellen(z->Daten.benutzer(1).Monate.at(3), Beispielmonat());
        TForm4 f(*z);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.TreeView1->setCurrentItem(f.TreeView1->topLevelItem(2));
        QVERIFY2(ohneNamen(&f).isEmpty(), qPrintable(ohneNamen(&f).join(u'\n')));
        const auto* grafik = QAccessible::queryAccessibleInterface(f.Tagesgrafik);
        QVERIFY2(grafik->text(QAccessible::Description).contains(QStringLiteral("2.50")),
                 qPrintable(grafik->text(QAccessible::Description)));
        // The year's sum line as text, under its name.
        f.Ansichten->setCurrentWidget(f.Jahresansicht);
        QLabel* jahr = f.Jahresansicht->JahrLabel;
        QVERIFY(jahr->text().contains(QStringLiteral("Teuerster Monat")));
        QCOMPARE(text(jahr), jahr->text());
        QCOMPARE(QAccessible::queryAccessibleInterface(jahr)->text(QAccessible::Name),
                 QStringLiteral("Summe der zwölf Monate"));
    }

    // A link is reached with Tab and opened with Return.
    void linkMitTastatur() {
        TestPlattform p;
        TForm3 f;
        f.show();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QWidget* start = f.focusWidget();
        for (int i = 0; i < 10 && f.focusWidget() != f.URLLabel; ++i)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : start,
                            Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f.URLLabel);
        QTest::keyClick(f.URLLabel, Qt::Key_Return);
        QCOMPARE(p.oeffner.geoeffnet.size(), 1);
    }
};

QTEST_MAIN(TestZugang)
#include "test_zugang.moc"
